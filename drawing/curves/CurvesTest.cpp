#include "drawing/curves/CurveElementRecord.h"
#include "drawing/curves/CurveIntersections.h"
#include "drawing/curves/Curves.h"
#include "drawing/curves/LineGeometry.h"

#include "host/toolbox/MemoryManager.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

void ExpectPoint(const WorldPt& p, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

// Owns a point list for one test.
struct PointList {
  Handle h = nullptr;
  ~PointList() {
    if (h) DisposeHandle(h);
  }
  int Count() const { return HandleListPointCount(h); }
  WorldPt At(int i) const { return HandleListPoint(h, i); }
  bool Has(double x, double y, double tol = 1e-6) const {
    for (int i = 0; i < Count(); ++i)
      if (std::fabs(At(i).x - x) < tol && std::fabs(At(i).y - y) < tol) return true;
    return false;
  }
};

ArcGeometry Quarter(double r = 1) {
  ArcGeometry a;
  a.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(r, 0), WorldPt(0, 1));
  return a;
}

TEST(CurvesTest, PointsTangentsAndNormalsPerClass) {
  struct Case {
    const char* name;
    std::shared_ptr<TCurve> curve;
    uint8_t type;
    double t;
    WorldPt point, tangent;
  };
  const Case cases[] = {
      {"segment", std::make_shared<TSegment>(WorldPt(0, 0), WorldPt(2, 0)), kCurveSegment, 0.25, WorldPt(0.5, 0),
       WorldPt(2, 0)},
      {"quadratic Bezier", std::make_shared<TBezier>(WorldPt(0, 0), WorldPt(1, 2), WorldPt(2, 0), false),
       kCurveBezier, 0.5, WorldPt(1, 1), WorldPt(2, 0)},
      {"cubic vertex Bezier", std::make_shared<TBezier>(WorldPt(0, 0), WorldPt(1, 2), WorldPt(2, 0), true),
       kCurveCubicVertexBezier, 0, WorldPt(0, 0), WorldPt(2, 4)},
      {"cubic Bezier", std::make_shared<TCubicBezier>(WorldPt(0, 0), WorldPt(0, 1), WorldPt(1, 1), WorldPt(1, 0)),
       kCurveNone, 0.5, WorldPt(0.5, 0.75), WorldPt(1.5, 0)},
      {"arc", std::make_shared<TArcCurve>(Quarter(2)), kCurveArc, 0, WorldPt(2, 0), WorldPt(0, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.curve->fType, c.type);
    ExpectPoint(c.curve->GetPointAt(c.t), c.point.x, c.point.y);
    ExpectPoint(c.curve->GetTangentAt(c.t), c.tangent.x, c.tangent.y);
  }
  ExpectPoint(TSegment(WorldPt(0, 0), WorldPt(1, 0)).GetNormalAt(0), 0, 1);
  ExpectPoint(TArcCurve(Quarter(3)).GetNormalAt(0), 3, 0);  // outwards
  EXPECT_TRUE(TCubicBezier(WorldPt(0, 0), WorldPt(1, 1), WorldPt(2, 2), WorldPt(3, 3)).GetBounds().IsEmpty());
  TSegment s(WorldPt(0, 0), WorldPt(2, 0));
  ASSERT_TRUE(s.Offset(1));
  ExpectPoint(s.fStart, 0, -1);
  ExpectPoint(s.fEnd, 2, -1);
}

TEST(CurvesTest, ConversionsBetweenClassesKeepOrDropTheirCode) {
  const TArcCurve arc(Quarter());
  const TSegment chord(arc);
  EXPECT_EQ(chord.fType, kCurveNone);
  ExpectPoint(chord.fEnd, 0, 1);
  const TSegment same(TSegment(WorldPt(1, 1), WorldPt(2, 2)));
  EXPECT_EQ(same.fType, kCurveSegment);
  const TBezier cubic(WorldPt(0, 0), WorldPt(1, 2), WorldPt(2, 0), true);
  EXPECT_EQ(TBezier(static_cast<const TCurve&>(cubic)).fType, kCurveCubicVertexBezier);
  TBezier h1, h2;
  ASSERT_TRUE(cubic.SplitInHalf(&h1, &h2));
  EXPECT_EQ(h1.fType, kCurveBezier);
  EXPECT_EQ(h2.fType, kCurveBezier);
  EXPECT_EQ(TArcCurve(static_cast<const TCurve&>(chord)).fType, kCurveNone);
}

TEST(CurvesTest, SubCurvesStartAndEndOnTheSource) {
  const TBezier b(WorldPt(0, 0), WorldPt(1, 2), WorldPt(3, 0), false);
  const TBezier part(b, 0.25, 0.75);
  ExpectPoint(part.GetStartPoint(), b.GetPointAt(0.25).x, b.GetPointAt(0.25).y);
  ExpectPoint(part.GetEndPoint(), b.GetPointAt(0.75).x, b.GetPointAt(0.75).y);
  auto cross = [](const WorldPt& u, const WorldPt& v) { return u.x * v.y - u.y * v.x; };
  EXPECT_NEAR(cross(part.GetTangentAt(0), b.GetTangentAt(0.25)), 0, 1e-12);
  EXPECT_NEAR(cross(part.GetTangentAt(1), b.GetTangentAt(0.75)), 0, 1e-12);

  const TArcCurve half(Quarter(2));
  const TArcCurve sub(half, 0.5, 1);
  EXPECT_EQ(sub.fType, kCurveArc);
  ExpectPoint(sub.GetStartPoint(), std::sqrt(2.0), std::sqrt(2.0));
  const TArcCurve circle(half, 0.5, 0.5);
  EXPECT_TRUE(circle.fArc.IsFullCircle());

  const TEllipticalArc e(WorldPt(0, 0), WorldPt(2, 1), 0, kPi);
  EXPECT_EQ(TEllipticalArc(e, 0.5, 0.5).fType, kCurveNone);
  EXPECT_EQ(TEllipticalArc(e, 0, 1).fType, kCurveEllipticalArc);
  TEllipticalArc e1, e2;
  ASSERT_TRUE(e.SplitInHalf(&e1, &e2));
  ExpectPoint(e1.fEndPoint, 0, 1);
}

TEST(CurvesTest, EllipticalArcBounds) {
  const WorldPt c(10, 20), radii(2, 1);
  const TEllipticalArc quadrant(c, radii, kPi / 2, kPi / 2);
  const WorldRect r = quadrant.GetBounds();
  EXPECT_NEAR(r.left, 8, 1e-12);
  EXPECT_NEAR(r.top, 21, 1e-12);
  EXPECT_NEAR(r.right, 10, 1e-12);
  EXPECT_NEAR(r.bottom, 20, 1e-12);
  const TEllipticalArc shifted(c, radii, 0.1, kPi / 2);
  const WorldRect s = shifted.GetBounds();
  EXPECT_NEAR(s.top, 21, 1e-12);  // takes the ellipse's top
  EXPECT_NEAR(s.right, shifted.fStartPoint.x, 1e-12);
}

TEST(CurveRecordTest, RecordsRoundTripEveryCurveKind) {
  const TSegment segment(WorldPt(0, 0), WorldPt(3, 4));
  const TBezier bezier(WorldPt(0, 0), WorldPt(5, 9), WorldPt(6, 0), false);
  const TBezier cubicVertex(WorldPt(0, 0), WorldPt(5, 9), WorldPt(6, 0), true);
  const TArcCurve arc(Quarter(2));
  const TEllipticalArc ellipse(WorldPt(1, 1), WorldPt(3, 2), 0.5, 2);
  const TCurve* curves[] = {&segment, &bezier, &cubicVertex, &arc, &ellipse};
  for (const TCurve* curve : curves) {
    SCOPED_TRACE(int(curve->fType));
    const CurveElementRecord r = MakeCurveElementRecord(*curve);
    EXPECT_EQ(r.fType, curve->fType);
    ExpectPoint(r.GetStartPoint(), curve->GetStartPoint().x, curve->GetStartPoint().y);
    ExpectPoint(r.GetEndPoint(), curve->GetEndPoint().x, curve->GetEndPoint().y);
    CurveElementRecord copy(r);
    EXPECT_TRUE(copy.IsNearlyEqual(r));
    CurveElementRecord recomputed = r;
    recomputed.RecomputeBounds();
    EXPECT_TRUE(recomputed.fBounds.IsNearlyEqual(r.fBounds));
  }
  // A Bezier record's bounds hold the middle control point.
  EXPECT_EQ(MakeCurveElementRecord(bezier).fBounds.top, 9);
  EXPECT_FALSE(MakeCurveElementRecord(bezier).IsNearlyEqual(MakeCurveElementRecord(cubicVertex)));
  // Scaling an arc record by -1 turns it half a turn about the origin; it
  // still runs counter-clockwise.
  CurveElementRecord flipped = MakeCurveElementRecord(arc);
  flipped.Scale(-1);
  ExpectPoint(flipped.fArc.fStart, -2, 0);
  ExpectPoint(flipped.fArc.fEnd, 0, -2);
  EXPECT_EQ(flipped.fBounds.left, -2);
  // A segment sub-piece keeps the whole segment's bounds.
  CurvePieceRecord piece;
  piece.SetFromCurve(segment);
  const CurvePieceRecord sub = CurvePieceRecord::MakeSubPiece(piece, 0.25, 0.75);
  ExpectPoint(sub.fStart, 0.75, 1);
  EXPECT_EQ(sub.fBounds.top, 4);
  EXPECT_EQ(sub.fSourceType, -1);
}

TEST(CurveRecordTest, CreatesObjectsOfTheCurve) {
  objtest::TestDocument doc(1);
  ObjectHandle line = MakeCurveElementRecord(TSegment(WorldPt(0, 0), WorldPt(1, 1))).CreateObject(true);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(GetNodeType(line), kLineNode);
  CurveElementRecord invalidArc = MakeCurveElementRecord(TArcCurve(Quarter()));
  invalidArc.fArc.fFlags = 0;
  EXPECT_EQ(invalidArc.CreateObject(false), nullptr);
  ObjectHandle arc = MakeCurveElementRecord(TArcCurve(Quarter())).CreateObject(false);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(GetNodeType(arc), kArcNode);
  ObjectHandle polyline =
      MakeCurveElementRecord(TBezier(WorldPt(0, 0), WorldPt(1, 2), WorldPt(2, 0), false)).CreateObject(false);
  ASSERT_NE(polyline, nullptr);
  EXPECT_EQ(GetNodeType(polyline), kPolylineNode);
}

TEST(CurveIntersectionTest, SegmentsAndConicsInClosedForm) {
  {
    PointList l;  // overlapping segments give no point
    EXPECT_FALSE(TSegment(WorldPt(0, 0), WorldPt(2, 0)).Intersect(TSegment(WorldPt(1, 0), WorldPt(3, 0)), true, &l.h,
                                                                  true, 1e-4, false));
    EXPECT_EQ(l.h, nullptr);
  }
  {
    PointList l;
    const TSegment a(WorldPt(0, 0), WorldPt(1, 1)), b(WorldPt(4, 0), WorldPt(5, -1));
    EXPECT_FALSE(a.Intersect(b, true, &l.h, true, 1e-4, false));
    EXPECT_TRUE(a.Intersect(b, false, &l.h, true, 1e-4, false));
    EXPECT_TRUE(l.Has(2, 2));
  }
  {
    PointList l;
    const TSegment s(WorldPt(-5, 0.5), WorldPt(5, 0.5));
    const TArcCurve circle([] {
      ArcGeometry a;
      a.SetCircle(WorldPt(0, 0), WorldPt(2, 0));
      return a;
    }());
    s.Intersect(circle, true, &l.h, true, 1e-4, false);
    EXPECT_EQ(l.Count(), 2);
    s.Intersect(circle, true, &l.h, true, 1e-4, false);
    EXPECT_EQ(l.Count(), 2);  // unique: nothing more
  }
  {
    PointList l;  // an arc against the ellipse of its own circle: coincident, no point
    ArcGeometry a;
    a.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(1, 0), WorldPt(0, 1));
    EXPECT_FALSE(TArcCurve(a).Intersect(TEllipticalArc(WorldPt(0, 0), WorldPt(1, 1), 0, 2 * kPi), true, &l.h, true,
                                        1e-4, false));
    EXPECT_EQ(l.Count(), 0);
    // An ellipse across the arc: the points lie on both.
    PointList m;
    EXPECT_TRUE(TArcCurve(a).Intersect(TEllipticalArc(WorldPt(0, 0), WorldPt(2, 0.5), 0, 2 * kPi), true, &m.h, true,
                                       1e-4, false));
    ASSERT_EQ(m.Count(), 1);
    EXPECT_NEAR(m.At(0).x * m.At(0).x + m.At(0).y * m.At(0).y, 1, 1e-9);
    EXPECT_NEAR(m.At(0).x * m.At(0).x / 4 + m.At(0).y * m.At(0).y * 4, 1, 1e-9);
  }
}

// Kernel answers are checked against the closed forms and by lying on both
// curves.
TEST(CurveIntersectionTest, KernelPairsAgreeWithClosedForms) {
  const TArcCurve arc(Quarter(2));
  {
    PointList l;
    ASSERT_TRUE(arc.Intersect(TSegment(WorldPt(0, 1), WorldPt(3, 1)), true, &l.h, true, 1e-4, true));
    ASSERT_EQ(l.Count(), 1);
    ExpectPoint(l.At(0), std::sqrt(3.0), 1, 1e-7);
  }
  {
    PointList l;  // a Bezier against a segment: the points lie on both
    const TBezier b(WorldPt(0, 0), WorldPt(1, 2), WorldPt(2, 0), false);
    ASSERT_TRUE(b.Intersect(TSegment(WorldPt(-1, 0.5), WorldPt(3, 0.5)), false, &l.h, true, 1e-4, true));
    ASSERT_EQ(l.Count(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(l.At(i).y, 0.5, 1e-7);
      const double x = l.At(i).x, t = x / 2;
      EXPECT_NEAR(4 * t * (1 - t), 0.5, 1e-7);  // y of the Bezier at its x
    }
  }
  {
    PointList l;  // a pair 30,000,000 wide is scaled by 1/6 for the kernel
    const TSegment s1(WorldPt(-15000000, 0), WorldPt(-14000000, 0)), s2(WorldPt(14000000, 0), WorldPt(15000000, 0));
    WorldPt shift;
    double scale = 0;
    s1.GetKernelFit(s2, &shift, &scale);
    EXPECT_DOUBLE_EQ(scale, 1.0 / 6);
    // Circles far from the origin: shifted into the box and back.
    ArcGeometry near1, near2;
    near1.SetCircle(WorldPt(14000000, 0), WorldPt(15000000, 0));
    near2.SetCircle(WorldPt(15000000, 0), WorldPt(16000000, 0));
    ASSERT_TRUE(TArcCurve(near1).Intersect(TArcCurve(near2), true, &l.h, true, 1e-4, true));
    ASSERT_EQ(l.Count(), 2);
    const double h = std::sqrt(1e12 - 0.25e12);
    EXPECT_TRUE(l.Has(14500000, h, 1e-3));
    EXPECT_TRUE(l.Has(14500000, -h, 1e-3));
  }
  {
    PointList l;  // a Bezier against an elliptical arc by halving
    const TBezier b(WorldPt(-3, 0), WorldPt(0, 0), WorldPt(3, 0), false);
    const TEllipticalArc e(WorldPt(0, 0), WorldPt(2, 1), 0, kPi);
    e.Intersect(b, true, &l.h, true, 1e-4, true);
    EXPECT_TRUE(l.Has(2, 0, 1e-4));
    EXPECT_TRUE(l.Has(-2, 0, 1e-4));
  }
}

TEST(CurveIntersectionTest, CurvesAgainstObjects) {
  objtest::TestDocument doc(1);
  ObjectHandle closed = nullptr, open = nullptr;
  for (ObjectHandle* h : {&closed, &open}) {
    CreatePolygonObject(h, 3, true, false, false, kActiveClass);
    const WorldPt pts[3] = {WorldPt(0, 0), WorldPt(4, 0), WorldPt(4, 4)};
    WriteNodeField(*h, kPolygonCountOffset, int16_t(3));
    for (int i = 0; i < 3; ++i) WriteNodeField(*h, kPolygonVerticesOffset + i * kPolygonVertexSize, pts[i]);
  }
  WriteNodeField(closed, kPolygonFlagsOffset, uint16_t(0x0100));
  WriteNodeField(open, kPolygonFlagsOffset, uint16_t(0));
  // A vertical segment through x = 1 meets the closing edge only.
  const TSegment probe(WorldPt(1, -1), WorldPt(1, 5));
  PointList a, b;
  EXPECT_TRUE(IntersectCurveWithObject(probe, closed, true, &a.h));
  EXPECT_TRUE(a.Has(1, 1));
  EXPECT_TRUE(a.Has(1, 0));
  IntersectCurveWithObject(probe, open, true, &b.h);
  EXPECT_FALSE(b.Has(1, 1));

  // Groups are searched to any depth.
  ObjectHandle outer = nullptr, inner = nullptr, end = nullptr;
  CreateGroupObject(&outer, &end, WorldRect(), kActiveClass, false);
  CreateGroupObject(&inner, &end, WorldRect(), kActiveClass, false);
  ASSERT_TRUE(InsertObject(outer, kInsertLastChild, GetActiveContainer()));
  ASSERT_TRUE(InsertObject(inner, kInsertFirstChild, outer));
  ObjectHandle line = nullptr;
  CreateLineObject(&line, WorldPt(0, 2), WorldPt(5, 2), kActiveClass, false);
  ASSERT_TRUE(InsertObject(line, kInsertFirstChild, inner));
  PointList g;
  EXPECT_TRUE(IntersectCurveWithObject(probe, outer, true, &g.h));
  EXPECT_TRUE(g.Has(1, 2));

  // A rectangle turned by 90 degrees is intersected as its four sides.
  ObjectHandle rect = nullptr;
  CreateRectObjectInserted(&rect, WorldPt(10, 0), WorldPt(0, 1), 4, 2, kActiveClass, true, false);
  PointList r;
  EXPECT_TRUE(IntersectCurveWithObject(TSegment(WorldPt(0, 1), WorldPt(20, 1)), rect, true, &r.h));
  EXPECT_EQ(r.Count(), 2);
  PointList both;
  EXPECT_TRUE(IntersectObjects(line, closed, true, &both.h, true, 1e-4));
  EXPECT_TRUE(both.Has(2, 2));
  EXPECT_FALSE(IntersectObjects(line, line, true, &both.h, true, 1e-4));
}

TEST(CurveIntersectionTest, RecordsWithCollinearBezierPointsActAsSegments) {
  PointList l;
  const CurveElementRecord flat = MakeCurveElementRecord(TBezier(WorldPt(0, 0), WorldPt(1, 1), WorldPt(2, 2), false));
  const CurveElementRecord cross = MakeCurveElementRecord(TSegment(WorldPt(0, 2), WorldPt(2, 0)));
  IntersectRecords(cross, flat, true, &l.h, false);
  ASSERT_EQ(l.Count(), 1);
  ExpectPoint(l.At(0), 1, 1);
}

}  // namespace

namespace {

TEST(CurveIntersectionTest, PointObjectsTakePartOnlyWhenTheSettingsSaySo) {
  objtest::TestDocument doc(1);
  ObjectHandle locus = nullptr;
  CreateLocusObject(&locus, false, WorldPt(2, 3));
  ASSERT_NE(locus, nullptr);
  const TSegment probe(WorldPt(0, 0), WorldPt(10, 10));
  PointList off, on;
  EXPECT_FALSE(IntersectCurveWithObject(probe, locus, true, &off.h));
  CurveIntersectionHooks().pointObjectsTakePart = [] { return true; };
  EXPECT_TRUE(IntersectCurveWithObject(probe, locus, true, &on.h));
  CurveIntersectionHooks() = TCurveIntersectionHooks{};
  EXPECT_TRUE(on.Has(3, 3));
  EXPECT_TRUE(on.Has(2, 2));
  DisposeObjectNode(locus);
}

}  // namespace
