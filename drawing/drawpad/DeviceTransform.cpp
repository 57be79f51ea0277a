#include "drawing/drawpad/DeviceTransform.h"

#include "foundation/values/WorldToScreen.h"

#include <cmath>
#include <limits>

namespace {

bool ToInt32(double value, int32_t* out) {
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  if (std::isnan(value)) {
    *out = 0;
    return false;
  }
  if (value < lo) {
    *out = std::numeric_limits<int32_t>::min();
    return false;
  }
  if (value > hi) {
    *out = std::numeric_limits<int32_t>::max();
    return false;
  }
  *out = int32_t(value);
  return true;
}

bool Nearly(double p, double q) {
  constexpr double t = 1e-13;
  if (std::fabs(p) <= t || std::fabs(q) <= t) return std::fabs(p - q) <= t;
  return std::fabs(p - q) <= t * std::fmax(std::fabs(p), std::fabs(q));
}

}  // namespace

void TDeviceTransform::SetTranslation(double x, double y) {
  SetIdentity();
  dx = x;
  dy = y;
}

void TDeviceTransform::SetScale(double sx, double sy) { *this = {sx, 0, 0, sy, 0, 0}; }

void TDeviceTransform::SetRotation(double angle) {
  double a = -angle;
  *this = {std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0};
}

void TDeviceTransform::SetRotationAbout(TDeviceTransform* out, double angle, double cx, double cy) {
  if (!out) return;
  TDeviceTransform to, rot, back, tmp;
  to.SetTranslation(-cx, -cy);
  rot.SetRotation(angle);
  back.SetTranslation(cx, cy);
  Combine(to, rot, &tmp);
  Combine(tmp, back, out);
}

void TDeviceTransform::SetRotationMirrorTranslation(double angle, bool mirror, double x, double y) {
  SetRotation(angle);
  if (mirror) {
    double a = -angle;
    m21 = std::sin(a);
    m22 = -std::cos(a);
  }
  dx = x;
  dy = y;
}

void TDeviceTransform::Combine(const TDeviceTransform& a, const TDeviceTransform& b, TDeviceTransform* out) {
  if (!out) return;
  TDeviceTransform r;
  r.m11 = a.m11 * b.m11 + a.m12 * b.m21;
  r.m12 = a.m11 * b.m12 + a.m12 * b.m22;
  r.m21 = a.m21 * b.m11 + a.m22 * b.m21;
  r.m22 = a.m21 * b.m12 + a.m22 * b.m22;
  r.dx = a.dx * b.m11 + a.dy * b.m21 + b.dx;
  r.dy = a.dx * b.m12 + a.dy * b.m22 + b.dy;
  *out = r;
}

void TDeviceTransform::PreConcat(TDeviceTransform* t, const TDeviceTransform& first) {
  if (t) Combine(first, *t, t);
}

bool TDeviceTransform::IsNearlyEqual(const TDeviceTransform& a, const TDeviceTransform& b) {
  return Nearly(a.m11, b.m11) && Nearly(a.m12, b.m12) && Nearly(a.m21, b.m21) && Nearly(a.m22, b.m22) &&
         Nearly(a.dx, b.dx) && Nearly(a.dy, b.dy);
}

bool TDeviceTransform::IsIdentity() const {
  return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0;
}

void TDeviceTransform::TransformPoint(double x, double y, double* xo, double* yo) const {
  double nx = m11 * x + m21 * y + dx, ny = m12 * x + m22 * y + dy;
  if (xo) *xo = nx;
  if (yo) *yo = ny;
}

void TDeviceTransform::InverseRotatePoint(double x, double y, double* xo, double* yo) const {
  double px = x - dx, py = y - dy;
  double nx = m11 * px + m12 * py, ny = m21 * px + m22 * py;
  if (xo) *xo = nx;
  if (yo) *yo = ny;
}

bool TDeviceTransform::TransformPointTruncated(const Point32& p, Point32* out) const {
  double x, y;
  TransformPoint(p.h, p.v, &x, &y);
  Point32 r;
  bool ok = ToInt32(x, &r.h);
  ok = ToInt32(y, &r.v) && ok;
  if (out) *out = r;
  return ok;
}

bool TDeviceTransform::TransformPointRounded(const Point32& p, Point32* out) const {
  double x, y;
  TransformPoint(p.h, p.v, &x, &y);
  Point32 r;
  bool ok = ToInt32(std::floor(x + 0.5), &r.h);
  ok = ToInt32(std::floor(y + 0.5), &r.v) && ok;
  if (out) *out = r;
  return ok;
}

bool TDeviceTransform::InverseRotatePointRounded(const Point32& p, Point32* out) const {
  double x, y;
  InverseRotatePoint(p.h, p.v, &x, &y);
  Point32 r;
  bool ok = ToInt32(std::floor(x + 0.5), &r.h);
  ok = ToInt32(std::floor(y + 0.5), &r.v) && ok;
  if (out) *out = r;
  return ok;
}

namespace {

template <typename F>
bool Corners(const Rect32& r, Point32 out[4], F f) {
  const Point32 in[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  bool ok = true;
  for (int i = 0; i < 4; ++i) ok = f(in[i], &out[i]) && ok;
  return ok;
}

}  // namespace

bool TDeviceTransform::TransformRectCornersTruncated(const Rect32& r, Point32 out[4]) const {
  return Corners(r, out, [this](const Point32& p, Point32* o) { return TransformPointTruncated(p, o); });
}

bool TDeviceTransform::TransformRectCornersRounded(const Rect32& r, Point32 out[4]) const {
  return Corners(r, out, [this](const Point32& p, Point32* o) { return TransformPointRounded(p, o); });
}

bool TDeviceTransform::InverseRotateRectCorners(const Rect32& r, Point32 out[4]) const {
  return Corners(r, out, [this](const Point32& p, Point32* o) { return InverseRotatePointRounded(p, o); });
}

void TDeviceTransform::FromTransformMatrix(TDeviceTransform* out, const TransformMatrix& m) {
  if (!out) return;
  double angle = std::atan2(m.m[1], m.m[0]);
  bool mirror = m.m[0] * m.m[4] - m.m[1] * m.m[3] < 0;
  out->SetRotationMirrorTranslation(angle, mirror, WorldXToScreen(m.m[9]), WorldYToScreen(m.m[10]));
}
