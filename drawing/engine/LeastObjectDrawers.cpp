// The least drawers of the object walk: enough to show a document's shapes
// in their colours until the full object drawing (fills, hatches, line
// styles, markers, text, symbols, walls ...) replaces this file.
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
#include "drawing/engine/ViewMetrics.h"
#include "drawing/objects/AreaShapeDrawers.h"
#include "drawing/objects/LineDrawing.h"
#include "drawing/objects/RedrawContext.h"
#include "host/toolbox/MemoryManager.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/handlers/GraphicObjectHandler.h"

#include <memory>

namespace {

bool InDrawingMode(int mode) { return gRedrawContext && gRedrawContext->IsInMode(mode); }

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
