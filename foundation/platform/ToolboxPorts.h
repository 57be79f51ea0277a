// The toolbox drawing ports: colour graphics ports, offscreen graphics
// worlds, regions, pen and text state, and the drawing calls the framework
// and plug-ins make on the current port.
//
// A port is the program's own record. Its pixels belong to a draw pad: an
// offscreen pad from the pad factory for graphics worlds (the raster back
// end registers it at start-up), or the pad of a native window that the
// window layer attaches. Coordinates are local to the port: the top-left of
// the port rectangle (moved by SetOrigin) maps to the pad's pixel 0, 0. A port
// without a pad keeps its state and draws nothing.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "drawing/drawpad/Region.h"
#include "host/toolbox/MacTypes.h"

#include <cstdint>

class TDrawPad;

// 16-bit colour components.
struct RGBColor {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
  friend bool operator==(const RGBColor&, const RGBColor&) = default;
};

// An 8 x 8 one-bit pattern, top row first, most significant bit left.
struct Pattern {
  uint8_t pat[8] = {};
  friend bool operator==(const Pattern&, const Pattern&) = default;
};

// A one-bit image: rows of rowBytes bytes, the bounds giving its coordinates.
struct BitMap {
  Ptr baseAddr = nullptr;
  int16_t rowBytes = 0;
  Rect16 bounds;
};

// A pixel map's row layout: the row-bytes word carries two flag bits on
// top; an extension, when present, may hold wider row bytes.
struct PixMap {
  Ptr baseAddr = nullptr;
  int16_t rowBytes = 0;
  Rect16 bounds;
  int16_t pixelSize = 32;
  bool hasExtension = false;
  uint32_t extensionRowBytes = 0;
};

// A 16 x 16 cursor with its mask and hot spot: 68 bytes.
struct Cursor {
  uint16_t data[16] = {};
  uint16_t mask[16] = {};
  Point16 hotSpot;
};
static_assert(sizeof(Cursor) == 68);

// The pen state that GetPenState and SetPenState save and restore.
struct PenState {
  Point16 pnLoc;
  Point16 pnSize;
  int16_t pnMode = 0;
  Pattern pnPat;
};

// Transfer modes of the bit copies and the pen.
enum : int16_t {
  srcCopy = 0,
  srcOr = 1,
  srcXor = 2,
  srcBic = 3,
  notSrcCopy = 4,
  notSrcOr = 5,
  notSrcXor = 6,
  notSrcBic = 7,
  patCopy = 8,
  patOr = 9,
  patXor = 10,
  patBic = 11,
};

// Text face bits.
enum : uint8_t { bold = 1, italic = 2, underline = 4, outline = 8, shadow = 0x10, condense = 0x20, extend = 0x40 };

// The port record. Its fields are reached through the accessors of the
// program's memory layer; only this layer writes them directly.
struct TPortTag {
  Rect16 portRect;
  // Non-zero top two bits mark a colour port, as the toolbox's row-bytes word does.
  int16_t rowBytes = 0;
  int16_t pixelSize = 32;
  TRegion visRgn;
  TRegion clipRgn;
  TRegion updateRgn;
  RGBColor rgbFgColor{0, 0, 0};
  RGBColor rgbBkColor{0xFFFF, 0xFFFF, 0xFFFF};
  Point16 pnLoc;
  Point16 pnSize{1, 1};
  int16_t pnMode = patCopy;
  Pattern pnPat;
  Pattern fillPat;
  int16_t txFont = 0;
  uint8_t txFace = 0;
  int16_t txMode = srcOr;
  int16_t txSize = 0;
  void* grafProcs = nullptr;
  // The port's pixel map as the accessors hand it out (its pixels stay with
  // the pad, so the base address is null), and the same as a bit map for
  // the bit copies; both are brought up to date by the accessors.
  PixMap portPixMap;
  BitMap portBits;
  // Where the port's pixel 0, 0 lies on the screen.
  Point16 globalTopLeft;
  // Where the pixels go; owned when the port is a graphics world.
  TDrawPad* pad = nullptr;
  bool ownsPad = false;
  bool open = false;
};

using GrafPtr = TPortTag*;
using CGrafPtr = TPortTag*;
using GWorldPtr = TPortTag*;
// The device of a graphics world: the program knows one (the main screen).
struct TGDeviceTag;
using GDHandle = TGDeviceTag*;
using RgnHandle = TRegion*;

// The main device: the screen every port draws for.
GDHandle GetMainDevice();

// --- current port and graphics worlds ---
void GetPort(GrafPtr* port);
void SetPort(GrafPtr port);
void GetGWorld(CGrafPtr* port, GDHandle* device);
void SetGWorld(CGrafPtr port, GDHandle device);

// Opens a port in caller storage: a colour port with default state and an
// empty rectangle; it becomes the current port.
void OpenCPort(CGrafPtr port);
// Closes the port: frees a pad it owns. A closed current port stops being current.
void CloseCPort(CGrafPtr port);

// Offscreen graphics worlds: a colour port over an offscreen pad of the
// rectangle's size. Depths 0 (the screen's), 1, 8, 16, 24 and 32.
// paramErr for an empty rectangle or another depth, memFullErr when no pad
// could be made.
OSErr NewGWorld(GWorldPtr* world, int16_t depth, const Rect16* bounds, void* colorTable, GDHandle device,
                uint32_t flags);
void DisposeGWorld(GWorldPtr world);

// Hands a port the pad it draws into (not owned); null detaches it.
void AttachPortPad(GrafPtr port, TDrawPad* pad);
TDrawPad* PortPad(GrafPtr port);

// --- origin and coordinates ---
void SetOrigin(int16_t h, int16_t v);
void LocalToGlobal(Point16* point);
void GlobalToLocal(Point16* point);
// The port's position on the screen (top-left of its pixels in global coordinates).
void SetPortGlobalPosition(GrafPtr port, Point16 topLeft);

// --- pen ---
void GetPenState(PenState* state);
void SetPenState(const PenState* state);
void PenMode(int16_t mode);
void PenPat(const Pattern* pattern);
void PenSize(int16_t width, int16_t height);
void PenNormal();
void MoveTo(int16_t h, int16_t v);
void LineTo(int16_t h, int16_t v);

// --- colours ---
void GetForeColor(RGBColor* color);
void GetBackColor(RGBColor* color);
void RGBForeColor(const RGBColor* color);
void RGBBackColor(const RGBColor* color);

// --- text ---
void TextFont(int16_t font);
void TextFace(uint8_t face);
void TextMode(int16_t mode);
void TextSize(int16_t size);

// --- regions ---
RgnHandle NewRgn();
void DisposeRgn(RgnHandle rgn);
void CopyRgn(RgnHandle from, RgnHandle to);
void RectRgn(RgnHandle rgn, const Rect16* rect);
void GetClip(RgnHandle out);
void SetClip(RgnHandle rgn);
void ClipRect(const Rect16* rect);
// Marks a rectangle of the current port for redrawing.
void InvalRect(const Rect16* rect);

// --- shapes, in the current port ---
void PaintRect(const Rect16* rect);
void EraseRect(const Rect16* rect);
void InvertRect(const Rect16* rect);
void FrameRect(const Rect16* rect);
void FillRect(const Rect16* rect, const Pattern* pattern);
void PaintRoundRect(const Rect16* rect, int16_t ovalWidth, int16_t ovalHeight);
// Frames the rectangle with rounded corners in the pen's size, pattern and mode.
void FrameRoundRect(const Rect16* rect, int16_t ovalWidth, int16_t ovalHeight);
void FillRoundRect(const Rect16* rect, int16_t ovalWidth, int16_t ovalHeight, const Pattern* pattern);
void InvertRoundRect(const Rect16* rect, int16_t ovalWidth, int16_t ovalHeight);

// Copies a one-bit bit map into a port: the source bits' set pixels take
// the port's foreground colour, clear ones its background colour, combined
// with the destination in the transfer mode. The source rectangle is cut to
// the bit map's bounds. The mask region is not used.
void CopyBits(const BitMap* source, GrafPtr destination, const Rect16* sourceRect, const Rect16* destinationRect,
              int16_t mode, RgnHandle mask);
