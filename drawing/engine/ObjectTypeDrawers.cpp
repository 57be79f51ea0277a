// The per-type dispatch of the object walk: each node type goes to its
// drawer.
//
//   - rectangles, ovals, rounded rectangles, arcs, polygons, freehand
//     shapes and polylines: by their shape drawers;
//   - lines: through their line drawer;
//   - groups, dimensions, walls and slabs in plan: their visible children;
//     loci: their crosses; 3D objects: their wire frames;
//   - other types with a handler of their own draw through it; the rest
//     draw nothing (false).
// Objects of greyed classes are drawn with the redraw context's grey pen
// (DrawListObject).
#include "drawing/drawpad/DrawPad.h"
#include "drawing/engine/BackgroundColors.h"
#include "drawing/engine/ContainerWalkers.h"
#include "drawing/engine/Loci.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/engine/PredrawState.h"
#include "drawing/engine/TransformedDrawing.h"
#include "drawing/engine/ViewMetrics.h"
#include "drawing/objects/AreaShapeDrawers.h"
#include "drawing/objects/ShapeDrawers.h"
#include "drawing/objects/LineDrawing.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "drawing/objects/RedrawContext.h"
#include "host/toolbox/MemoryManager.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/PolylineVertices.h"

#include <memory>
#include <vector>

namespace {

bool InDrawingMode(int mode) { return gRedrawContext && gRedrawContext->IsInMode(mode); }

}  // namespace

PadColor ColorOfIndex(uint16_t index) {
  // The extended palette numbers white 256 and black 257.
  if (index == 256) return kPadWhite;
  if (index == 257) return kPadBlack;
  return PaletteIndexToPadColor(index);
}

bool DrawObjectOfType(ObjectHandle object, int type, const Rect16* clip) {
  const bool planView = gCurrentViewProjection == 6;
  switch (type) {
    case kRectNode:
    case kOvalNode:
    case kRoundRectNode:
    case kArcNode:
    case kPolyNode:
    case kFreehandNode:
    case kPolylineNode: return DrawAreaShapeObject(object);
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

namespace {

// The outline points of a box, polygon, freehand shape or polyline, and
// whether it is closed; empty for other objects (a polygon's count is
// checked against its node).
std::vector<WorldPt> OutlinePoints(ObjectHandle object, int type, bool* closed) {
  std::vector<WorldPt> points;
  *closed = true;
  switch (type) {
    case kRectNode:
    case kOvalNode:
    case kRoundRectNode: return TRectangularObjectHandler(object, type).Outline();
    case kPolyNode:
    case kFreehandNode: {
      int16_t n = 0;
      uint16_t flags = 0;
      if (!ReadNodeField(object, 90, &n) || !ReadNodeField(object, 88, &flags)) return points;
      *closed = (flags & 0x0100) != 0;
      WorldPt p;
      for (int i = 0; i < n && ReadNodeField(object, 92 + 16L * i, &p); ++i) points.push_back(p);
      if (int(points.size()) != n) points.clear();
      return points;
    }
    case kPolylineNode: {
      const int n = GetObjectVertexCount(object);
      for (int i = 0; i < n; ++i) points.push_back(GetVertexPoint(object, i));
      *closed = IsPolylineClosed(object);
      return points;
    }
    default: return points;
  }
}

// A shape through a transform: a polygon of its moved outline (curves by
// their vertex points), drawn by the polygon drawer and disposed of.
bool DrawOutlineTransformed(ObjectHandle object, int type, const TransformMatrix& transform) {
  bool closed = true;
  std::vector<WorldPt> points = OutlinePoints(object, type, &closed);
  if (points.size() < 2) return false;
  for (WorldPt& p : points) TransformPoint2D(WorldPt(p), transform, p);
  ObjectHandle polygon = OutlinePolygon(object, points);
  if (!polygon) return false;
  if (!closed) WriteNodeField(polygon, 88, uint16_t(0));
  TDrawPolygon(polygon).Draw();
  DisposeObjectNode(polygon);
  return true;
}

// An arc through a transform: its pie-shaped polyline approximation (the
// radii hidden, so the frame shows the arc alone) with every vertex moved,
// drawn by the polyline drawer and disposed of.
bool DrawArcTransformed(ObjectHandle arc, const TransformMatrix& transform) {
  ObjectHandle polyline = TDrawArc(arc, 0).CreatePolylineApprox();
  if (!polyline) return false;
  const int n = GetPolylineVertexCount(polyline);
  for (int i = 0; i < n; ++i) {
    const long at = kPolylineVerticesOffset + kPolylineVertexSize * long(i);
    WorldPt p;
    if (!ReadNodeField(polyline, at, &p)) break;
    TransformPoint2D(WorldPt(p), transform, p);
    WriteNodeField(polyline, at, p);
  }
  RecalcObjectBounds(polyline);
  TDrawPolyline(polyline).Draw();
  DisposeObjectTree(polyline);
  return true;
}

}  // namespace

bool DrawObjectOfTypeTransformed(ObjectHandle object, int type, const TransformMatrix& transform,
                                      const Rect16*) {
  switch (type) {
    case kRectNode:
    case kOvalNode:
    case kRoundRectNode:
    case kPolyNode:
    case kFreehandNode:
    case kPolylineNode: return DrawOutlineTransformed(object, type, transform);
    case kArcNode: return DrawArcTransformed(object, transform);
    case kLineNode: {
      TDrawSegType segment(object, &transform);
      segment.Draw();
      return true;
    }
    case kLocusNode: return DrawLocusTransformed(transform, object, false);
    case kLocus3DNode: return DrawLocus3D(object);
    default: return false;
  }
}
