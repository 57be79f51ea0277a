#include "drawing/engine/LeastRedrawPass.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/engine/LayerDrawing.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/regeneration/RegenerationManager.h"
#include "foundation/values/WorldToScreen.h"

void RedrawTheDrawingLeast(const Rect16& area, const TRegion&) {
  TDrawPad* pad = gDrawPad;
  if (!pad || area.IsEmpty()) return;
  TRedrawContext context(pad);
  for (int mode : {9, 11, 32}) context.SetMode(mode, true);
  TRedrawContext* savedContext = gRedrawContext;
  gRedrawContext = &context;
  const bool savedToWindow = gDrawingToDocumentWindow;
  gDrawingToDocumentWindow = gRegenerationManager != nullptr;
  TDrawingRectsSaver rects;
  gDrawableWorldRect = DrawableWorldRectForCurrentMapping();

  pad->SetClipRect(&area);
  pad->SetTransferMode(0);
  pad->EraseRect(area);
  DrawVisibleLayers(area);
  pad->SetClipRect(nullptr);

  gDrawingToDocumentWindow = savedToWindow;
  gRedrawContext = savedContext;
}
