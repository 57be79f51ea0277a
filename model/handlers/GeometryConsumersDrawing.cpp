#include "model/handlers/GeometryConsumersDrawing.h"

#include "drawing/engine/ViewCubes.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/objects/SketchSegments.h"
#include "exchange/commands/ViewMapping.h"
#include "model/geometry/SegmentDrawing.h"
#include "model/geometry/ViewProjection.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/support/Savers.h"
#include "rendering/sketch/SketchCollection.h"

uint8_t gDrawing3DSegments = 0;

void SetSegmentFramePen(int16_t kind, const TSegmentPenColors* /*colours*/) {
  // The redraw context's frame pen takes the pen info (style in the low byte,
  // weight in the high byte); colours follow the context's own rules.
  if (gRedrawContext) gRedrawContext->SetFrameAttributes(uint16_t(kind));
}

TDrawingConsumerServices& DrawingConsumerServices() {
  static TDrawingConsumerServices services;
  return services;
}

namespace {

void SetFramePen(int16_t kind, const TSegmentPenColors* colours) {
  if (auto set = DrawingConsumerServices().setFramePen) set(kind, colours);
}

bool IsOrthographic(const ViewSettingsRecord& view) {
  return view.fProjection == kProjectionOrthogonal || view.fProjection == kProjectionTopPlan;
}

}  // namespace

// ---------------------------------------------------------------------------
// TDraw2DSegs

TDraw2DSegs::TDraw2DSegs() : fSketching(IsSketchCollecting() ? 1 : 0) {}

int16_t TDraw2DSegs::PenState(int16_t kind, const void* attributes) {
  SetFramePen(kind, static_cast<const TSegmentPenColors*>(attributes));
  return kConsumerGoOn;
}

void TDraw2DSegs::Segment(int16_t& status, const WorldPt& a, const WorldPt& b) {
  status = kConsumerGoOn;
  if (fSketching) {
    AddSketchSegment(TSketchSegment{a, b, {1, 1}});
    return;
  }
  TDrawPad* pad = gRedrawContext ? gRedrawContext->Pad() : nullptr;
  if (!pad) return;
  if (pad->TakesWorldCoordinates()) {
    pad->WorldMoveTo(a);
    pad->WorldLineTo(b, 0);
    return;
  }
  Point16 sa;
  Point16 sb;
  if (!WorldSegmentToScreen(a, b, sa, sb) || sa == sb) return;
  // Dashed with the context's own dashes while it supplies them, else a
  // plain line in pixels.
  DrawScreenSegmentCallback(a, b, nullptr);
}

void TDraw2DSegs::Object(int16_t& status, ObjectHandle object) {
  if (auto draw = HandlerServices().drawObject) draw(object);
  status = kConsumerGoOn;
}

int16_t TInteractiveDraw2DSegs::PenState(int16_t kind, const void* attributes) {
  auto option = DrawingConsumerServices().interactiveDrawingOption;
  const auto* colours = static_cast<const TSegmentPenColors*>(attributes);
  if (colours && option && option()) {
    TSegmentPenColors copy = *colours;
    TDrawPad* pad = gRedrawContext ? gRedrawContext->Pad() : nullptr;
    if (pad && pad->GetTransferMode() == 2) copy.penFore = 0;
    return TDraw2DSegs::PenState(kind, &copy);
  }
  return TDraw2DSegs::PenState(kind, attributes);
}

// ---------------------------------------------------------------------------
// TDraw3DSegs

TDraw3DSegs::TDraw3DSegs() : fView(gCurrentViewSettings) {}

int16_t TDraw3DSegs::PenState(int16_t kind, const void* attributes) {
  if (!fKeepNegativePenKinds && int8_t(kind & 0xFF) < 0) kind = 2;
  return fDraw2D.PenState(kind, attributes);
}

void TDraw3DSegs::Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) {
  status = kConsumerGoOn;
  TByteSaver marking(&gDrawing3DSegments, 1);
  WorldPt3 viewP;
  WorldPt3 viewQ;
  ApplyMatrixToWorldPt3(p, fView.fViewMatrix, viewP);
  ApplyMatrixToWorldPt3(q, fView.fViewMatrix, viewQ);
  int16_t ignored = kConsumerGoOn;
  if (IsOrthographic(fView)) {
    fDraw2D.Segment(ignored, WorldPt(viewP.x, viewP.y), WorldPt(viewQ.x, viewQ.y));
    return;
  }
  WorldPt a;
  WorldPt b;
  if (ProjectSegmentToView(viewP, viewQ, a, b, fView)) fDraw2D.Segment(ignored, a, b);
}

bool TDraw3DSegs::IsBoxVisible(const WorldCube& box, const WorldPt* offset) {
  if (!fCullByRect) return true;
  WorldCube moved = box;
  if (offset && !box.IsEmpty()) {
    moved.high.x += offset->x;
    moved.low.x += offset->x;
    moved.high.y += offset->y;
    moved.low.y += offset->y;
  }
  WorldRect extent;
  ProjectWorldCubeWithView(extent, moved, fView);
  if (extent.IsEmpty() || fCullRect.IsEmpty()) return false;
  return extent.left <= fCullRect.right && fCullRect.left <= extent.right && extent.bottom <= fCullRect.top &&
         fCullRect.bottom <= extent.top;
}

// ---------------------------------------------------------------------------
// Boxes

void SendBoxEdges(int16_t& status, const WorldCube& box, T3DSegmentHandlerFunctions& consumer,
                  const TransformMatrix* transform) {
  // Corner i takes the high x when bit 0 is set, the high y with bit 1, the
  // high z with bit 2; an edge joins two corners that differ in one bit.
  WorldPt3 corners[8];
  for (int i = 0; i < 8; ++i) {
    const WorldPt3 corner(i & 1 ? box.high.x : box.low.x, i & 2 ? box.high.y : box.low.y,
                          i & 4 ? box.high.z : box.low.z);
    if (transform)
      ApplyMatrixToWorldPt3(corner, *transform, corners[i]);
    else
      corners[i] = corner;
  }
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      if (i & bit) continue;
      if (status != kConsumerGoOn) return;
      consumer.Segment(status, corners[i], corners[i | bit]);
    }
  }
}

void SendBoxEdgesInView(int16_t& status, const WorldCube& box, T2DSegmentHandlerFunctions& consumer) {
  const ViewSettingsRecord& view = gCurrentViewSettings;
  if (IsOrthographic(view)) {
    TemplConvert3DOrthoTo2DSegs convert(consumer, view.fViewMatrix);
    SendBoxEdges(status, box, convert);
  } else {
    TConvert3DProjectedTo2DSegs convert(consumer, view);
    SendBoxEdges(status, box, convert);
  }
}

void DrawBoxEdges(ObjectHandle object, const WorldCube& box) {
  TLineAttributes line;
  TEffectiveColors colours;
  GetEffectiveLineAttributes(object, &line);
  GetEffectiveColors(object, &colours);
  SetFramePen(int16_t(uint16_t(uint8_t(line.style)) | uint16_t(line.weight) << 8), &colours);
  TDraw2DSegs draw;
  int16_t status = kConsumerGoOn;
  SendBoxEdgesInView(status, box, draw);
}

void SendBoxCorners(int16_t& status, const WorldCube& box, T3DPointHandlerFunctions& consumer) {
  if (box.IsEmpty()) return;
  for (int i = 0; i < 8 && status == kConsumerGoOn; ++i) {
    consumer.Point(status, WorldPt3(i & 1 ? box.low.x : box.high.x, i & 2 ? box.low.y : box.high.y,
                                    i & 4 ? box.low.z : box.high.z));
  }
}
