// What bounds computations need of the subsystems above the object model
// (plug-in interface, walls, slabs, text, images, lights, viewports, the
// render pipeline, disk documents, progress), as hook entries that those
// subsystems install when they start. An entry left null means the subsystem
// is not present; bounds then go on with the answer noted beside it.
//
// Also the small queries about an object's parts (2D, 3D, drawn in 3D) and
// the savers that bounds code wraps around changes of the current view.
#pragma once

#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/LightNode.h"
#include "model/objects/NodeRecord.h"
#include "model/objects/SymbolInstances.h"

#include <cstdint>

// Progress of a long bounds computation (all bounds after opening a file).
// The application's progress dialog derives from it; Update is called once
// per object.
class TBoundsProgress {
 public:
  virtual ~TBoundsProgress() = default;
  virtual void Update() {}
  // Off: bounds inside symbol definitions are not refreshed for every
  // instance, and layers are bounded without the 3D query.
  bool fShowContents = true;
};

using BoundsObjectProc = void (*)(ObjectHandle object, void* userData);

struct TBoundsHooks {
  // Plug-in interface: the program variable with which plug-ins suspend
  // bounds work. Null: never suspended.
  bool (*isBoundsWorkSuspended)() = nullptr;
  // Filing: the workgroup-reference subscriptions of a document are being
  // updated while it opens. Null: false.
  bool (*isUpdatingSubscriptions)() = nullptr;
  // Plug-in interface: an object's 2D bounds as plug-ins are told them.
  // Null: its bounds in the current view (GetObjectViewBounds).
  bool (*getObjectBounds)(ObjectHandle object, WorldRect* out) = nullptr;
  // Plug-in interface: the 3D transform of a symbol or plug-in object. Null:
  // the transform stored in the node (symbols at 98, plug-in objects at 180).
  bool (*getInstanceTransform)(ObjectHandle object, TransformMatrix* out) = nullptr;
  // Plug-in interface: the definition that holds a plug-in object's
  // contents. Null: none.
  ObjectHandle (*resolvePluginDefinition)(ObjectHandle object) = nullptr;
  // Plug-in interface: the insert flags of a symbol or plug-in object; the
  // high byte is the insert mode. Null: 0.
  uint16_t (*getInstanceInsertFlags)(ObjectHandle object) = nullptr;
  // Plug-in interface: the current view passes the test under which layer
  // links add the plan extent of inserts of mode 2. Null: it passes.
  bool (*isViewForInsertBounds)() = nullptr;
  // Symbols: the bounds of the definition's record-linked texts measured
  // with the instance's records, in the definition's frame. Null: none.
  bool (*getLinkedTextBounds)(ObjectHandle instance, ObjectHandle definition, WorldRect* out) = nullptr;
  // Plug-in objects: the object shows only its 2D part (its kind byte 0).
  // Null: false.
  bool (*isPluginObject2DOnly)(ObjectHandle object) = nullptr;
  // Walls: the plan geometry of a straight wall, its start and end and the
  // two pairs of heights (top at start and end, bottom at start and end).
  // Null: unknown (false).
  bool (*getWallPlanGeometry)(ObjectHandle wall, WorldPt* start, WorldPt* end, double heights[4]) = nullptr;
  // Walls: the plan outline of a wall (its faces and caps). Null: the bounds
  // the wall had stored stand for it.
  bool (*getWallPlanOutline)(ObjectHandle wall, WorldRect* out) = nullptr;
  // Walls: on while the wall code resets plug-in objects inserted in walls.
  bool (*isResettingWallInserts)() = nullptr;
  // Walls: the inserts of a wall. Null: its members that are symbols or
  // plug-in objects.
  void (*forEachWallInsert)(ObjectHandle wall, BoundsObjectProc proc, void* userData) = nullptr;
  // Text: recompute a text's stored bounds. Null: they stand.
  void (*recalcTextBounds)(ObjectHandle text) = nullptr;
  // Text: the transform of a text's box. Null: the identity.
  bool (*getTextTransform)(ObjectHandle text, TransformMatrix* out) = nullptr;
  // Images: recompute the stored bounds of a bitmap or picture (false when
  // no image handler could be made), and its quad in its plane.
  bool (*recalcImageBounds)(ObjectHandle image) = nullptr;
  bool (*getImagePlanarQuad)(ObjectHandle image, WorldQuad* out) = nullptr;
  // Lights: bring the light's derived data up to date; the light's kind
  // (default: read from the light node, -1 for no light). Null: nothing to
  // update; kind unknown (-1).
  void (*updateLightDerivedData)(ObjectHandle light) = nullptr;
  int (*getLightKind)(ObjectHandle light) = GetLightNodeKind;
  // Slabs: the slab's cube in plan views (from its record's heights). Null:
  // its world cube.
  bool (*getSlabPlanCube)(ObjectHandle slab, const WorldRect& bounds, WorldCube* out) = nullptr;
  // Dimensions: the two measure points, the third point of kind 5 and the
  // kind and options bytes. Null: the dimension is bounded by its parts.
  bool (*getDimensionPoints)(ObjectHandle dim, WorldPt* a, WorldPt* b, WorldPt* third, uint8_t* kind,
                             uint8_t* options) = nullptr;
  // Viewports: a viewport that is a design-layer section; a plug-in object
  // that is a design-layer viewport; on while a design-layer viewport
  // computes its contents. Null: false.
  bool (*isDesignLayerSection)(ObjectHandle viewport) = nullptr;
  bool (*isDesignLayerViewport)(ObjectHandle object) = nullptr;
  bool (*isDLViewportComputingContents)() = nullptr;
  // Design-layer viewports: the flat test (the viewport shows a flat view),
  // and the 2D extent and cube its handler keeps. Null: not flat; none.
  bool (*isDLViewportFlat)(ObjectHandle viewport) = nullptr;
  bool (*getDLViewportExtent)(ObjectHandle viewport, WorldRect* rect, WorldCube* cube) = nullptr;
  // Disk documents: on while the disk-document code updates documents.
  // Null: off.
  bool (*isDiskDocumentUpdating)() = nullptr;
  // A CSG solid on the current container-edit path. Null: false.
  bool (*isCSGSolidInEditPath)(ObjectHandle solid) = nullptr;
  // Viewports: bring a viewport up to date when its render mode asks for it
  // (0 or 18) and report the reference numbers of the layers it shows;
  // `designLayer` picks design-layer viewports (plug-in objects) instead of
  // sheet viewports (type 122). False when the node is not such a viewport.
  // Null: no viewport is updated.
  bool (*updateViewportLayers)(ObjectHandle viewport, bool designLayer, void (*report)(int32_t layerRef, void* data),
                               void* data) = nullptr;
  // Render pipeline: its change method. Null: there is no render pipeline.
  int (*renderPipelineChange)(int kind, intptr_t argument) = nullptr;
  // Disk documents: the purge scan is active; mark an object for it.
  bool (*isPurgeScanActive)() = nullptr;
  void (*setPurgeScanMark)(ObjectHandle object, int mark) = nullptr;
  // Progress: the user asks to interrupt (polled at most every so often).
  // Null: never.
  bool (*checkUserAbort)() = nullptr;
  // The page's world rectangle (for the default layer cube). Null: none.
  bool (*getPageBoundsInWorld)(WorldRect* out) = nullptr;
  // Drawing engine: the current window shows what the layer link shows.
  // Null: true.
  bool (*isLayerLinkShown)(ObjectHandle link) = nullptr;
  // The 3D-content test of groups (a group holding 3D content). Null: any
  // member with a 3D part.
  bool (*hasGroup3DContent)(ObjectHandle group) = nullptr;
};

TBoundsHooks& BoundsHooks();

// The program's answers when no hook overrides them.
bool IsBoundsWorkSuspended();
bool GetPluginReportedBounds(ObjectHandle object, WorldRect& out);
// Symbols: the placement at 98; plug-in objects: the transform at 180; false
// (the identity) for others.
bool GetInstanceTransform(ObjectHandle object, TransformMatrix& out);

// Layer links: the 16-bit link word (bits 0x80 and 0x40 ask for the linked
// layer's 2D extent; the top bit keeps the link out of 3D drawing) and the
// linked layer. The link stores the layer's reference number; links made in
// this session before a number was given store its handle id instead, which
// is taken when no reference number matches.
constexpr long kLayerLinkWordOffset = 190;
constexpr long kLayerLinkCacheStateOffset = 188;
constexpr long kPluginTransformOffset = 180;
uint16_t GetLayerLinkWord(ObjectHandle link);
ObjectHandle GetLinkedLayer(ObjectHandle link);
bool GetLayerLinkTransform(ObjectHandle link, TransformMatrix& out);

// Symbol definitions: the options byte (0x80 bounds depend on the instance,
// 0x40 not inserted in walls, 0x10 instances take the definition's class)
// and the kind byte (0: 2D only, 1: 3D only, 2: both).
constexpr long kSymbolDefOptionsOffset = kSymbolDefFlagsOffset;
uint8_t GetSymbolDefOptions(ObjectHandle definition);
uint8_t GetSymbolDefKind(ObjectHandle definition);

// Whether an object holds 3D geometry: 3D types always; groups and layer
// links through their contents; symbols by their definition's kind (a symbol
// with both parts counts in top/plan only with `include`); walls, slabs,
// roofs and round walls unless in top/plan without `include`.
bool ObjectHas3DPart(ObjectHandle object, bool include);
// Whether any part of the object is not 3D.
bool ObjectHas2DPart(ObjectHandle object, bool include);
// Symbols and plug-in objects by their planar reference (then whether it
// needs the projection) or their 3D part; symbol definitions by their 3D
// part; layer links unless the link word's top bit is set; other objects
// when the view is not top/plan.
bool ObjectIsDrawnIn3D(ObjectHandle object);

// The layers whose contents are being looked into through layer links, for
// the time of the look: a link to a layer already on the path (a layer that
// shows itself, or two layers that show each other) is not followed again.
class TLinkedLayerPath {
 public:
  explicit TLinkedLayerPath(ObjectHandle layer);
  ~TLinkedLayerPath();
  TLinkedLayerPath(const TLinkedLayerPath&) = delete;
  TLinkedLayerPath& operator=(const TLinkedLayerPath&) = delete;
  // False when the layer was already on the path (nothing is entered then).
  bool Entered() const { return fEntered; }

 private:
  bool fEntered = false;
};
