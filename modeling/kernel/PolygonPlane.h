// The plane of a 3D polygon, as the solid-kernel bridge answers it: used to
// tell a flat grid cell, which stays one quad, from a twisted one.
#pragma once

#include "model/geometry/WorldGeometry.h"

// True when the polygon of `count` corners has a plane: at least three corners that do not lie
// on one line, and every corner within a small distance of the plane (1e-9
// of the polygon's size, or 1e-9 when smaller). The normal is of unit length,
// the point a corner of the polygon.
bool GetPolygonPlane(const WorldPt3* points, int count, WorldPt3& outNormal, WorldPt3& outPoint);
