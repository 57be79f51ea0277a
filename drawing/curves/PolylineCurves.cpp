#include "drawing/curves/PolylineCurves.h"

#include "model/objects/ArcPolyline.h"
#include "model/objects/PolylineVertices.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Legs closer to straight (or to folding back) than this carry no arc.
constexpr double kStraightAngle = 1e-9;

WorldPt Midpoint(const WorldPt& a, const WorldPt& b) { return WorldPt((a.x + b.x) / 2, (a.y + b.y) / 2); }

// Where the leg from the vertex towards a neighbour ends for the vertex's
// curve: the neighbour itself when it is a corner, else the leg's midpoint.
WorldPt LegEnd(const TPolylineShape& s, int index, int neighbour) {
  const WorldPt other = s.ControlPoint(neighbour);
  if (s.EffectiveKind(neighbour) == kCornerVertex) return other;
  return Midpoint(other, s.ControlPoint(index));
}

TCalcCntrlPt ComputeArcControlPoints(const TPolylineShape& s, int index) {
  const TPolylineVertexRecord& v = s.vertices[size_t(index)];
  const WorldPt p = v.point;
  TCalcCntrlPt c;
  c.centre = c.tangent1 = c.tangent2 = p;
  const WorldPt a = LegEnd(s, index, s.Wrap(index - 1));
  const WorldPt b = LegEnd(s, index, s.Wrap(index + 1));
  const double la = WorldPtDistance(a, p), lb = WorldPtDistance(b, p);
  if (!(la > 0) || !(lb > 0)) return c;
  const WorldPt u = (a - p) * (1 / la), w = (b - p) * (1 / lb);
  const double angle = std::acos(std::clamp(u.x * w.x + u.y * w.y, -1.0, 1.0));
  if (angle < kStraightAngle || angle > kPi - kStraightAngle) return c;
  const double half = angle / 2;
  const double shorter = std::min(la, lb);
  double d = v.radius > 0 ? v.radius / std::tan(half) : shorter;
  if (d > shorter) d = shorter;
  c.radius = d * std::tan(half);
  c.tangentDistance = d;
  c.halfAngle = half;
  c.tangent1 = p + u * d;
  c.tangent2 = p + w * d;
  const WorldPt bisector = (u + w) * (1 / std::hypot(u.x + w.x, u.y + w.y));
  c.centre = p + bisector * (c.radius / std::sin(half));
  return c;
}

WorldPt CurveEndToward(const TPolylineShape& s, int index, int neighbour, TCalcCntrlPtCache* cache, bool start) {
  switch (s.EffectiveKind(index)) {
    case kBezierVertex:
    case kCubicVertex: return LegEnd(s, index, neighbour);
    case kArcVertex: {
      const TCalcCntrlPt c = ArcVertexControlPoints(s, index, cache);
      return start ? c.tangent1 : c.tangent2;
    }
    default: return s.vertices[size_t(index)].point;
  }
}

}  // namespace

int TPolylineShape::Wrap(int index) const { return WrapVertexIndex(Count(), index); }

int TPolylineShape::EffectiveKind(int index) const {
  const int n = Count();
  if (index < 0 || index >= n) return kCornerVertex;
  if (!closed && (index == 0 || index == n - 1)) return kCornerVertex;
  return vertices[size_t(index)].kind;
}

WorldPt TPolylineShape::ControlPoint(int index) const {
  const TPolylineVertexRecord& v = vertices[size_t(index)];
  return EffectiveKind(index) == kCubicVertex ? v.control : v.point;
}

bool ReadPolylineShape(ObjectHandle polyline, TPolylineShape* out) {
  *out = TPolylineShape();
  if (GetNodeType(polyline) != kPolylineNode) return false;
  const int n = GetPolylineVertexCount(polyline);
  out->vertices.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    PolylineVertex v;
    GetPolylineVertex(polyline, i, &v);
    TPolylineVertexRecord& r = out->vertices[size_t(i)];
    r.point = v.point;
    r.flags = v.flags;
    r.kind = v.kind;
    r.control = v.point;
    if (v.kind == kArcVertex) {
      ReadNodeField(polyline, kPolylineVerticesOffset + i * kPolylineVertexSize + kPolylineSecondPointOffset,
                    &r.radius);
      if (!std::isfinite(r.radius) || r.radius < 0) r.radius = 0;
    }
  }
  out->closed = IsPolylineClosed(polyline);
  UpdateCubicVertices(*out, 5);
  return true;
}

void UpdateCubicVertices(TPolylineShape& shape, int passes) {
  const int n = shape.Count();
  for (int pass = 0; pass < passes; ++pass) {
    bool any = false;
    for (int i = 0; i < n; ++i) {
      if (shape.EffectiveKind(i) != kCubicVertex) continue;
      any = true;
      // The quadratic from S over c to E passes its middle through the
      // vertex when c = 2 p - (S + E) / 2.
      const WorldPt s = LegEnd(shape, i, shape.Wrap(i - 1));
      const WorldPt e = LegEnd(shape, i, shape.Wrap(i + 1));
      const WorldPt p = shape.vertices[size_t(i)].point;
      shape.vertices[size_t(i)].control = WorldPt(2 * p.x - (s.x + e.x) / 2, 2 * p.y - (s.y + e.y) / 2);
    }
    if (!any) return;
  }
}

bool TSimpleCalcCntrlPtCache::GetControlPoints(int16_t index, TCalcCntrlPt* out) const {
  for (const Entry& e : fEntries) {
    if (e.index == index && index >= 0) {
      *out = e.points;
      return true;
    }
  }
  return false;
}

void TSimpleCalcCntrlPtCache::PutControlPoints(int16_t index, const TCalcCntrlPt& points) {
  for (Entry& e : fEntries) {
    if (e.index == index) {
      e.points = points;
      return;
    }
  }
  fEntries[fCursor] = Entry{points, index};
  fCursor = int16_t(1 - fCursor);
}

void TSimpleCalcCntrlPtCache::Clear() {
  fEntries[0].index = fEntries[1].index = -1;
  fCursor = 0;
}

TCalcCntrlPt ArcVertexControlPoints(const TPolylineShape& shape, int index, TCalcCntrlPtCache* cache) {
  TCalcCntrlPt c;
  if (cache && cache->GetControlPoints(int16_t(index), &c)) return c;
  c = ComputeArcControlPoints(shape, index);
  if (cache) cache->PutControlPoints(int16_t(index), c);
  return c;
}

WorldPt VertexCurveStart(const TPolylineShape& shape, int index, TCalcCntrlPtCache* cache) {
  if (index < 0 || index >= shape.Count()) return WorldPt();
  return CurveEndToward(shape, index, shape.Wrap(index - 1), cache, true);
}

WorldPt VertexCurveEnd(const TPolylineShape& shape, int index, TCalcCntrlPtCache* cache) {
  if (index < 0 || index >= shape.Count()) return WorldPt();
  return CurveEndToward(shape, index, shape.Wrap(index + 1), cache, false);
}
