#include "drawing/objects/PolylineCurveIterator.h"

#include "model/objects/ArcPolyline.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace objtest;

using V = PolylineTestVertex;

// A free polyline node, disposed of at the end of the test.
struct Polyline {
  explicit Polyline(const std::vector<V>& vs) : h(MakePolylineNode(vs)) {}
  ~Polyline() { DisposeObjectNode(h); }
  ObjectHandle h = nullptr;
};

// The walk written out: one letter per curve (s segment, b Bezier, c cubic,
// a arc, - none) with the index it was delivered at.
std::string Walk(TPolylineCurveIterator& it) {
  std::string out;
  for (; it.More(); it.Next()) {
    if (!out.empty()) out += ' ';
    const char kind = !it.fCurve ? '-'
                      : it.fCurve->fType == kCurveSegment ? 's'
                      : it.fCurve->fType == kCurveBezier  ? 'b'
                      : it.fCurve->fType == kCurveCubicVertexBezier ? 'c'
                      : it.fCurve->fType == kCurveArc ? 'a' : '?';
    out += kind + std::to_string(it.fIndex);
  }
  return out;
}

void ExpectPoint(const WorldPt& p, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

const std::vector<V> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(PolylineCurveIterator, OpenClosedAndTreatedAsClosedWalks) {
  std::vector<V> closed = kSquare;
  closed.back().flags = kPolylineVertexFlag;  // the last vertex's flag closes the path
  std::vector<V> open = kSquare;
  open.back().flags = 0;
  Polyline openLine(open), closedLine(closed);
  const struct {
    const char* name;
    ObjectHandle h;
    bool treatAsClosed;
    std::string walk;
  } cases[] = {{"open", openLine.h, false, "s0 s1 s2"},
               {"closed", closedLine.h, false, "s0 s1 s2 s3"},
               {"open treated as closed", openLine.h, true, "s0 s1 s2 s3"}};
  for (const auto& c : cases) {
    TPolylineCurveIterator it(c.h, c.treatAsClosed, nullptr);
    EXPECT_EQ(Walk(it), c.walk) << c.name;
  }
  TPolylineFillCurveIterator fill(openLine.h, nullptr);
  EXPECT_EQ(Walk(fill), "s0 s1 s2 s3");

  TPolylineCurveIterator none(nullptr, false, nullptr);
  EXPECT_FALSE(none.More());
  EXPECT_EQ(none.fEnd, -1);
  ObjectHandle line = MakeLine();
  TPolylineCurveIterator notPolyline(line, false, nullptr);
  EXPECT_FALSE(notPolyline.More());
  DisposeObjectNode(line);
}

TEST(PolylineCurveIterator, ZeroLengthFirstPieceOfAnOpenPolylineIsSkipped) {
  Polyline p({{0, 0}, {0, 0}, {5, 0}, {5, 5, kCornerVertex, 0}});
  TPolylineCurveIterator it(p.h, false, nullptr);
  EXPECT_EQ(Walk(it), "s1 s2");
}

TEST(PolylineCurveIterator, BezierVerticesRunBetweenLegMidpointsAndKeepEdgeVisibility) {
  // Corner (hidden edge), two Bezier vertices, corner: the curves meet at the
  // midpoint of the Bezier vertices' common leg.
  Polyline p({{0, 0, kCornerVertex, 0}, {10, 0, kBezierVertex}, {10, 10, kBezierVertex}, {20, 10, kCornerVertex, 0}});
  TPolylineCurveIterator it(p.h, false, nullptr);
  ASSERT_TRUE(it.More());
  // Vertex 0's piece to the start of the first curve has no length: skipped.
  ASSERT_EQ(it.fCurve->fType, kCurveBezier);
  EXPECT_EQ(it.fIndex, 1);
  EXPECT_FALSE(it.fEdgeVisible);  // from corner 0, kept through the curves
  ExpectPoint(it.fCurve->GetStartPoint(), 0, 0);
  ExpectPoint(it.fCurve->GetEndPoint(), 10, 5);
  it.Next();
  ASSERT_TRUE(it.More());
  EXPECT_EQ(it.fIndex, 2);
  ExpectPoint(it.fCurve->GetStartPoint(), 10, 5);
  ExpectPoint(it.fCurve->GetEndPoint(), 20, 10);
  EXPECT_FALSE(it.fEdgeVisible);
  it.Next();
  EXPECT_FALSE(it.More());
}

TEST(PolylineCurveIterator, CubicVertexCurvePassesThroughItsPoint) {
  Polyline p({{0, 0}, {10, 10, kCubicVertex}, {20, 0, kCornerVertex, 0}});
  TPolylineCurveIterator it(p.h, false, nullptr);
  ASSERT_TRUE(it.More());
  ASSERT_EQ(it.fCurve->fType, kCurveCubicVertexBezier);
  ExpectPoint(it.fCurve->GetPointAt(0.5), 10, 10);
}

TEST(PolylineCurveIterator, ArcVerticesRoundTheirCorners) {
  // A corner at (10, 0) rounded with radius 2 between legs along x and y.
  Polyline p({{0, 0}, {10, 0, kArcVertex, kPolylineVertexFlag, 2}, {10, 10, kCornerVertex, 0}});
  TPolylineCurveIterator it(p.h, false, nullptr);
  EXPECT_EQ(Walk(it), "s0 a1 s1");
  TPolylineCurveIterator again(p.h, false, nullptr);
  ExpectPoint(again.fSegment.fEnd, 8, 0);  // the first leg ends at the first tangent point
  again.Next();
  ASSERT_EQ(again.fCurve, &again.fArc);
  EXPECT_NEAR(again.fArc.GetRadius(), 2, 1e-9);
  ExpectPoint(again.fArc.fArc.fCenter, 8, 2);
  ASSERT_NE(again.fPendingSegment, nullptr);
  ExpectPoint(again.fSegment.fStart, 10, 2);
  ExpectPoint(again.fSegment.fEnd, 10, 10);

  // Radius 0 fits the arc to the shorter leg; a vertex on the straight line
  // between its neighbours is one straight piece.
  Polyline fitted({{0, 0}, {10, 0, kArcVertex}, {10, 4, kCornerVertex, 0}});
  TPolylineCurveIterator f(fitted.h, false, nullptr);
  f.Next();
  ASSERT_EQ(f.fCurve, &f.fArc);
  EXPECT_NEAR(f.fArc.GetRadius(), 4, 1e-9);
  Polyline straight({{0, 0}, {5, 0, kArcVertex, kPolylineVertexFlag, 1}, {10, 0, kCornerVertex, 0}});
  TPolylineCurveIterator s(straight.h, false, nullptr);
  s.Next();
  ASSERT_EQ(s.fCurve, &s.fSegment);
  ExpectPoint(s.fSegment.fStart, 5, 0);
  ExpectPoint(s.fSegment.fEnd, 10, 0);
}

TEST(PolylineCurveIterator, UnknownKindsDeliverNoCurve) {
  Polyline p({{0, 0}, {5, 0, 9}, {5, 5, kCornerVertex, 0}});
  TPolylineCurveIterator it(p.h, false, nullptr);
  EXPECT_EQ(Walk(it), "s0");
}

TEST(PolylineCurveIterator, PiecesOutsideTheClipRectangleAreCulled) {
  Polyline p(kSquare);
  TPolylineCurveIterator it(p.h, true, nullptr);
  // The first piece is built already; of the others only the right edge
  // touches the rectangle.
  it.SetClipRect(WorldRect(5, 9, -5, 20));
  EXPECT_EQ(Walk(it), "s0 s1");
}

TEST(PolylineCurveIterator, CacheIsMadeForLongPolylinesAndClearedOnAnotherPolyline) {
  Polyline shortLine(kSquare);
  Polyline longLine({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  TPolylineCurveIterator a(shortLine.h, false, nullptr);
  EXPECT_EQ(a.fCache, nullptr);
  TPolylineCurveIterator b(longLine.h, false, nullptr);
  EXPECT_NE(b.fCache, nullptr);
  EXPECT_TRUE(b.fOwnsCache);

  TSimpleCalcCntrlPtCache shared;
  TCalcCntrlPt points;
  points.radius = 7;
  shared.PutControlPoints(3, points);
  TPolylineCurveIterator c(longLine.h, false, &shared);
  EXPECT_FALSE(c.fOwnsCache);
  TCalcCntrlPt out;
  c = b;  // same polyline: the cache stays
  EXPECT_TRUE(shared.GetControlPoints(3, &out));
  EXPECT_EQ(c.fCache, &shared);
  c = a;  // another polyline: the cache is cleared
  EXPECT_FALSE(shared.GetControlPoints(3, &out));
  const TPolylineCurveIterator copy(b);
  EXPECT_EQ(copy.fCache, nullptr);
  EXPECT_EQ(copy.fIndex, b.fIndex);
  EXPECT_EQ(copy.fCurve, &copy.fSegment);
}

TEST(SimpleCalcCntrlPtCache, TwoEntriesReplacedInTurn) {
  TSimpleCalcCntrlPtCache cache;
  TCalcCntrlPt p;
  TCalcCntrlPt out;
  EXPECT_FALSE(cache.GetControlPoints(-1, &out));
  for (int16_t i : {1, 2, 1, 3}) {
    p.radius = i * 10 + (i == 1 && cache.GetControlPoints(1, &out) ? 1 : 0);
    cache.PutControlPoints(i, p);
  }
  // 1 was overwritten in place without moving the cursor, so 3 replaced it.
  EXPECT_FALSE(cache.GetControlPoints(1, &out));
  ASSERT_TRUE(cache.GetControlPoints(2, &out));
  EXPECT_EQ(out.radius, 20);
  ASSERT_TRUE(cache.GetControlPoints(3, &out));
  EXPECT_EQ(out.radius, 30);
  cache.Clear();
  EXPECT_FALSE(cache.GetControlPoints(1, &out));
  EXPECT_EQ(cache.fCursor, 0);
}

}  // namespace
