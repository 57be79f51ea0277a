#include "foundation/views/ScriptDialog.h"

#include "foundation/strings/testing/PascalText.h"
#include "foundation/views/PopUp.h"
#include "foundation/views/StaticText.h"
#include "foundation/views/testing/RecordingBinding.h"
#include "script/runtime/ScriptDebuggerState.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

// Dialog windows and buttons as numbered windows; one modal step runs what
// the test makes the user do.
class ScriptDialogBinding : public RecordingBinding {
 public:
  TNativeWindow Make(TView* view) {
    TNativeWindow w = Window(++made);
    view->SetNativeWindow(w);
    return w;
  }
  TNativeWindow CreateDialogWindow(Rect16&, TView* view, const char*) override { return Make(view); }
  TNativeWindow CreateRadioButton(TNativeWindow, Rect16&, TView* view, const char*) override { return Make(view); }
  TNativeWindow CreateCheckBox(TNativeWindow, Rect16&, TView* view, const char*, bool) override { return Make(view); }
  TNativeWindow CreateComboBox(TNativeWindow, Rect16&, TView* view, bool) override { return Make(view); }
  TNativeWindow CreateCustomWidget(TNativeWindow, Rect16&, TView* view, bool, bool, bool) override {
    return Make(view);
  }
  int ComboSelection(TNativeWindow) override { return comboSelection; }
  int ComboItemCount(TNativeWindow) override { return 3; }
  void SetButtonCheck(TNativeWindow w, int state) override { checks[w] = state; }
  int GetButtonCheck(TNativeWindow w) override { return checks[w]; }
  bool RunModalStep(TNativeWindow) override {
    ++steps;
    if (user) user();
    return true;
  }

  int made = 0;
  int steps = 0;
  int comboSelection = -1;
  std::map<TNativeWindow, int> checks;
  std::function<void()> user;
};

class ScriptDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.CreateDialogWindow({0, 0, 200, 300}));
    for (int16_t item = 3; item <= 5; ++item)
      radios[item] = dynamic_cast<TQPAutoRadioButton*>(
          dialog.CreateItemView(item, kDialogItemRadioButton, {int16_t(item * 20), 10, int16_t(item * 20 + 16), 100},
                                TestPStr("Choice").bytes));
    for (auto& [item, radio] : radios) ASSERT_NE(radio, nullptr) << item;
  }
  void TearDown() override { gScriptDebuggerId = -1; }
  // The user clicks a view: the native control reports it.
  static void UserClicks(TView* view) {
    Rect16 frame;
    view->GetFrame(frame);
    view->Click({frame.top, frame.left}, 0);
  }

  ScriptDialogBinding binding;
  TQPDialog dialog;
  std::map<int16_t, TQPAutoRadioButton*> radios;
};

TEST_F(ScriptDialogs, ARadioButtonHitTurnsTheOthersOfItsRunOff) {
  // A radio item after a check box starts a run of its own.
  auto* box = dialog.CreateItemView(6, kDialogItemCheckBox, {120, 10, 136, 100}, TestPStr("Box").bytes);
  ASSERT_NE(box, nullptr);
  auto* lone = dynamic_cast<TQPAutoRadioButton*>(
      dialog.CreateItemView(7, kDialogItemRadioButton, {140, 10, 156, 100}, TestPStr("Other").bytes));
  ASSERT_NE(lone, nullptr);
  radios[3]->SetValue(1);
  radios[5]->SetValue(1);
  lone->SetValue(1);
  binding.user = [&] { UserClicks(radios[4]); };
  int16_t answer = -1;
  EXPECT_EQ(dialog.ProcessDialogEvents(answer), 4);
  EXPECT_EQ(answer, 4);
  EXPECT_EQ(radios[3]->GetValue(), 0);
  EXPECT_EQ(radios[4]->GetValue(), 1);
  EXPECT_EQ(radios[5]->GetValue(), 0);
  EXPECT_EQ(lone->GetValue(), 1);  // another run
}

TEST_F(ScriptDialogs, AnswersComeOneStepAtATime) {
  int16_t answer = -1;
  EXPECT_EQ(dialog.ProcessDialogEvents(answer), 0);  // nothing happened yet
  EXPECT_EQ(binding.steps, 1);

  // A check box of a script dialog keeps the value the script gave it.
  auto* box = dynamic_cast<TMacCheckBox*>(dialog.CreateItemView(6, kDialogItemCheckBox, {120, 10, 136, 100},
                                                                  TestPStr("Box").bytes));
  ASSERT_NE(box, nullptr);
  auto* manual = new TQPManualCheckBox;
  ASSERT_TRUE(dialog.AddSubView(manual, false));
  ASSERT_TRUE(manual->PlaceCheckBox(8, {160, 10, 176, 100}, TestPStr("Manual").bytes, true, false));
  binding.user = [&] {
    binding.checks[manual->GetOwnNativeWindow()] = 0;  // the native box toggled itself
    UserClicks(manual);
  };
  EXPECT_EQ(dialog.ProcessDialogEvents(answer), 8);
  EXPECT_EQ(manual->GetValue(), 1);

  // A pop-up whose choice changed answers with its item number.
  auto* popUp = new TPopUp;
  ASSERT_TRUE(dialog.AddSubView(popUp, false));
  ASSERT_TRUE(popUp->PlaceItem(9, {180, 10, 196, 100}));
  popUp->SetNativeWindow(binding.Make(popUp));
  binding.comboSelection = 1;
  binding.user = [&] { UserClicks(popUp); };
  EXPECT_EQ(dialog.ProcessDialogEvents(answer), 9);

  // Closing the window answers the cancel item.
  binding.user = [&] { CancelDialogFromClose(&dialog); };
  EXPECT_EQ(dialog.ProcessDialogEvents(answer), dialog.GetCancelItem());
  binding.user = nullptr;
  EXPECT_EQ(dialog.ProcessDialogEvents(answer), 0);  // the close request was taken
}

TEST_F(ScriptDialogs, WithTheDebuggerAttachedStepsRunUntilAnAnswer) {
  gScriptDebuggerId = 1;
  int turns = 0;
  binding.user = [&] {
    if (++turns == 3) UserClicks(radios[5]);
  };
  int16_t answer = 0;
  EXPECT_EQ(dialog.ProcessDialogEvents(answer), 5);
  EXPECT_EQ(binding.steps, 3);
}

TEST_F(ScriptDialogs, IconViewsShareTheirIcon) {
  TIconHolder* icon = nullptr;
  NewIconHolder(&icon, nullptr, 16, 16);
  ASSERT_NE(icon, nullptr);
  auto* view = new TIconView;
  ASSERT_TRUE(dialog.AddSubView(view, false));
  ASSERT_TRUE(view->PlaceIconView(10, {10, 200, 42, 232}, icon, 3));
  EXPECT_EQ(view->GetFlags(), 3);
  EXPECT_EQ(view->GetIcon(), icon);
  EXPECT_EQ(icon->refCount, 2);
  dialog.DeleteChildren();
  EXPECT_EQ(icon->refCount, 1);
  ReleaseSharedIconRef(&icon);
}

}  // namespace
