#include "model/geometry/WorldGeometry.h"

#include "foundation/memory/ByteAccess.h"

#include "model/geometry/Transform.h"

#include <algorithm>
#include <cstring>
#include <numbers>

bool DoublesDiffer(double a, double b) {
  return !DoublesNearlyEqual(a, b, 1e-13);
}

int32_t RoundToLong(double x) {
  if (x > 2147483647.0) return 2147483647;
  if (x < -2147483647.0) return -2147483647;
  if (x > 0) return static_cast<int32_t>(x + 0.5);
  if (x < 0) return static_cast<int32_t>(x - 0.5);
  return 0;  // zero and NaN
}

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kAngleTolerance = 1e-8;

// Brings an angle into [0, 2 pi], taking a value within the tolerance of
// 2 pi as 0.
double NormalizedAngle(double a) {
  // Large angles would take many steps; fmod gives the same result for them.
  if (std::fabs(a) > 1000.0 * kTwoPi) a = std::fmod(a, kTwoPi);
  while (a < 0) a += kTwoPi;
  while (a > kTwoPi) a -= kTwoPi;
  if (std::fabs(a - kTwoPi) <= kAngleTolerance) a = 0;
  return a;
}

}  // namespace

bool AnglesNearlyEqual(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  return std::fabs(NormalizedAngle(a) - NormalizedAngle(b)) <= kAngleTolerance;
}

bool NearlyEqualRelative(double a, double b) {
  constexpr double kRelative = 1e-6;
  const double diff = std::fabs(a - b);
  if (a == 0 || b == 0) return diff <= kRelative;
  return diff <= kRelative * std::max(std::fabs(a), std::fabs(b));
}

// ---------------------------------------------------------------------------

void WorldPt::Normalize() {
  if (IsNearlyZero()) return;
  const double len = Length();
  x /= len;
  y /= len;
}

void CrossProduct(const WorldPt3& a, const WorldPt3& b, WorldPt3& result) {
  const WorldPt3 r(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  result = r;
}

// ---------------------------------------------------------------------------

void WorldRect::SetCorners(const WorldPt& p, const WorldPt& q) {
  top = std::max(p.y, q.y);
  bottom = std::min(p.y, q.y);
  left = std::min(p.x, q.x);
  right = std::max(p.x, q.x);
}

WorldPt WorldRect::Center() const {
  if (IsEmpty()) return WorldPt(0, 0);
  return WorldPt((left + right) / 2, (top + bottom) / 2);
}

void WorldRect::Offset(const WorldPt& d) {
  if (IsEmpty()) return;
  left += d.x;
  right += d.x;
  top += d.y;
  bottom += d.y;
}

void WorldRect::Unite(const WorldRect& other) {
  if (other.IsEmpty()) return;
  if (IsEmpty()) {
    *this = other;
    return;
  }
  left = std::min(left, other.left);
  bottom = std::min(bottom, other.bottom);
  top = std::max(top, other.top);
  right = std::max(right, other.right);
}

void WorldRect::UniteWithPoint(const WorldPt& p) {
  if (IsEmpty()) {
    top = bottom = p.y;
    left = right = p.x;
    return;
  }
  left = std::min(left, p.x);
  right = std::max(right, p.x);
  bottom = std::min(bottom, p.y);
  top = std::max(top, p.y);
}

void WorldRect::Intersect(const WorldRect& other) {
  if (IsEmpty() || other.IsEmpty()) {
    SetEmpty();
    return;
  }
  left = std::max(left, other.left);
  right = std::min(right, other.right);
  bottom = std::max(bottom, other.bottom);
  top = std::min(top, other.top);
  if (IsEmpty()) SetEmpty();
}

bool WorldRect::IsNearlyEqual(const WorldRect& other) const {
  if (IsEmpty()) return other.IsEmpty();
  if (other.IsEmpty()) return false;
  return ::IsNearlyEqual(top, other.top) && ::IsNearlyEqual(left, other.left) &&
         ::IsNearlyEqual(bottom, other.bottom) && ::IsNearlyEqual(right, other.right);
}

bool WorldRect::ContainsPoint(const WorldPt& p) const {
  if (IsEmpty()) return false;
  return IsGreaterOrNearlyEqual(p.x, left) && IsLessOrNearlyEqual(p.x, right) &&
         IsGreaterOrNearlyEqual(p.y, bottom) && IsLessOrNearlyEqual(p.y, top);
}

bool WorldRect::Intersects(const WorldRect& o) const {
  if (IsEmpty() || o.IsEmpty()) return false;
  return IsGreaterOrNearlyEqual(top, o.bottom) && IsGreaterOrNearlyEqual(right, o.left) &&
         IsLessOrNearlyEqual(left, o.right) && IsLessOrNearlyEqual(bottom, o.top);
}

bool WorldRect::OverlapsStrictly(const WorldRect& o) const {
  if (IsEmpty() || o.IsEmpty()) return false;
  return DefinitelyGreater(top, o.bottom) && DefinitelyGreater(right, o.left) && DefinitelyLess(left, o.right) &&
         DefinitelyLess(bottom, o.top);
}

bool WorldRect::Contains(const WorldRect& o) const {
  if (IsEmpty() || o.IsEmpty()) return false;
  return IsLessOrNearlyEqual(left, o.left) && IsGreaterOrNearlyEqual(right, o.right) &&
         IsLessOrNearlyEqual(bottom, o.bottom) && IsGreaterOrNearlyEqual(top, o.top);
}

void WorldRect::IntersectWith(const WorldRect& o) {
  if (!Intersects(o)) {
    SetEmpty();
    return;
  }
  top = std::min(top, o.top);
  left = std::max(left, o.left);
  bottom = std::max(bottom, o.bottom);
  right = std::min(right, o.right);
  // Rectangles that only touch within the tolerance leave a flat result.
  if (top < bottom) top = bottom;
  if (left > right) right = left;
}

bool WorldRect::IsInvertedBeyondTolerance() const {
  if (bottom > top && !::IsNearlyEqual(top, bottom)) return true;
  return left > right && !::IsNearlyEqual(right, left);
}

void WorldRect::Inset(double dx, double dy) {
  if (IsEmpty()) return;
  left += dx;
  right -= dx;
  bottom += dy;
  top -= dy;
}

WorldRect& WorldRect::Scale(double factor) {
  if (!IsEmpty()) {
    top *= factor;
    left *= factor;
    bottom *= factor;
    right *= factor;
  }
  return *this;
}

void WorldRect::SetAroundPoint(const WorldPt& centre, double h) {
  const double a = std::fabs(h);
  top = centre.y + a;
  left = centre.x - a;
  bottom = centre.y - a;
  right = centre.x + a;
}

double WorldPt::AngleFrom(const WorldPt& origin) const {
  const double dx = x - origin.x, dy = y - origin.y;
  if (::IsNearlyEqual(dx, 0.0) && ::IsNearlyEqual(dy, 0.0)) return 0;
  return std::atan2(dy, dx) * 57.29577951308232;
}

// ---------------------------------------------------------------------------

namespace {

// One axis of a box spanned by two values. Values that are nearly equal but
// not exactly so are still ordered, so that a box flat on this axis never
// comes out empty through rounding noise.
void SpanAxis(double p, double q, double& high, double& low) {
  high = std::max(p, q);
  low = std::min(p, q);
}

// One axis of an ordered box: q high and p low when q is not below p; the
// axis is left alone when p exceeds q beyond the tolerance.
void OrderedAxis(double p, double q, double& high, double& low) {
  if (q >= p) {
    high = q;
    low = p;
  } else if (IsNearlyEqual(p, q)) {
    high = p;
    low = q;
  }
}

}  // namespace

void WorldCube::SetCorners(const WorldPt3& p, const WorldPt3& q) {
  SpanAxis(p.x, q.x, high.x, low.x);
  SpanAxis(p.y, q.y, high.y, low.y);
  SpanAxis(p.z, q.z, high.z, low.z);
}

void WorldCube::SetOrderedCorners(const WorldPt3& p, const WorldPt3& q) {
  OrderedAxis(p.y, q.y, high.y, low.y);
  OrderedAxis(p.x, q.x, high.x, low.x);
  OrderedAxis(p.z, q.z, high.z, low.z);
}

void WorldCube::Unite(const WorldCube& other) {
  if (other.IsEmpty()) return;
  if (IsEmpty()) {
    *this = other;
    return;
  }
  high.x = std::max(high.x, other.high.x);
  high.y = std::max(high.y, other.high.y);
  high.z = std::max(high.z, other.high.z);
  low.x = std::min(low.x, other.low.x);
  low.y = std::min(low.y, other.low.y);
  low.z = std::min(low.z, other.low.z);
}

void WorldCube::UniteWithPoint(double x, double y, double z) {
  if (IsEmpty()) {
    high.Set(x, y, z);
    low.Set(x, y, z);
    return;
  }
  high.x = std::max(high.x, x);
  high.y = std::max(high.y, y);
  high.z = std::max(high.z, z);
  low.x = std::min(low.x, x);
  low.y = std::min(low.y, y);
  low.z = std::min(low.z, z);
}

// ---------------------------------------------------------------------------

bool WorldQuad::IsEmpty() const {
  const WorldPt unset(kUnsetCoord, kUnsetCoord);
  for (const WorldPt& c : corner) {
    if (!WorldPt::IsNearlyEqual(c, unset)) return false;
  }
  return true;
}

void WorldQuad::SetFromRect(const WorldRect& r) {
  if (r.IsEmpty()) {
    SetEmpty();
    return;
  }
  corner[0].Set(r.left, r.top);
  corner[1].Set(r.right, r.top);
  corner[2].Set(r.left, r.bottom);
  corner[3].Set(r.right, r.bottom);
}

WorldPt WorldQuad::Center() const {
  return WorldPt((corner[0].x + corner[3].x) / 2, (corner[0].y + corner[3].y) / 2);
}

bool WorldQuad::IsMirrored() const {
  if (IsEmpty()) return false;
  const WorldPt u = corner[0] - corner[1];
  const WorldPt v = corner[2] - corner[0];
  return u.x * v.y - u.y * v.x < 0;
}

WorldQuad WorldQuad::UniteAligned(const WorldQuad& a, const WorldQuad& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;

  const WorldPt& o = a.corner[0];
  WorldPt u(1, 0);
  if (WorldPtsDiffer(a.corner[1], o)) u = (a.corner[1] - o).GetNormalized();
  WorldPt v(0, 1);
  if (WorldPtsDiffer(o, a.corner[2])) v = (o - a.corner[2]).GetNormalized();

  double minS = 0, maxS = 0, minT = 0, maxT = 0;
  auto track = [&](const WorldPt& p) {
    const WorldPt d = p - o;
    const double s = d.x * u.x + d.y * u.y;
    const double t = d.x * v.x + d.y * v.y;
    minS = std::min(minS, s);
    maxS = std::max(maxS, s);
    minT = std::min(minT, t);
    maxT = std::max(maxT, t);
  };
  for (const WorldPt& c : a.corner) track(c);
  for (const WorldPt& c : b.corner) track(c);

  WorldQuad out;
  out.corner[0] = o + u * minS + v * maxT;
  out.corner[1] = o + u * maxS + v * maxT;
  out.corner[2] = o + u * minS + v * minT;
  out.corner[3] = o + u * maxS + v * minT;
  return out;
}

void GetQuadBounds(const WorldQuad& quad, WorldRect& out) {
  if (quad.IsEmpty()) {
    out.SetEmpty();
    return;
  }
  out.left = out.right = quad.corner[0].x;
  out.top = out.bottom = quad.corner[0].y;
  for (const WorldPt& c : quad.corner) {
    out.left = std::min(out.left, c.x);
    out.right = std::max(out.right, c.x);
    out.bottom = std::min(out.bottom, c.y);
    out.top = std::max(out.top, c.y);
  }
}

// ---------------------------------------------------------------------------

bool PointInCornerRect(const WorldPt& point, const WorldPt& c1, const WorldPt& c2) {
  WorldRect r;
  r.SetCorners(c1, c2);
  return r.ContainsPoint(point);
}

void UniteCornerRects(const WorldPt& a1, const WorldPt& a2, const WorldPt& b1, const WorldPt& b2,
                      WorldPt& outTopLeft, WorldPt& outBotRight) {
  WorldRect a, b;
  a.SetCorners(a1, a2);
  b.SetCorners(b1, b2);
  a.Unite(b);
  outTopLeft = a.TopLeft();
  outBotRight = a.BotRight();
}

bool CornerRectsNearlyEqual(const WorldPt& a1, const WorldPt& a2, const WorldPt& b1, const WorldPt& b2) {
  WorldRect a, b;
  a.SetCorners(a1, a2);
  b.SetCorners(b1, b2);
  return a.IsNearlyEqual(b);
}

double DistanceBetweenCoordinates(double y1, double x1, double y2, double x2) {
  return WorldPtDistance(WorldPt(x1, y1), WorldPt(x2, y2));
}

// ---------------------------------------------------------------------------

void SwapDoubleBytes(void* p, std::size_t count) {
  unsigned char* bytes = static_cast<unsigned char*>(p);
  for (std::size_t i = 0; i < count; ++i, bytes += 8) ReverseBytes(bytes, 8);
}

void SwapWorldPtBytes(WorldPt& p) { SwapDoubleBytes(&p, 2); }
void SwapWorldPt3Bytes(WorldPt3& p) { SwapDoubleBytes(&p, 3); }
void SwapWorldRectBytes(WorldRect& r) { SwapDoubleBytes(&r, 4); }
void SwapWorldCubeBytes(WorldCube& c) { SwapDoubleBytes(&c, 6); }
void SwapPlanarFrameBytes(PlanarFrame& f) { SwapDoubleBytes(&f, 12); }
void SwapTransformMatrixBytes(TransformMatrix& m) { SwapDoubleBytes(&m, 12); }
