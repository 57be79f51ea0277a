#include "app/view/DrawingAids.h"

#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/ViewSupport.h"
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
  bool page = false;
  ShouldDrawPageAndBreaks(ActiveLayerIsSheet(), &page, nullptr);
  if (!page) return false;
  *out = GetPageBoundsInWorld();
  return true;
}

void InstallDrawingAidHooks() {
  // What the page and the view's background follow.
  TViewSupportHooks& view = ViewSupportHooks();
  view.hidePageOnDesignLayers = [] { return (GeneralPreferences().fOptions4 & kPrefHidePageBoundary) != 0; };
  view.showPageBreaks = [] { return (GeneralPreferences().fOptions1 & kPrefShowPageBreaks) != 0; };
  view.blackBackground = [] { return (GeneralPreferences().fOptions2 & kPrefBlackBackground) != 0; };
  view.isUnifiedViewOn = &IsUnifiedViewOn;
  RedrawPassHooks().drawingGrid = &GetDocumentDrawingGrid;
  RedrawPassHooks().pageWorldRect = &GetShownPageWorldRect;
  BoundsHooks().getPageBoundsInWorld = [](WorldRect* out) {
    if (!out || !gCurrentDrawing) return false;
    *out = GetPageBoundsInWorld();
    return true;
  };
}
