#include "tools/creation/BoxCreation.h"

#include "model/geometry/LengthConversions.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

namespace {

WorldQuad QuadOf(WorldPt topLeft, WorldPt topRight, WorldPt bottomLeft, WorldPt bottomRight) {
  WorldQuad q;
  q.corner[0] = topLeft, q.corner[1] = topRight, q.corner[2] = bottomLeft, q.corner[3] = bottomRight;
  return q;
}

// Without a drawing the side of a degenerate box is 72 points.
TEST(BoxCreationCornersTest, DegenerateStoredBoxGetsTheDefaultSide) {
  const double side = PointsToWorldLength(72);
  ASSERT_GT(side, 0);
  WorldQuad loaded;
  LoadBoxCorners(RectangleCreationCorners(), loaded);
  EXPECT_EQ(loaded.corner[2].x, 0);
  EXPECT_EQ(loaded.corner[2].y, 0);
  EXPECT_EQ(loaded.corner[3].x, side);
  EXPECT_EQ(loaded.corner[0].y, side);

  // Zero height, some width: only the height is repaired.
  WorldQuad stored;
  StoreBoxCorners(QuadOf({1, 2}, {5, 2}, {1, 2}, {5, 2}), stored);
  EXPECT_DOUBLE_EQ(stored.corner[3].x, 5 * 25.4);
  LoadBoxCorners(stored, loaded);
  EXPECT_DOUBLE_EQ(loaded.corner[3].x, 5);
  EXPECT_DOUBLE_EQ(loaded.corner[0].y, 2 + side);
}

TEST(BoxCreationCornersTest, ValuesOfTheControllerRoundTripThroughTheStoredCorners) {
  TCreateBoxFunctions functions;
  TCreateBoxController* controller = functions.BoxController();
  ASSERT_NE(controller, nullptr);
  const WorldQuad saved = RectangleCreationCorners();
  TBoxCreationValues v;
  v.position = WorldPt(10, 20);
  v.width = 12;
  v.height = 8;
  ASSERT_TRUE(controller->SetValues(v));
  TBoxCreationValues back = controller->GetValues();
  EXPECT_NEAR(back.position.x, 10, 1e-9);
  EXPECT_NEAR(back.position.y, 20, 1e-9);
  EXPECT_NEAR(back.width, 12, 1e-9);
  EXPECT_NEAR(back.height, 8, 1e-9);
  // The bottom-left reference point (row 2, column 0).
  controller->SetReferencePoint(6);
  back = controller->GetValues();
  EXPECT_NEAR(back.position.x, 4, 1e-9);
  EXPECT_NEAR(back.position.y, 16, 1e-9);
  controller->SetReferencePoint(9);  // refused
  EXPECT_EQ(controller->ReferencePoint(), 6);
  v.width = 0;
  EXPECT_FALSE(controller->SetValues(v));
  RectangleCreationCorners() = saved;
}

TEST(BoxCreationCornersTest, ReferencePointOffsetFromTheCentre) {
  TObjEditController controller;
  const WorldRect bounds(10, 0, 0, 20);  // top, left, bottom, right
  const struct {
    int16_t position;
    double x, y;
  } cases[] = {{0, -10, 5}, {4, 0, 0}, {5, 10, 0}, {8, 10, -5}};
  for (const auto& c : cases) {
    controller.SetReferencePoint(c.position);
    WorldPt offset;
    GetReferencePointOffset(offset, controller, bounds);
    EXPECT_EQ(offset.x, c.x) << c.position;
    EXPECT_EQ(offset.y, c.y) << c.position;
  }
}

// The offset that puts the object's reference point at the next click.
TEST(BoxCreationCornersTest, NextClickOffsetOfAnObject) {
  TCreateBoxController controller;
  EXPECT_EQ(controller.GetNextClickOffset(nullptr).x, 0);
  ObjectHandle h = nullptr;
  CreateRectObject(&h, WorldPt(0, 0), WorldPt(1, 0), 20, 10, kActiveClass, false, false, false);
  ASSERT_NE(h, nullptr);
  controller.SetReferencePoint(0);  // top-left
  WorldPt3 offset = controller.GetNextClickOffset(h);
  EXPECT_EQ(offset.x, -10);
  EXPECT_EQ(offset.y, 5);
  EXPECT_EQ(offset.z, 0);
  controller.SetReferencePoint(4);
  offset = controller.GetNextClickOffset(h);
  EXPECT_EQ(offset.x, 0);
  EXPECT_EQ(offset.y, 0);
  DisposeObjectNode(h);
}

TEST(BoxCreationGeometryTest, FindExtremePointKeepsTheEarlierOfEqualPoints) {
  const WorldPt points[] = {{3, 1}, {1, 5}, {1, 7}, {4, -2}, {4, 9}};
  const struct {
    int16_t axis, which;
    int expected;
  } cases[] = {{0, 0, 1}, {0, 1, 3}, {1, 0, 3}, {1, 1, 4}, {2, 0, 0}, {0, 2, 0}};
  for (const auto& c : cases) {
    WorldPt out;
    FindExtremePoint(points, 5, c.axis, c.which, out);
    EXPECT_EQ(out.x, points[c.expected].x) << c.axis << "/" << c.which;
    EXPECT_EQ(out.y, points[c.expected].y) << c.axis << "/" << c.which;
  }
  WorldPt out;
  FindExtremePoint(points + 1, 1, 0, 1, out);
  EXPECT_EQ(out.y, 5);
}

TEST(BoxCreationGeometryTest, SegmentReferenceOffsetByKind) {
  const WorldPt a(2, 4), b(6, 10);
  const struct {
    int16_t kind;
    double x, y;
  } cases[] = {{2, 2, 3}, {0, -2, -3}, {1, 0, 0}, {7, 0, 0}};
  for (const auto& c : cases) {
    const WorldPt o = SegmentReferenceOffset(c.kind, a, b);
    EXPECT_EQ(o.x, c.x) << c.kind;
    EXPECT_EQ(o.y, c.y) << c.kind;
  }
}

TEST(BoxCreationDialogTest, WithoutAnEditorTheDialogCancels) {
  SetBoxValuesEditor(nullptr);
  TCreateBoxFunctions functions;
  EXPECT_EQ(RunObjectCreationDialog(functions, 1), nullptr);
}

}  // namespace
