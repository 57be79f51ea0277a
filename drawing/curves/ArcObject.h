// Arc objects (node type 6, 158 bytes): the arc's ArcGeometry is stored at
// offset 92 and the node's stored bounds always hold the arc's extent with
// its centre.
#pragma once

#include "drawing/curves/ArcGeometry.h"
#include "model/objects/NodeRecord.h"

constexpr long kArcGeometryOffset = 92;

// Copies a valid arc into an arc node; with `update` the stored bounds are
// recomputed from it. False, and nothing changed, for an arc that is not
// valid or a node that is not an arc node large enough for the record.
bool SetArcObjectDefinition(ObjectHandle arcNode, const ArcGeometry& arc, bool update);
// The arc stored in an arc node; false for any other node.
bool GetArcObjectDefinition(ObjectHandle arcNode, ArcGeometry* out);
// The extent of the node's arc (with its centre when asked); the empty
// rectangle when the node holds no valid arc.
WorldRect GetArcObjectBounds(ObjectHandle arcNode, bool includeCenter);
