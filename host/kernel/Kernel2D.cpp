#include "host/kernel/Kernel2D.h"

#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Ax2d.hxx>
#include <gp_Circ2d.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>

#include <cmath>
#include <numbers>

namespace kernel2d {

namespace {

constexpr double kIntersectionTolerance = 1e-9;

bool Inside(const Point2& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kKernelBoxHalfSize &&
         std::fabs(p.y) <= kKernelBoxHalfSize;
}

Handle(Geom2d_Curve) Build(const Curve2D& c) {
  switch (c.kind) {
    case CurveKind::kLine: {
      const gp_Pnt2d p0(c.points[0].x, c.points[0].y);
      const gp_Vec2d v(c.points[1].x - c.points[0].x, c.points[1].y - c.points[0].y);
      Handle(Geom2d_Line) line = new Geom2d_Line(p0, gp_Dir2d(v));
      if (!c.bounded) return line;
      return new Geom2d_TrimmedCurve(line, c.t0, c.t1);
    }
    case CurveKind::kCircle: {
      const gp_Ax2d axis(gp_Pnt2d(c.centre.x, c.centre.y), gp_Dir2d(1, 0));
      Handle(Geom2d_Circle) circle = new Geom2d_Circle(gp_Circ2d(axis, c.radius, true));
      if (!c.bounded) return circle;
      double t1 = c.t1;
      if (t1 <= c.t0) t1 += 2 * std::numbers::pi;
      return new Geom2d_TrimmedCurve(circle, c.t0, t1);
    }
    case CurveKind::kBezier: {
      TColgp_Array1OfPnt2d poles(1, c.count);
      for (int i = 0; i < c.count; ++i) poles.SetValue(i + 1, gp_Pnt2d(c.points[i].x, c.points[i].y));
      return new Geom2d_BezierCurve(poles);
    }
  }
  return Handle(Geom2d_Curve)();
}

}  // namespace

Curve2D MakeLine(Point2 from, Point2 to) {
  Curve2D c;
  c.kind = CurveKind::kLine;
  c.points[0] = from;
  c.points[1] = to;
  c.count = 2;
  c.t0 = 0;
  c.t1 = std::hypot(to.x - from.x, to.y - from.y);
  return c;
}

Curve2D MakeCircle(Point2 centre, double radius) {
  Curve2D c = MakeArc(centre, radius, 0, 2 * std::numbers::pi);
  c.bounded = false;
  return c;
}

Curve2D MakeArc(Point2 centre, double radius, double startAngle, double endAngle) {
  Curve2D c;
  c.kind = CurveKind::kCircle;
  c.centre = centre;
  c.radius = radius;
  c.t0 = startAngle;
  c.t1 = endAngle;
  return c;
}

Curve2D MakeBezier(const Point2* controlPoints, int count) {
  Curve2D c;
  c.kind = CurveKind::kBezier;
  c.count = count < 0 ? 0 : count > 4 ? 4 : count;
  for (int i = 0; i < c.count; ++i) c.points[i] = controlPoints[i];
  c.t0 = 0;
  c.t1 = 1;
  return c;
}

bool IsBuildable(const Curve2D& c) {
  switch (c.kind) {
    case CurveKind::kLine:
      return Inside(c.points[0]) && Inside(c.points[1]) &&
             std::hypot(c.points[1].x - c.points[0].x, c.points[1].y - c.points[0].y) > 1e-12 &&
             std::isfinite(c.t0) && std::isfinite(c.t1) && c.t0 < c.t1;
    case CurveKind::kCircle:
      return Inside(c.centre) && std::isfinite(c.radius) && c.radius > 1e-12 && c.radius <= 2 * kKernelBoxHalfSize &&
             std::isfinite(c.t0) && std::isfinite(c.t1);
    case CurveKind::kBezier:
      if (c.count < 2 || c.count > 4) return false;
      for (int i = 0; i < c.count; ++i)
        if (!Inside(c.points[i])) return false;
      return true;
  }
  return false;
}

bool IntersectCurves2D(const Curve2D& a, const Curve2D& b, std::vector<Point2>* points) {
  if (!points || !IsBuildable(a) || !IsBuildable(b)) return false;
  try {
    const Handle(Geom2d_Curve) ca = Build(a);
    const Handle(Geom2d_Curve) cb = Build(b);
    if (ca.IsNull() || cb.IsNull()) return false;
    Geom2dAPI_InterCurveCurve intersection(ca, cb, kIntersectionTolerance);
    std::vector<Point2> found;
    for (int i = 1; i <= intersection.NbPoints(); ++i) {
      const gp_Pnt2d p = intersection.Point(i);
      found.push_back({p.X(), p.Y()});
    }
    for (int i = 1; i <= intersection.NbSegments(); ++i) {
      Handle(Geom2d_Curve) s1, s2;
      intersection.Segment(i, s1, s2);
      if (s1.IsNull()) continue;
      const gp_Pnt2d p = s1->Value(s1->FirstParameter()), q = s1->Value(s1->LastParameter());
      found.push_back({p.X(), p.Y()});
      found.push_back({q.X(), q.Y()});
    }
    points->insert(points->end(), found.begin(), found.end());
    return true;
  } catch (const Standard_Failure&) {
    return false;
  }
}

}  // namespace kernel2d
