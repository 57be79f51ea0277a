#include "drawing/curves/LineGeometry.h"

#include "drawing/curves/WorldPredicates.h"
#include "drawing/engine/PlanRotation.h"
#include "foundation/values/WorldToScreen.h"
#include "host/toolbox/MemoryManager.h"
#include "model/objects/TypedCreators.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

void IntersectLineSegments2D(const WorldPt& p1, const WorldPt& p2, const WorldPt& q1, const WorldPt& q2,
                             bool* onBoth, bool* parallel, WorldPt* point) {
  const WorldPt dP = p2 - p1, dQ = q2 - q1;
  const double a = (p1.y - p2.y) * dQ.x;
  const double b = (p1.x - p2.x) * dQ.y;
  // Two slopes that never compare equal when either line is vertical.
  double h = 1, g = 11;
  if (dP.x != 0 && dQ.x != 0) {
    h = dP.y / dP.x;
    g = dQ.y / dQ.x;
  }
  if (parallel) *parallel = false;
  if (IsNearlyEqual(a, b) || IsNearlyEqual(h, g)) {
    if (onBoth) *onBoth = false;
    if (parallel) *parallel = true;
    return;
  }
  const double den = a - b;
  double tQ = (dP.x * (p1.y - q1.y) - dP.y * (p1.x - q1.x)) / den;
  double tP = ((p1.y - q1.y) * dQ.x - (p1.x - q1.x) * dQ.y) / den;
  WorldPt pt;
  if (p2.x == p1.x) {
    // A vertical P: the point's x is exactly P's, and its parameter along P
    // is only needed to say "inside".
    pt = WorldPt(p1.x, q1.y + tQ * dQ.y);
    if (IsPointInSegmentBox(pt, p1, p2)) tP = 0.5;
  } else if (q2.x == q1.x) {
    pt = WorldPt(q1.x, p1.y + tP * dP.y);
    if (IsPointInSegmentBox(pt, q1, q2)) tQ = 0.5;
  } else {
    pt = p1 + dP * tP;
  }
  if (point) *point = pt;
  if (onBoth)
    *onBoth = (tQ > 0 || IsNearlyEqual(tQ, 0.0)) && IsLessOrNearlyEqual(tQ, 1) && IsGreaterOrNearlyEqual(tP, 0) &&
              IsLessOrNearlyEqual(tP, 1);
}

bool IntersectAxisParallelSegments(const WorldPt& p1, const WorldPt& p2, const WorldPt& q1, const WorldPt& q2,
                                   bool* onBoth, bool* parallel, WorldPt* point) {
  const bool pv = IsNearlyEqual(p1.x, p2.x), ph = IsNearlyEqual(p1.y, p2.y);
  const bool qv = IsNearlyEqual(q1.x, q2.x), qh = IsNearlyEqual(q1.y, q2.y);
  bool on = false;
  WorldPt pt(0, 0);
  if (pv && qh) {
    on = IsBetweenWithTolerance(q1.y, p1.y, p2.y) && IsBetweenWithTolerance(p1.x, q1.x, q2.x);
    pt = WorldPt(p1.x, q1.y);
  }
  if (ph && qv) {
    on = IsBetweenWithTolerance(q1.x, p1.x, p2.x) && IsBetweenWithTolerance(p1.y, q1.y, q2.y);
    pt = WorldPt(q1.x, p1.y);
  }
  if (parallel) *parallel = (pv && qv) || (ph && qh);
  if (onBoth) *onBoth = on;
  if (point) *point = pt;
  return (pv || ph) && (qv || qh);
}

void IntersectSegments2D(const WorldPt& p1, const WorldPt& p2, const WorldPt& q1, const WorldPt& q2,
                         bool* onBoth, bool* parallel, WorldPt* point) {
  WorldPt temp(kUnsetCoord, kUnsetCoord);
  bool on = false, par = false;
  if (!IntersectAxisParallelSegments(p1, p2, q1, q2, &on, &par, &temp))
    IntersectLineSegments2D(p1, p2, q1, q2, &on, &par, &temp);
  if (onBoth) *onBoth = on;
  if (parallel) *parallel = par;
  if (!par && point) *point = temp;
}

bool LineSlopeIntercept(const WorldPt& a, const WorldPt& b, bool* vertical, double* intercept, double* slope) {
  const bool v = IsNearlyEqual(a.x, b.x);
  if (vertical) *vertical = v;
  if (v) return !IsNearlyEqual(a.y, b.y);
  double m = 0, k = a.y;
  if (!IsNearlyEqual(a.y, b.y)) {
    m = (a.y - b.y) / (a.x - b.x);
    k = a.y - m * a.x;
  }
  if (slope) *slope = m;
  if (intercept) *intercept = k;
  return true;
}

double SignedDistanceToLine(const WorldPt& p, const WorldPt& a, const WorldPt& b) {
  bool vertical = false;
  double k = 0, m = 0;
  if (!LineSlopeIntercept(a, b, &vertical, &k, &m)) return WorldPtDistance(p, a);
  if (vertical) return p.x - a.x;
  return (p.y - m * p.x - k) / std::sqrt(m * m + 1);
}

void OffsetPointAlongAndAcross(WorldPt* point, const WorldPt& base, const WorldPt& direction, double width,
                               bool rightSide, double along) {
  if (!point) return;
  point->Set(kUnsetCoord, kUnsetCoord);
  const WorldPt n = direction.Perpendicular(rightSide);
  *point = base + direction * along + n * (width / 2);
}

bool IsPointOnSegmentAlongAxis(double w, double w1, double w2, double t, double t1, double t2) {
  if (!IsBetweenWithTolerance(t, t1, t2) || !IsBetweenWithTolerance(w, w1, w2)) return false;
  return IsNearlyEqual(w, w1 + (w2 - w1) / (t2 - t1) * (t - t1));
}

bool IsPointOnSegment(const WorldPt& a, const WorldPt& p, const WorldPt& b) {
  if (IsNearlyEqual(a.x, b.x) && IsNearlyEqual(a.y, b.y)) return IsNearlyEqual(p, a);
  if (std::fabs(a.x - b.x) >= std::fabs(a.y - b.y)) return IsPointOnSegmentAlongAxis(p.y, a.y, b.y, p.x, a.x, b.x);
  return IsPointOnSegmentAlongAxis(p.x, a.x, b.x, p.y, a.y, b.y);
}

bool IsNearSegmentAlongAxis(double w, double w1, double w2, double t, double t1, double t2, double tolerance) {
  if (!IsBetweenWithTolerance(t, t1, t2)) return false;
  if (t1 != t2) return std::fabs(w - (w1 + (w2 - w1) / (t2 - t1) * (t - t1))) <= tolerance;
  return w >= std::min(w1, w2) - tolerance && w <= std::max(w1, w2) + tolerance;
}

bool IsPointNearSegment(const WorldPt& a, const WorldPt& b, const WorldPt& p, double tolerance) {
  if (std::fabs(a.x - b.x) >= std::fabs(a.y - b.y)) return IsNearSegmentAlongAxis(p.y, a.y, b.y, p.x, a.x, b.x, tolerance);
  return IsNearSegmentAlongAxis(p.x, a.x, b.x, p.y, a.y, b.y, tolerance);
}

bool ScreenPointNearSegment(int16_t p, int16_t p1, int16_t p2, int16_t q, int16_t q1, int16_t q2,
                            int16_t tolerance) {
  if (!ShortIsBetween(q, q1, q2)) return false;
  if (q1 != q2) {
    const long expected = p1 + long(p2 - p1) * long(q - q1) / long(q2 - q1);
    return std::labs(long(p) - expected) <= tolerance;
  }
  return p >= std::min(p1, p2) - tolerance && p <= std::max(p1, p2) + tolerance;
}

bool ScreenPointNearWorldSegment(const WorldPt& a, const WorldPt& b, Point16 s, int16_t tolerance) {
  WorldPt ra = a, rb = b;
  PlanRotationTransformPoint(ra);
  PlanRotationTransformPoint(rb);
  Point16 sa, sb;
  if (!WorldSegmentToScreenChecked(ra, rb, sa, sb)) return false;
  if (std::abs(sa.h - sb.h) >= std::abs(sa.v - sb.v)) return ScreenPointNearSegment(s.v, sa.v, sb.v, s.h, sa.h, sb.h, tolerance);
  return ScreenPointNearSegment(s.h, sa.h, sb.h, s.v, sa.v, sb.v, tolerance);
}

bool SegmentsAreCollinear(const WorldPt& a1, const WorldPt& a2, const WorldPt& b1, const WorldPt& b2) {
  auto allNear = [](double u, double v, double w, double z) {
    return IsNearlyEqual(u, v) && IsNearlyEqual(u, w) && IsNearlyEqual(u, z) && IsNearlyEqual(v, w) &&
           IsNearlyEqual(v, z) && IsNearlyEqual(w, z);
  };
  if (allNear(a1.x, a2.x, b1.x, b2.x) || allNear(a1.y, a2.y, b1.y, b2.y)) return true;
  WorldPt pts[4] = {a1, a2, b1, b2};
  std::stable_sort(pts, pts + 4, [](const WorldPt& u, const WorldPt& v) { return u.x < v.x; });
  return IsPointOnSegment(pts[0], pts[1], pts[3]) && IsPointOnSegment(pts[0], pts[2], pts[3]);
}

bool SegmentTouchesRect(const WorldPt& p, WorldPt r, const WorldRect& rect, bool toCentre) {
  if (toCentre) {
    WorldPt u = r - p;
    u.Normalize();
    const WorldPt c = rect.Center() - p;
    r = p + u * (c.x * u.x + c.y * u.y);
  }
  if (rect.ContainsPoint(p) || rect.ContainsPoint(r)) return true;
  if (std::fabs(p.x - r.x) >= std::fabs(p.y - r.y)) {
    const double tol = rect.Height() / 2, cy = (rect.Top() + rect.Bottom()) / 2;
    return IsNearSegmentAlongAxis(cy, p.y, r.y, rect.Left(), p.x, r.x, tol) ||
           IsNearSegmentAlongAxis(cy, p.y, r.y, rect.Right(), p.x, r.x, tol);
  }
  const double tol = rect.Width() / 2, cx = (rect.Left() + rect.Right()) / 2;
  return IsNearSegmentAlongAxis(cx, p.x, r.x, rect.Top(), p.y, r.y, tol) ||
         IsNearSegmentAlongAxis(cx, p.x, r.x, rect.Bottom(), p.y, r.y, tol);
}

namespace {

int PolygonCount(ObjectHandle polygon) {
  const int type = GetNodeType(polygon);
  if (type != kPolyNode && type != kFreehandNode) return 0;
  int16_t count = 0;
  if (!ReadNodeField(polygon, kPolygonCountOffset, &count) || count < 0) return 0;
  return count;
}

bool PolygonClosed(ObjectHandle polygon) {
  uint16_t flags = 0;
  return ReadNodeField(polygon, kPolygonFlagsOffset, &flags) && (flags & 0x0100);
}

}  // namespace

bool PolygonVertexAt(WorldPt* out, ObjectHandle polygon, int index) {
  if (!out || index < 1 || index > PolygonCount(polygon)) return false;
  return ReadNodeField(polygon, kPolygonVerticesOffset + long(index - 1) * kPolygonVertexSize, out);
}

bool IsPointInPolygonWithTolerance(PolygonVertexFn vertex, int count, Point16, const WorldPt& p, bool pickMode,
                                   bool closed, double tolerance, ObjectHandle object) {
  if (!vertex) vertex = &PolygonVertexAt;
  if (count < 1) return false;
  auto at = [&](int i) {
    WorldPt v(0, 0);
    vertex(&v, object, i);
    return v;
  };
  if (pickMode) {
    bool hit = false;
    int first = closed ? 1 : 2;
    WorldPt prev = closed ? at(count) : at(1);
    for (int i = first; i <= count; ++i) {
      const WorldPt cur = at(i);
      if (IsBetweenWithTolerance(p.x, prev.x, cur.x) || IsBetweenWithTolerance(p.y, prev.y, cur.y))
        hit = IsPointNearSegment(prev, cur, p, tolerance) || hit;
      prev = cur;
    }
    return hit;
  }
  WorldPt prev = at(count);
  TAxisComparison prevFlags = CompareWorldPtsPerAxis(prev, p);
  int crossings = 0;
  for (int i = 1; i <= count; ++i) {
    const WorldPt cur = at(i);
    const TAxisComparison curFlags = CompareWorldPtsPerAxis(cur, p);
    if (IsBetweenWithTolerance(p.x, cur.x, prev.x) && IsPointOnSegment(cur, p, prev)) return true;
    if (curFlags.yAtOrAbove != prevFlags.yAtOrAbove) {
      if (curFlags.xAtOrRight != prevFlags.xAtOrRight) {
        const double x = prev.x + (p.y - prev.y) * (cur.x - prev.x) / (cur.y - prev.y);
        if (x >= p.x) ++crossings;
      } else if (curFlags.xAtOrRight) {
        if (p.x == cur.x && p.x == prev.x) return false;
        ++crossings;
      }
    }
    prev = cur;
    prevFlags = curFlags;
  }
  return (crossings & 1) != 0;
}

PolygonEdgeWalker::PolygonEdgeWalker(ObjectHandle node) {
  count = PolygonCount(node);
  if (count == 0) return;
  polygon = node;
  if (PolygonClosed(node)) {
    index = count;  // the closing edge first
    next = 1;
  } else {
    index = 1;
    next = 2;
  }
}

bool PolygonEdgeWalker::Next() {
  if (!polygon || next > count || next < 1) return false;
  PolygonVertexAt(&from, polygon, index);
  PolygonVertexAt(&to, polygon, next);
  index = next;
  ++next;
  return true;
}

bool IsPointNearPolygonEdges(const WorldPt& p, ObjectHandle polygon, double tolerance) {
  PolygonEdgeWalker walker(polygon);
  while (walker.Next()) {
    if (IsBetweenWithTolerance(p.x, walker.from.x, walker.to.x) ||
        IsBetweenWithTolerance(p.y, walker.from.y, walker.to.y)) {
      if (IsPointNearSegment(walker.from, walker.to, p, tolerance)) return true;
    }
  }
  return false;
}

namespace {
constexpr long kHandleListHeader = 4;
constexpr long kHandleListPointSize = 16;
}  // namespace

void AppendPointToHandleList(const WorldPt& point, Handle* list) {
  if (!list) return;
  if (!*list) {
    Handle h = NewHandle(100);
    if (!h) return;
    std::memset(*h, 0, 100);
    int16_t one = 1;
    std::memcpy(*h + 2, &one, 2);
    std::memcpy(*h + kHandleListHeader, &point, sizeof point);
    *list = h;
    return;
  }
  int16_t count = 0;
  std::memcpy(&count, **list + 2, 2);
  // A 16-bit count: the list stops growing at its largest value instead of
  // wrapping and writing over earlier points or outside the block.
  if (count < 0 || count >= kMaxHandleListPoints) return;
  const long newCount = long(count) + 1;
  const long needed = kHandleListHeader + kHandleListPointSize * newCount;
  if (GetHandleSize(*list) < needed) {
    SetHandleSize(*list, kHandleListPointSize * newCount + 102);
    if (MemError() != 0 || GetHandleSize(*list) < needed) return;
  }
  std::memcpy(**list + kHandleListHeader + kHandleListPointSize * (newCount - 1), &point, sizeof point);
  const int16_t stored = int16_t(newCount);
  std::memcpy(**list + 2, &stored, 2);
}

int HandleListPointCount(Handle list) {
  if (!list || GetHandleSize(list) < kHandleListHeader) return 0;
  int16_t count = 0;
  std::memcpy(&count, *list + 2, 2);
  const long fits = (GetHandleSize(list) - kHandleListHeader) / kHandleListPointSize;
  return count < 0 ? 0 : int(std::min<long>(count, fits));
}

WorldPt HandleListPoint(Handle list, int index) {
  WorldPt p(kUnsetCoord, kUnsetCoord);
  if (index < 0 || index >= HandleListPointCount(list)) return p;
  std::memcpy(&p, *list + kHandleListHeader + kHandleListPointSize * index, sizeof p);
  return p;
}
