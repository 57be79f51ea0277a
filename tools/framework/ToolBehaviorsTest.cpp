#include "tools/framework/ToolBehaviors.h"

#include "tools/framework/testing/FakeTools.h"

namespace {

using ClickStatusTest = ToolFrameworkFixture;

TEST_F(ClickStatusTest, StandardRules) {
  using Rule = int32_t (*)();
  struct Case {
    const char* name;
    Rule rule;
    bool clickClick;
    int32_t want[4];  // for 0, 1, 2 and 3 points
  } cases[] = {
      {"one point", &OnePointStatus, true, {5, 8, 8, 8}},
      {"two points, click-click", &TwoPointStatus, true, {5, 6, 8, 8}},
      {"two points, click-drag", &TwoPointStatus, false, {5, 7, 8, 8}},
      {"two points by dragging", &TwoPointDragStatus, true, {5, 7, 8, 8}},
      {"three points, click-click", &ThreePointStatus, true, {5, 6, 6, 8}},
      {"three points, click-drag", &ThreePointStatus, false, {5, 7, 6, 8}},
  };
  Select(kToolIdRectangle);
  gFakeRectangle.status = [] { return kStatusClickClick; };  // never completes by itself
  for (const Case& c : cases) {
    static bool clickClick;
    clickClick = c.clickClick;
    ToolFrameworkHooks().clickClickDrawing = [] { return clickClick; };
    GetCurrentToolHandler().ClearPoints();
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(c.rule(), c.want[n]) << c.name << " with " << n << " points";
      Click(n * 10, 0);
    }
  }
}

TEST_F(ClickStatusTest, PolygonStatusDropsARepeatedPoint) {
  Select(kToolIdRectangle);
  gFakeRectangle.status = [] { return kStatusClickClick; };
  Click(0, 0);
  Click(10, 0);
  EXPECT_EQ(PolygonStatus(), 6);
  Click(20, 10);
  // The mouse stays on the last point: no repeat of the one before.
  EXPECT_EQ(PolygonStatus(), 6);
  // A click on the point before the last: that duplicate goes, the polygon
  // completes.
  Click(20, 10);
  EXPECT_EQ(PolygonStatus(), 8);
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 3);
  // With only one point left after the drop, keep going.
  GetCurrentToolHandler().ClearPoints();
  Click(0, 0);
  Click(0, 0);
  EXPECT_EQ(PolygonStatus(), 6);
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 1);
}

TEST_F(ClickStatusTest, StandardBehaviourFactory) {
  Select(kToolIdRectangle);
  for (int32_t type : {0, 1, 2, 3, 4, 5, 6}) EXPECT_TRUE(AddStandardToolBehavior(type)) << type;
  EXPECT_FALSE(AddStandardToolBehavior(7));
  EXPECT_FALSE(AddStandardToolBehavior(-1));
  EXPECT_NE(GetCurrentToolHandler().Behavior(kBehaviorStatus), nullptr);
  UseBlitDraw3D(true);
  EXPECT_TRUE(IsBlitDraw3D());
  EXPECT_TRUE(CurrentMouseMoveIsStandard());
  UseBlitDraw3D(false);
  EXPECT_FALSE(IsBlitDraw3D());
}

TEST_F(ClickStatusTest, StandardDrawingsFollowThePointsAndTheMouse) {
  Select(kToolIdRectangle);
  gFakeRectangle.status = [] { return kStatusClickClick; };
  CToolInteractiveDraw& draw = GetCurrentToolHandler().InteractiveDraw();
  DrawDefaultRectangle();  // no point yet: nothing
  EXPECT_TRUE(draw.IsEmpty());
  Click(0, 0);
  Click(10, 0);
  MoveCursor(10, 5);
  DrawDefaultRectangle();
  ASSERT_NE(draw.GetMarker(105, kDefaultDrawingMarker), nullptr);
  const auto& corners = draw.GetMarker(105, kDefaultDrawingMarker)->points;
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_EQ(corners[1].x, 10);
  EXPECT_EQ(corners[1].y, 0);
  EXPECT_EQ(corners[3].x, 0);
  EXPECT_EQ(corners[3].y, 5);
  DrawDefaultPolyline2D();
  EXPECT_EQ(draw.GetMarker(103, kDefaultDrawingMarker)->points.size(), 3u);
}

}  // namespace
