#include "model/handlers/HandlerDrawing.h"

#include "drawing/engine/RenderState.h"
#include "drawing/engine/SelectionHandles.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/objects/RedrawContext.h"
#include "exchange/commands/ViewMapping.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/geometry/SegmentDrawing.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "rendering/sketch/SketchCollection.h"

namespace {

constexpr int16_t kRenderModeWithoutStrokeTest = 18;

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

void DrawHandlerWireFrame(TGraphic3DObjectHandler& handler) {
  ObjectHandle object = handler.GetObject();
  if (!NodeOf(object)) return;
  if (gCurrentViewSettings.fRenderMode != kRenderModeWithoutStrokeTest &&
      (GetEffectiveLineStyle(object) == 0 || GetEffectiveLineWeight(object) == 0))
    return;
  TDraw3DSegsActiveSaver active;
  TWireFrameSegments segments;
  int16_t status = kConsumerGoOn;
  handler.Get2DSegments(status, segments);
}
