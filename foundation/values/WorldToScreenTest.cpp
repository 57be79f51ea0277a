#include "foundation/values/WorldToScreen.h"

#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/objects/DrawableArea.h"
#include "model/filing/DrawingRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Sets a mapping h = z x + oh, v = ov - z y for the test and puts every
// global it touches back afterwards.
class WorldToScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { SetMapping(1, 0, 0); }
  void TearDown() override {
    gCurrentLayerViewRecord = savedRecord_;
    gDrawableWorldRect = savedDrawable_;
    gScreenCoordLimit = savedLimit_;
    gPlanRotationPending = savedPending_;
    gCurrentViewSettings = savedView_;
    gCurrentDrawing = savedDrawing_;
    gCurrentDocWindowIndex = savedIndex_;
    gOpenDocWindowCount = savedCount_;
  }

  static void SetMapping(double z, double oh, double ov) {
    gCurrentLayerViewRecord.fValues[0] = z;
    gCurrentLayerViewRecord.fValues[1] = oh;
    gCurrentLayerViewRecord.fValues[2] = ov;
  }

  // A current window whose plan is rotated by 90 degrees about the origin
  // and moved by (5, 0).
  void RotatePlan() {
    gCurrentDrawing = &drawing_;
    gCurrentDocWindowIndex = 1;
    gOpenDocWindowCount = 1;
    double* m = gCurrentViewSettings.fViewMatrix.m;
    m[0] = 0, m[1] = 1, m[3] = -1, m[4] = 0, m[9] = 5, m[10] = 0;
    SetPlanRotationActive(true);
    gPlanRotationPending = 1;
  }

  TDrawingRecord drawing_;

 private:
  LayerViewRecord savedRecord_ = gCurrentLayerViewRecord;
  WorldRect savedDrawable_ = gDrawableWorldRect;
  int16_t savedLimit_ = gScreenCoordLimit;
  int32_t savedPending_ = gPlanRotationPending;
  ViewSettingsRecord savedView_ = gCurrentViewSettings;
  TDrawingRecord* savedDrawing_ = gCurrentDrawing;
  int16_t savedIndex_ = gCurrentDocWindowIndex;
  int16_t savedCount_ = gOpenDocWindowCount;
};

TEST_F(WorldToScreenTest, RoundsHalfAwayFromZeroAndClamps) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    int16_t limit;
    int16_t expected;
  } cases[] = {
      {2.5, 0, 3},          {-2.5, 0, -3},       {0.4999999999, 0, 1}, {0.4999999998, 0, 0},
      {-0.4999999999, 0, -1}, {40000, 0, 32767}, {-40000, 0, -32767}, {nan, 0, 0},
      {20000, 16283, 16283}, {-20000, 16283, -16282}, {40000, 16283, 16283}, {12.4, 16283, 12},
  };
  for (const Case& c : cases) {
    gScreenCoordLimit = c.limit;
    EXPECT_EQ(WorldXToScreen(c.value), c.expected) << c.value << " limit " << c.limit;
  }
}

TEST_F(WorldToScreenTest, MapsThroughZoomAndOriginWithTheVerticalAxisInverted) {
  SetMapping(2, 100, 200);
  Point16 p;
  WorldToScreenPoint(WorldPt(10, 30), p);
  EXPECT_EQ(p, (Point16{140, 120}));  // v = 200 - 2 * 30, h = 2 * 10 + 100
}

TEST_F(WorldToScreenTest, CheckedPointConvertsOnTheEdgeAndRefusesOutside) {
  gDrawableWorldRect = WorldRect(100, -100, -100, 100);
  Point16 p{7, 7};
  EXPECT_TRUE(WorldToScreenPointChecked(WorldPt(100, -100), p));
  EXPECT_EQ(p, (Point16{100, 100}));
  EXPECT_FALSE(WorldToScreenPointChecked(WorldPt(100.5, 0), p));
  EXPECT_EQ(p, (Point16{0, 0}));
}

TEST_F(WorldToScreenTest, SegmentsAreClippedToTheDrawableRect) {
  gDrawableWorldRect = WorldRect(100, -100, -100, 100);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    WorldPt a, b;
    bool visible;
    Point16 sa, sb;  // v, h
  } cases[] = {
      {"inside", WorldPt(-10, 20), WorldPt(30, -40), true, {-20, -10}, {40, 30}},
      {"through left edge", WorldPt(-300, 0), WorldPt(0, 0), true, {0, -100}, {0, 0}},
      {"through both sides", WorldPt(-300, 50), WorldPt(300, 50), true, {-50, -100}, {-50, 100}},
      {"corner to corner beyond", WorldPt(-200, -200), WorldPt(200, 200), true, {100, -100}, {-100, 100}},
      {"both beyond the top", WorldPt(-50, 150), WorldPt(50, 300), false, {}, {}},
      {"passes beside a corner", WorldPt(50, 200), WorldPt(200, 50), false, {}, {}},
      {"infinite end", WorldPt(0, 0), WorldPt(inf, inf), false, {}, {}},
      {"not a number", WorldPt(nan, 0), WorldPt(0, 0), false, {}, {}},
  };
  for (const Case& c : cases) {
    Point16 sa{9, 9}, sb{9, 9};
    EXPECT_EQ(WorldSegmentToScreenChecked(c.a, c.b, sa, sb), c.visible) << c.name;
    EXPECT_EQ(sa, c.sa) << c.name;
    EXPECT_EQ(sb, c.sb) << c.name;
  }
  gDrawableWorldRect = WorldRect();
  Point16 sa, sb;
  EXPECT_FALSE(WorldSegmentToScreenChecked(WorldPt(0, 0), WorldPt(1, 1), sa, sb));
}

TEST_F(WorldToScreenTest, PendingPlanRotationIsAppliedOnceAndRestored) {
  gDrawableWorldRect = WorldRect(100, -100, -100, 100);
  RotatePlan();
  Point16 p;
  WorldToScreenPoint(WorldPt(10, 0), p);  // rotated to (5, 10)
  EXPECT_EQ(p, (Point16{-10, 5}));
  EXPECT_TRUE(WorldToScreenPointChecked(WorldPt(10, 0), p));
  EXPECT_EQ(p, (Point16{-10, 5}));
  Point16 a, b;
  EXPECT_TRUE(WorldSegmentToScreenChecked(WorldPt(0, 0), WorldPt(10, 0), a, b));
  EXPECT_EQ(a, (Point16{0, 5}));
  EXPECT_EQ(b, (Point16{-10, 5}));
  EXPECT_EQ(gPlanRotationPending, 1);

  // With the switch off nothing is rotated although the rotation is pending.
  SetPlanRotationActive(false);
  WorldToScreenPoint(WorldPt(10, 0), p);
  EXPECT_EQ(p, (Point16{0, 10}));
}

TEST_F(WorldToScreenTest, DrawableRectMapsOntoTheSixteenBitRange) {
  SetMapping(2, 100, 50);
  const WorldRect r = DrawableWorldRectForCurrentMapping();
  Point16 p;
  WorldToScreenPoint(WorldPt(r.left, r.top), p);
  EXPECT_EQ(p, (Point16{-32767, -32767}));
  WorldToScreenPoint(WorldPt(r.right, r.bottom), p);
  EXPECT_EQ(p, (Point16{32767, 32767}));
  SetMapping(0, 0, 0);
  EXPECT_TRUE(DrawableWorldRectForCurrentMapping().IsEmpty());
}

}  // namespace
