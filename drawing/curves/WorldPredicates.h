// Value-level predicates on world points and rectangles that the curve,
// snapping and drawing code share: exact rectangle overlap, point
// comparisons with a given tolerance, interval tests, and a few conversions.
// The tolerant rectangle tests are methods of WorldRect.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Closed-interval overlap of two rectangles, exact (no tolerance, no test
// for empty rectangles).
bool WorldRectsIntersectExact(const WorldRect& a, const WorldRect& b);
// The overlap of two ordered rectangles that meet as closed intervals, exact;
// false and the empty rectangle otherwise. Rectangles sharing an edge give
// true and a flat rectangle.
bool IntersectWorldRects(const WorldRect& a, const WorldRect& b, WorldRect* out);
inline void InsetWorldRect(WorldRect* rect, double dx, double dy) {
  if (rect) rect->Inset(dx, dy);
}

// Both coordinates equal within the tolerance (x first).
bool WorldPtsNearlyEqual(WorldPt a, WorldPt b, double tolerance);
// Per axis: a is right of (above) b or nearly level with it.
struct TAxisComparison {
  bool xAtOrRight;
  bool yAtOrAbove;
};
TAxisComparison CompareWorldPtsPerAxis(const WorldPt& a, const WorldPt& b);
// One of the two opposite directions, the same for both: -v when v points
// down, or left along the x axis.
WorldPt CanonicalDirection(const WorldPt& v);
// A model point seen in the current view plane (parallel projection through
// the view matrix, depth dropped).
WorldPt ProjectPointToCurrentView(const WorldPt3& p);

// v lies in the closed interval of e1 and e2 (either order), each end widened
// by the coordinate tolerance.
bool IsBetweenWithTolerance(double v, double e1, double e2);
bool ShortIsBetween(int16_t v, int16_t e1, int16_t e2);
bool FloatIsBetween(float v, float e1, float e2);
// p lies in the bounding box of the segment a-b, widened by the tolerance.
bool IsPointInSegmentBox(const WorldPt& p, const WorldPt& a, const WorldPt& b);

// Arc nodes: valid and full circle; the centre of the arc.
bool IsArcFullCircle(ObjectHandle arcNode);
WorldPt GetArcNodeCenter(ObjectHandle arcNode);
