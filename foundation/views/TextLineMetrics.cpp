#include "foundation/views/TextLineMetrics.h"

#include "foundation/memory/PortUtilities.h"

int TextStyleLineHeight(int16_t font, int16_t size, uint8_t face) {
  TTextStyleWithMetrics style;
  style.style.font = font;
  style.style.size = size;
  style.style.face = face;
  ComputeTextStyleMetrics(&style);
  return style.ascent + style.descent + style.leading;
}
