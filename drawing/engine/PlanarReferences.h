// Planar references of objects: which objects lie in a plane, what their
// reference says (screen plane, the container's ground plane, a layer or a
// definition, a working plane), the containers that give objects their
// plane, and bringing objects that share a plane onto one reference.
//
// Codes (node byte 34): 0 the screen plane, -1 the ground plane of the
// enclosing container, below -1 a working plane of the plane table, above 0
// the reference number of a design layer, symbol definition, tile, group or
// plug-in object.
#pragma once

#include "model/geometry/Transform.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <map>
#include <vector>

// What the references ask of the subsystems around them. Null entries
// answer the stated default.
struct TPlanarRefHooks {
  // A symbol definition or plug-in object is shown only in 3D. Null: false.
  bool (*isThreeDOnly)(ObjectHandle object) = nullptr;
  // The working plane of the smart cursor, as a plane matrix; false when
  // there is none. Null: none.
  bool (*getWorkingPlane)(TransformMatrix* out) = nullptr;
  // Hands a plane to the working-plane service; false without one. Null:
  // false.
  bool (*setWorkingPlane)(const TransformMatrix& plane) = nullptr;
  // The plug-in number of a plug-in object. Null: 0.
  int32_t (*pluginNumber)(ObjectHandle object) = nullptr;
  // The tool system: the current tool draws in the screen plane (bit 0x40
  // of its record's first flag byte). Null: false.
  bool (*currentToolForcesScreenPlane)() = nullptr;
  // The object model's test of a container before its plane is changed.
  // Null: it passes.
  bool (*containerAcceptsPlaneChange)(ObjectHandle container) = nullptr;
  // Plug-in objects and symbols: read and write the matrix that places the
  // container. Null: the container cannot be moved.
  bool (*getContainerMatrix)(ObjectHandle container, TransformMatrix* out) = nullptr;
  bool (*setContainerMatrix)(ObjectHandle container, const TransformMatrix& m) = nullptr;
  // The view state and rulers refreshed and the drawing rebuilt after a
  // container's plane moved. Null: the view is only marked for redraw.
  void (*containerPlaneMoved)() = nullptr;
};
TPlanarRefHooks& PlanarRefHooks();

// The object's reference when it lies in a plane: lines, rectangles, ovals,
// polygons, arcs, freehand, text, rounded rectangles, bitmaps, loci,
// polylines, pictures, worksheets and dimensions, and symbols and plug-in
// objects whose insert mode (high byte of the insert flags) is 0. Otherwise
// false and 0. `out` may be null.
bool GetObjectPlanarRef(ObjectHandle object, int32_t* out);
// The header value of a planar object, else 0.
int32_t GetObjectPlanarRefOrZero(ObjectHandle object);
// Planar and its reference valid.
bool GetObjectValidPlanarRef(ObjectHandle object, int32_t* out);
// A planar object with reference 0 while no default reference is raised.
bool IsOnScreenPlane(ObjectHandle object);
// 0, -1 and any working plane are valid; a positive reference when it names
// a layer of kind 1 or 3, a symbol definition or a tile.
bool IsValidPlanarRef(int32_t ref);
// The reference (the default when 0) is a working plane of the table.
bool IsWorkingPlaneRef(int32_t ref);

// 6 null; 0 not planar or invalid; 1 the screen plane; 2 a layer; 3 the
// container's ground plane; 4 a reference to a transform record; 5 a
// working plane; 6 a reference to anything else.
int ClassifyPlanarRef(ObjectHandle object);
// As ClassifyPlanarRef by the type's 2D and 3D parts: 3D-only types 0,
// types with neither part 6, symbols through their definition.
int ClassifyObjectPlane(ObjectHandle object);

// Writes -1 (the ground plane) into a planar object and its parts.
void SetPlanarRefToGround(ObjectHandle object);
// For each object of a list: groups pass it on to their members, objects
// with a 2D part take it (SetPlanarRefDeep).
void SetPlanarRefDeepInList(ObjectHandle first, int32_t ref);
// The base height of an extrude (its first height) or a slab (its
// elevation); false for any other node, also with a null output.
bool GetContainerBaseZ(ObjectHandle container, double* out);
bool SetContainerBaseZ(ObjectHandle container, double z);

// The container's plain 2D members take -1 (mode 0) or 0 (mode 1).
void SetMembersPlanarRef(ObjectHandle container, int mode);

// Extrudes, sweeps, slabs, symbols, layer links, CSG solids, plug-in
// objects and solids; and objects on the ground plane or a working plane.
bool IsLocalOrWorkingPlaneContainer(ObjectHandle object);
// A plain 2D object (lines, boxes, polygons, arcs) inside an extrude, sweep
// or slab.
bool IsInLocalPlaneContainer(ObjectHandle object);
struct TPlanarContainerInfo {
  ObjectHandle container = nullptr;
  bool localPlane = false;
  bool localOrWorkingPlane = false;
  bool extrudeOrSlab = false;
};
// The container that gives the object its plane (for a group its plug-in
// parent, for a dimension its parent's container) and what kind it is.
bool GetPlanarContainerInfo(ObjectHandle object, TPlanarContainerInfo* out);
// The container holds, at any depth, a member drawn in the screen plane.
bool ContainsScreenPlaneMember(ObjectHandle container);
// A planar object with a reference lies, through groups, in a symbol
// definition or plug-in object that is not the active container.
bool IsNestedInEditedDefinition(ObjectHandle object, ObjectHandle* container);
// Brings a reference other than 0 and -1 back to its container's plane:
// -1 inside a definition or profile, 0 on a sheet layer, the layer's own
// reference on a design layer.
void NormalizePlanarRefToLayer(ObjectHandle object);
// A sheet-layer object takes the screen plane; then whether the reference
// is one its place allows.
bool NormalizeSheetLayerPlanarRef(ObjectHandle object);
// Export to the previous file version: a ground-plane object inside an
// extrude, sweep or slab takes the screen plane.
void ConvertGroundRefForOlderFile(ObjectHandle object);

// The object's reference re-points a layer plane: it is positive, not a
// working plane, and names a design layer, symbol definition or tile, found
// in the current document or, while a document on disk is read, in its map
// (where any layer counts).
using TRefMap = std::map<int32_t, ObjectHandle>;
bool HasPlanarRefTarget(ObjectHandle object, const TRefMap* map);
// The container that decides the object's plane (FindPlanarContainer) and
// whether it lets its members keep their own: a symbol does; a group only
// inside a plug-in object; an extrude, sweep or slab after grounding its
// members; a definition inside a definition; other containers when none of
// their members is on the screen plane.
bool IsPlanarMemberContainer(ObjectHandle object, ObjectHandle* container);
// Re-points the layer-plane references of an object tree to `ref` (members
// of definitions and plug-in objects to their container's); true when
// anything was written.
bool PropagatePlanarRef(ObjectHandle object, int32_t ref, const TRefMap* map);
// The active container's plane as a plane record (origin, normal, x axis, y
// axis): a layer's at its elevation, any other container's ground plane.
// False without an active container.
bool GetActiveContainerPlane(double record[12]);
// The document's screen-plane mode: new objects take the screen plane.
void SetDocumentScreenPlaneMode(bool on);
bool GetDocumentScreenPlaneMode();

// Brings the objects that lie in one plane onto one reference (the first
// object's of each plane), turning them into it; true when every object is
// planar and they all share one plane. `second` is only emptied.
bool GroupObjectsByPlane(const std::vector<ObjectHandle>& objects, std::vector<ObjectHandle>* second);

// The smart cursor's working plane: 0 copied, 1 none, 2 no output.
int GetWorkingPlaneMatrix(TransformMatrix* out);
// A plane record (origin, normal, x axis, y axis) handed to the
// working-plane service: 0 done, 1 without one.
int SetWorkingPlaneFromPlaneRecord(const double record[12]);

// Visitors of the object walks that count or clear resource uses.
struct TWorksheetUseCounter {
  int16_t count = 0;
  ObjectHandle worksheetImage = nullptr;
};
// A worksheet image (type 56) showing the same worksheet as the counter's.
void CountSameWorksheetUse(ObjectHandle object, TWorksheetUseCounter* counter);
// A bitmap (type 14) of the image number.
bool IsBitmapWithImageNumber(ObjectHandle object, int16_t number);
// An image fill resource (type 119) of the number.
bool IsNode119WithNumber(ObjectHandle object, int16_t number);
// In a keyed association record (type 124), entries of kind 7 that name the
// id are cleared.
void ClearKind7References(ObjectHandle object, int32_t id);

// Window flags of the plan rotation command and the active-layer update.
bool IsRotatePlanToolActive();
void SetRotatePlanToolActive(bool on);
bool HasPlanRotationChanged();
void SetPlanRotationChanged();
void ClearPlanRotationChanged();
