// Calls from the undo system into subsystems that sit above the object model
// (saved views, pending actions, the solid kernel, constraints, viewports,
// the message line, tools and palettes, the drawing engine). Each installs its
// entry when it starts; an entry left null means the subsystem is not present
// and the undo system goes on with the answer noted beside it. Entries with a
// default use the least form of the service that its subsystem keeps inline.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"
#include "model/undo/SwapNotices.h"
#include "modeling/constraints/ConstraintUpdates.h"
#include "presentation/viewports/LayerCacheNotice.h"
#include "tools/creation/ContainerEditState.h"
#include "tools/snapping/SmartCursor.h"

#include <cstdint>

struct TUndoHooks {
  // Saved views: a new saved view of the current state (null: none is kept);
  // whether two differ (null: false); restore one (null: true, false reports
  // failure 3); dispose one (null: DisposeObjectTree).
  ObjectHandle (*captureSavedView)() = nullptr;
  bool (*savedViewsDiffer)(ObjectHandle a, ObjectHandle b) = nullptr;
  bool (*restoreSavedView)(ObjectHandle view) = nullptr;
  void (*disposeSavedView)(ObjectHandle view) = nullptr;
  // Work after the primitives of an event were undone (redo false) or redone
  // and the view was restored: leaving and entering container editing and the
  // tool choice around it, the active layer of the saved view, the render
  // mode of the active layer and the render layer, the tool palette message
  // and "LAYR"/"P3DV" when the current plug-in object changed. Null: nothing.
  void (*afterEventSwapped)(bool redo, bool hadPrimitives) = nullptr;
  // Container editing left by an undo (and by a redo) while a container is
  // edited in place and the event kept no copy of it.
  void (*leaveContainerEditState)() = &LeaveContainerEditState;
  // The current window's smart-cursor caches and cues, cleared after an undo
  // or redo of an event with primitives.
  void (*resetSmartCursorState)() = &ResetSmartCursorState;
  // The tool settings' action record at every begin: reset unless the event
  // is a view change (null: nothing).
  void (*resetToolSettingsActionRecord)(int32_t eventKind) = nullptr;

  // Pending actions of the running user action (null: nothing; collecting
  // answers false).
  void (*pendingActionsBegin)(int actionKind, int flag) = nullptr;
  void (*pendingActionsMark)(int actionKind) = nullptr;
  void (*pendingActionsFlush)(int kind) = nullptr;
  bool (*pendingActionsCollecting)() = nullptr;

  // Solid-kernel partition marks of the current window (null: no keeper).
  void (*solidMakeMark)() = nullptr;
  void (*solidGoBack)() = nullptr;
  void (*solidTrim)() = nullptr;

  // Constraints brought up to date at every end; the viewport whose crop is
  // edited refreshed (null: nothing).
  void (*updateConstraintsAtEventEnd)() = &UpdateConstraintsAtEventEnd;
  void (*refreshEditedCropViewport)() = nullptr;
  // The current window's object-editing refresh after an event with
  // primitives closed (null: nothing).
  void (*refreshWindowObjectEditing)() = nullptr;
  // Selection summary (posts "SELC" when it changed) and selection indication.
  void (*refreshSelectionSummary)() = nullptr;
  void (*updateSelectionIndication)() = nullptr;
  // Render pipeline told that the current window changed.
  void (*notifyRenderPipeline)() = nullptr;
  // Page layout recomputed after undo and redo.
  void (*recalcDrawingPageLayout)() = nullptr;

  // Message line (level 1) and the attention signal; the wait cursor spun
  // once per primitive; cursor id remembered and set back around undo.
  void (*showStatusMessage)(const unsigned char* text, int level) = nullptr;
  void (*attentionSignal)() = nullptr;
  void (*spinWaitCursor)() = nullptr;
  int (*currentCursorId)() = [] { return int(GetToolCursorId()); };
  void (*setToolCursor)(int cursorId) = [](int cursorId) { SetToolCursor(int16_t(cursorId)); };
  // Informational alert shown while the beta-alerts switch is on.
  void (*alertInform)(const char* text) = nullptr;
  // The informational alert of the alert list with that id, shown by the
  // alert primitive (null: nothing shown); the question asked before an
  // action that cannot be undone, answering true for yes (null: yes).
  void (*alertFromAlertList)(int16_t alertId) = nullptr;
  bool (*askQuestion)(const unsigned char* text) = nullptr;

  // Swap primitive: before-change notices of an object about to be recorded
  // (the layer cache and the requests by node type, SwapNotices.h); the
  // render cache flushed; notices after an object was swapped (kind, the node
  // now in the drawing, the node taken out, the primitive's resource-refresh
  // switch), answering true when the whole window must be refreshed
  // (SwapNotices.h); the screen areas of swapped objects invalidated. Null:
  // nothing.
  void (*beforeChangeNotice)(ObjectHandle object, int kind) = &SwapBeforeChangeNotice;
  void (*flushRenderCache)() = nullptr;
  bool (*afterSwapNotice)(int kind, ObjectHandle inDrawing, ObjectHandle takenOut, bool refreshResourceUse) =
      [](int, ObjectHandle inDrawing, ObjectHandle takenOut, bool refreshResourceUse) {
        return SwapAfterSwapNotice(inDrawing, takenOut, refreshResourceUse);
      };
  void (*invalidateObjectArea)(ObjectHandle object) = nullptr;
  void (*refreshWholeWindow)() = nullptr;
  // Whether an object lies inside the parametric object being regenerated
  // (null: false); the viewport-annotation insert hook for kind 5 (null:
  // nothing).
  bool (*isInsideRegeneratingObject)(ObjectHandle object) = nullptr;
  void (*viewportAnnotationInsert)(ObjectHandle object) = nullptr;

  // Selection, selector, data and move primitives. A mesh's selection
  // indication refreshed when its handler says it must change; the colour
  // indices of an object and its parts set in the order they were read (the
  // colour-index setter); a tile resource's two reference points read and
  // written (the tile handler); the uses of a resource brought up to date
  // (refresh with its reference number and three switches); an object's
  // cached attached data removed before it moves; whether a design-layer
  // viewport is excluded from moves; the light-moved flag raised. Null:
  // nothing (reading the tile points answers false, exclusion false).
  void (*refreshMeshSelection)(ObjectHandle mesh) = nullptr;
  void (*applyColorIndices)(ObjectHandle object, const int16_t* colors, size_t count) = nullptr;
  bool (*getTileReferencePoints)(ObjectHandle tile, WorldPt* first, WorldPt* second) = nullptr;
  void (*setTileReferencePoints)(ObjectHandle tile, const WorldPt& first, const WorldPt& second) = nullptr;
  void (*refreshResourceUses)(int32_t refNumber, int a, int b, int c) = nullptr;
  void (*removeCachedObjectData)(ObjectHandle object) = nullptr;
  bool (*isExcludedViewport)(ObjectHandle viewport) = nullptr;
  void (*setLightMoved)() = nullptr;

  // The document header node of a window slot 1 to 18 (null: the current
  // drawing's header for the current window, none for the others).
  ObjectHandle (*windowDocumentHeader)(int windowIndex) = nullptr;
};

TUndoHooks& UndoHooks();
