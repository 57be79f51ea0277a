#include "tools/framework/ToolSupport.h"

#include "tools/framework/testing/FakeTools.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/engine/PlanarMapping.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

TEST(ToolSupport, EventsReachTheirActionHandlerSlots) {
  struct Recorder : TToolActionHandler {
    int32_t lastSlot = 0;
    int32_t OnSlot(int32_t slot, intptr_t, intptr_t, intptr_t*, intptr_t) override {
      lastSlot = slot;
      return 7;
    }
  } handler;
  EXPECT_EQ(DispatchToolEventToActionHandler(nullptr, kToolActivate, 0, 0, nullptr, 0), 2);
  struct Case {
    int32_t event, slot;
  } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 7}, {5, 12}, {7, 14}, {8, 15}, {9, 16}, {10, 17}, {100, 5}, {101, 9},
               {102, 13}, {103, 10}, {104, 4}, {105, 11}, {106, 6}, {107, 8}, {114, 18}, {115, 19}, {118, 20}};
  for (const Case& c : cases) {
    EXPECT_EQ(DispatchToolEventToActionHandler(&handler, c.event, 0, 0, nullptr, 0), 7) << c.event;
    EXPECT_EQ(handler.lastSlot, c.slot) << c.event;
  }
  // 108, 112, 116 and 117 reach no operation and answer 0; others answer 2.
  handler.lastSlot = 0;
  for (int32_t event : {108, 112, 116, 117}) EXPECT_EQ(DispatchToolEventToActionHandler(&handler, event, 0, 0, nullptr, 0), 0);
  for (int32_t event : {6, 11, 111, 130}) EXPECT_EQ(DispatchToolEventToActionHandler(&handler, event, 0, 0, nullptr, 0), 2);
  EXPECT_EQ(handler.lastSlot, 0);
}

TEST(ToolSupport, RegularPolygons) {
  std::vector<WorldPt> v;
  // A square from its centre and a vertex.
  ASSERT_TRUE(RegularPolygonVertices(v, WorldPt(0, 0), WorldPt(1, 0), 4, 1, false));
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR(v[1].x, 0, 1e-12);
  EXPECT_NEAR(v[1].y, 1, 1e-12);
  // From the centre and the middle of an edge: the edge's ends lie at 45°.
  ASSERT_TRUE(RegularPolygonVertices(v, WorldPt(0, 0), WorldPt(1, 0), 4, 2, false));
  EXPECT_NEAR(v[0].x, 1, 1e-12);
  EXPECT_NEAR(v[0].y, 1, 1e-12);
  // From an edge: the side flag puts the polygon on the other side.
  ASSERT_TRUE(RegularPolygonVertices(v, WorldPt(0, 0), WorldPt(2, 0), 4, 3, false));
  double sumY = 0;
  for (const WorldPt& p : v) sumY += p.y;
  ASSERT_TRUE(RegularPolygonVertices(v, WorldPt(0, 0), WorldPt(2, 0), 4, 3, true));
  double otherSumY = 0;
  for (const WorldPt& p : v) otherSumY += p.y;
  EXPECT_NEAR(sumY, -otherSumY, 1e-9);
  EXPECT_NEAR(std::fabs(sumY), 4, 1e-9);
  EXPECT_NEAR(v[0].x, 0, 1e-12);
  EXPECT_FALSE(RegularPolygonVertices(v, WorldPt(0, 0), WorldPt(1, 0), 2, 1, false));
}

TEST(ToolSupport, TileEditingFeedbackOnlyWhileEditing) {
  SetTileEditingFeedback(1, 2, 3, 1, 4, false);
  EXPECT_EQ(TileEditingFeedback(), nullptr);
  SetTileEditingActive(true);
  SetTileEditingFeedback(1, 2, 3, 4, 5, true);
  ASSERT_NE(TileEditingFeedback(), nullptr);
  EXPECT_EQ(TileEditingFeedback()->mode, 1);
  EXPECT_EQ(TileEditingFeedback()->first, 0);
  EXPECT_EQ(TileEditingFeedback()->second, -1);
  SetTileEditingActive(false);
  EXPECT_FALSE(IsTileEditingActive());
}

using InteractiveDrawTest = ToolFrameworkFixture;

TEST_F(InteractiveDrawTest, PreviewLinesAndObjectsBelongToTheCurrentHandler) {
  Select(kToolIdRectangle);
  CToolInteractiveDraw& draw = GetCurrentToolHandler().InteractiveDraw();
  DrawInteractiveLine(WorldPt(0, 0), WorldPt(0, 0), 0, false);
  EXPECT_TRUE(draw.IsEmpty());
  DrawInteractiveLine(WorldPt(0, 0), WorldPt(5, 0), 0, false);
  ASSERT_NE(draw.GetMarker(103, 0), nullptr);
  EXPECT_EQ(draw.GetMarker(103, 0)->points.size(), 2u);
  EXPECT_EQ(draw.GetMarker(7, 0), nullptr);
  ObjectHandle rect = draw.GetFeedbackObject(kRectNode, 0);
  EXPECT_NE(rect, nullptr);
  EXPECT_EQ(draw.GetFeedbackObject(kRectNode, 0), rect);
  EXPECT_EQ(draw.GetFeedbackObject(999, 0), nullptr);
  EXPECT_TRUE(draw.TakeChanged());
  EXPECT_FALSE(draw.TakeChanged());
  ClearToolInteractiveDraw();
  EXPECT_TRUE(draw.IsEmpty());
}

TEST_F(InteractiveDrawTest, PreviewArcsComeAndGoWithTheirSweep) {
  Select(kToolIdRectangle);
  CToolInteractiveDraw& draw = GetCurrentToolHandler().InteractiveDraw();
  ArcGeometry quarter;
  ASSERT_TRUE(quarter.SetByCenterRadiusAngles(WorldPt(0, 0), 10, 0, std::numbers::pi / 2));
  DrawInteractiveArc(quarter);
  ObjectHandle arc = draw.GetFeedbackObject(kArcNode, 0);
  ASSERT_NE(arc, nullptr);
  ArcGeometry stored;
  ASSERT_TRUE(GetArcObjectDefinition(arc, &stored));
  EXPECT_NEAR(std::abs(stored.fSweepDegrees), 90, 1e-9);

  DrawInteractiveArcAt(quarter, -1, 2);
  ObjectHandle second = draw.GetFeedbackObject(kArcNode, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, arc);
  EXPECT_EQ(GetObjectPlanarRefID(second), -1);

  // An arc that sweeps nothing removes the preview.
  ArcGeometry none = quarter;
  none.fSweepDegrees = 1e-14;
  DrawInteractiveArc(none);
  DrawInteractiveArcAt(none, -1, 2);
  EXPECT_TRUE(draw.IsEmpty());
}

TEST(ToolSupport, ApplyTransformCallbackHandsTheRecordOn) {
  static int32_t seenOption = 0;
  static double seenShift = 0;
  SetObjectTransformer([](ObjectHandle, const TransformMatrix& m, bool flag, int32_t option) {
    seenOption = option;
    seenShift = m.m[9];
    return flag ? 1 : 2;
  });
  TApplyTransformRecord record;
  record.transform.m[9] = 25;
  record.flag = true;
  EXPECT_EQ(ApplyTransformCallback(3, &record), 1);
  EXPECT_EQ(seenOption, 3);
  EXPECT_EQ(seenShift, 25);
  EXPECT_EQ(ApplyTransformCallback(3, nullptr), 0);
  SetObjectTransformer(nullptr);
  EXPECT_EQ(ApplyTransformCallback(3, &record), 0);
}

TEST(ToolSupport, WallBreaksKeepTheirPlaceWhenAnEndMoves) {
  struct Case {
    bool start;
    double newLength;
    std::vector<double> expected;
  };
  // A door at 300, an end-tied break near each end, a window at 950, a
  // break of another kind at 500, on a wall 1000 long.
  const std::vector<TWallBreakPosition> breaks = {
      {300, 0, 1}, {10, kWallBreakKeepsEnd, 2}, {990, kWallBreakKeepsEnd, 2}, {950, 0, 1}, {500, 0, 5}};
  for (const Case& c : {
           // The start moved 100 further away: everything shifts by 100,
           // the start-tied break stays at the start.
           Case{true, 1100, {400, 0, 1090, 1050, 500}},
           // The start moved 400 closer: the door falls off the wall.
           Case{true, 600, {0, 590, 550, 500}},
           // The end moved out: the end-tied break follows the end.
           Case{false, 1200, {300, 10, 1200, 950, 500}},
           // The end moved in: the window is beyond the new end and goes.
           Case{false, 900, {300, 10, 900, 500}},
       }) {
    std::vector<TWallBreakPosition> moved = breaks;
    MoveWallBreaksForEnd(moved, c.start, 1000, c.newLength);
    std::vector<double> positions;
    for (const auto& b : moved) positions.push_back(b.position);
    EXPECT_EQ(positions, c.expected) << c.start << " " << c.newLength;
  }
}

}  // namespace
