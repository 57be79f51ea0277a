#include "drawing/objects/PenFillColors.h"

#include "drawing/engine/BackgroundColors.h"

namespace {

constexpr uint16_t kWhiteIndex = 0;
constexpr uint16_t kBlackIndex = 255;

bool UsesLayerColors() {
  const TPenFillDocumentHooks& hooks = PenFillDocumentHooks();
  return hooks.usesLayerColors && hooks.usesLayerColors();
}

bool IsBlackAndWhite() {
  const TPenFillDocumentHooks& hooks = PenFillDocumentHooks();
  return hooks.isBlackAndWhite && hooks.isBlackAndWhite();
}

bool ObjectColorsOn() { return !gRedrawContext || gRedrawContext->IsInDrawingMode(kModeObjectColors); }

// One of a layer colour value's two 16-bit indices (foreground in the high
// half).
void LayerPair(bool pen, uint16_t pair[2]) {
  uint32_t fill = 0, penColors = 0;
  if (gRedrawContext) gRedrawContext->GetLayerColors(&fill, &penColors);
  const uint32_t v = pen ? penColors : fill;
  pair[0] = uint16_t(v >> 16);
  pair[1] = uint16_t(v & 0xFFFF);
}

void ReduceToBlackAndWhite(uint16_t pair[2]) {
  pair[0] = pair[0] == kWhiteIndex ? kWhiteIndex : kBlackIndex;
  pair[1] = pair[1] == kBlackIndex ? kBlackIndex : kWhiteIndex;
}

// Printing and export with the black-background preference: the palette ends
// stand for the screen's background, so white and black change places.
void SwapEndsWhenNotOnBlack(uint16_t pair[2]) {
  if (!IsBlackBackgroundPreferred() || DrawingInBlackBackground()) return;
  for (int i = 0; i < 2; ++i) {
    if (pair[i] == kWhiteIndex) {
      pair[i] = kBlackIndex;
    } else if (pair[i] == kBlackIndex) {
      pair[i] = kWhiteIndex;
    }
  }
}

TColorValue Convert(uint16_t index, float tint) {
  TColorValue c;
  const TPaletteColor& p = ColorPalette()[index & 0xFF];
  c.SetRGB16(p.red, p.green, p.blue);
  if (tint != kNoTint && tint != 0) {
    TColorValue tinted;
    c.Adjust(tint, &tinted);
    c = tinted;
  }
  return c;
}

}  // namespace

TPenFillDocumentHooks& PenFillDocumentHooks() {
  static TPenFillDocumentHooks hooks;
  return hooks;
}

bool DrawingInBlackBackground(const TRedrawContext* context) {
  if (!IsBlackBackgroundPreferred()) return false;
  const int32_t kind = context ? context->GetContextKind() : kOutputScreen;
  return kind < kOutputPrinting || kind > kOutputDeviceSettings;
}

void AdjustPenColors(const uint16_t inPair[2], int /*kind*/, TColorValue* fore, TColorValue* back, float tint) {
  uint16_t pair[2] = {inPair ? inPair[0] : kBlackIndex, inPair ? inPair[1] : kWhiteIndex};
  if (UsesLayerColors()) LayerPair(true, pair);
  const bool objectColors = ObjectColorsOn();
  const bool bw = IsBlackAndWhite();
  const bool tinted = tint != kNoTint;
  if (bw) {
    if (objectColors || tinted) {
      ReduceToBlackAndWhite(pair);
    } else {
      pair[0] = kBlackIndex;
      pair[1] = kWhiteIndex;
      if (PenFillDocumentHooks().defaultPenPair) PenFillDocumentHooks().defaultPenPair(pair);
    }
  } else if (!objectColors && !tinted) {
    pair[1] = kWhiteIndex;
  }
  SwapEndsWhenNotOnBlack(pair);

  float foreTint = bw ? kNoTint : tint, backTint = foreTint;
  if (!tinted && !objectColors && !bw) {
    // A greyed layer: the foreground is lightened (darkened on black).
    const float grey = gRedrawContext ? gRedrawContext->fGrayLevel : 0.62f;
    foreTint = DrawingInBlackBackground() ? -grey : grey;
    // White cannot be lightened: it is tinted from black so that the grey shows.
    if (IsBlackBackgroundPreferred() && !DrawingInBlackBackground()) {
      if (pair[0] == kBlackIndex) pair[0] = kWhiteIndex;
    } else if (pair[0] == kWhiteIndex) {
      pair[0] = kBlackIndex;
    }
    backTint = kNoTint;
  }
  if (fore) *fore = Convert(pair[0], foreTint);
  if (back) *back = Convert(pair[1], backTint);
}

void AdjustFillColors(const uint16_t inPair[2], int /*kind*/, TColorValue* fore, TColorValue* back, float tint) {
  uint16_t pair[2] = {inPair ? inPair[0] : kBlackIndex, inPair ? inPair[1] : kWhiteIndex};
  if (UsesLayerColors()) LayerPair(false, pair);
  const bool bw = IsBlackAndWhite();
  if (bw) ReduceToBlackAndWhite(pair);
  SwapEndsWhenNotOnBlack(pair);
  const float t = bw ? kNoTint : tint;
  if (fore) *fore = Convert(pair[0], t);
  if (back) *back = Convert(pair[1], t);
}

void SetPaperColorPen(TDrawPad* pad, const PadColor& colour, int16_t pattern, bool usePattern) {
  if (!pad) return;
  const int16_t p = usePattern ? pattern : int16_t(2);
  TPenRecord pen;
  pad->GetPen(&pen);
  const bool onBlack = DrawingInBlackBackground();
  if (IsBlackAndWhite()) {
    pad->SetPen(pen.width, onBlack ? kPadWhite : kPadBlack, onBlack ? kPadBlack : kPadWhite, p, -1);
    return;
  }
  if (IsBlackBackgroundPreferred() && onBlack) {
    PadColor c = colour;
    if (c == kPadBlack) {
      c = kPadWhite;
    } else if (c == kPadWhite) {
      c = kPadBlack;
    }
    pad->SetPen(pen.width, c, kPadBlack, p, -1);
    return;
  }
  pad->SetPen(pen.width, colour, kPadWhite, p, -1);
}

void SetupBallArrowPenAttributes(TDrawPad* pad) {
  if (!pad) return;
  TPenRecord pen;
  pad->GetPen(&pen);
  const bool onBlack = DrawingInBlackBackground();
  pad->SetPen(pen.width, onBlack ? kPadBlack : kPadWhite, onBlack ? kPadWhite : kPadBlack, 2, -1);
}
