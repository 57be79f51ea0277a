// Writing and appending the vertices of polyline nodes (type 21): 36-byte
// vertex records from offset 92 with the 16-bit count at 90.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// The radius written into new vertex records: the current document window's
// default fillet radius, kept here by the window code.
extern double gDefaultFilletRadius;

// Offset of the radius (or, for kind 2, the second point) in a vertex record.
constexpr long kPolylineVertexRadiusOffset = 20;
// A polyline holds at most this many vertices through AddPolylineVertex.
constexpr int kMaxAddedPolylineVertices = 32766;

// Writes vertex `index` (below the count): its point, flags cleared, its
// kind, the visibility bit 0x80 when `visible`, and the default fillet
// radius. The bounds are not touched. False for an index outside the count
// or a node that is not a polyline large enough for the record.
bool SetPolylineVertex(ObjectHandle polyline, int index, const WorldPt& point, uint8_t kind, bool visible);

// Grows the polyline by one vertex record and writes the new last vertex;
// the stored bounds are widened by the point as seen in the view plane: the
// point lies in the plane that new objects get (GetPlanarRefForNewObject)
// and is projected from it when that plane needs the projection, else
// turned by the plan rotation. An arc vertex is the corner where the
// tangents of its arc meet, so the widened bounds hold the arc as well.
// False, and the node unchanged,
// for a null handle, another node type, a full count or a failed resize.
bool AddPolylineVertex(ObjectHandle polyline, const WorldPt& point, uint8_t kind, bool visible);
