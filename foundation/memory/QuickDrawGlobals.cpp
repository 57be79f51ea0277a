#include "foundation/memory/QuickDrawGlobals.h"

#include "foundation/memory/HandleMemory.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <algorithm>

#include <cstdlib>
#include <cstring>

namespace {

TQuickDrawGlobals gGlobals;

Pattern Repeat(uint8_t a, uint8_t b) {
  Pattern p;
  for (int i = 0; i < 8; ++i) p.pat[i] = (i & 1) ? b : a;
  return p;
}

// The block of a handle when it holds at least `need` bytes.
char* FieldBlock(Handle h, long need) {
  if (!h || GetLiveHandleSize(h) < need || !*h) return nullptr;
  return *h;
}

int16_t ReadShort(Handle h, long offset) {
  char* p = FieldBlock(h, offset + 2);
  if (!p) return 0;
  int16_t v;
  std::memcpy(&v, p + offset, 2);
  return v;
}

void WriteShort(Handle h, long offset, int16_t v) {
  if (char* p = FieldBlock(h, offset + 2)) std::memcpy(p + offset, &v, 2);
}

}  // namespace

TQuickDrawHooks& QuickDrawHooks() {
  static TQuickDrawHooks hooks;
  return hooks;
}

void InitQuickDrawGlobals(GrafPtr fallback) {
  GrafPtr keep = fallback ? fallback : gGlobals.fallbackPort;
  gGlobals = TQuickDrawGlobals{};
  gGlobals.randSeed = std::rand();
  int32_t width = 0, height = 0;
  if (QuickDrawHooks().screenSize && QuickDrawHooks().screenSize(&width, &height)) {
    gGlobals.screenBits.bounds = Rect16{0, 0, int16_t(std::min(height, 32767)), int16_t(std::min(width, 32767))};
  }
  if (Handle cursor = GetResource(FourCharCode("CURS"), kArrowCursorId)) {
    if (GetLiveHandleSize(cursor) >= long(sizeof(Cursor))) {
      // The resource is big-endian: image, mask, hot point (v, h).
      const auto* b = reinterpret_cast<const uint8_t*>(*cursor);
      for (int i = 0; i < 16; ++i) {
        gGlobals.arrow.data[i] = uint16_t(b[2 * i] << 8 | b[2 * i + 1]);
        gGlobals.arrow.mask[i] = uint16_t(b[32 + 2 * i] << 8 | b[33 + 2 * i]);
      }
      gGlobals.arrow.hotSpot = Point16{int16_t(b[64] << 8 | b[65]), int16_t(b[66] << 8 | b[67])};
    }
    ReleaseResource(cursor);
  }
  gGlobals.dkGray = Repeat(0x77, 0xDD);
  gGlobals.ltGray = Repeat(0x88, 0x22);
  gGlobals.gray = Repeat(0xAA, 0x55);
  gGlobals.black = Repeat(0xFF, 0xFF);
  gGlobals.white = Repeat(0x00, 0x00);
  gGlobals.fallbackPort = keep;
}

void InitQuickDrawForWindow(TNativeWindowTag* window) {
  if (!window || !QuickDrawHooks().associatePort) return;
  if (GrafPtr port = QuickDrawHooks().associatePort(window)) InitQuickDrawGlobals(port);
}

const TQuickDrawGlobals& QuickDrawGlobals() { return gGlobals; }

int32_t GetQDRandSeed() { return gGlobals.randSeed; }
void GetQDScreenBits(BitMap* out) {
  if (out) *out = gGlobals.screenBits;
}
void GetQDArrow(Cursor* out) {
  if (out) *out = gGlobals.arrow;
}
void GetQDDarkGray(Pattern* out) {
  if (out) *out = gGlobals.dkGray;
}
void GetQDLightGray(Pattern* out) {
  if (out) *out = gGlobals.ltGray;
}
void GetQDGray(Pattern* out) {
  if (out) *out = gGlobals.gray;
}
void GetQDBlack(Pattern* out) {
  if (out) *out = gGlobals.black;
}
void GetQDWhite(Pattern* out) {
  if (out) *out = gGlobals.white;
}

GrafPtr GetCurrentPort() {
  GrafPtr port = nullptr;
  GetPort(&port);
  return port ? port : gGlobals.fallbackPort;
}

GrafPtr CreateNewPort() {
  Ptr block = NewPointerChecked(long(sizeof(TPortTag)));
  if (!block) return nullptr;
  auto* port = new (block) TPortTag;
  OpenCPort(port);
  return port;
}

void DisposePort(GrafPtr port) {
  if (!port) return;
  CloseCPort(port);
  if (gGlobals.fallbackPort == port) gGlobals.fallbackPort = nullptr;
  port->~TPortTag();
  DisposePtr(reinterpret_cast<Ptr>(port));
}

void InvalRectInPort(const Rect16* r) {
  if (!r) return;
  Rect16 copy = *r;
  InvalRect(&copy);
}

void InvalidateWindowRect(GrafPtr window, const Rect16* r) {
  if (!window) {
    InvalRectInPort(r);
    return;
  }
  CGrafPtr savedPort = nullptr;
  GDHandle savedDevice = nullptr;
  GetGWorld(&savedPort, &savedDevice);
  SetGWorld(window, GetMainDevice());
  InvalRectInPort(r);
  SetGWorld(savedPort, savedDevice);
}

void RectFromPackedPoints(RECT32* out, uint32_t topLeft, uint32_t bottomRight) {
  if (!out) return;
  out->top = int16_t(topLeft & 0xFFFF);
  out->left = int16_t(topLeft >> 16);
  out->bottom = int16_t(bottomRight & 0xFFFF);
  out->right = int16_t(bottomRight >> 16);
}

Rect16* GetPortBounds(GrafPtr port, Rect16* out) {
  if (!port || !out) return nullptr;
  *out = port->portRect;
  return out;
}
Rect16* GetPortBoundsTo(GrafPtr port, Rect16* out) { return GetPortBounds(port, out); }
TRegion* GetPortVisibleRegion(GrafPtr port, TRegion* out) {
  if (!port || !out) return nullptr;
  out->CopyFrom(port->visRgn);
  return out;
}
void GetPortForeColor(GrafPtr port, RGBColor* out) {
  if (port && out) *out = port->rgbFgColor;
}
void GetPortBackColor(GrafPtr port, RGBColor* out) {
  if (port && out) *out = port->rgbBkColor;
}
void GetPortPenPixPat(GrafPtr port, Pattern* out) {
  if (port && out) *out = port->pnPat;
}
void GetPortFillPixPat(GrafPtr port, Pattern* out) {
  if (port && out) *out = port->fillPat;
}
void GetPortPenSize(GrafPtr port, Point16* out) {
  if (port && out) *out = port->pnSize;
}
void GetPortPenLocation(GrafPtr port, Point16* out) {
  if (port && out) *out = port->pnLoc;
}
int16_t GetPortTextFont(GrafPtr port) { return port ? port->txFont : 0; }
int16_t GetPortTextFace(GrafPtr port) { return port ? port->txFace : 0; }
int16_t GetPortTextMode(GrafPtr port) { return port ? port->txMode : 0; }
int16_t GetPortTextSize(GrafPtr port) { return port ? port->txSize : 0; }
int16_t GetPortPixelSize(GrafPtr port) { return port ? port->pixelSize : 0; }
PixMap* GetPortPixMap(GrafPtr port) {
  if (!port) return nullptr;
  PixMap& map = port->portPixMap;
  map.baseAddr = nullptr;
  map.bounds = port->portRect;
  map.pixelSize = port->pixelSize;
  const long width = std::max<long>(0, long(port->portRect.right) - port->portRect.left);
  const long rowBytes = (width * std::max<int16_t>(port->pixelSize, 1) + 7) / 8;
  // Row bytes too wide for the 14 bits of the word go to the extension.
  map.hasExtension = rowBytes > 0x3FFF;
  map.extensionRowBytes = map.hasExtension ? uint32_t(rowBytes) : 0;
  map.rowBytes = int16_t((map.hasExtension ? 0 : rowBytes) | (port->rowBytes & 0xC000));
  return &map;
}

BitMap* GetPortBitMapForCopyBits(GrafPtr port) {
  const PixMap* map = GetPortPixMap(port);
  if (!map) return nullptr;
  port->portBits.baseAddr = map->baseAddr;
  port->portBits.rowBytes = map->rowBytes;
  port->portBits.bounds = map->bounds;
  return &port->portBits;
}

bool IsPortColor(GrafPtr port) { return port && uint16_t(port->rowBytes) > 0x3FFF; }
void SetPortGrafProcs(GrafPtr port, void* procs) {
  if (port) port->grafProcs = procs;
}

int16_t GetMenuID(Handle menu) { return ReadShort(menu, 0); }
int16_t GetMenuWidth(Handle menu) { return ReadShort(menu, 2); }
int16_t GetMenuHeight(Handle menu) { return ReadShort(menu, 4); }
void SetMenuWidth(Handle menu, int16_t width) { WriteShort(menu, 2, width); }
void SetMenuHeight(Handle menu, int16_t height) { WriteShort(menu, 4, height); }
bool IsMenuItemEnabled(Handle menu, unsigned item) {
  char* p = FieldBlock(menu, 14);
  if (!p) return false;
  uint32_t flags;
  std::memcpy(&flags, p + 10, 4);
  return (flags >> (item % 32)) & 1;
}
void CheckMenuItem(Handle menu, int16_t item, bool checked) {
  // Title at 14, then the items.
  constexpr long kMenuDataOffset = 14;
  if (item < 1 || !menu || !*menu) return;
  const long size = GetLiveHandleSize(menu);
  auto* bytes = reinterpret_cast<uint8_t*>(*menu);
  long at = kMenuDataOffset;
  if (at >= size) return;
  at += 1 + bytes[at];  // the title
  for (int16_t number = 1; at < size; ++number) {
    const uint8_t length = bytes[at];
    if (length == 0) return;  // the end of the list
    const long mark = at + 1 + length + 2;
    if (mark >= size) return;
    if (number == item) {
      bytes[mark] = checked ? kMenuCheckMark : 0;
      return;
    }
    at += 1 + length + 4;
  }
}

Handle GetDialogTextEditHandle(Ptr dialog) {
  if (!dialog || GetPtrSize(dialog) < kDialogTextEditOffset + 4) return nullptr;
  uint32_t id = 0;
  std::memcpy(&id, dialog + kDialogTextEditOffset, 4);
  return HandleFromId(id);
}

uint8_t GetControlHilite(Handle control) {
  char* p = FieldBlock(control, 18);
  return p ? uint8_t(p[17]) : 0;
}
