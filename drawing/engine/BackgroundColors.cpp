#include "drawing/engine/BackgroundColors.h"

#include "drawing/drawpad/DrawPad.h"
#include "model/support/GeneralPreferences.h"

#include <cstring>

namespace {

// The standard palette at 8 bits: 0 white, the 6x6x6 cube from white to
// black, then ramps of red, green, blue and grey without their zero entries,
// 255 black.
PadColor StandardColor8(int index) {
  if (index <= 0) return kPadWhite;
  if (index >= 255) return kPadBlack;
  if (index < 215)
    return PadColor{int16_t((5 - index / 36) * 51), int16_t((5 - (index / 6) % 6) * 51), int16_t((5 - index % 6) * 51)};
  static const int16_t kRamp[10] = {238, 221, 187, 170, 136, 119, 85, 68, 34, 17};
  const int ramp = (index - 215) / 10;
  const int16_t step = kRamp[(index - 215) % 10];
  switch (ramp) {
    case 0: return PadColor{step, 0, 0};
    case 1: return PadColor{0, step, 0};
    case 2: return PadColor{0, 0, step};
    default: return PadColor{step, step, step};
  }
}

void FillStandardPalette(std::array<TPaletteColor, 256>& palette) {
  for (int i = 0; i < 256; ++i) {
    const PadColor c = StandardColor8(i);
    palette[size_t(i)] = TPaletteColor{0, uint16_t(c.red * 257), uint16_t(c.green * 257), uint16_t(c.blue * 257)};
  }
  palette[0].constant = kColorConstantWhite;
  palette[255].constant = kColorConstantBlack;
}

std::array<TPaletteColor, 256>& RawPalette() {
  static std::array<TPaletteColor, 256> palette = [] {
    std::array<TPaletteColor, 256> p{};
    FillStandardPalette(p);
    return p;
  }();
  return palette;
}

}  // namespace

std::array<TPaletteColor, 256>& ColorPalette() { return RawPalette(); }

std::array<uint16_t, 256>& GreyTable() {
  static std::array<uint16_t, 256> grey{};
  // Filled on first use, after the background of that moment.
  static bool filled = false;
  if (!filled) {
    filled = true;
    for (int i = 0; i < 256; ++i) SetGreyOfColorIndex(i);
  }
  return grey;
}

void ResetColorPalette() {
  FillStandardPalette(RawPalette());
  UpdateBackgroundDependentColors();
  for (int i = 0; i < 256; ++i) SetGreyOfColorIndex(i);
}

bool IsBlackBackgroundPreferred() { return (GeneralPreferences().fOptions2 & kPrefBlackBackground) != 0; }

void UpdateBackgroundDependentColors() {
  auto& palette = RawPalette();
  const bool black = IsBlackBackgroundPreferred();
  const TPaletteColor white{kColorConstantWhite, 0xFFFF, 0xFFFF, 0xFFFF};
  const TPaletteColor blackColor{kColorConstantBlack, 0, 0, 0};
  palette[0] = black ? blackColor : white;
  palette[255] = black ? white : blackColor;
  const uint16_t blackIndex = black ? 0 : 255;
  uint16_t pair[2] = {blackIndex, blackIndex};
  TintColorIndexPair(pair, kGreyTint);
  auto& grey = GreyTable();
  grey[0] = grey[255] = pair[0];
}

void SetGreyOfColorIndex(int index) {
  if (index < 0 || index > 255) return;
  const bool black = IsBlackBackgroundPreferred();
  uint16_t source = uint16_t(index);
  if (black && source == 255) source = 0;
  if (!black && source == 0) source = 255;
  uint16_t pair[2] = {source, source};
  TintColorIndexPair(pair, kGreyTint);
  GreyTable()[size_t(index)] = pair[0];
}

uint16_t TintComponent(double factor, uint16_t component) {
  const double c = component;
  const double result = factor > 0 ? c + factor * (65535.0 - c) : c + factor * c;
  if (result <= 0) return 0;
  if (result >= 65535.0) return 65535;
  return uint16_t(result);
}

void TintColorIndexPair(uint16_t pair[2], double factor) {
  if (!pair || factor == 0) return;
  if (factor == 1) {
    pair[0] = pair[1] = 0;
    return;
  }
  if (factor == -1) {
    pair[0] = pair[1] = 255;
    return;
  }
  const auto& palette = RawPalette();
  for (int i = 0; i < 2; ++i) {
    const TPaletteColor& c = palette[pair[i] & 0xFF];
    pair[i] = NearestPaletteIndex(TintComponent(factor, c.red), TintComponent(factor, c.green),
                                  TintComponent(factor, c.blue));
  }
}

void TintColorIndexPairForBackground(uint16_t pair[2], double factor) {
  TintColorIndexPair(pair, IsBlackBackgroundPreferred() ? -factor : factor);
}

uint16_t NearestPaletteIndex(uint16_t red, uint16_t green, uint16_t blue) {
  const auto& palette = RawPalette();
  uint16_t best = 0;
  double bestDistance = -1;
  for (int i = 0; i < 256; ++i) {
    const TPaletteColor& c = palette[size_t(i)];
    const double dr = double(c.red) - red, dg = double(c.green) - green, db = double(c.blue) - blue;
    const double d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = uint16_t(i);
    }
  }
  return best;
}

uint16_t MapColorIndex(int index, const uint8_t* map) {
  if (!map) return index > 0 && index <= 256 ? uint16_t(index - 1) : 255;
  if (index >= 1 && index <= 256) return map[index - 1];
  return 255;
}

PadColor PaletteIndexToPadColor(uint16_t index) {
  const TPaletteColor& c = RawPalette()[index & 0xFF];
  return PadColor{int16_t(c.red >> 8), int16_t(c.green >> 8), int16_t(c.blue >> 8)};
}

TBackgroundColorHooks& BackgroundColorHooks() {
  static TBackgroundColorHooks hooks;
  return hooks;
}

void ResetDrawPadTextDefaults(TDrawPad* pad) {
  const TBackgroundColorHooks& hooks = BackgroundColorHooks();
  if (!pad || !hooks.hasDocumentWindow || !hooks.hasDocumentWindow()) return;
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  if (pad->SupportsFeature(kPadFeatureOpacity)) {
    pad->SetOpacity(100);
    pad->SetPenFillOpacity(100, 100);
  } else {
    pad->SetTransferMode(0);
  }
  TFontRecord font;
  const char* face = hooks.defaultFontFace ? hooks.defaultFontFace() : nullptr;
  if (face && *face) {
    std::strncpy(font.face, face, sizeof font.face - 1);
    font.face[sizeof font.face - 1] = 0;
  }
  font.size = 12;
  font.style = 0;
  pad->SetFont(font);
  pad->SetTextAngle(0, false);
}
