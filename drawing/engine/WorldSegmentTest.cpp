#include "drawing/engine/WorldSegment.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/objects/SketchSegments.h"
#include "foundation/values/WorldToScreen.h"
#include "model/filing/DrawingRecord.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Op = TRecordingDrawPad::Op;

class WorldSegmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCurrentDrawing = &drawing_;
    gCurrentDocWindowIndex = 1;
    gOpenDocWindowCount = 1;
  }
  void TearDown() override {
    SetPlanRotationActive(false);
    gCurrentDrawing = savedDrawing_;
    gCurrentDocWindowIndex = savedIndex_;
    gOpenDocWindowCount = savedCount_;
    gCurrentViewSettings = savedView_;
    gPlanRotationPending = savedPending_;
  }

  TRecordingScreen screen_;
  TRecordingDrawPad& pad_ = screen_.pad;
  TDrawingRecord drawing_;

 private:
  TDrawingRecord* savedDrawing_ = gCurrentDrawing;
  int16_t savedIndex_ = gCurrentDocWindowIndex;
  int16_t savedCount_ = gOpenDocWindowCount;
  ViewSettingsRecord savedView_ = gCurrentViewSettings;
  int32_t savedPending_ = gPlanRotationPending;
};

TEST_F(WorldSegmentTest, DrawsTheClippedSegmentInPixels) {
  EXPECT_TRUE(DrawWorldSegment(WorldPt(-300, 10), WorldPt(20, 10)));
  ASSERT_EQ(pad_.Ops(), (std::vector<Op>{Op::MoveTo, Op::LineTo}));
  EXPECT_EQ(pad_.calls[0].points[0], (Point16{-10, -100}));
  EXPECT_EQ(pad_.calls[1].points[0], (Point16{-10, 20}));

  // Outside the drawable area, or without a pad, nothing is drawn.
  EXPECT_FALSE(DrawWorldSegment(WorldPt(200, 0), WorldPt(300, 0)));
  gRedrawContext = nullptr;
  EXPECT_FALSE(DrawWorldSegment(WorldPt(0, 0), WorldPt(10, 0)));
  EXPECT_EQ(pad_.calls.size(), 2u);
}

TEST_F(WorldSegmentTest, RecordsTheWorldSegmentWhileADrawListIsRecorded) {
  pad_.recordsDrawList = true;
  struct Case {
    WorldPt a, b;
  } cases[] = {
      {WorldPt(-300, 10), WorldPt(20, 10)},  // would be clipped on the screen: kept whole
      {WorldPt(200, 0), WorldPt(300, 0)},    // outside the drawable area: still recorded
      {WorldPt(1e6, -1e6), WorldPt(2.5, 0.25)},
  };
  for (const Case& c : cases) {
    pad_.calls.clear();
    EXPECT_TRUE(DrawWorldSegment(c.a, c.b));
    ASSERT_EQ(pad_.Ops(), (std::vector<Op>{Op::RecordMoveTo, Op::RecordLineTo}));
    EXPECT_EQ(pad_.calls[0].world[0].x, c.a.x);
    EXPECT_EQ(pad_.calls[0].world[0].y, c.a.y);
    EXPECT_EQ(pad_.calls[1].world[0].x, c.b.x);
    EXPECT_EQ(pad_.calls[1].world[0].y, c.b.y);
    EXPECT_EQ(pad_.calls[1].values, (std::vector<int32_t>{0}));
  }

  // The plan rotation belongs to the screen conversion, not to the list.
  double* m = gCurrentViewSettings.fViewMatrix.m;
  m[0] = 0, m[1] = 1, m[3] = -1, m[4] = 0;
  SetPlanRotationActive(true);
  pad_.calls.clear();
  EXPECT_TRUE(DrawWorldSegment(WorldPt(10, 0), WorldPt(20, 0)));
  ASSERT_EQ(pad_.calls.size(), 2u);
  EXPECT_EQ(pad_.calls[0].world[0].x, 10);
  EXPECT_EQ(pad_.calls[0].world[0].y, 0);
}

TEST_F(WorldSegmentTest, PlanRotationFollowsTheSwitchAndTheSaverRestoresIt) {
  double* m = gCurrentViewSettings.fViewMatrix.m;
  m[0] = 0, m[1] = 1, m[3] = -1, m[4] = 0;  // 90 degrees
  SetPlanRotationActive(true);
  WorldPt p(10, 0);
  PlanRotationTransformPoint(p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 10);

  try {
    TPlanRotationSwitchSaver off(false);
    EXPECT_FALSE(IsPlanRotationActive());
    p.Set(10, 0);
    PlanRotationTransformPoint(p);
    EXPECT_EQ(p.x, 10);
    throw std::runtime_error("passes the saver");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(IsPlanRotationActive());

  // Without a valid current window the switch reads off.
  gCurrentDocWindowIndex = 19;
  EXPECT_FALSE(IsPlanRotationActive());
}

TEST(SketchSegments, CollectedOnlyWhileAListIsInstalled) {
  TSketchSegment s{WorldPt(1, 2), WorldPt(3, 4), {1, 1}};
  TSketchSegmentList* saved = gSketchSegmentList;
  gSketchSegmentList = nullptr;
  EXPECT_FALSE(AddSketchSegment(s));
  TSketchSegmentList list;
  gSketchSegmentList = &list;
  EXPECT_TRUE(AddSketchSegment(s));
  gSketchSegmentList = saved;
  ASSERT_EQ(list.segments.size(), 1u);
  EXPECT_EQ(list.segments[0].end.y, 4);
}

}  // namespace
