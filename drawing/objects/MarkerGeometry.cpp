#include "drawing/objects/MarkerGeometry.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/curves/PolylineCurves.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/objects/LineDrawing.h"
#include "drawing/objects/RedrawContext.h"
#include "foundation/memory/HandleMemory.h"
#include "model/geometry/PageConversions.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/Copying.h"
#include "model/objects/MarkerRecords.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/PolylineVertices.h"
#include "model/objects/TypedCreators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

bool gMarkerSecondStrokePass = false;

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kTinyDivisor = 2.220446e-16;
constexpr double kPi = 3.14159265358979323846;

double NonZero(double v) { return v == 0 ? kTinyDivisor : v; }

WorldPt Dir(double degrees) {
  const double r = degrees / kDegreesPerRadian;
  return WorldPt(std::cos(r), std::sin(r));
}

WorldPt Add(const WorldPt& p, double k, const WorldPt& v) { return WorldPt(p.x + k * v.x, p.y + k * v.y); }

double Distance(const WorldPt& a, const WorldPt& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The direction angle in degrees of the vector from a to b; 0 for none.
double AngleOf(const WorldPt& a, const WorldPt& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return dx == 0 && dy == 0 ? 0.0 : std::atan2(dy, dx) * kDegreesPerRadian;
}

// The corners of the two halves of the base arc from p to q that is tangent
// to the lines p-corner and q-corner.
void HalfArcCorners(const WorldPt& p, const WorldPt& q, const WorldPt& corner, WorldPt* nearP, WorldPt* nearQ) {
  const double a = Distance(p, corner), b = Distance(q, corner);
  double ratio = 0.5;
  if (a > 0 && b > 0) {
    const double cosine = ((p.x - corner.x) * (q.x - corner.x) + (p.y - corner.y) * (q.y - corner.y)) / (a * b);
    const double turn = M_PI - std::acos(std::fmax(-1.0, std::fmin(1.0, cosine)));
    const double full = std::tan(turn / 2);
    if (full > 0 && std::isfinite(full)) ratio = std::tan(turn / 4) / full;
  }
  *nearP = Add(p, ratio, WorldPt(corner.x - p.x, corner.y - p.y));
  *nearQ = Add(q, ratio, WorldPt(corner.x - q.x, corner.y - q.y));
}

// The vertices of a marker outline before they go into the node.
struct TMarkerVertex {
  WorldPt point;
  uint8_t kind = kCornerVertex;
  uint8_t flags = 0;
};

class TMarkerOutline {
 public:
  explicit TMarkerOutline(const TMarkerPointSet& points) : fPoints(points) {}
  void Add(int k, uint8_t kind = kCornerVertex) { fVertices.push_back({fPoints[size_t(k)], kind, 0}); }
  void AddPoint(const WorldPt& p, uint8_t kind) { fVertices.push_back({p, kind, 0}); }
  void AddFlagged(int k, bool visible) {
    fVertices.push_back({fPoints[size_t(k)], kCornerVertex, uint8_t(visible ? kPolylineVertexFlag : 0)});
  }
  const std::vector<TMarkerVertex>& Vertices() const { return fVertices; }

 private:
  const TMarkerPointSet& fPoints;
  std::vector<TMarkerVertex> fVertices;
};

// Kinds 0 and 1: barbs, then what the variant adds.
void BarbOutline(TMarkerOutline& out, const TMarkerPointSet& points, int kind, int variant, bool half1, bool half2) {
  const bool whole = !half1 && !half2;
  const bool curved = kind == 1;
  if (!half2) {
    out.Add(12);
    if (curved) out.Add(20, kBezierVertex);
  }
  out.Add(0);
  if (!half1) {
    if (curved) out.Add(21, kBezierVertex);
    out.Add(14);
  }
  switch (variant) {
    case 0:
      if (!whole) out.Add(2);
      break;
    case 2: out.Add(4); break;
    case 3: {
      if (whole) {
        out.Add(4, kArcVertex);
        break;
      }
      WorldPt h1, h2;
      HalfArcCorners(points[12], points[14], points[4], &h1, &h2);
      if (half1) {
        out.Add(19);
        out.AddPoint(h1, kArcVertex);
        if (curved) out.Add(12);
      } else {
        out.AddPoint(h2, kArcVertex);
        out.Add(19);
      }
      break;
    }
    default: break;  // variants 1 and 4 to 7: the barbs alone
  }
}

// Makes the node of the outline; null when memory is short.
ObjectHandle MakeOutlineNode(const std::vector<TMarkerVertex>& vertices) {
  ObjectHandle h = nullptr;
  NewObjectNode(kPolylineVerticesOffset + long(vertices.size()) * kPolylineVertexSize, kPolylineNode, false, &h);
  if (!h) return nullptr;
  WriteNodeField(h, kPolylineCountOffset, int16_t(vertices.size()));
  for (size_t i = 0; i < vertices.size(); ++i) {
    const long at = kPolylineVerticesOffset + long(i) * kPolylineVertexSize;
    WriteNodeField(h, at, vertices[i].point);
    WriteNodeField(h, at + 16, vertices[i].flags);
    WriteNodeField(h, at + 17, vertices[i].kind);
  }
  return h;
}

// The end of a line in world coordinates and its outward angle.
struct TLineEnd {
  WorldPt point;
  double outward = 0;
};

}  // namespace

double SinDegTable(double degrees) {
  static const std::array<double, 361> table = [] {
    std::array<double, 361> t{};
    for (int i = 0; i <= 90; ++i) t[size_t(i)] = std::sin(i / kDegreesPerRadian);
    for (int i = 91; i <= 180; ++i) t[size_t(i)] = t[size_t(180 - i)];
    for (int i = 181; i <= 360; ++i) t[size_t(i)] = -t[size_t(i - 180)];
    return t;
  }();
  if (!std::isfinite(degrees)) return 0;
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360;
  const int i = int(a);
  const double f = a - i;
  return table[size_t(i)] + f * (table[size_t(i) + 1] - table[size_t(i)]);
}

void ComputeMarkerGeometry(TMarkerPointSet& m, double tipY, double tipX, int16_t style, double d, double alpha,
                           double w, double L) {
  const int kind = MarkerKind(style);
  WorldPt tip(tipX, tipY);
  if (MarkerReversed(style) && (kind == 0 || kind == 1 || kind == 4 || kind == 7 || kind == 9 || kind >= 13)) {
    // A turned marker points back along the line, its base on the end.
    L -= 180;
    tip = Add(tip, d, Dir(180 - L));
  }
  const double h = w / 2;
  const WorldPt A = Dir(-L), F = Dir(180 - L), S1 = Dir(-L - 90), S2 = Dir(90 - L);
  const WorldPt B1 = Dir(-L - alpha), B2 = Dir(alpha - L);
  const double sa = NonZero(SinDegTable(alpha)), ca = NonZero(SinDegTable(alpha + 90));
  const double b1Angle = AngleOf(WorldPt(0, 0), B1), b2Angle = AngleOf(WorldPt(0, 0), B2);

  m[0] = tip;
  m[1] = Add(m[0], d / 2, A);
  m[2] = Add(m[0], d, A);
  m[3] = Add(m[0], d / 2, F);
  m[4] = Add(m[0], 3 * d / 4, A);
  m[5] = Add(m[0], h, S1);
  m[6] = Add(m[0], h, S2);
  m[7] = Add(m[1], h, S1);
  m[8] = Add(m[1], h, S2);
  m[9] = Add(m[2], h, S1);
  m[10] = Add(m[2], h, S2);
  m[11] = Add(m[0], h / sa, B1);
  m[12] = Add(m[0], d / ca, B1);
  m[13] = Add(m[0], h / sa, B2);
  m[14] = Add(m[0], d / ca, B2);
  m[15] = Add(m[2], -h / sa, B2);
  m[16] = Add(m[2], -h / sa, B1);
  const double k1 = NonZero(SinDegTable(90 + AngleOf(m[9], m[12]) / kDegreesPerRadian));
  const double k2 = NonZero(SinDegTable(90 + AngleOf(m[10], m[14]) / kDegreesPerRadian));
  m[17] = Add(m[12], (h - Distance(m[12], m[2])) / k1, Dir(b1Angle - 90));
  m[18] = Add(m[14], (h - Distance(m[14], m[2])) / k2, Dir(b2Angle + 90));
  m[19] = Add(m[0], 7 * d / 8, A);
  m[20] = Add(Add(m[0], d / (2 * ca), B1), d / 8, Dir(b1Angle + 90));
  m[21] = Add(Add(m[0], d / (2 * ca), B2), d / 8, Dir(b2Angle - 90));
  m[22] = Add(m[3], h, S1);
  m[23] = Add(m[3], h, S2);
  m[24] = Add(m[0], d / 2, B1);
  m[25] = Add(m[0], d / 2, B2);
  m[26] = Add(m[0], -d / 2, B1);
  m[27] = Add(m[0], -d / 2, B2);
  m[28] = Add(m[0], 1.4144 * h, S1);
  m[29] = Add(m[0], 1.4144 * (d / 2), F);
  m[30] = Add(m[0], 1.4144 * h, S2);
  m[31] = Add(Add(m[2], d / 4, A), h / 2, S1);
  m[32] = Add(m[9], -h / NonZero(SinDegTable(180 - alpha)), B1);
  m[33] = Add(m[0], 5 * d / 4, A);
}

ObjectHandle BuildMarkerPolyline(const TMarkerPointSet& points, int16_t style, int32_t passSelector) {
  const int kind = MarkerKind(style);
  if (kind > 12) return nullptr;
  const uint16_t code = MarkerOpenness(style);
  // The open code 0x2000 has no outline of its own: the whole marker.
  const bool half1 = code == 0x4000, half2 = code == 0x6000, half = half1 || half2;
  const bool reversed = MarkerReversed(style);
  const bool savedPass = gMarkerSecondStrokePass;
  if ((passSelector & 0xFFFF) != 0) gMarkerSecondStrokePass = passSelector == 1;

  TMarkerOutline out(points);
  switch (kind) {
    case 0:
    case 1: BarbOutline(out, points, kind, MarkerVariant(style), half1, half2); break;
    case 2:
      if (!half2) {
        out.Add(7, kArcVertex);
        out.Add(5);
        out.Add(22, kArcVertex);
      }
      out.Add(3);
      if (!half1) {
        out.Add(23, kArcVertex);
        out.Add(6);
        out.Add(8, kArcVertex);
      }
      out.Add(1);
      break;
    case 3:
      if (!half2) out.Add(reversed ? 24 : 27);
      if (half) out.Add(0);
      if (!half1) out.Add(reversed ? 26 : 25);
      break;
    case 4:
      // Two crossing strokes joined by hidden edges.
      if (!half2) out.AddFlagged(27, true);
      if (!half1) out.AddFlagged(25, half2);
      if (half) out.AddFlagged(0, true);
      if (!half2) out.AddFlagged(24, !half1);
      if (!half1) out.AddFlagged(26, false);
      break;
    case 5:
      out.Add(2);
      out.Add(4, kBezierVertex);
      out.Add(28, kArcVertex);
      out.Add(29, kArcVertex);
      out.Add(30, kArcVertex);
      out.Add(31);
      break;
    case 6:
    case 7:
      if (!half2) {
        out.Add(kind == 6 ? 15 : 9);
        out.Add(11);
      }
      out.Add(0);
      if (!half1) {
        out.Add(13);
        out.Add(kind == 6 ? 16 : 10);
      }
      out.Add(kind == 6 ? 2 : 32);
      break;
    case 8:
      for (int k : {12, 0, 14}) out.Add(k);
      out.Add(33, kArcVertex);
      out.Add(12);
      out.Add(4, kArcVertex);
      out.Add(14);
      break;
    case 9:
      if (!half2) {
        out.Add(12);
        out.Add(17);
      }
      out.Add(0);
      if (!half1) {
        out.Add(18);
        out.Add(14);
      }
      out.Add(0);
      break;
    case 10:
      if (!half2) {
        out.Add(reversed ? 7 : 22);
        out.Add(5, kBezierVertex);
      }
      out.Add(0);
      if (!half1) {
        out.Add(6, kBezierVertex);
        out.Add(reversed ? 23 : 8);
      }
      break;
    case 11:
      if (!half2) {
        out.Add(9);
        out.Add(5);
      }
      if (half) out.Add(0);
      if (!half1) {
        out.Add(6);
        out.Add(10);
      }
      if (half) out.Add(2);
      break;
    case 12:
      if (!half2 && (half || gMarkerSecondStrokePass)) {
        out.Add(7);
        out.Add(22);
      } else if (!half1 && (half || !gMarkerSecondStrokePass)) {
        out.Add(23);
        out.Add(8);
      }
      break;
    default: break;
  }
  gMarkerSecondStrokePass = savedPass;
  return MakeOutlineNode(out.Vertices());
}

bool HasMarkerToTrim(ObjectHandle object) {
  if (gRedrawContext && (gRedrawContext->IsInDrawingMode(kModeFeedback) ||
                         gRedrawContext->IsInDrawingMode(kModeSnapHighlight)))
    return false;
  if (!HasMarkerRecord(object)) return false;
  TMarkerRecord begin, end;
  GetEffectiveBeginningMarker(object, begin);
  GetEffectiveEndMarker(object, end);
  return begin.shown == 1 || end.shown == 1;
}

bool ChooseMarkerTrimPoint(const TMarkerRecord& marker, const TMarkerPointSet& points, WorldPt& end,
                           int32_t /*planarRef*/) {
  const int kind = MarkerKind(marker.style);
  const bool reversed = MarkerReversed(marker.style);
  if (kind != 5) {
    const bool subStyle2 = (uint16_t(marker.style) & 0x380) == 0x100;
    if (subStyle2 && kind != 2 && !reversed) return false;
    if ((marker.field1 & 0x0F) == 0) return false;
    const uint16_t code = MarkerOpenness(marker.style);
    if (code == 0x4000 || code == 0x6000) return false;
  }
  if (marker.shown != 1) return false;
  const WorldRect& view = gDrawableWorldRect;
  if (!view.IsEmpty() && !view.ContainsPoint(end)) return false;
  int chosen = -1;
  switch (kind) {
    case 0:
    case 1: chosen = reversed ? 0 : (MarkerVariant(marker.style) == 0 ? 2 : 4); break;
    case 5:
    case 6: chosen = 2; break;
    case 7: {
      const double tangent = SinDegTable(marker.markerAngle) / NonZero(SinDegTable(marker.markerAngle + 90));
      if (tangent * marker.markerSize >= marker.secondSize / 2) chosen = reversed ? 0 : 32;
      break;
    }
    case 8:
    case 11: chosen = 4; break;
    default: break;
  }
  if (chosen < 0) return false;
  end = points[size_t(chosen)];
  return true;
}

double MarkerLengthToWorld(int16_t pageUnits) { return PageUnitsToWorld(pageUnits / 16384.0); }

namespace {

// Where the marker at a tip with line angle L trims; false when it does not.
bool MarkerTrimPoint(const TMarkerRecord& marker, const WorldPt& tip, double L, int32_t planarRef, WorldPt* out) {
  TMarkerPointSet points;
  ComputeMarkerGeometry(points, tip.y, tip.x, marker.style, MarkerLengthToWorld(marker.markerSize),
                        marker.markerAngle, MarkerLengthToWorld(marker.secondSize), L);
  WorldPt trimmed = tip;
  if (!ChooseMarkerTrimPoint(marker, points, trimmed, planarRef)) return false;
  *out = trimmed;
  return true;
}

// The trim points of both ends of an object whose ends are (tip, L) pairs;
// false when neither end trims.
bool EndTrimPoints(ObjectHandle object, const WorldPt tips[2], const double angles[2], bool trims[2],
                   WorldPt points[2]) {
  TMarkerRecord markers[2];
  GetEffectiveBeginningMarker(object, markers[0]);
  GetEffectiveEndMarker(object, markers[1]);
  for (int i = 0; i < 2; ++i)
    trims[i] = MarkerTrimPoint(markers[i], tips[i], angles[i], GetObjectPlanarRefID(object), &points[i]);
  return trims[0] || trims[1];
}

}  // namespace

void AdjustLineEndsForMarkers(TDrawSegType& segment) {
  const ObjectHandle line = segment.Object();
  if (!HasMarkerToTrim(line)) return;
  WorldPt ends[2];
  if (!ReadNodeField(line, kLineStartOffset, &ends[0]) || !ReadNodeField(line, kLineEndOffset, &ends[1])) return;
  const double travel = std::atan2(ends[1].y - ends[0].y, ends[1].x - ends[0].x) * kDegreesPerRadian;
  const double angles[2] = {MarkerLineAngle(travel + 180), MarkerLineAngle(travel)};
  bool trims[2];
  WorldPt points[2];
  if (!EndTrimPoints(line, ends, angles, trims, points)) return;
  for (int i = 0; i < 2; ++i) {
    if (!trims[i]) continue;
    if (gCurrentViewProjection == 0 || gCurrentViewProjection == 6) MapLinePointToView(line, points[i]);
    (i == 0 ? segment.fStartPt : segment.fEndPt) = points[i];
  }
}

namespace {

// The first parameter t in 0..1 at which the curve lies at least `reach`
// from `origin` (found in steps, then narrowed by halving); -1 when it never
// does or the start already does.
double FirstParameterAtDistance(const std::function<WorldPt(double)>& curve, const WorldPt& origin, double reach) {
  if (!(reach > 0) || Distance(origin, curve(0)) >= reach) return -1;
  constexpr int kSteps = 64;
  double below = 0, above = -1;
  for (int k = 1; k <= kSteps; ++k) {
    const double t = double(k) / kSteps;
    if (Distance(origin, curve(t)) >= reach) {
      above = t;
      break;
    }
    below = t;
  }
  if (above < 0) return -1;
  for (int k = 0; k < 48; ++k) {
    const double t = (below + above) / 2;
    (Distance(origin, curve(t)) >= reach ? above : below) = t;
  }
  return above;
}

WorldPt Lerp(const WorldPt& a, const WorldPt& b, double t) {
  return WorldPt(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
}

// The signed sweep in radians from `from` to `to` about `centre`, within
// half a turn either way.
double ArcSweep(const WorldPt& centre, const WorldPt& from, const WorldPt& to) {
  const double a = std::atan2(from.y - centre.y, from.x - centre.x);
  double sweep = std::atan2(to.y - centre.y, to.x - centre.x) - a;
  while (sweep > kPi) sweep -= 2 * kPi;
  while (sweep < -kPi) sweep += 2 * kPi;
  return sweep;
}

WorldPt PointOnCircle(const WorldPt& centre, double radius, double angle) {
  return WorldPt(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
}

// A vertex of the trimmed copy: its record bytes (taken from a vertex of
// the original) with the point, flags, kind and arc radius to write.
struct TTrimVertex {
  std::array<uint8_t, kPolylineVertexSize> bytes{};
  WorldPt point;
  uint8_t flags = 0;
  uint8_t kind = kCornerVertex;
  double radius = 0;
  bool own = false;  // point, kind and radius are written over the bytes
};

// Cuts the start of an open polyline's vertex run at the vertex `first`:
// the path from that vertex is walked piece by piece (the straight lead into
// each vertex's curve, then the curve) to its first point as far from the
// vertex as the trim point. Vertices before `first` stay. `govern` holds for each vertex
// the flags of the corner that governs the span leaving it. False when the
// path never gets that far.
bool TrimRunStart(const TPolylineShape& shape, const std::vector<TTrimVertex>& in,
                  const std::vector<uint8_t>& govern, int first, const WorldPt& trimPoint,
                  std::vector<TTrimVertex>* out) {
  const int n = shape.Count();
  const WorldPt origin = shape.vertices[size_t(first)].point;
  const double reach = Distance(origin, trimPoint);
  TSimpleCalcCntrlPtCache cache;
  WorldPt from = origin;
  auto corner = [&](const WorldPt& p, int like, uint8_t flags) {
    TTrimVertex v = in[size_t(like)];
    v.point = p;
    v.flags = flags;
    v.kind = kCornerVertex;
    v.radius = 0;
    v.own = true;
    return v;
  };
  for (int k = first + 1; k < n; ++k) {
    const int kind = shape.EffectiveKind(k);
    const bool curved = kind == kBezierVertex || kind == kCubicVertex;
    const WorldPt curveStart = VertexCurveStart(shape, k, &cache);
    std::vector<TTrimVertex> cut(in.begin(), in.begin() + first);
    // The straight lead into the vertex's curve.
    const WorldPt leadFrom = from;
    const double lead =
        FirstParameterAtDistance([&](double t) { return Lerp(leadFrom, curveStart, t); }, origin, reach);
    if (lead >= 0) {
      const WorldPt at = Lerp(leadFrom, curveStart, lead);
      cut.push_back(corner(at, first, govern[size_t(k - 1)]));
      TTrimVertex kept = in[size_t(k)];
      if (curved) {
        // Its curve keeps its start and its control point: a corner at the
        // start, and a cubic vertex becomes the Bezier vertex of its control.
        if (Distance(at, curveStart) > 0) cut.push_back(corner(curveStart, k, govern[size_t(k - 1)]));
        kept.point = shape.ControlPoint(k);
        kept.kind = kBezierVertex;
        kept.own = true;
      } else if (kind == kArcVertex) {
        // A shorter leg must not shrink the arc: its radius is kept.
        kept.point = shape.vertices[size_t(k)].point;
        kept.kind = kArcVertex;
        kept.radius = ArcVertexControlPoints(shape, k, &cache).radius;
        kept.own = true;
      }
      cut.push_back(kept);
      cut.insert(cut.end(), in.begin() + k + 1, in.end());
      *out = std::move(cut);
      return true;
    }
    if (kind == kCornerVertex) {
      from = shape.vertices[size_t(k)].point;
      continue;
    }
    // The vertex's own curve.
    TCurveSpan span;
    span.start = curveStart;
    span.end = VertexCurveEnd(shape, k, &cache);
    if (kind == kArcVertex) {
      const TCalcCntrlPt c = ArcVertexControlPoints(shape, k, &cache);
      span.arc = c.radius > 0;
      span.centre = c.centre;
      span.radius = c.radius;
      span.control = shape.vertices[size_t(k)].point;
    } else {
      span.control = shape.ControlPoint(k);
    }
    // Where the curve beyond starts: a corner there keeps it when this
    // vertex's control point moves.
    const bool curveBeyond = k + 1 < n && shape.EffectiveKind(k + 1) != kCornerVertex;
    const WorldPt beyond =
        curveBeyond ? Lerp(shape.ControlPoint(k), shape.ControlPoint(k + 1), 0.5) : WorldPt();
    if ((span.arc || kind != kArcVertex) && CutCurveSegmentAtPoint(span, origin, trimPoint)) {
      cut.push_back(corner(span.start, first, govern[size_t(k)]));
      TTrimVertex rest = in[size_t(k)];
      rest.point = span.control;
      rest.kind = span.arc ? uint8_t(kArcVertex) : uint8_t(kBezierVertex);
      rest.radius = span.radius;
      rest.own = true;
      cut.push_back(rest);
      if (curveBeyond) cut.push_back(corner(beyond, k, govern[size_t(k)]));
      cut.insert(cut.end(), in.begin() + k + 1, in.end());
      *out = std::move(cut);
      return true;
    }
    from = span.end;
  }
  return false;
}

// The flags of the corner that governs the span leaving each vertex: the
// nearest corner at or before it.
std::vector<uint8_t> GoverningFlags(const TPolylineShape& shape) {
  std::vector<uint8_t> govern(size_t(shape.Count()), 0);
  uint8_t flags = shape.Count() ? shape.vertices[0].flags : 0;
  for (int k = 0; k < shape.Count(); ++k) {
    if (shape.EffectiveKind(k) == kCornerVertex) flags = shape.vertices[size_t(k)].flags;
    govern[size_t(k)] = flags;
  }
  return govern;
}

}  // namespace

ObjectHandle MakeMarkerTrimmedPolyline(ObjectHandle polyline) {
  if (!HasMarkerToTrim(polyline)) return nullptr;
  WorldPt tips[2];
  double angles[2];
  int16_t first = 0, last = 0;
  if (!GetPolylineMarkerGeometry(polyline, &angles[0], &angles[1], &tips[0], &tips[1], &first, &last, nullptr))
    return nullptr;
  bool trims[2];
  WorldPt points[2];
  if (!EndTrimPoints(polyline, tips, angles, trims, points)) return nullptr;
  TPolylineShape shape;
  if (!ReadPolylineShape(polyline, &shape) || shape.closed) return nullptr;
  const int n = shape.Count();
  if (n < 2 || first < 0 || last >= n || first >= last) return nullptr;
  std::vector<TTrimVertex> v(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const NodeRecord* node = NodeWithSize(polyline, kPolylineVerticesOffset + long(k + 1) * kPolylineVertexSize);
    if (!node) return nullptr;
    std::memcpy(v[size_t(k)].bytes.data(),
                reinterpret_cast<const uint8_t*>(node) + kPolylineVerticesOffset + long(k) * kPolylineVertexSize,
                kPolylineVertexSize);
    v[size_t(k)].flags = shape.vertices[size_t(k)].flags;
  }
  bool changed = false;
  // The far end first, on the run turned round, so that the near end's
  // index still holds.
  if (trims[1] && shape.EffectiveKind(last) == kCornerVertex) {
    TPolylineShape turned = shape;
    std::reverse(turned.vertices.begin(), turned.vertices.end());
    UpdateCubicVertices(turned, 5);
    const std::vector<uint8_t> forward = GoverningFlags(shape);
    std::vector<uint8_t> govern(forward.rbegin(), forward.rend());
    // Turned round, a span is governed by the corner after it: the flags
    // that the inserted corners take are those of the forward spans.
    std::vector<TTrimVertex> in(v.rbegin(), v.rend()), out;
    for (size_t k = 0; k + 1 < govern.size(); ++k) govern[k] = forward[forward.size() - 2 - k];
    if (TrimRunStart(turned, in, govern, n - 1 - last, points[1], &out)) {
      const uint8_t lastFlags = v[size_t(last)].flags;
      v.assign(out.rbegin(), out.rend());
      v.back().flags = lastFlags;
      changed = true;
    }
  }
  if (trims[0] && shape.EffectiveKind(first) == kCornerVertex) {
    // The shape again, from the vertices as they now stand.
    TPolylineShape now;
    for (const TTrimVertex& t : v) {
      TPolylineVertexRecord r;
      std::memcpy(&r.point, t.bytes.data(), sizeof r.point);
      r.kind = t.bytes[17];
      if (t.own) {
        r.point = t.point;
        r.kind = t.kind;
      }
      r.flags = t.flags;
      r.control = r.point;
      if (r.kind == kArcVertex) {
        if (t.own) {
          r.radius = t.radius;
        } else {
          std::memcpy(&r.radius, t.bytes.data() + kPolylineSecondPointOffset, sizeof r.radius);
          if (!std::isfinite(r.radius) || r.radius < 0) r.radius = 0;
        }
      }
      now.vertices.push_back(r);
    }
    UpdateCubicVertices(now, 5);
    std::vector<TTrimVertex> out;
    if (TrimRunStart(now, v, GoverningFlags(now), first, points[0], &out)) {
      v = std::move(out);
      changed = true;
    }
  }
  if (!changed) return nullptr;
  ObjectHandle copy = DuplicateObject(polyline);
  if (!copy) return nullptr;
  const int m = int(v.size());
  if (!ResizeLockedHandle(copy, kPolylineVerticesOffset + long(m) * kPolylineVertexSize)) {
    DisposeObjectTree(copy);
    return nullptr;
  }
  WriteNodeField(copy, kPolylineCountOffset, int16_t(m));
  for (int k = 0; k < m; ++k) {
    TTrimVertex& t = v[size_t(k)];
    if (t.own) {
      std::memcpy(t.bytes.data(), &t.point, sizeof t.point);
      t.bytes[17] = t.kind;
      std::memset(t.bytes.data() + kPolylineSecondPointOffset, 0, sizeof(WorldPt));
      if (t.kind == kArcVertex)
        std::memcpy(t.bytes.data() + kPolylineSecondPointOffset, &t.radius, sizeof t.radius);
    }
    t.bytes[16] = t.flags;
    std::memcpy(reinterpret_cast<uint8_t*>(NodeOf(copy)) + kPolylineVerticesOffset + long(k) * kPolylineVertexSize,
                t.bytes.data(), kPolylineVertexSize);
  }
  return copy;
}

bool CutCurveSegmentAtPoint(TCurveSpan& span, const WorldPt& origin, const WorldPt& at) {
  const double reach = Distance(origin, at);
  if (!span.arc) {
    const WorldPt s = span.start, c = span.control, e = span.end;
    const auto curve = [&](double t) {
      const double u = 1 - t;
      return WorldPt(u * u * s.x + 2 * u * t * c.x + t * t * e.x, u * u * s.y + 2 * u * t * c.y + t * t * e.y);
    };
    const double t = FirstParameterAtDistance(curve, origin, reach);
    if (t < 0) return false;
    span.start = curve(t);
    span.control = Lerp(c, e, t);
    return true;
  }
  if (!(span.radius > 0)) return false;
  const double from = std::atan2(span.start.y - span.centre.y, span.start.x - span.centre.x);
  const double sweep = ArcSweep(span.centre, span.start, span.end);
  const auto curve = [&](double t) { return PointOnCircle(span.centre, span.radius, from + t * sweep); };
  const double t = FirstParameterAtDistance(curve, origin, reach);
  if (t < 0) return false;
  const double half = sweep * (1 - t) / 2;
  span.start = curve(t);
  span.control = PointOnCircle(span.centre, span.radius / std::cos(half), from + t * sweep + half);
  return true;
}

ObjectHandle MakeMarkerTrimmedPolygon(ObjectHandle polygon) {
  if (!HasMarkerToTrim(polygon)) return nullptr;
  const int n = GetObjectVertexCount(polygon);
  if (n < 2) return nullptr;
  std::vector<WorldPt> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    if (!ReadNodeField(polygon, kPolygonVerticesOffset + long(i) * kPolygonVertexSize, &v[size_t(i)])) return nullptr;
  // The marker of each end points back along its edge.
  const WorldPt tips[2] = {v.front(), v.back()};
  const double angles[2] = {
      MarkerLineAngle(AngleOf(v[1], v[0])),
      MarkerLineAngle(AngleOf(v[size_t(n) - 2], v.back())),
  };
  bool trims[2];
  WorldPt points[2];
  if (!EndTrimPoints(polygon, tips, angles, trims, points)) return nullptr;
  // Vertices that lie nearer to the end than its trim point are passed by
  // the trim and go; two vertices always stay.
  if (trims[1]) {
    const double reach = Distance(v.back(), points[1]);
    while (v.size() > 2 && Distance(v.back(), v[v.size() - 2]) < reach) v.erase(v.end() - 2);
    v.back() = points[1];
  }
  if (trims[0]) {
    const double reach = Distance(v.front(), points[0]);
    while (v.size() > 2 && Distance(v.front(), v[1]) < reach) v.erase(v.begin() + 1);
    v.front() = points[0];
  }
  ObjectHandle copy = DuplicateObject(polygon);
  if (!copy) return nullptr;
  WriteNodeField(copy, kPolygonCountOffset, int16_t(v.size()));
  for (size_t i = 0; i < v.size(); ++i)
    WriteNodeField(copy, kPolygonVerticesOffset + long(i) * kPolygonVertexSize, v[i]);
  return copy;
}

ObjectHandle MakeMarkerTrimmedArc(ObjectHandle arc) {
  if (!HasMarkerToTrim(arc)) return nullptr;
  ArcGeometry g;
  if (!GetArcObjectDefinition(arc, &g) || !g.IsValid() || g.IsFullCircle()) return nullptr;
  // The markers run clockwise: the beginning marker sits on the arc's end
  // point, the end marker on its start point. Each points back along the
  // arc: along the tangent that leans towards the arc's middle.
  const WorldPt tips[2] = {g.fEnd, g.fStart};
  const WorldPt middle = g.GetMidPoint();
  double angles[2];
  for (int i = 0; i < 2; ++i) {
    const WorldPt radial(tips[i].x - g.fCenter.x, tips[i].y - g.fCenter.y);
    WorldPt back(-radial.y, radial.x);
    if (back.x * (middle.x - tips[i].x) + back.y * (middle.y - tips[i].y) < 0) back = WorldPt(radial.y, -radial.x);
    angles[i] = MarkerLineAngle(AngleOf(back, WorldPt(0, 0)));
  }
  bool trims[2];
  WorldPt points[2];
  if (!EndTrimPoints(arc, tips, angles, trims, points)) return nullptr;
  ArcGeometry trimmed = g;
  if (trims[0] && !trimmed.SetByCenterStartEndDirection(g.fCenter, trimmed.fStart, points[0])) return nullptr;
  if (trims[1] && !trimmed.SetByCenterStartDirectionEnd(g.fCenter, points[1], trimmed.fEnd)) return nullptr;
  ObjectHandle copy = DuplicateObject(arc);
  if (!copy) return nullptr;
  if (!SetArcObjectDefinition(copy, trimmed, true)) {
    DisposeObjectTree(copy);
    return nullptr;
  }
  return copy;
}
