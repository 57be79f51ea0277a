// Calls from the object model into subsystems that sit above it (tools,
// references and viewports, the drawing engine, text editing, plug-in
// properties). Those subsystems link against the model library, so the model
// cannot call them directly: each installs its entry here when it starts.
// An entry left null means the subsystem is not present and the object model
// goes on with the answer noted beside it.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

struct WorldPt;

// The current document's reference table (model/undo/NameTable.h), which the
// reference-number entries below use unless a test or subsystem installs its
// own.
ObjectHandle RefNumberToHandle(int32_t refNumber);
void FreeRefNumber(int32_t refNumber);

// The drawing engine's unified view and layer scales and view kinds
// (drawing/engine/LayerViewServices.h), which the entries below use unless a
// test or subsystem installs its own.
bool IsUnifiedViewOn();
double GetLayerScale(ObjectHandle layer);
double GetCurrentLayerScale();
int16_t GetLayerViewKind(ObjectHandle layer);
// The drawing engine's plan rotation (drawing/engine/PlanarMapping.h).
void PlanRotationInverseTransformPoint(WorldPt& p);

struct TObjectModelHooks {
  // References subsystem: forget an object that is being disposed.
  void (*releaseObjectReferences)(ObjectHandle object) = nullptr;
  // Tool framework: drop remembered handles that name the object.
  void (*forgetObjectInTools)(ObjectHandle object) = nullptr;
  // Viewports: drop a deleted object from their caches.
  void (*dropObjectFromViewportCaches)(ObjectHandle object) = nullptr;
  // Regeneration manager: an object is being deleted (called only while it is active).
  void (*notifyRegenerationOfDelete)(ObjectHandle object) = nullptr;
  // Filing: true while a document is being closed or read (no alerts then).
  bool (*isFilingClosingOrReading)() = nullptr;  // null: false
  // Text: true while a document window edits a text in place.
  bool (*isTextEditActive)() = nullptr;  // null: false
  // Plug-in objects: the selection changed (pending action 0).
  void (*markSelectionChanged)() = nullptr;
  // Plug-in objects: registry index of a boolean property, -1 when not listed.
  int (*getObjectPropertyIndex)(int32_t propertyId, int32_t category) = nullptr;  // null: -1
  // Script run time: the outermost object that encloses an object. Null: the
  // object model's own climb (see GetTopContainerObject).
  ObjectHandle (*getTopContainerObject)(ObjectHandle object) = nullptr;
  // Core services: the property records (tagged 'TFDT') of boolean properties
  // with a registry index of 16 or more, kept in an object's attached list.
  // Null: the object's own 'TFDT' records (BooleanPropertyRecords.h).
  bool (*findPropertyRecord)(ObjectHandle object, int32_t propertyId, int32_t category) = nullptr;
  bool (*addPropertyRecord)(ObjectHandle object, int32_t propertyId, int32_t category) = nullptr;
  void (*removePropertyRecord)(ObjectHandle object, int32_t propertyId, int32_t category) = nullptr;
  // Reference numbers: the handle registered under a number, null when none.
  ObjectHandle (*refNumberToHandle)(int32_t refNumber) = &RefNumberToHandle;
  // Reference numbers: release a number when its object is disposed.
  void (*freeRefNumber)(int32_t refNumber) = &FreeRefNumber;
  // Drawing engine: unified view is on, and whether a layer takes part in it.
  bool (*isUnifiedViewOn)() = &IsUnifiedViewOn;              // null: false
  bool (*layerTakesPartInUnifiedView)(ObjectHandle layer) = nullptr;  // null: true
  // Drawing engine: a viewport is being rendered; design-layer viewports are
  // being drawn with class overrides.
  bool (*isRenderingViewport)() = nullptr;              // null: false
  bool (*isDrawingDLViewportWithOverrides)() = nullptr;  // null: false
  // Drawing engine: a layer's scale and view kind, the current layer scale.
  double (*getLayerScale)(ObjectHandle layer) = &GetLayerScale;  // null: 1
  int (*getLayerViewKind)(ObjectHandle layer) = [](ObjectHandle layer) -> int {
    return GetLayerViewKind(layer);
  };                                                              // null: 6 (top/plan)
  double (*getCurrentLayerScale)() = &GetCurrentLayerScale;       // null: 1
  // Drawing engine: the view kind of the current view settings.
  int (*getCurrentViewKind)() = nullptr;  // null: 6
  // Plug-in objects: a path plug-in object; a path or profile group.
  bool (*isPathPluginObject)(ObjectHandle object) = nullptr;   // null: false
  bool (*isPathOrProfileGroup)(ObjectHandle object) = nullptr;  // null: false
  // Container editing: the current window's edit path begins with a layer.
  bool (*editPathBeginsWithLayer)() = nullptr;  // null: false
  // Drawing engine: whether an object lies in a layer plane; constraints:
  // queue an object's reference number for constraint update.
  bool (*isInLayerPlane)(ObjectHandle object) = nullptr;  // null: true
  void (*queueConstraintUpdate)(int32_t refNumber) = nullptr;
  // Plug-in objects: the global insertion-override switch, and the
  // application's object-property query (property 7: not a wall insert).
  bool (*isInsertionOverrideOn)() = nullptr;                      // null: false
  bool (*getPluginObjectProperty)(ObjectHandle object, int property) = nullptr;  // null: false
  // Core services: the attached record of a type in an object's attached list
  // (null: the first node of that type along the attached list).
  ObjectHandle (*findAuxObject)(ObjectHandle object, int type) = nullptr;
  // Plug-in interface: delete an object with undo (null: DeleteObject).
  void (*deleteObjectWithUndo)(ObjectHandle object) = nullptr;
  // Drawing engine: removes the plan rotation from a point in place (null:
  // the plan is not rotated).
  void (*planRotationInverseTransformPoint)(WorldPt* point) = [](WorldPt* point) {
    if (point) PlanRotationInverseTransformPoint(*point);
  };
  // Plug-in interface: reset an object (its keyed dependants changed).
  void (*resetObjectViaPlugin)(ObjectHandle object) = nullptr;
  // Slabs: whether a plug-in object is slab-like (walls bound to it by key 8).
  bool (*isSlabLikePluginObject)(ObjectHandle object) = nullptr;  // null: false
  // Constraints: the constraint manager's global option.
  bool (*isConstraintGlobalOptionOn)() = nullptr;  // null: false
  // References: whether an object is a layer link inside a design-layer viewport.
  bool (*isInDLViewportAuxList)(ObjectHandle object) = nullptr;  // null: false
};

TObjectModelHooks& ObjectModelHooks();
