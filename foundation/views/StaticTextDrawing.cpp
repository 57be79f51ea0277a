#include "foundation/views/StaticTextDrawing.h"

#include "foundation/memory/PortUtilities.h"
#include "foundation/platform/PortDrawing.h"

void PlaceTextInCell(const Rect16& rect, int width, int ascent, int descent, int32_t alignment, Rect16* textRect,
                     Point16* pen) {
  const int height = ascent + descent;
  const int column = alignment % 3, row = alignment / 3;
  int left = rect.left;
  if (column == 2) left = rect.right - width;
  else if (column == 1) left = rect.left + (rect.right - rect.left - width) / 2;
  int top = rect.top;
  if (row == 2) top = rect.bottom - height;
  else if (row == 1) top = rect.top + (rect.bottom - rect.top - height) / 2;
  const Rect16 placed{int16_t(top), int16_t(left), int16_t(top + height), int16_t(left + width)};
  if (textRect) *textRect = placed;
  if (pen) *pen = {int16_t(top + ascent), int16_t(left)};
}

void LayoutTextInRect(int16_t font, int16_t size, uint8_t face, const Rect16& rect, Rect16* textRect, Point16* pen,
                      const unsigned char* text, int32_t alignment) {
  const TSavedTextState saved = SaveTextState();
  ApplyTextStyle(TTextStyle{font, size, 0, face, 0});
  const int width = text ? GetStringWidth(text, false) : 0;
  FontInfo info;
  GetPortFontInfo(&info, false);
  RestoreTextState(saved);
  PlaceTextInCell(rect, width, info.ascent, info.descent, alignment, textRect, pen);
}


void DrawStaticTextInPort(const unsigned char* text, int16_t font, int16_t size, uint8_t face, int32_t alignment,
                          const Rect16& frame, bool disabled) {
  if (!text || !GetCurrentPort()) return;
  PenState pen;
  GetPenState(&pen);
  const TPortColorSaver colors;
  const TSavedTextState saved = SaveTextState();
  ApplyTextStyle(TTextStyle{font, size, 0, face, 0});
  if (disabled) {
    const uint32_t grey = SystemColor(kColorGrayText);
    const RGBColor color{uint16_t((grey & 0xFF) * 257), uint16_t(((grey >> 8) & 0xFF) * 257),
                         uint16_t(((grey >> 16) & 0xFF) * 257)};
    RGBForeColor(&color);
  }
  if (alignment == 9) {
    DrawTextBox(reinterpret_cast<const char*>(text + 1), text[0], frame, 0);
  } else {
    Rect16 textRect;
    Point16 at;
    LayoutTextInRect(font, size, face, frame, &textRect, &at, text, alignment);
    EraseRect(&textRect);
    MoveTo(at.h, at.v);
    DrawPortString(text);
  }
  RestoreTextState(saved);
  SetPenState(&pen);
}
