#include "drawing/curves/ArcGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kFullTurn = 2 * std::numbers::pi;

bool DefinitelyGreater(double a, double b) { return a > b && !IsNearlyEqual(a, b); }
bool DefinitelyLess(double a, double b) { return a < b && !IsNearlyEqual(a, b); }
double Cross(const WorldPt& u, const WorldPt& v) { return u.x * v.y - u.y * v.x; }
double Dot(const WorldPt& u, const WorldPt& v) { return u.x * v.x + u.y * v.y; }

}  // namespace

bool ArcGeometry::SetPoints(const WorldPt& center, const WorldPt& start, const WorldPt& end) {
  if (!WorldPtsDiffer(center, start) || !WorldPtsDiffer(center, end)) return false;
  fCenter = center;
  fStart = start;
  fEnd = end;
  return true;
}

bool ArcGeometry::SetCircle(const WorldPt& center, const WorldPt& onCircle) {
  fFlags = kArcFullCircle | kArcAnglesCached;
  if (!SetPoints(center, onCircle, onCircle)) {
    fStart = fEnd = fCenter = WorldPt(0, 0);
    fCwStartDegrees = fSweepDegrees = 0;
    return false;
  }
  fFlags |= kArcValid;
  fCwStartDegrees = ComputeCwStartDegrees();
  fSweepDegrees = 360;
  return true;
}

bool ArcGeometry::SetByCenterRadiusAngles(const WorldPt& center, double radius, double a0, double a1) {
  const WorldPt start(center.x + radius * std::cos(a0), center.y + radius * std::sin(a0));
  const WorldPt end(center.x + radius * std::cos(a1), center.y + radius * std::sin(a1));
  if (AnglesNearlyEqual(a0, a1)) return SetCircle(center, start);
  fFlags = kArcAnglesCached;
  if (!SetPoints(center, start, end)) return false;
  fFlags |= kArcValid;
  if (IsMinorSweep()) fFlags |= kArcMinor;
  fCwStartDegrees = ComputeCwStartDegrees();
  fSweepDegrees = ComputeSweepDegrees();
  return true;
}

bool ArcGeometry::IsMinorSweep() const {
  const double c = Cross(fStart - fCenter, fEnd - fCenter);
  return c > 0 || IsNearlyEqual(c, 0.0);
}

double ArcGeometry::GetEndAnglePlain() const {
  const double a = std::atan2(fEnd.y - fCenter.y, fEnd.x - fCenter.x);
  return a > 0 ? a : a + kFullTurn;
}

double ArcGeometry::ComputeCwStartDegrees() const {
  const double dx = fEnd.x - fCenter.x;
  const double dy = fEnd.y - fCenter.y;
  if (IsNearlyEqual(dx, 0.0)) return dy > 0 && !IsNearlyEqual(dy, 0.0) ? 0 : 180;
  if (IsNearlyEqual(dy, 0.0)) return dx > 0 ? 90 : -90;
  if (IsNearlyEqual(dx, dy)) return DefinitelyGreater(dx, 0) ? 45 : -135;
  if (IsNearlyEqual(dx, -dy)) return DefinitelyGreater(dy, 0) ? -45 : 135;
  return 90 - GetEndAnglePlain() * kDegreesPerRadian;
}

double ArcGeometry::ComputeSweepDegrees() const {
  if (IsFullCircle()) return 360;
  const WorldPt u = (fStart - fCenter).GetNormalized();
  const WorldPt v = (fEnd - fCenter).GetNormalized();
  const double d = Dot(u, v);
  const double c = Cross(u, v);
  if (IsNearlyEqual(d, 0.0)) return c > 0 && !IsNearlyEqual(c, 0.0) ? 90 : 270;
  if (IsNearlyEqual(c, 0.0)) return DefinitelyLess(d, 0) ? 180 : 0;
  const double theta = std::acos(std::clamp(d, -1.0, 1.0)) * kDegreesPerRadian;
  return (fFlags & kArcMinor) ? theta : 360 - theta;
}

bool ArcGeometry::IsPointInSweep(const WorldPt& p) const {
  if (IsFullCircle()) return true;
  const WorldPt a = (fStart - fCenter).GetNormalized();
  const WorldPt b = (fEnd - fCenter).GetNormalized();
  const WorldPt q = (p - fCenter).GetNormalized();
  const double k = fSweepDegrees == 180 ? 0.0 : Cross(a, b);
  const double ka = Cross(a, q);
  const double kb = Cross(b, q);
  const double aq = Dot(a, q), bq = Dot(b, q);
  if (IsNearlyEqual(ka, 0.0) && aq > 0 && !IsNearlyEqual(aq, 0.0)) return true;
  if (IsNearlyEqual(kb, 0.0) && bq > 0 && !IsNearlyEqual(bq, 0.0)) return true;
  if (fFlags & kArcMinor) {
    if (IsGreaterOrNearlyEqual(k, 0)) return DefinitelyGreater(ka, 0) && DefinitelyLess(kb, 0);
    return DefinitelyLess(k, 0) && DefinitelyLess(ka, 0) && DefinitelyGreater(kb, 0);
  }
  return DefinitelyGreater(ka, 0) || DefinitelyLess(kb, 0);
}

WorldRect ArcGeometry::GetExtentBounds(bool includeCenter) const {
  WorldRect r;
  if (!IsValid()) return r;
  const double radius = GetRadius();
  const WorldPt candidates[4] = {
      WorldPt(fCenter.x, fCenter.y + radius),  // top
      WorldPt(fCenter.x + radius, fCenter.y),  // right
      WorldPt(fCenter.x, fCenter.y - radius),  // bottom
      WorldPt(fCenter.x - radius, fCenter.y),  // left
  };
  if (IsFullCircle()) {
    for (const WorldPt& p : candidates) r.UniteWithPoint(p);
    return r;
  }
  r.SetCorners(fStart, fEnd);
  if (includeCenter) r.UniteWithPoint(fCenter);
  for (const WorldPt& p : candidates)
    if (IsPointInSweep(p)) r.UniteWithPoint(p);
  return r;
}

void ArcGeometry::Store(void* bytes) const {
  auto* out = static_cast<char*>(bytes);
  const double values[8] = {fStart.y, fStart.x, fEnd.y, fEnd.x, fCenter.y, fCenter.x, fCwStartDegrees,
                            fSweepDegrees};
  std::memcpy(out, values, sizeof values);
  std::memcpy(out + sizeof values, &fFlags, sizeof fFlags);
}

void ArcGeometry::Load(const void* bytes) {
  const auto* in = static_cast<const char*>(bytes);
  double values[8];
  std::memcpy(values, in, sizeof values);
  fStart = WorldPt(values[1], values[0]);
  fEnd = WorldPt(values[3], values[2]);
  fCenter = WorldPt(values[5], values[4]);
  fCwStartDegrees = values[6];
  fSweepDegrees = values[7];
  std::memcpy(&fFlags, in + sizeof values, sizeof fFlags);
}

static_assert(8 * sizeof(double) + sizeof(uint16_t) == kArcGeometryStoredSize);
