#include "model/objects/LayerViews.h"

#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/LayerViewServices.h"
#include "model/filing/DrawingRecord.h"
#include "model/geometry/Transform.h"

#include <cmath>

namespace {

constexpr double kPageScaleNumerator = 144.0;
constexpr double kMillimetresPerInch = 25.4;

}  // namespace

TLayerServiceHooks& LayerServiceHooks() {
  static TLayerServiceHooks hooks;
  return hooks;
}

void RecomputePageScaleFactor() {
  TDrawingRecord* doc = gCurrentDrawing;
  if (!doc) return;
  const double pixelsPerPageInch = doc->fZoom * doc->fScreenPixelsPerInch;
  if (!(pixelsPerPageInch > 0) || !std::isfinite(pixelsPerPageInch)) return;
  const double factor = kPageScaleNumerator / pixelsPerPageInch * gCurrentUnits.fUnitFactor *
                        gCurrentLayerViewRecord.fScale * kMillimetresPerInch;
  if (std::isfinite(factor)) doc->fPageScaleFactor = factor;
}

void LoadLayerViewState(ObjectHandle layer, bool apply) {
  if (GetNodeType(layer) != kLayerNode) return;
  // A design layer in a unified view is seen through the unified view's source.
  UpdateViewRecordFromLayer(layer, &gCurrentLayerViewRecord);
  UpdateViewSettingsFromLayer(layer, &gCurrentViewSettings);
  RecomputePageScaleFactor();
  if (apply) ApplyViewSettings(gCurrentViewSettings, &gCurrentViewSettings, true);
}

void LoadActiveLayerViewState(bool apply) {
  if (gCurrentDrawing) LoadLayerViewState(gCurrentDrawing->fActiveLayer, apply);
}

void RefreshActiveLayerViewState(bool apply) {
  if (!gCurrentDrawing) return;
  ObjectHandle layer = gCurrentDrawing->fActiveLayer;
  if (GetNodeType(layer) != kLayerNode) return;
  int16_t kind = 0;
  ReadNodeField(layer, kLayerKindOffset, &kind);
  if (kind == 2) {
    const bool planAndUnturned = gCurrentViewSettings.fProjection == kProjectionTopPlan &&
                                 IsIdentityTransform(gCurrentViewSettings.fViewMatrix);
    auto canLoad = LayerServiceHooks().canLoadSheetLayerView;
    if (!planAndUnturned && canLoad && !canLoad()) return;
  }
  UpdateViewRecordFromLayer(layer, &gCurrentLayerViewRecord);
  UpdateViewSettingsFromLayer(layer, &gCurrentViewSettings);
  RecomputePageScaleFactor();
  if (apply) ApplyViewSettings(gCurrentViewSettings, &gCurrentViewSettings, true);
}
