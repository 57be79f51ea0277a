// Small utilities over the drawing ports and handle memory: savers that put
// back a port's colours, text settings and graphics world when a scope
// ends, rectangle and point conversions, counted arrays kept in handles,
// small-icon and edge drawing, and the row-bytes rule of pixel buffers.
#pragma once

#include "foundation/memory/QuickDrawGlobals.h"

#include <cstdint>

// A text style: font, size, a field kept 0, the face bits (1 bold, 2 italic,
// 0x20 condensed), and the metrics of the style when computed.
struct TTextStyle {
  int16_t font = 0;
  int16_t size = 0;
  int16_t reserved = 0;
  uint8_t face = 0;
  uint8_t pad = 0;
};
static_assert(sizeof(TTextStyle) == 8);

struct TTextStyleWithMetrics {
  TTextStyle style;
  int16_t ascent = 0;
  int16_t descent = 0;
  int16_t widMax = 0;
  int16_t leading = 0;
};

struct TSavedTextState {
  int16_t font = 0;
  int16_t size = 0;
  uint8_t face = 0;
};

// Whether text sizes go through the platform's size scaling, and the scaling.
struct TTextScaling {
  bool on = false;
  int16_t (*scale)(int16_t size) = nullptr;
};
TTextScaling& TextScaling();

void ApplyTextStyle(const TTextStyle& style);
// The font metrics of the style, measured in a scratch port.
void ComputeTextStyleMetrics(TTextStyleWithMetrics* style);
void RestoreTextState(const TSavedTextState& saved);
TSavedTextState SaveTextState();

// Saves the current colour port's foreground and background colours and
// puts them back when it goes, only into the same port while it is current.
class TPortColorSaver {
 public:
  TPortColorSaver();
  ~TPortColorSaver();
  TPortColorSaver(const TPortColorSaver&) = delete;
  TPortColorSaver& operator=(const TPortColorSaver&) = delete;

 private:
  GrafPtr fPort = nullptr;
  RGBColor fFore;
  RGBColor fBack;
};

// Saves the current graphics world and makes a scratch colour port current
// for the scope; the scratch port is disposed of and the world put back.
class TPortGWorldState {
 public:
  TPortGWorldState();
  ~TPortGWorldState();
  TPortGWorldState(const TPortGWorldState&) = delete;
  TPortGWorldState& operator=(const TPortGWorldState&) = delete;
  GrafPtr ScratchPort() const { return fScratch; }

 private:
  CGrafPtr fPort = nullptr;
  GDHandle fDevice = nullptr;
  GrafPtr fScratch = nullptr;
};

class THandleStateSaver {
 public:
  void Save(Handle h);
  void Restore();

 private:
  Handle fHandle = nullptr;
  int8_t fState = 0;
};

bool EqualRGBColor(const RGBColor& a, const RGBColor& b);

void PaintRectangle(const Rect16& r);
void InvertRectangle(const Rect16& r);
void FillRectangle(const Rect16& r, const Pattern& pattern);
void FillRoundRectangle(const Rect16& r, int16_t ovalWidth, int16_t ovalHeight, const Pattern& pattern);
// Frames the rectangle with rounded corners in the current port.
void FrameRoundRect16(const Rect16& r, int16_t ovalWidth, int16_t ovalHeight);
// Text drawn into a box of the current port: justification 0 left, 1
// centre, -1 right.
void DrawTextBox(const char* text, long length, const Rect16& box, int16_t justification);
// Makes the held region the current port's clip and disposes of it.
void RestoreClipAndDispose(RgnHandle* holder);

// The row bytes of the extension when it has non-zero ones, else the row
// bytes without the two flag bits.
uint32_t GetPixMapRowBytes(const PixMap* pixMap);
bool IsColorPort(GrafPtr port);
// Rows padded to 32 bits: ((width × bits + 31) / 32) × 4.
uint32_t RowBytesForWidth(uint32_t width, uint32_t bitsPerPixel);

struct TPortOrigin {
  GrafPtr port = nullptr;
  int16_t v = 0;
  int16_t h = 0;
};
void SetPortOrigin(const TPortOrigin& origin);
bool InitPortOrigin(TPortOrigin* origin, GrafPtr port);
void GetCurrentPortOrigin(TPortOrigin* origin);
void ClearRect16(Rect16* r);

// Counted arrays in handles: a header of element size, extra size and count
// (16 bits each), the extra area, then the elements.
Handle NewCountedHandle(int16_t count, int16_t elementSize, int16_t extra);
int16_t CountedElementCount(Handle h);
// The element's address, null outside the array or for a damaged header.
void* CountedElement(Handle h, int16_t index);
void DeleteCountedElements(Handle h, int16_t index, int16_t n);
bool AppendCountedElement(Handle h);
bool AppendCountedElementData(Handle h, const void* data, long length);

void CopyBitsRect(const BitMap* source, GrafPtr destination, const Rect16& sourceRect, const Rect16& destinationRect,
                  int16_t mode, RgnHandle mask);
OSErr NewGWorldRect(GWorldPtr* world, int16_t depth, const Rect16& rect, void* colorTable, GDHandle device,
                    uint32_t flags);
void LocalToGlobalPoint(Point16* point);
void LocalToGlobalRect(Rect16* out, const Rect16& rect);
int16_t GetPortDepth(GrafPtr port);

// Draws icon `index` of the 'SICN' list resource `id` (16 × 16 one-bit
// icons of 32 bytes each) into the rectangle of the current port.
void PlotSmallIcon(const Rect16& rect, int16_t id, int16_t index, int16_t mode);

enum : int16_t { kThickEdgesTopLeft = 600, kThickEdgesTopRight = 601, kThickEdgesBottomLeft = 602,
                 kThickEdgesBottomRight = 603 };
// A 4-pixel band along two edges of the rectangle in the current global
// draw pad, the bands meeting at a mitre.
void DrawThickEdges(const Rect16& rect, int16_t kind);

void CountingVisitor(void* object, int16_t* counter);

// Draws an object into pixels: the object drawing installs the renderer.
struct TPortUtilityHooks {
  bool (*renderObjectToPixels)(int32_t refNumber, int32_t width, int32_t height, void* buffer) = nullptr;
};
TPortUtilityHooks& PortUtilityHooks();
// False until the object drawing installs its renderer, or when the object
// or the pad is missing.
bool RenderObjectToPixels(int32_t refNumber, int32_t width, int32_t height, void* buffer);
