#include "tools/framework/ToolClasses.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "tools/framework/ModeBar.h"
#include "tools/framework/testing/FakeTools.h"

namespace {

using Tool::TButton;
using Tool::TButtonGroup;
using Tool::TModebar;
using Tool::TNotification;
using Tool::TToolEventArgs;

TEST(ToolNotification, ChangesDuringFiringWaitForTheNextFiring) {
  TNotification<int> n;
  std::vector<std::string> heard;
  n.Subscribe(1, [&](int v) {
    heard.push_back("one " + std::to_string(v));
    n.Unsubscribe(2);
    n.Subscribe(3, [&](int w) { heard.push_back("three " + std::to_string(w)); });
  });
  n.Subscribe(2, [&](int v) { heard.push_back("two " + std::to_string(v)); });
  n.Fire(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"one 1", "two 1"}));
  heard.clear();
  n.Unsubscribe(1);
  n.Fire(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"three 2"}));
}

struct CountingTool : Tool::TTool {
  int terminated = 0, modeBarChanges = 0, rebuilds = 0;
  void OnTerminate(TToolEventArgs&) override { ++terminated; }
  void OnModeBarChange(TToolEventArgs&) override { ++modeBarChanges; }
  void OnActivate(TToolEventArgs&) override {
    // Two requests while handling make one rebuild afterwards.
    RebuildModeBar();
    RebuildModeBar();
  }
};

TEST(ToolClasses, EachToolKeepsItsOwnInitialisedFlag) {
  CountingTool first, second;
  first.HandleToolEvent(kToolInitialise, 0, 0, nullptr, nullptr);
  second.HandleToolEvent(kToolInitialise, 0, 0, nullptr, nullptr);
  first.HandleToolEvent(kToolTerminate, 0, 0, nullptr, nullptr);
  second.HandleToolEvent(kToolTerminate, 0, 0, nullptr, nullptr);
  second.HandleToolEvent(kToolTerminate, 0, 0, nullptr, nullptr);
  EXPECT_EQ(first.terminated, 1);
  EXPECT_EQ(second.terminated, 1);
}

TEST(ToolClasses, WithoutAModeAClickGivesUp) {
  CountingTool tool;
  EXPECT_EQ(tool.HandleToolEvent(kToolPointAdded, 0, 0, nullptr, nullptr), kToolAnswerGiveUp);
  EXPECT_EQ(tool.HandleToolEvent(kToolMouseMoved, 0, 0, nullptr, nullptr), 0);
}

struct AnsweringMode : Tool::TToolMode {
  int32_t answer = 0;
  bool completeAfter = false;
  int completes = 0;
  void OnClickStatus(TToolEventArgs& a) override { a.result = answer; }
  void OnComplete(TToolEventArgs& a) override {
    ++completes;
    a.result = answer;
  }
  bool CompleteAfterAttached(TToolMode*) override { return completeAfter; }
};

TEST(ToolClasses, AttachedModeAnswersFirst) {
  AnsweringMode mode, attached;
  mode.answer = 6;
  attached.answer = 8;
  mode.SetAttachedMode(&attached);
  TToolEventArgs status{kToolStatusQuery};
  EXPECT_EQ(mode.HandleToolEvent(status), 8);
  TToolEventArgs complete{kToolComplete};
  EXPECT_EQ(mode.HandleToolEvent(complete), 8);
  EXPECT_EQ(mode.completes, 0);
  mode.completeAfter = true;
  EXPECT_EQ(mode.HandleToolEvent(complete), 6);
  EXPECT_EQ(mode.completes, 1);
  TToolEventArgs other{kToolIdle};
  EXPECT_EQ(mode.HandleToolEvent(other), 0);
}

TEST(ToolClasses, ButtonGroupKeepsOneButtonChecked) {
  TButtonGroup group;
  TButton a(11), b(12), c(13);
  group.AddChild(&a);
  EXPECT_TRUE(a.Checked());
  c.SetChecked(true);
  group.AddChild(&b);
  group.AddChild(&c);
  EXPECT_FALSE(a.Checked());
  EXPECT_EQ(group.SelectedIndex(), 2);
  TToolEventArgs args;
  b.Click(args);
  EXPECT_EQ(group.SelectedIndex(), 1);
  group.RemoveChild(&b);
  EXPECT_EQ(group.SelectedIndex(), 0);
  EXPECT_EQ(group.ButtonAt(1), &c);
  EXPECT_EQ(group.ButtonAt(2), nullptr);
}

using ToolModeBarTest = ModeBarFixture;

CountingTool* gObjectTool = nullptr;
int32_t ObjectToolDef(int32_t event, intptr_t m1, intptr_t m2, intptr_t* user, void* callbacks) {
  return gObjectTool->HandleToolEvent(event, m1, m2, user, callbacks);
}

TEST_F(ToolModeBarTest, ModeBarFollowsTheControlsAndChangesClickOnce) {
  CountingTool tool;
  gObjectTool = &tool;
  ToolEventProc saved = SetBuiltinToolProc(kToolIdRectangle, &ObjectToolDef);
  TModebar bar;
  TButton toggle(21);
  TButtonGroup modes;
  TButton m1(31), m2(32);
  modes.AddChild(&m1);
  modes.AddChild(&m2);
  bar.AddChild(&toggle);
  bar.AddChild(&modes);
  tool.SetModebar(&bar);
  int clicks = 0;
  toggle.OnClick.Subscribe(1, [&](void*, TToolEventArgs&) {
    ++clicks;
    toggle.SetChecked(!toggle.Checked());
  });

  Select(kToolIdRectangle);
  ASSERT_TRUE(tool.IsActive());
  ModeBarRecord record;
  CopyModeBar(0, record);
  ASSERT_EQ(record.count, 2);
  EXPECT_EQ(record.groups[0].kind, kModeToggle);
  EXPECT_EQ(record.groups[0].iconId, 21);
  EXPECT_EQ(record.groups[1].kind, kModeRadio);
  EXPECT_EQ(record.groups[1].selected, 1);
  EXPECT_EQ(record.groups[1].buttonCount, 2);
  EXPECT_EQ(record.groups[1].iconIds[1], 32);

  // A change event that agrees with the button clicks it once.
  gToolSystem().CallTool(kToolModeBarChange, 1, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(toggle.Checked());
  EXPECT_EQ(tool.modeBarChanges, 1);
  CopyModeBar(0, record);
  EXPECT_TRUE(record.groups[0].on);  // rebuilt after the event
  // The user turns it off in the band: the group changed first, so it
  // disagrees with the button. The group is set back to the button, whose
  // nested event clicks: one click, two changes.
  tool.modeBarChanges = 0;
  SetModeBarGroupValue(0, 1, 0);
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(toggle.Checked());
  EXPECT_EQ(tool.modeBarChanges, 2);
  // The radio group selects its button.
  tool.RebuildModeBar();
  SetModeBarGroupValue(0, 2, 2);
  EXPECT_TRUE(m2.Checked());
  EXPECT_FALSE(m1.Checked());

  Select(kToolIdSelection);
  EXPECT_FALSE(tool.IsActive());
  SetBuiltinToolProc(kToolIdRectangle, saved);
}

}  // namespace
