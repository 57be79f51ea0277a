// The solid-modelling kernel's plane curves, as the program needs them: lines,
// circles and Bezier curves in kernel units, each over a parameter interval,
// and the points where two of them meet.
//
// Kernel units: a world length divided by kWorldUnitsPerKernelUnit. The
// kernel works inside a box of half-size kKernelBoxHalfSize about the origin;
// callers fit their geometry into it first and map the answers back.
#pragma once

#include <cstdint>
#include <vector>

namespace kernel2d {

constexpr double kWorldUnitsPerKernelUnit = 10000.0;
constexpr double kKernelBoxHalfSize = 500.0;

struct Point2 {
  double x = 0;
  double y = 0;
};

enum class CurveKind : uint8_t { kLine, kCircle, kBezier };

// A curve over [t0, t1]:
// - line: from points[0] towards points[1]; the parameter is the distance
//   from points[0] (the segment is [0, its length]);
// - circle: centre and radius, counter-clockwise; the parameter is the angle
//   in radians from +x (t1 below t0 runs on through a whole turn);
// - Bezier: `count` control points (2 to 4, quadratic or cubic), over [0, 1].
// Unbounded, the whole curve takes part: the infinite line, the full circle.
struct Curve2D {
  CurveKind kind = CurveKind::kLine;
  Point2 points[4];
  int count = 0;
  Point2 centre;
  double radius = 0;
  double t0 = 0;
  double t1 = 0;
  bool bounded = true;
};

Curve2D MakeLine(Point2 from, Point2 to);
Curve2D MakeCircle(Point2 centre, double radius);
Curve2D MakeArc(Point2 centre, double radius, double startAngle, double endAngle);
Curve2D MakeBezier(const Point2* controlPoints, int count);

// The curve can be built: finite coordinates inside the kernel box, a line
// of some length, a positive radius, 2 to 4 Bezier points.
bool IsBuildable(const Curve2D& curve);

// Appends the points where the two curves meet within their intervals.
// Where they share a stretch, its two ends are given. False, nothing
// appended, when either curve cannot be built or the kernel fails.
bool IntersectCurves2D(const Curve2D& a, const Curve2D& b, std::vector<Point2>* points);

}  // namespace kernel2d
