// Where the invalid areas of the current window go. InvalidateDrawingArea
// (RenderState.h) keeps the union of the areas it is handed and passes each
// call on to the sink installed here; without one the call reaches the
// current window's regeneration manager (WindowPainting.h). Tests install a
// recording sink to see exactly what an edit handed over.
//
// Also the ruler refresh of the current window, which the drawing view
// installs.
#pragma once

#include "drawing/drawpad/PadTypes.h"

#include <vector>

using TInvalidationSink = void (*)(const Rect16& area, int flag, void* data);

// While set, invalidation requests are ignored (InvalidateDrawingArea and
// InvalidateWindowArea change nothing). TInvalidationBlocker sets it for a
// scope.
extern bool gInvalidationSuspended;
class TInvalidationBlocker {
 public:
  TInvalidationBlocker() : fSaved(gInvalidationSuspended) { gInvalidationSuspended = true; }
  ~TInvalidationBlocker() { gInvalidationSuspended = fSaved; }
  TInvalidationBlocker(const TInvalidationBlocker&) = delete;
  TInvalidationBlocker& operator=(const TInvalidationBlocker&) = delete;

 private:
  bool fSaved;
};

// Installs a sink (null: none) with the data handed to it on every call.
void SetInvalidationSink(TInvalidationSink sink, void* data);
TInvalidationSink GetInvalidationSink();
// Passes one call of InvalidateDrawingArea on to the installed sink; without
// one, to the current window's regeneration manager and window.
void ForwardInvalidation(const Rect16& area, int flag);

// Records every area handed over while it exists and puts the previous sink
// back when it ends.
class TRecordingInvalidationSink {
 public:
  struct Entry {
    Rect16 area;
    int flag;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  TRecordingInvalidationSink();
  ~TRecordingInvalidationSink();
  TRecordingInvalidationSink(const TRecordingInvalidationSink&) = delete;
  TRecordingInvalidationSink& operator=(const TRecordingInvalidationSink&) = delete;

  std::vector<Entry> entries;

 private:
  static void Record(const Rect16& area, int flag, void* data);
  TInvalidationSink fSavedSink;
  void* fSavedData;
};

// Refreshes the rulers of the current document window through the entry the
// drawing view installs; nothing without one.
extern void (*gRefreshRulersOfCurrentWindowHook)();
void RefreshRulersOfCurrentWindow();
