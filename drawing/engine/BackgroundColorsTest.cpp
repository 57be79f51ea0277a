#include "drawing/engine/BackgroundColors.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "model/support/GeneralPreferences.h"

#include <gtest/gtest.h>

namespace {

// Sets the black-background preference for a test and puts the palette and
// the preference back afterwards.
class BackgroundScope {
 public:
  BackgroundScope() : fSaved(GeneralPreferences().fOptions2) {}
  ~BackgroundScope() {
    GeneralPreferences().fOptions2 = fSaved;
    ResetColorPalette();
  }
  void SetBlack(bool black) {
    if (black) {
      GeneralPreferences().fOptions2 |= kPrefBlackBackground;
    } else {
      GeneralPreferences().fOptions2 &= uint16_t(~kPrefBlackBackground);
    }
    UpdateBackgroundDependentColors();
  }

 private:
  uint16_t fSaved;
};

TEST(BackgroundColors, SwitchingTheBackgroundSwapsThePaletteEnds) {
  BackgroundScope scope;
  scope.SetBlack(false);
  EXPECT_EQ(ColorPalette()[0], (TPaletteColor{kColorConstantWhite, 0xFFFF, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(ColorPalette()[255], (TPaletteColor{kColorConstantBlack, 0, 0, 0}));
  const uint16_t greyOnWhite = GreyTable()[0];
  EXPECT_EQ(GreyTable()[255], greyOnWhite);

  scope.SetBlack(true);
  EXPECT_EQ(ColorPalette()[0], (TPaletteColor{kColorConstantBlack, 0, 0, 0}));
  EXPECT_EQ(ColorPalette()[255], (TPaletteColor{kColorConstantWhite, 0xFFFF, 0xFFFF, 0xFFFF}));
  // The grey of both ends is black lightened by 62.5 %, in either state.
  EXPECT_EQ(GreyTable()[0], greyOnWhite);
  EXPECT_EQ(GreyTable()[255], greyOnWhite);
  EXPECT_EQ(PaletteIndexToPadColor(0), kPadBlack);

  scope.SetBlack(false);
  EXPECT_EQ(PaletteIndexToPadColor(0), kPadWhite);
}

TEST(BackgroundColors, TintComponent) {
  struct Case {
    double factor;
    uint16_t component, expected;
  } cases[] = {
      {0.625, 0, 40959}, {-0.5, 0xFFFF, 32767}, {0, 1234, 1234}, {1, 0, 0xFFFF}, {-1, 0xFFFF, 0}, {0.5, 0xFFFF, 0xFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(TintComponent(c.factor, c.component), c.expected) << c.factor;
}

TEST(BackgroundColors, TintingAPairOfIndices) {
  BackgroundScope scope;
  scope.SetBlack(false);
  uint16_t pair[2] = {12, 34};
  TintColorIndexPair(pair, 0);
  EXPECT_EQ(pair[0], 12);
  TintColorIndexPair(pair, 1);
  EXPECT_EQ(pair[0], 0);
  EXPECT_EQ(pair[1], 0);
  TintColorIndexPair(pair, -1);
  EXPECT_EQ(pair[1], 255);

  // Black lightened by 62.5 % is a light grey: lighter than black, not white.
  uint16_t black[2] = {255, 255};
  TintColorIndexPair(black, kGreyTint);
  const TPaletteColor& grey = ColorPalette()[black[0]];
  EXPECT_GT(grey.red, 0x8000);
  EXPECT_LT(grey.red, 0xFFFF);
  EXPECT_EQ(grey.red, grey.blue);

  // On a black background the factor turns round: white darkens.
  scope.SetBlack(true);
  uint16_t white[2] = {255, 255};  // the foreground is white now
  TintColorIndexPairForBackground(white, kGreyTint);
  EXPECT_LT(ColorPalette()[white[0]].red, 0xFFFF);
}

TEST(BackgroundColors, NearestIndexAndMapping) {
  BackgroundScope scope;
  scope.SetBlack(false);
  EXPECT_EQ(NearestPaletteIndex(0xFFFF, 0xFFFF, 0xFFFF), 0);
  EXPECT_EQ(NearestPaletteIndex(0, 0, 0), 255);
  EXPECT_EQ(NearestPaletteIndex(0xFFFF, 0, 0), 35);  // pure red in the cube

  EXPECT_EQ(MapColorIndex(0, nullptr), 255);
  EXPECT_EQ(MapColorIndex(1, nullptr), 0);
  EXPECT_EQ(MapColorIndex(256, nullptr), 255);
  uint8_t map[256] = {};
  map[4] = 77;
  EXPECT_EQ(MapColorIndex(5, map), 77);
  EXPECT_EQ(MapColorIndex(0, map), 255);
  EXPECT_EQ(MapColorIndex(257, map), 255);
}

TEST(BackgroundColors, TextDefaultsOnlyWithADocumentWindow) {
  const TBackgroundColorHooks saved = BackgroundColorHooks();
  TRecordingDrawPad pad;
  pad.SetPen(4, kPadWhite, kPadBlack, 5, 4);
  ResetDrawPadTextDefaults(&pad);  // no document window: nothing
  TPenRecord pen;
  pad.GetPen(&pen);
  EXPECT_EQ(pen.width, 4);

  BackgroundColorHooks().hasDocumentWindow = [] { return true; };
  BackgroundColorHooks().defaultFontFace = [] { return "Courier"; };
  pad.SetTransferMode(5);
  ResetDrawPadTextDefaults(&pad);
  pad.GetPen(&pen);
  EXPECT_EQ(pen, (TPenRecord{kPadBlack, kPadWhite, 1, 1, 2}));
  EXPECT_EQ(pad.GetTransferMode(), 0);  // the recording pad has no opacity
  TFontRecord font;
  pad.GetFont(&font);
  EXPECT_STREQ(font.face, "Courier");
  EXPECT_EQ(font.size, 12);
  EXPECT_EQ(font.style, 0u);
  BackgroundColorHooks() = saved;
}

}  // namespace
