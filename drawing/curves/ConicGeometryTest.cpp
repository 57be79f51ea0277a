#include "drawing/curves/ConicGeometry.h"

#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PolynomialRootsTest, Quadratics) {
  struct Case {
    const char* name;
    double a, b, c;
    bool found;
    double x1, x2;
  };
  const Case cases[] = {
      {"linear", 0, 2, -4, true, 2, 2},
      {"no real root", 1, 0, 1, false, 0, 0},
      {"double root within the tolerance", 1, -2, 1 + 1e-12, true, 1, 1},
      {"two roots", 1, -3, 2, true, 2, 1},
      {"a = b = 0 has none", 0, 0, 5, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double x1 = 99, x2 = 99;
    bool f1 = true, f2 = true;
    SolveQuadratic(c.a, c.b, c.c, &x1, &x2, &f1, &f2);
    EXPECT_EQ(f1, c.found);
    EXPECT_EQ(f2, c.found);
    if (c.found) {
      EXPECT_NEAR(x1, c.x1, 1e-6);
      EXPECT_NEAR(x2, c.x2, 1e-6);
    } else {
      EXPECT_EQ(x1, 99);  // nothing written
    }
  }
}

TEST(PolynomialRootsTest, CubicsAnswerARealRootInEveryCase) {
  struct Case {
    const char* name;
    double a, b, c;
  };
  const Case cases[] = {
      {"three real roots (x-1)(x-2)(x-3)", -6, 11, -6},
      {"three real roots about 0 (x^3 - x)", 0, -1, 0},
      {"one real root (x^3 + x + 1)", 0, 1, 1},
      {"triple root (x-2)^3", -6, 12, -8},
      {"p = 0 (x^3 - 8)", 0, 0, -8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double x = SolveCubicOneRoot(c.a, c.b, c.c);
    EXPECT_NEAR(x * x * x + c.a * x * x + c.b * x + c.c, 0, 1e-9) << x;
  }
  // Three distinct real roots away from the shift: the largest, 2, of (x-1)(x-2)(x+3).
  EXPECT_NEAR(SolveCubicOneRoot(0, -7, 6), 2, 1e-12);
}

TEST(PolynomialRootsTest, QuarticReportsItsPairs) {
  double x[4];
  bool f[4];
  SolveQuartic(-3, 3, -3, 2, x, f);  // (x-1)(x-2)(x^2+1)
  ASSERT_TRUE(f[0] && f[1]);
  EXPECT_NEAR(x[0], 2, 1e-9);
  EXPECT_NEAR(x[1], 1, 1e-9);
  EXPECT_FALSE(f[2] || f[3]);
  // Four real roots: (x-1)(x+1)(x-2)(x+2) = x^4 - 5x^2 + 4.
  SolveQuartic(0, -5, 0, 4, x, f);
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(f[i]);
    EXPECT_NEAR(x[i] * x[i] * x[i] * x[i] - 5 * x[i] * x[i] + 4, 0, 1e-9);
  }
}

struct LineEllipseCase {
  const char* name;
  WorldPt a, b;
  WorldRect rect;
  bool bounded;
  int count;
};

TEST(LineConicTest, SegmentsAgainstEllipses) {
  objtest::TestDocument doc(1);  // a zoom for the tangency tolerance
  const LineEllipseCase cases[] = {
      {"through the centre of a circle", WorldPt(-5, 0), WorldPt(5, 0), WorldRect(2, -2, -2, 2), true, 2},
      {"vertical through an ellipse", WorldPt(1, -10), WorldPt(1, 10), WorldRect(2, -4, -2, 4), true, 2},
      {"meets only beyond the segment", WorldPt(-10, 0), WorldPt(-8, 0), WorldRect(2, -4, -2, 4), true, 0},
      {"the same line unbounded", WorldPt(-10, 0), WorldPt(-8, 0), WorldRect(2, -4, -2, 4), false, 2},
      {"tangent within 1e-9", WorldPt(-5, 2 + 1e-9), WorldPt(5, 2 + 1e-9), WorldRect(2, -2, -2, 2), true, 1},
      {"missing", WorldPt(-5, 3), WorldPt(5, 3), WorldRect(2, -2, -2, 2), true, 0},
  };
  for (const LineEllipseCase& c : cases) {
    SCOPED_TRACE(c.name);
    WorldPt p1, p2;
    bool f1 = false, f2 = false;
    IntersectSegmentWithRectEllipse(c.a, c.b, c.rect, c.bounded, &p1, &p2, &f1, &f2);
    EXPECT_EQ(int(f1) + int(f2), c.count);
    const WorldPt centre = c.rect.Center();
    const double rx = c.rect.Width() / 2, ry = c.rect.Height() / 2;
    for (const auto& [found, p] : {std::pair{f1, p1}, std::pair{f2, p2}}) {
      if (!found) continue;
      const double e = (p.x - centre.x) * (p.x - centre.x) / (rx * rx) + (p.y - centre.y) * (p.y - centre.y) / (ry * ry);
      EXPECT_NEAR(e, 1, 1e-6);
      if (c.a.x == c.b.x) {
        EXPECT_EQ(p.x, c.a.x);  // a vertical segment keeps its x exactly
      }
    }
  }
}

TEST(EllipseIntersectionTest, CirclesThroughTheKernelAndEllipsesInClosedForm) {
  WorldPt pts[4];
  bool f[4];
  IntersectAxisAlignedEllipses(WorldPt(0, 0), 1, 1, WorldPt(1, 0), 1, 1, pts, f);
  ASSERT_TRUE(f[0] && f[1]);
  EXPECT_FALSE(f[2] || f[3]);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(pts[i].x, 0.5, 1e-9);
    EXPECT_NEAR(std::fabs(pts[i].y), std::sqrt(0.75), 1e-9);
  }
  IntersectAxisAlignedEllipses(WorldPt(3, 3), 2, 1, WorldPt(3, 3), 2, 1, pts, f);
  EXPECT_FALSE(f[0] || f[1] || f[2] || f[3]);  // coincident
  // Centres apart in y only: the quadratic branch gives symmetric pairs.
  IntersectAxisAlignedEllipses(WorldPt(0, 0), 2, 1, WorldPt(0, 1), 2, 1, pts, f);
  ASSERT_TRUE(f[0] && f[2]);
  EXPECT_NEAR(pts[0].x, -pts[2].x, 1e-12);
  // Centres apart in both: every point lies on both ellipses.
  IntersectAxisAlignedEllipses(WorldPt(0, 0), 3, 1, WorldPt(1, 0.5), 1, 2, pts, f);
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    if (!f[i]) continue;
    ++count;
    EXPECT_NEAR(pts[i].x * pts[i].x / 9 + pts[i].y * pts[i].y, 1, 1e-6);
    EXPECT_NEAR((pts[i].x - 1) * (pts[i].x - 1) + (pts[i].y - 0.5) * (pts[i].y - 0.5) / 4, 1, 1e-6);
  }
  EXPECT_GE(count, 2);
}

TEST(EllipseIntersectionTest, PointsInAndNearEllipses) {
  const WorldRect r(2, -4, -2, 4);
  EXPECT_TRUE(IsPointInEllipseOfRect(r, WorldPt(0, 0)));
  EXPECT_TRUE(IsPointInEllipseOfRect(r, WorldPt(4, 0)));
  EXPECT_FALSE(IsPointInEllipseOfRect(r, WorldPt(3.9, 1.9)));
  bool outer = false;
  EXPECT_TRUE(IsPointNearEllipseOutline(r, false, WorldPt(4.05, 0), 0.1, &outer));
  EXPECT_TRUE(outer);
  EXPECT_FALSE(IsPointNearEllipseOutline(r, false, WorldPt(0, 0), 0.1, &outer));
  EXPECT_TRUE(IsPointNearEllipseOutline(r, true, WorldPt(0, 0), 0.1, &outer));
  EXPECT_FALSE(IsPointNearEllipseOutline(r, true, WorldPt(9, 9), 0.1, &outer));
  EXPECT_FALSE(outer);
}

TEST(FilletTest, CornerTangentPoints) {
  WorldPt t1, t2, centre;
  double radius = 0, start = 0, sweep = 0;
  // A right angle at the origin with legs of length 3 and 5.
  ASSERT_TRUE(FilletCornerTangentPoints(WorldPt(0, 3), WorldPt(0, 0), WorldPt(5, 0), &t1, &t2, &centre, &radius,
                                        &start, &sweep));
  EXPECT_NEAR(radius, 3, 1e-9);
  EXPECT_NEAR(WorldPtDistance(t1, WorldPt(0, 0)), 3, 1e-9);
  EXPECT_NEAR(WorldPtDistance(t2, WorldPt(0, 0)), 3, 1e-9);
  radius = 1;
  ASSERT_TRUE(FilletCornerTangentPoints(WorldPt(0, 3), WorldPt(0, 0), WorldPt(5, 0), &t1, &t2, &centre, &radius,
                                        &start, &sweep));
  EXPECT_NEAR(WorldPtDistance(t1, WorldPt(0, 0)), 1, 1e-9);
  EXPECT_NEAR(WorldPtDistance(t2, WorldPt(0, 0)), 1, 1e-9);
  EXPECT_NEAR(centre.x, 1, 1e-9);
  EXPECT_NEAR(centre.y, 1, 1e-9);
  EXPECT_NEAR(std::fabs(sweep), 90, 1e-9);
  EXPECT_FALSE(FilletCornerTangentPoints(WorldPt(-1, 0), WorldPt(0, 0), WorldPt(5, 0), &t1, &t2, &centre, &radius,
                                         &start, &sweep));
  double ratio = 0;
  EXPECT_FALSE(FilletSagRatio(WorldPt(-1, 0), WorldPt(0, 0), WorldPt(5, 0), &ratio));
  EXPECT_DOUBLE_EQ(ratio, 0.30865828381745514);
}

}  // namespace
