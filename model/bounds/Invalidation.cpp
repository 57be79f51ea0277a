#include "model/bounds/Invalidation.h"

#include "drawing/engine/InvalidationSink.h"
#include "drawing/engine/RenderState.h"
#include "foundation/platform/ProgramNames.h"
#include "foundation/values/ScreenRects.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/bounds/ScreenBounds.h"
#include "model/filing/DrawingRecord.h"
#include "model/requests/RequestDispatcher.h"

#include <cstring>

bool gDrawingUpdatesOn = true;
bool gSuppressInvalidation = false;
bool gScriptDefersRedraw = false;

namespace {

bool IsValidWindowIndex(int16_t index) { return index >= 1 && index <= gOpenDocWindowCount; }

// The tile whose rectangle stands for the object while a container is
// edited: the object itself when it is a tile resource, else the tile on the
// edit path; null when none applies.
ObjectHandle EditedTileFor(ObjectHandle object) {
  if (!gCurrentDrawing || !gCurrentDrawing->fContainerEditing) return nullptr;
  if (GetNodeType(object) == kTileFillNode) return object;
  auto tile = InvalidationHooks().getEditPathTile;
  return tile ? tile() : nullptr;
}

bool ViewportNeedsUpdate(ObjectHandle viewport) {
  auto f = InvalidationHooks().viewportNeedsUpdate;
  return f && f(viewport);
}

bool IsCurrentRenderModeRaster() {
  auto f = InvalidationHooks().isCurrentRenderModeRaster;
  return f && f();
}

bool CurrentToolPostsNoEdit() {
  auto get = InvalidationHooks().getCurrentTool;
  if (!get) return false;
  int16_t id = 0;
  unsigned char name[256] = {};
  if (!get(&id, name)) return false;
  if (id == kToolIdWithoutEditRequest) return true;
  const size_t length = kPlantToolName.GetLength();
  return name[0] == length && std::memcmp(name + 1, kPlantToolName.fText, length) == 0;
}

}  // namespace

TInvalidationHooks& InvalidationHooks() {
  static TInvalidationHooks hooks;
  return hooks;
}

void InvalidateObject(ObjectHandle object) {
  if (gSuppressInvalidation) return;
  if (gScriptDefersRedraw && !gDrawingUpdatesOn) {
    if (auto add = InvalidationHooks().addToScriptRedrawArea; add && object) add(object);
    return;
  }
  if (!object || !HasCurrentDrawingWindow() || !gDrawingUpdatesOn) return;
  const Rect16 window = GetCurrentWindowRect();
  const int type = GetNodeType(object);
  if (type == kLayerNode) {
    InvalidateDrawingArea(window, 1);
    return;
  }
  if (ObjectHandle tile = EditedTileFor(object)) {
    Rect16 r{};
    if (auto rect = InvalidationHooks().getTileScreenRect; rect && rect(tile, &r)) {
      InsetRect16(r, -2, -2);
      InvalidateDrawingArea(r, 1);
      return;
    }
  }
  Rect16 bounds{}, drawn{};
  if (!ComputeObjectScreenBounds(object, bounds, drawn, -1)) return;
  if (type == kViewportNode && ViewportNeedsUpdate(object) && !IsZeroRect16(drawn)) InsetRect16(drawn, -2, -2);
  Rect16 visible;
  if (SectRect16(drawn, window, visible)) InvalidateDrawingArea(visible, 1);
}

void InvalidateSelectionArea(uint8_t flag) {
  Rect16 bounds{}, drawn{};
  const bool found =
      CollectScreenBounds(nullptr, kNodeSelected | kNodeVisible, flag == 0 ? 1 : 0, bounds, drawn, false);
  if (!found) return;
  if (!IsZeroRect16(drawn)) InsetRect16(drawn, -4, -4);
  if (IsCurrentRenderModeRaster()) {
    RefreshRulersOfCurrentWindow();
  } else if (IsValidWindowIndex(gCurrentDocWindowIndex)) {
    InvalidateDrawingArea(drawn, 1);
  }
}

void RefreshSelection() {
  InvalidateSelectionArea(0);
  gRequestDispatcher().PostRequest(RequestCodes::kEdit, 0);
}

void NotifyObjectChanged(ObjectHandle object) {
  if (gDrawingUpdatesOn) {
    if (object) NotifyRenderPipeline(kRenderChangeObject, reinterpret_cast<intptr_t>(object));
    else NotifyRenderPipeline(kRenderChangeWindow, gCurrentDocWindowIndex);
  }
  if (CurrentToolPostsNoEdit()) return;
  gRequestDispatcher().PostRequest(RequestCodes::kEdit, 0);
}
