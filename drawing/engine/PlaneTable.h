// The document's planes: the transform that places each planar reference's
// plane in model space (its x and y axes, its normal, and its origin).
//
// Reference -1 (the plane of the enclosing container), and 0 while a
// default reference stands in for it, are the identity. A reference below -1
// is a working plane of the table, which holds tilted planes by id; a
// positive reference is the reference number of a layer (the ground plane
// lifted to the layer's elevation) or of a group, symbol definition, plug-in
// object or tile (the ground plane).
#pragma once

#include "model/geometry/Transform.h"

#include <cstdint>

// The plane's transform (the identity when it fails); false for 0 without a
// default and for a reference that names no plane.
bool GetPlanarRefMatrix(int32_t planarRef, TransformMatrix* out);
// Stores a new transform for a working plane; false for any other reference
// (the ground planes of layers and containers do not move).
bool SetPlanarRefMatrix(int32_t planarRef, const TransformMatrix& m);

// The working-plane table. Ids are below -1; the table is kept per process
// until documents store their planes.
void SetWorkingPlane(int32_t id, const TransformMatrix& m);
// The id of the table's plane with this matrix (every element nearly
// equal), added under a new id when there is none.
int32_t FindOrAddWorkingPlane(const TransformMatrix& m);
void RemoveWorkingPlane(int32_t id);
bool IsWorkingPlane(int32_t id);
