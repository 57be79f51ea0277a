// Static text drawn into the current port without a control: one line
// placed in a rectangle by its alignment, or wrapped into it. Kept apart
// from the view classes, whose region type differs from the ports' one.
#pragma once

#include "drawing/drawpad/PadTypes.h"

#include <cstdint>

// Places a text of the given width and height (ascent + descent) in a
// rectangle by the alignment, a cell of a 3 x 3 grid numbered row by row:
// columns left, centre (an odd spare pixel goes right), right; rows top,
// centre, bottom. The pen position is the text's left edge at its top plus
// the ascent.
void PlaceTextInCell(const Rect16& rect, int width, int ascent, int descent, int32_t alignment, Rect16* textRect,
                     Point16* pen);
// The same for a length-prefixed text measured in the style (font, size,
// face) in the current port; the port's text settings are put back after.
void LayoutTextInRect(int16_t font, int16_t size, uint8_t face, const Rect16& rect, Rect16* textRect, Point16* pen,
                      const unsigned char* text, int32_t alignment);
// Draws a length-prefixed text in the style into the frame of the current
// port: alignment 9 wraps it left-justified, any other places one line and
// erases the text's rectangle first; disabled text is grey. The port's
// pen, colours and text settings are put back.
void DrawStaticTextInPort(const unsigned char* text, int16_t font, int16_t size, uint8_t face, int32_t alignment,
                          const Rect16& frame, bool disabled);
