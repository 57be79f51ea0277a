// The 2D extent of single objects as the current view shows them: lines from
// their mapped end points, polygons from their vertices, arcs from their
// extent, loci from their point, 3D loci projected, and every other type with
// 2D bounds from its stored rectangle.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

// The object's 2D bounds in the current view; false (out empty) when it has
// none.
bool GetObjectViewBounds(ObjectHandle object, WorldRect& out);

// Two further rectangles of an object's drawn extent (markers, text frames).
// Objects without such parts give two empty rectangles; false then.
bool GetObjectExtraViewBounds(ObjectHandle object, WorldRect& first, WorldRect& second);

// The bounds of a polygon's or freehand object's vertices (type 5 or 8), each
// vertex mapped from the object's plane into the view when `throughPlane` is
// set and the object has a planar reference, else through the plan rotation
// when `planRotation` is set; stored as the node's bounds when `store` is set.
// False (out empty, nothing stored) for other nodes or a polygon without
// vertices. The vertex count is cut to the records the node holds.
bool GetPolyObjectBounds(ObjectHandle object, bool throughPlane, bool planRotation, bool store, WorldRect& out);

// The bounds of a polyline's vertices (type 21, and the wall polylines stored
// in the same record), mapped as GetPolyObjectBounds maps them. Arc vertices
// are corners of their tangent polygon, so the vertices hold the curve.
bool GetPolylineVertexBounds(ObjectHandle object, bool throughPlane, bool planRotation, bool store,
                             WorldRect& out);

// The arc's extent with its centre as drawn in the current view: its corners
// mapped from its plane, or turned by the plan rotation.
bool GetArcViewBounds(ObjectHandle arc, WorldRect& out);

// Maps a point of an object's plane into the view: through the planar
// reference when the object has one, else through the plan rotation.
void ObjectPointToView(ObjectHandle object, WorldPt& p);
