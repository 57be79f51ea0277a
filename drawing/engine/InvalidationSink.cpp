#include "drawing/engine/InvalidationSink.h"

#include "drawing/regeneration/WindowPainting.h"

namespace {
TInvalidationSink gSink = nullptr;
void* gSinkData = nullptr;
}  // namespace

void (*gRefreshRulersOfCurrentWindowHook)() = nullptr;
bool gInvalidationSuspended = false;

void SetInvalidationSink(TInvalidationSink sink, void* data) {
  gSink = sink;
  gSinkData = data;
}

TInvalidationSink GetInvalidationSink() { return gSink; }

void ForwardInvalidation(const Rect16& area, int flag) {
  if (gSink) {
    gSink(area, flag, gSinkData);
    return;
  }
  InvalidateDrawingAreaThroughManager(area, true);
}

TRecordingInvalidationSink::TRecordingInvalidationSink() : fSavedSink(gSink), fSavedData(gSinkData) {
  SetInvalidationSink(&Record, this);
}

TRecordingInvalidationSink::~TRecordingInvalidationSink() { SetInvalidationSink(fSavedSink, fSavedData); }

void TRecordingInvalidationSink::Record(const Rect16& area, int flag, void* data) {
  static_cast<TRecordingInvalidationSink*>(data)->entries.push_back({area, flag});
}

void RefreshRulersOfCurrentWindow() {
  if (gRefreshRulersOfCurrentWindowHook) gRefreshRulersOfCurrentWindowHook();
}
