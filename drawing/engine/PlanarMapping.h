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
#include "drawing/engine/ViewProjection.h"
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
// The object's planar reference: 0 for objects that have none.
int32_t GetObjectPlanarRefID(ObjectHandle object);

// A point of the reference's plane (the default reference standing in for
// 0) in model space: (x, y, 0), lifted to the layer's elevation for a layer
// and carried by the plane's matrix for a working plane. False for 0 without
// a default, a reference number naming nothing, or a node of another type
// than layer, group, symbol definition, plug-in object or tile.
bool PlanarPointTo3DModelPoint(int32_t planarRef, const WorldPt& p, WorldPt3* out);

// Maps a point of the reference's plane into the view plane, in place: plan
// rotation alone when no projection is needed, else through model space, the
// current view matrix and the view's projection. False, the point unchanged,
// for 0 without a default or a plane that cannot be placed; in perspective
// false also when the point reaches the near limit or falls outside the
// view's clip rectangle.
bool PlanarPointToScreenPoint(int32_t planarRef, WorldPt& p);
// The same for four corners; a corner that fails is left as it is. False
// only for 0 without a default.
bool PlanarRectToScreenPoints(int32_t planarRef, WorldPt corners[4]);
// The rectangle replaced by the bounds of its mapped corners. False for 0
// without a default or an empty rectangle.
bool PlanarRectToScreenBounds(int32_t planarRef, WorldRect& rect);

// The other way: a point of the view plane onto the reference's plane, in
// place. `approximate` says the view ray ran parallel to the plane and the
// nearest point was taken. False for 0 without a default.
bool ScreenPointToPlanarPoint(int32_t planarRef, WorldPt& p, bool* approximate);
// The four corners; approximate when any is, the result that of the last.
bool ScreenQuadToPlanarPoints(int32_t planarRef, WorldQuad& quad, bool* approximate);
bool ScreenRectToPlanarBounds(int32_t planarRef, WorldRect& rect, bool* approximate);
// Where the view ray through a view-plane point meets the reference's plane,
// in the plane's 2D coordinates (out starts as the point's own x and y).
bool ProjectScreenPointOntoPlane(WorldPt& out, const WorldPt3& screen, int32_t planarRef, bool* approximate);

// Where the ray meets the plane through `planePoint` with `normal`. A ray
// parallel to the plane sets `approximate` and gives the point of the ray
// closest to the plane's line across it; false when there is none.
bool IntersectRayWithPlane(const TPointDirection& ray, const WorldPt3& planePoint, const WorldPt3& normal, WorldPt3& out,
                           bool* approximate);
// The same with a plane matrix (third row the normal, translation a point of
// the plane); the hit in the plane's 2D coordinates.
bool IntersectRayWithPlaneMatrix(const TPointDirection& ray, const TransformMatrix& plane, WorldPt& out, bool* approximate);
// The model point's orthogonal projection into the reference's plane.
bool ProjectModelPointToPlanarRef(int32_t planarRef, const WorldPt3& p, WorldPt& out, bool* approximate);
// A point of one plane carried onto another: along the target plane's
// normal (alongTarget) or the source plane's.
bool ConvertPointBetweenPlanarRefs(int32_t from, int32_t to, const WorldPt& p, bool alongTarget, WorldPt& out,
                                   bool* approximate);

// Two plane matrices describe one plane (normals equal or opposite within
// 1e-7, origins apart only within the plane); `out`, when given, carries
// plane B's 2D coordinates into plane A's.
bool PlanesAreCoplanar(const TransformMatrix& a, const TransformMatrix& b, TransformMatrix* out);

struct TPlanarRefTransform {
  int32_t from = 0;
  int32_t to = 0;
  const TransformMatrix* extraFrom = nullptr;
  const TransformMatrix* extraTo = nullptr;
  TransformMatrix* out = nullptr;
};
// The transform from one reference's plane to another's (reference 0 is the
// screen plane of the current view); false when the planes differ.
bool TransformBetweenPlanarRefs(const TPlanarRefTransform& request);

// The reference of a plane: the active layer's own reference for its ground
// plane (unless for a definition), else the working plane of the table that
// holds it, added when missing.
bool GetPlanarRefForPlane(const TransformMatrix& plane, int32_t* out, bool isDefinition);

struct TPlanarObjectTransform {
  ObjectHandle object = nullptr;
  TransformMatrix transform;
  bool allowScreenPlane = false;
};
// Applies a 3D transform to a planar object and keeps it planar, choosing
// its new plane (see the implementation for the container rules).
bool TransformPlanarObject(const TPlanarObjectTransform& request);

// Container node types: groups, definitions, layers, extrudes and the other
// objects that hold a list of members.
bool IsContainerNodeType(int type);
// Extrudes, sweeps and slabs: their members lie in the container's own plane.
bool IsLocalPlaneContainer(ObjectHandle object);
// The nearest container above the object that gives it a plane: a symbol,
// plug-in object, tile or any container other than a group. Null when none.
ObjectHandle FindPlanarContainer(ObjectHandle object);

// Carries a planar object by a transform of its plane's 2D coordinates,
// without undo. False for a transform that turns or mirrors (not built yet).
bool MoveObjectInItsPlane(ObjectHandle object, const TransformMatrix& m);

// The rigid inverse: the rotation transposed, the translation
// -(t . row0, t . row1, t . row2).
void CopyInvertRigidTransform(const TransformMatrix& in, TransformMatrix& out);
void InvertRigidTransform(TransformMatrix& m);

// New objects are drawn in the screen plane: no document, the document's
// screen-plane mode, a current tool that draws there, no active layer or a
// sheet layer active, a tile being edited, or the forcing switch.
bool IsScreenPlaneForced();
// Forces the screen plane for a while (set and cleared by its owner).
extern bool gForceScreenPlane;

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
// takes the reference of the plane it now lies in (-1 inside an extrude,
// sweep or slab, 0 while the screen plane is forced or inside a plug-in
// object that keeps its own plane, else that of GetPlanarRefForNewObject).
// Objects on the screen plane (0), as new objects are made, are left as they
// are.
void AssignPlanarRefForInsertedObject(ObjectHandle object);
