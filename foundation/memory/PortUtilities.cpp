#include "foundation/memory/PortUtilities.h"

#include "drawing/drawpad/DrawPad.h"
#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/PortDrawing.h"
#include "host/toolbox/ResourceManager.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr long kCountedHeader = 6;

struct CountedHeader {
  int16_t elementSize = 0;
  int16_t extra = 0;
  int16_t count = 0;
};

// The header when the block holds it and the elements it counts.
bool ReadCountedHeader(Handle h, CountedHeader* out) {
  const long size = GetLiveHandleSize(h);
  if (size < kCountedHeader || !*h) return false;
  std::memcpy(out, *h, kCountedHeader);
  if (out->elementSize <= 0 || out->extra < 0 || out->count < 0) return false;
  return kCountedHeader + out->extra + long(out->count) * out->elementSize <= size;
}

void WriteCount(Handle h, int16_t count) { std::memcpy(*h + 4, &count, 2); }

}  // namespace

TTextScaling& TextScaling() {
  static TTextScaling scaling;
  return scaling;
}

void ApplyTextStyle(const TTextStyle& style) {
  TextFont(style.font);
  int16_t size = style.size;
  if (TextScaling().on && TextScaling().scale) size = TextScaling().scale(size);
  TextSize(size);
  TextFace(style.face);
}

void ComputeTextStyleMetrics(TTextStyleWithMetrics* style) {
  if (!style) return;
  TPortGWorldState scratch;
  ApplyTextStyle(style->style);
  FontInfo info;
  GetPortFontInfo(&info, false);
  style->ascent = info.ascent;
  style->descent = info.descent;
  style->widMax = info.widMax;
  style->leading = info.leading;
}

void DrawTextBox(const char* text, long length, const Rect16& box, int16_t justification) {
  TETextBox(text, length, box, justification);
}

void RestoreTextState(const TSavedTextState& saved) {
  TextFont(saved.font);
  TextSize(saved.size);
  TextFace(saved.face);
}

TSavedTextState SaveTextState() {
  GrafPtr port = GetCurrentPort();
  if (!port) return {};
  return TSavedTextState{port->txFont, port->txSize, port->txFace};
}

TPortColorSaver::TPortColorSaver() {
  GrafPtr port = nullptr;
  GetPort(&port);
  if (!port || !IsPortColor(port)) return;
  fPort = port;
  GetForeColor(&fFore);
  GetBackColor(&fBack);
}

TPortColorSaver::~TPortColorSaver() {
  GrafPtr port = nullptr;
  GetPort(&port);
  if (!fPort || port != fPort || !IsPortColor(port)) return;
  RGBForeColor(&fFore);
  RGBBackColor(&fBack);
}

TPortGWorldState::TPortGWorldState() {
  GetGWorld(&fPort, &fDevice);
  fScratch = CreateNewPort();  // current once opened
}

TPortGWorldState::~TPortGWorldState() {
  if (fScratch) DisposePort(fScratch);
  if (fPort && fDevice) SetGWorld(fPort, fDevice);
}

void THandleStateSaver::Save(Handle h) {
  fHandle = h;
  if (h) fState = HGetState(h);
}

void THandleStateSaver::Restore() {
  if (!fHandle) return;
  if (fState & kHandleLockedBit) HLock(fHandle);
  else HUnlock(fHandle);
}

bool EqualRGBColor(const RGBColor& a, const RGBColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

void PaintRectangle(const Rect16& r) { PaintRect(&r); }
void InvertRectangle(const Rect16& r) { InvertRect(&r); }
void FillRectangle(const Rect16& r, const Pattern& pattern) { FillRect(&r, &pattern); }
void FillRoundRectangle(const Rect16& r, int16_t ovalWidth, int16_t ovalHeight, const Pattern& pattern) {
  FillRoundRect(&r, ovalWidth, ovalHeight, &pattern);
}

void FrameRoundRect16(const Rect16& r, int16_t ovalWidth, int16_t ovalHeight) {
  FrameRoundRect(&r, ovalWidth, ovalHeight);
}

void RestoreClipAndDispose(RgnHandle* holder) {
  if (!holder || !*holder) return;
  SetClip(*holder);
  DisposeRgn(*holder);
  *holder = nullptr;
}

uint32_t GetPixMapRowBytes(const PixMap* pixMap) {
  if (!pixMap) return 0;
  if (pixMap->hasExtension && pixMap->extensionRowBytes != 0) return pixMap->extensionRowBytes;
  return uint16_t(pixMap->rowBytes) & 0x3FFF;
}

bool IsColorPort(GrafPtr port) { return port && IsPortColor(port); }

uint32_t RowBytesForWidth(uint32_t width, uint32_t bitsPerPixel) {
  return ((width * bitsPerPixel + 31) / 32) * 4;
}

void SetPortOrigin(const TPortOrigin& origin) {
  if (!origin.port) return;
  GrafPtr previous = nullptr;
  GetPort(&previous);
  if (previous != origin.port) SetPort(origin.port);
  SetOrigin(origin.h, origin.v);
  if (previous != origin.port) SetPort(previous);
}

bool InitPortOrigin(TPortOrigin* origin, GrafPtr port) {
  Rect16 bounds;
  if (!origin || !port || !GetPortBounds(port, &bounds)) return false;
  *origin = TPortOrigin{port, bounds.top, bounds.left};
  return true;
}

void GetCurrentPortOrigin(TPortOrigin* origin) {
  if (!origin) return;
  *origin = TPortOrigin{};
  GrafPtr port = nullptr;
  GetPort(&port);
  if (!port) return;
  *origin = TPortOrigin{port, port->portRect.top, port->portRect.left};
}

void ClearRect16(Rect16* r) {
  if (r) *r = Rect16{};
}

Handle NewCountedHandle(int16_t count, int16_t elementSize, int16_t extra) {
  if (count < 0 || elementSize <= 0 || extra < 0) return nullptr;
  Handle h = NewHandleChecked(long(count) * elementSize + extra + kCountedHeader);
  if (!h) return nullptr;
  const CountedHeader header{elementSize, extra, count};
  std::memcpy(*h, &header, kCountedHeader);
  return h;
}

int16_t CountedElementCount(Handle h) {
  CountedHeader header;
  return ReadCountedHeader(h, &header) ? header.count : 0;
}

void* CountedElement(Handle h, int16_t index) {
  CountedHeader header;
  if (!ReadCountedHeader(h, &header) || index < 0 || index >= header.count) return nullptr;
  return *h + kCountedHeader + header.extra + long(index) * header.elementSize;
}

void DeleteCountedElements(Handle h, int16_t index, int16_t n) {
  CountedHeader header;
  if (!h || !ReadCountedHeader(h, &header) || index < 0 || index >= header.count || n <= 0) return;
  n = int16_t(std::min<int>(n, header.count - index));
  char* first = *h + kCountedHeader + header.extra + long(index) * header.elementSize;
  const long tail = long(header.count - index - n) * header.elementSize;
  std::memmove(first, first + long(n) * header.elementSize, size_t(tail));
  HUnlock(h);
  SetHandleSize(h, GetHandleSize(h) - long(n) * header.elementSize);
  WriteCount(h, int16_t(header.count - n));
}

bool AppendCountedElement(Handle h) {
  CountedHeader header;
  if (!h || !ReadCountedHeader(h, &header) || header.count == INT16_MAX) return false;
  HUnlock(h);
  const long size = kCountedHeader + header.extra + long(header.count + 1) * header.elementSize;
  if (!ResizeHandle(h, size)) return false;
  WriteCount(h, int16_t(header.count + 1));
  return true;
}

bool AppendCountedElementData(Handle h, const void* data, long length) {
  if (!h || !data) return false;
  CountedHeader header;
  if (!ReadCountedHeader(h, &header) || length < 0 || length > header.elementSize) return false;
  if (!AppendCountedElement(h)) return false;
  std::memcpy(CountedElement(h, header.count), data, size_t(length));
  return true;
}

void CopyBitsRect(const BitMap* source, GrafPtr destination, const Rect16& sourceRect, const Rect16& destinationRect,
                  int16_t mode, RgnHandle mask) {
  CopyBits(source, destination, &sourceRect, &destinationRect, mode, mask);
}

OSErr NewGWorldRect(GWorldPtr* world, int16_t depth, const Rect16& rect, void* colorTable, GDHandle device,
                    uint32_t flags) {
  return NewGWorld(world, depth, &rect, colorTable, device, flags);
}

void LocalToGlobalPoint(Point16* point) { LocalToGlobal(point); }

void LocalToGlobalRect(Rect16* out, const Rect16& rect) {
  if (!out) return;
  Point16 topLeft{rect.top, rect.left}, bottomRight{rect.bottom, rect.right};
  LocalToGlobal(&topLeft);
  LocalToGlobal(&bottomRight);
  *out = Rect16{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

int16_t GetPortDepth(GrafPtr port) {
  if (!port || !IsPortColor(port)) return 1;
  // One device: the port's own pixel depth is the deepest under it.
  return port->pixelSize;
}

void PlotSmallIcon(const Rect16& rect, int16_t id, int16_t index, int16_t mode) {
  Handle list = GetResource(FourCharCode("SICN"), id);
  if (!list) return;
  const long size = GetLiveHandleSize(list);
  if (index >= 0 && index < size / 32) {
    THandleStateSaver state;
    state.Save(list);
    HLock(list);
    BitMap bits;
    bits.baseAddr = *list + long(index) * 32;
    bits.rowBytes = 2;
    bits.bounds = Rect16{0, 0, 16, 16};
    const int16_t height = int16_t(std::clamp(rect.bottom - rect.top, 0, 16));
    const int16_t width = int16_t(std::clamp(rect.right - rect.left, 0, 16));
    const Rect16 source{0, 0, height, width};
    const Rect16 target{rect.top, rect.left, int16_t(rect.top + height), int16_t(rect.left + width)};
    if (height > 0 && width > 0) CopyBits(&bits, GetCurrentPort(), &source, &target, mode, nullptr);
    state.Restore();
  }
  ReleaseResource(list);
}

void DrawThickEdges(const Rect16& rect, int16_t kind) {
  TDrawPad* pad = gDrawPad;
  if (!pad || kind < kThickEdgesTopLeft || kind > kThickEdgesBottomRight) return;
  const bool top = kind == kThickEdgesTopLeft || kind == kThickEdgesTopRight;
  const bool left = kind == kThickEdgesTopLeft || kind == kThickEdgesBottomLeft;
  // Line i of a band runs i pixels in from its edge and stops one pixel
  // earlier at the shared corner for each step in, so the bands mitre.
  const int16_t t = rect.top, l = rect.left, b = int16_t(rect.bottom - 1), r = int16_t(rect.right - 1);
  for (int16_t i = 0; i < 4; ++i) {
    const int16_t y = top ? int16_t(t + i) : int16_t(b - i);
    const int16_t x = left ? int16_t(l + i) : int16_t(r - i);
    // The horizontal band: from the shared corner outwards.
    pad->DPMoveTo(x, y);
    pad->DPLineTo(left ? r : l, y, 0);
    // The vertical band.
    pad->DPMoveTo(x, y);
    pad->DPLineTo(x, top ? b : t, 0);
  }
}

void CountingVisitor(void*, int16_t* counter) {
  if (counter) ++*counter;
}

TPortUtilityHooks& PortUtilityHooks() {
  static TPortUtilityHooks hooks;
  return hooks;
}

bool RenderObjectToPixels(int32_t refNumber, int32_t width, int32_t height, void* buffer) {
  if (!buffer || width <= 0 || height <= 0 || !PortUtilityHooks().renderObjectToPixels) return false;
  return PortUtilityHooks().renderObjectToPixels(refNumber, width, height, buffer);
}
