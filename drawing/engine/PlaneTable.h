// The document's planes: the transform that places each planar reference's
// plane in model space (its x and y axes, its normal, and its origin).
//
// Reference 0 (the screen plane) and -1 (the plane of the enclosing
// container) are the identity. A positive reference is looked up first in
// the working-plane table, which holds tilted planes by id; otherwise it is
// taken as the reference number of a layer (the ground plane lifted to the
// layer's elevation) or of a group, symbol definition, plug-in object or tile
// (the ground plane).
#pragma once

#include "model/geometry/Transform.h"

#include <cstdint>

// The plane's transform; false for a reference that names no plane.
bool GetPlanarRefMatrix(int32_t planarRef, TransformMatrix* out);
// Stores a new transform for a working plane; false for any other reference
// (the ground planes of layers and containers do not move).
bool SetPlanarRefMatrix(int32_t planarRef, const TransformMatrix& m);

// The working-plane table. Ids are positive; the table is kept per process
// until documents store their planes.
void SetWorkingPlane(int32_t id, const TransformMatrix& m);
void RemoveWorkingPlane(int32_t id);
bool IsWorkingPlane(int32_t id);
