// Closed-form plane geometry on circles and axis-aligned ellipses: lines
// against circles, ellipses, arcs and rounded-rectangle corners; two
// ellipses; points in and near an ellipse; the fillet arc of a corner; and
// the real roots of quadratic, cubic and quartic equations.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

// Real roots of a x^2 + b x + c = 0. With a = 0 the single root of b x + c
// is given in both slots; with a = b = 0 there is none.
void SolveQuadratic(double a, double b, double c, double* x1, double* x2, bool* found1, bool* found2);
// One real root of x^3 + a x^2 + b x + c = 0 (Cardano's form; the
// trigonometric form, giving the largest root, when there are three distinct
// real roots).
double SolveCubicOneRoot(double a, double b, double c);
// Real roots of x^4 + a x^3 + b x^2 + c x + d = 0, found in two pairs.
void SolveQuartic(double a, double b, double c, double d, double x[4], bool found[4]);

// The working record of one line-conic intersection.
struct LineConicRecord {
  WorldPt firstPoint{kUnsetCoord, kUnsetCoord};
  double ry = 0, rx = 0;  // signed for rounded-rectangle corners
  WorldPt centre{kUnsetCoord, kUnsetCoord};
  WorldPt segmentStart{kUnsetCoord, kUnsetCoord}, segmentEnd{kUnsetCoord, kUnsetCoord};
  WorldPt collected1{kUnsetCoord, kUnsetCoord}, collected2{kUnsetCoord, kUnsetCoord};
  double intercept = 0, slope = 0;
  bool vertical = false;
  bool collectedFound1 = false, collectedFound2 = false;
  ObjectHandle object = nullptr;
  bool bounded = false;
  WorldPt* point1 = nullptr;
  WorldPt* point2 = nullptr;
  bool* found1 = nullptr;
  bool* found2 = nullptr;

  // Fills the line from the segment; false when its ends coincide.
  bool SetSegment(const WorldPt& start, const WorldPt& end);
  // The entry: a circle unless the radii differ.
  void IntersectCircle();
  void IntersectEllipse();

 private:
  void CommonTail();
};

// The conic of an object (the full circle of an arc, the corner ellipses of
// an axis-aligned rounded rectangle, else the ellipse in the node's box)
// against the segment's line.
void IntersectSegmentWithObjectConic(const WorldPt& start, const WorldPt& end, ObjectHandle object, bool bounded,
                                     WorldPt* point1, WorldPt* point2, bool* found1, bool* found2);
// The ellipse inscribed in the rectangle against the segment's line.
void IntersectSegmentWithRectEllipse(const WorldPt& start, const WorldPt& end, const WorldRect& rect, bool bounded,
                                     WorldPt* point1, WorldPt* point2, bool* found1, bool* found2);

// Up to four points where two axis-aligned ellipses meet (none for two that
// coincide). Two circles are intersected by the solid kernel.
void IntersectAxisAlignedEllipses(const WorldPt& centre1, double rx1, double ry1, const WorldPt& centre2, double rx2,
                                  double ry2, WorldPt pts[4], bool found[4]);

bool IsPointInEllipseOfRect(const WorldRect& rect, const WorldPt& p);
bool IsPointInEllipseOfNode(ObjectHandle node, const WorldPt& p);
// p lies within the tolerance of the ellipse's outline (anywhere inside for
// a filled shape); inOuter tells whether it lies in the grown ellipse.
bool IsPointNearEllipseOutline(const WorldRect& rect, bool filled, const WorldPt& p, double tolerance,
                               bool* inOuter);

// The fillet arc tangent to the lines C-A and C-B. A radius of 0 or less
// asks for the largest that fits; the radius used is written back. Angles
// in degrees, clockwise from north.
bool FilletCornerTangentPoints(const WorldPt& a, const WorldPt& c, const WorldPt& b, WorldPt* t1, WorldPt* t2,
                               WorldPt* centre, double* radius, double* start, double* sweep);
bool FilletSagRatio(const WorldPt& a, const WorldPt& c, const WorldPt& b, double* ratio);
