// The height of a line of text in a font, size and face, measured in a
// scratch port. Apart from the view headers, whose region type differs from
// the drawing ports' one.
#pragma once

#include <cstdint>

// Ascent, descent and leading of the style.
int TextStyleLineHeight(int16_t font, int16_t size, uint8_t face);
