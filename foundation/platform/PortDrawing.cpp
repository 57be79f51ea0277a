#include "foundation/platform/PortDrawing.h"

#include "drawing/drawpad/DrawPad.h"
#include "foundation/memory/HandleMemory.h"
#include "foundation/memory/QuickDrawGlobals.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <vector>

namespace {

// The classic defaults, 0x00BBGGRR.
constexpr uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
uint32_t gColors[kSystemColorCount] = {
    Rgb(105, 105, 105), Rgb(240, 240, 240), Rgb(255, 255, 255), Rgb(227, 227, 227), Rgb(160, 160, 160),
    Rgb(180, 180, 180), Rgb(153, 180, 209), Rgb(171, 171, 171), Rgb(0, 0, 0),       Rgb(0, 0, 0),
    Rgb(0, 0, 0),       Rgb(109, 109, 109), Rgb(0, 120, 215),   Rgb(255, 255, 255), Rgb(244, 247, 252),
    Rgb(191, 205, 219), Rgb(0, 0, 0),       Rgb(240, 240, 240), Rgb(0, 0, 0),       Rgb(200, 200, 200),
    Rgb(255, 255, 255), Rgb(100, 100, 100), Rgb(0, 0, 0)};

TDrawPad* gSharedPortDC = nullptr;
bool gOverride = false;
int16_t gOverrideSize = 0;

// The combo arrow: a 7 × 4 triangle in the middle of 13 × 13, rows of 2 bytes.
const uint8_t kComboArrow[kComboArrowHeight * 2] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0xC0, 0x0F, 0x80, 0x07, 0x00, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};

void Line(TDrawPad* pad, int h1, int v1, int h2, int v2) {
  pad->DPMoveTo(int16_t(h1), int16_t(v1));
  pad->DPLineTo(int16_t(h2), int16_t(v2), 0);
}

TDrawPad* PadOrPort(TDrawPad* pad) {
  if (pad) return pad;
  GrafPtr port = GetCurrentPort();
  return port ? port->pad : nullptr;
}

}  // namespace

TSystemColorHooks& SystemColorHooks() {
  static TSystemColorHooks hooks;
  return hooks;
}

void CacheSystemColors() {
  if (!SystemColorHooks().read) return;
  uint32_t colors[kSystemColorCount];
  std::copy(std::begin(gColors), std::end(gColors), colors);
  if (SystemColorHooks().read(colors)) std::copy(std::begin(colors), std::end(colors), gColors);
}

uint32_t SystemColor(TSystemColor which) {
  return which >= 0 && which < kSystemColorCount ? gColors[which] : 0;
}

PadColor SystemPadColor(TSystemColor which) {
  const uint32_t c = SystemColor(which);
  return PadColor{int16_t(c & 0xFF), int16_t((c >> 8) & 0xFF), int16_t((c >> 16) & 0xFF)};
}

void SetSharedPortDC(TDrawPad* pad) { gSharedPortDC = pad; }
TDrawPad* GetSharedPortDC() { return gSharedPortDC; }

TPortDC::TPortDC(bool, bool forceWindow) {
  fPort = GetCurrentPort();
  if (gSharedPortDC && !forceWindow) {
    fPad = gSharedPortDC;
    fShared = true;
  } else if (fPort) {
    fPad = fPort->pad;
  }
}

bool TPortDC::IsUsable() const {
  if (!fPad) return false;
  if (fShared) return gSharedPortDC == fPad;
  return GetCurrentPort() == fPort && fPort && fPort->pad == fPad;
}

void TPortDC::Release() {
  fPort = nullptr;
  fPad = nullptr;
  fShared = false;
}

void SetFontSizeOverride(bool on) { gOverride = on; }
void SetFontSizeOverrideSize(int16_t size) {
  if (size >= 0) gOverrideSize = size;
}
bool FontSizeOverride() { return gOverride; }
int16_t FontSizeOverrideSize() { return gOverrideSize; }

TPortTextHooks& PortTextHooks() {
  static TPortTextHooks hooks;
  return hooks;
}

TPortFontSpec CurrentPortFont() {
  TPortFontSpec spec;
  GrafPtr port = GetCurrentPort();
  if (port) {
    spec.font = port->txFont;
    spec.size = port->txSize;
    spec.face = port->txFace;
  }
  const bool systemFont = spec.font == 0 || spec.font == 1 || spec.font == 0x4000;
  if (systemFont && gOverride && gOverrideSize > 0) spec.overrideSize = gOverrideSize;
  return spec;
}

int GetStringWidth(ConstStr255Param text, bool messageFont) {
  if (!text || text[0] == 0 || !PortTextHooks().stringWidth) return 0;
  TPortFontSpec spec = CurrentPortFont();
  spec.messageFont = messageFont;
  return PortTextHooks().stringWidth(spec, reinterpret_cast<const char*>(text + 1), text[0]);
}

int GetStringWidthMessageFont(ConstStr255Param text) { return GetStringWidth(text, true); }

void GetPortFontInfo(FontInfo* info, bool inPoints) {
  if (!info) return;
  *info = FontInfo{};
  if (!GetCurrentPort() || !PortTextHooks().fontInfo) return;
  PortTextHooks().fontInfo(CurrentPortFont(), inPoints && !gOverride, info);
}

int16_t GetCharacterWidths(int16_t length, const char* text, int32_t numerator, int32_t denominator,
                           int32_t* widths, int32_t* bearings) {
  if (!text || length < 0 || !widths || !bearings) return -985;
  if (!PortTextHooks().characterWidths) return -984;
  double scale = 1.0;
  if (denominator >= 65536) scale = double(numerator >> 16) / double(denominator >> 16);
  std::vector<double> advances, lefts;
  try {
    advances.resize(size_t(length));
    lefts.resize(size_t(length));
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return -108;
  }
  if (length > 0 && !PortTextHooks().characterWidths(CurrentPortFont(), text, length, advances.data(), lefts.data()))
    return -982;
  auto clampF = [](double v) { return std::clamp(v, -double(FLT_MAX), double(FLT_MAX)); };
  for (int i = 0; i < length; ++i) {
    widths[i] = int32_t(std::clamp(clampF(advances[size_t(i)] * scale) * 16, -2147483647.0, 2147483647.0));
    bearings[i] = int32_t(std::clamp(clampF(lefts[size_t(i)] * scale) * 16, -2147483647.0, 2147483647.0));
  }
  return 0;
}

void ConvertPortPoint(Point16* point) { LocalToGlobal(point); }

void DrawPortString(ConstStr255Param text) {
  GrafPtr port = GetCurrentPort();
  if (!text || !port) return;
  const int length = text[0];
  const char* chars = reinterpret_cast<const char*>(text + 1);
  TPortDC dc(false, false);
  if (dc.IsUsable() && PortTextHooks().drawString && PortTextHooks().fontInfo) {
    FontInfo info;
    PortTextHooks().fontInfo(CurrentPortFont(), false, &info);
    const int h = port->pnLoc.h - port->portRect.left;
    const int v = port->pnLoc.v - port->portRect.top - info.ascent;
    const RGBColor fg = port->rgbFgColor;
    PortTextHooks().drawString(dc.Pad(), CurrentPortFont(), chars, length, h, v,
                               PadColor{int16_t(fg.red >> 8), int16_t(fg.green >> 8), int16_t(fg.blue >> 8)});
  }
  if (PortTextHooks().stringWidth)
    port->pnLoc.h = int16_t(port->pnLoc.h + PortTextHooks().stringWidth(CurrentPortFont(), chars, length));
}

void DrawPortStringAt(const char* text, Point16 at) {
  if (!text) return;
  MoveTo(at.h, at.v);
  Str255 pascal;
  const size_t n = std::min<size_t>(std::strlen(text), 255);
  pascal[0] = uint8_t(n);
  std::memcpy(pascal + 1, text, n);
  DrawPortString(pascal);
}

void TETextBox(const char* text, long length, const Rect16& box, int16_t justification) {
  GrafPtr port = GetCurrentPort();
  const TPortTextHooks& hooks = PortTextHooks();
  if (!text || length <= 0 || !port || box.IsEmpty() || !hooks.stringWidth || !hooks.drawString ||
      !hooks.fontInfo)
    return;
  TPortDC dc(false, false);
  if (!dc.IsUsable()) return;
  const TPortFontSpec font = CurrentPortFont();
  FontInfo info;
  hooks.fontInfo(font, false, &info);
  const int lineHeight = std::max(1, info.ascent + info.descent + info.leading);
  const int boxWidth = box.right - box.left;
  const RGBColor fg = port->rgbFgColor;
  const PadColor color{int16_t(fg.red >> 8), int16_t(fg.green >> 8), int16_t(fg.blue >> 8)};
  // The box is the clip while the lines are drawn.
  TRegion savedClip;
  savedClip.CopyFrom(port->clipRgn);
  TRegion boxRegion, clip;
  boxRegion.SetRect(box);
  clip.Intersect(savedClip, boxRegion);
  port->clipRgn.CopyFrom(clip);
  TRegion padClip(clip);
  padClip.Offset(-port->portRect.left, -port->portRect.top);
  dc.Pad()->SetClipRgn(&padClip);
  int top = box.top;
  long at = 0;
  while (at < length && top < box.bottom) {
    // The longest run of words that fits; a word wider than the box alone.
    long end = at, lastBreak = -1;
    while (end < length && text[end] != '\r' && text[end] != '\n') {
      if (text[end] == ' ') lastBreak = end;
      if (hooks.stringWidth(font, text + at, int(end - at + 1)) > boxWidth && end > at) break;
      ++end;
    }
    long lineEnd = end;
    if (end < length && text[end] != '\r' && text[end] != '\n' && lastBreak > at) lineEnd = lastBreak;
    const int width = hooks.stringWidth(font, text + at, int(lineEnd - at));
    int left = box.left;
    if (justification == 1) left = box.left + (boxWidth - width) / 2;
    else if (justification == -1) left = box.right - width;
    hooks.drawString(dc.Pad(), font, text + at, int(lineEnd - at), left - port->portRect.left,
                     top - port->portRect.top, color);
    top += lineHeight;
    at = lineEnd;
    // Past the break: one space, or one line end.
    if (at < length && (text[at] == ' ' || text[at] == '\r' || text[at] == '\n')) ++at;
  }
  port->clipRgn.CopyFrom(savedClip);
}

void FillPortRect(const Rect16& rect) {
  GrafPtr port = GetCurrentPort();
  if (!port) return;
  PenState saved;
  GetPenState(&saved);
  PenNormal();
  EraseRect(&rect);
  FrameRect(&rect);
  SetPenState(&saved);
}

Point16 AlignedIconOrigin(const Rect16& rect, int alignment, int16_t width, int16_t height) {
  Point16 at{rect.top, rect.left};
  if ((alignment & 3) == 3) {
    at.v = int16_t(rect.bottom - height);
  } else if (alignment & 1) {
    at.v = int16_t(rect.top + (rect.bottom - rect.top - height) / 2);
  } else if ((alignment & 12) == 12) {
    at.h = int16_t(rect.right - width);
  } else if (alignment & 4) {
    at.h = int16_t(rect.left + (rect.right - rect.left - width) / 2);
  }
  return at;
}

int DrawIconAligned(const Rect16& rect, int alignment, TIconHolder* icon, bool forceWindow) {
  if (!icon || !icon->icon || !PortTextHooks().drawIcon) return -1;
  TPortDC dc(false, forceWindow);
  if (!dc.IsUsable()) return -1;
  const Point16 at = AlignedIconOrigin(rect, alignment, icon->width, icon->height);
  const int dh = dc.Port() && !GetSharedPortDC() ? dc.Port()->portRect.left : 0;
  const int dv = dc.Port() && !GetSharedPortDC() ? dc.Port()->portRect.top : 0;
  PortTextHooks().drawIcon(dc.Pad(), icon->icon, at.h - dh, at.v - dv);
  return 0;
}

int DrawIconResourceAligned(const Rect16& rect, int alignment, int16_t iconId, bool forceWindow) {
  TIconHolder* holder = nullptr;
  if (!LoadImageResource(&holder, iconId, int16_t(rect.right - rect.left), int16_t(rect.bottom - rect.top), true))
    return -1;
  const int result = DrawIconAligned(rect, alignment, holder, forceWindow);
  ReleaseSharedIconRef(&holder);
  return result;
}

bool GetPopupArrowLayout(const Rect16& rect, Rect16* textRect, Rect16* arrowRect) {
  if (rect.right - rect.left < kComboArrowWidth + 14) return false;
  if (arrowRect) *arrowRect = Rect16{rect.top, int16_t(rect.right - kComboArrowWidth - 4), rect.bottom, rect.right};
  if (textRect)
    *textRect = Rect16{int16_t(rect.top + 3), int16_t(rect.left + 3), int16_t(rect.bottom - 3),
                       int16_t(rect.right - kComboArrowWidth - 9)};
  return true;
}

void DrawPopupButton(TDrawPad* pad, const Rect16& rect, bool pressed) {
  pad = PadOrPort(pad);
  if (!pad || rect.IsEmpty()) return;
  TPenRecord savedPen;
  pad->GetPen(&savedPen);
  const int16_t savedMode = pad->GetTransferMode();
  pad->SetTransferMode(0);
  // 1. The face, framed in the button-text colour.
  pad->SetPen(1, SystemPadColor(kColorButtonFace), SystemPadColor(kColorButtonFace), 2, 1);
  pad->FillRect(rect);
  pad->SetPenFgColor(SystemPadColor(kColorButtonText));
  pad->FrameRect(rect);
  // 2. The arrow, centred, one pixel right when pressed and one up when released.
  const int cx = rect.left + (rect.right - rect.left - kComboArrowWidth) / 2 + (pressed ? 1 : 0);
  const int cy = rect.top + (rect.bottom - rect.top - kComboArrowHeight) / 2 - (pressed ? 0 : 1);
  const TColorTableEntry table[2] = {{0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0}};
  pad->BlitBits(kComboArrow, 1, kComboArrowWidth, kComboArrowHeight, 2, table, 2,
                Rect32{0, 0, kComboArrowHeight, kComboArrowWidth},
                Rect32{cy, cx, cy + kComboArrowHeight, cx + kComboArrowWidth}, 0, 2, false);
  // 3. The edges.
  const int left = rect.left, top = rect.top, right = rect.right - 1, bottom = rect.bottom - 1;
  if (pressed) {
    pad->SetPenFgColor(SystemPadColor(kColorButtonShadow));
    Line(pad, left + 1, bottom - 1, left + 1, top + 1);
    Line(pad, left + 1, top + 1, right, top + 1);
  } else {
    pad->SetPenFgColor(SystemPadColor(kColorButtonHighlight));
    Line(pad, left + 1, bottom - 2, left + 1, top + 1);
    Line(pad, left + 1, top + 1, right - 1, top + 1);
    pad->SetPenFgColor(SystemPadColor(kColorButtonShadow));
    Line(pad, left + 1, bottom - 1, right - 1, bottom - 1);
    Line(pad, right - 1, bottom - 1, right - 1, top);
    Line(pad, left + 2, bottom - 2, right - 2, bottom - 2);
    Line(pad, right - 2, bottom - 2, right - 2, top + 1);
  }
  pad->SetTransferMode(savedMode);
  pad->SetPenRecord(savedPen);
}

void DrawSunkenField(TDrawPad* pad, const Rect16& rect, bool highlighted) {
  pad = PadOrPort(pad);
  if (!pad) return;
  TPenRecord savedPen;
  pad->GetPen(&savedPen);
  const Rect16 outer{int16_t(rect.top - 3), int16_t(rect.left - 3), int16_t(rect.bottom + 3),
                     int16_t(rect.right + 3)};
  // A two-pixel sunken edge: shadow and dark shadow at the top left, light
  // and highlight at the bottom right.
  const int l = outer.left, t = outer.top, r = outer.right - 1, b = outer.bottom - 1;
  auto edge = [&](int inset, TSystemColor topLeft, TSystemColor bottomRight) {
    pad->SetPen(1, SystemPadColor(topLeft), SystemPadColor(topLeft), 2, 1);
    Line(pad, l + inset, b - inset, l + inset, t + inset);
    Line(pad, l + inset, t + inset, r - inset, t + inset);
    pad->SetPenFgColor(SystemPadColor(bottomRight));
    Line(pad, l + inset, b - inset, r - inset, b - inset);
    Line(pad, r - inset, b - inset, r - inset, t + inset);
  };
  edge(0, kColorButtonShadow, kColorButtonHighlight);
  edge(1, kColor3DDarkShadow, kColor3DLight);
  const Rect16 inner{int16_t(outer.top + 2), int16_t(outer.left + 2), int16_t(outer.bottom - 2),
                     int16_t(outer.right - 2)};
  if (highlighted) {
    const Rect16 lit{int16_t(inner.top + 1), int16_t(inner.left + 1), int16_t(inner.bottom - 1),
                     int16_t(inner.right - 1)};
    pad->SetPen(1, SystemPadColor(kColorHighlight), SystemPadColor(kColorHighlight), 2, 1);
    pad->FillRect(lit);
  } else {
    pad->SetPen(1, SystemPadColor(kColorWindow), SystemPadColor(kColorWindow), 2, 1);
    pad->FillRect(inner);
  }
  pad->SetPenRecord(savedPen);
}

WinRect MacRectToRect(const Rect16& r) { return WinRect{r.left, r.top, r.right, r.bottom}; }

Rect16 RectToMacRect(const WinRect& r) {
  return Rect16{int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)};
}
