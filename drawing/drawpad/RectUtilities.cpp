#include "drawing/drawpad/RectUtilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool ToInt32(double v, int32_t* out) {
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  if (!(v >= lo)) {
    *out = std::numeric_limits<int32_t>::min();
    return false;
  }
  if (v > hi) {
    *out = std::numeric_limits<int32_t>::max();
    return false;
  }
  *out = int32_t(v);
  return true;
}

int16_t Pin16(int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); }

}  // namespace

void SetRect16(Rect16* r, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  if (r) *r = {top, left, bottom, right};
}

void OffsetRect16(Rect16* r, int16_t dh, int16_t dv) {
  if (!r) return;
  r->left = int16_t(r->left + dh);
  r->right = int16_t(r->right + dh);
  r->top = int16_t(r->top + dv);
  r->bottom = int16_t(r->bottom + dv);
}

void UnionRect16(const Rect16& a, const Rect16& b, Rect16* out) {
  if (out)
    *out = {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
            std::max(a.right, b.right)};
}

void ExtendRectToPoint16(const Rect16& r, Point16 p, Rect16* out) {
  if (out)
    *out = {std::min(r.top, p.v), std::min(r.left, p.h), std::max(r.bottom, p.v), std::max(r.right, p.h)};
}

bool RectsIntersect32(const Rect32& a, const Rect32& b) {
  if (a.IsEmpty() || b.IsEmpty()) return false;
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

void IntersectRect32(const Rect32& a, const Rect32& b, Rect32* out) {
  if (!out) return;
  if (!RectsIntersect32(a, b)) {
    *out = {};
    return;
  }
  *out = {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
}

void IntersectRect32(Rect32* a, const Rect32& b) {
  if (a) IntersectRect32(*a, b, a);
}

bool ScalePoint32(Point32* p, double factor, const Point32* origin) {
  if (!p) return false;
  double oh = origin ? origin->h : 0, ov = origin ? origin->v : 0;
  bool ok = ToInt32(std::floor(factor * (p->h - oh) + oh + 0.5), &p->h);
  ok = ToInt32(std::floor(factor * (p->v - ov) + ov + 0.5), &p->v) && ok;
  return ok;
}

bool ScaleRect32(Rect32* r, double factor, const Point32* origin) {
  if (!r) return false;
  Point32 a{r->left, r->top}, b{r->right, r->bottom};
  bool ok = ScalePoint32(&a, factor, origin);
  ok = ScalePoint32(&b, factor, origin) && ok;
  *r = {a.v, a.h, b.v, b.h};
  return ok;
}

void PinRect32To16(const Rect32& r, Rect16* out) {
  if (out) *out = {Pin16(r.top), Pin16(r.left), Pin16(r.bottom), Pin16(r.right)};
}

void PinPoint32To16(const Point32& p, Point16* out) {
  if (out) *out = {Pin16(p.v), Pin16(p.h)};
}

Quad32 QuadFromRect32(const Rect32& r) {
  return {Point32{r.left, r.top}, Point32{r.right, r.top}, Point32{r.right, r.bottom}, Point32{r.left, r.bottom}};
}

void QuadBounds32(const Quad32& q, Rect32* out) {
  if (!out) return;
  Rect32 b{q[0].v, q[0].h, q[0].v, q[0].h};
  for (const Point32& p : q) {
    b.top = std::min(b.top, p.v);
    b.bottom = std::max(b.bottom, p.v);
    b.left = std::min(b.left, p.h);
    b.right = std::max(b.right, p.h);
  }
  *out = b;
}

bool QuadIsAxisRect(const Quad32& q) {
  return q[0].v == q[1].v && q[0].h == q[3].h && q[0].v < q[3].v && q[0].h < q[1].h;
}

int32_t PolySizeForCount(int32_t n) { return 4 * n + 10; }

Rect16 ComputePolyBounds16(const uint8_t* poly, long size) {
  Rect16 b;
  if (!poly || size < 14) return b;
  long n = (size - 10) / 4;
  for (long i = 0; i < n; ++i) {
    Point16 p;
    std::memcpy(&p, poly + 10 + 4 * i, sizeof p);
    if (i == 0) {
      b = {p.v, p.h, p.v, p.h};
      continue;
    }
    b.top = std::min(b.top, p.v);
    b.bottom = std::max(b.bottom, p.v);
    b.left = std::min(b.left, p.h);
    b.right = std::max(b.right, p.h);
  }
  return b;
}

int32_t VectorLength16(Point16 p) { return int32_t(std::hypot(double(p.h), double(p.v))); }

double PointDistance16(Point16 a, Point16 b) { return std::hypot(double(b.h - a.h), double(b.v - a.v)); }

uint16_t TruncToU16(double value) {
  if (!std::isfinite(value)) return 0;
  double t = std::trunc(value);
  if (t > 9.2e18 || t < -9.2e18) return 0;
  return uint16_t(int64_t(t) & 0xffff);
}
