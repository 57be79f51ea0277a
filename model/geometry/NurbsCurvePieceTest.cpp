#include "model/geometry/NurbsCurvePiece.h"

#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/engine/PlanRotation.h"
#include "model/filing/DrawingRecord.h"

#include "model/geometry/Transform.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct PieceDeleter {
  void operator()(NurbsCurvePiece* p) const { NurbsCurvePiece::Free(p); }
};
using PiecePtr = std::unique_ptr<NurbsCurvePiece, PieceDeleter>;

PiecePtr MakePiece(int32_t count, int16_t degree, bool controlPointMode) {
  return PiecePtr(NurbsCurvePiece::Allocate(NurbsCurvePieceSize(count, degree, controlPointMode)));
}

std::vector<NurbsControlPoint> Points(int n) {
  std::vector<NurbsControlPoint> pts;
  for (int i = 0; i < n; ++i) pts.push_back({double(i), double(i * i), 0, 1});
  return pts;
}

TEST(NurbsCurvePieceTest, SizingRule) {
  struct Case {
    int32_t count;
    int16_t degree;
    bool ctrlMode;
    int32_t ctrl, knots, fit;
    size_t bytes;
  };
  const Case cases[] = {
      {3, 3, false, 5, 8, 3, 312},
      {2, 3, false, 2, 4, 2, 16 + 64 + 32 + 48},
      {4, 3, true, 4, 8, 0, 16 + 128 + 64},
      {1, 3, true, 1, 1, 0, 16 + 32 + 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NurbsCurvePieceSize(c.count, c.degree, c.ctrlMode), c.bytes) << c.count;
    PiecePtr p = MakePiece(c.count, c.degree, c.ctrlMode);
    p->InitHeader(c.count, c.degree, c.ctrlMode);
    EXPECT_EQ(p->fControlPointCount, c.ctrl);
    EXPECT_EQ(p->fKnotCount, c.knots);
    EXPECT_EQ(p->fFitPointCount, c.fit);
    EXPECT_EQ(p->fDegree, c.degree);
    EXPECT_EQ(p->ByteSize(), c.bytes);
  }
  EXPECT_EQ(NurbsCurvePieceSize(3, -1, true), 0u);
}

TEST(NurbsCurvePieceTest, ClampedUniformKnotsFromControlPoints) {
  struct Case {
    int32_t last;
    int16_t degree;
    std::vector<double> knots;
  };
  const Case cases[] = {
      {3, 3, {0, 0, 0, 0, 1, 1, 1, 1}},
      {4, 2, {0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1}},
      {2, 5, {0, 0, 0, 1, 1, 1}},  // the degree is cut to what the points allow
  };
  for (const Case& c : cases) {
    PiecePtr p = MakePiece(c.last + 1, c.degree, true);
    const auto pts = Points(c.last + 1);
    ASSERT_TRUE(NurbsCurvePiece::SetFromControlPoints(p.get(), pts.data(), c.last, c.degree, nullptr));
    EXPECT_EQ(p->fDegree, c.degree);
    ASSERT_EQ(p->fKnotCount, int32_t(c.knots.size()));
    for (size_t i = 0; i < c.knots.size(); ++i) EXPECT_DOUBLE_EQ(GetNurbsCurveKnot(*p, int32_t(i)), c.knots[i]);
    EXPECT_TRUE(IsNurbsCurvePieceConsistent(*p, p->ByteSize()));
    EXPECT_THROW(GetNurbsCurveKnot(*p, p->fKnotCount), TKVParametersException);
  }
  // A single point.
  PiecePtr one = MakePiece(1, 3, true);
  const auto pts = Points(1);
  ASSERT_TRUE(NurbsCurvePiece::SetFromControlPoints(one.get(), pts.data(), 0, 3, nullptr));
  EXPECT_EQ(one->fControlPointCount, 1);
  EXPECT_EQ(one->fKnotCount, 1);
  EXPECT_TRUE(IsNurbsCurvePieceConsistent(*one));
}

TEST(NurbsCurvePieceTest, DegreeAndCountLimits) {
  const auto pts = Points(1001);
  PiecePtr big = MakePiece(1001, 28, true);
  EXPECT_TRUE(NurbsCurvePiece::SetFromControlPoints(big.get(), pts.data(), 999, 28, nullptr));
  EXPECT_TRUE(IsNurbsCurvePieceConsistent(*big));
  big->fControlPointCount = 0x12345;
  EXPECT_FALSE(NurbsCurvePiece::SetFromControlPoints(big.get(), pts.data(), 1000, 3, nullptr));
  EXPECT_FALSE(NurbsCurvePiece::SetFromControlPoints(big.get(), pts.data(), 10, 29, nullptr));
  // A negative degree is refused like one above 28 (it would write knots at
  // negative positions).
  EXPECT_FALSE(NurbsCurvePiece::SetFromControlPoints(big.get(), pts.data(), 10, -1, nullptr));
  EXPECT_FALSE(NurbsCurvePiece::SetFromControlPoints(big.get(), pts.data(), -1, 3, nullptr));
  EXPECT_EQ(big->fControlPointCount, 0x12345);  // untouched

  // Counts that disagree are seen before any array is read.
  NurbsCurvePiece header{4, 7, 3, 0};
  EXPECT_FALSE(IsNurbsCurvePieceConsistent(header));
  header = {4, 8, 3, 0};
  EXPECT_TRUE(IsNurbsCurvePieceConsistent(header));
  EXPECT_FALSE(IsNurbsCurvePieceConsistent(header, 100));  // needs 208 bytes
  for (NurbsCurvePiece bad : {NurbsCurvePiece{1001, 1005, 3, 0}, NurbsCurvePiece{4, 8, 29, 0},
                              NurbsCurvePiece{-4, 8, 3, 0}, NurbsCurvePiece{4, 8, -3, 0}})
    EXPECT_FALSE(IsNurbsCurvePieceConsistent(bad));
}

TEST(NurbsCurvePieceTest, ControlPointSetterClampsWeightsAndUnsetMarkers) {
  PiecePtr p = MakePiece(3, 2, true);
  p->InitHeader(3, 2, true);
  p->SetControlPoint(0, {250 * 1, 250 * 2, 250 * 3, 250});
  NurbsControlPoint c = p->GetControlPoint(0);
  EXPECT_DOUBLE_EQ(c.w, 100);
  EXPECT_DOUBLE_EQ(c.xw, 100);
  EXPECT_DOUBLE_EQ(c.yw, 200);
  EXPECT_DOUBLE_EQ(c.zw, 300);
  p->SetControlPoint(1, {1e-5 * 4, 0, 0, 1e-5});
  EXPECT_DOUBLE_EQ(p->GetControlPoint(1).w, 0.0001);
  EXPECT_NEAR(p->GetControlPoint3D(1).x, 4, 1e-12);
  p->SetControlPoint(2, {7, 8, DBL_MAX, -DBL_MAX});
  c = p->GetControlPoint(2);
  EXPECT_EQ(c.w, 1);
  EXPECT_EQ(c.zw, 0);
  // Indices past either end are clamped.
  EXPECT_EQ(p->GetControlPoint(99).xw, 7);
  EXPECT_EQ(p->GetControlPoint(-5).w, 100);
  // Moving keeps each weight.
  p->Offset(WorldPt3(1, 0, 0));
  EXPECT_DOUBLE_EQ(p->GetControlPoint(0).w, 100);
  EXPECT_NEAR(p->GetControlPoint3D(0).x, 2, 1e-12);
}

TEST(NurbsCurvePieceTest, Is3DAndClockwise) {
  PiecePtr p = MakePiece(4, 1, true);
  const std::vector<NurbsControlPoint> ccw{{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}};
  ASSERT_TRUE(NurbsCurvePiece::SetFromControlPoints(p.get(), ccw.data(), 3, 1, nullptr));
  EXPECT_FALSE(p->Is3D());
  EXPECT_FALSE(p->IsClockwise());
  const std::vector<NurbsControlPoint> cw(ccw.rbegin(), ccw.rend());
  ASSERT_TRUE(NurbsCurvePiece::SetFromControlPoints(p.get(), cw.data(), 3, 1, nullptr));
  EXPECT_TRUE(p->IsClockwise());
  p->SetControlPoint3D(2, WorldPt3(1, 1, 1e-12));
  EXPECT_TRUE(p->Is3D());
}

TEST(NurbsCurvePieceTest, FitPointsReverseAndRefuseBadIndices) {
  for (int n : {4, 5}) {
    PiecePtr p = MakePiece(n, 3, false);
    p->InitHeader(n, 3, false);
    std::vector<WorldPt3> fit;
    for (int i = 0; i < n; ++i) fit.emplace_back(i, 10 * i, 0);
    p->SetFitPoints(fit.data(), n - 1);
    EXPECT_THROW(p->SetFitPoints(fit.data(), n), TKVParametersException);
    p->ReverseFitPoints();
    for (int i = 0; i < n; ++i) EXPECT_EQ(p->GetFitPoint(i).x, n - 1 - i);
    EXPECT_THROW(p->GetFitPoint(n), TKVParametersException);
    EXPECT_THROW(p->GetFitPoint(-1), TKVParametersException);
    PiecePtr q = MakePiece(n, 3, false);
    q->InitHeader(n, 3, false);
    NurbsCurvePiece::CopyFitPointsReversed(*p, *q);
    for (int i = 0; i < n; ++i) EXPECT_EQ(q->GetFitPoint(i).x, i);
  }
  PiecePtr none = MakePiece(3, 2, true);
  none->InitHeader(3, 2, true);
  EXPECT_THROW(none->ReverseFitPoints(), TKVParametersException);
  none->SetFitPoints(nullptr, -1);  // nothing to do
}

TEST(NurbsCurvePieceTest, CloneListAndFrame) {
  PiecePtr p = MakePiece(4, 3, true);
  const auto pts = Points(4);
  ASSERT_TRUE(NurbsCurvePiece::SetFromControlPoints(p.get(), pts.data(), 3, 3, nullptr));
  NurbsCurvePieceList list;
  list.push_back(p->Clone());
  list.push_back(p->Clone());
  ASSERT_NE(list.front(), nullptr);
  EXPECT_EQ(std::memcmp(list.front(), p.get(), p->ByteSize()), 0);
  list.Clear();
  EXPECT_TRUE(list.empty());
  list.push_back(p->Clone());  // freed by the list's destructor

  PlaneFrame frame{WorldPt3(1, 2, 3), WorldPt3(0, 1, 0), WorldPt3(0, 0, 1)};
  const WorldPt3 q = frame.PointAt(2, 5);
  EXPECT_EQ(q.x, 1);
  EXPECT_EQ(q.y, 4);
  EXPECT_EQ(q.z, 8);
}

// A fit-mode piece of three fit points turned by a plan rotation of 90
// degrees about (100, 0): every Cartesian point turns, weights and z stay,
// and nothing moves while the rotation is off.
TEST(NurbsCurvePieceTest, PlanRotationTurnsControlAndFitPoints) {
  TDrawingRecord drawing;
  TDrawingRecord* savedDrawing = gCurrentDrawing;
  const int16_t savedIndex = gCurrentDocWindowIndex, savedCount = gOpenDocWindowCount;
  const ViewSettingsRecord savedView = gCurrentViewSettings;
  gCurrentDrawing = &drawing;
  gCurrentDocWindowIndex = 1;
  gOpenDocWindowCount = 1;
  double* m = gCurrentViewSettings.fViewMatrix.m;
  m[0] = 0, m[1] = 1, m[3] = -1, m[4] = 0, m[9] = 100, m[10] = 0;

  PiecePtr p = MakePiece(3, 3, false);
  p->InitHeader(3, 3, false);
  for (int32_t i = 0; i < p->fControlPointCount; ++i) p->SetControlPoint(i, {2.0 * i, 4.0, 6.0, 2.0});
  const WorldPt3 fit[3] = {{1, 0, 5}, {0, 1, 5}, {3, 4, 5}};
  p->SetFitPoints(fit, 2);
  const PiecePtr before(p->Clone());

  SetPlanRotationActive(false);
  NurbsCurvePiece::ApplyPlanRotation(p.get());
  EXPECT_EQ(std::memcmp(p.get(), before.get(), p->ByteSize()), 0);
  NurbsCurvePiece::ApplyPlanRotation(nullptr);

  SetPlanRotationActive(true);
  NurbsCurvePiece::ApplyPlanRotation(p.get());
  for (int32_t i = 0; i < p->fControlPointCount; ++i) {
    // (i, 2, 3) turns to (-2 + 100, i, 3); the weight 2 stays.
    const NurbsControlPoint c = p->GetControlPoint(i);
    EXPECT_DOUBLE_EQ(c.w, 2.0);
    const WorldPt3 q = p->GetControlPoint3D(i);
    EXPECT_DOUBLE_EQ(q.x, 98.0);
    EXPECT_DOUBLE_EQ(q.y, double(i));
    EXPECT_DOUBLE_EQ(q.z, 3.0);
  }
  const WorldPt3 turned[3] = {{100, 1, 5}, {99, 0, 5}, {96, 3, 5}};
  for (int32_t i = 0; i < 3; ++i) {
    const WorldPt3 f = p->GetFitPoint(i);
    EXPECT_DOUBLE_EQ(f.x, turned[i].x);
    EXPECT_DOUBLE_EQ(f.y, turned[i].y);
    EXPECT_DOUBLE_EQ(f.z, turned[i].z);
  }
  EXPECT_EQ(std::memcmp(p->Knots(), before->Knots(), sizeof(double) * size_t(p->fKnotCount)), 0);

  SetPlanRotationActive(false);
  gCurrentViewSettings = savedView;
  gCurrentDrawing = savedDrawing;
  gCurrentDocWindowIndex = savedIndex;
  gOpenDocWindowCount = savedCount;
}

}  // namespace
