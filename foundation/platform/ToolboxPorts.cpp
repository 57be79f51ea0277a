#include "foundation/platform/ToolboxPorts.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/drawpad/DrawPadFactory.h"

#include <algorithm>
#include <climits>

struct TGDeviceTag {
  int16_t depth = 32;
};

namespace {

TGDeviceTag gMainDevice;
GrafPtr gCurrentPort = nullptr;
GDHandle gCurrentDevice = &gMainDevice;

constexpr int16_t kColorPortFlags = int16_t(0xC000);

PadColor PadColorOf(const RGBColor& c) { return PadColor{int16_t(c.red >> 8), int16_t(c.green >> 8), int16_t(c.blue >> 8)}; }

Pattern8 Pattern8Of(const Pattern& p) {
  Pattern8 out;
  std::copy(std::begin(p.pat), std::end(p.pat), out.rows);
  return out;
}

// The pad's transfer mode for a pattern or source mode of the port: the
// pad combines colours, so the modes that set, toggle or clear pixels under
// the pattern's set bits become raster operations on black and white.
int16_t PadModeFor(int16_t mode) {
  switch (mode & 3) {
    case 1: return 1;  // or: the set bits darken, the clear bits leave the pixels
    case 2: return 2;  // xor: the set bits invert
    case 3: return 3;  // bic: the set bits clear to white
    default: return 0;
  }
}

Rect16 ToPad(GrafPtr port, const Rect16& r) {
  const int dh = -port->portRect.left, dv = -port->portRect.top;
  auto clamp = [](int v) { return int16_t(std::clamp(v, int(INT16_MIN), int(INT16_MAX))); };
  return Rect16{clamp(r.top + dv), clamp(r.left + dh), clamp(r.bottom + dv), clamp(r.right + dh)};
}

// The pad of the current port, with the port's clip, colours and pen set;
// null when there is nothing to draw into.
TDrawPad* Prepare(GrafPtr port, const Pattern& pattern, int16_t mode) {
  if (!port || !port->pad) return nullptr;
  TDrawPad* pad = port->pad;
  TRegion clip, bounds;
  bounds.SetRect(port->portRect);
  clip.Intersect(port->clipRgn, bounds);
  clip.Offset(-port->portRect.left, -port->portRect.top);
  pad->SetClipRgn(&clip);
  pad->SetPen(1, PadColorOf(port->rgbFgColor), PadColorOf(port->rgbBkColor), 2, 1);
  pad->SetPenPat(Pattern8Of(pattern));
  pad->SetTransferMode(PadModeFor(mode));
  return pad;
}

Pattern BlackPattern() {
  Pattern p;
  std::fill(std::begin(p.pat), std::end(p.pat), uint8_t(0xFF));
  return p;
}

void ResetPortState(GrafPtr port) {
  TDrawPad* pad = port->pad;
  const bool owns = port->ownsPad;
  *port = TPortTag{};
  port->pad = pad;
  port->ownsPad = owns;
  port->rowBytes = kColorPortFlags;
  port->pnPat = BlackPattern();
  port->fillPat = BlackPattern();
  port->clipRgn.SetRect(INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX);
  port->open = true;
}

}  // namespace

GDHandle GetMainDevice() { return &gMainDevice; }

void GetPort(GrafPtr* port) {
  if (port) *port = gCurrentPort;
}
void SetPort(GrafPtr port) { gCurrentPort = port; }

void GetGWorld(CGrafPtr* port, GDHandle* device) {
  if (port) *port = gCurrentPort;
  if (device) *device = gCurrentDevice;
}
void SetGWorld(CGrafPtr port, GDHandle device) {
  gCurrentPort = port;
  gCurrentDevice = device ? device : &gMainDevice;
}

void OpenCPort(CGrafPtr port) {
  if (!port) return;
  *port = TPortTag{};
  ResetPortState(port);
  gCurrentPort = port;
}

void CloseCPort(CGrafPtr port) {
  if (!port) return;
  if (port->ownsPad) delete port->pad;
  port->pad = nullptr;
  port->ownsPad = false;
  port->open = false;
  if (gCurrentPort == port) gCurrentPort = nullptr;
}

OSErr NewGWorld(GWorldPtr* world, int16_t depth, const Rect16* bounds, void*, GDHandle, uint32_t) {
  if (!world) return paramErr;
  *world = nullptr;
  if (!bounds || bounds->IsEmpty()) return paramErr;
  if (depth == 0) depth = gMainDevice.depth;
  if (depth != 1 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return paramErr;
  const Rect32 padBounds{0, 0, int32_t(bounds->bottom) - bounds->top, int32_t(bounds->right) - bounds->left};
  TDrawPad* pad = NewDrawPad(padBounds, 32, true, kPadKindGDI);
  if (!pad) return memFullErr;
  auto* port = new (std::nothrow) TPortTag;
  if (!port) {
    delete pad;
    return memFullErr;
  }
  GrafPtr saved = gCurrentPort;
  OpenCPort(port);
  gCurrentPort = saved;
  port->pad = pad;
  port->ownsPad = true;
  port->portRect = *bounds;
  port->pixelSize = depth;
  port->visRgn.SetRect(*bounds);
  pad->SetPen(1, kPadWhite, kPadWhite, 2, 1);
  pad->EraseRect(Rect16{0, 0, int16_t(padBounds.bottom), int16_t(padBounds.right)});
  *world = port;
  return noErr;
}

void DisposeGWorld(GWorldPtr world) {
  if (!world) return;
  CloseCPort(world);
  delete world;
}

void AttachPortPad(GrafPtr port, TDrawPad* pad) {
  if (!port) return;
  if (port->ownsPad && port->pad != pad) delete port->pad;
  port->pad = pad;
  port->ownsPad = false;
}
TDrawPad* PortPad(GrafPtr port) { return port ? port->pad : nullptr; }

void SetOrigin(int16_t h, int16_t v) {
  GrafPtr port = gCurrentPort;
  if (!port) return;
  const int dh = h - port->portRect.left, dv = v - port->portRect.top;
  port->portRect = Rect16{v, h, int16_t(port->portRect.bottom + dv), int16_t(port->portRect.right + dh)};
  port->visRgn.Offset(dh, dv);
}

void LocalToGlobal(Point16* point) {
  if (!point || !gCurrentPort) return;
  point->h = int16_t(point->h - gCurrentPort->portRect.left + gCurrentPort->globalTopLeft.h);
  point->v = int16_t(point->v - gCurrentPort->portRect.top + gCurrentPort->globalTopLeft.v);
}
void GlobalToLocal(Point16* point) {
  if (!point || !gCurrentPort) return;
  point->h = int16_t(point->h + gCurrentPort->portRect.left - gCurrentPort->globalTopLeft.h);
  point->v = int16_t(point->v + gCurrentPort->portRect.top - gCurrentPort->globalTopLeft.v);
}
void SetPortGlobalPosition(GrafPtr port, Point16 topLeft) {
  if (port) port->globalTopLeft = topLeft;
}

void GetPenState(PenState* state) {
  if (!state || !gCurrentPort) return;
  *state = PenState{gCurrentPort->pnLoc, gCurrentPort->pnSize, gCurrentPort->pnMode, gCurrentPort->pnPat};
}
void SetPenState(const PenState* state) {
  if (!state || !gCurrentPort) return;
  gCurrentPort->pnLoc = state->pnLoc;
  gCurrentPort->pnSize = state->pnSize;
  gCurrentPort->pnMode = state->pnMode;
  gCurrentPort->pnPat = state->pnPat;
}
void PenMode(int16_t mode) {
  if (gCurrentPort) gCurrentPort->pnMode = mode;
}
void PenPat(const Pattern* pattern) {
  if (gCurrentPort && pattern) gCurrentPort->pnPat = *pattern;
}
void PenSize(int16_t width, int16_t height) {
  if (gCurrentPort) gCurrentPort->pnSize = Point16{height, width};
}
void PenNormal() {
  if (!gCurrentPort) return;
  gCurrentPort->pnSize = Point16{1, 1};
  gCurrentPort->pnMode = patCopy;
  gCurrentPort->pnPat = BlackPattern();
}
void MoveTo(int16_t h, int16_t v) {
  if (gCurrentPort) gCurrentPort->pnLoc = Point16{v, h};
}

// A line is drawn as the toolbox does: the pen's rectangle dragged from the
// pen location to the point, one pixel at a time along the longer axis.
void LineTo(int16_t h, int16_t v) {
  GrafPtr port = gCurrentPort;
  if (!port) return;
  const Point16 from = port->pnLoc;
  port->pnLoc = Point16{v, h};
  if (port->pnSize.h <= 0 || port->pnSize.v <= 0) return;
  TDrawPad* pad = Prepare(port, port->pnPat, port->pnMode);
  if (!pad) return;
  const int dx = h - from.h, dy = v - from.v;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  TRegion shape;
  for (int i = 0; i <= steps; ++i) {
    const int x = from.h + (steps ? (dx * i + (dx >= 0 ? steps / 2 : -steps / 2)) / steps : 0);
    const int y = from.v + (steps ? (dy * i + (dy >= 0 ? steps / 2 : -steps / 2)) / steps : 0);
    TRegion dot, sum;
    dot.SetRect(x, y, x + port->pnSize.h, y + port->pnSize.v);
    sum.Union(shape, dot);
    shape.CopyFrom(sum);
  }
  for (const Rect32& r : shape.Rects())
    pad->FillRect(ToPad(port, Rect16{int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)}));
}

void GetForeColor(RGBColor* color) {
  if (color && gCurrentPort) *color = gCurrentPort->rgbFgColor;
}
void GetBackColor(RGBColor* color) {
  if (color && gCurrentPort) *color = gCurrentPort->rgbBkColor;
}
void RGBForeColor(const RGBColor* color) {
  if (color && gCurrentPort) gCurrentPort->rgbFgColor = *color;
}
void RGBBackColor(const RGBColor* color) {
  if (color && gCurrentPort) gCurrentPort->rgbBkColor = *color;
}

void TextFont(int16_t font) {
  if (gCurrentPort) gCurrentPort->txFont = font;
}
void TextFace(uint8_t face) {
  if (gCurrentPort) gCurrentPort->txFace = face;
}
void TextMode(int16_t mode) {
  if (gCurrentPort) gCurrentPort->txMode = mode;
}
void TextSize(int16_t size) {
  if (gCurrentPort) gCurrentPort->txSize = size;
}

RgnHandle NewRgn() { return new (std::nothrow) TRegion; }
void DisposeRgn(RgnHandle rgn) { delete rgn; }
void CopyRgn(RgnHandle from, RgnHandle to) {
  if (from && to && from != to) to->CopyFrom(*from);
}
void RectRgn(RgnHandle rgn, const Rect16* rect) {
  if (!rgn || !rect) return;
  if (rect->IsEmpty()) rgn->SetEmpty();
  else rgn->SetRect(*rect);
}
void GetClip(RgnHandle out) {
  if (out && gCurrentPort) out->CopyFrom(gCurrentPort->clipRgn);
}
void SetClip(RgnHandle rgn) {
  if (rgn && gCurrentPort) gCurrentPort->clipRgn.CopyFrom(*rgn);
}
void ClipRect(const Rect16* rect) {
  if (rect && gCurrentPort) RectRgn(&gCurrentPort->clipRgn, rect);
}
void InvalRect(const Rect16* rect) {
  if (!rect || rect->IsEmpty() || !gCurrentPort) return;
  TRegion r, sum;
  r.SetRect(*rect);
  sum.Union(gCurrentPort->updateRgn, r);
  gCurrentPort->updateRgn.CopyFrom(sum);
}

void PaintRect(const Rect16* rect) {
  if (!rect || !gCurrentPort) return;
  if (TDrawPad* pad = Prepare(gCurrentPort, gCurrentPort->pnPat, gCurrentPort->pnMode))
    pad->FillRect(ToPad(gCurrentPort, *rect));
}
void FillRect(const Rect16* rect, const Pattern* pattern) {
  if (!rect || !pattern || !gCurrentPort) return;
  if (TDrawPad* pad = Prepare(gCurrentPort, *pattern, patCopy)) pad->FillRect(ToPad(gCurrentPort, *rect));
}
void EraseRect(const Rect16* rect) {
  if (!rect || !gCurrentPort) return;
  Pattern clear;  // all background
  if (TDrawPad* pad = Prepare(gCurrentPort, clear, patCopy)) pad->FillRect(ToPad(gCurrentPort, *rect));
}
void InvertRect(const Rect16* rect) {
  if (!rect || !gCurrentPort) return;
  if (TDrawPad* pad = Prepare(gCurrentPort, BlackPattern(), patXor)) pad->FillRect(ToPad(gCurrentPort, *rect));
}
void FrameRect(const Rect16* rect) {
  if (!rect || rect->IsEmpty() || !gCurrentPort) return;
  GrafPtr port = gCurrentPort;
  TDrawPad* pad = Prepare(port, port->pnPat, port->pnMode);
  if (!pad) return;
  // Four bands of the pen's size inside the rectangle.
  const int16_t w = port->pnSize.h, h = port->pnSize.v;
  if (w <= 0 || h <= 0) return;
  const Rect16& r = *rect;
  const Rect16 bands[4] = {{r.top, r.left, int16_t(std::min<int>(r.top + h, r.bottom)), r.right},
                           {int16_t(std::max<int>(r.bottom - h, r.top)), r.left, r.bottom, r.right},
                           {r.top, r.left, r.bottom, int16_t(std::min<int>(r.left + w, r.right))},
                           {r.top, int16_t(std::max<int>(r.right - w, r.left)), r.bottom, r.right}};
  if (PadModeFor(port->pnMode) == 2) {
    // Toggling twice would undo the corners: toggle the union once.
    TRegion all;
    for (const Rect16& b : bands) {
      TRegion one, sum;
      one.SetRect(b);
      sum.Union(all, one);
      all.CopyFrom(sum);
    }
    for (const Rect32& b : all.Rects())
      pad->FillRect(ToPad(port, Rect16{int16_t(b.top), int16_t(b.left), int16_t(b.bottom), int16_t(b.right)}));
    return;
  }
  for (const Rect16& b : bands) pad->FillRect(ToPad(port, b));
}
void PaintRoundRect(const Rect16* rect, int16_t ovalWidth, int16_t ovalHeight) {
  if (!rect || !gCurrentPort) return;
  if (TDrawPad* pad = Prepare(gCurrentPort, gCurrentPort->pnPat, gCurrentPort->pnMode))
    pad->FillRoundRect(ToPad(gCurrentPort, *rect), ovalWidth, ovalHeight);
}
void FrameRoundRect(const Rect16* rect, int16_t ovalWidth, int16_t ovalHeight) {
  if (!rect || rect->IsEmpty() || !gCurrentPort) return;
  GrafPtr port = gCurrentPort;
  if (port->pnSize.h <= 0 || port->pnSize.v <= 0) return;
  TDrawPad* pad = Prepare(port, port->pnPat, port->pnMode);
  if (!pad) return;
  // The pen lies inside the rectangle: one-pixel frames inset step by step,
  // each stroked on the edges of its last row and column.
  Rect16 outer = ToPad(port, *rect);
  outer.bottom = int16_t(outer.bottom - 1);
  outer.right = int16_t(outer.right - 1);
  const int steps = std::min<int>({port->pnSize.h, port->pnSize.v, (outer.bottom - outer.top + 2) / 2,
                                   (outer.right - outer.left + 2) / 2});
  for (int i = 0; i < steps; ++i) {
    const Rect16 r{int16_t(outer.top + i), int16_t(outer.left + i), int16_t(outer.bottom - i), int16_t(outer.right - i)};
    pad->FrameRoundRect(r, int16_t(std::max(ovalWidth - 2 * i, 0)), int16_t(std::max(ovalHeight - 2 * i, 0)));
  }
}
void FillRoundRect(const Rect16* rect, int16_t ovalWidth, int16_t ovalHeight, const Pattern* pattern) {
  if (!rect || !pattern || !gCurrentPort) return;
  if (TDrawPad* pad = Prepare(gCurrentPort, *pattern, patCopy))
    pad->FillRoundRect(ToPad(gCurrentPort, *rect), ovalWidth, ovalHeight);
}
void InvertRoundRect(const Rect16* rect, int16_t ovalWidth, int16_t ovalHeight) {
  if (!rect || !gCurrentPort) return;
  if (TDrawPad* pad = Prepare(gCurrentPort, BlackPattern(), patXor))
    pad->FillRoundRect(ToPad(gCurrentPort, *rect), ovalWidth, ovalHeight);
}

void CopyBits(const BitMap* source, GrafPtr destination, const Rect16* sourceRect, const Rect16* destinationRect,
              int16_t mode, RgnHandle) {
  if (!source || !source->baseAddr || !destination || !sourceRect || !destinationRect) return;
  const Rect16& b = source->bounds;
  const int width = b.right - b.left, height = b.bottom - b.top;
  if (width <= 0 || height <= 0 || source->rowBytes < (width + 7) / 8) return;
  Rect16 src;
  src.top = std::max(sourceRect->top, b.top);
  src.left = std::max(sourceRect->left, b.left);
  src.bottom = std::min(sourceRect->bottom, b.bottom);
  src.right = std::min(sourceRect->right, b.right);
  if (src.IsEmpty() || destinationRect->IsEmpty()) return;
  // The destination shrinks with the cut source, keeping the scale.
  const double sx = double(destinationRect->right - destinationRect->left) / (sourceRect->right - sourceRect->left);
  const double sy = double(destinationRect->bottom - destinationRect->top) / (sourceRect->bottom - sourceRect->top);
  Rect16 dst;
  dst.left = int16_t(destinationRect->left + (src.left - sourceRect->left) * sx);
  dst.top = int16_t(destinationRect->top + (src.top - sourceRect->top) * sy);
  dst.right = int16_t(destinationRect->left + (src.right - sourceRect->left) * sx);
  dst.bottom = int16_t(destinationRect->top + (src.bottom - sourceRect->top) * sy);
  Pattern none;
  TDrawPad* pad = Prepare(destination, none, srcCopy);
  if (!pad) return;
  // Set bits take the foreground colour, clear ones the background; the
  // source modes pick which of them reach the destination.
  const RGBColor fg = destination->rgbFgColor, bg = destination->rgbBkColor;
  const bool invertSource = mode >= notSrcCopy && mode <= notSrcBic;
  TColorTableEntry table[2];
  table[invertSource ? 1 : 0] = TColorTableEntry{bg.red, bg.green, bg.blue};
  table[invertSource ? 0 : 1] = TColorTableEntry{fg.red, fg.green, fg.blue};
  int16_t padMode = 0;
  switch (mode & 3) {
    case 1:  // or: clear bits leave the destination
      table[invertSource ? 1 : 0] = TColorTableEntry{0xFFFF, 0xFFFF, 0xFFFF};
      padMode = 2;  // AND with white keeps the destination
      break;
    case 2:  // xor: set bits invert the destination
      table[invertSource ? 1 : 0] = TColorTableEntry{0, 0, 0};
      table[invertSource ? 0 : 1] = TColorTableEntry{0xFFFF, 0xFFFF, 0xFFFF};
      padMode = 7;
      break;
    case 3:  // bic: set bits clear to the background (white)
      table[invertSource ? 1 : 0] = TColorTableEntry{0xFFFF, 0xFFFF, 0xFFFF};
      table[invertSource ? 0 : 1] = TColorTableEntry{0, 0, 0};
      padMode = 4;  // NOT source OR destination
      break;
    default: break;
  }
  const Rect16 target = ToPad(destination, dst);
  pad->BlitBits(source->baseAddr, 1, width, height, source->rowBytes, table, 2,
                Rect32{src.top - b.top, src.left - b.left, src.bottom - b.top, src.right - b.left},
                Rect32{target.top, target.left, target.bottom, target.right}, 0, padMode, false);
}
