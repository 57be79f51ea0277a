#include "modeling/kernel/NurbsKitBridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct PieceDeleter {
  void operator()(NurbsCurvePiece* p) const { NurbsCurvePiece::Free(p); }
};
using PiecePtr = std::unique_ptr<NurbsCurvePiece, PieceDeleter>;

PiecePtr FromControlPoints(const std::vector<NurbsControlPoint>& pts, int16_t degree, const double* knots = nullptr) {
  const int32_t n = static_cast<int32_t>(pts.size());
  PiecePtr p(NurbsCurvePiece::Allocate(NurbsCurvePieceSize(n, degree, true)));
  EXPECT_TRUE(NurbsCurvePiece::SetFromControlPoints(p.get(), pts.data(), n - 1, degree, knots));
  return p;
}

// A quarter circle of radius 1000 about the origin, in world units.
PiecePtr QuarterArc() {
  const double w = std::sqrt(0.5);
  return FromControlPoints({{1000, 0, 0, 1}, {1000 * w, 1000 * w, 0, w}, {0, 1000, 0, 1}}, 2);
}

// A cubic with an inner knot at 0.5.
PiecePtr Cubic() {
  const double knots[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  return FromControlPoints({{0, 0, 0, 1}, {100, 200, 0, 1}, {300, 200, 0, 1}, {400, 0, 0, 1}, {600, 100, 50, 1}}, 3,
                           knots);
}

TEST(NurbsKitBridgeTest, PieceToKitAndBackIsTheSamePiece) {
  for (PiecePtr (*make)() : {&QuarterArc, &Cubic}) {
    PiecePtr piece = make();
    kit::KitCurve curve;
    ASSERT_TRUE(GetKitCurve(*piece, curve));
    PiecePtr back(NewNurbsCurvePieceFromKitCurve(curve));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->fControlPointCount, piece->fControlPointCount);
    ASSERT_EQ(back->fKnotCount, piece->fKnotCount);
    EXPECT_EQ(back->fFitPointCount, 0);
    for (int32_t i = 0; i < piece->fControlPointCount; ++i) {
      const NurbsControlPoint a = piece->GetControlPoint(i), b = back->GetControlPoint(i);
      EXPECT_NEAR(a.xw, b.xw, 1e-9 * std::max(1.0, std::fabs(a.xw)));
      EXPECT_NEAR(a.yw, b.yw, 1e-9 * std::max(1.0, std::fabs(a.yw)));
      EXPECT_NEAR(a.w, b.w, 1e-12);
    }
    for (int32_t i = 0; i < piece->fKnotCount; ++i) EXPECT_EQ(GetNurbsCurveKnot(*piece, i), GetNurbsCurveKnot(*back, i));
  }
}

TEST(NurbsKitBridgeTest, PiecesThatAreNoCurveAnswerNothing) {
  const std::vector<NurbsControlPoint> one{{5, 5, 0, 1}};
  PiecePtr single = FromControlPoints(one, 3);
  PiecePtr flat = FromControlPoints({{0, 0, 0, 1}, {1, 0, 0, 1}}, 0);
  NurbsCurvePiece disagreeing{4, 7, 3, 0};  // counts alone: no arrays are read
  for (const NurbsCurvePiece* p : {single.get(), flat.get(), &disagreeing}) {
    kit::KitCurve c;
    WorldPt3 pt(7, 7, 7);
    EXPECT_FALSE(GetKitCurve(*p, c));
    EXPECT_FALSE(EvaluateNurbsCurve(*p, 0.5, pt));
    EXPECT_EQ(pt.x, 7);
    EXPECT_FALSE(IsNurbsCurveClosed(*p));
    EXPECT_EQ(GetNurbsCurveLength(*p), 0.0);
    NurbsCurvePiece *a = nullptr, *b = nullptr;
    EXPECT_FALSE(SplitNurbsCurve(*p, 0.5, a, b));
    EXPECT_EQ(a, nullptr);
  }
}

TEST(NurbsKitBridgeTest, FitPointPieceUsesItsEffectiveDegree) {
  // Three fit points at degree 3: the piece is handed to the kit as degree 2.
  PiecePtr p(NurbsCurvePiece::Allocate(NurbsCurvePieceSize(3, 3, false)));
  p->InitHeader(3, 3, false);
  ASSERT_EQ(p->fControlPointCount, 5);
  for (int32_t i = 0; i < 5; ++i) p->SetControlPoint3D(i, WorldPt3(i * 10.0, (i % 2) * 10.0, 0));
  const double knots[] = {0, 0, 0, 0.3, 0.6, 1, 1, 1};
  p->SetKnots(knots, 7);
  const std::vector<WorldPt3> fit{WorldPt3(0, 0, 0), WorldPt3(20, 0, 0), WorldPt3(40, 0, 0)};
  p->SetFitPoints(fit.data(), 2);
  kit::KitCurve c;
  ASSERT_TRUE(GetKitCurve(*p, c));
  EXPECT_EQ(c.degree, 2);
  // Reversing keeps the fit points beside the curve, reversed too.
  WorldPt3 start;
  ASSERT_TRUE(EvaluateNurbsCurve(*p, 1.0, start));
  ASSERT_TRUE(ReverseNurbsCurve(*p));
  EXPECT_EQ(p->GetFitPoint(0).x, 40);
  WorldPt3 now;
  ASSERT_TRUE(EvaluateNurbsCurve(*p, 0.0, now));
  EXPECT_NEAR(now.x, start.x, 1e-9);
  EXPECT_NEAR(now.y, start.y, 1e-9);
}

TEST(NurbsKitBridgeTest, EvaluateMeasureAndTest) {
  PiecePtr arc = QuarterArc();
  WorldPt3 p, t;
  ASSERT_TRUE(EvaluateNurbsCurveTangent(*arc, 0.5, p, t));
  EXPECT_NEAR(std::hypot(p.x, p.y), 1000, 1e-9);
  EXPECT_NEAR(p.x * t.x + p.y * t.y, 0, 1e-6);
  EXPECT_NEAR(GetNurbsCurveLength(*arc), 500 * M_PI, 1e-6);
  EXPECT_NEAR(GetNurbsCurveLengthBetween(*arc, -5, 5), 500 * M_PI, 1e-6);
  EXPECT_EQ(GetNurbsCurveLengthBetween(*arc, 0.7, 0.7), 0.0);
  EXPECT_EQ(GetNurbsCurveLengthBetween(*arc, 2, 3), 0.0);
  EXPECT_FALSE(IsNurbsCurveClosed(*arc));
  EXPECT_FALSE(IsNurbsCurvePoint(*arc));
  EXPECT_FALSE(IsNurbsCurveLinear(*arc, 1e-6));
  WorldPt3 point, normal;
  ASSERT_TRUE(IsNurbsCurvePlanar(*arc, point, normal, 1e-9));
  EXPECT_NEAR(std::fabs(normal.z), 1, 1e-12);
  EXPECT_NEAR(GetNurbsCurveExtent(*arc), 1000 * std::sqrt(2.0), 1e-9);

  PiecePtr closed = FromControlPoints({{0, 0, 0, 1}, {10, 0, 0, 1}, {10, 10, 0, 1}, {0, 0, 0, 1}}, 2);
  EXPECT_TRUE(IsNurbsCurveClosed(*closed));
  PiecePtr line = FromControlPoints({{0, 0, 0, 1}, {5, 5, 0, 1}, {10, 10, 0, 1}}, 2);
  EXPECT_TRUE(IsNurbsCurveLinear(*line, 1e-9));
}

TEST(NurbsKitBridgeTest, SplitSnapsToAKnotAndRaiseKeepsTheShape) {
  PiecePtr c = Cubic();
  NurbsCurvePiece *a = nullptr, *b = nullptr;
  ASSERT_TRUE(SplitNurbsCurve(*c, 0.4999999999999, a, b));
  PiecePtr first(a), second(b);
  EXPECT_EQ(GetNurbsCurveKnot(*first, first->fKnotCount - 1), 0.5);
  EXPECT_EQ(GetNurbsCurveKnot(*second, 0), 0.5);
  EXPECT_NEAR(GetNurbsCurveLength(*first) + GetNurbsCurveLength(*second), GetNurbsCurveLength(*c), 1e-6);

  PiecePtr raised(ElevateNurbsCurveDegree(*c, 1));
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->fDegree, 4);
  PiecePtr reversed(NewReversedNurbsCurve(*c));
  ASSERT_TRUE(reversed);
  for (double t : {0.0, 0.2, 0.5, 0.8, 1.0}) {
    WorldPt3 p, q, r;
    ASSERT_TRUE(EvaluateNurbsCurve(*c, t, p));
    ASSERT_TRUE(EvaluateNurbsCurve(*raised, t, q));
    ASSERT_TRUE(EvaluateNurbsCurve(*reversed, 1 - t, r));
    EXPECT_NEAR(p.x, q.x, 1e-9);
    EXPECT_NEAR(p.z, q.z, 1e-9);
    EXPECT_NEAR(p.x, r.x, 1e-9);
    EXPECT_NEAR(p.y, r.y, 1e-9);
  }
}

TEST(NurbsKitBridgeTest, FillingRefusesATooSmallBlock) {
  PiecePtr c = Cubic();
  kit::KitCurve curve;
  ASSERT_TRUE(GetKitCurve(*c, curve));
  PiecePtr small(NurbsCurvePiece::Allocate(64));
  EXPECT_FALSE(SetNurbsCurvePieceFromKitCurve(small.get(), 64, curve));
  EXPECT_EQ(small->fControlPointCount, 0);
  PiecePtr big(NurbsCurvePiece::Allocate(c->ByteSize()));
  EXPECT_TRUE(SetNurbsCurvePieceFromKitCurve(big.get(), c->ByteSize(), curve));
}

}  // namespace
