// What the rest of the program learns when the swap primitive records a
// change and when it swaps kept nodes with the drawing's: requests posted to
// palettes, viewports, resources and worksheets by node type, and the work
// the walls, worksheets, plug-in objects and resources do. Those subsystems
// are reached through the hooks below; each does nothing until its
// subsystem installs it.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

struct TSwapNoticeHooks {
  // Object model services not yet built. Null: false / nothing.
  bool (*isDesignLayerViewport)(ObjectHandle object) = nullptr;
  bool (*hasAttachedRecordNamed)(ObjectHandle object, const char* name) = nullptr;
  bool (*isScriptRunning)() = nullptr;
  // Plug-in objects: object-state event sent to the object, when anybody
  // wants it.
  void (*sendObjectState)(ObjectHandle object, int event) = nullptr;
  // Walls: reset after an undo changed the wall's record.
  void (*resetWall)(ObjectHandle wall) = nullptr;
  void (*resetRoundWall)(ObjectHandle wall) = nullptr;
  // The document's colour node reloaded into the colour table and the draw
  // pads; the document colour tables rebuilt.
  void (*reloadDocumentColours)(ObjectHandle colourNode) = nullptr;
  void (*rebuildColourTables)() = nullptr;
  // Classes: pending action 3 marked and the text objects of a changed class
  // laid out again with its style.
  void (*classSwapped)(ObjectHandle inDrawing, ObjectHandle takenOut, bool indexChanged) = nullptr;
  // Resources: the pending resource-change record cleared when it names the
  // object (answers whether it was pending).
  bool (*clearPendingResourceChange)(ObjectHandle object) = nullptr;
  // Type 47 records: whether the record is shown (then its display is updated
  // for the reference number), else the current tool chosen again.
  bool (*isShownRecord47)(ObjectHandle node) = nullptr;
  void (*updateRecord47Display)(int32_t refNumber) = nullptr;
  void (*reselectCurrentTool)() = nullptr;
  // Viewports: a viewport that needs an update recalculates its bounds.
  void (*updateViewportAfterSwap)(ObjectHandle viewport) = nullptr;
  // Worksheets: a worksheet brought up to date; the worksheet palette and
  // the worksheet system told of a worksheet taken out.
  void (*updateWorksheet)(ObjectHandle worksheet) = nullptr;
  bool (*worksheetPaletteRemoved)(ObjectHandle worksheet) = nullptr;
  void (*worksheetSystemRemoved)(ObjectHandle worksheet) = nullptr;
  // Command lists (type 51): told of a list taken out; a list brought up to
  // date.
  void (*commandListRemoved)(ObjectHandle node) = nullptr;
  void (*updateCommandList)(ObjectHandle node) = nullptr;
  // The current render mode is a raster mode (null: false).
  bool (*isRasterRenderMode)() = nullptr;
  // The mesh handler says the selection display must change.
  bool (*meshSelectionChanged)(ObjectHandle mesh) = nullptr;
  // Object selection after an undo put the node back (deselecting a type 92
  // node).
  void (*deselect)(ObjectHandle object) = nullptr;
};

TSwapNoticeHooks& SwapNoticeHooks();

// Requests posted before an object is recorded with the given swap kind, and
// the plug-in object-state events; the layer-cache notice joins them.
void SwapBeforeChangeNotice(ObjectHandle object, int kind);
// Notices after one entry was swapped: the node now in the drawing and the
// node taken out. True when the whole current window must be refreshed.
// `refreshResourceUse` is the running primitive's switch.
bool SwapAfterSwapNotice(ObjectHandle inDrawing, ObjectHandle takenOut, bool refreshResourceUse);

// The document header's places that keep nodes (workgroup reference list and
// the type 30 node) and the program global of the latter.
constexpr long kHeaderWorkgroupListOffset = 1538;
constexpr long kHeaderType30Offset = 488;
extern ObjectHandle gDocumentType30Node;
