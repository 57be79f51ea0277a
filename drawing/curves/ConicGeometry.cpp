#include "drawing/curves/ConicGeometry.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/curves/LineGeometry.h"
#include "drawing/curves/WorldPredicates.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "host/kernel/Kernel2D.h"
#include "model/geometry/LengthConversions.h"
#include "model/handlers/GraphicObjectHandler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

double SignedCbrt(double w) { return w < 0 ? -std::pow(-w, 0.3333333333333333) : std::pow(w, 0.3333333333333333); }

double Snap(double v) { return std::fabs(v) <= 1e-13 ? 0.0 : v; }

WorldRect NodeBoxRect(ObjectHandle node) {
  WorldRect r;
  if (!ReadNodeStoredBounds(node, r) || r.IsEmpty()) return WorldRect(0, 0, 0, 0);
  return r;
}

void EllipseOfRect(const WorldRect& r, WorldPt* centre, double* rx, double* ry) {
  if (r.IsEmpty()) {
    *centre = WorldPt(0, 0);
    *rx = *ry = 0;
    return;
  }
  *centre = r.Center();
  *rx = r.Width() / 2;
  *ry = r.Height() / 2;
}

// Degrees 0..360 of the direction from the centre to p.
double PointAngleAboutCentre(const WorldPt& centre, const WorldPt& p) {
  double a = std::atan2(p.y - centre.y, p.x - centre.x) * 57.29577951308232;
  if (a < 0) a += 360;
  return a;
}

WorldPt FootOnLine(const WorldPt& p, const WorldPt& a, const WorldPt& b) {
  const WorldPt d = b - a;
  const double len2 = d.x * d.x + d.y * d.y;
  if (len2 == 0) return a;
  const double t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2;
  return a + d * t;
}

}  // namespace

void SolveQuadratic(double a, double b, double c, double* x1, double* x2, bool* found1, bool* found2) {
  bool f1 = false, f2 = false;
  double r1 = 0, r2 = 0;
  if (a == 0) {
    // A linear equation has one root; with b = 0 as well there is none (the
    // literal formula divided 0 by 0 here).
    if (b != 0) {
      r1 = r2 = -c / b;
      f1 = f2 = true;
    }
  } else {
    double disc = b * b - 4 * a * c;
    if (NearlyEqualWithTolerance(disc, 0, 1e-10)) disc = 0;
    if (disc >= 0) {
      r1 = -b / (2 * a) + std::sqrt(disc) / (2 * a);
      r2 = -b / (2 * a) - std::sqrt(disc) / (2 * a);
      f1 = f2 = true;
    }
  }
  if (x1 && f1) *x1 = r1;
  if (x2 && f2) *x2 = r2;
  if (found1) *found1 = f1;
  if (found2) *found2 = f2;
}

double SolveCubicOneRoot(double a, double b, double c) {
  const double p = Snap((3 * b - a * a) / 3);
  const double q = Snap((2 * a * a * a - 9 * a * b + 27 * c) / 27);
  double t;
  if (q == 0) {
    t = 0;
  } else if (p == 0) {
    t = SignedCbrt(-q);
  } else {
    const double l = Snap(p * p * p / (27 * q * q) + 0.25);
    if (l < 0) {
      // Three real roots: Cardano's expression gives no root here, the
      // trigonometric form does (the largest of the three).
      const double m = 2 * std::sqrt(-p / 3);
      const double arg = std::clamp(3 * q / (p * m), -1.0, 1.0);
      t = m * std::cos(std::acos(arg) / 3);
    } else {
      const double s = std::sqrt(l) * std::fabs(q);
      t = SignedCbrt(-q / 2 - s) + SignedCbrt(s - q / 2);
    }
  }
  return t - a / 3;
}

void SolveQuartic(double a, double b, double c, double d, double x[4], bool found[4]) {
  for (int i = 0; i < 4; ++i) found[i] = false;
  const double y = SolveCubicOneRoot(-b, a * c - 4 * d, 4 * b * d - a * a * d - c * c);
  const double r = std::sqrt(std::fabs(a * a / 4 - b + y));
  double f, g;
  if (r == 0) {
    g = 2 * std::sqrt(std::fabs(y * y - 4 * d));
    f = 3 * a * a / 4 - 2 * b;
  } else {
    g = (4 * a * b - 8 * c - a * a * a) / (4 * r);
    f = 3 * a * a / 4 - 2 * b - r * r;
  }
  if (f + g >= 0) {
    const double e = std::sqrt(f + g);
    x[0] = r / 2 - a / 4 + e / 2;
    x[1] = r / 2 - a / 4 - e / 2;
    found[0] = found[1] = true;
  }
  if (f - g >= 0) {
    const double e = std::sqrt(f - g);
    x[2] = e / 2 - (r / 2 + a / 4);
    x[3] = -a / 4 - r / 2 - e / 2;
    found[2] = found[3] = true;
  }
}

// ---------------------------------------------------------------------------
// Lines and conics.

bool LineConicRecord::SetSegment(const WorldPt& start, const WorldPt& end) {
  segmentStart = start;
  segmentEnd = end;
  firstPoint = start;
  return LineSlopeIntercept(start, end, &vertical, &intercept, &slope);
}

void LineConicRecord::IntersectCircle() {
  if (!IsNearlyEqual(rx, ry)) {
    IntersectEllipse();
    return;
  }
  bool f1 = false, f2 = false;
  WorldPt p1, p2;
  const double r = std::fabs(rx);
  double tolerance = 0;
  PixelsToWorldLengthInto(5, tolerance);
  const WorldPt foot = FootOnLine(centre, segmentStart, segmentEnd);
  const double distance = WorldPtDistance(foot, centre);
  if (NearlyEqualWithTolerance(r, distance, 1e-7) && IsPointNearSegment(segmentStart, segmentEnd, foot, tolerance)) {
    p1 = foot;
    f1 = true;
  } else if (vertical) {
    const double x0 = firstPoint.x;
    const double h2 = r * r - (x0 - centre.x) * (x0 - centre.x);
    if (h2 >= 0) {
      const double h = std::sqrt(h2);
      p1 = WorldPt(x0, centre.y + h);
      p2 = WorldPt(x0, centre.y - h);
      f1 = f2 = true;
    }
  } else {
    const double m = slope, k = intercept;
    const double x0 = (centre.x + m * centre.y - m * k) / (1 + m * m);
    const double dist = (centre.y - m * centre.x - k) / std::sqrt(1 + m * m);
    const double h2 = r * r - dist * dist;
    if (h2 >= 0) {
      const double dx = std::sqrt(h2 / (1 + m * m));
      p1 = WorldPt(x0 + dx, m * (x0 + dx) + k);
      p2 = WorldPt(x0 - dx, m * (x0 - dx) + k);
      f1 = f2 = true;
    }
  }
  if (point1) *point1 = p1;
  if (point2) *point2 = p2;
  if (found1) *found1 = f1;
  if (found2) *found2 = f2;
  CommonTail();
}

void LineConicRecord::IntersectEllipse() {
  bool f1 = false, f2 = false;
  WorldPt p1, p2;
  const double cx = centre.x, cy = centre.y, a2 = rx * rx, b2 = ry * ry;
  if (vertical) {
    const double x0 = firstPoint.x;
    const double cc = a2 == 0 ? -1 : cy * cy - b2 + b2 * (x0 - cx) * (x0 - cx) / a2;
    const double disc = 4 * cy * cy - 4 * cc;
    if (a2 != 0 && disc >= 0) {
      const double s = std::sqrt(disc);
      p1 = WorldPt(x0, (2 * cy + s) / 2);
      p2 = WorldPt(x0, (2 * cy - s) / 2);
      f1 = f2 = true;
    }
  } else {
    const double m = slope, d = intercept - cy;
    const double qa = b2 + a2 * m * m, qb = 2 * (a2 * m * d - b2 * cx), qc = b2 * cx * cx + a2 * d * d - a2 * b2;
    const double disc = qb * qb - 4 * qa * qc;
    if (qa != 0 && disc >= 0) {
      const double s = std::sqrt(disc);
      const double x1 = (-qb + s) / (2 * qa), x2 = (-qb - s) / (2 * qa);
      p1 = WorldPt(x1, m * x1 + intercept);
      p2 = WorldPt(x2, m * x2 + intercept);
      f1 = f2 = true;
    }
  }
  if (point1) *point1 = p1;
  if (point2) *point2 = p2;
  if (found1) *found1 = f1;
  if (found2) *found2 = f2;
  CommonTail();
}

void LineConicRecord::CommonTail() {
  bool f1 = found1 && *found1, f2 = found2 && *found2;
  auto inSegment = [&](const WorldPt& p) {
    return FloatIsBetween(float(p.x), float(segmentStart.x), float(segmentEnd.x)) &&
           FloatIsBetween(float(p.y), float(segmentStart.y), float(segmentEnd.y));
  };
  if (bounded) {
    if (f1 && !inSegment(*point1)) f1 = false;
    if (f2 && !inSegment(*point2)) f2 = false;
  }
  if (f1 && f2 && WorldPt::IsNearlyEqual(*point1, *point2)) f2 = false;
  if (object) {
    if (GetNodeType(object) == kArcNode && bounded) {
      ArcGeometry arc;
      if (GetArcObjectDefinition(object, &arc)) {
        if (f1 && !arc.IsPointInSweep(*point1)) f1 = false;
        if (f2 && !arc.IsPointInSweep(*point2)) f2 = false;
      }
    } else if (GetNodeType(object) == kRoundRectNode && TRBoxNodeHandler(object).IsAxisAligned()) {
      WorldRect quadrant;
      quadrant.SetCorners(centre, WorldPt(centre.x + rx, centre.y + ry));
      if (f1 && !quadrant.ContainsPoint(*point1)) f1 = false;
      if (f2 && !quadrant.ContainsPoint(*point2)) f2 = false;
    }
  }
  if (found1) *found1 = f1;
  if (found2) *found2 = f2;
}

void IntersectSegmentWithRectEllipse(const WorldPt& start, const WorldPt& end, const WorldRect& rect, bool bounded,
                                     WorldPt* point1, WorldPt* point2, bool* found1, bool* found2) {
  bool f1 = false, f2 = false;
  WorldPt p1, p2;
  LineConicRecord rec;
  rec.point1 = &p1, rec.point2 = &p2, rec.found1 = &f1, rec.found2 = &f2;
  rec.bounded = bounded;
  EllipseOfRect(rect, &rec.centre, &rec.rx, &rec.ry);
  if (rec.SetSegment(start, end)) rec.IntersectCircle();
  if (point1 && f1) *point1 = p1;
  if (point2 && f2) *point2 = p2;
  if (found1) *found1 = f1;
  if (found2) *found2 = f2;
}

void IntersectSegmentWithObjectConic(const WorldPt& start, const WorldPt& end, ObjectHandle object, bool bounded,
                                     WorldPt* point1, WorldPt* point2, bool* found1, bool* found2) {
  bool f1 = false, f2 = false;
  WorldPt p1, p2;
  LineConicRecord rec;
  rec.point1 = &p1, rec.point2 = &p2, rec.found1 = &f1, rec.found2 = &f2;
  rec.bounded = bounded;
  rec.object = object;
  if (rec.SetSegment(start, end)) {
    const int type = GetNodeType(object);
    TRBoxNodeHandler rbox(object);
    if (type == kArcNode) {
      ArcGeometry arc;
      GetArcObjectDefinition(object, &arc);
      rec.centre = arc.fCenter;
      rec.rx = rec.ry = arc.GetRadius();
      rec.IntersectCircle();
    } else if (type == kRoundRectNode && rbox.IsAxisAligned()) {
      double alongHeight = 0, alongWidth = 0;
      rbox.GetCornerDiameters(&alongHeight, &alongWidth);
      const double rx = alongWidth / 2, ry = alongHeight / 2;
      const WorldRect box = NodeBoxRect(object);
      const struct {
        double cx, cy, rx, ry;
      } corners[4] = {
          {box.right - rx, box.top - ry, rx, ry},
          {box.left + rx, box.top - ry, -rx, ry},
          {box.left + rx, box.bottom + ry, -rx, -ry},
          {box.right - rx, box.bottom + ry, rx, -ry},
      };
      for (const auto& corner : corners) {
        rec.centre = WorldPt(corner.cx, corner.cy);
        rec.rx = corner.rx;
        rec.ry = corner.ry;
        f1 = f2 = false;
        rec.IntersectCircle();
        for (int i = 0; i < 2; ++i) {
          const bool found = i == 0 ? f1 : f2;
          const WorldPt& p = i == 0 ? p1 : p2;
          if (!found) continue;
          if (!rec.collectedFound1) {
            rec.collected1 = p;
            rec.collectedFound1 = true;
          } else if (!rec.collectedFound2) {
            rec.collected2 = p;
            rec.collectedFound2 = true;
          }
        }
        if (rec.collectedFound1 && rec.collectedFound2) break;
      }
      p1 = rec.collected1;
      p2 = rec.collected2;
      f1 = rec.collectedFound1;
      f2 = rec.collectedFound2;
    } else {
      EllipseOfRect(NodeBoxRect(object), &rec.centre, &rec.rx, &rec.ry);
      rec.IntersectCircle();
    }
  }
  if (point1 && f1) *point1 = p1;
  if (point2 && f2) *point2 = p2;
  if (found1) *found1 = f1;
  if (found2) *found2 = f2;
}

void IntersectAxisAlignedEllipses(const WorldPt& centre1, double rx1, double ry1, const WorldPt& centre2, double rx2,
                                  double ry2, WorldPt pts[4], bool found[4]) {
  for (int i = 0; i < 4; ++i) found[i] = false;
  if (WorldPt::IsNearlyEqual(centre1, centre2) && rx1 == rx2 && ry1 == ry2) return;
  for (int i = 0; i < 4; ++i) pts[i] = WorldPt(0, 0);
  if (IsNearlyEqual(rx1, ry1) && IsNearlyEqual(rx2, ry2)) {
    // Two circles: the kernel, in kernel units about the first centre.
    const double k = kernel2d::kWorldUnitsPerKernelUnit;
    const kernel2d::Curve2D a = kernel2d::MakeCircle({0, 0}, std::fabs(rx1) / k);
    const kernel2d::Curve2D b =
        kernel2d::MakeCircle({(centre2.x - centre1.x) / k, (centre2.y - centre1.y) / k}, std::fabs(rx2) / k);
    std::vector<kernel2d::Point2> answer;
    if (!kernel2d::IntersectCurves2D(a, b, &answer)) return;
    for (size_t i = 0; i < answer.size() && i < 2; ++i) {
      pts[i] = WorldPt(centre1.x + answer[i].x * k, centre1.y + answer[i].y * k);
      found[i] = true;
    }
    return;
  }
  const double dx = centre2.x - centre1.x, dy = centre2.y - centre1.y;
  const double a1 = rx1 * rx1, b1 = ry1 * ry1, a2 = rx2 * rx2, b2 = ry2 * ry2;
  auto yOn1 = [&](double x) { return ry1 * std::sqrt(std::fabs(1 - x * x / a1)); };
  auto xOn1 = [&](double y) { return rx1 * std::sqrt(std::fabs(1 - y * y / b1)); };
  if (dy == 0) {
    // x^2/a1 + y^2/b1 = 1 and (x-dx)^2/a2 + y^2/b2 = 1: eliminate y^2.
    // y^2 = b1 (1 - x^2/a1); substitute: (x-dx)^2/a2 + b1 (1 - x^2/a1)/b2 = 1.
    const double A = 1 / a2 - b1 / (a1 * b2), B = -2 * dx / a2, C = dx * dx / a2 + b1 / b2 - 1;
    double x[2] = {0, 0};
    bool f[2] = {false, false};
    SolveQuadratic(A, B, C, &x[0], &x[1], &f[0], &f[1]);
    for (int i = 0; i < 2; ++i) {
      if (!f[i]) continue;
      const double y = yOn1(x[i]);
      pts[i] = WorldPt(x[i], y);
      pts[i + 2] = WorldPt(x[i], -y);
      found[i] = found[i + 2] = true;
    }
  } else if (dx == 0) {
    const double A = 1 / b2 - a1 / (b1 * a2), B = -2 * dy / b2, C = dy * dy / b2 + a1 / a2 - 1;
    double y[2] = {0, 0};
    bool f[2] = {false, false};
    SolveQuadratic(A, B, C, &y[0], &y[1], &f[0], &f[1]);
    for (int i = 0; i < 2; ++i) {
      if (!f[i]) continue;
      const double x = xOn1(y[i]);
      pts[i] = WorldPt(x, y[i]);
      pts[i + 2] = WorldPt(-x, y[i]);
      found[i] = found[i + 2] = true;
    }
  } else if (rx1 != 0 && rx2 != 0) {
    // y = +-sqrt(b1 (1 - x^2/a1)); squaring the second equation's y term
    // leaves a quartic in x (a quadratic when the shapes agree).
    // (x-dx)^2/a2 + (y^2 - 2 y dy + dy^2)/b2 = 1 with y^2 = b1 - b1 x^2/a1:
    // P(x) = (x-dx)^2/a2 + (b1 - b1 x^2/a1 + dy^2)/b2 - 1 = 2 y dy / b2.
    const double p2 = 1 / a2 - b1 / (a1 * b2), p1 = -2 * dx / a2, p0 = dx * dx / a2 + (b1 + dy * dy) / b2 - 1;
    const double k = 2 * dy / b2;
    std::vector<double> roots;
    if (rx1 * ry2 / ry1 == rx2) {
      // p2 = 0: p1 x + p0 = k y, squared: (p1 x + p0)^2 = k^2 b1 (1 - x^2/a1).
      double x[2];
      bool f[2];
      SolveQuadratic(p1 * p1 + k * k * b1 / a1, 2 * p1 * p0, p0 * p0 - k * k * b1, &x[0], &x[1], &f[0], &f[1]);
      for (int i = 0; i < 2; ++i)
        if (f[i]) roots.push_back(x[i]);
    } else {
      // (p2 x^2 + p1 x + p0)^2 = k^2 b1 (1 - x^2/a1), normalised.
      const double c4 = p2 * p2, c3 = 2 * p2 * p1, c2 = p1 * p1 + 2 * p2 * p0 + k * k * b1 / a1, c1 = 2 * p1 * p0,
                   c0 = p0 * p0 - k * k * b1;
      double x[4];
      bool f[4];
      SolveQuartic(c3 / c4, c2 / c4, c1 / c4, c0 / c4, x, f);
      for (int i = 0; i < 4; ++i)
        if (f[i]) roots.push_back(x[i]);
    }
    for (size_t i = 0; i < roots.size() && i < 4; ++i) {
      const double x = roots[i], yp = yOn1(x);
      auto residual = [&](double y) { return std::fabs((x - dx) * (x - dx) / a2 + (y - dy) * (y - dy) / b2 - 1); };
      const double y = residual(yp) <= residual(-yp) ? yp : -yp;
      pts[i] = WorldPt(x, y);
      found[i] = true;
    }
  }
  for (int i = 0; i < 4; ++i)
    if (found[i]) pts[i] += centre1;
}

bool IsPointInEllipseOfRect(const WorldRect& rect, const WorldPt& p) {
  WorldPt c;
  double a = 0, b = 0;
  EllipseOfRect(rect, &c, &a, &b);
  const double dx = p.x - c.x, dy = p.y - c.y;
  // A flat rectangle holds only the points of its middle line.
  if (b == 0) return dy == 0 && std::fabs(dx) <= a;
  return a * a >= (a * a / (b * b)) * dy * dy + dx * dx;
}

bool IsPointInEllipseOfNode(ObjectHandle node, const WorldPt& p) { return IsPointInEllipseOfRect(NodeBoxRect(node), p); }

bool IsPointNearEllipseOutline(const WorldRect& rect, bool filled, const WorldPt& p, double tolerance,
                               bool* inOuter) {
  WorldRect outer = rect;
  outer.Inset(-tolerance, -tolerance);
  const bool in = IsPointInEllipseOfRect(outer, p);
  if (inOuter) *inOuter = in;
  if (!in) return false;
  if (filled) return true;
  WorldRect inner = rect;
  InsetWorldRect(&inner, tolerance, tolerance);
  return inner.IsEmpty() || !IsPointInEllipseOfRect(inner, p);
}

// ---------------------------------------------------------------------------
// Fillets.

bool FilletCornerTangentPoints(const WorldPt& a, const WorldPt& c, const WorldPt& b, WorldPt* t1, WorldPt* t2,
                               WorldPt* centre, double* radius, double* start, double* sweep) {
  bool onBoth = false, parallel = false;
  WorldPt x;
  IntersectLineSegments2D(a, c, c, b, &onBoth, &parallel, &x);
  if (parallel) return false;
  const double dA = WorldPtDistance(a, x), dB = WorldPtDistance(b, x);
  const WorldPt uA = dA != 0 ? (a - x) * (1 / dA) : WorldPt(0, 0);
  const WorldPt uB = dB != 0 ? (b - x) * (1 / dB) : WorldPt(0, 0);
  WorldPt p1, p2;
  if (dB != 0 && std::fabs(dA / dB - 1) < 0.001) {
    p1 = a, p2 = b;
  } else if (dA < dB) {
    p1 = a, p2 = x + uB * dA;
  } else {
    p2 = b, p1 = x + uA * dB;
  }
  WorldPt m;
  IntersectLineSegments2D(p1, p1 + uA.Perpendicular(false), p2, p2 + uB.Perpendicular(false), &onBoth, &parallel, &m);
  if (parallel) return false;
  const double r = std::min(WorldPtDistance(m, p1), WorldPtDistance(m, p2));
  double rho = radius ? *radius : 0;
  if (rho <= 0 || r <= rho) {
    rho = r;
  } else {
    // The smaller radius asked for: both legs move inwards by it.
    const double side = uA.x * uB.y - uA.y * uB.x;
    const WorldPt nA = uA.Perpendicular(side < 0) * rho, nB = uB.Perpendicular(side > 0) * rho;
    IntersectLineSegments2D(x + nA, x + nA + uA, x + nB, x + nB + uB, &onBoth, &parallel, &m);
    if (parallel) return false;
    p1 = x + uA * ((m - x).x * uA.x + (m - x).y * uA.y);
    p2 = x + uB * ((m - x).x * uB.x + (m - x).y * uB.y);
  }
  double s = PointAngleAboutCentre(m, p1);
  double w = PointAngleAboutCentre(m, p2) - s;
  if (w == 0 || std::fabs(w) == 360) return false;
  s = 90 - s;
  while (s <= 0) s += 360;
  while (s > 360) s -= 360;
  w = -w;
  while (w < -180) w += 360;
  while (w > 180) w -= 360;
  if (t1) *t1 = p1;
  if (t2) *t2 = p2;
  if (centre) *centre = m;
  if (radius) *radius = rho;
  if (start) *start = s;
  if (sweep) *sweep = w;
  return true;
}

bool FilletSagRatio(const WorldPt& a, const WorldPt& c, const WorldPt& b, double* ratio) {
  constexpr double kDefaultRatio = 0.30865828381745514;
  double rho = 0, start = 0, sweep = 0;
  WorldPt t1, t2, m;
  double value = kDefaultRatio;
  bool ok = false;
  if (FilletCornerTangentPoints(a, c, b, &t1, &t2, &m, &rho, &start, &sweep)) {
    const double h = std::fabs(sweep) * 0.017453292519943295 / 2;
    const double sag = (1 - std::cos(h)) * rho, d = WorldPtDistance(a, c);
    const double den = std::sin(h) * d;
    if (den != 0) {
      const double v = sag / den;
      if (v >= 0.05 && v <= 0.95) {
        value = v;
        ok = true;
      }
    }
  }
  if (ratio) *ratio = value;
  return ok;
}
