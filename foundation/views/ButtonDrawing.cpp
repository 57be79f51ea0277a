#include "foundation/views/ButtonDrawing.h"

#include "drawing/drawpad/DrawPad.h"
#include "foundation/platform/PortDrawing.h"
#include "foundation/platform/ToolboxPorts.h"

#include <algorithm>

namespace {

// The pen style of a solid line.
constexpr int16_t kSolidPen = 2;
constexpr int16_t kOutlineOval = 8;
constexpr int16_t kFillOval = 6;
// The smallest push-button face that keeps its inner bevel.
constexpr int kLeastInnerBevelSize = 10;

TDrawPad* PadOrPort(TDrawPad* pad) {
  if (pad) return pad;
  GrafPtr port = nullptr;
  GetPort(&port);
  return port ? PortPad(port) : nullptr;
}

void Line(TDrawPad* pad, int h1, int v1, int h2, int v2, const PadColor& color) {
  pad->SetPenFgColor(color);
  pad->DPMoveTo(int16_t(h1), int16_t(v1));
  pad->DPLineTo(int16_t(h2), int16_t(v2));
}

// One bevel ring on the rectangle's edges: light above and left, dark below
// and right (either may be skipped); rounded buttons leave the corners out.
void Ring(TDrawPad* pad, const Rect16& r, const PadColor* topLeft, const PadColor* bottomRight, bool square) {
  const int cut = square ? 0 : 1;
  const int left = r.left, top = r.top, right = r.right - 1, bottom = r.bottom - 1;
  if (right <= left || bottom <= top) return;
  if (topLeft) {
    Line(pad, left + cut, top, right - cut, top, *topLeft);
    Line(pad, left, top + cut, left, bottom - cut, *topLeft);
  }
  if (bottomRight) {
    Line(pad, left + cut, bottom, right - cut, bottom, *bottomRight);
    Line(pad, right, top + cut, right, bottom - cut, *bottomRight);
  }
}

Rect16 Inset(const Rect16& r, int by) {
  return Rect16{int16_t(r.top + by), int16_t(r.left + by), int16_t(r.bottom - by), int16_t(r.right - by)};
}

}  // namespace

PadColor PressedFaceColor() {
  const PadColor face = SystemPadColor(kColorButtonFace);
  const bool grey = face.red == face.green && face.green == face.blue;
  if (!grey || face.red <= 16) return face;
  return PadColor{int16_t(face.red - 16), int16_t(face.green - 16), int16_t(face.blue - 16)};
}

void SetPadSystemColor(TDrawPad* pad, int colorIndex, bool foreground) {
  if (!pad || colorIndex < 0 || colorIndex >= kSystemColorCount) return;
  const PadColor color = SystemPadColor(TSystemColor(colorIndex));
  if (foreground) pad->SetPenFgColor(color);
  else pad->SetPenBgColor(color);
}

void DrawButtonBevel(TDrawPad* pad, const Rect16& rect, uint8_t state, bool square, bool noInnerBevel,
                     bool pushButtonLook) {
  pad = PadOrPort(pad);
  if (!pad) return;
  const PadColor light = SystemPadColor(kColorButtonHighlight);
  const PadColor dark = SystemPadColor(kColorButtonShadow);
  const Rect16 ring = Inset(rect, 1);
  if (state == kButtonDown || state == kButtonMixed) {
    Ring(pad, ring, &dark, pushButtonLook ? nullptr : &light, square);
    if (!noInnerBevel && !pushButtonLook) Ring(pad, Inset(ring, 2), &dark, nullptr, square);
    return;
  }
  Ring(pad, ring, &light, &dark, square);
  if (!noInnerBevel) Ring(pad, Inset(ring, 2), &light, &dark, square);
}

void DrawButtonFace(const Rect16& rect, uint8_t state, bool square, bool noInnerBevel, bool pushButtonLook,
                    TDrawPad* pad) {
  const bool onPad = pad != nullptr;
  pad = PadOrPort(pad);
  if (!pad) return;
  if (pushButtonLook) {
    square = true;
    if (rect.bottom - rect.top >= kLeastInnerBevelSize && rect.right - rect.left >= kLeastInnerBevelSize)
      noInnerBevel = false;
  }
  TPenRecord saved;
  pad->GetPen(&saved);
  const PadColor frame = SystemPadColor(kColorWindowFrame);
  pad->SetPen(1, frame, SystemPadColor(kColorButtonFace), kSolidPen, 1);
  // Pads stroke the edges of the rectangle they are given: the outline
  // lies on the face's last row and column.
  const Rect16 outline{rect.top, rect.left, int16_t(rect.bottom - 1), int16_t(rect.right - 1)};
  if (square) pad->FrameRect(outline);
  else pad->FrameRoundRect(outline, kOutlineOval, kOutlineOval);
  Rect16 inside = Inset(rect, 1);
  if (onPad && square) inside = Rect16{int16_t(rect.top + 1), int16_t(rect.left + 1), rect.bottom, rect.right};
  PadColor fill = SystemPadColor(kColorButtonFace);
  if (!pushButtonLook && (state == kButtonDown || state == kButtonMixed)) fill = PressedFaceColor();
  pad->SetPenFgColor(fill);
  if (square) pad->FillRect(inside);
  else pad->FillRoundRect(inside, kFillOval, kFillOval);
  DrawButtonBevel(pad, rect, state, square, noInnerBevel, pushButtonLook);
  pad->SetPenRecord(saved);
}

void PlaceIcon(TDrawPad* pad, const Rect16& rect, TIconHolder* icon, uint8_t state, bool noInnerBevel,
               uint16_t alignment) {
  pad = PadOrPort(pad);
  if (!pad || !icon || !icon->icon || !PortTextHooks().drawIcon) return;
  const Rect16 face = Inset(rect, noInnerBevel ? 2 : 3);
  const int room = face.right - face.left - icon->width, height = face.bottom - face.top - icon->height;
  int h = face.left + room / 2, v = face.top + height / 2;
  if ((alignment & 3) == 2) h = face.left;
  else if ((alignment & 3) == 3) h = face.right - icon->width;
  if ((alignment & 12) == 8) v = face.top;
  else if ((alignment & 12) == 12) v = face.bottom - icon->height;
  if (state == kButtonDown) ++h, ++v;
  PortTextHooks().drawIcon(pad, icon->icon, h, v);
}

void DrawIconButton(TDrawPad* pad, const Rect16& rect, TIconHolder* icon, uint8_t state, bool square,
                    bool noInnerBevel) {
  pad = PadOrPort(pad);
  if (!pad) return;
  DrawButtonFace(rect, state, square, noInnerBevel, false, pad);
  if (!icon) return;
  // The icon stays inside the face.
  TRegion saved;
  pad->GetClipRgn(&saved);
  TRegion face;
  face.SetRect(Inset(rect, noInnerBevel ? 1 : 2));
  pad->SetClipRgn(&face);
  PlaceIcon(pad, rect, icon, state, noInnerBevel, 0);
  pad->SetClipRgn(&saved);
}
