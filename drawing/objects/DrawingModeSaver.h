// Sets one drawing mode of a redraw context (the current one unless given) for
// a scope and puts the old value back when the scope ends. Nothing happens
// without a redraw context.
#pragma once

#include "drawing/objects/RedrawContext.h"

class TDrawingModeSaver {
 public:
  TDrawingModeSaver(int mode, bool value, TRedrawContext* context = gRedrawContext)
      : fContext(context), fMode(mode) {
    if (!fContext) return;
    fOld = fContext->IsInMode(mode);
    fContext->SetMode(mode, value);
  }
  ~TDrawingModeSaver() {
    if (fContext) fContext->SetMode(fMode, fOld);
  }
  TDrawingModeSaver(const TDrawingModeSaver&) = delete;
  TDrawingModeSaver& operator=(const TDrawingModeSaver&) = delete;

 private:
  TRedrawContext* fContext;
  int fMode;
  bool fOld = false;
};
