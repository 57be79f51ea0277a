// The automated self-test run of the creation tools: while it is active the
// program asks no questions that would stop it (closing a changed document
// does not ask whether to save it).
#pragma once

bool IsAutomatedTestRun();
void SetAutomatedTestRun(bool active);

// Hands the test-run state to the close-and-save sequence of the filing
// layer, which cannot reach the tools itself. Called once at start-up.
void InstallAutomatedTestRunForFiling();
