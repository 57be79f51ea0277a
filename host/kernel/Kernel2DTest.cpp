#include "host/kernel/Kernel2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace kernel2d;

bool Has(const std::vector<Point2>& pts, double x, double y) {
  for (const Point2& p : pts)
    if (std::fabs(p.x - x) < 1e-7 && std::fabs(p.y - y) < 1e-7) return true;
  return false;
}

TEST(Kernel2DTest, CurvePairsAgainstClosedForms) {
  struct Case {
    const char* name;
    Curve2D a, b;
    std::vector<Point2> expected;
  };
  const Point2 quad[3] = {{0, 0}, {1, 2}, {2, 0}};  // its top at (1, 1)
  const Case cases[] = {
      {"crossing segments", MakeLine({0, 0}, {2, 2}), MakeLine({0, 2}, {2, 0}), {{1, 1}}},
      {"line through a circle", MakeLine({-5, 0}, {5, 0}), MakeCircle({0, 0}, 2), {{-2, 0}, {2, 0}}},
      {"two equal circles one radius apart", MakeCircle({0, 0}, 1), MakeCircle({1, 0}, 1),
       {{0.5, std::sqrt(0.75)}, {0.5, -std::sqrt(0.75)}}},
      {"upper half arc against a line", MakeArc({0, 0}, 2, 0, std::numbers::pi), MakeLine({-5, 0.5}, {5, 0.5}),
       {{-std::sqrt(3.75), 0.5}, {std::sqrt(3.75), 0.5}}},
      {"Bezier against its tangent at the top", MakeBezier(quad, 3), MakeLine({0, 0.5}, {2, 0.5}),
       {{1 - std::sqrt(0.5), 0.5}, {1 + std::sqrt(0.5), 0.5}}},
      {"segments that miss", MakeLine({0, 0}, {1, 0}), MakeLine({0, 1}, {1, 1}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Point2> pts;
    ASSERT_TRUE(IntersectCurves2D(c.a, c.b, &pts));
    EXPECT_EQ(pts.size(), c.expected.size());
    for (const Point2& e : c.expected) EXPECT_TRUE(Has(pts, e.x, e.y)) << e.x << ", " << e.y;
  }
}

TEST(Kernel2DTest, UnboundedLinesMeetBeyondTheirSegments) {
  Curve2D a = MakeLine({0, 0}, {1, 1});
  Curve2D b = MakeLine({4, 0}, {5, -1});
  std::vector<Point2> pts;
  ASSERT_TRUE(IntersectCurves2D(a, b, &pts));
  EXPECT_TRUE(pts.empty());
  a.bounded = b.bounded = false;
  ASSERT_TRUE(IntersectCurves2D(a, b, &pts));
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_NEAR(pts[0].x, 2, 1e-9);
  EXPECT_NEAR(pts[0].y, 2, 1e-9);
}

TEST(Kernel2DTest, CurvesThatCannotBeBuiltAreRefused) {
  std::vector<Point2> pts;
  EXPECT_FALSE(IntersectCurves2D(MakeLine({1, 1}, {1, 1}), MakeCircle({0, 0}, 1), &pts));
  EXPECT_FALSE(IntersectCurves2D(MakeLine({0, 0}, {600, 0}), MakeCircle({0, 0}, 1), &pts));
  EXPECT_FALSE(IntersectCurves2D(MakeCircle({0, 0}, 0), MakeCircle({0, 0}, 1), &pts));
  EXPECT_FALSE(IntersectCurves2D(MakeLine({0, 0}, {NAN, 0}), MakeCircle({0, 0}, 1), &pts));
  EXPECT_TRUE(pts.empty());
}

}  // namespace
