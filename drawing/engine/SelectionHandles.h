// Selection handles: the small squares drawn in screen pixels at an object's
// characteristic points, and the test of which handle lies under the mouse.
//
// A handle is the template rectangle {-r, -r, r, r} about its point, r being
// the grip radius in pixels. Drawn, it is a filled inside and a one-pixel
// frame; picked, the template shrunk by one pixel on every side must hold
// the mouse strictly inside.
#pragma once

#include "drawing/drawpad/DrawPad.h"
#include "model/geometry/WorldGeometry.h"

#include <cstdint>

// Grip radius of a handle in pixels (the interactive setting "GripRadius").
inline int16_t gSelectionGripRadius = 3;
// Whether rectangles show the four side middles as well as the corners (the
// preference "eightPkHandles").
inline bool gEightSelectionHandles = true;

// The handle rectangle about its centre: {-r, -r, r, r}.
Rect16 GetSelectionHandleTemplate();

// Draws one handle from its screen rectangle (only its width is used; handles
// are square): the inside, filled or, when hollow, an inner frame, then the
// outer frame. A null pad means the current redraw context's pad; nothing is
// drawn without one.
void DrawSelectionHandle(const Rect16& handleRect, TDrawPad* pad, bool hollow);

// The handles of a world rectangle, numbered 1 top-left, 2 top-right,
// 3 bottom-left, 4 bottom-right, and with eight handles also 5 top middle,
// 6 left middle, 7 right middle, 8 bottom middle.
//
// The rectangle is converted to the screen (both corners must lie in the
// drawable area, else false and nothing happens). With `draw` the handles are
// drawn in index order. With `pick`: a rectangle whose pixel width plus height
// is under 14 has no handles (index 0, false), since on an object that small
// the user grabs the object; otherwise the handles are tested from the
// highest index down and the first whose pick rectangle holds the mouse wins:
// its index, and its world point in `outPoint` when given, and true. No hit
// gives index 0 and false.
bool RectSelectionHandles(const WorldRect& rect, bool pick, bool draw, Point16 mouse, int16_t* outIndex,
                          WorldPt* outPoint = nullptr);
