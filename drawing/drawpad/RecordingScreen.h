// For tests: a recording draw pad behind the current redraw context, on a
// screen that maps one pixel per world unit with h = x and v = -y, and a
// drawable area of ±100 world units. Everything it changes is put back when
// it goes.
#pragma once

#include "drawing/drawpad/RecordingDrawPad.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/objects/RedrawContext.h"

class TRecordingScreen {
 public:
  TRecordingScreen() {
    gCurrentLayerViewRecord.fValues[0] = 1;  // zoom
    gCurrentLayerViewRecord.fValues[1] = 0;  // screen origin
    gCurrentLayerViewRecord.fValues[2] = 0;
    gDrawableWorldRect = WorldRect(100, -100, -100, 100);
    gRedrawContext = &context;
  }
  ~TRecordingScreen() {
    gCurrentLayerViewRecord = fSavedRecord;
    gDrawableWorldRect = fSavedDrawable;
    gRedrawContext = fSavedContext;
  }
  TRecordingScreen(const TRecordingScreen&) = delete;
  TRecordingScreen& operator=(const TRecordingScreen&) = delete;

 private:
  // Taken before anything changes: the members are made in this order.
  LayerViewRecord fSavedRecord = gCurrentLayerViewRecord;
  WorldRect fSavedDrawable = gDrawableWorldRect;
  TRedrawContext* fSavedContext = gRedrawContext;

 public:
  TRecordingDrawPad pad;
  TRedrawContext context{&pad};
};
