// Device-space values of the draw pads: 16-bit points and rectangles in
// pixels, and the 16-bit polygon record that pads build between OpenPoly and
// ClosePoly.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstdint>
#include <vector>

// A device point: vertical first, as the 16-bit polygon stores it.
struct Point16 {
  int16_t v = 0;
  int16_t h = 0;
  friend bool operator==(const Point16&, const Point16&) = default;
};

struct Rect16 {
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;
  int16_t right = 0;
  friend bool operator==(const Rect16&, const Rect16&) = default;
  bool IsEmpty() const { return bottom <= top || right <= left; }
};

// A 16-bit polygon: a handle to {16-bit size in bytes, bounding Rect16,
// Point16 vertices}. The vertex count is (size - 10) / 4.
using PolyHandle = Handle;

constexpr long kPolyHeaderSize = 10;
// The most vertices a 16-bit polygon can hold (its size is a 16-bit value).
constexpr int kPolyMaxPoints = 8189;

// Checked access to a polygon record. PolyPointCount answers 0 for a null or
// dead handle, a block shorter than the header, or a stored size that is
// negative or larger than the block; reads never leave the block.
int PolyPointCount(PolyHandle poly);
bool PolyBounds(PolyHandle poly, Rect16* out);
bool PolyPoint(PolyHandle poly, int index, Point16* out);

// A new polygon record from points (its bounds computed); null when there
// are more than kPolyMaxPoints points or memory is short.
PolyHandle NewPolyFromPoints(const Point16* points, int count);

// The pads' second polygon form: a count and packed vertices, held in memory
// only. Every polygon operation of the pads has a twin for it.
struct TKVPoly {
  std::vector<Point16> points;
  int Count() const { return int(points.size()); }
  // The bounding rectangle; all zero without points.
  Rect16 Bounds() const;
};

// A 32-bit device rectangle: the same fields as Rect16.
struct Rect32 {
  int32_t top = 0;
  int32_t left = 0;
  int32_t bottom = 0;
  int32_t right = 0;
  friend bool operator==(const Rect32&, const Rect32&) = default;
  bool IsEmpty() const { return bottom <= top || right <= left; }
};

// A pen or canvas colour: three 16-bit components holding 0..255.
struct PadColor {
  int16_t red = 0;
  int16_t green = 0;
  int16_t blue = 0;
  friend bool operator==(const PadColor&, const PadColor&) = default;
};
constexpr PadColor kPadBlack{0, 0, 0};
constexpr PadColor kPadWhite{255, 255, 255};

// A colour-table entry of an indexed image: three 16-bit components
// 0..65535 (an 8-bit value times 257); only the high bytes are read.
struct TColorTableEntry {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
};

// An 8x8 one-bit pattern, one byte a row, the leftmost pixel in the top bit;
// a set bit is ink (foreground).
struct Pattern8 {
  uint8_t rows[8] = {};
  friend bool operator==(const Pattern8&, const Pattern8&) = default;
};

// The pen record of the pads and their callers. The pattern index: 0 none,
// 1 the background colour, 2 the foreground colour, 3..72 an 8x8 pattern
// (72 the pad's own), negative a dash style.
struct TPenRecord {
  PadColor foreground = kPadBlack;
  PadColor background = kPadWhite;
  int16_t width = 1;
  int16_t height = 1;
  int16_t pattern = 1;
  friend bool operator==(const TPenRecord&, const TPenRecord&) = default;
};
void InitPenRecord(TPenRecord* pen);

// Font style bits of TFontRecord::style.
enum : uint32_t {
  kFontItalic = 0x01,
  kFontBold = 0x02,
  kFontUnderline = 0x04,
  kFontOutline = 0x08,
  kFontShadow = 0x10,
};

struct TFontRecord {
  char face[64] = "Arial";
  int32_t family = 2;
  int32_t size = 9;
  uint32_t style = 0;
};
void InitFontRecord(TFontRecord* font);

// Device kinds of the pads.
constexpr uint32_t kPadKindWindow = FourCharCode("wind");
constexpr uint32_t kPadKindPicture = FourCharCode("xpct");
constexpr uint32_t kPadKindPrinter = FourCharCode("prtr");
constexpr uint32_t kPadKindPSPrinter = FourCharCode("prPS");
constexpr uint32_t kPadKindUnknownPrinter = FourCharCode("prUn");
constexpr uint32_t kPadKindPDF = FourCharCode("hpdf");
constexpr uint32_t kPadKindOffscreen = FourCharCode("memr");

// What a pad draws on. The handles are pointer-sized: a window, an image, a
// device context or an output target, by kind; 0 when not used.
struct TDrawPadDevice {
  uintptr_t handle = 0;
  uintptr_t second = 0;
  uint32_t kind = 0;
  uint32_t printer[9] = {};  // "prtr" only: the caller's page and printer data
  uint8_t offscreen = 0;     // "memr" only
};
