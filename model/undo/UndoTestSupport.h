// Helpers for the undo tests: a test document with a fresh undo manager for
// window 1 and log lines kept in the buffer, so that tests can read what the
// undo system logged.
#pragma once

#include "foundation/platform/UserLog.h"
#include "foundation/platform/testing/LogLines.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/undo/UndoHooks.h"
#include "model/undo/UndoSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace undotest {

using logtesting::Logged;

// Logging on at every level into the buffer, default undo preferences and
// hooks, and a new undo manager for window 1, which is destroyed afterwards.
class UndoFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserLogForTesting();
    gLoggingOn = 1;
    gBufferLogMessages = 1;
    gLoggingLevel = 10;
    UndoPreferences() = TUndoPreferences{};
    ASSERT_TRUE(ResetWindowUndoManager(1));
  }
  void TearDown() override {
    DestroyWindowUndoManager(1);
    UndoPreferences() = TUndoPreferences{};
    UndoHooks() = TUndoHooks{};
    ResetUserLogForTesting();
  }

 public:
  objtest::TestDocument doc;
};

}  // namespace undotest
