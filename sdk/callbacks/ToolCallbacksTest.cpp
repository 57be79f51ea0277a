#include "sdk/callbacks/ToolCallbacks.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "sdk/callbacks/ProgramVariables.h"
#include "tools/framework/ModeBar.h"
#include "tools/framework/testing/FakeTools.h"

namespace {

using ToolCallbacksTest = ToolFrameworkFixture;

TEST_F(ToolCallbacksTest, PointsOfTheCurrentHandler) {
  Select(kToolIdRectangle);
  gFakeRectangle.status = [] { return 6; };
  WorldPt p;
  EXPECT_FALSE(CB_GetToolPoint(0, p));
  Click(4, -7);
  EXPECT_EQ(CB_GetToolPointCount(), 1);
  ASSERT_TRUE(CB_GetToolPoint(0, p));
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(p.y, -7);
  WorldPt3 q;
  ASSERT_TRUE(CB_GetToolPoint3D(0, q));
  EXPECT_EQ(q.z, 0);
  int16_t v = 0, h = 0;
  ASSERT_TRUE(CB_GetToolPointScreen(0, v, h));
  EXPECT_EQ(v, 7);
  EXPECT_EQ(h, 4);
  MoveCursor(9, 9);
  ASSERT_TRUE(CB_GetToolCurrentPoint(p));
  EXPECT_EQ(p.x, 9);
  EXPECT_EQ(CB_GetToolInteractiveDraw(), &GetCurrentToolHandler().InteractiveDraw());
}

TEST_F(ToolCallbacksTest, ToolProgramVariables) {
  Select(kToolIdRectangle);
  const uint8_t off = 0, on = 1;
  ASSERT_TRUE(CB_SetProgramVariable(kProgramVariableTrackMouse, &off));
  uint8_t read = 1;
  ASSERT_TRUE(CB_GetProgramVariable(kProgramVariableTrackMouse, &read));
  EXPECT_EQ(read, 0);
  EXPECT_FALSE(GetCurrentTrackMouse());
  ASSERT_TRUE(CB_SetProgramVariable(kProgramVariableBlitDraw3D, &on));
  EXPECT_TRUE(IsBlitDraw3D());
  ASSERT_TRUE(CB_SetProgramVariable(kProgramVariableBlitDraw3D, &off));
  const int16_t mode = 1;
  ASSERT_TRUE(CB_SetProgramVariable(kProgramVariableTrackingMode, &mode));
  uint8_t current = 0, word = 9;
  ASSERT_TRUE(CB_GetProgramVariable(kProgramVariableToolCurrent, &current));
  ASSERT_TRUE(CB_GetProgramVariable(kProgramVariableToolActivationWord, &word));
  EXPECT_EQ(current, 1);
  EXPECT_EQ(word, 0);
  ASSERT_TRUE(CB_SetProgramVariable(kProgramVariableToolActivationWord, &on));
  Select(kToolIdRectangle);  // every activation starts it at 0 again
  ASSERT_TRUE(CB_GetProgramVariable(kProgramVariableToolActivationWord, &word));
  EXPECT_EQ(word, 0);
  int16_t readMode = 0;
  ASSERT_TRUE(CB_GetProgramVariable(kProgramVariableTrackingMode, &readMode));
  EXPECT_EQ(readMode, 1);
}

TEST_F(ToolCallbacksTest, ModeBarGroupsOfTheTool) {
  TRecordingDrawPad pad;
  gDrawPad = &pad;
  Select(kToolIdRectangle);
  ResetModeBar(0);
  const int16_t icons[7] = {1, 2, 3, 4};
  EXPECT_EQ(CB_AddModeBarRadioGroup(1, 4, icons), 1);
  CB_SetModeGroupValue(1, 3);
  EXPECT_EQ(GetModeBarGroupValue(0, 1), 3);
  EXPECT_EQ(gFakeRectangle.Count(kToolModeBarChange), 1);
  gDrawPad = nullptr;
}

}  // namespace
