#include "tools/creation/AutomatedTestRun.h"

#include "model/filing/commands/SaveModes.h"

#include <gtest/gtest.h>

// Once installed, the close-and-save sequence sees the test run as the tools
// set it.
TEST(AutomatedTestRun, TheFilingLayerSeesTheRunOnceInstalled) {
  EXPECT_FALSE(SaveHooks().isAutomatedTestRun());
  InstallAutomatedTestRunForFiling();
  SetAutomatedTestRun(true);
  EXPECT_TRUE(SaveHooks().isAutomatedTestRun());
  SetAutomatedTestRun(false);
  EXPECT_FALSE(SaveHooks().isAutomatedTestRun());
  ResetSaveHooks();
}
