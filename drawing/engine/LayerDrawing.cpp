#include "drawing/engine/LayerDrawing.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/objects/RedrawContext.h"
#include "foundation/values/ScreenRects.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/LayerVisibility.h"

Rect16 gListClip;
bool gListClipSet = false;

void DrawTDList(ObjectHandle first, const Rect16* clip) {
  const Rect16 savedClip = gListClip;
  const bool savedSet = gListClipSet;
  gListClipSet = clip != nullptr;
  if (clip) gListClip = *clip;
  if (gRedrawContext && gRedrawContext->IsInMode(11)) {
    for (ObjectHandle h = first; h; h = GetNodeNext(h)) {
      if (GetNodeType(h) == kEndNode) break;
      if (NodeStateHas(h, kNodeVisible)) DrawListObject(h, clip);
    }
  }
  gListClip = savedClip;
  gListClipSet = savedSet;
}

void DrawOneLayer(ObjectHandle layer, const Rect16& r) {
  if (GetNodeType(layer) != kLayerNode) return;
  Rect16 grown = r;
  InsetRect16(grown, -1, -1);
  gLayerLinkSeen = 0;
  DrawTDList(GetNodeFirstChild(layer), &grown);
}

void DrawVisibleLayers(const Rect16& r) {
  if (!gCurrentDrawing || !gCurrentDrawing->fDocumentHeader) return;
  for (ObjectHandle layer = GetNodeFirstChild(gCurrentDrawing->fDocumentHeader); layer; layer = GetNodeNext(layer)) {
    const int type = GetNodeType(layer);
    if (type == kEndNode) break;
    if (type != kLayerNode || !NodeStateHas(layer, kNodeVisible)) continue;
    if (GetLayerVisibility(layer, false) < 0) continue;
    DrawOneLayer(layer, r);
  }
}

bool DrawDrawingIntoPort(TDrawPad* pad, const Rect16& r, bool blackBackground) {
  if (!pad || r.IsEmpty() || !gCurrentDrawing || !gCurrentDrawing->fDocumentHeader) return false;
  TDrawPad* savedPad = gDrawPad;
  TRedrawContext* savedContext = gRedrawContext;
  TRedrawContext context(pad);
  for (int mode : {9, 11, 32}) context.SetMode(mode, true);
  gRedrawContext = &context;
  gDrawPad = pad;
  int32_t originH = 0, originV = 0;
  pad->GetDeviceOrigin(&originH, &originV);
  pad->SetDeviceOrigin(originH - r.left, originV - r.top);
  pad->SetCanvasColor(blackBackground ? kPadBlack : kPadWhite);
  pad->EraseRect(r);
  DrawVisibleLayers(r);
  pad->SetDeviceOrigin(originH, originV);
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  gDrawPad = savedPad;
  gRedrawContext = savedContext;
  return true;
}
