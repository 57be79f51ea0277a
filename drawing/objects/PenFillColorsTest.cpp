#include "drawing/objects/PenFillColors.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "drawing/engine/BackgroundColors.h"
#include "model/support/GeneralPreferences.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t kRed = 35;  // pure red of the standard palette

// A current redraw context, document answers and the background for a test;
// everything comes back at the end.
class PenFillColorsTest : public ::testing::Test {
 protected:
  PenFillColorsTest() : savedHooks_(PenFillDocumentHooks()), savedOptions_(GeneralPreferences().fOptions2) {
    savedContext_ = gRedrawContext;
    gRedrawContext = &context_;
    bw_ = false;
    PenFillDocumentHooks().isBlackAndWhite = [] { return bw_; };
    SetBlack(false);
  }
  ~PenFillColorsTest() override {
    gRedrawContext = savedContext_;
    PenFillDocumentHooks() = savedHooks_;
    GeneralPreferences().fOptions2 = savedOptions_;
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
  static PadColor Pen(const uint16_t pair[2], bool foreground, float tint = kNoTint) {
    TColorValue fore, back;
    AdjustPenColors(pair, 4, &fore, &back, tint);
    return (foreground ? fore : back).GetRGBTriple();
  }

  static inline bool bw_ = false;
  TPenFillDocumentHooks savedHooks_;
  uint16_t savedOptions_;
  TRedrawContext context_;
  TRedrawContext* savedContext_ = nullptr;
};

TEST_F(PenFillColorsTest, ObjectColoursPassThroughOnAColourDocument) {
  const uint16_t pair[2] = {kRed, 0};
  EXPECT_EQ(Pen(pair, true), (PadColor{255, 0, 0}));
  EXPECT_EQ(Pen(pair, false), kPadWhite);
}

TEST_F(PenFillColorsTest, BlackAndWhiteDocuments) {
  bw_ = true;
  const uint16_t red[2] = {kRed, kRed};
  EXPECT_EQ(Pen(red, true), kPadBlack);   // a red pen becomes black
  EXPECT_EQ(Pen(red, false), kPadWhite);  // a coloured background becomes white
  const uint16_t white[2] = {0, 0};
  EXPECT_EQ(Pen(white, true), kPadWhite);  // a white pen stays white
  EXPECT_EQ(Pen(white, false), kPadWhite);
  TColorValue fore, back;
  AdjustFillColors(red, 4, &fore, &back, 0.5f);  // no tint in black and white
  EXPECT_EQ(fore.GetRGBTriple(), kPadBlack);
}

TEST_F(PenFillColorsTest, GreyedLayersLightenTheForeground) {
  context_.SetDrawingMode(kModeObjectColors, false);
  const uint16_t black[2] = {255, kRed};
  const PadColor grey = Pen(black, true);
  EXPECT_GT(grey.red, 100);
  EXPECT_LT(grey.red, 255);
  EXPECT_EQ(grey.red, grey.blue);
  EXPECT_EQ(Pen(black, false), kPadWhite);  // the background becomes white
  const uint16_t white[2] = {0, 0};
  EXPECT_EQ(Pen(white, true), grey);  // white is tinted from black
}

TEST_F(PenFillColorsTest, PrintingWithTheBlackBackgroundSwapsTheEnds) {
  SetBlack(true);
  const uint16_t black[2] = {255, 0};  // the foreground index, shown white on the black screen
  EXPECT_EQ(Pen(black, true), kPadWhite);
  context_.SetContext(kOutputPrinting, false);
  EXPECT_FALSE(DrawingInBlackBackground());
  EXPECT_EQ(Pen(black, true), kPadBlack);  // prints black
  EXPECT_EQ(Pen(black, false), kPadWhite);
}

TEST_F(PenFillColorsTest, LayerColoursReplaceTheObjects) {
  PenFillDocumentHooks().usesLayerColors = [] { return true; };
  context_.SetLayerColors(uint32_t(kRed) << 16 | 0, uint32_t(255) << 16 | kRed);
  const uint16_t pair[2] = {0, 0};
  EXPECT_EQ(Pen(pair, true), kPadBlack);
  EXPECT_EQ(Pen(pair, false), (PadColor{255, 0, 0}));
  TColorValue fore, back;
  AdjustFillColors(pair, 4, &fore, &back, kNoTint);
  EXPECT_EQ(fore.GetRGBTriple(), (PadColor{255, 0, 0}));
}

TEST_F(PenFillColorsTest, PaperColourAndBallArrowPens) {
  TRecordingDrawPad pad;
  TPenRecord pen;
  SetPaperColorPen(&pad, kPadBlack, 5, false);
  pad.GetPen(&pen);
  EXPECT_EQ(pen.foreground, kPadBlack);
  EXPECT_EQ(pen.background, kPadWhite);
  EXPECT_EQ(pen.pattern, 2);

  SetBlack(true);
  SetPaperColorPen(&pad, kPadBlack, 5, true);
  pad.GetPen(&pen);
  EXPECT_EQ(pen.foreground, kPadWhite);
  EXPECT_EQ(pen.background, kPadBlack);
  EXPECT_EQ(pen.pattern, 5);

  SetupBallArrowPenAttributes(&pad);
  pad.GetPen(&pen);
  EXPECT_EQ(pen.foreground, kPadBlack);  // the ball takes the paper colour
  SetBlack(false);
  SetupBallArrowPenAttributes(&pad);
  pad.GetPen(&pen);
  EXPECT_EQ(pen.foreground, kPadWhite);
}

}  // namespace
