#include "drawing/engine/TransformedDrawing.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/engine/ContainerWalkers.h"
#include "drawing/engine/Loci.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/PredrawState.h"
#include "drawing/objects/LineDrawing.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/regeneration/RegenerationManager.h"
#include "foundation/platform/CycleTimers.h"
#include "foundation/values/ScreenRects.h"
#include "model/bounds/BoundsGeometry.h"
#include "model/handlers/GraphicObjectHandler.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool InMode(int mode) { return gRedrawContext && gRedrawContext->IsInMode(mode); }

// The layers being drawn through a transform: a layer met again inside its
// own drawing (through a link) draws nothing.
std::vector<ObjectHandle> gLayersInTransformedDraw;

class TTransformedLayerScope {
 public:
  explicit TTransformedLayerScope(ObjectHandle layer) : fLayer(layer) {
    if (fLayer) gLayersInTransformedDraw.push_back(fLayer);
  }
  ~TTransformedLayerScope() {
    if (fLayer) gLayersInTransformedDraw.pop_back();
  }
  TTransformedLayerScope(const TTransformedLayerScope&) = delete;
  TTransformedLayerScope& operator=(const TTransformedLayerScope&) = delete;

 private:
  ObjectHandle fLayer;
};

// The object's screen rectangle through the transform: its stored bounds'
// corners transformed, then mapped. Empty when it cannot be placed.
Rect16 TransformedScreenBounds(ObjectHandle object, const TransformMatrix& transform) {
  const NodeRecord* n = NodeWithSize(object, 88);
  Rect16 r;
  if (!n) return r;
  const WorldRect stored(n->fBounds[0], n->fBounds[1], n->fBounds[2], n->fBounds[3]);
  if (stored.IsEmpty()) return r;
  WorldRect moved;
  TransformWorldRectBounds(moved, transform, stored);
  if (!WorldRectToScreenRectChecked(moved, r)) return Rect16{};
  // A line or a point still covers a pixel.
  if (r.right <= r.left) ++r.right;
  if (r.bottom <= r.top) ++r.bottom;
  return r;
}

// The object's own handler draws it; false when it has none.
bool DrawByHandler(ObjectHandle object) {
  std::unique_ptr<TGraphicObjectHandler> handler(CreateGraphicObjectHandler(object));
  if (!handler) return false;
  handler->Draw();
  return true;
}

// Roofs, and round walls outside the plan: nothing while rendering without
// mode 12, else their handler when their type has one.
bool DrawByHandlerRule(ObjectHandle object, int type) {
  if (InMode(9) && !InMode(12)) return true;
  if (NodeTypeHasFlag(type, kTypeHasAttributes)) DrawByHandler(object);
  return true;
}

// Extrudes and sweeps: a complex one in a preview or highlight draws through
// its handler (mode 14) or its 3D drawing with the state's bit 10 cleared;
// otherwise its wire frame when wire frames are drawn.
bool DrawSolid(ObjectHandle object) {
  if ((InMode(14) || InMode(17)) && IsComplexProfileObject(object)) {
    if (InMode(14)) {
      DrawThroughHandler(object);
      return true;
    }
    NodeRecord* node = NodeOf(object);
    const uint16_t bit10 = node ? node->fState & 0x0400 : 0;
    if (node) node->fState &= uint16_t(~0x0400);
    DrawByHandler(object);
    if ((node = NodeOf(object)) != nullptr) node->fState |= bit10;
    return true;
  }
  if (AreWireFramesDrawn()) TDrawObjectWireFrame(object).Draw();
  return true;
}

bool DrawContents(ObjectHandle object, int type, const TransformMatrix& transform, const TTransformedPass& pass,
                  const Rect16* clip) {
  switch (type) {
    case kLayerNode:
      if (std::find(gLayersInTransformedDraw.begin(), gLayersInTransformedDraw.end(), object) !=
          gLayersInTransformedDraw.end())
        return true;
      [[fallthrough]];
    case kGroupNode: {
      TTransformedLayerScope layer(type == kLayerNode ? object : nullptr);
      DrawContainerChildrenTransformedFrom(object, transform, pass, clip, false, nullptr);
      return true;
    }
    case kDimensionNode:
      if (ObjectNeedsPlanarProjection(object)) {
        DrawContainerChildren(object, clip);
      } else {
        DrawContainerChildrenTransformedFrom(object, transform, pass, clip, false, nullptr);
      }
      return true;
    case kWallNode:
    case kRoundWallNode:
      if (pass.projection != 6) {
        // A wall's 3D drawing comes with the wall drawers.
        return type == kRoundWallNode ? DrawByHandlerRule(object, type) : true;
      }
      if (InMode(14) || InMode(17)) {
        DrawWallMembersTransformed(object, transform, pass);
      } else {
        DrawContainerChildrenTransformedFrom(object, transform, pass, clip, false, nullptr);
      }
      return true;
    case kSlabNode:
      if (pass.projection == 6) {
        DrawContainerChildrenTransformedFrom(object, transform, pass, clip, false, nullptr);
      } else if (AreWireFramesDrawn()) {
        TDrawObjectWireFrame(object).Draw();
      }
      return true;
    case kRoofNode: return DrawByHandlerRule(object, type);
    case kExtrudeNode:
    case kSweepNode: return DrawSolid(object);
    case kPoly3DNode:
    case kMultiExtrudeNode:
      if (AreWireFramesDrawn()) TDrawRotNodeWireFrame(object, object, true, true).Draw();
      return true;
    case kMeshNode:
    case kSolidCSGNode:
      if (!AreWireFramesDrawn()) return true;
      DrawByHandler(object);
      return true;
    case kLineNode:
    case kRectNode:
    case kOvalNode:
    case kRoundRectNode:
    case kArcNode:
    case kPolyNode:
    case kFreehandNode:
    case kPolylineNode:
    case kLocusNode:
      // An object on a plane the view projects is drawn by its plain drawer.
      if (ObjectNeedsPlanarProjection(object)) return DrawObjectOfType(object, type, clip);
      return DrawObjectOfTypeTransformed(object, type, transform, clip);
    default: return DrawObjectOfTypeTransformed(object, type, transform, clip);
  }
}

}  // namespace

bool LLDrwTransformedObject(ObjectHandle object, const TransformMatrix& transformIn, const TTransformedPass& pass,
                            const Rect16* clip) {
  const NodeRecord* node = NodeOf(object);
  if (!node) return false;
  const int type = node->fType;
  if (!PassesObjectEntryTests(object, type)) return false;
  TInPlaceEditFadeScope fade(object);
  const TransformMatrix transform = transformIn;
  const TObjectDrawingHooks& hooks = ObjectDrawingHooks();
  const bool prePass = InMode(34);
  const bool shown = (node->fState & kNodeVisible) &&
                     (prePass || !hooks.isObjectVisibleAtCurrentScale || hooks.isObjectVisibleAtCurrentScale(object));
  if (!shown && !(pass.outputSwitch && type == kLayerNode)) return false;

  bool drawn = true;
  Rect16 screen;
  if (gBoundsCullingOn && clip && (NodeTypeHasFlag(type, kTypeHas2DBounds) || type == kLineNode)) {
    TCycleTimer check(2, "LLDrwObject-2:Check");
    screen = TransformedScreenBounds(object, transform);
    drawn = !screen.IsEmpty() && RectsOverlap(screen, *clip);
    if (!drawn) screen = Rect16{};
  }
  IntersectWithClipAndPad(screen, clip);

  bool result = false;
  if (drawn) {
    TObjectPDFClassLayer pdfClass(object);
    const uint8_t savedInDraw = gInObjectDraw;
    gInObjectDraw = 1;
    result = DrawContents(object, type, transform, pass, clip);
    gInObjectDraw = savedInDraw;
    // Lines draw their markers with their segments.
    if (!prePass && type != kLineNode && hooks.hasMarkerRecord && hooks.drawMarkers && hooks.hasMarkerRecord(object))
      hooks.drawMarkers(object, &transform);
  }
  // A culled object too.
  if (!prePass) FinishObjectDrawing(object, &transform);
  return result;
}
