// Test support: the globals that segment drawing reads, set to a plain state
// for the time of a test and put back afterwards. The plain state is a redraw
// context on the test's pad, the mapping h = x, v = -y, a drawable area of
// +-1000 world units and an orthogonal current view, with no plan rotation
// pending. The current drawing and window count are saved too, for tests
// that set them.
#pragma once

#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/objects/SketchSegments.h"
#include "model/filing/DrawingRecord.h"
#include "rendering/sketch/SketchCollection.h"

namespace geometrytesting {

class TSegmentDrawingScope {
 public:
  explicit TSegmentDrawingScope(TRedrawContext* context) {
    gCurrentLayerViewRecord.fValues[0] = 1;
    gCurrentLayerViewRecord.fValues[1] = 0;
    gCurrentLayerViewRecord.fValues[2] = 0;
    gDrawableWorldRect = WorldRect(1000, -1000, -1000, 1000);
    gCurrentViewSettings = ViewSettingsRecord();
    gCurrentViewSettings.fProjection = kProjectionOrthogonal;
    gRedrawContext = context;
    gPlanRotationPending = 0;
  }
  ~TSegmentDrawingScope() {
    gCurrentLayerViewRecord = fRecord;
    gDrawableWorldRect = fDrawable;
    gCurrentViewSettings = fView;
    gRedrawContext = fContext;
    gCurrentDrawing = fDrawing;
    gCurrentDocWindowIndex = fIndex;
    gOpenDocWindowCount = fCount;
    gPlanRotationPending = fPending;
    gSketchCollecting = fSketching;
    gSketchSegmentList = fSketchList;
  }
  TSegmentDrawingScope(const TSegmentDrawingScope&) = delete;
  TSegmentDrawingScope& operator=(const TSegmentDrawingScope&) = delete;

 private:
  LayerViewRecord fRecord = gCurrentLayerViewRecord;
  WorldRect fDrawable = gDrawableWorldRect;
  ViewSettingsRecord fView = gCurrentViewSettings;
  TRedrawContext* fContext = gRedrawContext;
  TDrawingRecord* fDrawing = gCurrentDrawing;
  int16_t fIndex = gCurrentDocWindowIndex;
  int16_t fCount = gOpenDocWindowCount;
  int32_t fPending = gPlanRotationPending;
  bool fSketching = gSketchCollecting;
  TSketchSegmentList* fSketchList = gSketchSegmentList;
};

}  // namespace geometrytesting
