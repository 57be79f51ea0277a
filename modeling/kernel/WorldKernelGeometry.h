// Elementary kernel geometry made from world data: lines between world
// points, circles and ellipses from the program's arc and oval boxes, planes
// and the square sheet body on which the 2D operations run. World
// coordinates become kernel coordinates by the bridge's unit rule; directions
// are passed unscaled. Planar geometry lies in the kernel's z = 0 plane with
// the axis (0, 0, 1). Every result is a new kernel entity owned by the
// caller; 0 means that nothing was made (a point outside the kernel box, a
// zero length or radius, a value that is not finite).
#pragma once

#include "drawing/curves/Curves.h"
#include "model/objects/NodeRecord.h"
#include "modeling/kernel/KernelEntities.h"

#include <vector>

struct ArcGeometry;

// A curve's parameter range.
struct KernelInterval {
  double t0 = 0;
  double t1 = 0;
};

// The line from p1 towards p2 with the interval [0, |p2 - p1|] in kernel
// units; 0 when either point lies outside the kernel box or they coincide.
KernelTag CreateKernelLine(const WorldPt3& p1, const WorldPt3& p2, KernelInterval* interval);
KernelTag CreateKernelLineFromKernelPoints(const KernelVector& p1, const KernelVector& p2, KernelInterval* interval);
KernelTag CreateKernelLineFromWorldPts(const WorldPt& p1, const WorldPt& p2, KernelInterval* interval);

// A vector perpendicular to v: (-y, x, 0) normalised when that is at least
// 1e-6 long, else (z, 0, -x) as it stands.
KernelVector PerpendicularVector(const KernelVector& v);

// A plane through the world point with the normal; its u runs along
// PerpendicularVector(normal).
KernelTag CreateKernelPlane(const WorldPt3& point, const KernelVector& normal);
// A sheet body over that plane's parameter box -500..500 in u and v: the
// whole kernel box's side, centred at the point.
KernelTag MakeKernelBoxSheet(const WorldPt3& point, const KernelVector& normal);

// A circle in the z = 0 plane; the interval is the kernel's.
KernelTag CreateKernelCircleAt(const WorldPt& centre, double radius, KernelInterval* interval);
// The circle of an arc, its parameter 0 along +x; the interval runs
// counter-clockwise from the start angle to the end angle (see
// ArcKernelInterval). The arc's direction is not consulted.
KernelTag CreateKernelCircleFromArc(const ArcGeometry& arc, KernelInterval* interval);
// The interval of an arc from its start and end angles in radians: a full
// circle (validFullCircle) runs a whole turn from the start; otherwise the
// end is raised by whole turns above the start and lowered while the sweep
// is a tenth of a degree or more beyond a turn, and a sweep beyond or within
// 1e-13 of a turn becomes exactly one. False for angles that are not finite.
bool ArcKernelInterval(double startAngle, double endAngle, bool validFullCircle, KernelInterval* interval);
// The ellipse inscribed in a box: the corner, a signed width along the unit
// direction and a signed height along its left-hand perpendicular (negative
// sizes flip them). The major axis runs along the longer side; the interval
// is [0, 2 pi].
KernelTag CreateKernelEllipseFromBox(const WorldPt& corner, double width, double height, const WorldPt& direction,
                                     KernelInterval* interval);

// A quadratic Bezier segment in the z = 0 plane: the line from the first to
// the third control point when it is straight (0 when those coincide),
// otherwise a degree-2 B-curve of the three control points; the interval is
// the curve's.
KernelTag KernelCurveFromQuadraticBezier(const TBezier& segment, KernelInterval* interval);
// The middle control point lies within 1e-5 world units of the line through
// the other two (of the first when those coincide).
bool IsQuadraticBezierStraight(const TBezier& segment);

// The ellipse of an oval object's box; 0 for another kind of object.
KernelTag CreateKernelEllipseFromOvalNode(ObjectHandle oval, KernelInterval* interval);

// Kernel curves outlining an object, with their intervals; the caller owns
// the curves (a KernelEntityListHolder over `curves` deletes them).
struct KernelCurveList {
  std::vector<KernelTag> curves;
  std::vector<KernelInterval> intervals;
};
// The four sides of a rectangle object from its box's corner point, along the
// width, to the opposite corner, along the height and back. A side that
// cannot be made keeps a 0 in its place. False (the list left empty) for
// another kind of object.
bool KernelLinesFromRectangleNode(ObjectHandle rectangle, KernelCurveList* out);
// The edges of a 3D polygon object: one line per pair of consecutive
// vertices, and the closing one from the last vertex back to the first when
// it is closed (and has more than 2 vertices). An edge that cannot be made
// (coincident vertices) is left out and the next one starts where the last
// one made ended. False for fewer than 2 vertices or another kind of object.
bool KernelLinesFrom3DPolygonNode(ObjectHandle polygon, KernelCurveList* out);
// The outline of a rounded-rectangle object, counter-clockwise for a box
// whose height runs to the left of its width: for each corner in turn (the
// one opposite the box's corner point first, then along the height side, the
// corner point, along the width) its quarter ellipse, then the side from that
// arc's end to the next corner's arc. A box with a corner diameter of 0 gives
// its four sides. A piece that cannot be made is left out. False for another
// kind of object.
bool KernelCurvesFromRoundedRectangleNode(ObjectHandle roundedRectangle, KernelCurveList* out);
// Orders a quarter arc's pair of ellipse parameters; a pair more than a
// quarter turn apart straddles the seam, and its end at 0 is taken as 2 pi
// (or, failing that, its end at 2 pi as 0).
void NormaliseQuarterArcInterval(double* a, double* b);
