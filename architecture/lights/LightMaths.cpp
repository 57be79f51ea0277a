#include "architecture/lights/LightMaths.h"

#include "model/geometry/Transform.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = 180.0 / kPi;
constexpr double kNearZero = 1e-13;

bool IsNearZero(double v) { return std::fabs(v) <= kNearZero; }

}  // namespace

WorldPt3 NormalizedOrSame(const WorldPt3& v) {
  if (v.IsZero()) return v;
  const double length = v.Length();
  return length > 0 && std::isfinite(length) ? v * (1.0 / length) : v;
}

void Quaternion::SetFromAxisAngle(double angle, const WorldPt3& axis) {
  const WorldPt3 a = NormalizedOrSame(axis);
  const double h = angle / 2;
  w = std::cos(h);
  const double s = std::sin(h);
  x = s * a.x;
  y = s * a.y;
  z = s * a.z;
}

Quaternion Quaternion::FromAxisAngle(double angle, const WorldPt3& axis) {
  Quaternion q;
  q.SetFromAxisAngle(angle, axis);
  return q;
}

void Quaternion::SetFromThreePoints(const WorldPt3& origin, const WorldPt3& a, const WorldPt3& b) {
  if (IsNearlyEqual(origin, a) || IsNearlyEqual(origin, b) || IsNearlyEqual(a, b)) {
    SetFromAxisAngle(0, WorldPt3(0, 0, 0));
    return;
  }
  const WorldPt3 p = NormalizedOrSame(a - origin);
  const WorldPt3 q = NormalizedOrSame(b - origin);
  const double c = std::clamp(DotProduct(p, q), -1.0, 1.0);
  const double theta = -std::acos(c);
  WorldPt3 axis(0, 0, 1);
  if (!IsNearZero(theta)) {
    CrossProduct(p, q, axis);
    if (axis.IsZero()) {
      // Opposite directions: any axis perpendicular to p turns p onto q by
      // half a turn. Take the one in the plane of p and the coordinate axis
      // least aligned with it.
      const WorldPt3 pick = std::fabs(p.x) <= std::fabs(p.y) && std::fabs(p.x) <= std::fabs(p.z)
                                ? WorldPt3(1, 0, 0)
                                : (std::fabs(p.y) <= std::fabs(p.z) ? WorldPt3(0, 1, 0) : WorldPt3(0, 0, 1));
      CrossProduct(p, pick, axis);
    }
  }
  SetFromAxisAngle(theta, axis);
}

Quaternion Quaternion::FromThreePoints(const WorldPt3& origin, const WorldPt3& a, const WorldPt3& b) {
  Quaternion q;
  q.SetFromThreePoints(origin, a, b);
  return q;
}

WorldPt3 Quaternion::GetAxis() const {
  const double phi = std::acos(std::clamp(w, -1.0, 1.0));
  const double s = std::sin(phi);
  if (IsNearZero(s)) return WorldPt3(0, 0, 0);
  return WorldPt3(x / s, y / s, z / s);
}

WorldPt3 Quaternion::Rotate(const WorldPt3& v) const {
  const WorldPt3 u(x, y, z);
  const double uu = DotProduct(u, u);
  const double uv = DotProduct(u, v);
  WorldPt3 cross;
  CrossProduct(u, v, cross);
  return v * (w * w - uu) + u * (2 * uv) - cross * (2 * w);
}

void SetDefaultLightDirection(WorldPt3& v) {
  v = WorldPt3(1, 1, -1);
  v /= std::sqrt(3.0);
}

WorldPt3 DefaultLightDirection() {
  WorldPt3 v;
  SetDefaultLightDirection(v);
  return v;
}

void InitSpotLightRecord(SpotLightRecord& r) {
  const WorldPt3 d = DefaultLightDirection();
  r.direction[0] = d.x;
  r.direction[1] = d.y;
  r.direction[2] = d.z;
  r.fSpread = kPi / 6;
  r.fBeam = kPi / 12;
  r.fAngularFalloff = 1;
  r.fDistanceFalloff = 0;
  r.fAimDistance = 1.0;
}

void InitCustomOrientation(CustomLightRecord& r) {
  const WorldPt3 d = DefaultLightDirection();
  r.fDirection[0] = d.x;
  r.fDirection[1] = d.y;
  r.fDirection[2] = d.z;
  r.fUp[0] = r.fUp[1] = r.fUp[2] = 0;
  r.fSpin = 0;
  r.fValue56 = 2;
}

void UpdateCustomUp(CustomLightRecord& o) {
  const WorldPt3 d(o.fDirection[0], o.fDirection[1], o.fDirection[2]);
  const WorldPt3 start = d.x * d.x + d.y * d.y <= kNearZero ? WorldPt3(1, 0, 0) : WorldPt3(-d.y, d.x, 0);
  const Quaternion q = Quaternion::FromAxisAngle(o.fSpin / kDegrees, d);
  const WorldPt3 up = NormalizedOrSame(q.Rotate(start));
  o.fUp[0] = up.x;
  o.fUp[1] = up.y;
  o.fUp[2] = up.z;
}

void DirectionToAngles(const WorldPt3& direction, double& horizontal, double& vertical) {
  const WorldPt3 n = NormalizedOrSame(direction);
  const double r = std::min(1.0, std::sqrt(n.x * n.x + n.y * n.y));
  // The horizontal part as a unit 2D vector; a zero one stays zero.
  double hx = n.x, hy = n.y;
  const double hl = std::sqrt(hx * hx + hy * hy);
  if (!IsNearZero(hl)) {
    hx /= hl;
    hy /= hl;
  }
  double alpha = std::acos(std::clamp(hx, -1.0, 1.0));
  if (hy < 0) alpha = 2 * kPi - alpha;
  const double h = (alpha >= 0 && alpha < 3 * kPi / 2) ? alpha - kPi / 2 : alpha - 5 * kPi / 2;
  // The angle below the horizon, acos r with the sign of -z; taken through
  // atan2, which keeps its precision near the horizon where acos loses it.
  double v;
  if (r == 0)
    v = n.z > 0 ? -kPi / 2 : kPi / 2;
  else
    v = std::atan2(-n.z, r);
  horizontal = h * kDegrees;
  vertical = v * kDegrees;
}

WorldPt3 AnglesToDirection(double horizontal, double vertical) {
  WorldPt3 v(0, 1, 0);
  v = Quaternion::FromAxisAngle(vertical / kDegrees, WorldPt3(1, 0, 0)).Rotate(v);
  v = Quaternion::FromAxisAngle(-horizontal / kDegrees, WorldPt3(0, 0, 1)).Rotate(v);
  return NormalizedOrSame(v);
}

void LightDirectionAngles::Assign(const WorldPt3& v) {
  direction = NormalizedOrSame(v);
  anglesValid = 0;
}

void LightDirectionAngles::Compute() {
  DirectionToAngles(direction, horizontal, vertical);
  anglesValid = 1;
}

double LightDirectionAngles::GetHorizontalAngle() {
  if (!anglesValid) Compute();
  return horizontal;
}

double LightDirectionAngles::GetVerticalAngle() {
  if (!anglesValid) Compute();
  return vertical;
}

void LightDirectionAngles::SetHorizontalAngle(double h) {
  double currentH, currentV;
  DirectionToAngles(direction, currentH, currentV);
  direction = AnglesToDirection(h, currentV);
  anglesValid = 0;
}

void LightDirectionAngles::SetVerticalAngle(double v) {
  double currentH, currentV;
  DirectionToAngles(direction, currentH, currentV);
  direction = AnglesToDirection(currentH, v);
  anglesValid = 0;
}

void TLightDirectionValues::Init(const WorldPt3& v) {
  lockedAngle = 0;
  angles.Init(v);
}

void TLightDirectionValues::ApplyDraggedDirection(const WorldPt3& v) {
  switch (lockedAngle) {
    case 0:
      angles.Assign(v);
      break;
    case 1: {
      LightDirectionAngles dragged;
      dragged.Init(v);
      angles.SetVerticalAngle(dragged.GetVerticalAngle());
      break;
    }
    case 2: {
      LightDirectionAngles dragged;
      dragged.Init(v);
      angles.SetHorizontalAngle(dragged.GetHorizontalAngle());
      break;
    }
    default:
      break;
  }
}
