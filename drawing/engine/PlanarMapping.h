// Planar references of objects and the mappings between an object's plane,
// model space and the view plane.
//
// An object's planar reference (node offset 34) names the plane its 2D
// geometry lies in: 0 the plain screen plane, -1 the plane of the enclosing
// symbol definition, plug-in object or extrude, and a positive number the
// reference number of a layer (its plane at the layer's elevation) or of a
// group, symbol definition, plug-in object or tile (their plane at height 0).
// A positive reference found in the working-plane table (PlaneTable.h) names
// a plane of its own, possibly tilted, which always needs the projection.
#pragma once

#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Whether drawing in the reference's plane needs the 3D projection: any
// reference other than 0 outside the Top/Plan projection, and -1 always.
// Screen-plane objects, and layer-plane objects in Top/Plan, are drawn with
// plan rotation alone.
bool PlanarRefNeedsProjection(int32_t planarRef);
// The object has a planar reference and it needs the projection.
bool ObjectNeedsPlanarProjection(ObjectHandle object);

// A point of the reference's plane in model space: (x, y, 0) lifted to the
// layer's elevation for a layer. False for reference 0, a reference number
// naming nothing, or a node of another type than layer, group, symbol
// definition, plug-in object or tile.
bool PlanarPointTo3DModelPoint(int32_t planarRef, const WorldPt& p, WorldPt3* out);

// Maps a point of the reference's plane into the view plane, in place: plan
// rotation alone when no projection is needed, else through model space, the
// current view matrix and the view's projection. False, the point unchanged,
// for reference 0 or a plane that cannot be placed.
bool PlanarPointToScreenPoint(int32_t planarRef, WorldPt& p);
// The same for four corners; false when any of them fails.
bool PlanarRectToScreenPoints(int32_t planarRef, WorldPt corners[4]);

// New objects are drawn in the screen plane: no document, no active layer,
// or a sheet layer active.
bool IsScreenPlaneForced();

// The planar reference that objects in a container take: found from the
// object and its ancestors, the first layer (its reference number), symbol
// definition, plug-in object, extrude, sweep or multiple extrude (-1), or
// tile (0). False, with 0, when there is none; with `honourScreenMode` 0
// (true) while the screen plane is forced.
bool GetPlanarRefOfContainer(ObjectHandle object, int32_t* out, bool honourScreenMode);

// The planar reference for a new object in the container (the active
// container when null or not itself in a list). There is no working plane
// apart from the layer's ground plane yet, so this is the container's
// reference, 0 when it has none. Always true.
bool GetPlanarRefForNewObject(ObjectHandle container, int32_t* out);

// Sets the planar reference of an object and of its parts (the members of
// groups, at any depth).
void SetPlanarRefDeep(ObjectHandle object, int32_t planarRef);

// After an object was inserted or moved into a container: a planar object
// takes the reference of the plane it now lies in (-1 inside an extrude or
// sweep, 0 while the screen plane is forced, else the container's own).
// Objects without a planar reference are left as they are.
void AssignPlanarRefForInsertedObject(ObjectHandle object);
