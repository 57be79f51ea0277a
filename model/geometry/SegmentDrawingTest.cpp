#include "model/geometry/SegmentDrawing.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/objects/SketchSegments.h"
#include "foundation/values/WorldToScreen.h"
#include "model/filing/DrawingRecord.h"
#include "model/geometry/testing/SegmentDrawingScope.h"
#include "rendering/sketch/SketchCollection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Op = TRecordingDrawPad::Op;

// A redraw context on a recording pad, the mapping h = x, v = -y, a
// drawable area of +-1000 and an orthogonal current view; every global the
// tests touch is put back afterwards.
class SegmentDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCurrentDrawing = &drawing_;
    gCurrentDocWindowIndex = 1;
    gOpenDocWindowCount = 1;
  }
  void TearDown() override { SetPlanRotationActive(false); }

  // The context supplies its own dashes: a 1 inch dash and a half inch gap.
  void OwnDashes(int count = 2) {
    context_.SetMode(kRedrawModeOwnDashes, true);
    context_.SetMode(kRedrawModeOwnDashes2, true);
    context_.ownDashRecord.count = count;
    context_.ownDashRecord.positions[1] = 1;
    context_.ownDashRecord.positions[2] = 1.5;
  }

  static ViewSettingsRecord Perspective() {
    ViewSettingsRecord v;
    v.fProjection = kProjectionPerspective;
    v.fPerspectiveDistance = 100;
    v.fNearZ = 10;
    v.SetViewRect(WorldRect(1000, -1000, -1000, 1000));
    return v;
  }

  TRecordingDrawPad pad_;
  TRedrawContext context_{&pad_};
  TDrawingRecord drawing_;

 private:
  geometrytesting::TSegmentDrawingScope scope_{&context_};
};

// The segment every drawing path is given: p-q in view coordinates, a-b its
// orthogonal projection, sa-sb the projection in pixels.
const WorldPt3 kP(10, 20, 5), kQ(-30, 40, 7);
const WorldPt kA(10, 20), kB(-30, 40);
const Point16 kSA{-20, 10}, kSB{-40, -30};

enum class Fn { InView, Clipped, Projected, Callback2D, Callback3D, Screen };

bool Call(Fn fn) {
  switch (fn) {
    case Fn::InView: return DrawSegment3DInView(kP, kQ);
    case Fn::Clipped: return DrawSegment3DClipped(kP, kQ);
    case Fn::Projected: return DrawProjectedSegment(kP, kQ);
    case Fn::Callback2D: return DrawSegment2DCallback(kA, kB, nullptr);
    case Fn::Callback3D: return DrawSegment3DCallback(kP, kQ, nullptr);
    case Fn::Screen: return DrawScreenSegmentCallback(kA, kB, nullptr);
  }
  return false;
}

enum class Way { Pixels, World, Dashed };

TEST_F(SegmentDrawingTest, EachPathDrawsThroughTheWayItsPadAndContextChoose) {
  struct Case {
    const char* name;
    Fn fn;
    bool worldPad;
    bool dashes;
    Way way;
    bool result;
  } cases[] = {
      {"in view, plain", Fn::InView, false, false, Way::Pixels, true},
      {"in view, world pad", Fn::InView, true, false, Way::World, true},
      {"in view, world pad before dashes", Fn::InView, true, true, Way::World, true},
      {"in view, dashed", Fn::InView, false, true, Way::Dashed, true},
      {"clipped, plain", Fn::Clipped, false, false, Way::Pixels, true},
      {"clipped never takes the world pad", Fn::Clipped, true, false, Way::Pixels, true},
      {"clipped, dashed", Fn::Clipped, true, true, Way::Dashed, true},
      {"projected, plain", Fn::Projected, false, false, Way::Pixels, false},
      {"projected, world pad", Fn::Projected, true, false, Way::World, false},
      {"projected, dashed", Fn::Projected, false, true, Way::Dashed, false},
      {"2D callback, plain", Fn::Callback2D, false, false, Way::Pixels, false},
      {"2D callback, world pad", Fn::Callback2D, true, true, Way::World, false},
      {"2D callback, dashed", Fn::Callback2D, false, true, Way::Dashed, false},
      {"3D callback, plain", Fn::Callback3D, false, false, Way::Pixels, false},
      {"3D callback, world pad", Fn::Callback3D, true, false, Way::World, false},
      {"3D callback, dashed", Fn::Callback3D, false, true, Way::Dashed, false},
      {"screen callback, plain", Fn::Screen, false, false, Way::Pixels, false},
      {"screen callback ignores the world pad", Fn::Screen, true, false, Way::Pixels, false},
      {"screen callback, dashed", Fn::Screen, true, true, Way::Dashed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingDrawPad pad;
    pad.takesWorld = c.worldPad;
    TRedrawContext context(&pad);
    gRedrawContext = &context;
    if (c.dashes) {
      context.SetMode(kRedrawModeOwnDashes, true);
      context.SetMode(kRedrawModeOwnDashes2, true);
      context.ownDashRecord.count = 2;
      context.ownDashRecord.positions[1] = 1;
      context.ownDashRecord.positions[2] = 1.5;
    }
    EXPECT_EQ(Call(c.fn), c.result);
    switch (c.way) {
      case Way::Pixels:
        ASSERT_EQ(pad.Ops(), (std::vector<Op>{Op::MoveTo, Op::LineTo}));
        EXPECT_EQ(pad.calls[0].points[0], kSA);
        EXPECT_EQ(pad.calls[1].points[0], kSB);
        break;
      case Way::World:
        ASSERT_EQ(pad.Ops(), (std::vector<Op>{Op::WorldMoveTo, Op::WorldLineTo}));
        EXPECT_TRUE(IsNearlyEqual(pad.calls[0].world[0], kA));
        EXPECT_TRUE(IsNearlyEqual(pad.calls[1].world[0], kB));
        EXPECT_EQ(pad.calls[1].values, (std::vector<int32_t>{0}));
        break;
      case Way::Dashed:
        ASSERT_EQ(pad.Ops(), (std::vector<Op>{Op::DrawDashedLine}));
        EXPECT_EQ(pad.calls[0].points, (std::vector<Point16>{kSA, kSB}));
        // 72 and 36 pixels at 72 pixels per inch, phase 0, frame option 1.
        EXPECT_EQ(pad.calls[0].values, (std::vector<int32_t>{72, 36, 0, 1}));
        break;
    }
  }
  gRedrawContext = &context_;
}

TEST_F(SegmentDrawingTest, PerspectiveAndViewRectangleClipping) {
  const double c = 1 / (1 - 10.0 / 100);  // perspective factor on the near plane
  struct Case {
    const char* name;
    ViewSettingsRecord view;
    WorldPt3 p, q;
    bool visible;
    WorldPt a, b;
  };
  ViewSettingsRecord emptyRect = Perspective();
  emptyRect.SetViewRect(WorldRect());
  ViewSettingsRecord ortho;
  ortho.fProjection = kProjectionOrthogonal;
  ViewSettingsRecord oblique;
  oblique.fProjection = kProjectionObliqueFull45;
  const double s45 = std::sin(45 * std::acos(-1.0) / 180);
  const Case cases[] = {
      {"in front of the near plane", Perspective(), {10, 10, 0}, {20, -10, 0}, true, {10, 10}, {20, -10}},
      {"q beyond the near plane is cut", Perspective(), {10, 10, 0}, {10, 10, 20}, true, {10, 10}, {10 * c, 10 * c}},
      {"both beyond the near plane", Perspective(), {0, 0, 20}, {5, 5, 30}, false, {}, {}},
      {"p on the plane, q beyond", Perspective(), {0, 0, 10}, {5, 5, 20}, false, {}, {}},
      {"q on the plane, p beyond: p moved", Perspective(), {5, 5, 20}, {10, 10, 10}, true,
       {10 * c, 10 * c}, {10 * c, 10 * c}},
      {"cut at the view rectangle", Perspective(), {-2000, 0, 0}, {0, 0, 0}, true, {-1000, 0}, {0, 0}},
      {"along the rectangle's left edge", Perspective(), {-1000, -50, 0}, {-1000, 50, 0}, false, {}, {}},
      {"empty rectangle clips against the origin", emptyRect, {-10, -10, 0}, {10, 10, 0}, false, {}, {}},
      {"orthogonal ignores z", ortho, {1, 2, 1e6}, {3, 4, -1e6}, true, {1, 2}, {3, 4}},
      {"oblique shifts by z", oblique, {0, 0, 10}, {0, 0, 0}, true, {-10 * s45, -10 * s45}, {0, 0}},
  };
  pad_.takesWorld = true;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    pad_.calls.clear();
    EXPECT_EQ(DrawSegment3DInView(k.p, k.q, k.view), k.visible);
    if (!k.visible) {
      EXPECT_TRUE(pad_.calls.empty());
      continue;
    }
    ASSERT_EQ(pad_.Ops(), (std::vector<Op>{Op::WorldMoveTo, Op::WorldLineTo}));
    EXPECT_TRUE(IsNearlyEqual(pad_.calls[0].world[0], k.a));
    EXPECT_TRUE(IsNearlyEqual(pad_.calls[1].world[0], k.b));
  }
}

TEST_F(SegmentDrawingTest, ScreenRangeClipping) {
  gDrawableWorldRect = WorldRect(100, -100, -100, 100);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    Fn fn;
    bool dashes;
    WorldPt3 p, q;
    bool result;
    std::vector<Point16> drawn;  // the ends that reached the pad
  } cases[] = {
      {"in view, cut at the drawable edge", Fn::InView, false, {-300, 10, 0}, {20, 10, 0}, true,
       {{-10, -100}, {-10, 20}}},
      {"in view, dashed, cut at the edge", Fn::InView, true, {-300, 10, 0}, {20, 10, 0}, true,
       {{-10, -100}, {-10, 20}}},
      {"in view, outside", Fn::InView, true, {200, 0, 0}, {300, 50, 0}, false, {}},
      {"projected, dashed, without the range test", Fn::Projected, true, {0, 0, 0}, {50000, 0, 0}, false,
       {{0, 0}, {0, 32767}}},
      {"clipped, unset coordinates cut away", Fn::Clipped, false, {1e100, 0, 0}, {1e100, 5, 0}, false, {}},
      {"clipped, beyond the unset box", Fn::Clipped, false, {0, 0, 0}, {3e100, 0, 0}, true, {{0, 0}, {0, 100}}},
      {"clipped, an infinite end cut at the unset box", Fn::Clipped, false, {0, 0, 0}, {inf, 0, 0}, true,
       {{0, 0}, {0, 100}}},
      {"in view, an infinite end", Fn::InView, false, {0, 0, 0}, {inf, 0, 0}, false, {}},
      {"clipped, not a number", Fn::Clipped, false, {nan, 0, 0}, {10, 0, 0}, false, {}},
      {"3D callback, outside", Fn::Callback3D, false, {200, 0, 0}, {300, 0, 0}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingDrawPad pad;
    TRedrawContext context(&pad);
    gRedrawContext = &context;
    if (c.dashes) {
      context.SetMode(kRedrawModeOwnDashes, true);
      context.SetMode(kRedrawModeOwnDashes2, true);
      context.ownDashRecord.count = 1;
      context.ownDashRecord.positions[1] = 1;
    }
    bool result = false;
    switch (c.fn) {
      case Fn::InView: result = DrawSegment3DInView(c.p, c.q); break;
      case Fn::Projected: result = DrawProjectedSegment(c.p, c.q); break;
      case Fn::Clipped: result = DrawSegment3DClipped(c.p, c.q); break;
      default: result = DrawSegment3DCallback(c.p, c.q, nullptr); break;
    }
    EXPECT_EQ(result, c.result);
    std::vector<Point16> drawn;
    for (const auto& call : pad.calls) drawn.insert(drawn.end(), call.points.begin(), call.points.end());
    EXPECT_EQ(drawn, c.drawn);
  }
  gRedrawContext = &context_;
}

TEST_F(SegmentDrawingTest, AnOwnDashRecordWithoutEntriesDrawsTheSegmentSolid) {
  OwnDashes(0);
  EXPECT_TRUE(DrawSegment3DInView(kP, kQ));
  ASSERT_EQ(pad_.Ops(), (std::vector<Op>{Op::MoveTo, Op::LineTo}));
  EXPECT_EQ(pad_.calls[1].points[0], kSB);
}

TEST_F(SegmentDrawingTest, WithoutAContextNothingIsDrawn) {
  gRedrawContext = nullptr;
  for (Fn fn : {Fn::InView, Fn::Clipped, Fn::Projected, Fn::Callback2D, Fn::Callback3D, Fn::Screen})
    EXPECT_FALSE(Call(fn));
  context_.SetMode(kRedrawModeOwnDashes, true);
  gRedrawContext = &context_;
  TRedrawContext padless(nullptr);
  gRedrawContext = &padless;
  EXPECT_FALSE(DrawSegment3DInView(kP, kQ));
  gRedrawContext = &context_;
  EXPECT_TRUE(pad_.calls.empty());
}

TEST_F(SegmentDrawingTest, TheWorldSegmentDrawerRunsWithThePlanRotationOff) {
  double* m = gCurrentViewSettings.fViewMatrix.m;
  m[0] = 0, m[1] = 1, m[3] = -1, m[4] = 0;  // 90 degrees
  SetPlanRotationActive(true);
  gPlanRotationPending = 1;
  EXPECT_TRUE(DrawSegment3DInView(kP, kQ));
  ASSERT_EQ(pad_.Ops(), (std::vector<Op>{Op::MoveTo, Op::LineTo}));
  EXPECT_EQ(pad_.calls[0].points[0], kSA);
  EXPECT_EQ(pad_.calls[1].points[0], kSB);
  EXPECT_TRUE(IsPlanRotationActive());
}

TEST_F(SegmentDrawingTest, SketchCollectionTakesTheSegmentsInstead) {
  TSketchSegmentList list;
  gSketchSegmentList = &list;
  gSketchCollecting = true;
  pad_.takesWorld = true;
  EXPECT_FALSE(DrawSegment2DCallback(kA, kB, nullptr));
  EXPECT_FALSE(DrawSegment3DCallback(kP, kQ, nullptr));
  // Invisible: both ends beyond the near plane.
  gCurrentViewSettings = Perspective();
  EXPECT_FALSE(DrawSegment3DCallback(WorldPt3(0, 0, 20), WorldPt3(1, 1, 30), nullptr));
  EXPECT_TRUE(pad_.calls.empty());
  ASSERT_EQ(list.segments.size(), 2u);
  for (const TSketchSegment& s : list.segments) {
    EXPECT_TRUE(IsNearlyEqual(s.start, kA));
    EXPECT_TRUE(IsNearlyEqual(s.end, kB));
    EXPECT_EQ(s.flags[0], 1);
    EXPECT_EQ(s.flags[1], 1);
  }
}

TEST_F(SegmentDrawingTest, ProjectSegmentCallbackForwardsToTheDrawingConsumer) {
  TProjectSegmentForward forward{DrawSegment2DCallback, nullptr};
  EXPECT_FALSE(ProjectSegmentCallback(kP, kQ, &forward));
  ASSERT_EQ(pad_.Ops(), (std::vector<Op>{Op::MoveTo, Op::LineTo}));
  EXPECT_EQ(pad_.calls[1].points[0], kSB);
}

}  // namespace
