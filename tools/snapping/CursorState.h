// The snapping engine's cursor state of the current document window, as far
// as the tools read it: the mouse position in view pixels and the point it
// stands for in world coordinates (plan coordinates; 3D on the layer plane
// at height 0). Snapping to grid and object points joins here later; for
// now the point is the mouse position converted to world coordinates.
#pragma once

#include "model/geometry/WorldGeometry.h"

#include <cstdint>

struct TWindowCursorState {
  int16_t pixelV = 0;
  int16_t pixelH = 0;
  WorldPt position2D;   // unset (1e100) until the mouse was seen
  WorldPt3 position3D;
};

TWindowCursorState& CurrentCursorState();

// Converts a view point to world coordinates (the active view's conversion)
// and makes it the cursor state. Replaceable for tests and views without a
// document.
void SnapViewPoint(int16_t v, int16_t h);
using ViewPointConverter = void (*)(int16_t v, int16_t h, WorldPt& out);
ViewPointConverter SetViewPointConverter(ViewPointConverter converter);
