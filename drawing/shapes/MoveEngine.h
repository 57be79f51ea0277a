// The one way objects move without turning or scaling: MoveObjectEngine.
// It takes one object and an offset, given as a 2D offset with a z offset or
// as a 3D offset, decides how the offset applies to that object (in the
// screen plane, in the object's working plane, or in 3D space), and lets the
// object's handler apply it through a move function object, or edits the
// node itself through the per-type move steps (MoveSteps.h). A completed
// move posts 'Edit'; a move that did not happen posts nothing.
#pragma once

#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <vector>

// The working record of one engine call, zero-filled before the caller's
// values are copied in. Nested calls build their own.
struct MoveState {
  WorldPt3 offset3D{0, 0, 0};     // the caller's 3D offset
  WorldPt offset2D{0, 0};         // the offset applied to planar geometry
  WorldPt viewOffset2D{0, 0};     // the offset in the plane of the current view
  TransformMatrix viewMatrix;     // the view matrix at the last derivation
  WorldPt3 worldOffset3D{0, 0, 0};  // the offset as a model-space vector
  double zOffset = 0;             // the caller's z offset of a 2D move
  uint8_t noUndo = 0;             // the caller keeps undo itself
  uint8_t use3D = 0;              // the input is offset3D
  uint8_t inObjectPlane = 0;      // offset2D is already in the object's plane
  uint8_t includeLayerPlaneObjects = 0;
  const WorldPt3* anchor3D = nullptr;  // handed through to the 3D move functions
};

// While set, moves post no 'Edit' (callers that batch edits set it).
extern bool gEditNotificationsSuppressed;

void MoveObjectEngine(ObjectHandle object, const WorldPt& offset2D, double zOffset, bool noUndo, bool use3D,
                      const WorldPt3& offset3D, bool inObjectPlane, bool includeLayerPlaneObjects,
                      const WorldPt3* anchor3D);
// The same; true when the object was moved (false for a null handle, a move
// that could not be set up, or a 3D move that leaves a layer-plane object).
bool MoveObjectEngineChecked(ObjectHandle object, const WorldPt& offset2D, double zOffset, bool noUndo, bool use3D,
                             const WorldPt3& offset3D, bool inObjectPlane, bool includeLayerPlaneObjects,
                             const WorldPt3* anchor3D);
void MoveObject2D(ObjectHandle object, const WorldPt& offset, double zOffset, bool noUndo, bool inObjectPlane,
                  bool includeLayerPlaneObjects);
void MoveObject3D(ObjectHandle object, const WorldPt3& offset, bool noUndo, bool includeLayerPlaneObjects);

// Moves the selected objects (or, with allObjects, every top-level object) of
// the active container, or of every layer. With undoMode 1 each object that
// moved gets one move undo primitive in the current undo event.
void MoveObjects2D(const WorldPt& offset, bool allLayers, bool allObjects, bool noUndo, int undoMode,
                   bool inObjectPlane);
void MoveObjects3D(const WorldPt3& offset, bool allLayers, bool allObjects, bool noUndo, bool inObjectPlane,
                   bool includeLayerPlaneObjects, const WorldPt3* anchor3D);

// Appends to `out` the reference number of every selected group of the
// container's child list (a group without one is given one) and of every
// other selected object that has one, of 3D types only when asked.
void CollectSelectedRefNumbers(ObjectHandle container, bool only3D, std::vector<int32_t>* out);

// Derivation steps, shared with the per-type steps.
// Fills worldOffset3D, viewOffset2D and offset2D from the input offsets and
// the state's view matrix.
void ComputeMoveOffsets(MoveState& state);
// The 3D vector in the object's working plane, when the object lies in a
// plane of the plane table other than the screen plane and the vector lies
// in it.
bool ProjectOffsetOntoObjectPlane(ObjectHandle object, const WorldPt3& v, WorldPt* out);
// The object lies in the layer plane while the layer plane is current.
bool IsOnCurrentLayerPlane(ObjectHandle object);

// Calls into other subsystems. An entry left null means the subsystem is not
// present and the engine goes on with the answer noted beside it.
struct TMoveEngineHooks {
  // SDK object: the object's placement in model space (its entity matrix).
  // Defaults: the matrix of the object's plane, and storing it back for
  // working planes (a ground plane never moves: false).
  bool (*getEntityMatrix)(ObjectHandle object, TransformMatrix* out) = nullptr;
  bool (*setEntityMatrix)(ObjectHandle object, const TransformMatrix& m) = nullptr;
  // Fill resources: the object's fill space follows the move (null: none).
  void (*offsetObjectFillSpace)(ObjectHandle object, const WorldPt& offset) = nullptr;
  // Walls: a wall whose height is bound refreshes it (null: nothing).
  void (*refreshBoundWallHeight)(ObjectHandle object) = nullptr;
  // Plug-ins: whether they want the object-state event of a move, and the
  // event itself (null: not wanted).
  bool (*sendObjectState)(ObjectHandle object, int event, const unsigned char* record, long size) = nullptr;
  // Plug-in objects: the insertion kind (high byte of the insertion flags;
  // null: 0) and whether the object is a wall feature (null: false).
  int (*instanceInsertKind)(ObjectHandle object) = nullptr;
  bool (*isWallFeatureObject)(ObjectHandle object) = nullptr;
  // Design-layer viewports skipped by the selection moves (null: none).
  bool (*isExcludedDesignLayerViewport)(ObjectHandle object) = nullptr;
  // Walls: after a wall's end points moved, its heights follow the world
  // offset's z and the wall is reset (null: nothing more).
  void (*wallEndsMoved)(ObjectHandle wall, double elevationOffset) = nullptr;
  // The move step of viewports (122), which the viewport code keeps (null:
  // viewports are not moved).
  void (*moveStepOfType)(ObjectHandle object, MoveState& state) = nullptr;
  // Slabs: rebuild a slab after its points moved (null: nothing).
  void (*rebuildSlab)(ObjectHandle slab) = nullptr;
  // Lights: the groups an aligned light moves with, by tag ("alng" the
  // enclosing group, "llng" the attached or enclosing group; null: none),
  // and the update of a light's derived data after a move (null: nothing).
  ObjectHandle (*findLightGroup)(ObjectHandle light, uint32_t tag, bool enclosing) = nullptr;
  void (*lightMoved)(ObjectHandle light) = nullptr;
  // Purge: while its scan runs, objects are only marked (null: not running).
  bool (*isPurgeScanActive)() = nullptr;
  void (*setPurgeScanMark)(ObjectHandle object) = nullptr;
};
TMoveEngineHooks& MoveEngineHooks();

// The object's entity matrix through the hooks or their defaults.
bool GetObjectEntityMatrix(ObjectHandle object, TransformMatrix* out);
bool SetObjectEntityMatrix(ObjectHandle object, const TransformMatrix& m);

// Size of the object-state event record sent to plug-ins: the 3D flag, one
// unused byte and the move as a transform.
constexpr long kMoveObjectStateRecordSize = 98;
