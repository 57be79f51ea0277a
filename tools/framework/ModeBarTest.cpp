#include "tools/framework/ModeBar.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "tools/framework/testing/FakeTools.h"

namespace {

using ModeBarTest = ModeBarFixture;

struct Change {
  int16_t group, newValue, oldValue;
  bool operator==(const Change&) const = default;
};
std::vector<Change> gChanges;
void Record(int16_t group, int16_t newValue, int16_t oldValue, intptr_t) { gChanges.push_back({group, newValue, oldValue}); }

TEST_F(ModeBarTest, SixGroupsAtMostAndSevenRadioButtons) {
  const int16_t icons[7] = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(AddRadioModeGroup(1, nullptr, 0, 1, 9, icons), 1);
  EXPECT_EQ(GetModeBarGroupValue(1, 1), 1);
  ModeBarRecord copy;
  CopyModeBar(1, copy);
  EXPECT_EQ(copy.groups[0].buttonCount, 7);
  for (int i = 2; i <= 6; ++i) EXPECT_EQ(AddToggleModeGroup(1, nullptr, 0, false, 0), i);
  EXPECT_EQ(AddButtonModeGroup(1, nullptr, 0, 0), 0);
  CopyModeBar(1, copy);
  EXPECT_EQ(copy.count, 6);
}

TEST_F(ModeBarTest, ValueChangesNotifyOnlyRealChanges) {
  gChanges.clear();
  const int16_t icons[7] = {};
  const int16_t radio = AddRadioModeGroup(1, &Record, 0, 2, 3, icons);
  const int16_t toggle = AddToggleModeGroup(1, &Record, 0, true, 0);
  const int16_t text = AddTextModeGroup(1, &Record, 0, "Label", "a text longer than thirty-one characters");
  const int16_t pull = AddPullDownModeGroup(1, &Record, 0, "Menu");
  SetModeBarGroupValue(1, radio, 0);   // below 1
  SetModeBarGroupValue(1, radio, 4);   // above the count
  SetModeBarGroupValue(1, radio, 2);   // unchanged
  SetModeBarGroupValue(1, radio, 3);
  SetModeBarGroupValue(1, toggle, 5);  // already on
  SetModeBarGroupValue(1, toggle, 0);
  SetModeBarGroupValue(1, text, 1);    // text fields never change here
  EXPECT_TRUE(AddPullDownModeItem(1, pull, "One"));
  EXPECT_FALSE(AddPullDownModeItem(1, text, "One"));
  EXPECT_FALSE(SetPullDownModeSelection(1, pull, 1));
  EXPECT_EQ(gChanges, (std::vector<Change>{{radio, 3, 2}, {toggle, 0, 1}}));
  EXPECT_EQ(GetTextModeGroupText(1, text).size(), 31u);
  EXPECT_EQ(GetModeBarGroupValue(1, text), 0);
  EXPECT_EQ(GetModeBarGroupValue(1, 9), 0);
  // Without a document window nothing changes.
  GetDocumentWindowRecord(0).fInUse = 0;
  SetModeBarGroupValue(1, radio, 1);
  EXPECT_EQ(GetModeBarGroupValue(1, radio), 3);
}

TEST_F(ModeBarTest, BarZeroChangesReachTheToolAsEvent7) {
  Select(kToolIdRectangle);
  ResetModeBar(0);
  const int16_t icons[7] = {};
  const int16_t group = AddRadioModeGroup(0, nullptr, 0, 1, 4, icons);
  gFakeRectangle.calls.clear();
  gFakeRectangle.answers = {{kToolModeBarChange, 1}};
  SetModeBarGroupValue(0, group, 3);
  ASSERT_EQ(gFakeRectangle.Count(kToolModeBarChange), 1);
  // Group in the first argument; new value low, old value high.
  EXPECT_EQ(gFakeRectangle.calls.back(), (FakeToolCall{kToolModeBarChange, group, 3 | (1 << 16)}));
  // A nonzero answer asks for the data bar to be rebuilt.
  EXPECT_TRUE(gRequestDispatcher().IsRequestPending(MakeRequestCode("dBar")));
}

}  // namespace
