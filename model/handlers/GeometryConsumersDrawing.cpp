#include "model/handlers/GeometryConsumersDrawing.h"

#include "drawing/engine/ViewCubes.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/objects/SketchSegments.h"
#include "exchange/commands/ViewMapping.h"
#include "model/geometry/SegmentDrawing.h"
#include "model/geometry/ViewProjection.h"
#include "model/drawing/PolygonFilling.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/support/Savers.h"
#include "rendering/sketch/SketchCollection.h"

#include <vector>

uint8_t gDrawing3DSegments = 0;

void SetSegmentFramePen(int16_t kind, const TSegmentPenColors* colours) {
  // The redraw context's frame pen takes the pen info (style in the low byte,
  // weight in the high byte) and, when they come along, the colours; the
  // pad hears of the pen info either way.
  if (!gRedrawContext) return;
  gRedrawContext->SetFrameAttributes(uint32_t(uint16_t(kind)));
  if (colours) gRedrawContext->SetFrameAttributes(uint16_t(kind), *colours, TOpacityPair{100, 100});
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

void TDraw2DSegs::Polyline(int16_t& status, const WorldPt* points, long count, bool closed) {
  status = kConsumerGoOn;
  DrawScreenPolyline(points, count, closed);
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

void TDraw3DSegs::Polyline(int16_t& status, const WorldPt3* points, long count, bool closed) {
  status = kConsumerGoOn;
  if (count < 2 || !points) return;
  TByteSaver marking(&gDrawing3DSegments, 1);
  const bool ortho = IsOrthographic(fView);
  if (ortho && count < kScreenPolylinePoints) {
    WorldPt local[kScreenPolylinePoints + 1];
    for (long i = 0; i < count; ++i) {
      WorldPt3 v;
      ApplyMatrixToWorldPt3(points[i], fView.fViewMatrix, v);
      local[i] = WorldPt(v.x, v.y);
    }
    DrawScreenPolyline(local, count, closed);
    return;
  }
  // Every edge once: a closed polyline starts from its last point.
  WorldPt3 previous;
  ApplyMatrixToWorldPt3(points[closed ? count - 1 : 0], fView.fViewMatrix, previous);
  for (long i = closed ? 0 : 1; i < count; ++i) {
    WorldPt3 next;
    ApplyMatrixToWorldPt3(points[i], fView.fViewMatrix, next);
    if (ortho) {
      fDraw2D.Segment(status, WorldPt(previous.x, previous.y), WorldPt(next.x, next.y));
    } else {
      WorldPt a;
      WorldPt b;
      if (ProjectSegmentToView(previous, next, a, b, fView)) fDraw2D.Segment(status, a, b);
    }
    if (status != kConsumerGoOn) return;
    previous = next;
  }
}

void TDraw3DSegs::PolylineFromSource(int16_t& status, const T3DSegmentList& source) {
  const long count = source.Count();
  if (!IsOrthographic(fView) || count >= kScreenPolylinePoints) {
    T3DSegmentHandlerFunctions::PolylineFromSource(status, source);
    return;
  }
  status = kConsumerGoOn;
  TByteSaver marking(&gDrawing3DSegments, 1);
  WorldPt local[kScreenPolylinePoints + 1];
  for (long i = 0; i < count; ++i) {
    WorldPt3 v;
    ApplyMatrixToWorldPt3(source.PointAt(i), fView.fViewMatrix, v);
    local[i] = WorldPt(v.x, v.y);
  }
  DrawScreenPolyline(local, count, source.IsClosed());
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
// Screen polylines

namespace {

// A run of connected screen segments drawn dashed with the context's own
// dashes, as the single segments of that path are.
void DrawDashedRun(TDrawPad* pad, const std::vector<Point16>& run) {
  if (run.size() == 1) {
    pad->MoveTo(run[0]);
    pad->LineTo(run[0]);
    return;
  }
  // A context without dash entries would draw nothing: the run is drawn
  // solid then, as single segments are.
  const bool solid = gRedrawContext->ownDashRecord.count <= 0;
  for (size_t i = 1; i < run.size(); ++i) {
    if (solid) {
      pad->MoveTo(run[i - 1]);
      pad->LineTo(run[i]);
    } else {
      DrawDashedLine(pad, run[i - 1], run[i], 2, 1, false, 1, false);
    }
  }
}

}  // namespace

void DrawScreenPolyline(const WorldPt* points, long count, bool closed) {
  if (count < 2 || !points) return;
  const long segments = closed ? count : count - 1;
  auto ends = [&](long i, WorldPt& a, WorldPt& b) {
    a = points[i];
    b = points[(i + 1) % count];
  };
  if (IsSketchCollecting()) {
    for (long i = 0; i < segments; ++i) {
      WorldPt a, b;
      ends(i, a, b);
      AddSketchSegment(TSketchSegment{a, b, {1, 1}});
    }
    return;
  }
  TDrawPad* pad = gRedrawContext ? gRedrawContext->Pad() : nullptr;
  if (!pad) return;
  if (pad->TakesWorldCoordinates()) {
    pad->WorldMoveTo(points[0]);
    for (long i = 1; i < count; ++i) pad->WorldLineTo(points[i], 0);
    if (closed) pad->WorldLineTo(points[0], 0);
    return;
  }
  const bool collect = gRedrawContext->OwnDashesOn();
  const bool inverting = pad->GetTransferMode() == 2;
  std::vector<Point16> run;
  if (collect) run.reserve(size_t(count) + 1);
  bool havePen = false;
  Point16 pen{0, 0};
  for (long i = 0; i < segments; ++i) {
    WorldPt a, b;
    ends(i, a, b);
    Point16 sa, sb;
    if (!WorldSegmentToScreen(a, b, sa, sb) || sa == sb) continue;
    const bool continues = havePen && sa == pen;
    if (collect) {
      if (!continues) {
        if (!run.empty()) DrawDashedRun(pad, run);
        run.clear();
        run.push_back(sa);
      }
      run.push_back(sb);
    } else {
      if (!continues) {
        pad->MoveTo(sa);
      } else if (inverting) {
        pad->LineTo(sa);
      }
      pad->LineTo(sb);
    }
    pen = sb;
    havePen = true;
  }
  if (collect && !run.empty()) DrawDashedRun(pad, run);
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
