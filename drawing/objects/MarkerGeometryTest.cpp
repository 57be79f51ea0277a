#include "drawing/objects/MarkerGeometry.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/objects/LineDrawing.h"
#include "drawing/objects/MarkerTesting.h"
#include "drawing/objects/PolylineCurveIterator.h"
#include "drawing/objects/RedrawContext.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/MarkerRecords.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kEps = 1e-9;

// A marker of length 10, angle 15 and width 4 at the end (0, 0) of a line
// coming from the left: the line's outward direction is 0 degrees.
TMarkerPointSet Points(int16_t style) {
  TMarkerPointSet points;
  ComputeMarkerGeometry(points, 0, 0, style, 10, 15, 4, MarkerLineAngle(0));
  return points;
}

void ExpectPoint(const WorldPt& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-6);
  EXPECT_NEAR(p.y, y, 1e-6);
}

TEST(MarkerGeometry, PointsLieAlongTheLineBehindTheTip) {
  const TMarkerPointSet m = Points(0);
  ExpectPoint(m[0], 0, 0);
  ExpectPoint(m[2], -10, 0);   // base centre, one length back
  ExpectPoint(m[4], -7.5, 0);  // the notch, three quarters back
  const double barb = 10 / std::cos(15 * M_PI / 180);
  ExpectPoint(m[12], -barb * std::cos(15 * M_PI / 180), barb * std::sin(15 * M_PI / 180));
  ExpectPoint(m[14], -10, -barb * std::sin(15 * M_PI / 180));
  ExpectPoint(m[5], 0, 2);    // half the width on side 1
  ExpectPoint(m[10], -10, -2);  // and on side 2 at the base
  ExpectPoint(m[29], 1.4144 * 5, 0);
  ExpectPoint(m[33], -12.5, 0);
}

TEST(MarkerGeometry, TurnedMarkersPointBackWithTheirBaseOnTheEnd) {
  const TMarkerPointSet m = Points(int16_t(0x8000));
  ExpectPoint(m[0], -10, 0);
  ExpectPoint(m[2], 0, 0);
  // Kinds that a turn does not change keep the plain point set.
  EXPECT_NEAR(Points(int16_t(0x8000 | 2))[0].x, 0, kEps);
}

TEST(MarkerGeometry, SineTable) {
  EXPECT_NEAR(SinDegTable(30), 0.5, 1e-12);
  EXPECT_NEAR(SinDegTable(-90), -1, 1e-12);
  EXPECT_NEAR(SinDegTable(390), 0.5, 1e-12);
  EXPECT_NEAR(SinDegTable(30.5), (std::sin(30 * M_PI / 180) + std::sin(31 * M_PI / 180)) / 2, 1e-12);
}

struct OutlineCase {
  const char* name;
  int16_t style;
  int32_t pass;
  std::vector<int> points;  // -1: a point of its own (the half arcs)
  std::vector<uint8_t> kinds;
  std::vector<uint8_t> flags = {};
};

TEST(MarkerGeometry, Outlines) {
  const OutlineCase cases[] = {
      {"closed triangle", 0, 0, {12, 0, 14}, {0, 0, 0}},
      {"triangle with a notch", 2 << 10, 0, {12, 0, 14, 4}, {0, 0, 0, 0}},
      {"rounded base", 3 << 10, 0, {12, 0, 14, 4}, {0, 0, 0, 3}},
      {"half triangle", 0x4000, 0, {12, 0, 2}, {0, 0, 0}},
      {"curved barbs, second half", 1 | 0x6000, 0, {0, 21, 14, 2}, {0, 1, 0, 0}},
      {"half with rounded base", 3 << 10 | 0x4000, 0, {12, 0, 19, -1}, {0, 0, 0, 3}},
      {"slash", 3, 0, {27, 25}, {0, 0}},
      {"turned slash", int16_t(3 | 0x8000), 0, {24, 26}, {0, 0}},
      {"cross", 4, 0, {27, 25, 24, 26}, {0, 0, 0, 0}, {0x80, 0, 0x80, 0}},
      {"half cross", 4 | 0x6000, 0, {25, 0, 26}, {0, 0, 0}, {0x80, 0x80, 0}},
      {"box", 2, 0, {7, 5, 22, 3, 23, 6, 8, 1}, {3, 0, 3, 0, 3, 0, 3, 0}},
      {"dot", 5, 0, {2, 4, 28, 29, 30, 31}, {0, 1, 3, 3, 3, 0}},
      {"first stroke", 12, 1, {7, 22}, {0, 0}},
      {"second stroke", 12, 2, {23, 8}, {0, 0}},
  };
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TMarkerPointSet m = Points(c.style);
    ObjectHandle h = BuildMarkerPolyline(m, c.style, c.pass);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(GetPolylineVertexCount(h), int(c.points.size()));
    for (size_t i = 0; i < c.points.size(); ++i) {
      PolylineVertex v;
      ASSERT_TRUE(GetPolylineVertex(h, int(i), &v));
      if (c.points[i] >= 0) ExpectPoint(v.point, m[size_t(c.points[i])].x, m[size_t(c.points[i])].y);
      EXPECT_EQ(v.kind, c.kinds[i]) << i;
      if (!c.flags.empty()) {
        EXPECT_EQ(v.flags, c.flags[i]) << i;
      }
    }
    DisposeObjectTree(h);
  }
}

TEST(MarkerGeometry, TwoStrokeMarkersFollowThePassFlag) {
  const TMarkerPointSet m = Points(12);
  gMarkerSecondStrokePass = true;
  ObjectHandle h = BuildMarkerPolyline(m, 12, 0);
  PolylineVertex v;
  ASSERT_TRUE(GetPolylineVertex(h, 0, &v));
  ExpectPoint(v.point, m[7].x, m[7].y);
  DisposeObjectTree(h);
  h = BuildMarkerPolyline(m, 12, 2);  // the selector wins for the call
  ASSERT_TRUE(GetPolylineVertex(h, 0, &v));
  ExpectPoint(v.point, m[23].x, m[23].y);
  DisposeObjectTree(h);
  EXPECT_TRUE(gMarkerSecondStrokePass);  // and the flag comes back
  gMarkerSecondStrokePass = false;
  EXPECT_EQ(BuildMarkerPolyline(m, 13, 0), nullptr);
}

using markertest::AttachMarkers;
using markertest::Marker;

TEST(MarkerGeometry, TrimPoints) {
  struct Case {
    const char* name;
    TMarkerRecord marker;
    int expected;  // point index, -1: no trim
  };
  TMarkerRecord hidden = Marker(0);
  hidden.shown = 255;
  TMarkerRecord noBasis = Marker(0);
  noBasis.field1 = 0x10;
  const Case cases[] = {
      {"triangle: base centre", Marker(0), 2},
      {"turned triangle: its tip", Marker(int16_t(0x8000)), 0},
      {"notched: the notch", Marker(2 << 10), 4},
      {"default visibility never trims", hidden, -1},
      {"no thickness basis", noBasis, -1},
      {"half markers", Marker(0x4000), -1},
      {"second sub-style", Marker(0x100), -1},
      {"dot", Marker(5), 2},
      {"kind 7, wide", Marker(7, 1200), -1},
      {"kind 7, narrower", Marker(7, 1000), 32},
      {"kind 8", Marker(8), 4},
      {"box", Marker(2), -1},
  };
  const WorldPt untouched(3, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TMarkerPointSet m = Points(c.marker.style);
    WorldPt end = untouched;
    EXPECT_EQ(ChooseMarkerTrimPoint(c.marker, m, end, 0), c.expected >= 0);
    const WorldPt want = c.expected >= 0 ? m[size_t(c.expected)] : untouched;
    ExpectPoint(end, want.x, want.y);
  }
}

TEST(MarkerGeometry, EndsOutsideTheViewAreNotTrimmed) {
  const WorldRect saved = gDrawableWorldRect;
  gDrawableWorldRect = WorldRect(50, 50, 40, 60);
  WorldPt end(0, 0);
  EXPECT_FALSE(ChooseMarkerTrimPoint(Marker(0), Points(0), end, 0));
  gDrawableWorldRect = saved;
}

TEST(MarkerGeometry, LineEndsStopAtTheirMarkers) {
  const int16_t savedProjection = gCurrentViewProjection;
  const WorldRect savedRect = gDrawableWorldRect;
  gCurrentViewProjection = 6;
  gDrawableWorldRect = WorldRect();
  ObjectHandle line = objtest::Make(kLineNode, kLineNodeSize);
  WriteNodeField(line, kLineStartOffset, WorldPt(-100, 0));
  WriteNodeField(line, kLineEndOffset, WorldPt(0, 0));
  AttachMarkers(line, TMarkerRecord{}, Marker(0));  // the beginning not shown

  TDrawSegType drawer(line);
  ASSERT_TRUE(drawer.SetupEndPoints());
  EXPECT_TRUE(HasMarkerToTrim(line));
  AdjustLineEndsForMarkers(drawer);
  const double d = MarkerLengthToWorld(2048);
  ExpectPoint(drawer.fStartPt, -100, 0);
  ExpectPoint(drawer.fEndPt, -d, 0);

  TRedrawContext feedback;
  feedback.SetDrawingMode(kModeFeedback, true);
  TRedrawContext* saved = gRedrawContext;
  gRedrawContext = &feedback;
  EXPECT_FALSE(HasMarkerToTrim(line));
  gRedrawContext = saved;

  DisposeObjectTree(line);
  gDrawableWorldRect = savedRect;
  gCurrentViewProjection = savedProjection;
}

ObjectHandle MakePolygon(const std::vector<WorldPt>& points) {
  ObjectHandle h = objtest::Make(kPolyNode, kPolygonVerticesOffset + kPolygonVertexSize * long(points.size()));
  WriteNodeField(h, kPolygonCountOffset, int16_t(points.size()));
  for (size_t i = 0; i < points.size(); ++i)
    WriteNodeField(h, kPolygonVerticesOffset + kPolygonVertexSize * long(i), points[i]);
  return h;
}

WorldPt PolygonPoint(ObjectHandle h, int i) {
  WorldPt p;
  ReadNodeField(h, kPolygonVerticesOffset + kPolygonVertexSize * long(i), &p);
  return p;
}

TEST(MarkerGeometry, TrimmedPolygonCopies) {
  const double d = MarkerLengthToWorld(2048);
  struct Case {
    const char* name;
    std::vector<WorldPt> points;
    std::vector<WorldPt> trimmed;
  };
  const Case cases[] = {
      {"end moved", {WorldPt(-100, 5), WorldPt(-50, 0), WorldPt(0, 0)},
       {WorldPt(-100, 5), WorldPt(-50, 0), WorldPt(-d, 0)}},
      {"a vertex passed by the trim goes", {WorldPt(-100, 0), WorldPt(-1, 0), WorldPt(0, 0)},
       {WorldPt(-100, 0), WorldPt(-d, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectHandle polygon = MakePolygon(c.points);
    EXPECT_EQ(MakeMarkerTrimmedPolygon(polygon), nullptr);  // no markers
    AttachMarkers(polygon, TMarkerRecord{}, Marker(0));
    ObjectHandle copy = MakeMarkerTrimmedPolygon(polygon);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(GetObjectVertexCount(copy), int(c.trimmed.size()));
    for (size_t i = 0; i < c.trimmed.size(); ++i)
      ExpectPoint(PolygonPoint(copy, int(i)), c.trimmed[i].x, c.trimmed[i].y);
    EXPECT_EQ(GetObjectVertexCount(polygon), int(c.points.size()));  // the original is kept
    DisposeObjectTree(copy);
    DisposeObjectTree(polygon);
  }
}

TEST(MarkerGeometry, TrimmedPolylineCopies) {
  ObjectHandle polyline = objtest::Make(kPolylineNode, kPolylineVerticesOffset + 3 * kPolylineVertexSize);
  WriteNodeField(polyline, kPolylineCountOffset, int16_t(3));
  const WorldPt points[] = {WorldPt(-100, 0), WorldPt(-50, 0), WorldPt(0, 0)};
  for (int i = 0; i < 3; ++i) {
    WriteNodeField(polyline, kPolylineVerticesOffset + i * kPolylineVertexSize, points[i]);
    // Visible edges; the last vertex does not close the path.
    WriteNodeField(polyline, kPolylineVerticesOffset + i * kPolylineVertexSize + 16, uint8_t(i < 2 ? 0x80 : 0));
  }
  AttachMarkers(polyline, Marker(0), TMarkerRecord{});
  ObjectHandle copy = MakeMarkerTrimmedPolyline(polyline);
  ASSERT_NE(copy, nullptr);
  ExpectPoint(GetVertexPoint(copy, 0), -100 + MarkerLengthToWorld(2048), 0);
  ExpectPoint(GetVertexPoint(copy, 2), 0, 0);
  DisposeObjectTree(copy);
  DisposeObjectTree(polyline);
}

// The path of a polyline, its curves in fine steps.
std::vector<WorldPt> PathSamples(ObjectHandle polyline) {
  std::vector<WorldPt> points;
  for (TPolylineCurveIterator it(polyline, false, nullptr); it.More(); it.Next()) {
    if (!it.fCurve) continue;
    for (int k = 0; k <= 400; ++k) points.push_back(it.fCurve->GetPointAt(k / 400.0));
  }
  return points;
}

// How far a point lies from a sampled path.
double DistanceToPath(const WorldPt& p, const std::vector<WorldPt>& path) {
  double best = 1e300;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const WorldPt a = path[i], b = path[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    const double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
  }
  return best;
}

// Curved ends of every vertex kind, at either end and with markers that
// reach past the first curve: the trimmed frame runs on the same path, stops
// one marker length (straight) from the marked end and keeps the other end.
TEST(MarkerGeometry, CurvedPolylineEndsAreCutOnTheCurve) {
  using V = objtest::PolylineTestVertex;
  const double d = MarkerLengthToWorld(2048);
  const struct {
    const char* what;
    std::vector<V> vertices;
    bool atEnd;
  } cases[] = {
      {"one Bezier span", {{0, 0}, {2 * d, 3 * d, kBezierVertex}, {4 * d, 0}}, false},
      {"a run of Bezier vertices",
       {{0, 0}, {0.3 * d, 0.3 * d, kBezierVertex}, {0.6 * d, 0, kBezierVertex}, {0.9 * d, 0.4 * d, kBezierVertex},
        {3 * d, 0}},
       false},
      {"a Bezier run at the end",
       {{0, 0}, {2 * d, 0, kBezierVertex}, {2.5 * d, d, kBezierVertex}, {3 * d, 0.2 * d, kBezierVertex}, {3.2 * d, 0}},
       true},
      {"a cubic vertex", {{0, 0}, {d, d, kCubicVertex}, {3 * d, 0}}, false},
      {"cubic vertices at the end", {{0, 0}, {2 * d, d, kCubicVertex}, {3 * d, 0, kCubicVertex}, {3.6 * d, 0.5 * d}},
       true},
      {"an arc vertex", {{0, 0}, {0.6 * d, 0, kArcVertex, kPolylineVertexFlag, 0.5 * d}, {0.6 * d, 3 * d}}, false},
      {"a fitted arc before a Bezier vertex",
       {{0, 0}, {0.8 * d, 0, kArcVertex, kPolylineVertexFlag, 0}, {0.8 * d, 2 * d, kBezierVertex}, {3 * d, 2 * d}},
       false},
      {"an arc vertex at the end", {{0, 0}, {0, 3 * d}, {0.7 * d, 3 * d, kArcVertex, kPolylineVertexFlag, 0.6 * d},
                                    {0.7 * d, 2.6 * d}},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<V> vertices = c.vertices;
    vertices.back().flags = 0;
    ObjectHandle polyline = objtest::MakePolylineNode(vertices);
    AttachMarkers(polyline, c.atEnd ? TMarkerRecord{} : Marker(0), c.atEnd ? Marker(0) : TMarkerRecord{});
    const std::vector<WorldPt> before = PathSamples(polyline);
    ObjectHandle copy = MakeMarkerTrimmedPolyline(polyline);
    ASSERT_NE(copy, nullptr);
    const std::vector<WorldPt> after = PathSamples(copy);
    ASSERT_FALSE(after.empty());
    double off = 0;
    for (const WorldPt& p : after) off = std::max(off, DistanceToPath(p, before));
    EXPECT_LT(off, d * 1e-3) << "the trimmed frame leaves the path";
    // The ends of an open polyline are its first and last vertices.
    const auto endOf = [](ObjectHandle h, bool last) { return GetVertexPoint(h, last ? GetPolylineVertexCount(h) - 1 : 0); };
    const WorldPt marked = endOf(polyline, c.atEnd), cut = endOf(copy, c.atEnd);
    const WorldPt kept = endOf(copy, !c.atEnd), other = endOf(polyline, !c.atEnd);
    EXPECT_NEAR(std::hypot(cut.x - marked.x, cut.y - marked.y), d, d * 1e-6);
    ExpectPoint(kept, other.x, other.y);
    // The trimmed frame covers the rest of the path: its far part is there.
    for (size_t i = 0; i < before.size(); i += 50) {
      const WorldPt p = before[i];
      if (std::hypot(p.x - marked.x, p.y - marked.y) > 1.5 * d) {
        EXPECT_LT(DistanceToPath(p, after), d * 1e-3) << p.x << "," << p.y;
      }
    }
    EXPECT_EQ(GetPolylineVertexCount(polyline), int(vertices.size()));  // the original is kept
    DisposeObjectTree(copy);
    DisposeObjectTree(polyline);
  }
}

// A span that never gets as far from the origin as the trim point is left
// as it is.
TEST(MarkerGeometry, ASpanOutOfReachIsNotCut) {
  TCurveSpan quadratic;
  quadratic.start = WorldPt(0, 0);
  quadratic.control = WorldPt(10, 10);
  quadratic.end = WorldPt(20, 0);
  TCurveSpan arc;
  arc.arc = true;
  arc.start = WorldPt(10, 0);
  arc.end = WorldPt(0, 10);
  arc.control = WorldPt(10, 10);
  arc.centre = WorldPt(0, 0);
  arc.radius = 10;
  for (TCurveSpan span : {quadratic, arc}) {
    const TCurveSpan was = span;
    EXPECT_FALSE(CutCurveSegmentAtPoint(span, span.start, WorldPt(200, 0)));
    ExpectPoint(span.start, was.start.x, was.start.y);
    ExpectPoint(span.control, was.control.x, was.control.y);
    ASSERT_TRUE(CutCurveSegmentAtPoint(span, span.start, WorldPt(was.start.x + 5, was.start.y)));
    EXPECT_NEAR(std::hypot(span.start.x - was.start.x, span.start.y - was.start.y), 5, 1e-9);
  }
  // The rest of a quarter circle cut at its middle: the tangents at 45 and
  // 90 degrees meet on the circle's outside at the middle of the rest.
  TCurveSpan quarter = arc;
  ASSERT_TRUE(CutCurveSegmentAtPoint(quarter, quarter.start, WorldPt(10, 0) + WorldPt(-10 + 10 / std::sqrt(2.0),
                                                                                      10 / std::sqrt(2.0))));
  ExpectPoint(quarter.start, 10 / std::sqrt(2.0), 10 / std::sqrt(2.0));
  const double middle = 67.5 * std::numbers::pi / 180;
  const double out = 10 / std::cos(22.5 * std::numbers::pi / 180);
  ExpectPoint(quarter.control, out * std::cos(middle), out * std::sin(middle));
}

TEST(MarkerGeometry, TrimmedArcCopies) {
  ObjectHandle arc = objtest::Make(kArcNode, kArcNodeSize);
  ArcGeometry g;
  ASSERT_TRUE(g.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(100, 0), WorldPt(0, 100)));
  ASSERT_TRUE(SetArcObjectDefinition(arc, g, false));
  EXPECT_EQ(MakeMarkerTrimmedArc(arc), nullptr);  // no markers
  AttachMarkers(arc, Marker(0), TMarkerRecord{});  // on the arc's end point
  ObjectHandle copy = MakeMarkerTrimmedArc(arc);
  ASSERT_NE(copy, nullptr);
  ArcGeometry trimmed;
  ASSERT_TRUE(GetArcObjectDefinition(copy, &trimmed));
  ExpectPoint(trimmed.fStart, 100, 0);
  // The end turned back towards the start by the marker's length.
  const double d = MarkerLengthToWorld(2048);
  EXPECT_NEAR(std::atan2(trimmed.fEnd.y, trimmed.fEnd.x), std::atan2(100, d), 1e-9);
  EXPECT_NEAR(std::hypot(trimmed.fEnd.x, trimmed.fEnd.y), 100, 1e-9);
  DisposeObjectTree(copy);
  DisposeObjectTree(arc);
}

}  // namespace
