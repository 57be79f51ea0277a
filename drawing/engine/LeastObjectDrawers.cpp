// The least drawers of the object walk: enough to show a document's shapes
// in their colours until the full object drawing (fills, hatches, line
// styles, markers, text, symbols, walls ...) replaces this file.
//
//   - rectangles, ovals, rounded rectangles: their outline filled in the
//     fill colours, then framed by their handler in the pen colour;
//   - polygons, freehand objects, polylines: their vertices as a 16-bit pad
//     polygon, filled and framed through the polygon framing and filling;
//     polylines are drawn through their vertex points (no curves yet);
//   - lines: through their line drawer;
//   - groups, dimensions, walls and slabs in plan: their visible children;
//     loci: their crosses; 3D objects: their wire frames;
//   - other types with a handler of their own draw through it; the rest
//     draw nothing (false).
// Objects of greyed classes come out half-way to white.
#include "drawing/drawpad/DrawPad.h"
#include "drawing/engine/BackgroundColors.h"
#include "drawing/engine/ContainerWalkers.h"
#include "drawing/engine/Loci.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/engine/PredrawState.h"
#include "drawing/engine/ViewMetrics.h"
#include "drawing/objects/LineDrawing.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "foundation/values/ScreenRects.h"
#include "host/toolbox/MemoryManager.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/drawing/PolygonFilling.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/objects/PolylineVertices.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

bool InDrawingMode(int mode) { return gRedrawContext && gRedrawContext->IsInMode(mode); }

constexpr long kVertexCountOffset = 90;
constexpr long kPolygonVertexOffset = 92;
constexpr long kPolygonVertexSize = 16;

// Sets the pen unless the pad has it already: a new pen makes a device
// rebuild its drawing state, and neighbouring objects mostly share theirs.
void SetPenIfChanged(TDrawPad* pad, int16_t width, const PadColor& fg, const PadColor& bg, int16_t pattern,
                     int16_t height) {
  TPenRecord current;
  pad->GetPen(&current);
  const bool keepWidth = width == kKeepPenWidth;
  if ((keepWidth || current.width == width) && (keepWidth || current.height == height) &&
      current.foreground == fg && current.background == bg && current.pattern == pattern)
    return;
  pad->SetPen(width, fg, bg, pattern, height);
}

// The colour as the object's pen or fill shows it: half-way to white while
// the object is drawn grey.
PadColor Shown(uint16_t index) {
  PadColor c = ColorOfIndex(index);
  if (gRedrawContext && gRedrawContext->redrawToGray)
    c = PadColor{int16_t((c.red + 255) / 2), int16_t((c.green + 255) / 2), int16_t((c.blue + 255) / 2)};
  return c;
}

int16_t PenWidthOf(ObjectHandle object) {
  const uint8_t weight = GetEffectiveLineWeight(object);
  const int16_t w = LineWeightPixelTable[weight];
  return w < 1 ? 1 : w;
}

// The pen for the object's fill; false when it has none.
bool SetFillPen(TDrawPad* pad, ObjectHandle object) {
  const int32_t fill = GetEffectiveFillPattern(object);
  if (fill <= 0 || fill > kPadOwnPattern) return false;
  SetPenIfChanged(pad, kKeepPenWidth, Shown(GetEffectiveFillForeColor(object)),
                  Shown(GetEffectiveFillBackColor(object)), int16_t(fill), kKeepPenWidth);
  return true;
}

// The pen for the object's outline; false when it draws none.
bool SetFramePen(TDrawPad* pad, ObjectHandle object) {
  const int8_t style = GetEffectiveLineStyle(object);
  if (style == 0) return false;
  const int16_t width = PenWidthOf(object);
  // Dash styles are drawn solid until the full drawers take them over.
  const int16_t pattern = style > 0 ? int16_t(style) : int16_t(2);
  SetPenIfChanged(pad, width, Shown(GetEffectivePenForeColor(object)), Shown(GetEffectivePenBackColor(object)),
                  pattern, width);
  return true;
}

PolyHandle ScreenPolygon(const std::vector<WorldPt>& points, bool close) {
  std::vector<Point16> screen;
  screen.reserve(points.size() + 1);
  for (const WorldPt& p : points) {
    Point16 q;
    WorldPtToViewPt(q, p);
    if (screen.empty() || !(screen.back() == q)) screen.push_back(q);
  }
  if (close && screen.size() > 2 && !(screen.front() == screen.back())) screen.push_back(screen.front());
  if (screen.size() < 2 || screen.size() > size_t(kPolyMaxPoints)) return nullptr;
  return NewPolyFromPoints(screen.data(), int(screen.size()));
}

void FillAndFrame(ObjectHandle object, PolyHandle poly, bool fill, bool frame) {
  TDrawPad* pad = gRedrawContext ? gRedrawContext->Pad() : nullptr;
  if (!pad || !poly) return;
  if (fill && SetFillPen(pad, object)) {
    KVPolyFill filler(pad);
    FillQDPolyWith(poly, &filler);
  }
  if (frame && SetFramePen(pad, object)) FrameQDPolyMaybeSplit(poly);
}

std::vector<WorldPt> PolygonPoints(ObjectHandle object) {
  std::vector<WorldPt> points;
  const NodeRecord* head = NodeWithSize(object, kPolygonVertexOffset);
  if (!head) return points;
  const auto* bytes = reinterpret_cast<const uint8_t*>(head);
  int16_t n;
  std::memcpy(&n, bytes + kVertexCountOffset, sizeof n);
  // The count is checked against the node before a vertex is read.
  if (n <= 0 || !NodeWithSize(object, kPolygonVertexOffset + long(n) * kPolygonVertexSize)) return points;
  points.resize(size_t(n));
  for (int i = 0; i < n; ++i)
    std::memcpy(static_cast<void*>(&points[size_t(i)]), bytes + kPolygonVertexOffset + i * kPolygonVertexSize,
                kPolygonVertexSize);
  return points;
}

bool DrawBox(ObjectHandle object, int type) {
  TDrawPad* pad = gRedrawContext ? gRedrawContext->Pad() : nullptr;
  if (!pad) return false;
  TRectangularObjectHandler handler(object, type);
  const std::vector<WorldPt> outline = handler.Outline();
  if (outline.empty()) return false;
  const int32_t fill = GetEffectiveFillPattern(object);
  if (fill > 0 && fill <= kPadOwnPattern) {
    if (PolyHandle poly = ScreenPolygon(outline, true)) {
      FillAndFrame(object, poly, true, false);
      DisposeHandle(poly);
    }
  }
  if (SetFramePen(pad, object)) handler.Draw();
  return true;
}

bool DrawPolygonObject(ObjectHandle object, int type) {
  std::vector<WorldPt> points;
  bool closed = true;
  if (type == kPolylineNode) {
    const int n = GetObjectVertexCount(object);
    for (int i = 0; i < n; ++i) points.push_back(GetVertexPoint(object, i));
    closed = IsPolylineClosed(object);
  } else {
    points = PolygonPoints(object);
  }
  if (points.size() < 2) return false;
  PolyHandle poly = ScreenPolygon(points, closed);
  if (!poly) return false;
  FillAndFrame(object, poly, closed, true);
  DisposeHandle(poly);
  return true;
}

}  // namespace

PadColor ColorOfIndex(uint16_t index) {
  // The extended palette numbers white 256 and black 257.
  if (index == 256) return kPadWhite;
  if (index == 257) return kPadBlack;
  return PaletteIndexToPadColor(index);
}

bool DrawObjectOfTypeLeast(ObjectHandle object, int type, const Rect16* clip) {
  const bool planView = gCurrentViewProjection == 6;
  switch (type) {
    case kRectNode:
    case kOvalNode:
    case kRoundRectNode: return DrawBox(object, type);
    case kPolyNode:
    case kFreehandNode:
    case kPolylineNode: return DrawPolygonObject(object, type);
    case kLineNode: return DrawLineObject(object);
    case kGroupNode:
    case kDimensionNode:
      DrawContainerChildren(object, clip);
      return true;
    case kLocusNode: return DrawLocus(object);
    case kLocus3DNode: return DrawLocus3D(object);
    case kWallNode:
    case kRoundWallNode: {
      // In plan the wall's parts; previews and highlights only its lines
      // and arcs.
      if (!planView) return true;
      TWallDirectionRecord direction;
      direction.set = GetWallDirection(object, &direction.direction);
      TWallDirectionScope wallDirection(direction);
      if (InDrawingMode(14) || InDrawingMode(17)) {
        DrawWallMembers(object, clip);
      } else {
        DrawContainerChildren(object, clip);
      }
      return true;
    }
    case kSlabNode:
      if (planView) {
        DrawContainerChildren(object, clip);
      } else if (AreWireFramesDrawn()) {
        TDrawObjectWireFrame(object).Draw();
      }
      return true;
    case kExtrudeNode:
    case kSweepNode:
    case kPoly3DNode:
    case kMultiExtrudeNode:
      if (AreWireFramesDrawn() && !(InDrawingMode(9) && !InDrawingMode(14) && !InDrawingMode(17)))
        TDrawObjectWireFrame(object).Draw();
      return true;
    // Types that draw nothing themselves.
    case 7: case kWorksheetDefNode: case 19: case 20: case 23: case 26: case 27: case 28: case 30: case kLayerNode:
    case kDocumentHeaderNode: case 33: case 35: case 36: case 37: case kDimStandardsListNode: case 41: case 42:
    case 43: case 96:
      return false;
    default: {
      // Any other type with a handler of its own draws through it.
      if (!NodeTypeHasFlag(type, kTypeHasNodeHandler)) return false;
      std::unique_ptr<TGraphicObjectHandler> handler(CreateGraphicObjectHandler(object));
      if (!handler) return false;
      handler->Draw();
      return true;
    }
  }
}
