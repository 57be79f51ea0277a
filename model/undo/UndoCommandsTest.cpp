#include "model/undo/UndoCommands.h"

#include "model/undo/UndoHooks.h"
#include "model/undo/UndoTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace undotest;

std::vector<std::string> gSeen;

// Swaps like an in-place edit step that fails in the direction given.
class TFailingStep : public TUndoPrimitive {
 public:
  explicit TFailingStep(bool failOnUndo) : fFailOnUndo(failOnUndo) {}
  void Swap() override {
    gSeen.push_back(fDone ? "undo" : "redo");
    if (fDone && fFailOnUndo) UndoState().fUndoRevert = 1;
    if (!fDone && !fFailOnUndo) UndoState().fRedoRevert = 1;
    fDone = !fDone;
  }
  bool fFailOnUndo;
  bool fDone = true;
};

class UndoCommandsTest : public UndoFixture {
 protected:
  void SetUp() override {
    UndoFixture::SetUp();
    gSeen.clear();
    UndoState().fUndoRevert = UndoState().fRedoRevert = 0;
  }
  TUndoManager& M() { return *CurrentUndoManager(); }
};

TEST_F(UndoCommandsTest, AFailedUndoStepIsRevertedWithACriticalAlert) {
  BeginUndoEvent(1);
  AddUndoPrimitive(std::make_unique<TFailingStep>(true));
  EndUndoEvent();
  UndoCommand();
  EXPECT_EQ(gSeen, (std::vector<std::string>{"undo", "redo"}));
  EXPECT_EQ(M().fCurrentIndex, 0);
  EXPECT_EQ(UndoState().fUndoRevert, 0);
  EXPECT_TRUE(Logged("Undo Event:"));
  EXPECT_TRUE(Logged("Redo Event:"));
}

TEST_F(UndoCommandsTest, AFailedRedoStepIsRevertedAndTheEventStaysUndone) {
  BeginUndoEvent(1);
  AddUndoPrimitive(std::make_unique<TFailingStep>(false));
  EndUndoEvent();
  UndoCommand();
  EXPECT_EQ(M().fCurrentIndex, -1);
  RedoCommand();
  EXPECT_EQ(gSeen, (std::vector<std::string>{"undo", "redo", "undo"}));
  EXPECT_EQ(M().fCurrentIndex, -1);
  EXPECT_EQ(UndoState().fRedoRevert, 0);
}

TEST_F(UndoCommandsTest, TheQuestionIsAskedOnlyWhileWarningsAndUndoAreOn) {
  static int asked = 0;
  static bool answer = false;
  asked = 0;
  UndoHooks().askQuestion = [](const unsigned char*) {
    ++asked;
    return answer;
  };
  UndoPreferences().fShowUndoWarnings = 0;
  EXPECT_TRUE(ConfirmNonUndoableAction());
  UndoPreferences().fShowUndoWarnings = 1;
  UndoPreferences().fMaxNumberOfUndos = 0;
  EXPECT_TRUE(ConfirmNonUndoableAction());
  EXPECT_EQ(asked, 0);
  UndoPreferences().fMaxNumberOfUndos = 10;
  EXPECT_FALSE(ConfirmNonUndoableAction());
  answer = true;
  EXPECT_TRUE(ConfirmNonUndoableAction());
  EXPECT_EQ(asked, 2);
}

TEST_F(UndoCommandsTest, DisablingUndoForAnActionDestroysTheHistoryUntilTheNextBegin) {
  static std::vector<int> flushes;
  flushes.clear();
  UndoHooks().pendingActionsFlush = [](int kind) { flushes.push_back(kind); };
  BeginUndoEvent(1);
  AddUndoPrimitive(std::make_unique<TFailingStep>(true));
  EndUndoEvent();
  BeginUndoEvent(2);
  AddUndoPrimitive(std::make_unique<TFailingStep>(true));
  flushes.clear();
  DisableUndoForAction();
  EXPECT_EQ(flushes, std::vector<int>{0});
  EXPECT_EQ(M().EventCount(), 0u);
  EXPECT_FALSE(AddUndoPrimitive(std::make_unique<TFailingStep>(true)));
  EXPECT_EQ(M().EventCount(), 0u);
  EndUndoEvent();
  BeginUndoEvent(3);
  EXPECT_TRUE(AddUndoPrimitive(std::make_unique<TFailingStep>(true)));
  EndUndoEvent();
  EXPECT_EQ(M().EventCount(), 1u);
}

TEST_F(UndoCommandsTest, CancellingTheLastEventOnlyAtTheOuterLevel) {
  BeginUndoEvent(1);
  AddUndoPrimitive(std::make_unique<TFailingStep>(true));
  PushUndoNesting();
  CancelLastUndoEvent();
  EXPECT_EQ(M().EventCount(), 1u);
  PopUndoNesting();
  CancelLastUndoEvent();
  EXPECT_EQ(M().EventCount(), 0u);
}

TEST_F(UndoCommandsTest, TheAlertPrimitiveShowsItsUndoAndRedoAlerts) {
  static std::vector<int> shown;
  shown.clear();
  UndoHooks().alertFromAlertList = [](int16_t id) { shown.push_back(id); };
  BeginUndoEvent(1);
  AddUndoPrimitive(std::make_unique<TUndoVanillaAlertPrimitive>(0, 7));
  EndUndoEvent();
  UndoCommand();
  EXPECT_TRUE(shown.empty());
  RedoCommand();
  UndoCommand();
  RedoCommand();
  EXPECT_EQ(shown, (std::vector<int>{7, 7}));
}

}  // namespace
