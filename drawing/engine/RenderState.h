// State of the drawing engine that other subsystems read while drawing: the
// viewports being rendered or drawn, the switches of the drawers that are
// running, the output device's resolution and scale, and the invalid area of
// the current window.
//
// Plain globals: the engine sets them around its work on the user-interface
// thread and restores them afterwards.
#pragma once

#include "drawing/drawpad/PadTypes.h"

#include <cstdint>

// The sheet-layer viewport being rendered, the design-layer viewport being
// rendered, and the viewport whose contents are being drawn; null when none.
extern Handle gViewportBeingRendered;
extern Handle gDLViewportBeingRendered;
extern Handle gViewportBeingDrawn;
// The design-layer viewport whose contents are being drawn, and the one-byte
// setting of the drawing state that polygons of a render may carry.
extern Handle gCurrentDLViewport;
extern uint8_t gDrawStateSetting;
Handle GetViewportBeingRendered();
Handle GetDLViewportBeingRendered();
Handle GetViewportBeingDrawn();

// On while the 3D segment drawer draws; on while the viewport drawer draws.
extern bool gDraw3DSegsActive;
extern bool gDrawingViewportal;

// Resolution of the output device in dots per inch, and the global output
// scale used for fixed-scale line styles.
extern int16_t gOutputResolution;
extern double gOutputScale;

// The union of the rectangles invalidated in the current window since it was
// last cleared (empty when nothing was invalidated), and the number of calls.
extern Rect16 gInvalidDrawingArea;
extern int gInvalidDrawingAreaCalls;
// Adds a rectangle to the current window's invalid area; flag 1 redraws
// without erasing first.
void InvalidateDrawingArea(const Rect16& r, int flag);
void ClearInvalidDrawingArea();
