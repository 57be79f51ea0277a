#include "drawing/engine/RenderState.h"

#include "drawing/engine/InvalidationSink.h"

#include <algorithm>

Handle gViewportBeingRendered = nullptr;
Handle gDLViewportBeingRendered = nullptr;
Handle gViewportBeingDrawn = nullptr;
Handle gCurrentDLViewport = nullptr;
uint8_t gDrawStateSetting = 0;
bool gDraw3DSegsActive = false;
bool gDrawingViewportal = false;
int16_t gOutputResolution = 72;
double gOutputScale = 1.0;
Rect16 gInvalidDrawingArea;
int gInvalidDrawingAreaCalls = 0;

Handle GetViewportBeingRendered() { return gViewportBeingRendered; }
Handle GetDLViewportBeingRendered() { return gDLViewportBeingRendered; }
Handle GetViewportBeingDrawn() { return gViewportBeingDrawn; }

void InvalidateDrawingArea(const Rect16& r, int flag) {
  if (gInvalidationSuspended) return;
  ++gInvalidDrawingAreaCalls;
  ForwardInvalidation(r, flag);
  if (r.IsEmpty()) return;
  if (gInvalidDrawingArea.IsEmpty()) {
    gInvalidDrawingArea = r;
    return;
  }
  gInvalidDrawingArea.top = std::min(gInvalidDrawingArea.top, r.top);
  gInvalidDrawingArea.left = std::min(gInvalidDrawingArea.left, r.left);
  gInvalidDrawingArea.bottom = std::max(gInvalidDrawingArea.bottom, r.bottom);
  gInvalidDrawingArea.right = std::max(gInvalidDrawingArea.right, r.right);
}

void ClearInvalidDrawingArea() {
  gInvalidDrawingArea = Rect16{};
  gInvalidDrawingAreaCalls = 0;
}
