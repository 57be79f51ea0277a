// Small geometric operations that bounds computations share: a box grown by
// a rectangle at a height, a rectangle mapped through a transform, a box
// projected through a transform and the current view, and the default box of
// a layer that has no 3D extent of its own.
#pragma once

#include "drawing/engine/ViewSettingsRecord.h"
#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

// Grows the cube by the rectangle lying at height z. An empty rectangle
// changes nothing; an empty cube becomes the rectangle's box at z.
void UniteWithRect(WorldCube& cube, const WorldRect& rect, double z);

// The rectangle around the four corners of `rect` mapped through the 2D part
// of the transform; an empty rectangle gives the empty rectangle.
void TransformWorldRectBounds(WorldRect& out, const TransformMatrix& m, const WorldRect& rect);

// The extent of the cube's twelve edges, mapped through the transform and
// then the current view matrix and projected by the current view (perspective
// clips at the near plane). The empty rectangle when no edge is visible or the
// cube is empty.
void ProjectWorldCubeThroughView(WorldRect& out, const TransformMatrix& m, const WorldCube& cube);
// The same with a given view record.
void ProjectWorldCubeThroughView(WorldRect& out, const TransformMatrix& m, const WorldCube& cube,
                                 const ViewSettingsRecord& view);

// A cube centred on the origin whose half side is 1/200 of the larger side of
// the page's world rectangle extended to hold the origin. The page comes from
// BoundsHooks().getPageBoundsInWorld; without one the page is taken as a
// square of 1000 world units about the origin.
void DefaultLayerCube(WorldCube& out);

// Both rectangles valid: not empty and every edge a finite number.
bool IsValidBounds(const WorldRect& r);
bool IsValidCube(const WorldCube& c);

// The stored 2D bounds and 3D cube of a node; the empty value when the node
// has no such field.
WorldRect StoredBounds(ObjectHandle h);
WorldCube StoredCube(ObjectHandle h);
// Stores the cube when the node holds fBounds3D; false otherwise.
bool StoreCube(ObjectHandle h, const WorldCube& cube);
