#include "model/handlers/HandlerDrawing.h"

#include "drawing/engine/RenderState.h"
#include "drawing/engine/SelectionHandles.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/objects/RedrawContext.h"
#include "exchange/commands/ViewMapping.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/geometry/SegmentDrawing.h"
#include "model/handlers/GeometryConsumersDrawing.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "rendering/sketch/SketchCollection.h"

namespace {

// Draws the segments in the view plane; whole objects are not its part. A
// segment whose ends fall on the same pixel is not drawn in pixels (a
// world-coordinate pad and the sketch style still take it).
class TWireFrameSegments : public T2DSegmentHandlerFunctions {
 public:
  void Segment(int16_t&, const WorldPt& a, const WorldPt& b) override {
    TDrawPad* pad = gRedrawContext ? gRedrawContext->Pad() : nullptr;
    if (!IsSketchCollecting() && !(pad && pad->TakesWorldCoordinates())) {
      Point16 sa, sb;
      if (WorldSegmentToScreen(a, b, sa, sb) && sa == sb) return;
    }
    DrawSegment2DCallback(a, b, nullptr);
  }
};

// gDraw3DSegsActive on for a scope, restored at its end.
struct TDraw3DSegsActiveSaver {
  bool saved = gDraw3DSegsActive;
  TDraw3DSegsActiveSaver() { gDraw3DSegsActive = true; }
  ~TDraw3DSegsActiveSaver() { gDraw3DSegsActive = saved; }
};

}  // namespace

bool PlaceHandlerSelectionHandles(const WorldRect& bounds, bool hitTest, Point16 where, int16_t* part, int16_t*) {
  return RectSelectionHandles(bounds, hitTest, !hitTest, where, part);
}

TDraw3DGraphicObjectWireFrame::TDraw3DGraphicObjectWireFrame(TGraphic3DObjectHandler& handler)
    : TDraw3DWireframeType(handler.GetObject()), fHandler(handler) {}

void TDraw3DGraphicObjectWireFrame::DrawBitmapFrame() {
  // The frame pen: the object's line style and weight with its colours.
  TLineAttributes line;
  TEffectiveColors colours;
  GetEffectiveLineAttributes(fObject, &line);
  GetEffectiveColors(fObject, &colours);
  if (auto setPen = DrawingConsumerServices().setFramePen)
    setPen(int16_t(uint16_t(uint8_t(line.style)) | uint16_t(line.weight) << 8), &colours);
  TDraw3DSegsActiveSaver active;
  TWireFrameSegments segments;
  int16_t status = kConsumerGoOn;
  fHandler.Get2DSegments(status, segments);
}

void DrawHandlerWireFrame(TGraphic3DObjectHandler& handler) {
  TDraw3DGraphicObjectWireFrame wireFrame(handler);
  wireFrame.Draw();
}

int16_t DrawGraphic3DObject(TGraphic3DObjectHandler& handler) {
  if (auto wireFrame = HandlerServices().drawWireFrame) wireFrame(handler);
  TDraw2DSegsChildrenOnly children;
  int16_t status = kConsumerGoOn;
  handler.Get2DSegments(status, children);
  return status;
}

TScreenPolyHolder::~TScreenPolyHolder() {
  if (poly && pad) pad->KillPoly(poly);
}

void DrawFilledScreenTriangle(TScreenPolyHolder& holder, Point16 a, Point16 b, Point16 c) {
  TDrawPad* pad = gRedrawContext ? gRedrawContext->Pad() : nullptr;
  if (holder.poly && holder.pad) holder.pad->KillPoly(holder.poly);
  holder.poly = nullptr;
  holder.pad = nullptr;
  if (!pad || !pad->OpenPoly(1, 1, 4)) return;
  pad->MoveTo(a);
  pad->LineTo(b);
  pad->LineTo(c);
  pad->LineTo(a);
  holder.poly = pad->ClosePoly();
  holder.pad = pad;
  if (holder.poly) pad->FillPoly(holder.poly);
}
