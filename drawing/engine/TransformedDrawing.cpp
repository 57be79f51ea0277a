#include "drawing/engine/TransformedDrawing.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/engine/ContainerWalkers.h"
#include "drawing/engine/Loci.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/objects/LineDrawing.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/regeneration/RegenerationManager.h"
#include "foundation/values/ScreenRects.h"
#include "model/bounds/BoundsGeometry.h"

#include <algorithm>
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
      DrawContainerChildrenTransformedFrom(object, transform, pass, clip, false, nullptr);
      return true;
    case kWallNode:
    case kRoundWallNode:
      if (pass.projection != 6) return true;
      if (InMode(14) || InMode(17)) {
        DrawWallMembersTransformed(object, transform, pass);
      } else {
        DrawContainerChildrenTransformedFrom(object, transform, pass, clip, false, nullptr);
      }
      return true;
    default: return DrawObjectOfTypeLeastTransformed(object, type, transform, clip);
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
  }
  if (!prePass) AfterObjectDrawn();
  return result;
}
