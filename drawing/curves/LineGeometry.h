// The plane line toolkit: intersection of lines and segments, point on and
// near a segment in world and in screen coordinates, distance to a line,
// collinearity, a segment against a rectangle, polygon containment, and the
// point lists in relocatable blocks that intersection routines append to.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// The outcome of a line intersection.
struct TLineIntersection {
  bool onBoth = false;    // the point lies on both segments
  bool parallel = false;  // the lines are parallel (no point written)
};

// The lines P1-P2 and Q1-Q2; the point is written unless they are parallel.
void IntersectLineSegments2D(const WorldPt& p1, const WorldPt& p2, const WorldPt& q1, const WorldPt& q2,
                             bool* onBoth, bool* parallel, WorldPt* point);
// The exact case of two segments that are each horizontal or vertical; true
// when it handled the pair.
bool IntersectAxisParallelSegments(const WorldPt& p1, const WorldPt& p2, const WorldPt& q1, const WorldPt& q2,
                                   bool* onBoth, bool* parallel, WorldPt* point);
// The entry most callers use: the exact case first, then the general one.
// For parallel lines the caller's point is left as it was.
void IntersectSegments2D(const WorldPt& p1, const WorldPt& p2, const WorldPt& q1, const WorldPt& q2,
                         bool* onBoth, bool* parallel, WorldPt* point);

// y = slope x + intercept through A and B. False when A and B coincide; a
// vertical line answers true with slope and intercept untouched.
bool LineSlopeIntercept(const WorldPt& a, const WorldPt& b, bool* vertical, double* intercept, double* slope);
// Distance of P from the line A-B, positive above it (right of a vertical
// line); the plain distance to A when A and B coincide.
double SignedDistanceToLine(const WorldPt& p, const WorldPt& a, const WorldPt& b);
// base + along direction + width/2 across it, to its right or its left.
void OffsetPointAlongAndAcross(WorldPt* point, const WorldPt& base, const WorldPt& direction, double width,
                               bool rightSide, double along);

bool IsPointOnSegmentAlongAxis(double w, double w1, double w2, double t, double t1, double t2);
// P lies on the segment A-B within the coordinate tolerance.
bool IsPointOnSegment(const WorldPt& a, const WorldPt& p, const WorldPt& b);
bool IsNearSegmentAlongAxis(double w, double w1, double w2, double t, double t1, double t2, double tolerance);
// P lies within the tolerance of the segment A-B, measured across the
// segment's main axis.
bool IsPointNearSegment(const WorldPt& a, const WorldPt& b, const WorldPt& p, double tolerance);
// The screen forms, on 16-bit values of the current view.
bool ScreenPointNearSegment(int16_t p, int16_t p1, int16_t p2, int16_t q, int16_t q1, int16_t q2,
                            int16_t tolerance);
bool ScreenPointNearWorldSegment(const WorldPt& a, const WorldPt& b, Point16 screenPoint, int16_t tolerance);

// The two segments lie on one line.
bool SegmentsAreCollinear(const WorldPt& a1, const WorldPt& a2, const WorldPt& b1, const WorldPt& b2);
// The segment P-R (or, with toCentre, P to the foot of the rectangle's centre
// on the line P-R) touches the rectangle.
bool SegmentTouchesRect(const WorldPt& p, WorldPt r, const WorldRect& rect, bool toCentre);

// Polygons (node types 5 and 8): vertex i counted from 1 for the containment
// test's accessor.
using PolygonVertexFn = bool (*)(WorldPt* out, ObjectHandle polygon, int index);
bool PolygonVertexAt(WorldPt* out, ObjectHandle polygon, int index);
// Pick mode: P lies within the tolerance of an edge; inside mode: P lies
// inside or on the boundary (even-odd crossings).
bool IsPointInPolygonWithTolerance(PolygonVertexFn vertex, int count, Point16 screenPoint, const WorldPt& p,
                                   bool pickMode, bool closed, double tolerance, ObjectHandle object);
// Walks the edges of a polygon or freehand node: a closed one starts with
// its closing edge, an open one with the edge from its first vertex.
struct PolygonEdgeWalker {
  ObjectHandle polygon = nullptr;
  WorldPt to{0, 0};    // the vertex the current edge leads to
  WorldPt from{0, 0};  // the vertex it starts from
  int index = 0;
  int next = 0;
  int count = 0;

  explicit PolygonEdgeWalker(ObjectHandle node);
  // Loads the next edge; false after the last.
  bool Next();
};
bool IsPointNearPolygonEdges(const WorldPt& p, ObjectHandle polygon, double tolerance);

// Point lists in relocatable memory: a 16-bit word not used here, a 16-bit
// count, then 16-byte points from byte 4. A null list is empty; the first
// point makes it. The list stops growing at 32,767 points, and when the
// block cannot grow; the point is then lost.
constexpr int16_t kMaxHandleListPoints = 32767;
void AppendPointToHandleList(const WorldPt& point, Handle* list);
int HandleListPointCount(Handle list);
WorldPt HandleListPoint(Handle list, int index);
