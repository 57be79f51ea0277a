#include "drawing/curves/Curves.h"

#include "drawing/curves/CurveElementRecord.h"
#include "drawing/curves/WorldPredicates.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
const WorldPt kUnset(kUnsetCoord, kUnsetCoord);

double Cross(const WorldPt& u, const WorldPt& v) { return u.x * v.y - u.y * v.x; }
double Dot(const WorldPt& u, const WorldPt& v) { return u.x * v.x + u.y * v.y; }

}  // namespace

// ---------------------------------------------------------------------------
// TCurve

bool TCurve::Offset(double) { return false; }
bool TCurve::IntersectWithRecord(const CurveElementRecord&, bool, PointListHandle*, bool) const { return false; }
bool TCurve::Intersect(const TCurve&, bool, PointListHandle*, bool, double, bool) const { return false; }
bool TCurve::GetKernelFit(const TCurve&, WorldPt*, double*) const { return false; }
bool TCurve::GetParameterOfPoint(const WorldPt&, double, double, double, double*) const { return false; }
WorldPt TCurve::GetPointAt(const double&) const { return kUnset; }
WorldPt TCurve::GetTangentAt(const double&) const { return kUnset; }

WorldPt TCurve::GetNormalAt(const double& t) const {
  const WorldPt tangent = GetTangentAt(t);
  return WorldPt(-tangent.y, tangent.x);
}

// ---------------------------------------------------------------------------
// TSegment

TSegment::TSegment() : fStart(kUnset), fEnd(kUnset) {}

TSegment::TSegment(const WorldPt& start, const WorldPt& end) : fStart(start), fEnd(end) { fType = kCurveSegment; }

TSegment::TSegment(const CurveElementRecord& record) : fStart(record.fStart), fEnd(record.fEnd) {
  fType = kCurveSegment;
}

TSegment::TSegment(const TCurve& curve) : fStart(curve.GetStartPoint()), fEnd(curve.GetEndPoint()) {
  fType = curve.fType == kCurveSegment ? kCurveSegment : kCurveNone;
}

TSegment::TSegment(const TCurve& curve, const double& t0, const double& t1)
    : fStart(curve.GetPointAt(t0)), fEnd(curve.GetPointAt(t1)) {
  fType = kCurveSegment;
}

void TSegment::Set(const WorldPt& start, const WorldPt& end) {
  fType = kCurveSegment;
  fStart = start;
  fEnd = end;
}

void TSegment::SplitInHalf(TSegment* first, TSegment* second) const {
  const WorldPt mid(fStart.x + (fEnd.x - fStart.x) * 0.5, fStart.y + (fEnd.y - fStart.y) * 0.5);
  if (first) first->Set(fStart, mid);
  if (second) second->Set(mid, fEnd);
}

bool TSegment::Offset(double distance) {
  WorldPt v = fEnd - fStart;
  v.Normalize();
  const WorldPt d(v.y * distance, -v.x * distance);
  fStart += d;
  fEnd += d;
  return true;
}

bool TSegment::GetParameterOfPoint(const WorldPt& point, double tolerance, double, double, double* t) const {
  const WorldPt d = fEnd - fStart;
  const double len2 = Dot(d, d);
  if (len2 == 0) return false;
  const double u = Dot(point - fStart, d) / len2;
  const WorldPt foot = fStart + d * u;
  if (WorldPtDistance(foot, point) > tolerance) return false;
  if (t) *t = u;
  return true;
}

WorldRect TSegment::GetBounds() const {
  WorldRect r;
  r.SetCorners(fStart, fEnd);
  return r;
}

WorldPt TSegment::GetPointAt(const double& t) const { return fStart + (fEnd - fStart) * t; }
WorldPt TSegment::GetTangentAt(const double&) const { return fEnd - fStart; }

// ---------------------------------------------------------------------------
// TBezier

WorldRect GetThreePointBounds(const WorldPt& p0, const WorldPt& p1, const WorldPt& p2) {
  return WorldRect(std::max({p0.y, p1.y, p2.y}), std::min({p0.x, p1.x, p2.x}), std::min({p0.y, p1.y, p2.y}),
                   std::max({p0.x, p1.x, p2.x}));
}

TBezier::TBezier() : fP0(kUnset), fP1(kUnset), fP2(kUnset) {}

TBezier::TBezier(const WorldPt& p0, const WorldPt& p1, const WorldPt& p2, bool cubicVertex) {
  Set(p0, p1, p2, cubicVertex);
}

TBezier::TBezier(const CurveElementRecord& record) : fP0(record.fP0), fP1(record.fP1), fP2(record.fP2) {
  fType = record.fType == kCurveCubicVertexBezier ? kCurveCubicVertexBezier : kCurveBezier;
}

TBezier::TBezier(const TCurve& curve) : TBezier() {
  if (curve.fType != kCurveBezier && curve.fType != kCurveCubicVertexBezier) return;
  const auto& b = static_cast<const TBezier&>(curve);
  *this = b;
}

TBezier::TBezier(const TBezier& b, const double& t0, const double& t1) {
  fType = b.fType;
  const WorldPt a = b.GetPointAt(t0), e = b.GetPointAt(t1);
  auto lerp = [](const WorldPt& u, const WorldPt& v, double s) { return u * (1 - s) + v * s; };
  if (t0 == 0) {
    fP0 = b.fP0;
    fP1 = lerp(b.fP0, b.fP1, t1);
    fP2 = e;
  } else if (t1 == 1) {
    fP0 = a;
    fP1 = lerp(b.fP1, b.fP2, t0);
    fP2 = b.fP2;
  } else {
    const double u = (t1 - t0) / (1 - t0);
    fP0 = a;
    fP2 = e;
    fP1 = lerp(a, lerp(b.fP1, b.fP2, t0), u);
  }
}

void TBezier::Set(const WorldPt& p0, const WorldPt& p1, const WorldPt& p2, bool cubicVertex) {
  fType = cubicVertex ? kCurveCubicVertexBezier : kCurveBezier;
  fP0 = p0;
  fP1 = p1;
  fP2 = p2;
}

bool TBezier::SplitInHalf(TBezier* first, TBezier* second) const {
  const WorldPt m01 = fP0 + (fP1 - fP0) * 0.5, m12 = fP1 + (fP2 - fP1) * 0.5, mid = m01 + (m12 - m01) * 0.5;
  if (!WorldPtsDiffer(mid, fP0) || !WorldPtsDiffer(mid, fP2)) return false;
  if (first) first->Set(fP0, m01, mid, false);
  if (second) second->Set(mid, m12, fP2, false);
  return true;
}

bool TBezier::IsNearlyEqual(const TCurve& other) const {
  if (other.fType != fType || (fType != kCurveBezier && fType != kCurveCubicVertexBezier)) return false;
  const auto& b = static_cast<const TBezier&>(other);
  return WorldPt::IsNearlyEqual(fP0, b.fP0) && WorldPt::IsNearlyEqual(fP1, b.fP1) &&
         WorldPt::IsNearlyEqual(fP2, b.fP2);
}

WorldPt TBezier::GetPointAt(const double& t) const {
  const double s = 1 - t;
  return fP0 * (s * s) + fP1 * (2 * t * s) + fP2 * (t * t);
}

WorldPt TBezier::GetTangentAt(const double& t) const {
  return fP0 * (2 * t - 2) + fP1 * (2 - 4 * t) + fP2 * (2 * t);
}

WorldPt TCubicBezier::GetPointAt(const double& t) const {
  const double s = 1 - t;
  return fP0 * (s * s * s) + fP1 * (3 * t * s * s) + fP2 * (3 * t * t * s) + fP3 * (t * t * t);
}

WorldPt TCubicBezier::GetTangentAt(const double& t) const {
  const double s = 1 - t;
  return fP0 * (-3 * s * s) + fP1 * (9 * t * t - 12 * t + 3) + fP2 * (6 * t - 9 * t * t) + fP3 * (3 * t * t);
}

// ---------------------------------------------------------------------------
// TArcCurve

TArcCurve::TArcCurve() = default;

TArcCurve::TArcCurve(const ArcGeometry& arc) : fArc(arc) { fType = kCurveArc; }

TArcCurve::TArcCurve(const CurveElementRecord& record) : fArc(record.fArc) { fType = kCurveArc; }

TArcCurve::TArcCurve(const TCurve& curve) {
  if (curve.fType != kCurveArc) return;
  fArc = static_cast<const TArcCurve&>(curve).fArc;
  fType = kCurveArc;
}

TArcCurve::TArcCurve(const TArcCurve& a, const double& t0, const double& t1) {
  const double s = a.fArc.GetStartAngle(), w = a.fArc.GetSweepAngle(), r = a.fArc.GetRadius();
  ArcGeometry part;
  if (part.SetByCenterRadiusAngles(a.fArc.fCenter, r, s + t0 * w, s + t1 * w)) {
    fArc = part;
    fType = kCurveArc;
  } else {
    fArc = a.fArc;
    fType = kCurveNone;
  }
}

bool TArcCurve::SplitInHalf(TArcCurve* first, TArcCurve* second) const {
  ArcGeometry a, b;
  if (!first || !second || !fArc.SplitInHalf(&a, &b)) return false;
  *first = TArcCurve(a);
  *second = TArcCurve(b);
  return true;
}

bool TArcCurve::Offset(double distance) { return fArc.Offset(distance); }

bool TArcCurve::GetParameterOfPoint(const WorldPt& point, double tolerance, double, double, double* t) const {
  if (std::fabs(WorldPtDistance(point, fArc.fCenter) - fArc.GetRadius()) > tolerance) return false;
  return fArc.GetParameterOfPoint(point, t);
}

// ---------------------------------------------------------------------------
// TEllipticalArc

TEllipticalArc::TEllipticalArc() : fCenter(kUnset), fRadii(kUnset), fStartPoint(kUnset), fEndPoint(kUnset) {}

TEllipticalArc::TEllipticalArc(const WorldPt& centre, const WorldPt& radii, double startAngle, double sweep) {
  Set(centre, radii, startAngle, sweep);
}

TEllipticalArc::TEllipticalArc(const WorldRect& rect, double startAngle, double sweep) {
  if (rect.IsEmpty()) {
    Set(WorldPt(0, 0), WorldPt(0, 0), startAngle, sweep);
    return;
  }
  const WorldPt c = rect.Center();
  Set(c, WorldPt(rect.right - c.x, rect.top - c.y), startAngle, sweep);
}

TEllipticalArc::TEllipticalArc(const CurveElementRecord& record) {
  Set(record.fCenter, record.fRadii, record.fStartAngle, record.fSweepAngle);
}

TEllipticalArc::TEllipticalArc(const TCurve& curve) : TEllipticalArc() {
  if (curve.fType != kCurveEllipticalArc) return;
  const auto& e = static_cast<const TEllipticalArc&>(curve);
  Set(e.fCenter, e.fRadii, e.fStartAngle, e.fSweepAngle);
}

TEllipticalArc::TEllipticalArc(const TEllipticalArc& e, const double& t0, const double& t1) : TEllipticalArc(e) {
  if (t0 >= 0 && t0 <= 1 && t1 >= 0 && t1 <= 1 && t0 < t1) {
    Set(e.fCenter, e.fRadii, e.fStartAngle + t0 * e.fSweepAngle, e.fSweepAngle * (t1 - t0));
  } else {
    fType = kCurveNone;
  }
}

void TEllipticalArc::Set(const WorldPt& centre, const WorldPt& radii, double startAngle, double sweep) {
  fType = kCurveEllipticalArc;
  fCenter = centre;
  fRadii = radii;
  fStartAngle = startAngle;
  fSweepAngle = sweep;
  fStartPoint = PointAtAngle(startAngle);
  fEndPoint = PointAtAngle(startAngle + sweep);
}

void TEllipticalArc::SetAll(const WorldPt& centre, const WorldPt& radii, double startAngle, double sweep,
                            const WorldPt& startPoint, const WorldPt& endPoint) {
  fType = kCurveEllipticalArc;
  fCenter = centre;
  fRadii = radii;
  fStartAngle = startAngle;
  fSweepAngle = sweep;
  fStartPoint = startPoint;
  fEndPoint = endPoint;
}

WorldPt TEllipticalArc::PointAtAngle(double angle) const {
  return WorldPt(fCenter.x + fRadii.x * std::cos(angle), fCenter.y + fRadii.y * std::sin(angle));
}

bool TEllipticalArc::SplitInHalf(TEllipticalArc* first, TEllipticalArc* second) const {
  const double h = fSweepAngle * 0.5;
  const WorldPt mid = PointAtAngle(fStartAngle + h);
  if (!WorldPtsDiffer(mid, fStartPoint) || !WorldPtsDiffer(mid, fEndPoint)) return false;
  if (first) first->SetAll(fCenter, fRadii, fStartAngle, h, fStartPoint, mid);
  if (second) second->SetAll(fCenter, fRadii, fStartAngle + h, h, mid, fEndPoint);
  return true;
}

WorldRect TEllipticalArc::GetBounds() const {
  return EllipticalArcBounds(fCenter, fRadii, fStartAngle, fSweepAngle, fStartPoint, fEndPoint);
}

WorldRect EllipticalArcBounds(const WorldPt& c, const WorldPt& radii, double s, double w, const WorldPt& startPoint,
                              const WorldPt& endPoint) {
  const double rx = radii.x, ry = radii.y;
  constexpr double kHalfPi = std::numbers::pi / 2;
  WorldRect r;
  if (w == kTwoPi) return WorldRect(c.y + ry, c.x - rx, c.y - ry, c.x + rx);
  if (w == kHalfPi && (s == 0 || s == kHalfPi || s == std::numbers::pi || s == kTwoPi - kHalfPi)) {
    const double sx = (s == 0 || s == kTwoPi - kHalfPi) ? 1 : -1;
    const double sy = (s == 0 || s == kHalfPi) ? 1 : -1;
    r.SetCorners(c, WorldPt(c.x + sx * rx, c.y + sy * ry));
    return r;
  }
  r.SetCorners(startPoint, endPoint);
  const WorldPt extremes[4] = {WorldPt(c.x + rx, c.y), WorldPt(c.x, c.y + ry), WorldPt(c.x - rx, c.y),
                               WorldPt(c.x, c.y - ry)};
  for (const WorldPt& p : extremes)
    if (IsPointBetweenEndAngles(p, startPoint, endPoint, c)) r.UniteWithPoint(p);
  return r;
}

bool IsPointBetweenEndAngles(const WorldPt& p, const WorldPt& s, const WorldPt& e, const WorldPt& c) {
  if (IsNearlyEqual(s.x, e.x) && IsNearlyEqual(s.y, e.y)) return true;
  const WorldPt a = s - c, b = e - c, q = p - c;
  if (Cross(a, q) == 0 && Dot(a, q) > 0) return true;
  if (Cross(b, q) == 0 && Dot(b, q) > 0) return true;
  if (Cross(a, b) > 0) return Cross(a, q) > 0 && Cross(b, q) < 0;
  return !(Cross(a, q) <= 0 && Cross(b, q) >= 0);
}
