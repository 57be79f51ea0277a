// Filling a short (16-bit) rectangle from its edges given left, top, right,
// bottom: the order callers name them in, which differs from the stored
// order top, left, bottom, right.
#pragma once

#include "drawing/drawpad/PadTypes.h"

#include <cstdint>

inline void SetShortRect(Rect16& r, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  r.top = top;
  r.left = left;
  r.bottom = bottom;
  r.right = right;
}
