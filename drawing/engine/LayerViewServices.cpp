#include "drawing/engine/LayerViewServices.h"

#include "drawing/engine/RenderState.h"
#include "model/filing/DrawingRecord.h"

#include <cmath>

WorldRect gViewWorldRect;

namespace {

TUnifiedViewState gUnifiedViewStates[kMaxDocumentWindows];
bool gPlanRotationActive[kMaxDocumentWindows] = {};

int CurrentWindowSlot() {
  if (!HasCurrentDrawingWindow() || gCurrentDocWindowIndex > kMaxDocumentWindows) return -1;
  return gCurrentDocWindowIndex - 1;
}

int16_t LayerKind(ObjectHandle layer) {
  int16_t kind = 0;
  if (GetNodeType(layer) != kLayerNode || !ReadNodeField(layer, kLayerKindOffset, &kind)) return 0;
  return kind;
}

// The layer whose view a layer is seen with: the unified view's source layer
// for a design layer while unified view is on (null when it has none).
ObjectHandle ViewSourceLayer(ObjectHandle layer, bool* useCurrent) {
  *useCurrent = false;
  if (GetNodeType(layer) != kLayerNode) return nullptr;
  if (LayerKind(layer) == 1 && IsUnifiedViewOn()) {
    ObjectHandle source = GetUnifiedViewState()->fSourceLayer;
    if (GetNodeType(source) == kLayerNode) return source;
    *useCurrent = true;
    return nullptr;
  }
  return layer;
}

}  // namespace

TUnifiedViewState* GetUnifiedViewState() {
  int slot = CurrentWindowSlot();
  return slot < 0 ? nullptr : &gUnifiedViewStates[slot];
}

bool IsUnifiedViewOn() {
  TUnifiedViewState* state = GetUnifiedViewState();
  return state && state->fOn;
}

bool IsLayerInUnifiedView(ObjectHandle layer) {
  if (!layer && gCurrentDrawing) layer = gCurrentDrawing->fActiveLayer;
  return IsUnifiedViewOn() && LayerKind(layer) == 1;
}

bool IsPlanRotationActive() {
  int slot = CurrentWindowSlot();
  return slot >= 0 && gPlanRotationActive[slot];
}

void SetPlanRotationActive(bool on) {
  int slot = CurrentWindowSlot();
  if (slot >= 0) gPlanRotationActive[slot] = on;
}

ViewSettingsRecord* GetLayerViewSettingsInWindow(ViewSettingsRecord* out, ObjectHandle layer) {
  if (!out || GetNodeType(layer) != kLayerNode) return nullptr;
  bool useCurrent = false;
  ObjectHandle source = ViewSourceLayer(layer, &useCurrent);
  if (useCurrent) {
    *out = gCurrentViewSettings;
    return out;
  }
  return GetLayerViewSettings(out, source);
}

bool UpdateViewRecordFromLayer(ObjectHandle layer, LayerViewRecord* current) {
  if (!current) return false;
  bool useCurrent = false;
  ObjectHandle source = ViewSourceLayer(layer, &useCurrent);
  if (useCurrent) return true;  // the shared view is the current one
  LayerViewRecord record;
  if (!source || !GetLayerViewRecord(&record, source)) return false;
  *current = record;
  return true;
}

bool UpdateViewSettingsFromLayer(ObjectHandle layer, ViewSettingsRecord* current) {
  if (!current) return false;
  ViewSettingsRecord settings;
  if (!GetLayerViewSettingsInWindow(&settings, layer)) return false;
  *current = settings;
  return true;
}

bool ApplyViewSettings(const ViewSettingsRecord& settings, ViewSettingsRecord* current, bool refresh) {
  if (!current) return false;
  if (gCurrentDrawing && LayerKind(gCurrentDrawing->fActiveLayer) == 2 && settings.fProjection != kProjectionTopPlan)
    return false;
  if (&settings != current) *current = settings;
  ResetDrawingClip();
  if (refresh && gCurrentDrawing) {
    const int16_t* r = gCurrentDrawing->fScreenRect;
    InvalidateDrawingArea(Rect16{r[0], r[1], r[2], r[3]}, 0);
  }
  return true;
}

bool SetViewRectsFromScreenRect(const Rect16& r) {
  // The inverse of the current mapping h = Z x + OH, v = OV - Z y.
  const double zoom = gCurrentLayerViewRecord.fValues[0];
  const double originH = gCurrentLayerViewRecord.fValues[1];
  const double originV = gCurrentLayerViewRecord.fValues[2];
  if (!(zoom > 0) || !std::isfinite(zoom) || !std::isfinite(originH) || !std::isfinite(originV)) return false;
  WorldRect rect((originV - r.top) / zoom, (r.left - originH) / zoom, (originV - r.bottom) / zoom,
                 (r.right - originH) / zoom);
  gDrawableWorldRect = rect;
  gClipWorldRect = rect;
  gViewWorldRect = rect;
  return true;
}
