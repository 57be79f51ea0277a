#include "drawing/objects/PenFillColors.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "drawing/engine/BackgroundColors.h"
#include "drawing/engine/ViewMetrics.h"
#include "model/objects/ObjectTestSupport.h"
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

// The frame pen on a recording pad: weight, colours, overrides, greyed
// layers and the output kind.
class FramePenTest : public PenFillColorsTest {
 protected:
  FramePenTest() {
    context_.SetPad(&pad_);
    pad_.features |= 1u << kPadFeatureOpacity;
    for (int w = 0; w < kLineWeightPixelTableSize; ++w) LineWeightPixelTable[w] = int16_t(w / 7 + 1);
  }
  ~FramePenTest() override { ResetLineWeightPixelTable(); }
  TPenRecord Frame(int8_t style, uint8_t weight, uint16_t penFore, uint8_t opacity = 100) {
    TEffectiveColors colours;
    colours.penFore = penFore;
    colours.penBack = 0;
    context_.SetFrameAttributes(uint16_t(uint8_t(style) | weight << 8), colours, TOpacityPair{opacity, opacity});
    TPenRecord pen;
    pad_.GetPen(&pen);
    return pen;
  }
  size_t WidthComments() const {
    size_t n = 0;
    for (const auto& c : pad_.CallsOf(TRecordingDrawPad::Op::PictureComment)) n += c.values[0] == 182;
    return n;
  }
  TRecordingDrawPad pad_;
};

TEST_F(FramePenTest, ObjectPens) {
  struct Case {
    const char* name;
    int32_t kind;
    int8_t style;
    uint8_t weight;
    double factor;
    int16_t width, pattern, height;
    size_t widthComments;
  };
  const Case cases[] = {
      {"screen", kOutputScreen, 2, 14, 2.0, 3, 2, 14, 0},
      {"pattern pen", kOutputScreen, 5, 14, 1.0, 3, 5, 14, 0},
      {"no pen pattern: no size", kOutputScreen, 0, 14, 1.0, 0, 2, 14, 0},
      {"dash style drawn solid", kOutputScreen, -2, 7, 1.0, 2, 2, 7, 0},
      {"printing rescales", kOutputPrinting, 2, 14, 2.0, 2, 2, 7, 1},
      {"weight 0 rescales to 1", kOutputPrinting, 2, 0, 1.0, 1, 2, 1, 1},
      {"PostScript keeps the weight", kOutputPostScriptPrinting, 2, 14, 2.0, 2, 2, 14, 1},
      {"EPS sends no width comment", kOutputEPSComments, 2, 14, 1.0, 3, 2, 14, 0},
  };
  static double factor = 1.0;
  PenFillDocumentHooks().lineWeightFactor = [] { return factor; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pad_.calls.clear();
    factor = c.factor;
    context_.SetContext(c.kind, false);
    const TPenRecord pen = Frame(c.style, c.weight, kRed);
    EXPECT_EQ(pen.width, c.width);
    EXPECT_EQ(pen.pattern, c.pattern);
    EXPECT_EQ(pen.height, c.height);
    EXPECT_EQ(WidthComments(), c.widthComments);
  }
}

TEST_F(FramePenTest, ColoursAndOpacity) {
  TPenRecord pen = Frame(2, 14, kRed, 40);
  EXPECT_EQ(pen.foreground, (PadColor{255, 0, 0}));
  EXPECT_EQ(pen.background, kPadWhite);
  EXPECT_EQ(pad_.penOpacity, 40);
  bw_ = true;
  EXPECT_EQ(Frame(2, 14, kRed).foreground, kPadBlack);  // black-and-white document
  bw_ = false;
  context_.SetDrawingMode(kModeOverridesOn, true);
  context_.SetPenColorOverride(PadColor{0, 0, 255}, kPadBlack);
  context_.SetFrameOpacityOverride(10, 20);
  context_.SetPenSizeOverride(9);
  pen = Frame(2, 14, kRed);
  EXPECT_EQ(pen.foreground, (PadColor{0, 0, 255}));
  EXPECT_EQ(pen.width, 9);
  EXPECT_EQ(pad_.penOpacity, 10);
  context_.SetPenPatternOverride(0);  // no pen at all
  pen = Frame(2, 14, kRed);
  EXPECT_EQ(pen.width, 0);
}

TEST_F(FramePenTest, GreyedLayerFramesGetOnlyTheirSize) {
  context_.SetForGray(kRed, 4, false);
  const TPenRecord grey = Frame(2, 14, 255);
  context_.SetDrawingMode(kModeObjectColors, false);
  TPenRecord pen = Frame(5, 20, 255);
  EXPECT_EQ(pen.foreground, grey.foreground);  // the colour SetForGray gave
  EXPECT_EQ(pen.pattern, grey.pattern);
  EXPECT_EQ(pen.width, 3);
  pen = Frame(0, 20, 255);
  EXPECT_EQ(pen.width, 0);
}

// A colour record gives the nearest palette colour on white, with its
// pattern only when its flag asks for it; a black-and-white document draws
// its default pair.
TEST_F(FramePenTest, GreyPenFromAColourRecord) {
  const struct {
    uint16_t red, green, blue;
    int16_t pattern;
    bool usePattern, bw;
    PadColor fore;
    int16_t penPattern;
  } cases[] = {
      {0xFFFF, 0, 0, 7, false, false, PadColor{255, 0, 0}, 2},
      {0xFEFF, 0x0100, 0x0100, 7, true, false, PadColor{255, 0, 0}, 7},
      {0xFFFF, 0, 0, 7, false, true, kPadBlack, 2},
  };
  for (const auto& c : cases) {
    bw_ = c.bw;
    TRedrawContext::TGrayColorRecord record;
    record.red = c.red, record.green = c.green, record.blue = c.blue;
    record.pattern = c.pattern;
    record.usePattern = c.usePattern;
    context_.SetForGray(record);
    TPenRecord pen;
    pad_.GetPen(&pen);
    EXPECT_EQ(pen.foreground, c.fore) << c.red << " " << c.bw;
    EXPECT_EQ(pen.background, kPadWhite);
    EXPECT_EQ(pen.pattern, c.penPattern);
  }
  bw_ = false;
}

TEST_F(FramePenTest, FillPens) {
  ObjectHandle object = objtest::Make(kRectNode, 144);
  NodeOf(object)->fFill = 6;
  NodeOf(object)->fFillFore = kRed;
  NodeOf(object)->fOpacity[0] = NodeOf(object)->fOpacity[1] = 50;
  context_.SetFillAttributes(object);
  TPenRecord pen;
  pad_.GetPen(&pen);
  EXPECT_EQ(pen.pattern, 6);
  EXPECT_EQ(pen.foreground, (PadColor{255, 0, 0}));
  EXPECT_EQ(pad_.fillOpacity, 50);
  NodeOf(object)->fFill = -3;  // a resource fill: plain background here
  context_.SetFillAttributes(object);
  pad_.GetPen(&pen);
  EXPECT_EQ(pen.pattern, 1);
  context_.SetDrawingMode(kModeOverridesOn, true);
  context_.SetFillOpacityOverride(80, 60);
  context_.SetFillPatternOverride(2);
  context_.SetFillAttributes(object);
  pad_.GetPen(&pen);
  EXPECT_EQ(pen.pattern, 2);
  EXPECT_EQ(pad_.penOpacity, 40);  // the override's share of the object's opacity
  EXPECT_EQ(pad_.fillOpacity, 30);
  DisposeObjectTree(object);
}

TEST_F(FramePenTest, RedrawToGray) {
  ObjectHandle small = objtest::Make(kRectNode, 49);
  context_.SetRedrawToGray(small);  // too small for colours: black, logged
  EXPECT_FALSE(context_.IsInDrawingMode(kModeObjectColors));
  EXPECT_TRUE(context_.IsInDrawingMode(kModeLayerVisible));
  TPenRecord pen;
  pad_.GetPen(&pen);
  EXPECT_EQ(pen.foreground.red, pen.foreground.blue);  // black lightened to grey
  EXPECT_GT(pen.foreground.red, 100);
  EXPECT_LT(pen.foreground.red, 255);
  EXPECT_EQ(pen.background, kPadWhite);
  DisposeObjectTree(small);
  EXPECT_EQ(GreyPatternOfTint(kNoTint), 2);
}

}  // namespace
