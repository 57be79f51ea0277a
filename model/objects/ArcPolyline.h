// Polylines that approximate elliptical arcs.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

// Polyline vertex records: 36 bytes from offset 92, the 16-bit count at 90;
// the point (WorldPt, y first) at 0, the flag byte at 16, the kind at 17.
constexpr long kPolylineCountOffset = 90;
constexpr long kPolylineVerticesOffset = 92;
constexpr long kPolylineVertexSize = 36;
constexpr uint8_t kPolylineVertexFlag = 0x80;
// Vertex kinds: a corner; a quadratic Bezier control point (the curve runs
// between the midpoints of its legs, or from a corner neighbour); a cubic
// spline vertex, whose derived control point sits at offset 20; an arc
// that rounds the corner, with its radius at offset 20 (0: fitted to the
// shorter leg).
enum : uint8_t { kCornerVertex = 0, kBezierVertex = 1, kCubicVertex = 2, kArcVertex = 3 };

struct PolylineVertex {
  WorldPt point;
  uint8_t flags = 0;
  uint8_t kind = 0;
};

// Vertex count of a polyline (cut to the records its block holds) and one
// vertex; false for an index outside it.
int GetPolylineVertexCount(ObjectHandle polyline);
bool GetPolylineVertex(ObjectHandle polyline, int index, PolylineVertex* out);

// A type-21 polyline approximating the elliptical arc inscribed in `rect`
// from `startAngle` over `sweep` (radians; negative sweeps run the other
// way, more than a full turn counts modulo full turns). An open arc is closed
// through the centre: the centre, the end point, the arc vertices (each where
// the tangents of its step meet), the start point. A full circle is its arc
// vertices alone. `maxStep` is the largest angle one arc vertex spans (greater
// than 0, less than a full turn). Null when the sweep is 0 or memory is short.
ObjectHandle CreateArcPolyline(const WorldRect& rect, double startAngle, double sweep, bool selected,
                               double maxStep);

// The node's stored 2D bounds; false when it has none.
bool GetNodeBounds(ObjectHandle h, WorldRect* out);
// Stores 2D bounds in a node of a type with 2D bounds; false otherwise.
bool StoreNodeBounds(ObjectHandle h, const WorldRect& r);
