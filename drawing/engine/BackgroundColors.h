// The colours that follow the background of the drawing. The drawing shows on
// a white or a black background (the black-background preference); palette
// indices 0 and 255 stand for the background and the foreground, and the grey
// variant of every index (greyed layers, highlighting) depends on the
// background too. This file keeps the palette ends and the grey table in step
// with the background and holds the small colour conversions used with them.
#pragma once

#include "drawing/drawpad/PadTypes.h"

#include <array>
#include <cstdint>

class TDrawPad;

// A palette entry: the colour constant (30 white, 33 black, 0 otherwise) and
// red, green and blue of 16 bits.
struct TPaletteColor {
  int16_t constant = 0;
  uint16_t red = 0, green = 0, blue = 0;
  friend bool operator==(const TPaletteColor&, const TPaletteColor&) = default;
};
constexpr int16_t kColorConstantWhite = 30;
constexpr int16_t kColorConstantBlack = 33;
constexpr double kGreyTint = 0.625;

// The program's 256-entry colour palette (the standard palette at load) and
// the grey table: entry i is the palette index of colour i lightened by
// 62.5 % towards white.
std::array<TPaletteColor, 256>& ColorPalette();
std::array<uint16_t, 256>& GreyTable();
// Fills the palette with the standard colours and the grey table from it.
void ResetColorPalette();

// Whether the black-background preference is on.
bool IsBlackBackgroundPreferred();

// The palette ends and the grey entries of 0 and 255 after the background.
void UpdateBackgroundDependentColors();
// The grey entry of one index; the white end counts as the black end.
void SetGreyOfColorIndex(int index);
// Factor 0: nothing; 1: both 0; -1: both 255; otherwise each index becomes
// the palette index nearest its colour with every component tinted.
void TintColorIndexPair(uint16_t pair[2], double factor);
// As above with the factor negated on a black background.
void TintColorIndexPairForBackground(uint16_t pair[2], double factor);
// factor > 0: c + factor * (0xFFFF - c); else c + factor * c; the integer part.
uint16_t TintComponent(double factor, uint16_t component);
// The palette index nearest to a colour of 16-bit components.
uint16_t NearestPaletteIndex(uint16_t red, uint16_t green, uint16_t blue);
// An external colour index (1-based) to a palette index: with no map (the
// plain mapping) index - 1, else the map's entry; 255 for an index out of
// range.
uint16_t MapColorIndex(int index, const uint8_t* map);
// The pad colour (8-bit components) of a palette index.
PadColor PaletteIndexToPadColor(uint16_t index);

// What the text defaults of the draw pad ask of the window layer. Null: no
// document window, face "Arial".
struct TBackgroundColorHooks {
  bool (*hasDocumentWindow)() = nullptr;
  const char* (*defaultFontFace)() = nullptr;
};
TBackgroundColorHooks& BackgroundColorHooks();
// With a document window: pen 1, black on white, style 2; opacity 100 (or
// transfer mode 0 on pads without opacity); the default font at 12 plain,
// text angle 0.
void ResetDrawPadTextDefaults(TDrawPad* pad);
