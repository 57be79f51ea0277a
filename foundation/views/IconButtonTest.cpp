#include "foundation/views/ButtonGroup.h"

#include "foundation/strings/testing/PascalText.h"
#include "foundation/views/Dialog.h"
#include "foundation/views/testing/RecordingBinding.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Owner-drawn and native radio buttons as numbered windows with their checks.
class ButtonBinding : public RecordingBinding {
 public:
  TNativeWindow Make(TView* view, Rect16& rect, const std::string& what) {
    made.push_back(what);
    frames.push_back(rect);
    TNativeWindow w = Window(int(made.size()));
    view->SetNativeWindow(w);
    return w;
  }
  TNativeWindow CreateOwnerDrawnButton(TNativeWindow, Rect16& rect, TView* view, bool radio) override {
    return Make(view, rect, radio ? "owner-drawn radio" : "owner-drawn push");
  }
  TNativeWindow CreateRadioButton(TNativeWindow, Rect16& rect, TView* view, const char* title) override {
    return Make(view, rect, std::string("radio ") + title);
  }
  void SetButtonCheck(TNativeWindow w, int state) override { checks[w] = state; }
  int GetButtonCheck(TNativeWindow w) override { return checks[w]; }
  void DestroyControl(TNativeWindow w) override { destroyed.push_back(w); }

  std::vector<std::string> made;
  std::vector<Rect16> frames;
  std::map<TNativeWindow, int> checks;
  std::vector<TNativeWindow> destroyed;
};

class IconButtons : public ::testing::Test {
 protected:
  void SetUp() override { NewIconHolder(&icon, nullptr, 16, 16); }
  void TearDown() override {
    dialog.DeleteChildren();
    ReleaseSharedIconRef(&icon);
  }
  ButtonBinding binding;
  TDialog dialog;
  TIconHolder* icon = nullptr;
};

TEST_F(IconButtons, IconButtonsShareTheirIconOverAnOwnerDrawnButton) {
  auto* push = new TIconPushButton;
  ASSERT_TRUE(dialog.AddSubView(push, false));
  ASSERT_TRUE(push->PlaceIconPushButton(3, {10, 10, 42, 42}, icon, false, true, 2, false));
  auto* radio = new TIconRadioButton;
  ASSERT_TRUE(dialog.AddSubView(radio, false));
  ASSERT_TRUE(radio->PlaceIconRadioButton(4, {10, 50, 42, 82}, icon, true, false, 0, true));
  EXPECT_EQ(binding.made, (std::vector<std::string>{"owner-drawn push", "owner-drawn radio"}));
  EXPECT_EQ(icon->refCount, 3);
  EXPECT_EQ(binding.checks[radio->GetOwnNativeWindow()], 1);
  // The native check is the radio button's value, both ways.
  radio->SetValue(0);
  EXPECT_EQ(binding.checks[radio->GetOwnNativeWindow()], 0);
  binding.checks[radio->GetOwnNativeWindow()] = 1;
  EXPECT_EQ(radio->GetValue(), 1);
  EXPECT_TRUE(push->HasSquareCorners());
  EXPECT_TRUE(radio->HasNoInnerBevel());
  EXPECT_TRUE(push->HasHelpText() || push->GetHelpIndex() == 3);
  dialog.DeleteChildren();
  EXPECT_EQ(binding.destroyed.size(), 2u);
  EXPECT_EQ(icon->refCount, 1);  // both references given back
}

TEST_F(IconButtons, ARadioGroupOfDialogsAddsNativeButtonsCellByCell) {
  auto* group = new TMacRadioGroup;
  ASSERT_TRUE(dialog.AddSubView(group, true));
  ASSERT_TRUE(group->PlaceButtonGroup(7, {100, 20, 120, 121}, 101, 20, 0));
  const TEditTextStyle style;
  ASSERT_TRUE(group->AddRadioButton(TestPStr("Metric").bytes, 8, style));
  ASSERT_TRUE(group->AddRadioButton(TestPStr("Imperial").bytes, 9, style));
  ASSERT_EQ(group->CountButtons(), 2);
  EXPECT_EQ(binding.made, (std::vector<std::string>{"radio Metric", "radio Imperial"}));
  // One button a cell, in window coordinates; the cells overlap by a pixel.
  EXPECT_EQ(binding.frames[0], (Rect16{100, 20, 120, 121}));
  EXPECT_EQ(binding.frames[1], (Rect16{100, 120, 120, 221}));
  auto* first = dynamic_cast<TMacRadioButton*>(group->GetButton(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetValue(), 1);  // index 0 is the selected one
  EXPECT_EQ(dynamic_cast<TMacRadioButton*>(group->GetButton(1))->GetValue(), 0);
  EXPECT_EQ(first->GetItemId(), 8);
}

}  // namespace
