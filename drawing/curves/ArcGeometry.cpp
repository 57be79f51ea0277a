#include "drawing/curves/ArcGeometry.h"

#include "drawing/curves/LineGeometry.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/drawpad/DrawPad.h"
#include "drawing/objects/RedrawContext.h"
#include "foundation/values/ScreenRects.h"
#include "foundation/values/WorldToScreen.h"
#include "model/geometry/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kFullTurn = 2 * std::numbers::pi;
constexpr double kPi = std::numbers::pi;

double Cross(const WorldPt& u, const WorldPt& v) { return u.x * v.y - u.y * v.x; }
double Dot(const WorldPt& u, const WorldPt& v) { return u.x * v.x + u.y * v.y; }

// The arc's own comparisons: the program's rule with a fixed 1e-13.
bool ArcNearlyEqual(double a, double b) { return DoublesNearlyEqual(a, b, 1e-13); }
bool ArcIsGreater(double a, double b) { return a > b && !ArcNearlyEqual(a, b); }
bool ArcIsLessOrEqual(double a, double b) { return a < b || ArcNearlyEqual(a, b); }
bool ArcIsLess(double a, double b) { return a < b && !ArcNearlyEqual(a, b); }

bool PointsCoincide(const WorldPt& a, const WorldPt& b) { return IsNearlyEqual(a.x, b.x) && IsNearlyEqual(a.y, b.y); }

double PolarAngle(const WorldPt& p, const WorldPt& c) {
  const double a = std::atan2(p.y - c.y, p.x - c.x);
  return ArcIsGreater(a, 0) ? a : a + kFullTurn;
}

WorldPt Apply2D(const TransformMatrix& t, const WorldPt& p) {
  const double* m = t.m;
  return WorldPt(m[0] * p.x + m[3] * p.y + m[9], m[1] * p.x + m[4] * p.y + m[10]);
}

}  // namespace

// ---------------------------------------------------------------------------
// Setters.

bool ArcGeometry::SetPoints(const WorldPt& center, const WorldPt& start, const WorldPt& end) {
  if (!WorldPtsDiffer(center, start) || !WorldPtsDiffer(center, end)) return false;
  fCenter = center;
  fStart = start;
  fEnd = end;
  return true;
}

bool ArcGeometry::Validate() {
  const bool valid =
      WorldPtsDiffer(fCenter, fStart) && WorldPtsDiffer(fCenter, fEnd) && (IsFullCircle() || WorldPtsDiffer(fStart, fEnd));
  fFlags = valid ? uint16_t(fFlags | kArcValid) : uint16_t(fFlags & ~kArcValid);
  return valid;
}

bool ArcGeometry::CopyTo(ArcGeometry* destination) const {
  if (!destination || !IsValid()) return false;
  *destination = *this;
  return true;
}

void ArcGeometry::FinishSetter(bool circle) {
  if (!circle && IsMinorSweep()) fFlags |= kArcMinor;
  fCwStartDegrees = ComputeCwStartDegrees();
  fSweepDegrees = circle ? 360 : ComputeSweepDegrees();
  fFlags |= kArcAnglesCached;
}

void ArcGeometry::ZeroPointsAndAngles() {
  fStart = fEnd = fCenter = WorldPt(0, 0);
  fCwStartDegrees = fSweepDegrees = 0;
}

bool ArcGeometry::SetByCenterStartEndDirection(const WorldPt& center, const WorldPt& start,
                                               const WorldPt& directionPoint) {
  fFlags = kArcAnglesCached;
  const WorldPt end = PointAtDistanceToward(center, directionPoint, WorldPtDistance(start, center));
  if (!SetPoints(center, start, end)) {
    ZeroPointsAndAngles();
    return false;
  }
  fFlags |= kArcValid;
  FinishSetter(false);
  return true;
}

bool ArcGeometry::SetByCenterStartDirectionEnd(const WorldPt& center, const WorldPt& directionPoint,
                                               const WorldPt& end) {
  fFlags = kArcAnglesCached;
  const WorldPt start = PointAtDistanceToward(center, directionPoint, WorldPtDistance(end, center));
  if (!SetPoints(center, start, end)) {
    ZeroPointsAndAngles();
    return false;
  }
  fFlags |= kArcValid;
  FinishSetter(false);
  return true;
}

bool ArcGeometry::SetCircle(const WorldPt& center, const WorldPt& onCircle) {
  fFlags = kArcFullCircle | kArcAnglesCached;
  if (!SetPoints(center, onCircle, onCircle)) {
    ZeroPointsAndAngles();
    return false;
  }
  fFlags |= kArcValid;
  FinishSetter(true);
  return true;
}

bool ArcGeometry::SetByCenterRadiusAngles(const WorldPt& center, double radius, double a0, double a1) {
  const WorldPt start(center.x + radius * std::cos(a0), center.y + radius * std::sin(a0));
  const WorldPt end(center.x + radius * std::cos(a1), center.y + radius * std::sin(a1));
  if (AnglesNearlyEqual(a0, a1)) return SetCircle(center, start);
  fFlags = kArcAnglesCached;
  if (!SetPoints(center, start, end)) return false;
  fFlags |= kArcValid;
  FinishSetter(false);
  return true;
}

bool ArcGeometry::SetByStartEndTangent(const WorldPt& start, const WorldPt& end, const WorldPt& tangent,
                                       bool tangentAtStart) {
  fFlags = kArcAnglesCached;
  WorldPt center;
  if (!ArcCenterFromChordAndTangent(start, end, tangent, tangentAtStart, &center)) return false;
  if (!SetPoints(center, start, end)) return false;
  fFlags |= kArcValid;
  FinishSetter(false);
  return true;
}

bool ArcGeometry::SetByThreePoints(const WorldPt& start, const WorldPt& middle, const WorldPt& end) {
  fFlags = kArcAnglesCached;
  WorldPt center;
  if (!CircleCenterThroughThreePoints(start, middle, end, &center) || !SetPoints(center, start, end)) return false;
  fFlags |= kArcValid;
  FinishSetter(false);
  return true;
}

bool ArcGeometry::SetCircleByThreePoints(const WorldPt& a, const WorldPt& b, const WorldPt& c) {
  fFlags = kArcFullCircle | kArcAnglesCached;
  WorldPt center;
  if (!CircleCenterThroughThreePoints(a, b, c, &center) || !SetPoints(center, a, c)) return false;
  fFlags |= kArcValid;
  FinishSetter(true);
  return true;
}

bool ArcGeometry::SetByChordAndRadius(const WorldPt& start, const WorldPt& end, double radius, bool minor) {
  fFlags = kArcAnglesCached;
  if (PointsCoincide(start, end)) return false;
  WorldPt center;
  if (!ArcCenterFromChordAndRadius(start, end, radius, minor, &center) || !SetPoints(center, start, end))
    return false;
  fFlags |= kArcValid;
  FinishSetter(false);
  return true;
}

bool ArcGeometry::SetByChordAndRadiusOrdered(const WorldPt& a, const WorldPt& b, double radius, bool swap,
                                             bool minor) {
  return swap ? SetByChordAndRadius(b, a, radius, minor) : SetByChordAndRadius(a, b, radius, minor);
}

bool ArcGeometry::SetTangentToCorner(const WorldPt& a, const WorldPt& corner, const WorldPt& c) {
  const WorldPt d1 = corner - a, d2 = corner - c;
  bool onBoth = false, parallel = false;
  WorldPt meet;
  IntersectLineSegments2D(a, a + d1.Perpendicular(false), c, c + d2.Perpendicular(false), &onBoth, &parallel, &meet);
  if (parallel) return false;
  const double k = Cross(d1, d2);
  if (k > 0 && !::IsNearlyEqual(k, 0.0)) return SetByStartEndTangent(c, a, d2, true);
  return SetByStartEndTangent(a, c, d1, true);
}

bool ArcGeometry::SetFromStored(uint16_t flags, const WorldPt& start, const WorldPt& end, const WorldPt& center,
                                double cwStartDegrees, double sweepDegrees) {
  fFlags = flags;
  fStart = start;
  fEnd = end;
  fCenter = center;
  fCwStartDegrees = cwStartDegrees;
  fSweepDegrees = sweepDegrees;
  if ((flags & kArcValid) && (flags & kArcFullCircle)) return SetCircle(center, start);
  return SetByCenterStartEndDirection(center, start, end);
}

// ---------------------------------------------------------------------------
// Angles and sizes.

double ArcGeometry::GetStartAngle() const { return PolarAngle(fStart, fCenter); }
double ArcGeometry::GetEndAngle() const { return PolarAngle(fEnd, fCenter); }

double ArcGeometry::GetEndAnglePlain() const {
  const double a = std::atan2(fEnd.y - fCenter.y, fEnd.x - fCenter.x);
  return a > 0 ? a : a + kFullTurn;
}

double ArcGeometry::GetSweepAngle() const {
  if (IsFullCircle()) return kFullTurn;
  const WorldPt u = (fStart - fCenter).GetNormalized();
  const WorldPt v = (fEnd - fCenter).GetNormalized();
  const double theta = std::acos(std::clamp(Dot(u, v), -1.0, 1.0));
  return (fFlags & kArcMinor) ? theta : kFullTurn - theta;
}

bool ArcGeometry::IsMinorSweep() const {
  const double c = Cross(fStart - fCenter, fEnd - fCenter);
  return c > 0 || ::IsNearlyEqual(c, 0.0);
}

double ArcGeometry::ComputeCwStartDegrees() const {
  const double dx = fEnd.x - fCenter.x;
  const double dy = fEnd.y - fCenter.y;
  if (::IsNearlyEqual(dx, 0.0)) return dy > 0 && !::IsNearlyEqual(dy, 0.0) ? 0 : 180;
  if (::IsNearlyEqual(dy, 0.0)) return dx > 0 ? 90 : -90;
  if (::IsNearlyEqual(dx, dy)) return DefinitelyGreater(dx, 0) ? 45 : -135;
  if (::IsNearlyEqual(dx, -dy)) return DefinitelyGreater(dy, 0) ? -45 : 135;
  return 90 - GetEndAnglePlain() * kDegreesPerRadian;
}

double ArcGeometry::GetCwStartDegrees() const {
  return (fFlags & kArcAnglesCached) ? fCwStartDegrees : ComputeCwStartDegrees();
}

double ArcGeometry::ComputeSweepDegrees() const {
  if (IsFullCircle()) return 360;
  const WorldPt u = (fStart - fCenter).GetNormalized();
  const WorldPt v = (fEnd - fCenter).GetNormalized();
  const double d = Dot(u, v);
  const double c = Cross(u, v);
  if (::IsNearlyEqual(d, 0.0)) return c > 0 && !::IsNearlyEqual(c, 0.0) ? 90 : 270;
  if (::IsNearlyEqual(c, 0.0)) return DefinitelyLess(d, 0) ? 180 : 0;
  const double theta = std::acos(std::clamp(d, -1.0, 1.0)) * kDegreesPerRadian;
  return (fFlags & kArcMinor) ? theta : 360 - theta;
}

double ArcGeometry::GetSweepDegrees() const {
  return (fFlags & kArcAnglesCached) ? fSweepDegrees : ComputeSweepDegrees();
}

double ArcGeometry::GetLength() const {
  const double r = GetRadius();
  if (IsValidFullCircle()) return kFullTurn * r;
  return r * GetSweepAngle();
}

double ArcGeometry::GetSectorArea() const {
  const double r = GetRadius();
  if (IsValidFullCircle()) return kPi * r * r;
  return r * r * GetSweepAngle() / 2;
}

bool ArcGeometry::IsNearlyEqual(const ArcGeometry& o) const {
  return fFlags == o.fFlags && WorldPt::IsNearlyEqual(fStart, o.fStart) && WorldPt::IsNearlyEqual(fEnd, o.fEnd) &&
         WorldPt::IsNearlyEqual(fCenter, o.fCenter);
}

// ---------------------------------------------------------------------------
// Points and parameters.

WorldPt ArcGeometry::PointAtParameter(double t) const {
  if (std::fabs(t) <= 1e-13) return fStart;
  if (DoublesNearlyEqual(t, 1.0, 1e-13)) return fEnd;
  const double r = WorldPtDistance(fCenter, fStart);
  const double phi = (GetStartAngle() + t * GetSweepAngle()) * kDegreesPerRadian;
  return WorldPt(fCenter.x + r * std::cos(phi * kRadiansPerDegree), fCenter.y + r * std::sin(phi * kRadiansPerDegree));
}

WorldPt ArcGeometry::TangentAtParameter(double t) const {
  const WorldPt p = PointAtParameter(t);
  return WorldPt(-(p.y - fCenter.y), p.x - fCenter.x);
}

WorldPt ArcGeometry::GetMidPoint() const {
  const WorldPt s = fStart - fCenter, e = fEnd - fCenter, b = s + e;
  const WorldPt ub = b.GetNormalized();
  if ((::IsNearlyEqual(Cross(e, s), 0.0) && Dot(s, e) < 0) || (::IsNearlyZero(ub.x) && ::IsNearlyZero(ub.y)))
    return fCenter + s.Perpendicular(false);
  const double r = WorldPtDistance(fCenter, fStart);
  return (fFlags & kArcMinor) ? fCenter + ub * r : fCenter - ub * r;
}

bool ArcGeometry::GetTangentIntersection(WorldPt* out) const {
  const WorldPt ts = (fStart - fCenter).Perpendicular(false);
  const WorldPt te = (fEnd - fCenter).Perpendicular(false);
  bool onBoth = false, parallel = false;
  WorldPt p;
  IntersectLineSegments2D(fStart, fStart + ts, fEnd, fEnd + te, &onBoth, &parallel, &p);
  if (parallel) return false;
  if (out) *out = p;
  return true;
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
  if (::IsNearlyEqual(ka, 0.0) && aq > 0 && !::IsNearlyEqual(aq, 0.0)) return true;
  if (::IsNearlyEqual(kb, 0.0) && bq > 0 && !::IsNearlyEqual(bq, 0.0)) return true;
  if (fFlags & kArcMinor) {
    if (IsGreaterOrNearlyEqual(k, 0)) return DefinitelyGreater(ka, 0) && DefinitelyLess(kb, 0);
    return DefinitelyLess(k, 0) && DefinitelyLess(ka, 0) && DefinitelyGreater(kb, 0);
  }
  return DefinitelyGreater(ka, 0) || DefinitelyLess(kb, 0);
}

bool ArcGeometry::ContainsPoint(const WorldPt& p, bool inSector) const {
  if (!IsPointInSweep(p)) return false;
  const double r = WorldPtDistance(fCenter, fStart), d = WorldPtDistance(p, fCenter);
  if (inSector) return r >= d;
  const double off = std::fabs(d - r);
  return off < 1 && !::IsNearlyEqual(off, 1.0);
}

bool ArcGeometry::GetParameterOfPoint(const WorldPt& p, double* t) const {
  const bool inSweep = IsPointInSweep(p);
  const double w = GetSweepAngle();
  if (!ArcIsGreater(w, 0)) return false;
  const WorldPt u = (p - fCenter).GetNormalized(), v = (fStart - fCenter).GetNormalized();
  const double k = Cross(v, u);
  const double theta = std::acos(std::clamp(Dot(u, v), -1.0, 1.0));
  double result;
  if (k > 0 && !::IsNearlyEqual(k, 0.0)) {
    result = theta / w;
  } else if (k < 0 && !::IsNearlyEqual(k, 0.0)) {
    double g = kFullTurn - theta;
    if (!inSweep) {
      const WorldPt m = (GetMidPoint() - fCenter).GetNormalized();
      if (!IsLessOrNearlyEqual(Cross(u, m), 0)) g -= kFullTurn;
    }
    result = g / w;
  } else {
    result = DefinitelyGreater(Dot(u, v), 0) ? 0 : kPi / w;
  }
  if (t) *t = result;
  return inSweep;
}

bool ArcGeometry::IsNearerStartThanEnd(const WorldPt& p) const {
  const WorldPt a = (fStart - fCenter).GetNormalized();
  const WorldPt b = (fEnd - fCenter).GetNormalized();
  const WorldPt q = (p - fCenter).GetNormalized();
  return ArcIsLessOrEqual(std::acos(std::clamp(Dot(a, q), -1.0, 1.0)), std::acos(std::clamp(Dot(b, q), -1.0, 1.0)));
}

WorldRect ArcGeometry::GetBounds() const {
  WorldRect r;
  if (!IsValid()) return r;
  WorldPt c = fCenter;
  PlanRotationTransformPoint(c);
  r.SetAroundPoint(c, GetRadius());
  return r;
}

WorldRect ArcGeometry::GetExtentBounds(bool includeCenter, bool withoutPlanRotation,
                                       const TransformMatrix* transform) const {
  WorldRect r;
  if (!IsValid()) return r;
  ArcGeometry copy = *this;
  if (!withoutPlanRotation) {
    PlanRotationTransformPoint(copy.fStart);
    PlanRotationTransformPoint(copy.fEnd);
    PlanRotationTransformPoint(copy.fCenter);
  }
  const double radius = copy.GetRadius();
  const WorldPt& c = copy.fCenter;
  // The extreme points: along the axes, or, under a transform, the points
  // whose images are the extremes of the transformed circle.
  WorldPt candidates[4] = {
      WorldPt(c.x, c.y + radius),  // top
      WorldPt(c.x + radius, c.y),  // right
      WorldPt(c.x, c.y - radius),  // bottom
      WorldPt(c.x - radius, c.y),  // left
  };
  if (transform) {
    const double* m = transform->m;
    // Rows of the transposed linear part: the directions whose images move
    // furthest along world x and world y.
    WorldPt nx(m[0], m[3]), ny(m[1], m[4]);
    nx.Normalize();
    ny.Normalize();
    candidates[0] = c + ny * radius;
    candidates[1] = c + nx * radius;
    candidates[2] = c - ny * radius;
    candidates[3] = c - nx * radius;
  }
  auto add = [&](const WorldPt& p) { r.UniteWithPoint(transform ? Apply2D(*transform, p) : p); };
  if (IsFullCircle()) {
    for (const WorldPt& p : candidates) add(p);
    return r;
  }
  if (transform) {
    r.SetCorners(Apply2D(*transform, copy.fStart), Apply2D(*transform, copy.fEnd));
  } else {
    r.SetCorners(copy.fStart, copy.fEnd);
  }
  if (includeCenter) add(c);
  for (const WorldPt& p : candidates)
    if (copy.IsPointInSweep(p)) add(p);
  return r;
}

// ---------------------------------------------------------------------------
// Transforms and conversions.

bool ArcGeometry::Offset(double distance) {
  const double r = WorldPtDistance(fStart, fCenter) + distance;
  const WorldPt s = PointAtDistanceToward(fCenter, fStart, r), e = PointAtDistanceToward(fCenter, fEnd, r);
  const uint16_t kept = fFlags & kArcFullCircle;
  fFlags = uint16_t(kept | kArcAnglesCached);
  if (!SetPoints(fCenter, s, e)) return false;
  fFlags |= kArcValid;
  FinishSetter(kept != 0);
  return true;
}

bool ArcGeometry::Translate(const WorldPt& v) { return SetPoints(fCenter + v, fStart + v, fEnd + v); }

bool ArcGeometry::RotateAboutPoint(const WorldPt& pivot, double degrees) {
  const ArcGeometry saved = *this;
  const double a = degrees * kRadiansPerDegree;
  const WorldPt c = RotatePointAboutCenterRadians(pivot, fCenter, a);
  const WorldPt s = RotatePointAboutCenterRadians(pivot, fStart, a);
  const WorldPt e = RotatePointAboutCenterRadians(pivot, fEnd, a);
  if (!SetPoints(c, s, e)) {
    *this = saved;
    return false;
  }
  fCwStartDegrees = ComputeCwStartDegrees();
  fSweepDegrees = ComputeSweepDegrees();
  return true;
}

bool ArcGeometry::Transform(const TransformMatrix& m) {
  const bool circle = IsValidFullCircle();
  const WorldPt c = Apply2D(m, fCenter);
  WorldPt s = fStart, e = fEnd;
  // A mirror would reverse the arc's direction: its ends trade places.
  if (IsMirroringTransform(m)) std::swap(s, e);
  s = Apply2D(m, s);
  e = Apply2D(m, e);
  if (circle) return SetCircle(c, s);
  if (!SetPoints(c, s, e)) return false;
  fCwStartDegrees = ComputeCwStartDegrees();
  fSweepDegrees = ComputeSweepDegrees();
  return true;
}

bool ArcGeometry::ScaleAboutPoint(const WorldPt& o, double sx, double sy) {
  auto scale = [&](const WorldPt& p) { return WorldPt(o.x + (p.x - o.x) * sx, o.y + (p.y - o.y) * sy); };
  const WorldPt c = scale(fCenter), s = scale(fStart), e = scale(fEnd);
  const bool circle = IsValidFullCircle();
  if (sx * sy >= 0) return circle ? SetCircle(c, s) : SetByCenterStartEndDirection(c, s, e);
  return circle ? SetCircle(c, e) : SetByCenterStartEndDirection(c, e, s);
}

bool ArcGeometry::ExtendToPoint(const WorldPt& p) {
  if (IsPointInSweep(p)) return false;
  const WorldPt d = p - fCenter, b = GetBisectorVector();
  const double k = d.x * b.y - d.y * b.x;
  const WorldPt center = fCenter, start = fStart, end = fEnd;
  if (k < 0 && !::IsNearlyEqual(k, 0.0)) return SetByCenterStartEndDirection(center, start, p);
  return SetByCenterStartDirectionEnd(center, p, end);
}

bool ArcGeometry::SplitAtPoint(const WorldPt& p, ArcGeometry* first, ArcGeometry* second) const {
  if (!first || !second || !IsPointInSweep(p)) return false;
  if (!first->SetByCenterStartEndDirection(fCenter, fStart, p)) return false;
  return second->SetByCenterStartDirectionEnd(fCenter, p, fEnd);
}

bool ArcGeometry::SplitInHalf(ArcGeometry* first, ArcGeometry* second) const {
  if (!first || !second) return false;
  if (IsValidFullCircle()) {
    const WorldPt opposite = fCenter - (fStart - fCenter);
    const double r = GetRadius();
    const bool a = first->SetByChordAndRadius(fStart, opposite, r, true);
    const bool b = second->SetByChordAndRadius(opposite, fStart, r, false);
    return a && b;
  }
  const WorldPt m = GetMidPoint();
  if (!WorldPtsDiffer(m, fStart) || !WorldPtsDiffer(m, fEnd)) return false;
  if (!first->SetByCenterStartEndDirection(fCenter, fStart, m)) return false;
  return second->SetByCenterStartDirectionEnd(fCenter, m, fEnd);
}

bool ArcGeometry::ToPolylineVertices(ArcPolylineVertices* out) const {
  if (!out) return false;
  *out = ArcPolylineVertices{};
  const double w = GetSweepAngle();
  const bool circle = IsValidFullCircle();
  out->isFullCircle = circle;
  out->vertices[0].point = fStart;
  out->vertices[0].isArcVertex = circle;
  auto set = [&](int i, const WorldPt& p, bool arc) {
    out->vertices[i].point = p;
    out->vertices[i].isArcVertex = arc;
  };
  if (circle) {
    out->count = 4;
    const WorldRect b = GetBounds();
    WorldPt corners[4] = {WorldPt(b.left, b.top), WorldPt(b.left, b.bottom), WorldPt(b.right, b.bottom),
                          WorldPt(b.right, b.top)};
    for (int i = 0; i < 4; ++i) {
      PlanRotationInverseTransformPoint(corners[i]);
      set(i, corners[i], true);
    }
    return true;
  }
  if (DoublesNearlyEqual(w, kPi, 1e-6)) {
    out->count = 4;
    const WorldPt radius = fStart - fCenter, t = radius.Perpendicular(false);
    set(1, fStart + t, true);
    set(2, fStart + t - radius * 2, true);
    set(3, fEnd, false);
    out->vertices[3].extra = 1;
    return true;
  }
  ArcGeometry h1, h2;
  if (ArcIsLess(w, kPi)) {
    out->count = 4;
    WorldPt p1, p2;
    if (!SplitInHalf(&h1, &h2) || !h1.GetTangentIntersection(&p1) || !h2.GetTangentIntersection(&p2)) return false;
    set(1, p1, true);
    set(2, p2, true);
    set(3, fEnd, false);
    return true;
  }
  if (ArcIsLessOrEqual(w, kFullTurn)) {
    out->count = 6;
    if (!SplitInHalf(&h1, &h2)) return false;
    ArcGeometry quarters[4];
    if (!h1.SplitInHalf(&quarters[0], &quarters[1]) || !h2.SplitInHalf(&quarters[2], &quarters[3])) return false;
    for (int i = 0; i < 4; ++i) {
      WorldPt p;
      if (!quarters[i].GetTangentIntersection(&p)) return false;
      set(i + 1, p, true);
    }
    set(5, fEnd, false);
    return true;
  }
  return true;
}

void ArcGeometry::SwapByteOrder() {
  SwapWorldPtBytes(fStart);
  SwapWorldPtBytes(fEnd);
  SwapWorldPtBytes(fCenter);
  SwapDoubleBytes(&fCwStartDegrees, 1);
  SwapDoubleBytes(&fSweepDegrees, 1);
}

bool ArcGeometry::FrameOnDrawPad() const {
  if (!IsValid()) return false;
  const WorldRect square = GetBounds();
  Rect16 device;
  if (square.bottom > square.top || square.left > square.right || !WorldRectToScreenRectChecked(square, device))
    return false;
  WorldPt s = fStart, e = fEnd;
  PlanRotationTransformPoint(s);
  PlanRotationTransformPoint(e);
  Point16 ds, de;
  WorldToScreenPointChecked(s, ds);
  WorldToScreenPointChecked(e, de);
  if (!IsFullCircle() && !WorldPtsDiffer(fStart, fEnd)) return false;
  TDrawPad* pad = gRedrawContext ? gRedrawContext->Pad() : nullptr;
  if (!pad) return false;
  pad->FramePie(device, ds, de);
  return true;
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

// ---------------------------------------------------------------------------
// Free functions.

WorldPt PointAtDistanceToward(const WorldPt& center, const WorldPt& directionPoint, double distance) {
  WorldPt u = directionPoint - center;
  u.Normalize();
  if (u.IsNearlyZero()) return center;
  return center + u * distance;
}

WorldPt ProjectPointOntoCircle(const WorldPt& center, const WorldPt& onCircle, const WorldPt& directionPoint) {
  return PointAtDistanceToward(center, directionPoint, WorldPtDistance(onCircle, center));
}

WorldPt RotatePointAboutCenterRadians(const WorldPt& center, const WorldPt& point, double angle) {
  const WorldPt d = point - center;
  const double a = std::atan2(d.y, d.x) + angle, r = d.Length();
  return WorldPt(center.x + r * std::cos(a), center.y + r * std::sin(a));
}

bool CircleCenterThroughThreePoints(const WorldPt& a, const WorldPt& b, const WorldPt& c, WorldPt* center) {
  if (PointsCoincide(a, b) || WorldPt::IsNearlyEqual(b, c) || WorldPt::IsNearlyEqual(a, c)) return false;
  const WorldPt m1 = (a + b) * 0.5, m2 = (b + c) * 0.5;
  const WorldPt n1 = (b - a).Perpendicular(false), n2 = (c - b).Perpendicular(false);
  bool onBoth = false, parallel = false;
  WorldPt p;
  IntersectLineSegments2D(m1, m1 + n1, m2, m2 + n2, &onBoth, &parallel, &p);
  if (parallel) return false;
  if (center) *center = p;
  return true;
}

bool ArcCenterFromChordAndTangent(const WorldPt& start, const WorldPt& end, const WorldPt& tangent, bool atStart,
                                  WorldPt* center) {
  if (PointsCoincide(start + tangent, end)) return false;
  const WorldPt s = atStart ? start : end;
  const WorldPt normal = tangent.Perpendicular(false);
  const WorldPt mid = (start + end) * 0.5, bis = (end - start).Perpendicular(false);
  bool onBoth = false, parallel = false;
  WorldPt p;
  IntersectLineSegments2D(s, s + normal, mid, mid + bis, &onBoth, &parallel, &p);
  if (center) *center = parallel ? mid : p;
  return true;
}

bool ArcCenterFromChordAndRadius(const WorldPt& start, const WorldPt& end, double radius, bool minor,
                                 WorldPt* center) {
  const WorldPt m = (start + end) * 0.5, v = end - m;
  const double h = v.Length();
  if (h - radius > 1 || ::IsNearlyEqual(h - radius, 1.0)) return false;
  const double hh = (h <= radius || ::IsNearlyEqual(h, radius)) ? h : radius;
  const double d = std::sqrt(std::fabs(radius * radius - hh * hh));
  WorldPt n = v.Perpendicular(!minor);
  n.Normalize();
  if (center) *center = m + n * d;
  return true;
}

bool IsMirroringTransform(const TransformMatrix& t) {
  const double* m = t.m;
  const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                     m[2] * (m[3] * m[7] - m[4] * m[6]);
  return det < 0 && !::IsNearlyEqual(det, 0.0);
}
