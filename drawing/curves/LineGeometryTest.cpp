#include "drawing/curves/LineGeometry.h"

#include "host/toolbox/MemoryManager.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct SegmentCase {
  const char* name;
  WorldPt p1, p2, q1, q2;
  bool onBoth, parallel;
  WorldPt point;  // when not parallel
};

TEST(LineGeometryTest, SegmentIntersections) {
  const SegmentCase cases[] = {
      {"crossing at midpoints", WorldPt(0, 0), WorldPt(2, 2), WorldPt(0, 2), WorldPt(2, 0), true, false, WorldPt(1, 1)},
      {"lines meet outside both", WorldPt(0, 0), WorldPt(1, 1), WorldPt(4, 0), WorldPt(5, -1), false, false,
       WorldPt(2, 2)},
      {"parallel", WorldPt(0, 0), WorldPt(1, 1), WorldPt(0, 1), WorldPt(1, 2), false, true, WorldPt()},
      {"two verticals", WorldPt(0, 0), WorldPt(0, 1), WorldPt(1, 0), WorldPt(1, 1), false, true, WorldPt()},
      {"vertical across horizontal", WorldPt(0.3, -1), WorldPt(0.3, 1), WorldPt(-1, 0.7), WorldPt(1, 0.7), true,
       false, WorldPt(0.3, 0.7)},
      {"vertical across oblique", WorldPt(0.1, -5), WorldPt(0.1, 5), WorldPt(-1, -1), WorldPt(1, 1), true, false,
       WorldPt(0.1, 0.1)},
      {"shared end point", WorldPt(0, 0), WorldPt(1, 1), WorldPt(1, 1), WorldPt(2, 0), true, false, WorldPt(1, 1)},
  };
  for (const SegmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool onBoth = false, parallel = false;
    WorldPt point(7, 7);
    IntersectSegments2D(c.p1, c.p2, c.q1, c.q2, &onBoth, &parallel, &point);
    EXPECT_EQ(onBoth, c.onBoth);
    EXPECT_EQ(parallel, c.parallel);
    if (c.parallel) {
      EXPECT_EQ(point.x, 7);  // the caller's point is left alone
    } else {
      EXPECT_NEAR(point.x, c.point.x, 1e-12);
      EXPECT_NEAR(point.y, c.point.y, 1e-12);
    }
  }
  // A vertical segment's x is kept exactly.
  bool onBoth = false, parallel = false;
  WorldPt point;
  IntersectSegments2D(WorldPt(0.1, -5), WorldPt(0.1, 5), WorldPt(-1, -1), WorldPt(1, 1), &onBoth, &parallel, &point);
  EXPECT_EQ(point.x, 0.1);
}

TEST(LineGeometryTest, LinesAndDistances) {
  bool vertical = true;
  double k = 0, m = 9;
  EXPECT_FALSE(LineSlopeIntercept(WorldPt(1, 1), WorldPt(1, 1), &vertical, &k, &m));
  EXPECT_TRUE(LineSlopeIntercept(WorldPt(0, 3), WorldPt(5, 3), &vertical, &k, &m));
  EXPECT_FALSE(vertical);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(k, 3);
  EXPECT_DOUBLE_EQ(SignedDistanceToLine(WorldPt(0, 2), WorldPt(-1, 0), WorldPt(1, 0)), 2);
  EXPECT_DOUBLE_EQ(SignedDistanceToLine(WorldPt(3, 2), WorldPt(1, 0), WorldPt(1, 1)), 2);
  EXPECT_DOUBLE_EQ(SignedDistanceToLine(WorldPt(3, 4), WorldPt(0, 0), WorldPt(0, 0)), 5);
  WorldPt p;
  OffsetPointAlongAndAcross(&p, WorldPt(0, 0), WorldPt(1, 0), 4, true, 3);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, -2);
}

TEST(LineGeometryTest, PointsOnAndNearSegments) {
  EXPECT_TRUE(IsPointOnSegment(WorldPt(0, 0), WorldPt(1, 1), WorldPt(2, 2)));
  EXPECT_FALSE(IsPointOnSegment(WorldPt(0, 0), WorldPt(3, 3), WorldPt(2, 2)));
  EXPECT_TRUE(IsPointOnSegment(WorldPt(1, 1), WorldPt(1, 1), WorldPt(1, 1)));  // zero length
  EXPECT_TRUE(IsPointNearSegment(WorldPt(0, 0), WorldPt(10, 0), WorldPt(5, 0.5), 1));
  EXPECT_FALSE(IsPointNearSegment(WorldPt(0, 0), WorldPt(10, 0), WorldPt(10 + 1e-6, 0), 1));
  EXPECT_TRUE(SegmentsAreCollinear(WorldPt(0, 0), WorldPt(1, 1), WorldPt(3, 3), WorldPt(2, 2)));
  EXPECT_FALSE(SegmentsAreCollinear(WorldPt(0, 0), WorldPt(1, 1), WorldPt(3, 3), WorldPt(2, 2.5)));
  const WorldRect rect(2, 0, 0, 2);
  EXPECT_TRUE(SegmentTouchesRect(WorldPt(1, 1), WorldPt(9, 9), rect, false));
  EXPECT_TRUE(SegmentTouchesRect(WorldPt(-1, 1), WorldPt(3, 1), rect, false));
  EXPECT_FALSE(SegmentTouchesRect(WorldPt(1.5, 3.5), WorldPt(3.5, 1.5), rect, false));
}

TEST(LineGeometryTest, PolygonContainmentAndEdges) {
  ObjectHandle square = nullptr;
  CreatePolygonObject(&square, 4, false, false, false, kActiveClass);
  ASSERT_NE(square, nullptr);
  const WorldPt pts[4] = {WorldPt(0, 0), WorldPt(2, 0), WorldPt(2, 2), WorldPt(0, 2)};
  WriteNodeField(square, kPolygonCountOffset, int16_t(4));
  for (int i = 0; i < 4; ++i) WriteNodeField(square, kPolygonVerticesOffset + i * kPolygonVertexSize, pts[i]);
  WriteNodeField(square, kPolygonFlagsOffset, uint16_t(0x0100));
  const Point16 unused;
  EXPECT_TRUE(IsPointInPolygonWithTolerance(nullptr, 4, unused, WorldPt(1, 1), false, true, 0, square));
  EXPECT_TRUE(IsPointInPolygonWithTolerance(nullptr, 4, unused, WorldPt(2, 1), false, true, 0, square));
  EXPECT_FALSE(IsPointInPolygonWithTolerance(nullptr, 4, unused, WorldPt(3, 0), false, true, 0, square));
  EXPECT_TRUE(IsPointInPolygonWithTolerance(nullptr, 4, unused, WorldPt(1, 2.05), true, true, 0.1, square));
  // The closing edge (from the last vertex to the first) comes first.
  PolygonEdgeWalker walker(square);
  ASSERT_TRUE(walker.Next());
  EXPECT_EQ(walker.from.y, 2);
  EXPECT_EQ(walker.to.x, 0);
  int edges = 1;
  while (walker.Next()) ++edges;
  EXPECT_EQ(edges, 4);
  EXPECT_TRUE(IsPointNearPolygonEdges(WorldPt(-0.05, 1), square, 0.1));
  EXPECT_FALSE(IsPointNearPolygonEdges(WorldPt(1, 1), square, 0.1));
  DisposeObjectNode(square);
}

TEST(LineGeometryTest, PointListsGrowAndStopAtTheirLimit) {
  Handle list = nullptr;
  for (int i = 0; i < 6; ++i) AppendPointToHandleList(WorldPt(i, -i), &list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetHandleSize(list), 100);
  AppendPointToHandleList(WorldPt(6, -6), &list);
  EXPECT_EQ(GetHandleSize(list), 214);  // the 7th point grows the block
  EXPECT_EQ(HandleListPointCount(list), 7);
  EXPECT_EQ(HandleListPoint(list, 6).x, 6);
  // At the 16-bit limit the list stops growing instead of wrapping.
  const int16_t full = kMaxHandleListPoints;
  SetHandleSize(list, 4 + 16 * long(full));
  std::memcpy(*list + 2, &full, 2);
  AppendPointToHandleList(WorldPt(1, 1), &list);
  EXPECT_EQ(HandleListPointCount(list), kMaxHandleListPoints);
  EXPECT_EQ(GetHandleSize(list), 4 + 16 * long(full));
  DisposeHandle(list);
}

}  // namespace

namespace {

TEST(LineGeometryTest, ScreenPointsNearSegments) {
  struct Case {
    const char* name;
    int16_t p, p1, p2, q, q1, q2, tolerance;
    bool near;
  };
  const Case cases[] = {
      {"on the line", 5, 0, 10, 5, 0, 10, 0, true},
      {"within the tolerance", 7, 0, 10, 5, 0, 10, 2, true},
      {"beyond the tolerance", 8, 0, 10, 5, 0, 10, 2, false},
      {"outside the parameter range", 5, 0, 10, 11, 0, 10, 5, false},
      {"a point segment", 3, 2, 2, 4, 4, 4, 1, true},
      {"truncated towards zero", 1, 0, 3, 1, 0, 2, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScreenPointNearSegment(c.p, c.p1, c.p2, c.q, c.q1, c.q2, c.tolerance), c.near);
  }
}

}  // namespace
