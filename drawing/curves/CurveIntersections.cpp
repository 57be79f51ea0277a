#include "drawing/curves/CurveIntersections.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/curves/ConicGeometry.h"
#include "drawing/curves/LineGeometry.h"
#include "drawing/curves/WorldPredicates.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "host/kernel/Kernel2D.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/PolylineVertices.h"
#include "model/objects/TypedCreators.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kUniqueTolerance = 1e-4;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kMaxGroupDepth = 512;

int ListCount(PointListHandle list) { return HandleListPointCount(list); }

// ---------------------------------------------------------------------------
// Kernel fit.

bool FitRect(WorldRect r, WorldPt* shift, double* scale) {
  const double s = KernelBoxScaleForBounds(r);
  WorldPt sh(0, 0);
  if (!r.IsEmpty()) {
    r.Scale(s);
    const WorldRect box(kKernelBoxHalfSize, -kKernelBoxHalfSize, -kKernelBoxHalfSize, kKernelBoxHalfSize);
    if (!box.Contains(r)) sh = r.Center();
  }
  if (shift) *shift = sh;
  if (scale) *scale = s;
  return true;
}

WorldPt ToBox(const WorldPt& p, const WorldPt& shift, double scale) { return p * scale - shift; }

WorldPt FromBox(const WorldPt& q, const WorldPt& shift, double scale) {
  const WorldPt p = q + shift;
  return scale == 0 ? p : p * (1 / scale);
}

kernel2d::Point2 K(const WorldPt& p) {
  return {p.x / kernel2d::kWorldUnitsPerKernelUnit, p.y / kernel2d::kWorldUnitsPerKernelUnit};
}

// The kernel curve of a fitted copy of the curve; false when it has no
// kernel form.
bool KernelCurveOf(const TCurve& curve, const WorldPt& shift, double scale, kernel2d::Curve2D* out) {
  switch (curve.fType) {
    case kCurveSegment: {
      const auto& s = static_cast<const TSegment&>(curve);
      *out = kernel2d::MakeLine(K(ToBox(s.fStart, shift, scale)), K(ToBox(s.fEnd, shift, scale)));
      return true;
    }
    case kCurveArc: {
      ArcGeometry arc = static_cast<const TArcCurve&>(curve).fArc;
      if (scale != 1) arc.ScaleAboutPoint(WorldPt(0, 0), scale, scale);
      if (shift.x != 0 || shift.y != 0) arc.Translate(shift.Negated());
      *out = kernel2d::MakeArc(K(arc.fCenter), arc.GetRadius() / kernel2d::kWorldUnitsPerKernelUnit,
                               arc.GetStartAngle(), arc.IsFullCircle() ? arc.GetStartAngle() : arc.GetEndAngle());
      return true;
    }
    case kCurveBezier: case kCurveCubicVertexBezier: {
      const auto& b = static_cast<const TBezier&>(curve);
      const kernel2d::Point2 poles[3] = {K(ToBox(b.fP0, shift, scale)), K(ToBox(b.fP1, shift, scale)),
                                         K(ToBox(b.fP2, shift, scale))};
      *out = kernel2d::MakeBezier(poles, 3);
      return true;
    }
    default:
      return false;
  }
}

// Both curves through the kernel; true when it answered with a point.
bool IntersectKernelCurves(const TCurve& a, const TCurve& b, const WorldPt& shift, double scale, bool bounded,
                           PointListHandle* list) {
  kernel2d::Curve2D ka, kb;
  if (!KernelCurveOf(a, shift, scale, &ka) || !KernelCurveOf(b, shift, scale, &kb)) return false;
  if (!bounded) ka.bounded = kb.bounded = false;
  std::vector<kernel2d::Point2> answer;
  if (!kernel2d::IntersectCurves2D(ka, kb, &answer) || answer.empty()) return false;
  for (const kernel2d::Point2& q : answer) {
    const WorldPt world(q.x * kernel2d::kWorldUnitsPerKernelUnit, q.y * kernel2d::kWorldUnitsPerKernelUnit);
    AppendPointToHandleList(FromBox(world, shift, scale), list);
  }
  return true;
}

bool KernelPath(const TCurve& self, const TCurve& other, bool bounded, PointListHandle* list) {
  TPlanRotationSwitchSaver planRotationOff(false);
  WorldPt shift(0, 0);
  double scale = 1;
  self.GetKernelFit(other, &shift, &scale);
  return IntersectKernelCurves(self, other, shift, scale, bounded, list);
}

// ---------------------------------------------------------------------------
// Closed forms.

bool IntersectSegments(const WorldPt& p0, const WorldPt& p1, const WorldPt& q0, const WorldPt& q1, bool bounded,
                       PointListHandle* list, bool unique, double tolerance) {
  bool onBoth = false, parallel = false;
  WorldPt p;
  IntersectLineSegments2D(p0, p1, q0, q1, &onBoth, &parallel, &p);
  if (parallel || (bounded && !onBoth)) return false;
  if (unique) return AddPointIfNew(p, list, tolerance);
  const int before = ListCount(*list);
  AppendPointToHandleList(p, list);
  return ListCount(*list) > before;
}

// The centre and radii of a circular or elliptical arc.
bool ConicOf(const TCurve& conic, WorldPt* centre, double* rx, double* ry) {
  if (conic.fType == kCurveArc) {
    const ArcGeometry& arc = static_cast<const TArcCurve&>(conic).fArc;
    *centre = arc.fCenter;
    *rx = *ry = arc.GetRadius();
    return true;
  }
  if (conic.fType == kCurveEllipticalArc) {
    const auto& e = static_cast<const TEllipticalArc&>(conic);
    *centre = e.fCenter;
    *rx = e.fRadii.x;
    *ry = e.fRadii.y;
    return true;
  }
  return false;
}

bool IsPointInConicSweep(const TCurve& conic, const WorldPt& p) {
  if (conic.fType == kCurveArc) return static_cast<const TArcCurve&>(conic).fArc.IsPointInSweep(p);
  const auto& e = static_cast<const TEllipticalArc&>(conic);
  if (std::fabs(e.fSweepAngle) >= kTwoPi) return true;
  return IsPointBetweenEndAngles(p, e.fStartPoint, e.fEndPoint, e.fCenter);
}

bool IntersectLineWithConic(const WorldPt& s0, const WorldPt& s1, const TCurve& conic, bool bounded,
                            PointListHandle* list, bool unique) {
  WorldPt c;
  double rx = 0, ry = 0;
  if (!ConicOf(conic, &c, &rx, &ry)) return false;
  // Far from the origin the solving runs about the conic's centre.
  const bool relative = std::fabs(c.x) > kKernelBoxHalfSize || std::fabs(c.y) > kKernelBoxHalfSize;
  const WorldPt origin = relative ? c : WorldPt(0, 0);
  const WorldPt lc = c - origin;
  const WorldRect rect(lc.y + ry, lc.x - rx, lc.y - ry, lc.x + rx);
  WorldPt pts[2];
  bool found[2] = {false, false};
  IntersectSegmentWithRectEllipse(s0 - origin, s1 - origin, rect, bounded, &pts[0], &pts[1], &found[0], &found[1]);
  bool result = false;
  for (int i = 0; i < 2; ++i) {
    if (!found[i]) continue;
    const WorldPt p = pts[i] + origin;
    if (bounded && !IsPointInConicSweep(conic, p)) {
      result = false;
      continue;
    }
    if (unique) {
      result = AddPointIfNew(p, list, kUniqueTolerance);
    } else {
      AppendPointToHandleList(p, list);
      result = true;
    }
  }
  return result;
}

bool AcceptConicPoint(const TCurve& conic, const WorldPt& p) {
  if (conic.fType == kCurveArc) {
    const ArcGeometry& arc = static_cast<const TArcCurve&>(conic).fArc;
    return NearlyEqualWithTolerance(WorldPtDistance(p, arc.fCenter), arc.GetRadius(), 1e-5) && arc.IsPointInSweep(p);
  }
  const auto& e = static_cast<const TEllipticalArc&>(conic);
  return IsPointBetweenEndAngles(p, e.fStartPoint, e.fEndPoint, e.fCenter);
}

bool IntersectConics(const TCurve& a, const TCurve& b, bool bounded, PointListHandle* list) {
  if (a.fType == kCurveArc && b.fType == kCurveArc) {
    // Coincident circles share their end points, nothing else.
    const ArcGeometry& x = static_cast<const TArcCurve&>(a).fArc;
    const ArcGeometry& y = static_cast<const TArcCurve&>(b).fArc;
    if (NearlyEqualWithTolerance(x.fCenter.x, y.fCenter.x, 1e-7) &&
        NearlyEqualWithTolerance(x.fCenter.y, y.fCenter.y, 1e-7) &&
        NearlyEqualWithTolerance(x.GetRadius(), y.GetRadius(), 1e-7)) {
      bool any = false;
      for (const WorldPt& p : {x.fStart, x.fEnd})
        for (const WorldPt& q : {y.fStart, y.fEnd})
          if (WorldPtsNearlyEqual(p, q, 1e-7)) any = AddPointIfNew(p, list, kUniqueTolerance) || any;
      return any;
    }
  }
  WorldPt ca, cb;
  double rxa = 0, rya = 0, rxb = 0, ryb = 0;
  if (!ConicOf(a, &ca, &rxa, &rya) || !ConicOf(b, &cb, &rxb, &ryb)) return false;
  WorldPt pts[4];
  bool found[4];
  IntersectAxisAlignedEllipses(ca, rxa, rya, cb, rxb, ryb, pts, found);
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    if (!found[i]) continue;
    if (bounded && (!AcceptConicPoint(a, pts[i]) || !AcceptConicPoint(b, pts[i]))) continue;
    any = AddPointIfNew(pts[i], list, kUniqueTolerance) || any;
  }
  return any;
}

// Halving search of two curves' overlapping bounds down to flat overlaps.
template <class A, class B>
void HalvingSearch(const A& a, const B& b, PointListHandle* list, int depth, int* added);

template <class C>
bool Halve(const C& c, C* first, C* second) {
  return c.SplitInHalf(first, second);
}
template <>
bool Halve<TSegment>(const TSegment& c, TSegment* first, TSegment* second) {
  c.SplitInHalf(first, second);
  return WorldPtsDiffer(c.fStart, c.fEnd);
}

template <class A, class B>
void HalvingSearch(const A& a, const B& b, PointListHandle* list, int depth, int* added) {
  if (depth > 30 || *added > 8) return;
  const WorldRect ra = a.GetBounds(), rb = b.GetBounds();
  if (!ra.Intersects(rb)) return;
  const WorldRect overlap = WorldRect::Intersection(ra, rb);
  if (NearlyEqualWithTolerance(overlap.Width(), 0, 1e-5) && NearlyEqualWithTolerance(overlap.Height(), 0, 1e-5)) {
    if (AddPointIfNew(overlap.Center(), list, kUniqueTolerance)) ++*added;
    return;
  }
  A a1, a2;
  B b1, b2;
  const bool splitA = Halve(a, &a1, &a2), splitB = Halve(b, &b1, &b2);
  if (!splitA) {
    // The first curve cannot be halved: its chord stands for it.
    HalvingSearch(TSegment(a.GetStartPoint(), a.GetEndPoint()), b, list, depth + 1, added);
    return;
  }
  if (!splitB) {
    HalvingSearch(a, TSegment(b.GetStartPoint(), b.GetEndPoint()), list, depth + 1, added);
    return;
  }
  HalvingSearch(a1, b1, list, depth + 1, added);
  HalvingSearch(a2, b1, list, depth + 1, added);
  HalvingSearch(a1, b2, list, depth + 1, added);
  HalvingSearch(a2, b2, list, depth + 1, added);
}

bool IntersectBezierWithEllipse(const TEllipticalArc& ellipse, const TBezier& bezier, PointListHandle* list) {
  const int before = ListCount(*list);
  int added = 0;
  HalvingSearch(ellipse, bezier, list, 0, &added);
  return ListCount(*list) > before;
}

}  // namespace

TCurveIntersectionHooks& CurveIntersectionHooks() {
  static TCurveIntersectionHooks hooks;
  return hooks;
}

bool AddPointIfNew(const WorldPt& point, PointListHandle* list, double tolerance) {
  if (!list) return false;
  const int n = ListCount(*list);
  for (int i = 0; i < n; ++i) {
    const WorldPt q = HandleListPoint(*list, i);
    if (NearlyEqualWithTolerance(q.x - point.x, 0, tolerance) && NearlyEqualWithTolerance(q.y - point.y, 0, tolerance))
      return false;
  }
  AppendPointToHandleList(point, list);
  return ListCount(*list) > n;
}

// ---------------------------------------------------------------------------
// Kernel fits of the curve classes.

bool TSegment::GetKernelFit(const TCurve& other, WorldPt* shift, double* scale) const {
  return FitRect(GetBounds().United(other.GetBounds()), shift, scale);
}

namespace {
bool FitWithPlanRotation(const WorldRect& r, WorldPt* shift, double* scale) {
  FitRect(r, shift, scale);
  if (shift) PlanRotationInverseTransformPoint(*shift);
  return true;
}
}  // namespace

bool TArcCurve::GetKernelFit(const TCurve& other, WorldPt* shift, double* scale) const {
  return FitWithPlanRotation(GetBounds().United(other.GetBounds()), shift, scale);
}
bool TBezier::GetKernelFit(const TCurve& other, WorldPt* shift, double* scale) const {
  return FitWithPlanRotation(GetBounds().United(other.GetBounds()), shift, scale);
}
bool TEllipticalArc::GetKernelFit(const TCurve& other, WorldPt* shift, double* scale) const {
  return FitWithPlanRotation(GetBounds().United(other.GetBounds()), shift, scale);
}
bool TSegment::GetRecordKernelFit(const CurveElementRecord& record, WorldPt* shift, double* scale) const {
  return FitWithPlanRotation(GetBounds().United(record.fBounds), shift, scale);
}
bool TArcCurve::GetRecordKernelFit(const CurveElementRecord& record, WorldPt* shift, double* scale) const {
  return FitWithPlanRotation(GetBounds().United(record.fBounds), shift, scale);
}
bool TBezier::GetRecordKernelFit(const CurveElementRecord& record, WorldPt* shift, double* scale) const {
  return FitWithPlanRotation(GetBounds().United(record.fBounds), shift, scale);
}
bool TEllipticalArc::GetRecordKernelFit(const CurveElementRecord& record, WorldPt* shift, double* scale) const {
  return FitWithPlanRotation(GetBounds().United(record.fBounds), shift, scale);
}

void FitCurveToKernelBox(TSegment& segment, WorldPt* shift, double* scale) {
  WorldPt sh(0, 0);
  double s = 1;
  segment.GetKernelFit(segment, &sh, &s);
  segment.fStart = ToBox(segment.fStart, sh, s);
  segment.fEnd = ToBox(segment.fEnd, sh, s);
  if (shift) *shift = sh;
  if (scale) *scale = s;
}

void FitCurveToKernelBox(TBezier& bezier, WorldPt* shift, double* scale) {
  WorldPt sh(0, 0);
  double s = 1;
  bezier.GetKernelFit(bezier, &sh, &s);
  bezier.fP0 = ToBox(bezier.fP0, sh, s);
  bezier.fP1 = ToBox(bezier.fP1, sh, s);
  bezier.fP2 = ToBox(bezier.fP2, sh, s);
  if (shift) *shift = sh;
  if (scale) *scale = s;
}

void FitCurveToKernelBox(ArcGeometry& arc, WorldPt* shift, double* scale) {
  WorldPt sh(0, 0);
  double s = 1;
  const TArcCurve curve(arc);
  curve.GetKernelFit(curve, &sh, &s);
  if (s != 1) arc.ScaleAboutPoint(WorldPt(0, 0), s, s);
  arc.Translate(sh.Negated());
  if (shift) *shift = sh;
  if (scale) *scale = s;
}

// ---------------------------------------------------------------------------
// Dispatch.

bool TSegment::Intersect(const TCurve& other, bool bounded, PointListHandle* list, bool unique, double tolerance,
                         bool) const {
  TPlanRotationSwitchSaver planRotationOff(false);
  switch (other.fType) {
    case kCurveSegment: {
      const auto& o = static_cast<const TSegment&>(other);
      return IntersectSegments(fStart, fEnd, o.fStart, o.fEnd, bounded, list, unique, tolerance);
    }
    case kCurveBezier: case kCurveCubicVertexBezier: return KernelPath(*this, other, bounded, list);
    case kCurveArc: case kCurveEllipticalArc: return IntersectLineWithConic(fStart, fEnd, other, bounded, list, unique);
    default: return false;
  }
}

bool TSegment::IntersectWithRecord(const CurveElementRecord& record, bool bounded, PointListHandle* list,
                                   bool useKernel) const {
  TPlanRotationSwitchSaver planRotationOff(false);
  switch (record.fType) {
    case kCurveSegment:
      return IntersectSegments(fStart, fEnd, record.fStart, record.fEnd, bounded, list, true, kUniqueTolerance);
    case kCurveBezier: case kCurveCubicVertexBezier: return Intersect(TBezier(record), bounded, list, true, kUniqueTolerance, useKernel);
    case kCurveArc: return IntersectLineWithConic(fStart, fEnd, TArcCurve(record), bounded, list, true);
    case kCurveEllipticalArc: return IntersectLineWithConic(fStart, fEnd, TEllipticalArc(record), bounded, list, true);
    default: return false;
  }
}

bool TArcCurve::Intersect(const TCurve& other, bool bounded, PointListHandle* list, bool, double, bool) const {
  TPlanRotationSwitchSaver planRotationOff(false);
  switch (other.fType) {
    case kCurveSegment: case kCurveBezier: case kCurveCubicVertexBezier: case kCurveArc:
      return KernelPath(*this, other, bounded, list);
    case kCurveEllipticalArc: return IntersectConics(*this, other, bounded, list);
    default: return false;
  }
}

bool TArcCurve::IntersectWithRecord(const CurveElementRecord& record, bool bounded, PointListHandle* list,
                                    bool useKernel) const {
  TPlanRotationSwitchSaver planRotationOff(false);
  switch (record.fType) {
    case kCurveSegment: return IntersectLineWithConic(record.fStart, record.fEnd, *this, bounded, list, true);
    case kCurveBezier: case kCurveCubicVertexBezier: return Intersect(TBezier(record), bounded, list, true, kUniqueTolerance, useKernel);
    case kCurveArc: return Intersect(TArcCurve(record), bounded, list, true, kUniqueTolerance, useKernel);
    case kCurveEllipticalArc: return IntersectConics(*this, TEllipticalArc(record), bounded, list);
    default: return false;
  }
}

bool TBezier::Intersect(const TCurve& other, bool, PointListHandle* list, bool, double, bool) const {
  TPlanRotationSwitchSaver planRotationOff(false);
  switch (other.fType) {
    case kCurveSegment: case kCurveBezier: case kCurveCubicVertexBezier: case kCurveArc:
      // The kernel always works on the curves' own extents.
      return KernelPath(*this, other, true, list);
    case kCurveEllipticalArc:
      return IntersectBezierWithEllipse(static_cast<const TEllipticalArc&>(other), *this, list);
    default: return false;
  }
}

bool TBezier::IntersectWithRecord(const CurveElementRecord& record, bool bounded, PointListHandle* list,
                                  bool) const {
  TPlanRotationSwitchSaver planRotationOff(false);
  switch (record.fType) {
    case kCurveSegment: return KernelPath(*this, TSegment(record), bounded, list);
    case kCurveBezier: case kCurveCubicVertexBezier: return KernelPath(*this, TBezier(record), bounded, list);
    case kCurveArc: return KernelPath(*this, TArcCurve(record), bounded, list);
    case kCurveEllipticalArc: return IntersectBezierWithEllipse(TEllipticalArc(record), *this, list);
    default: return false;
  }
}

bool TEllipticalArc::Intersect(const TCurve& other, bool bounded, PointListHandle* list, bool, double,
                               bool) const {
  TPlanRotationSwitchSaver planRotationOff(false);
  switch (other.fType) {
    case kCurveSegment: {
      const auto& s = static_cast<const TSegment&>(other);
      return IntersectLineWithConic(s.fStart, s.fEnd, *this, bounded, list, true);
    }
    case kCurveBezier: case kCurveCubicVertexBezier:
      return IntersectBezierWithEllipse(*this, static_cast<const TBezier&>(other), list);
    case kCurveArc: case kCurveEllipticalArc: return IntersectConics(*this, other, bounded, list);
    default: return false;
  }
}

bool TEllipticalArc::IntersectWithRecord(const CurveElementRecord& record, bool bounded, PointListHandle* list,
                                         bool useKernel) const {
  switch (record.fType) {
    case kCurveSegment: return Intersect(TSegment(record), bounded, list, true, kUniqueTolerance, useKernel);
    case kCurveBezier: case kCurveCubicVertexBezier: return Intersect(TBezier(record), bounded, list, true, kUniqueTolerance, useKernel);
    case kCurveArc: return Intersect(TArcCurve(record), bounded, list, true, kUniqueTolerance, useKernel);
    case kCurveEllipticalArc: return Intersect(TEllipticalArc(record), bounded, list, true, kUniqueTolerance, useKernel);
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// Objects.

namespace {

// Calls `visit` with each piece of the object as a curve.
template <class Visit>
void ForEachObjectPiece(ObjectHandle object, bool includeAttached, double tolerance, int depth, Visit&& visit) {
  if (depth > kMaxGroupDepth) return;
  auto sides = [&](const WorldPt c[4]) {
    for (int i = 0; i < 4; ++i) visit(TSegment(c[i], c[(i + 1) % 4]), tolerance);
  };
  auto rectSides = [&](const WorldRect& r) {
    if (r.IsEmpty()) return;
    const WorldPt c[4] = {WorldPt(r.left, r.top), WorldPt(r.right, r.top), WorldPt(r.right, r.bottom),
                          WorldPt(r.left, r.bottom)};
    sides(c);
  };
  auto outline = [&](const TRectangularObjectHandler& box) {
    const std::vector<WorldPt> pts = box.Outline();
    for (size_t i = 0; i < pts.size(); ++i) visit(TSegment(pts[i], pts[(i + 1) % pts.size()]), tolerance);
  };
  switch (GetNodeType(object)) {
    case kLineNode: {
      WorldPt a, b;
      if (ReadNodeField(object, kLineStartOffset, &a) && ReadNodeField(object, kLineEndOffset, &b))
        visit(TSegment(a, b), tolerance);
      break;
    }
    case kRectNode: {
      TBoxNodeHandler box(object);
      WorldRect stored;
      if (box.IsAxisAligned() && ReadNodeStoredBounds(object, stored)) {
        rectSides(stored);
      } else {
        WorldQuad q;
        box.GetCorners(&q);
        const WorldPt c[4] = {q.corner[0], q.corner[1], q.corner[3], q.corner[2]};
        sides(c);
      }
      break;
    }
    case kOvalNode: {
      TOvalNodeHandler oval(object);
      WorldRect stored;
      if ((oval.IsAxisAligned() || oval.IsVerticallyAligned() || IsCircle(object)) &&
          ReadNodeStoredBounds(object, stored)) {
        visit(TEllipticalArc(stored, 0, kTwoPi), tolerance);
      } else {
        // A turned oval goes as its outline polygon.
        outline(oval);
      }
      break;
    }
    case kRoundRectNode: {
      TRBoxNodeHandler rbox(object);
      WorldRect r;
      if (rbox.IsAxisAligned() && ReadNodeStoredBounds(object, r) && !r.IsEmpty()) {
        double alongHeight = 0, alongWidth = 0;
        rbox.GetCornerDiameters(&alongHeight, &alongWidth);
        const double rx = alongWidth / 2, ry = alongHeight / 2;
        visit(TSegment(WorldPt(r.left + rx, r.top), WorldPt(r.right - rx, r.top)), tolerance);
        visit(TSegment(WorldPt(r.right, r.top - ry), WorldPt(r.right, r.bottom + ry)), tolerance);
        visit(TSegment(WorldPt(r.right - rx, r.bottom), WorldPt(r.left + rx, r.bottom)), tolerance);
        visit(TSegment(WorldPt(r.left, r.bottom + ry), WorldPt(r.left, r.top - ry)), tolerance);
        const WorldPt radii(rx, ry);
        const double half = std::numbers::pi / 2;
        visit(TEllipticalArc(WorldPt(r.right - rx, r.top - ry), radii, 0, half), tolerance);
        visit(TEllipticalArc(WorldPt(r.right - rx, r.bottom + ry), radii, 3 * half, half), tolerance);
        visit(TEllipticalArc(WorldPt(r.left + rx, r.bottom + ry), radii, 2 * half, half), tolerance);
        visit(TEllipticalArc(WorldPt(r.left + rx, r.top - ry), radii, half, half), tolerance);
      } else {
        outline(rbox);
      }
      break;
    }
    case kPolyNode: case kFreehandNode: {
      int16_t count = 0;
      uint16_t flags = 0;
      ReadNodeField(object, kPolygonCountOffset, &count);
      ReadNodeField(object, kPolygonFlagsOffset, &flags);
      WorldPt prev, first;
      for (long i = 0; i < count; ++i) {
        WorldPt p;
        if (!ReadNodeField(object, kPolygonVerticesOffset + i * kPolygonVertexSize, &p)) break;
        if (i == 0) first = p;
        else visit(TSegment(prev, p), tolerance);
        prev = p;
      }
      if (count > 1 && (flags & 0x0100)) visit(TSegment(prev, first), tolerance);
      break;
    }
    case kArcNode: {
      ArcGeometry arc;
      if (!GetArcObjectDefinition(object, &arc)) break;
      if (arc.IsValidFullCircle())
        visit(TEllipticalArc(arc.GetExtentBounds(false, true), 0, kTwoPi), tolerance);
      else
        visit(TArcCurve(arc), tolerance);
      break;
    }
    case kTextNode: case kBitmapNode: case kSymbolNode: case kPictNode: {
      WorldRect r;
      if (ReadNodeStoredBounds(object, r)) rectSides(r);
      break;
    }
    case kGroupNode: {
      long guard = 0;
      for (ObjectHandle h = GetNodeFirstChild(object); h && guard < (1L << 22); h = GetNodeNext(h), ++guard) {
        const int type = GetNodeType(h);
        if (type <= 0) break;
        if (type == kPlaceholderNode) continue;
        ForEachObjectPiece(h, true, kUniqueTolerance, depth + 1, visit);
      }
      break;
    }
    case kLocusNode: {
      auto takePart = CurveIntersectionHooks().pointObjectsTakePart;
      WorldPt p;
      if (takePart && takePart() && ReadNodeField(object, kLocusPointOffset, &p)) {
        visit(TSegment(WorldPt(-1e100, p.y), WorldPt(1e100, p.y)), tolerance);
        visit(TSegment(WorldPt(p.x, -1e100), WorldPt(p.x, 1e100)), tolerance);
      }
      break;
    }
    case kWallNode: {
      auto sidesOf = CurveIntersectionHooks().wallSidePoints;
      WorldPt sides[4];
      if (sidesOf && sidesOf(object, sides)) {
        visit(TSegment(sides[0], sides[2]), tolerance);
        visit(TSegment(sides[1], sides[3]), tolerance);
      }
      break;
    }
    case kPolylineNode: {
      // The polyline's outline through its vertex points.
      auto polylineEdges = [&](ObjectHandle polyline) {
        const int n = GetPolylineVertexCount(polyline);
        PolylineVertex prev, first, v;
        for (int i = 0; i < n; ++i) {
          if (!GetPolylineVertex(polyline, i, &v)) break;
          if (i == 0) first = v;
          else visit(TSegment(prev.point, v.point), tolerance);
          prev = v;
        }
        if (n > 1 && IsPolylineClosed(polyline)) visit(TSegment(prev.point, first.point), tolerance);
      };
      polylineEdges(object);
      if (includeAttached) {
        long guard = 0;
        for (ObjectHandle h = GetNodeAuxList(object); h && guard < (1L << 22); h = GetNodeNext(h), ++guard)
          if (GetNodeType(h) == kPolylineNode) polylineEdges(h);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

bool IntersectCurveWithObject(const TCurve& curve, ObjectHandle object, bool bounded, PointListHandle* list,
                              bool includeAttached, double tolerance) {
  if (!object || !list) return false;
  TPlanRotationSwitchSaver planRotationOff(false);
  ForEachObjectPiece(object, includeAttached, tolerance, 0, [&](const TCurve& piece, double pieceTolerance) {
    curve.Intersect(piece, bounded, list, true, pieceTolerance, true);
  });
  return ListCount(*list) > 0;
}

bool IntersectObjects(ObjectHandle a, ObjectHandle b, bool bounded, PointListHandle* list, bool includeAttached,
                      double tolerance) {
  if (!a || !b || a == b || !list) return false;
  TPlanRotationSwitchSaver planRotationOff(false);
  const bool line = GetNodeType(a) == kLineNode;
  ForEachObjectPiece(a, includeAttached, tolerance, 0, [&](const TCurve& piece, double) {
    IntersectCurveWithObject(piece, b, bounded, list, line ? includeAttached : true, line ? tolerance : kUniqueTolerance);
  });
  return ListCount(*list) > 0;
}

void IntersectRecords(const CurveElementRecord& first, const CurveElementRecord& second, bool bounded,
                      PointListHandle* list, bool useKernel) {
  switch (second.fType) {
    case kCurveSegment: TSegment(second).IntersectWithRecord(first, bounded, list, useKernel); break;
    case kCurveArc: TArcCurve(second).IntersectWithRecord(first, bounded, list, useKernel); break;
    case kCurveEllipticalArc: TEllipticalArc(second).IntersectWithRecord(first, bounded, list, true); break;
    case kCurveBezier: case kCurveCubicVertexBezier: {
      const WorldPt u = second.fP1 - second.fP0, v = second.fP2 - second.fP0;
      if (NearlyEqualWithTolerance(u.x * v.y - u.y * v.x, 0, 1e-5)) {
        // Collinear control points: the segment between the outer two.
        TSegment s;
        if (IsPointInSegmentBox(second.fP1, second.fP0, second.fP2)) s.Set(second.fP0, second.fP2);
        else if (IsPointInSegmentBox(second.fP0, second.fP1, second.fP2)) s.Set(second.fP1, second.fP2);
        else s.Set(second.fP0, second.fP1);
        s.IntersectWithRecord(first, bounded, list, useKernel);
      } else {
        TBezier(second).IntersectWithRecord(first, bounded, list, true);
      }
      break;
    }
    default:
      break;
  }
}

double KernelBoxScaleForBounds(const WorldRect& bounds) {
  if (bounds.IsEmpty()) return 1.0;
  const double h = 2 * kKernelBoxHalfSize;
  const double width = bounds.right - bounds.left, height = bounds.top - bounds.bottom;
  if (h <= height || h <= width) return 0.5 * std::min(h / height, h / width);
  return 1.0;
}
