#include "foundation/platform/PortBridge.h"

#include "drawing/drawpad/DrawPad.h"
#include "foundation/memory/QuickDrawGlobals.h"
#include "foundation/platform/PortDrawing.h"

#include <algorithm>
#include <new>

struct TRegionTag {
  TRegion region;
};

TPortTag* NewWindowPort(int16_t width, int16_t height) {
  GWorldPtr world = nullptr;
  const Rect16 bounds{0, 0, std::max<int16_t>(height, 1), std::max<int16_t>(width, 1)};
  return NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) == noErr ? world : nullptr;
}

void DisposeWindowPort(TPortTag* port) {
  GrafPtr current = nullptr;
  GetPort(&current);
  DisposeGWorld(port);
  if (current == port) SetPort(nullptr);
}

bool ResizeWindowPort(TPortTag* port, int16_t width, int16_t height) {
  if (!port) return false;
  width = std::max<int16_t>(width, 1);
  height = std::max<int16_t>(height, 1);
  if (port->pad && port->portRect.right - port->portRect.left == width &&
      port->portRect.bottom - port->portRect.top == height)
    return true;  // the same size: the pixels stay
  TPortTag* fresh = NewWindowPort(width, height);
  if (!fresh) return false;
  // The pad moves over; the port keeps its state, origin and position.
  TDrawPad* pad = fresh->pad;
  fresh->pad = nullptr;
  fresh->ownsPad = false;
  DisposeGWorld(fresh);
  AttachPortPad(port, nullptr);
  if (port->ownsPad) delete port->pad;
  port->pad = pad;
  port->ownsPad = true;
  port->portRect.bottom = int16_t(port->portRect.top + std::max<int16_t>(height, 1));
  port->portRect.right = int16_t(port->portRect.left + std::max<int16_t>(width, 1));
  port->visRgn.SetRect(port->portRect);
  return true;
}

TDrawPad* WindowPortPad(TPortTag* port) { return PortPad(port); }

TPortTag* BridgeGetPort() {
  GrafPtr port = nullptr;
  GetPort(&port);
  return port;
}
void BridgeSetPort(TPortTag* port) { SetPort(port); }

void BridgeSetPortOrigin(TPortTag* port, int16_t h, int16_t v) {
  if (!port) return;
  GrafPtr saved = nullptr;
  GetPort(&saved);
  SetPort(port);
  SetOrigin(h, v);
  SetPort(saved);
}

void BridgeSetPortGlobalPosition(TPortTag* port, Point16 topLeft) { SetPortGlobalPosition(port, topLeft); }

Point16 BridgeGlobalToLocal(Point16 point) {
  GlobalToLocal(&point);
  return point;
}

TRegionTag* BridgeSaveClipAndClipTo(const Rect16& rect) {
  if (!BridgeGetPort()) return nullptr;
  auto* saved = new (std::nothrow) TRegionTag;
  if (!saved) return nullptr;
  GetClip(&saved->region);
  ClipRect(&rect);
  return saved;
}

void BridgeRestoreClip(TRegionTag* saved) {
  if (!saved) return;
  SetClip(&saved->region);
  delete saved;
}

TRegionTag* BridgeNewRectRegion(const Rect16& rect) {
  auto* region = new (std::nothrow) TRegionTag;
  if (region && !rect.IsEmpty()) region->region.SetRect(rect);
  return region;
}

void BridgeDisposeRegion(TRegionTag* region) { delete region; }

bool BridgeUpdateRegionIntersects(TPortTag* port, const Rect16& rect) {
  return port && port->updateRgn.ContainsRect(rect.left, rect.top, rect.right, rect.bottom);
}

void BridgeFrameFocusRect(const Rect16& rect, bool on, uint16_t red, uint16_t green, uint16_t blue) {
  GrafPtr port = BridgeGetPort();
  if (!port) return;
  PenState pen;
  GetPenState(&pen);
  RGBColor fore, back;
  GetForeColor(&fore);
  GetBackColor(&back);
  PenNormal();
  if (on) {
    Pattern gray;
    for (int i = 0; i < 8; ++i) gray.pat[i] = (i & 1) ? 0x55 : 0xAA;
    const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&black);
    RGBBackColor(&white);
    PenPat(&gray);
  } else {
    const RGBColor erase{red, green, blue};
    RGBForeColor(&erase);
  }
  FrameRect(&rect);
  SetPenState(&pen);
  RGBForeColor(&fore);
  RGBBackColor(&back);
}

void BridgePaintRect(const Rect16& rect) { PaintRect(&rect); }

void BridgeButtonFaceColor(uint8_t* red, uint8_t* green, uint8_t* blue) {
  const PadColor c = SystemPadColor(kColorButtonFace);
  if (red) *red = uint8_t(c.red);
  if (green) *green = uint8_t(c.green);
  if (blue) *blue = uint8_t(c.blue);
}

void BridgeInvalidateWindowRect(TPortTag* port, const Rect16& rect) { InvalidateWindowRect(port, &rect); }

void BridgeSetPortAssociation(TPortTag* (*associate)(TNativeWindowTag* window)) {
  QuickDrawHooks().associatePort = associate;
}
