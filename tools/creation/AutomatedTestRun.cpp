#include "tools/creation/AutomatedTestRun.h"

#include "model/filing/commands/SaveModes.h"

namespace {
bool gAutomatedTestRun = false;
}

bool IsAutomatedTestRun() { return gAutomatedTestRun; }

void SetAutomatedTestRun(bool active) { gAutomatedTestRun = active; }

void InstallAutomatedTestRunForFiling() { SaveHooks().isAutomatedTestRun = &IsAutomatedTestRun; }
