#include "drawing/curves/WorldPredicates.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

struct RectPairCase {
  const char* name;
  WorldRect a, b;
  bool intersects, overlaps, exact, intersectOk;
};

// Rectangles at their tolerance boundaries: shared edges, a 1e-14 gap near
// coordinate 1, inverted and empty rectangles.
TEST(WorldPredicatesTest, RectanglePairsAtTheToleranceBoundaries) {
  const WorldRect empty;
  const RectPairCase cases[] = {
      {"overlapping", WorldRect(2, 0, 0, 2), WorldRect(3, 1, 1, 3), true, true, true, true},
      {"shared edge", WorldRect(1, 0, 0, 1), WorldRect(1, 1, 0, 2), true, false, true, true},
      {"gap of 1e-14", WorldRect(1, 0, 0, 1), WorldRect(1, 1 + 1e-14, 0, 2), true, false, false, false},
      {"far apart", WorldRect(1, 0, 0, 1), WorldRect(1, 5, 0, 6), false, false, false, false},
      {"inverted first", WorldRect(0, 0, 1, 1), WorldRect(5, -5, -5, 5), false, false, true, false},
      {"inverted second", WorldRect(5, -5, -5, 5), WorldRect(0, 0, 1, 1), false, false, true, false},
      {"empty", empty, WorldRect(1, 0, 0, 1), false, false, false, false},
  };
  for (const RectPairCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
    EXPECT_EQ(c.a.OverlapsStrictly(c.b), c.overlaps);
    EXPECT_EQ(WorldRectsIntersectExact(c.a, c.b), c.exact);
    WorldRect out(1, 2, 3, 4);
    EXPECT_EQ(IntersectWorldRects(c.a, c.b, &out), c.intersectOk);
    if (!c.intersectOk) {
      EXPECT_EQ(out.top, -DBL_MAX);
      EXPECT_EQ(out.left, DBL_MAX);
    }
    WorldRect tolerant = WorldRect::Intersection(c.a, c.b);
    EXPECT_EQ(tolerant.IsEmpty(), !c.intersects);
  }
}

TEST(WorldPredicatesTest, TolerantIntersectionIsNeverInverted) {
  // The shared edge comes back as a zero-width rectangle.
  WorldRect r = WorldRect::Intersection(WorldRect(1, 0, 0, 1), WorldRect(1, 1, 0, 2));
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.right, 1);
  // Within the tolerance apart: flat at the nearer edge, not inverted.
  r = WorldRect::Intersection(WorldRect(1, 0, 0, 1), WorldRect(1, 1 + 1e-14, 0, 2));
  EXPECT_FALSE(r.IsEmpty());
  EXPECT_EQ(r.left, r.right);
}

TEST(WorldPredicatesTest, ContainmentInsetScaleAndCorners) {
  const WorldRect r(4, 0, 0, 4);
  EXPECT_TRUE(r.Contains(r));
  EXPECT_TRUE(r.Contains(WorldRect(3, 1, 1, 3)));
  EXPECT_FALSE(r.Contains(WorldRect()));
  EXPECT_FALSE(WorldRect().Contains(r));
  WorldRect inset = r;
  inset.Inset(3, 3);
  EXPECT_TRUE(inset.IsEmpty());  // inverted, so later tests see it as empty
  WorldRect empty;
  empty.Inset(1, 1);
  EXPECT_EQ(empty.top, -DBL_MAX);
  EXPECT_EQ(WorldRect(r).Scale(2).right, 8);
  EXPECT_EQ(WorldRect().GetCornerPoint().x, 0);
  EXPECT_TRUE(WorldRect(1, 1, 1, 1).IsSinglePoint());
  WorldRect around;
  around.SetAroundPoint(WorldPt(1, 1), -2);
  EXPECT_EQ(around.left, -1);
  EXPECT_EQ(around.top, 3);
}

TEST(WorldPredicatesTest, PointsAndIntervals) {
  EXPECT_EQ(WorldPt(0, 0).AngleFrom(WorldPt(0, 0)), 0);
  EXPECT_DOUBLE_EQ(WorldPt(0, 1).AngleFrom(WorldPt(0, 0)), 90);
  EXPECT_TRUE(IsBetweenWithTolerance(1 + 1e-14, 0, 1));
  EXPECT_FALSE(IsBetweenWithTolerance(1 + 1e-9, 0, 1));
  EXPECT_TRUE(IsBetweenWithTolerance(0.5, 1, 0));
  EXPECT_TRUE(ShortIsBetween(5, 7, 3));
  EXPECT_FALSE(ShortIsBetween(8, 7, 3));
  EXPECT_TRUE(FloatIsBetween(1.0f, 1.0f, 2.0f));
  const WorldPt c = CanonicalDirection(WorldPt(-1, 0));
  EXPECT_EQ(c.x, 1);
  EXPECT_EQ(CanonicalDirection(WorldPt(0, 0)).x, 0);
  EXPECT_EQ(CanonicalDirection(WorldPt(2, -1)).y, 1);
  EXPECT_TRUE(WorldPtsNearlyEqual(WorldPt(1, 1), WorldPt(1.05, 1), 0.1));
  const TAxisComparison cmp = CompareWorldPtsPerAxis(WorldPt(1, 0), WorldPt(1, 1));
  EXPECT_TRUE(cmp.xAtOrRight);
  EXPECT_FALSE(cmp.yAtOrAbove);
  EXPECT_TRUE(IsPointInSegmentBox(WorldPt(1, 1), WorldPt(0, 2), WorldPt(2, 0)));
}

}  // namespace
