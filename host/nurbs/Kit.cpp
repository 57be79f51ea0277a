#include "host/nurbs/Kit.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cfloat>
#include <cmath>
#include <new>

namespace kit {

namespace {

KitPoint Normalised(const KitPoint& p) {
  KitPoint q = p;
  if (q.w == -DBL_MAX) q.w = 1;
  if (q.zw == DBL_MAX) q.zw = 0;
  return q;
}

template <class F>
KitError Guard(F&& f) {
  try {
    return f();
  } catch (const Standard_Failure&) {
    return KitError::kFailed;
  } catch (const std::bad_alloc&) {
    return KitError::kFailed;
  }
}

Handle(Geom_BSplineCurve) ToGeom(const KitCurve& c) {
  const int n = static_cast<int>(c.points.size());
  TColgp_Array1OfPnt poles(1, n);
  TColStd_Array1OfReal weights(1, n);
  bool rational = false;
  for (int i = 0; i < n; ++i) {
    const KitPoint p = Normalised(c.points[i]);
    poles.SetValue(i + 1, gp_Pnt(p.xw / p.w, p.yw / p.w, p.zw / p.w));
    weights.SetValue(i + 1, p.w);
    rational |= p.w != 1.0;
  }
  // Expanded knots to distinct knots and multiplicities.
  std::vector<double> distinct;
  std::vector<int> mults;
  for (double k : c.knots) {
    if (!distinct.empty() && k == distinct.back()) ++mults.back();
    else distinct.push_back(k), mults.push_back(1);
  }
  TColStd_Array1OfReal knots(1, static_cast<int>(distinct.size()));
  TColStd_Array1OfInteger m(1, static_cast<int>(mults.size()));
  for (size_t i = 0; i < distinct.size(); ++i) {
    knots.SetValue(static_cast<int>(i) + 1, distinct[i]);
    m.SetValue(static_cast<int>(i) + 1, mults[i]);
  }
  if (rational) return new Geom_BSplineCurve(poles, weights, knots, m, c.degree);
  return new Geom_BSplineCurve(poles, knots, m, c.degree);
}

void FromGeom(const Handle(Geom_BSplineCurve)& g, KitCurve* c) {
  c->degree = g->Degree();
  c->points.clear();
  for (int i = 1; i <= g->NbPoles(); ++i) {
    const gp_Pnt p = g->Pole(i);
    const double w = g->Weight(i);
    c->points.push_back(KitPoint{p.X() * w, p.Y() * w, p.Z() * w, w});
  }
  const TColStd_Array1OfReal& flat = g->KnotSequence();
  c->knots.assign(flat.begin(), flat.end());
}

KitVector ToVector(const gp_XYZ& p) { return KitVector{p.X(), p.Y(), p.Z()}; }

std::vector<gp_Pnt> Cartesian(const KitCurve& c) {
  std::vector<gp_Pnt> out;
  for (const KitPoint& raw : c.points) {
    const KitPoint p = Normalised(raw);
    out.emplace_back(p.xw / p.w, p.yw / p.w, p.zw / p.w);
  }
  return out;
}

}  // namespace

KitCurve* KitStack::NewCurve() {
  fCurves.push_back(std::make_unique<KitCurve>());
  return fCurves.back().get();
}

KitError CheckKitCurve(const KitCurve& c) {
  const size_t n = c.points.size();
  if (c.degree < 1 || c.degree > kMaxKitDegree || n < 2 || n > size_t(kMaxKitControlPoints) ||
      size_t(c.degree) >= n || c.knots.size() != n + size_t(c.degree) + 1)
    return KitError::kBadInput;
  int run = 0;
  for (size_t i = 0; i < c.knots.size(); ++i) {
    if (!std::isfinite(c.knots[i])) return KitError::kBadInput;
    if (i > 0 && c.knots[i] < c.knots[i - 1]) return KitError::kBadInput;
    run = (i > 0 && c.knots[i] == c.knots[i - 1]) ? run + 1 : 1;
    if (run > c.degree + 1) return KitError::kBadInput;
  }
  // The interval must not be empty.
  if (!(c.knots[n] > c.knots[size_t(c.degree)])) return KitError::kBadInput;
  for (const KitPoint& raw : c.points) {
    const KitPoint p = Normalised(raw);
    if (!std::isfinite(p.xw) || !std::isfinite(p.yw) || !std::isfinite(p.zw) || !std::isfinite(p.w) || !(p.w > 0))
      return KitError::kBadInput;
  }
  return KitError::kOk;
}

KitError MakeKitCurve(const std::vector<KitPoint>& points, int degree, const std::vector<double>& knots,
                      KitCurve* curve) {
  KitCurve c;
  c.degree = degree;
  c.points = points;
  c.knots = knots;
  if (KitError e = CheckKitCurve(c); e != KitError::kOk) return e;
  return Guard([&] {
    ToGeom(c);  // the library accepts it too
    for (KitPoint& p : c.points) p = Normalised(p);
    *curve = std::move(c);
    return KitError::kOk;
  });
}

KitError KitCurveInterval(const KitCurve& c, double* t0, double* t1) {
  if (KitError e = CheckKitCurve(c); e != KitError::kOk) return e;
  *t0 = c.knots[size_t(c.degree)];
  *t1 = c.knots[c.points.size()];
  return KitError::kOk;
}

KitError EvaluateKitCurve(const KitCurve& c, double t, KitVector* point) {
  if (KitError e = CheckKitCurve(c); e != KitError::kOk) return e;
  if (!std::isfinite(t)) return KitError::kBadInput;
  return Guard([&] {
    *point = ToVector(ToGeom(c)->Value(t).XYZ());
    return KitError::kOk;
  });
}

KitError KitCurveTangent(const KitCurve& c, double t, KitVector* point, KitVector* tangent) {
  if (KitError e = CheckKitCurve(c); e != KitError::kOk) return e;
  if (!std::isfinite(t)) return KitError::kBadInput;
  return Guard([&] {
    gp_Pnt p;
    gp_Vec v;
    ToGeom(c)->D1(t, p, v);
    *point = ToVector(p.XYZ());
    *tangent = ToVector(v.XYZ());
    return KitError::kOk;
  });
}

bool IsKitCurveClosed(const KitCurve& c, double tolerance) {
  double t0, t1;
  KitVector a, b;
  if (KitCurveInterval(c, &t0, &t1) != KitError::kOk || EvaluateKitCurve(c, t0, &a) != KitError::kOk ||
      EvaluateKitCurve(c, t1, &b) != KitError::kOk)
    return false;
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) <= tolerance;
}

bool IsKitCurvePoint(const KitCurve& c, double tolerance) {
  if (CheckKitCurve(c) != KitError::kOk) return false;
  const std::vector<gp_Pnt> pts = Cartesian(c);
  for (const gp_Pnt& p : pts)
    if (p.Distance(pts.front()) > tolerance) return false;
  return true;
}

bool IsKitCurveRational(const KitCurve& c) {
  if (CheckKitCurve(c) != KitError::kOk) return false;
  for (const KitPoint& raw : c.points)
    if (Normalised(raw).w != Normalised(c.points.front()).w) return true;
  return false;
}

bool IsKitCurve3D(const KitCurve& c) {
  if (CheckKitCurve(c) != KitError::kOk) return false;
  for (const gp_Pnt& p : Cartesian(c))
    if (std::fabs(p.Z()) > 1e-13) return true;
  return false;
}

bool IsKitCurveStraight(const KitCurve& c, double tolerance) {
  if (CheckKitCurve(c) != KitError::kOk) return false;
  const std::vector<gp_Pnt> pts = Cartesian(c);
  const gp_Vec axis(pts.front(), pts.back());
  if (axis.Magnitude() <= tolerance) return IsKitCurvePoint(c, tolerance);
  const gp_Vec dir = axis.Normalized();
  for (const gp_Pnt& p : pts)
    if (gp_Vec(pts.front(), p).Crossed(dir).Magnitude() > tolerance) return false;
  return true;
}

bool IsKitCurvePlanar(const KitCurve& c, double tolerance, KitVector* point, KitVector* normal) {
  if (CheckKitCurve(c) != KitError::kOk) return false;
  const std::vector<gp_Pnt> pts = Cartesian(c);
  // Newell's normal of the closed control polygon, or, for a straight curve,
  // any perpendicular of its direction.
  gp_XYZ n(0, 0, 0);
  for (size_t i = 0; i < pts.size(); ++i) {
    const gp_Pnt& a = pts[i];
    const gp_Pnt& b = pts[(i + 1) % pts.size()];
    n += gp_XYZ((a.Y() - b.Y()) * (a.Z() + b.Z()), (a.Z() - b.Z()) * (a.X() + b.X()), (a.X() - b.X()) * (a.Y() + b.Y()));
  }
  if (n.Modulus() < 1e-12) {
    if (!IsKitCurveStraight(c, tolerance)) return false;
    gp_Vec d(pts.front(), pts.back());
    if (d.Magnitude() < 1e-12) d = gp_Vec(1, 0, 0);
    gp_Vec perp = d.Crossed(gp_Vec(0, 0, 1));
    if (perp.Magnitude() < 1e-12) perp = d.Crossed(gp_Vec(1, 0, 0));
    n = perp.XYZ();
  }
  n.Normalize();
  gp_XYZ centre(0, 0, 0);
  for (const gp_Pnt& p : pts) centre += p.XYZ();
  centre /= double(pts.size());
  for (const gp_Pnt& p : pts)
    if (std::fabs((p.XYZ() - centre).Dot(n)) > tolerance) return false;
  *point = ToVector(centre);
  *normal = ToVector(n);
  return true;
}

KitError SplitKitCurve(const KitCurve& c, double t, KitCurve* first, KitCurve* second) {
  double t0, t1;
  if (KitError e = KitCurveInterval(c, &t0, &t1); e != KitError::kOk) return e;
  if (!std::isfinite(t) || !(t > t0) || !(t < t1)) return KitError::kBadInput;
  return Guard([&] {
    Handle(Geom_BSplineCurve) a = ToGeom(c);
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(a->Copy());
    a->Segment(t0, t);
    b->Segment(t, t1);
    KitCurve fa, fb;
    FromGeom(a, &fa);
    FromGeom(b, &fb);
    *first = std::move(fa);
    *second = std::move(fb);
    return KitError::kOk;
  });
}

KitError ReverseKitCurve(const KitCurve& c, KitCurve* reversed) {
  if (KitError e = CheckKitCurve(c); e != KitError::kOk) return e;
  // Reversed point order, knots mirrored within the same interval.
  KitCurve r;
  r.degree = c.degree;
  r.points.assign(c.points.rbegin(), c.points.rend());
  const double lo = c.knots.front(), hi = c.knots.back();
  for (auto it = c.knots.rbegin(); it != c.knots.rend(); ++it) r.knots.push_back(lo + hi - *it);
  *reversed = std::move(r);
  return KitError::kOk;
}

KitError ElevateKitCurveDegree(const KitCurve& c, int by, KitCurve* raised) {
  if (KitError e = CheckKitCurve(c); e != KitError::kOk) return e;
  if (by < 0 || c.degree + by > kMaxKitDegree) return KitError::kBadInput;
  return Guard([&] {
    Handle(Geom_BSplineCurve) g = ToGeom(c);
    g->IncreaseDegree(c.degree + by);
    KitCurve r;
    FromGeom(g, &r);
    if (r.points.size() > size_t(kMaxKitControlPoints)) return KitError::kFailed;
    *raised = std::move(r);
    return KitError::kOk;
  });
}

KitError KitCurveLength(const KitCurve& c, double t0, double t1, double* length) {
  double lo, hi;
  if (KitError e = KitCurveInterval(c, &lo, &hi); e != KitError::kOk) return e;
  if (!std::isfinite(t0) || !std::isfinite(t1) || t0 < lo || t1 > hi || t1 < t0) return KitError::kBadInput;
  return Guard([&] {
    GeomAdaptor_Curve a(ToGeom(c));
    *length = GCPnts_AbscissaPoint::Length(a, t0, t1, 1e-10);
    return KitError::kOk;
  });
}

KitError KitCurveExtent(const KitCurve& c, double* extent) {
  if (KitError e = CheckKitCurve(c); e != KitError::kOk) return e;
  const std::vector<gp_Pnt> pts = Cartesian(c);
  gp_XYZ lo = pts.front().XYZ(), hi = lo;
  for (const gp_Pnt& p : pts) {
    lo.SetCoord(std::min(lo.X(), p.X()), std::min(lo.Y(), p.Y()), std::min(lo.Z(), p.Z()));
    hi.SetCoord(std::max(hi.X(), p.X()), std::max(hi.Y(), p.Y()), std::max(hi.Z(), p.Z()));
  }
  *extent = (hi - lo).Modulus();
  return KitError::kOk;
}

KitError InterpolateKitCurve(const std::vector<KitVector>& points, KitCurve* curve) {
  if (points.size() < 2 || points.size() > size_t(kMaxKitControlPoints) - 2) return KitError::kBadInput;
  for (const KitVector& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return KitError::kBadInput;
  return Guard([&] {
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
      pts->SetValue(static_cast<int>(i) + 1, gp_Pnt(points[i].x, points[i].y, points[i].z));
    GeomAPI_Interpolate interpolate(pts, false, 1e-9);
    interpolate.Perform();
    if (!interpolate.IsDone()) return KitError::kFailed;
    KitCurve r;
    FromGeom(interpolate.Curve(), &r);
    *curve = std::move(r);
    return KitError::kOk;
  });
}

}  // namespace kit
