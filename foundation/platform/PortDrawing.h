// Drawing services of the framework on ports: the device context that
// stands for the current port, the system colours, text measured and drawn
// in the port's font, icons placed in rectangles, filled frames, and the
// pop-up buttons and sunken fields of the framework's controls.
//
// A port's device context is its draw pad. Text and icons are drawn by the
// image layer (the raster back end installs PortTextHooks at start-up);
// without it widths are 0 and nothing is drawn.
#pragma once

#include "foundation/platform/ImageCache.h"
#include "foundation/platform/ToolboxPorts.h"

#include <cstdint>

class TDrawPad;

// --- system colours, 0x00BBGGRR like the rest of the program's packed colours ---
enum TSystemColor : int {
  kColor3DDarkShadow,
  kColorButtonFace,
  kColorButtonHighlight,
  kColor3DLight,
  kColorButtonShadow,
  kColorActiveBorder,
  kColorActiveCaption,
  kColorAppWorkspace,
  kColorDesktop,
  kColorButtonText,
  kColorCaptionText,
  kColorGrayText,
  kColorHighlight,
  kColorHighlightText,
  kColorInactiveBorder,
  kColorInactiveCaption,
  kColorInactiveCaptionText,
  kColorMenu,
  kColorMenuText,
  kColorScrollBar,
  kColorWindow,
  kColorWindowFrame,
  kColorWindowText,
  kSystemColorCount
};
// Where the system colours come from; the window layer installs it. Without
// it the classic defaults stay.
struct TSystemColorHooks {
  bool (*read)(uint32_t colors[kSystemColorCount]) = nullptr;
};
TSystemColorHooks& SystemColorHooks();
// Reads the system colours into the cache; called at launch.
void CacheSystemColors();
uint32_t SystemColor(TSystemColor which);
PadColor SystemPadColor(TSystemColor which);

// --- the port's device context ---
void SetSharedPortDC(TDrawPad* pad);
TDrawPad* GetSharedPortDC();
// The same under the window layer's name.
inline TDrawPad* GetSharedDC() { return GetSharedPortDC(); }

// Holds the context of the current port for one drawing operation: the
// shared context unless the window is forced, else the port's own pad.
class TPortDC {
 public:
  TPortDC(bool ownContext, bool forceWindow);
  ~TPortDC() { Release(); }
  TPortDC(const TPortDC&) = delete;
  TPortDC& operator=(const TPortDC&) = delete;
  // The context still belongs to the current port.
  bool IsUsable() const;
  void Release();
  TDrawPad* Pad() const { return fPad; }
  GrafPtr Port() const { return fPort; }

 private:
  GrafPtr fPort = nullptr;
  TDrawPad* fPad = nullptr;
  bool fShared = false;
};

// --- fonts and text ---
void SetFontSizeOverride(bool on);
void SetFontSizeOverrideSize(int16_t size);  // a negative size leaves it
bool FontSizeOverride();
int16_t FontSizeOverrideSize();

struct FontInfo {
  int16_t ascent = 0;
  int16_t descent = 0;
  int16_t widMax = 0;
  int16_t leading = 0;
};

// The text services of the image layer, in the port's font (number, size
// in points, face bits), or in the system message font.
struct TPortFontSpec {
  int16_t font = 0;
  int16_t size = 0;
  uint8_t face = 0;
  bool messageFont = false;
  // The override size in points when it applies (system and application
  // fonts with the override on), else 0.
  int16_t overrideSize = 0;
};
struct TPortTextHooks {
  int (*stringWidth)(const TPortFontSpec& font, const char* text, int length) = nullptr;
  bool (*fontInfo)(const TPortFontSpec& font, bool inPoints, FontInfo* out) = nullptr;
  // Draws the text with its top-left at (h, v) of the pad, in the colour.
  void (*drawString)(TDrawPad* pad, const TPortFontSpec& font, const char* text, int length, int h, int v,
                     const PadColor& color) = nullptr;
  // Advance widths and left bearings of each character, in pixels.
  bool (*characterWidths)(const TPortFontSpec& font, const char* text, int length, double* advances,
                          double* bearings) = nullptr;
  // Draws an icon image with its top-left at (h, v) of the pad.
  void (*drawIcon)(TDrawPad* pad, TIconHandle icon, int h, int v) = nullptr;
};
TPortTextHooks& PortTextHooks();

// The font of the current port as the image layer should make it.
TPortFontSpec CurrentPortFont();
int GetStringWidth(ConstStr255Param text, bool messageFont);
int GetStringWidthMessageFont(ConstStr255Param text);
void GetPortFontInfo(FontInfo* info, bool inPoints);
// Per character the advance and left bearing in sixteenths of a pixel,
// scaled by numerator / denominator (16.16 values). 0 when done; -985 for
// no text or a length with bit 15 set; -984 when the text cannot be
// measured; -108 when memory runs out.
int16_t GetCharacterWidths(int16_t length, const char* text, int32_t numerator, int32_t denominator,
                           int32_t* widths, int32_t* bearings);
void ConvertPortPoint(Point16* point);
// Draws the text at the pen of the current port, its top at the pen minus
// the ascent, in the port's foreground colour; the pen moves on by its width.
void DrawPortString(ConstStr255Param text);
void DrawPortStringAt(const char* text, Point16 at);
// Draws text into a box of the current port in its font and foreground
// colour, broken into lines at spaces (and at line ends); justification 0
// left, 1 centre, -1 right. Lines below the box are not drawn.
void TETextBox(const char* text, long length, const Rect16& box, int16_t justification);
// Fills with the port's background colour and frames in its foreground colour.
void FillPortRect(const Rect16& rect);

// Alignment bits of icons: 1 centred vertically (with 2: bottom), 4 centred
// horizontally (with 8: right); the vertical test wins.
int DrawIconAligned(const Rect16& rect, int alignment, TIconHolder* icon, bool forceWindow);
int DrawIconResourceAligned(const Rect16& rect, int alignment, int16_t iconId, bool forceWindow);
// Where DrawIconAligned puts an icon of the size.
Point16 AlignedIconOrigin(const Rect16& rect, int alignment, int16_t width, int16_t height);

// --- pop-up buttons ---
// The combo arrow bitmap: one bit deep, set bits black.
constexpr int16_t kComboArrowWidth = 13;
constexpr int16_t kComboArrowHeight = 13;
bool GetPopupArrowLayout(const Rect16& rect, Rect16* textRect, Rect16* arrowRect);
// Draws onto the pad (the port's context when null).
void DrawPopupButton(TDrawPad* pad, const Rect16& rect, bool pressed);
void DrawSunkenField(TDrawPad* pad, const Rect16& rect, bool highlighted);

// A Windows-style rectangle: left, top, right, bottom.
struct WinRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
WinRect MacRectToRect(const Rect16& r);
Rect16 RectToMacRect(const WinRect& r);
