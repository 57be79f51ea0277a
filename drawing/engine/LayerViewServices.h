// What the drawing engine offers around layer views: the unified view of the
// current document window, its plan-rotation switch, applying view settings,
// bringing the current view state up to date from a layer, the third world
// rectangle of the drawing state and its setting from a screen rectangle.
//
// Per-window state is kept for the document windows 1 to 18; without a valid
// current window the queries answer "off" and the setters do nothing.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/objects/DrawableArea.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

constexpr int kMaxDocumentWindows = 18;

// Unified view of one document window: while on, every design layer is seen
// through the view of the source layer.
struct TUnifiedViewState {
  bool fOn = false;
  ObjectHandle fSourceLayer = nullptr;
};

// The state of the current window; null without a valid current window.
TUnifiedViewState* GetUnifiedViewState();
bool IsUnifiedViewOn();
// Unified view is on and the layer (the active layer when null) is a design layer.
bool IsLayerInUnifiedView(ObjectHandle layer);

// The plan-rotation switch of the current window.
bool IsPlanRotationActive();
void SetPlanRotationActive(bool on);

// The view settings a layer is seen with in the current window: a design
// layer while unified view is on takes the source layer's settings, or the
// current view settings when there is no source layer; any other layer its
// own. Null (out untouched) for a node that is not a layer large enough to
// hold them.
ViewSettingsRecord* GetLayerViewSettingsInWindow(ViewSettingsRecord* out, ObjectHandle layer);

// Bring the drawing state's copies up to date from the layer (through the
// unified view's source layer where it applies). False, with the copy left
// as it is, when the layer holds no such record.
bool UpdateViewRecordFromLayer(ObjectHandle layer, LayerViewRecord* current);
bool UpdateViewSettingsFromLayer(ObjectHandle layer, ViewSettingsRecord* current);

// Applies view settings to the current window: the settings become `*current`
// and the drawable and clip rectangles are recomputed; with `refresh` the
// window's view rectangle is marked for redraw. While a sheet layer is active
// only the top/plan projection is taken (false, nothing changed otherwise).
bool ApplyViewSettings(const ViewSettingsRecord& settings, ViewSettingsRecord* current, bool refresh);

// The world rectangle of the current view; with gDrawableWorldRect and
// gClipWorldRect the three world rectangles of the drawing state.
extern WorldRect gViewWorldRect;
// Converts a screen rectangle to world coordinates through the current
// view mapping (the zoom and screen origin of the current layer view record,
// as world-to-screen conversion uses them; screen v grows downwards, world y
// upwards) and makes it all three world rectangles. False, nothing changed,
// while the zoom is not a positive number or the origin is not finite.
bool SetViewRectsFromScreenRect(const Rect16& screenRect);

// Keeps the three world rectangles and puts them back when it ends.
class TDrawingRectsSaver {
 public:
  TDrawingRectsSaver() : fDrawable(gDrawableWorldRect), fClip(gClipWorldRect), fView(gViewWorldRect) {}
  ~TDrawingRectsSaver() {
    gDrawableWorldRect = fDrawable;
    gClipWorldRect = fClip;
    gViewWorldRect = fView;
  }
  TDrawingRectsSaver(const TDrawingRectsSaver&) = delete;
  TDrawingRectsSaver& operator=(const TDrawingRectsSaver&) = delete;

 private:
  WorldRect fDrawable, fClip, fView;
};
