#include "app/view/DrawingAids.h"

#include "model/bounds/BoundsServices.h"
#include "model/filing/DrawingRecord.h"
#include "model/geometry/PageConversions.h"
#include "model/objects/DocumentGrid.h"
#include "model/support/GeneralPreferences.h"
#include "settings/interactive/InteractiveSettings.h"

namespace {

bool ActiveLayerIsSheet() {
  int16_t kind = 0;
  const ObjectHandle layer = gCurrentDrawing ? gCurrentDrawing->fActiveLayer : nullptr;
  return GetNodeType(layer) == kLayerNode && ReadNodeField(layer, kLayerKindOffset, &kind) && kind == 2;
}

}  // namespace

bool GetDocumentDrawingGrid(TDrawingGrid* out) {
  if (!out || !gCurrentDrawing || !gCurrentDrawing->fDocumentHeader) return false;
  const TDocumentGrid grid = GetDocumentGrid(gCurrentDrawing->fDocumentHeader, ActiveLayerIsSheet());
  const TInteractiveSettings& settings = GetInteractiveSettings();
  out->spacingX = grid.referenceX;
  out->spacingY = grid.referenceY;
  out->onScreen = settings.fNotDoShowGrid == 0;
  out->printed = settings.fDoPrintGrid != 0;
  const TInteractiveDisplayStyle& style = settings.fStyles[kStyleGeneralGrid];
  out->color = style.fForeColor.GetRGBTriple();
  out->opacity = style.fOpacity;
  return true;
}

bool GetShownPageWorldRect(WorldRect* out) {
  if (!out || !gCurrentDrawing || !gCurrentDrawing->fDocumentHeader) return false;
  if (!ActiveLayerIsSheet() && (GeneralPreferences().fOptions4 & kPrefHidePageBoundary)) return false;
  *out = GetPageBoundsInWorld();
  return true;
}

void InstallDrawingAidHooks() {
  RedrawPassHooks().drawingGrid = &GetDocumentDrawingGrid;
  RedrawPassHooks().pageWorldRect = &GetShownPageWorldRect;
  BoundsHooks().getPageBoundsInWorld = [](WorldRect* out) {
    if (!out || !gCurrentDrawing) return false;
    *out = GetPageBoundsInWorld();
    return true;
  };
}
