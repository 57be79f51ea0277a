// Copying objects: a node with its attached records (CloneObject...), a
// node with its children at every depth (CopyObjectTree), a list or the
// selection (CopyObjectList), and the lightweight duplicate made for drag
// feedback (DuplicateObject).
//
// A copy is never a plain memory copy. It comes out free (no list, no
// owner, no neighbours), locked, without undo bits, with its own attached
// list, with its own copies of the blocks that its type-specific fields
// refer to, with or without the source's reference number as the options
// say, and for lights and viewports with a new unique name. A copy made by
// CloneObject* has no children; CopyObjectTree gives a container copies of
// its children, closed by an end node of its own.
#pragma once

#include "model/objects/NodeRecord.h"
#include "model/support/PStr.h"

#include <cstdint>
#include <vector>

// What a list copy hands on to the clone function of each node.
struct TCopyContext {
  void* extraData = nullptr;  // handed to constraint remapping and wall re-fitting
  bool anonymous = false;     // the copy never keeps a reference number, never gets a name
};

// Makes the copy of one node (with its attached list, not its children).
using CloneFunction = ObjectHandle (*)(ObjectHandle source, const TCopyContext& context);

struct TCloneOptions {
  CloneFunction cloneFunction = nullptr;  // for the attached list; null: the default clone
  ObjectHandle source = nullptr;
  uint8_t keepRefNumber = 0;         // the copy keeps the source's fRefNumber
  uint8_t keepWorkgroupRef = 0;      // else the copy's workgroup reference id is cleared
  uint8_t keepLocked = 0;            // keeps kNodeLocked even while copies are unlocked
  int32_t copyEveryAttached = 0;     // else per-document attached records are left out
  void* extraData = nullptr;
  uint8_t undoStateCopy = 0;         // the copy takes over the source's undo state
  uint8_t anonymous = 0;             // never a reference number, never a new name
};

// Switches around copying; plain globals that callers set and restore.
// Copies lose kNodeLocked (on by default; 3D edits that must keep locks turn
// it off).
extern uint8_t gUnlockCopies;
// Copied lights and viewports get unique names (on by default).
extern uint8_t gUniqueNamesForCopies;
// Set while objects are imported from another document: a "Custom Stair"
// plug-in object then keeps its reference number like any other copy.
extern uint8_t gImportingObjects;

// A free, locked copy of the source node with a copy of its attached list;
// null for a null source or when memory runs out (nothing is left behind).
ObjectHandle CloneObjectWithOptions(const TCloneOptions& options);
// The common copy: no reference number, workgroup reference cleared, locks
// per gUnlockCopies, per-document attached records left out.
ObjectHandle CloneObject(ObjectHandle source);
// As CloneObject, keeping the reference number.
ObjectHandle CloneObjectKeepRef(ObjectHandle source);
ObjectHandle CloneObjectEx(CloneFunction cloneFunction, ObjectHandle source, bool keepRefNumber,
                           bool keepWorkgroupRef, bool keepLocked, bool copyEveryAttached, void* extraData,
                           bool undoStateCopy, bool anonymous);
// The clone functions of CloneObject and CloneObjectKeepRef, for the list
// and tree copies.
ObjectHandle CloneObjectFunction(ObjectHandle source, const TCopyContext& context);
ObjectHandle CloneObjectKeepRefFunction(ObjectHandle source, const TCopyContext& context);

// Copies a list into a new free chain, in order; answers its head (null when
// nothing was copied or a copy failed; on failure nothing is left behind).
// With a first node the list from there is copied: every node when copyAll
// is set, else the visible nodes that are selected (or every visible node
// when selectedOnly is off). With a null first node the selection of the
// current document is copied (every top-level object with copyAll); a wall
// with selected inserts gives copies of those inserts instead of itself.
// Unless copyEveryAttached is set, per-document records (point grids 42,
// boundary representations 85, viewport cache groups, row-size tags) are
// left out; list, text-cache and preview tags are always left out.
ObjectHandle CopyObjectList(CloneFunction cloneFunction, ObjectHandle first, ObjectHandle* outHead,
                            ObjectHandle* outTail, bool copyEveryAttached, bool selectedOnly, bool copyAll,
                            bool* outCopiedAnything, void* extraData, bool anonymous);
// Deep copy: the node by the clone function, its constraints remapped, a
// container's children at every depth. Null (and nothing left behind) on
// failure. `referenceFlag` is handed to the constraint remapping.
ObjectHandle CopyObjectTree(CloneFunction cloneFunction, ObjectHandle source, void* extraData,
                            int16_t referenceFlag = 0, bool anonymous = false);
// CopyObjectTree with the default clone function.
ObjectHandle CopyObject(ObjectHandle source);
// Gives the copy of a container copies of the source's children. Walls and
// round walls get each insert copied and inserted behind a fresh end node
// (symbols and plug-in objects keeping their source's number, for the wall
// code to remap); other containers a copy of the whole child list, whose end
// node is then the copy's own. False when a copy fails: the copy is then
// left without children. True for non-containers.
bool CopyContainerChildren(CloneFunction cloneFunction, ObjectHandle copy, ObjectHandle source, void* extraData,
                           bool anonymous = false);

// A copy for transient use (drag feedback). Groups, meshes of 4,000
// vertices or more and extrudes, sweeps and CSG solids with 100 or more
// nodes below them come out as a group of four loci at the corners of the
// source's bounds; plug-in objects with role groups are copied without
// their children; viewports without their cached groups. The copy never
// takes a reference number or a name.
ObjectHandle DuplicateObject(ObjectHandle source);

// For the copy of a keyed association record (type 124): the values of the
// entries that must not follow a copy are cleared: keys 2, 5 and 6, and 4
// unless the record belongs to a viewport; a design-layer viewport keeps them
// all when the viewport code says so.
void ClearCloneKeyedEntries(ObjectHandle clone, ObjectHandle source);

// True when the object has 100 or more nodes in its attached list and, for
// containers, below it (children and their attached lists at every depth).
bool HasManyAuxObjects(ObjectHandle object);
// The chain from a container's first child up to the node before its end
// node, taken out of the list; null when it has none.
ObjectHandle DetachContainerChildren(ObjectHandle container);

// ---------------------------------------------------------------------------
// Services of the subsystems above the object model that copying calls. An
// entry left null means the subsystem is not present; the copy goes on with
// the answer noted beside it.
struct TCopyServices {
  // Plug-in objects: clear cached per-instance data of a fresh copy.
  void (*resetCopiedPluginData)(ObjectHandle copy, int flag) = nullptr;
  // Plug-in objects: the plug-in's name ("Custom Stair"). Null: none.
  bool (*getPluginObjectName)(ObjectHandle object, PStr63& out) = nullptr;
  // Plug-in objects: refreshes a copied PDF page object (PDF page objects
  // are those that ParametricBoxServices() names). Null: nothing.
  void (*refreshPDFPage)(ObjectHandle copy) = nullptr;
  // Plug-in objects: the object has a role group (its children are not
  // part of a drag duplicate). Null: false.
  bool (*hasPluginRoleGroup)(ObjectHandle object) = nullptr;
  // Plug-in interface: clears the header cells of a copied worksheet's rows.
  void (*clearWorksheetHeaderCells)(ObjectHandle copy) = nullptr;
  // Undo system: the undo state value of a node, handed over with the
  // undo-state option. Null: 0 and nothing.
  int32_t (*getUndoState)(ObjectHandle node) = nullptr;
  void (*setUndoState)(ObjectHandle copy, int32_t value) = nullptr;
  // References: sets an object's workgroup reference id (0 clears it).
  void (*setWorkgroupReferenceId)(ObjectHandle object, int32_t id) = nullptr;
  // Constraints: before and after a node is copied (remaps the constraint
  // references from the source to the copy).
  void (*beginConstraintCopy)(ObjectHandle copy) = nullptr;
  void (*endConstraintCopy)(ObjectHandle copy, void* extraData, int16_t flag, ObjectHandle source) = nullptr;
  // Walls: the selected inserts of a wall. Null: its selected members.
  void (*collectSelectedWallInserts)(ObjectHandle wall, std::vector<ObjectHandle>& out) = nullptr;
  // Walls: re-fit the inserts and remap the joins of a copied wall through
  // the reference map. Null: nothing.
  void (*refitCopiedWall)(ObjectHandle wallCopy, void* referenceMap) = nullptr;
  // Printing: copy the settings of a type-112 node to its copy.
  void (*copyPrintSettings)(ObjectHandle source, ObjectHandle copy) = nullptr;
  // Viewports: the viewport group kind of a group (1..10, 0 none); whether
  // a viewport is a section viewport; its member group of a kind; whether a
  // design-layer viewport keeps the keyed entries of its copies. Null: 0,
  // false, null, false.
  int (*getViewportGroupKind)(ObjectHandle group) = nullptr;
  bool (*isSectionViewport)(ObjectHandle viewport) = nullptr;
  ObjectHandle (*getViewportSubGroup)(ObjectHandle viewport, int kind) = nullptr;
  bool (*keepDLViewportKeyedEntries)(ObjectHandle viewport) = nullptr;
};

TCopyServices& CopyServices();
