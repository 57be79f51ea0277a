#include "modeling/kernel/WorldKernelGeometry.h"

#include "drawing/curves/ArcGeometry.h"
#include "model/mesh/Polygon3D.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace kernel;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180;

class WorldKernelGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartSolidKernelSession()); }
  void TearDown() override { StopSolidKernelSession(); }

  // The curve's point at its parameter 0 (the first vertex of its B-curve).
  static KernelVector StartOf(KernelTag curve) {
    KernelBCurveData data;
    EXPECT_EQ(AskKernelBCurve(curve, &data), KernelError::kOk);
    return data.vertices.empty() ? KernelVector{} : data.vertices.front();
  }
};

TEST_F(WorldKernelGeometryTest, LinesRunFromTheFirstPointAndAreRefusedOutsideTheBox) {
  KernelInterval interval;
  const KernelTag line = CreateKernelLineFromWorldPts(WorldPt(1, 2), WorldPt(2, 2), &interval);
  ASSERT_NE(line, 0u);
  EXPECT_TRUE(IsKernelEntityOfClass(line, KernelClass::kLine));
  EXPECT_EQ(interval.t0, 0);
  EXPECT_NEAR(interval.t1, 0.0001, 1e-15);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    WorldPt3 p1, p2;
  };
  const Case refused[] = {
      {{0, 0, 0}, {6000000, 0, 0}},  // outside the kernel box at the factor 1
      {{5, 5, 5}, {5, 5, 5}},        // no length
      {{0, 0, 0}, {nan, 0, 0}},
  };
  for (const Case& c : refused) {
    interval = KernelInterval{7, 7};
    EXPECT_EQ(CreateKernelLine(c.p1, c.p2, &interval), 0u) << c.p2.x;
    EXPECT_EQ(interval.t1, 0);
  }
}

TEST_F(WorldKernelGeometryTest, ArcIntervalsRunCounterClockwiseFromTheStart) {
  struct Case {
    double a0, a1;
    bool full;
    double t0, t1;
  };
  const Case cases[] = {
      {350 * kDeg, 10 * kDeg, false, 350 * kDeg, 370 * kDeg},  // raised by a turn
      {10 * kDeg, 10 * kDeg + 2 * kPi + 0.05 * kDeg, false, 10 * kDeg, 10 * kDeg + 2 * kPi},
      {10 * kDeg, 10 * kDeg + 2 * kPi + 0.2 * kDeg, false, 10 * kDeg, 10.2 * kDeg},
      {30 * kDeg, 200 * kDeg, true, 30 * kDeg, 30 * kDeg + 2 * kPi},  // the end point is not read
      {30 * kDeg, 30 * kDeg + 2 * kPi - 1e-14, false, 30 * kDeg, 30 * kDeg + 2 * kPi},
  };
  for (const Case& c : cases) {
    KernelInterval interval;
    ASSERT_TRUE(ArcKernelInterval(c.a0, c.a1, c.full, &interval));
    EXPECT_DOUBLE_EQ(interval.t0, c.t0);
    EXPECT_NEAR(interval.t1, c.t1, 1e-12) << c.a1;
  }
  KernelInterval interval;
  EXPECT_FALSE(ArcKernelInterval(0, -std::numeric_limits<double>::infinity(), false, &interval));
  EXPECT_FALSE(ArcKernelInterval(std::numeric_limits<double>::quiet_NaN(), 1, false, &interval));
}

TEST_F(WorldKernelGeometryTest, CircleOfAnArcHasItsRadiusAndSweep) {
  ArcGeometry arc;
  ASSERT_TRUE(arc.SetByCenterRadiusAngles(WorldPt(10000, 20000), 5000, 350 * kDeg, 10 * kDeg));
  KernelInterval interval;
  const KernelTag circle = CreateKernelCircleFromArc(arc, &interval);
  ASSERT_NE(circle, 0u);
  EXPECT_TRUE(IsKernelEntityOfClass(circle, KernelClass::kCircle));
  EXPECT_NEAR(interval.t0, 350 * kDeg, 1e-9);
  EXPECT_NEAR(interval.t1, 370 * kDeg, 1e-9);
  const KernelVector start = StartOf(circle);  // the parameter 0 lies along +x
  EXPECT_NEAR(start.x, 1.5, 1e-9);
  EXPECT_NEAR(start.y, 2, 1e-9);

  const KernelTag whole = CreateKernelCircleAt(WorldPt(0, 0), 10000, &interval);
  ASSERT_NE(whole, 0u);
  EXPECT_NEAR(interval.t1 - interval.t0, 2 * kPi, 1e-12);
  EXPECT_EQ(CreateKernelCircleAt(WorldPt(0, 0), 0, &interval), 0u);
  EXPECT_EQ(CreateKernelCircleAt(WorldPt(0, 0), -5, &interval), 0u);
}

TEST_F(WorldKernelGeometryTest, EllipseOfABoxFollowsItsLongerSideAndSignedSizes) {
  struct Case {
    double width, height;
    KernelVector start;  // the end of the major axis
  };
  // Corner (0, 0), direction +x; kernel units are world / 10,000.
  const Case cases[] = {
      {40000, 20000, {4, 1, 0}},     // centre (2, 1), major 2 along +x
      {-40000, 20000, {-4, 1, 0}},   // the width flips the direction: centre (-2, 1), major along -x
      {20000, -40000, {1, -4, 0}},   // the height is longer and flips the perpendicular
  };
  for (const Case& c : cases) {
    KernelInterval interval;
    const KernelTag ellipse = CreateKernelEllipseFromBox(WorldPt(0, 0), c.width, c.height, WorldPt(1, 0), &interval);
    ASSERT_NE(ellipse, 0u) << c.width;
    EXPECT_TRUE(IsKernelEntityOfClass(ellipse, KernelClass::kEllipse));
    EXPECT_EQ(interval.t0, 0);
    EXPECT_DOUBLE_EQ(interval.t1, 2 * kPi);
    const KernelVector start = StartOf(ellipse);
    EXPECT_NEAR(start.x, c.start.x, 1e-9) << c.width;
    EXPECT_NEAR(start.y, c.start.y, 1e-9) << c.width;
  }
  KernelInterval interval;
  EXPECT_EQ(CreateKernelEllipseFromBox(WorldPt(0, 0), 10, 0, WorldPt(1, 0), &interval), 0u);
  EXPECT_EQ(CreateKernelEllipseFromBox(WorldPt(0, 0), 10, 5, WorldPt(0, 0), &interval), 0u);
}

TEST_F(WorldKernelGeometryTest, PerpendicularsAndTheBoxSheet) {
  struct Case {
    KernelVector v, perpendicular;
  };
  const Case cases[] = {
      {{3, 4, 0}, {-0.8, 0.6, 0}},
      {{0, 0, 2}, {2, 0, 0}},  // along z: (z, 0, -x), not normalised
      {{1e-7, 0, 1}, {1, 0, -1e-7}},
  };
  for (const Case& c : cases) {
    const KernelVector p = PerpendicularVector(c.v);
    EXPECT_NEAR(p.x, c.perpendicular.x, 1e-12);
    EXPECT_NEAR(p.y, c.perpendicular.y, 1e-12);
    EXPECT_NEAR(p.z, c.perpendicular.z, 1e-12);
  }

  const KernelTag sheet = MakeKernelBoxSheet(WorldPt3(0, 0, 0), KernelVector{0, 0, 1});
  ASSERT_NE(sheet, 0u);
  double area = 0;
  ASSERT_EQ(AskKernelArea(sheet, &area), KernelError::kOk);
  EXPECT_NEAR(area, 1e6, 1e-3);
  EXPECT_EQ(MakeKernelBoxSheet(WorldPt3(0, 0, 0), KernelVector{0, 0, 0}), 0u);
}

TEST_F(WorldKernelGeometryTest, QuadraticBeziersBecomeLinesOrDegreeTwoCurves) {
  KernelInterval interval;
  // Straight within 1e-5: the line from the first to the third point.
  const KernelTag line = KernelCurveFromQuadraticBezier(
      TBezier(WorldPt(0, 0), WorldPt(5000, 0.000001), WorldPt(10000, 0), false), &interval);
  ASSERT_NE(line, 0u);
  EXPECT_TRUE(IsKernelEntityOfClass(line, KernelClass::kLine));
  EXPECT_NEAR(interval.t1, 1, 1e-12);

  const KernelTag curve =
      KernelCurveFromQuadraticBezier(TBezier(WorldPt(0, 0), WorldPt(5000, 10000), WorldPt(10000, 0), false), &interval);
  ASSERT_NE(curve, 0u);
  KernelBCurveData data;
  ASSERT_EQ(AskKernelBCurve(curve, &data), KernelError::kOk);
  EXPECT_EQ(data.degree, 2);
  ASSERT_EQ(data.vertices.size(), 3u);
  EXPECT_NEAR(data.vertices[1].x, 0.5, 1e-12);
  EXPECT_NEAR(data.vertices[1].y, 1, 1e-12);
  EXPECT_EQ(interval.t0, 0);
  EXPECT_EQ(interval.t1, 1);

  const WorldPt p(3, 4);
  EXPECT_TRUE(IsQuadraticBezierStraight(TBezier(p, p, p, false)));
  EXPECT_EQ(KernelCurveFromQuadraticBezier(TBezier(p, p, p, false), &interval), 0u);
}

TEST_F(WorldKernelGeometryTest, OvalAndRectangleObjectsGiveTheirOutlines) {
  objtest::TestDocument doc(1);
  ObjectHandle oval = nullptr, rect = nullptr;
  // Turned a quarter: the width runs along +y, the height along -x.
  CreateOvalObject(&oval, WorldPt(0, 0), WorldPt(0, 1), 40000, 20000, kActiveClass, true, false, false);
  CreateRectObject(&rect, WorldPt(10000, 0), WorldPt(0, 1), 20000, 10000, kActiveClass, true, false, false);
  ASSERT_NE(oval, nullptr);
  ASSERT_NE(rect, nullptr);

  KernelInterval interval;
  const KernelTag ellipse = CreateKernelEllipseFromOvalNode(oval, &interval);
  ASSERT_NE(ellipse, 0u);
  const KernelVector start = StartOf(ellipse);  // centre (-1, 2), major radius 2 along +y
  EXPECT_NEAR(start.x, -1, 1e-9);
  EXPECT_NEAR(start.y, 4, 1e-9);
  EXPECT_EQ(CreateKernelEllipseFromOvalNode(rect, &interval), 0u);

  KernelCurveList sides;
  ASSERT_TRUE(KernelLinesFromRectangleNode(rect, &sides));
  KernelEntityListHolder hold(&sides.curves);
  ASSERT_EQ(sides.curves.size(), 4u);
  const double lengths[4] = {2, 1, 2, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(sides.curves[i], 0u);
    EXPECT_NEAR(sides.intervals[i].t1, lengths[i], 1e-12) << i;
  }
  KernelCurveList none;
  EXPECT_FALSE(KernelLinesFromRectangleNode(oval, &none));
  EXPECT_TRUE(none.curves.empty());
}

TEST_F(WorldKernelGeometryTest, ThreeDPolygonsGiveTheirEdges) {
  objtest::TestDocument doc(1);
  struct Case {
    bool closed;
    std::vector<WorldPt3> vertices;
    std::vector<double> lengths;
  };
  const Case cases[] = {
      {false, {{0, 0, 0}, {10000, 0, 0}, {10000, 10000, 0}, {0, 10000, 10000}}, {1, 1, std::sqrt(2.0)}},
      {true,
       {{0, 0, 0}, {10000, 0, 0}, {10000, 10000, 0}, {0, 10000, 10000}},
       {1, 1, std::sqrt(2.0), std::sqrt(2.0)}},
      // The coincident pair gives no edge; the next one starts at the shared vertex.
      {true, {{0, 0, 0}, {10000, 0, 0}, {10000, 0, 0}, {10000, 20000, 0}}, {1, 2, std::sqrt(5.0)}},
  };
  for (const Case& c : cases) {
    ObjectHandle polygon = nullptr;
    ASSERT_TRUE(New3DPolygon(&polygon, true, 0));
    for (const WorldPt3& p : c.vertices) ASSERT_TRUE(Append3DPolygonVertex(polygon, p));
    Set3DPolygonClosed(polygon, c.closed);
    KernelCurveList edges;
    ASSERT_TRUE(KernelLinesFrom3DPolygonNode(polygon, &edges));
    KernelEntityListHolder hold(&edges.curves);
    ASSERT_EQ(edges.curves.size(), c.lengths.size());
    for (size_t i = 0; i < c.lengths.size(); ++i) EXPECT_NEAR(edges.intervals[i].t1, c.lengths[i], 1e-12) << i;
  }
  ObjectHandle single = nullptr;
  ASSERT_TRUE(New3DPolygon(&single, true, 0));
  ASSERT_TRUE(Append3DPolygonVertex(single, WorldPt3(1, 2, 3)));
  KernelCurveList none;
  EXPECT_FALSE(KernelLinesFrom3DPolygonNode(single, &none));
}

TEST_F(WorldKernelGeometryTest, QuarterArcParametersAcrossTheSeam) {
  constexpr double kTwo = 2 * kPi;
  const double pairs[][4] = {
      {6.283185307179586, 1.5707963, 0, 1.5707963},
      {1.5707963, 6.283185307179586, 0, 1.5707963},
      {4.71238898, 0, 4.71238898, kTwo},
      {2.5, 1.0, 1.0, 2.5},  // within a quarter: only ordered
  };
  for (const auto& p : pairs) {
    double a = p[0], b = p[1];
    NormaliseQuarterArcInterval(&a, &b);
    EXPECT_DOUBLE_EQ(a, p[2]) << p[0] << ", " << p[1];
    EXPECT_DOUBLE_EQ(b, p[3]) << p[0] << ", " << p[1];
  }
}

TEST_F(WorldKernelGeometryTest, RoundedRectanglesAlternateCornerArcsAndSides) {
  objtest::TestDocument doc(1);
  ObjectHandle rounded = nullptr, square = nullptr;
  // 4 x 2 kernel units, corner diameters 0.8 along the width and 0.4 along the height.
  CreateRoundRectObject(&rounded, WorldPt(0, 0), WorldPt(1, 0), 40000, 20000, kActiveClass, true, false, false, 8000,
                        4000, false);
  CreateRoundRectObject(&square, WorldPt(0, 0), WorldPt(1, 0), 40000, 20000, kActiveClass, true, false, false, 0, 0,
                        false);
  ASSERT_NE(rounded, nullptr);
  ASSERT_NE(square, nullptr);

  KernelCurveList outline;
  ASSERT_TRUE(KernelCurvesFromRoundedRectangleNode(rounded, &outline));
  KernelEntityListHolder hold(&outline.curves);
  ASSERT_EQ(outline.curves.size(), 8u);
  // Top, left, bottom and right sides, each after its corner.
  const double sides[4] = {3.2, 1.6, 3.2, 1.6};
  for (int i = 0; i < 4; ++i) {
    const KernelTag arc = outline.curves[size_t(2 * i)], side = outline.curves[size_t(2 * i + 1)];
    EXPECT_TRUE(IsKernelEntityOfClass(arc, KernelClass::kEllipse)) << i;
    const KernelInterval& range = outline.intervals[size_t(2 * i)];
    EXPECT_NEAR(range.t1 - range.t0, kPi / 2, 1e-9) << i;
    EXPECT_TRUE(IsKernelEntityOfClass(side, KernelClass::kLine)) << i;
    EXPECT_NEAR(outline.intervals[size_t(2 * i + 1)].t1, sides[i], 1e-9) << i;
    // The side starts where its arc ends.
    KernelVector arcEnd, sideStart;
    ASSERT_EQ(EvalKernelCurve(arc, range.t1, &arcEnd), KernelError::kOk);
    ASSERT_EQ(EvalKernelCurve(side, 0, &sideStart), KernelError::kOk);
    EXPECT_TRUE(AreKernelVectorsEqual(arcEnd, sideStart)) << i;
  }

  KernelCurveList box;
  ASSERT_TRUE(KernelCurvesFromRoundedRectangleNode(square, &box));
  KernelEntityListHolder holdBox(&box.curves);
  EXPECT_EQ(box.curves.size(), 4u);
  KernelCurveList none;
  EXPECT_FALSE(KernelCurvesFromRoundedRectangleNode(nullptr, &none));
}

}  // namespace
