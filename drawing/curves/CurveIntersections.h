// Where curves and objects meet. The pairwise operations are the curves'
// Intersect and IntersectWithRecord (Curves.h); lines, circles and
// axis-aligned ellipses are solved in closed form, a Bezier curve against an
// elliptical arc by halving both, and Bezier curves and most pairs with a
// circular arc by the solid kernel after both curves were fitted into its
// box. Every operation here runs with the plan rotation switched off and
// appends to a point list (LineGeometry.h); a null list afterwards means
// that nothing was found.
#pragma once

#include "drawing/curves/CurveElementRecord.h"
#include "drawing/curves/Curves.h"

// The half-size of the square about the origin, in world units, that must
// hold both curves handed to the kernel.
constexpr double kKernelBoxHalfSize = 5000000.0;

// The factor that brings bounds of the box's side or more to half the box's
// side (the smaller of the two ratios, halved); 1 for empty or smaller bounds.
double KernelBoxScaleForBounds(const WorldRect& bounds);

// Appends the point unless the list holds one within the tolerance in both
// coordinates; true when appended.
bool AddPointIfNew(const WorldPt& point, PointListHandle* list, double tolerance);

// The curve against the pieces of an object (decomposed by node type); true
// when the list is not empty afterwards.
bool IntersectCurveWithObject(const TCurve& curve, ObjectHandle object, bool bounded, PointListHandle* list,
                              bool includeAttached, double tolerance);
inline bool IntersectCurveWithObject(const TCurve& curve, ObjectHandle object, bool bounded, PointListHandle* list) {
  return IntersectCurveWithObject(curve, object, bounded, list, true, 1e-4);
}
// Two objects; false for null objects or the same object twice.
bool IntersectObjects(ObjectHandle a, ObjectHandle b, bool bounded, PointListHandle* list, bool includeAttached,
                      double tolerance);
// Two element records.
void IntersectRecords(const CurveElementRecord& first, const CurveElementRecord& second, bool bounded,
                      PointListHandle* list, bool useKernel);

// Calls into subsystems whose objects decompose into curves of their own.
// An entry left null means the subsystem is not present; the noted answer
// holds.
struct TCurveIntersectionHooks {
  // Interactive settings: point objects take part as a horizontal and a
  // vertical line through their point (null: they do not).
  bool (*pointObjectsTakePart)() = nullptr;
  // Walls: the two side points at the wall's start and at its end, in the
  // order left start, right start, left end, right end (null: walls give
  // nothing).
  bool (*wallSidePoints)(ObjectHandle wall, WorldPt sides[4]) = nullptr;
};
TCurveIntersectionHooks& CurveIntersectionHooks();

// Fitting one curve alone into the kernel's box, in place.
void FitCurveToKernelBox(TSegment& segment, WorldPt* shift, double* scale);
void FitCurveToKernelBox(TBezier& bezier, WorldPt* shift, double* scale);
void FitCurveToKernelBox(ArcGeometry& arc, WorldPt* shift, double* scale);
