// The process-wide drawing globals that plug-ins ask for, the current port
// with its fallback, port creation, and accessors that read or write single
// fields of ports and of menu, control and dialog records, so that the rest
// of the program never touches those layouts itself.
#pragma once

#include "foundation/platform/ToolboxPorts.h"

#include <cstdint>

struct TNativeWindowTag;

// The globals record, zero-filled until initialised.
struct TQuickDrawGlobals {
  int32_t randSeed = 0;
  BitMap screenBits;
  Cursor arrow;
  Pattern dkGray;
  Pattern ltGray;
  Pattern gray;
  Pattern black;
  Pattern white;
  GrafPtr fallbackPort = nullptr;
};

// How the screen's size is found; the window layer installs it. Without
// one the screen bits' bounds stay empty.
struct TQuickDrawHooks {
  bool (*screenSize)(int32_t* width, int32_t* height) = nullptr;
  // The drawing port of a native window, made for it when it has none yet;
  // null when none can be made.
  GrafPtr (*associatePort)(TNativeWindowTag* window) = nullptr;
};
TQuickDrawHooks& QuickDrawHooks();

// The cursor resource copied into the arrow.
constexpr int16_t kArrowCursorId = 147;

void InitQuickDrawGlobals(GrafPtr fallback);
// Gives a native window its drawing port and initialises the globals with
// that port as the fallback; nothing for a null window or one that gets no port.
void InitQuickDrawForWindow(TNativeWindowTag* window);
const TQuickDrawGlobals& QuickDrawGlobals();

int32_t GetQDRandSeed();
void GetQDScreenBits(BitMap* out);
void GetQDArrow(Cursor* out);
void GetQDDarkGray(Pattern* out);
void GetQDLightGray(Pattern* out);
void GetQDGray(Pattern* out);
void GetQDBlack(Pattern* out);
void GetQDWhite(Pattern* out);

// The current port; the fallback port when none is current.
GrafPtr GetCurrentPort();
// A new colour port in a checked block (null with the memory-error flag
// when memory is short), and its disposal.
GrafPtr CreateNewPort();
void DisposePort(GrafPtr port);
// A window serves as its own port.
inline GrafPtr PortOfWindow(GrafPtr window) { return window; }
// Marks a rectangle of a window's port for redrawing, the current port
// and device put back afterwards; a null window marks it in the current port.
void InvalidateWindowRect(GrafPtr window, const Rect16* r);
void InvalRectInPort(const Rect16* r);
// A rectangle from two packed points (vertical in the low 16 bits,
// horizontal in the high 16 bits, both signed).
struct RECT32 {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};
void RectFromPackedPoints(RECT32* out, uint32_t topLeft, uint32_t bottomRight);

// Port accessors: a null port answers null or zero and writes nothing.
Rect16* GetPortBounds(GrafPtr port, Rect16* out);
Rect16* GetPortBoundsTo(GrafPtr port, Rect16* out);
TRegion* GetPortVisibleRegion(GrafPtr port, TRegion* out);
void GetPortForeColor(GrafPtr port, RGBColor* out);
void GetPortBackColor(GrafPtr port, RGBColor* out);
void GetPortPenPixPat(GrafPtr port, Pattern* out);
void GetPortFillPixPat(GrafPtr port, Pattern* out);
void GetPortPenSize(GrafPtr port, Point16* out);
void GetPortPenLocation(GrafPtr port, Point16* out);
int16_t GetPortTextFont(GrafPtr port);
int16_t GetPortTextFace(GrafPtr port);
int16_t GetPortTextMode(GrafPtr port);
int16_t GetPortTextSize(GrafPtr port);
int16_t GetPortPixelSize(GrafPtr port);
// The port's pixel map (bounds the port rectangle, row bytes with the
// colour-port flag bits on top), and the same as the bit map that bit
// copies take.
PixMap* GetPortPixMap(GrafPtr port);
BitMap* GetPortBitMapForCopyBits(GrafPtr port);
bool IsPortColor(GrafPtr port);
void SetPortGrafProcs(GrafPtr port, void* procs);

// Menu and control records reached through their handles (menu: id at 0,
// width at 2, height at 4, enable flags at 10; control: hilite at 17). A
// null handle, or one too short for the field, answers 0 and writes nothing.
int16_t GetMenuID(Handle menu);
int16_t GetMenuWidth(Handle menu);
int16_t GetMenuHeight(Handle menu);
void SetMenuWidth(Handle menu, int16_t width);
void SetMenuHeight(Handle menu, int16_t height);
// Bit (item mod 32) of the enable flags; item 0 is the whole menu.
bool IsMenuItemEnabled(Handle menu, unsigned item);
// Sets or clears the check mark of an item (from 1) of a menu record: the
// title and each item are length-prefixed texts, an item followed by its
// icon, key, mark and style bytes, a zero length ending the list. A number
// past the list, or a record that ends inside it, changes nothing.
void CheckMenuItem(Handle menu, int16_t item, bool checked);
constexpr uint8_t kMenuCheckMark = 0x12;
// 255 means inactive.
uint8_t GetControlHilite(Handle control);

// The text-edit handle of a dialog record (a pointer block; the handle's id
// at offset 160); null for no record, a record too short, or no handle.
constexpr long kDialogTextEditOffset = 160;
Handle GetDialogTextEditHandle(Ptr dialog);
