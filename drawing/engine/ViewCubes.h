// Boxes in the current view: a WorldCube mapped through a transform, its
// eight corners, its extent once projected by a view record, the flat box of
// a rectangle, the projection of single 3D points, and the queries about an
// object's plane that bounds computations ask.
#pragma once

#include "drawing/engine/ViewSettingsRecord.h"
#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// The axis-aligned box around the cube's eight corners mapped through the
// transform; an empty cube stays empty. out may be cube.
void TransformWorldCube(WorldCube& out, const TransformMatrix& m, const WorldCube& cube);

// The eight corners of a box, each mapped through the transform. The low
// corner comes first, the high corner last; corners i and i ^ 1 differ in x,
// i and i ^ 2 in y, i and i ^ 4 in z.
void GetBoxCorners(const TransformMatrix& m, const WorldCube& cube, WorldPt3 out[8]);

// The box's extent when projected by the record's view matrix and projection
// kind: the plan and orthogonal kinds project the corners, perspective clips
// the twelve edges at the near plane first (an edge wholly behind it adds
// nothing). An empty cube, or one no part of which is in front of the eye,
// gives the empty rectangle.
void ProjectWorldCubeWithView(WorldRect& out, const WorldCube& cube, const ViewSettingsRecord& view);

// Corner pairs that make the twelve edges of a box (see GetBoxCorners).
inline constexpr int kBoxEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                         {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Grows r by the twelve edges of a box whose corners (GetBoxCorners) are in
// view space, each clipped at the near plane and projected by the view; an
// edge wholly behind the near plane adds nothing.
void UniteProjectedBoxEdges(WorldRect& r, const WorldPt3 corners[8], const ViewSettingsRecord& view);

// The rectangle's box at height 0; an empty rectangle gives the empty cube.
void FlatCubeFromRect(WorldCube& out, const WorldRect& rect);

// A model point through the current view matrix and projection; false when it
// cannot be shown (perspective: at or behind the near plane).
bool ProjectPoint3DToView(const WorldPt3& p, WorldPt& out);

// The view looks straight down and is turned about the vertical axis: top/plan
// projection (or orthogonal while the plan rotation switch is on) with a view
// matrix whose third diagonal entry is 1 and whose first two are not.
bool IsRotatedPlanView(const ViewSettingsRecord& view);

// The object is of a kind that lies in a plane (2D plan graphics, symbols and
// plug-in objects), whether that is the layer plane or a working plane.
bool IsPlanarObject(ObjectHandle object);
// The object's planar reference, 0 when it has none (the layer plane).
int32_t GetEffectivePlanarRef(ObjectHandle object);
// A planar object lying, through groups, inside a symbol definition or
// plug-in object that is not the active container; that container is handed
// back when asked.
bool IsInsideSymbolOrPluginObject(ObjectHandle object, ObjectHandle* container = nullptr);
