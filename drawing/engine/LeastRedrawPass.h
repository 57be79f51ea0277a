// The least drawing pass of a redraw: erases the area of gDrawPad and draws
// the visible layers of the current drawing into it through the layer loop,
// with the objects of the pass (drawing mode 11) on. The full redraw context
// of the object drawing replaces it (gRedrawTheDrawing).
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "drawing/drawpad/Region.h"

void RedrawTheDrawingLeast(const Rect16& area, const TRegion& region);
