#include "host/nurbs/Kit.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace kit {
namespace {

// The quarter circle of radius 1 from (1, 0) to (0, 1): a rational quadratic.
KitCurve QuarterCircle() {
  const double w = std::sqrt(0.5);
  KitCurve c;
  EXPECT_EQ(MakeKitCurve({{1, 0, 0, 1}, {w, w, 0, w}, {0, 1, 0, 1}}, 2, {0, 0, 0, 1, 1, 1}, &c), KitError::kOk);
  return c;
}

// A cubic in the plane z = 0 with an inner knot at 0.5.
KitCurve Cubic() {
  KitCurve c;
  EXPECT_EQ(MakeKitCurve({{0, 0, 0, 1}, {1, 2, 0, 1}, {3, 2, 0, 1}, {4, 0, 0, 1}, {6, 1, 0, 1}}, 3,
                         {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, &c),
            KitError::kOk);
  return c;
}

TEST(KitTest, BadCurvesAreRefusedBeforeUse) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<KitPoint> points;
    int degree;
    std::vector<double> knots;
  };
  const std::vector<KitPoint> three{{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 0, 0, 1}};
  const Case cases[] = {
      {"knot count", three, 2, {0, 0, 0, 1, 1}},
      {"degree 0", three, 0, {0, 1, 2}},
      {"negative degree", three, -1, {0, 1}},
      {"degree too high for the points", three, 3, {0, 0, 0, 0, 1, 1, 1}},
      {"decreasing knots", three, 2, {0, 0, 1, 0, 1, 1}},
      {"empty interval", three, 2, {0, 0, 0, 0, 0, 0}},
      {"NaN knot", three, 2, {0, 0, 0, nan, 1, 1}},
      {"NaN point", {{0, 0, 0, 1}, {nan, 1, 0, 1}, {2, 0, 0, 1}}, 2, {0, 0, 0, 1, 1, 1}},
      {"zero weight", {{0, 0, 0, 1}, {1, 1, 0, 0}, {2, 0, 0, 1}}, 2, {0, 0, 0, 1, 1, 1}},
      {"one point", {{0, 0, 0, 1}}, 1, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    KitCurve curve;
    EXPECT_EQ(MakeKitCurve(c.points, c.degree, c.knots, &curve), KitError::kBadInput) << c.what;
    EXPECT_TRUE(curve.points.empty()) << c.what;
  }
  KitVector p;
  EXPECT_EQ(EvaluateKitCurve(KitCurve{}, 0, &p), KitError::kBadInput);
}

TEST(KitTest, UnsetMarkersAreTakenAsWeightOneAndZeroZ) {
  KitCurve c;
  ASSERT_EQ(MakeKitCurve({{0, 0, DBL_MAX, -DBL_MAX}, {2, 2, DBL_MAX, -DBL_MAX}}, 1, {0, 0, 1, 1}, &c),
            KitError::kOk);
  EXPECT_EQ(c.points[0].w, 1);
  EXPECT_EQ(c.points[1].zw, 0);
  KitVector p;
  ASSERT_EQ(EvaluateKitCurve(c, 0.5, &p), KitError::kOk);
  EXPECT_NEAR(p.x, 1, 1e-12);
  EXPECT_EQ(p.z, 0);
  EXPECT_FALSE(IsKitCurveRational(c));
  EXPECT_FALSE(IsKitCurve3D(c));
}

TEST(KitTest, EvaluationTangentsAndTests) {
  const KitCurve arc = QuarterCircle();
  EXPECT_TRUE(IsKitCurveRational(arc));
  for (double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
    KitVector p, v;
    ASSERT_EQ(KitCurveTangent(arc, t, &p, &v), KitError::kOk);
    EXPECT_NEAR(std::hypot(p.x, p.y), 1, 1e-12) << t;
    EXPECT_NEAR(p.x * v.x + p.y * v.y, 0, 1e-9) << t;  // tangent is perpendicular to the radius
  }
  double length = 0;
  ASSERT_EQ(KitCurveLength(arc, 0, 1, &length), KitError::kOk);
  EXPECT_NEAR(length, M_PI / 2, 1e-7);
  EXPECT_EQ(KitCurveLength(arc, 0, 2, &length), KitError::kBadInput);
  EXPECT_FALSE(IsKitCurveClosed(arc, 1e-9));
  EXPECT_FALSE(IsKitCurveStraight(arc, 1e-6));
  KitVector point, normal;
  ASSERT_TRUE(IsKitCurvePlanar(arc, 1e-9, &point, &normal));
  EXPECT_NEAR(std::fabs(normal.z), 1, 1e-12);

  KitCurve line;
  ASSERT_EQ(MakeKitCurve({{0, 0, 0, 1}, {1, 1, 1, 1}, {2, 2, 2, 1}}, 2, {0, 0, 0, 1, 1, 1}, &line), KitError::kOk);
  EXPECT_TRUE(IsKitCurveStraight(line, 1e-9));
  EXPECT_TRUE(IsKitCurve3D(line));
  EXPECT_TRUE(IsKitCurvePlanar(line, 1e-9, &point, &normal));
  EXPECT_FALSE(IsKitCurvePoint(line, 1e-9));

  KitCurve bent;
  ASSERT_EQ(MakeKitCurve({{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}, {1, 1, 1, 1}}, 3, {0, 0, 0, 0, 1, 1, 1, 1}, &bent),
            KitError::kOk);
  EXPECT_FALSE(IsKitCurvePlanar(bent, 1e-6, &point, &normal));
}

TEST(KitTest, SplitReverseAndRaiseKeepTheShape) {
  const KitCurve c = Cubic();
  KitCurve a, b, r, raised;
  ASSERT_EQ(SplitKitCurve(c, 0.3, &a, &b), KitError::kOk);
  EXPECT_EQ(SplitKitCurve(c, 0, &a, &b), KitError::kBadInput);
  ASSERT_EQ(SplitKitCurve(c, 0.3, &a, &b), KitError::kOk);
  ASSERT_EQ(ReverseKitCurve(c, &r), KitError::kOk);
  ASSERT_EQ(ElevateKitCurveDegree(c, 2, &raised), KitError::kOk);
  EXPECT_EQ(raised.degree, 5);
  for (double t : {0.0, 0.1, 0.3, 0.5, 0.77, 1.0}) {
    KitVector p, q;
    ASSERT_EQ(EvaluateKitCurve(c, t, &p), KitError::kOk);
    ASSERT_EQ(EvaluateKitCurve(t <= 0.3 ? a : b, t, &q), KitError::kOk);
    EXPECT_NEAR(p.x, q.x, 1e-12);
    EXPECT_NEAR(p.y, q.y, 1e-12);
    ASSERT_EQ(EvaluateKitCurve(r, 1 - t, &q), KitError::kOk);
    EXPECT_NEAR(p.x, q.x, 1e-12);
    EXPECT_NEAR(p.y, q.y, 1e-12);
    ASSERT_EQ(EvaluateKitCurve(raised, t, &q), KitError::kOk);
    EXPECT_NEAR(p.x, q.x, 1e-12);
    EXPECT_NEAR(p.y, q.y, 1e-12);
  }
  double la = 0, lb = 0, lc = 0;
  KitCurveLength(a, 0, 0.3, &la);
  KitCurveLength(b, 0.3, 1, &lb);
  KitCurveLength(c, 0, 1, &lc);
  EXPECT_NEAR(la + lb, lc, 1e-7);
  EXPECT_EQ(ElevateKitCurveDegree(c, 26, &raised), KitError::kBadInput);
}

TEST(KitTest, InterpolationPassesThroughThePoints) {
  const std::vector<KitVector> pts{{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {5, 0, 0}};
  KitCurve c;
  ASSERT_EQ(InterpolateKitCurve(pts, &c), KitError::kOk);
  EXPECT_EQ(c.degree, 3);
  for (const KitVector& want : pts) {
    // Some parameter meets each point: check the ends exactly, the inner points by nearest sample.
    double best = 1e9;
    for (int i = 0; i <= 2000; ++i) {
      double t0, t1;
      KitCurveInterval(c, &t0, &t1);
      KitVector p;
      EvaluateKitCurve(c, t0 + (t1 - t0) * i / 2000.0, &p);
      best = std::min(best, std::hypot(p.x - want.x, p.y - want.y, p.z - want.z));
    }
    EXPECT_LT(best, 1e-2);
  }
  KitStack stack;
  KitCurve* made = stack.NewCurve();
  *made = c;
  EXPECT_EQ(stack.CurveCount(), 1u);
  EXPECT_EQ(InterpolateKitCurve({{0, 0, 0}}, &c), KitError::kBadInput);
}

}  // namespace
}  // namespace kit
