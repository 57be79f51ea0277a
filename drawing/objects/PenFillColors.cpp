#include "drawing/objects/PenFillColors.h"

#include "drawing/drawpad/StandardPatterns.h"
#include "drawing/engine/BackgroundColors.h"
#include "drawing/engine/ViewMetrics.h"
#include "drawing/objects/PenWeights.h"
#include "drawing/objects/ShapeDrawers.h"
#include "foundation/platform/CycleTimers.h"
#include "foundation/platform/UserLog.h"

#include <algorithm>
#include <cmath>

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

// ---------------------------------------------------------------------------
// Pens and fills of objects.

namespace {

TDrawPad* PadOf(TDrawPad* own) { return own ? own : gDrawPad; }

bool KeepsObjectWeight(int32_t kind) {
  return kind == kOutputPostScriptPrinting || kind == kOutputPostScriptComments || kind == kOutputEPSComments;
}

PadColor ToPad(const TColorValue& c) { return c.GetRGBTriple(); }

int16_t ValidPattern(int32_t pattern, int16_t replacement) {
  return pattern < 0 || pattern > 71 ? replacement : int16_t(pattern);
}

bool DocumentObjectColors(const TRedrawContext& ctx) {
  auto mirror = RedrawContextHooks().documentObjectColors;
  return mirror ? mirror() : ctx.IsInDrawingMode(kModeObjectColors);
}

// Darkness of a pattern: its set bits of 64.
double PatternDarkness(int16_t pattern) {
  Pattern8 bits;
  const TDrawPad* pad = gRedrawContext && gRedrawContext->Pad() ? gRedrawContext->Pad() : gDrawPad;
  if (!(pad && pad->GetPattern(pattern, &bits)) && !GetStandardPattern(pattern, &bits)) {
    // Without a table the two plain patterns are known.
    return pattern == 2 ? 1.0 : 0.0;
  }
  int set = 0;
  for (uint8_t row : bits.rows) set += __builtin_popcount(row);
  return set / 64.0;
}

}  // namespace

void DefaultColorPairs(TEffectiveColors* out) {
  if (!out) return;
  uint16_t pair[2] = {255, 0};
  if (PenFillDocumentHooks().defaultPenPair) PenFillDocumentHooks().defaultPenPair(pair);
  out->fillFore = 255;
  out->fillBack = 0;
  out->penFore = pair[0];
  out->penBack = pair[1];
}

int16_t GreyPatternOfTint(float tint) {
  if (tint == kNoTint) return 2;
  static float lastTint = kNoTint;
  static int16_t lastAnswer = 2;
  if (tint == lastTint) return lastAnswer;
  static constexpr int16_t kGreys[] = {2, 3, 4, 5, 6, 7, 8, 1};
  constexpr int n = int(sizeof kGreys / sizeof kGreys[0]);
  double darkness[n];
  for (int i = 0; i < n; ++i) darkness[i] = PatternDarkness(kGreys[i]);
  const double lightness = std::min(1.0, double(std::fabs(tint)));
  int16_t answer = kGreys[n - 1];
  for (int i = 0; i < n; ++i) {
    const double threshold = i + 1 < n ? 1.0 - (darkness[i] + darkness[i + 1]) / 2 : 1.0;
    if (threshold >= lightness) {
      answer = kGreys[i];
      break;
    }
  }
  lastTint = tint;
  lastAnswer = answer;
  return answer;
}

void GetAppropriateBWColors(TColorValue* fore, TColorValue* back) {
  const uint16_t pair[2] = {kBlackIndex, kWhiteIndex};
  AdjustFillColors(pair, 4, fore, back, kNoTint);
}

bool GetAppropriateBitmapColors(ObjectHandle object, uint16_t fore[3], uint16_t back[3]) {
  if (!NodeOf(object)) return false;
  const uint16_t pair[2] = {GetEffectivePenForeColor(object), GetEffectivePenBackColor(object)};
  TColorValue f, b;
  AdjustPenColors(pair, 3, &f, &b, kNoTint);
  const auto f16 = f.GetRGB16(), b16 = b.GetRGB16();
  for (int i = 0; i < 3; ++i) {
    if (fore) fore[i] = f16[size_t(i)];
    if (back) back[i] = b16[size_t(i)];
  }
  return true;
}

int TRedrawContext::RescaledLineWeight(int weight) const {
  const TPenFillDocumentHooks& hooks = PenFillDocumentHooks();
  const bool onScreen = hooks.scalesWeightsOnScreen && hooks.scalesWeightsOnScreen();
  if (!RescalesLineWeight(GetContextKind(), onScreen)) return weight;
  return RescaleLineWeight(weight, hooks.lineWeightFactor ? hooks.lineWeightFactor() : 1.0);
}

void TRedrawContext::SetFrameAttributes(uint16_t penInfo, const TEffectiveColors& colours,
                                        const TOpacityPair& opacity) {
  TCycleTimer timer(2, "TRedrawContext::SetFrameAttributes");
  TDrawPad* pad = PadOf(pad_);
  if (!pad) return;
  const int32_t kind = GetContextKind();
  int16_t pattern = int16_t(int8_t(penInfo & 0xFF));
  const uint8_t weight = uint8_t(penInfo >> 8);
  const int rescaled = std::clamp(RescaledLineWeight(weight), 0, kLineWeightPixelTableSize - 1);
  if (SendsLineWidthComment(kind, IsPostScriptOutputPad(pad))) SendLineWidthComment(pad, rescaled);
  int16_t size = LineWeightPixelTable[rescaled];

  if (!IsInDrawingMode(kModeObjectColors)) {
    // A greyed layer: the colour is the grey one already set.
    const int16_t s = pattern == 0 ? int16_t(0) : size;
    pad->SetPenSize(s, s);
  } else {
    const bool overrides = IsInDrawingMode(kModeOverridesOn);
    if (overrides && IsInDrawingMode(kModePenSizeOverride)) size = int16_t(fOverridePenSize);
    if (overrides && IsInDrawingMode(kModePenPatternOverride)) pattern = fOverridePenPattern;
    pattern = ValidPattern(pattern, 2);
    const int16_t sent = size == 0 ? int16_t(0) : pattern;
    PadColor fore = fOverridePenFore, back = fOverridePenBack;
    if (!(overrides && IsInDrawingMode(kModePenColorOverride))) {
      const uint16_t pair[2] = {colours.penFore, colours.penBack};
      TColorValue f, b;
      AdjustPenColors(pair, 4, &f, &b, kNoTint);
      fore = ToPad(f);
      back = ToPad(b);
    }
    if (pad->SupportsFeature(kPadFeatureOpacity)) {
      const TOpacityPair o = overrides && IsInDrawingMode(kModeFrameOpacityOverride)
                                 ? fOverrideFrameOpacity
                                 : TOpacityPair{opacity.second, opacity.second};
      pad->SetPenFillOpacity(o.first, o.second);
    }
    pad->SetPen(size, fore, back, sent, int16_t(KeepsObjectWeight(kind) ? weight : rescaled));
  }
  AdjustLineWeight(int16_t(rescaled));
}

void TRedrawContext::SetFillAttributes(ObjectHandle object) {
  TCycleTimer timer(2, "TRedrawContext::SetFillAttributes");
  TDrawPad* pad = PadOf(pad_);
  if (!pad) return;
  const bool overrides = IsInDrawingMode(kModeOverridesOn);
  const int32_t fill = overrides && IsInDrawingMode(kModeFillPatternOverride) ? fOverrideFillPattern
                                                                             : GetEffectiveFillPattern(object);
  const int16_t pattern = ValidPattern(fill, 1);
  PadColor fore = fOverrideFillFore, back = fOverrideFillBack;
  if (!(overrides && IsInDrawingMode(kModeFillColorOverride))) {
    const uint16_t pair[2] = {GetEffectiveFillForeColor(object), GetEffectiveFillBackColor(object)};
    TColorValue f, b;
    AdjustFillColors(pair, 4, &f, &b, kNoTint);
    fore = ToPad(f);
    back = ToPad(b);
  }
  if (pad->SupportsFeature(kPadFeatureOpacity)) {
    const uint8_t own = NodeOf(object) ? GetEffectiveOpacity(object) : 100;
    TOpacityPair o{own, own};
    if (overrides && IsInDrawingMode(kModeFillOpacityOverride)) {
      o = fOverrideFillOpacity;
      if (!IsInDrawingMode(kModeFeedback)) {
        o.first = uint8_t(o.first * own / 100);
        o.second = uint8_t(o.second * own / 100);
      }
    }
    pad->SetPenFillOpacity(o.first, o.second);
  }
  pad->SetPen(1, fore, back, pattern, -1);
}

void TRedrawContext::SetObjPenPat(int16_t pattern, const TEffectiveColors& colours, int16_t size, float tint) {
  TDrawPad* pad = PadOf(pad_);
  if (!pad) return;
  pattern = ValidPattern(pattern, 2);
  const uint16_t pair[2] = {colours.penFore, colours.penBack};
  TColorValue f, b;
  AdjustPenColors(pair, 4, &f, &b, tint);
  const int16_t grey = IsBlackAndWhite() ? GreyPatternOfTint(tint == kNoTint ? fGrayLevel : tint) : int16_t(2);
  const int32_t kind = GetContextKind();
  if (!DocumentObjectColors(*this) && ((kind >= kOutputPrinting && kind <= kOutputPageTiles) ||
                                       kind == kOutputDeviceSettings))
    pattern = grey;
  pad->SetPen(size, ToPad(f), ToPad(b), pattern, -1);
}

void TRedrawContext::SetObjFillPat(int16_t pattern, const TEffectiveColors& colours, float tint) {
  TDrawPad* pad = PadOf(pad_);
  if (!pad) return;
  const uint16_t pair[2] = {colours.fillFore, colours.fillBack};
  PadColor fore, back;
  if (tint == kNoTint || !IsBlackAndWhite()) {
    pattern = ValidPattern(pattern, 1);
    TColorValue f, b;
    AdjustFillColors(pair, 4, &f, &b, tint);
    fore = ToPad(f);
    back = ToPad(b);
  } else {
    // The pattern that shows the real colours' grey in black on white.
    fore = kPadBlack;
    back = kPadWhite;
    TPenFillDocumentHooks& hooks = PenFillDocumentHooks();
    const auto saved = hooks.isBlackAndWhite;
    hooks.isBlackAndWhite = nullptr;
    TColorValue f, b;
    AdjustFillColors(pair, 4, &f, &b, tint);
    hooks.isBlackAndWhite = saved;
    const double d = PatternDarkness(ValidPattern(pattern, 1));
    const auto f8 = f.GetRGB8(), b8 = b.GetRGB8();
    int sum = 0;
    for (size_t i = 0; i < 3; ++i) sum += int(d * f8[i] + (1 - d) * b8[i]);
    const double h = 2.0 * sum / 765.0 - 1;
    int index = int(4 - 4 * h);
    if (index < 0 || index > 8) index = 0;
    static constexpr int16_t kPatterns[] = {1, 8, 7, 6, 5, 4, 3, 3, 2};
    pattern = kPatterns[index];
  }
  pad->SetPen(kKeepPenWidth, fore, back, pattern, -1);
  fLastFillPattern = pattern;
  fLastFillFore = fore;
  fLastFillBack = back;
}

void TRedrawContext::MyPenSize(int16_t weight) {
  TDrawPad* pad = PadOf(pad_);
  if (!pad) return;
  const int32_t kind = GetContextKind();
  const int rescaled = std::clamp(RescaledLineWeight(weight), 0, kLineWeightPixelTableSize - 1);
  if (IsInDrawingMode(kModeOverridesOn) && IsInDrawingMode(kModePenSizeOverride)) {
    pad->SetPenSize(int16_t(fOverridePenSize), int16_t(fOverridePenSize));
  } else {
    // The pen's height carries the weight the output draws.
    pad->SetPenSize(LineWeightPixelTable[rescaled], int16_t(KeepsObjectWeight(kind) ? weight : rescaled));
  }
  if (IsInDrawingMode(kModeOverridesOn) && IsInDrawingMode(kModeFrameOpacityOverride) &&
      pad->SupportsFeature(kPadFeatureOpacity))
    pad->SetPenFillOpacity(fOverrideFrameOpacity.first, fOverrideFrameOpacity.second);
  AdjustLineWeight(int16_t(rescaled));
}

void TRedrawContext::UnzoomedPenSize(int16_t weight) {
  TDrawPad* pad = PadOf(pad_);
  if (!pad) return;
  if (SendsLineWidthComment(GetContextKind(), IsPostScriptOutputPad(pad))) SendLineWidthComment(pad, weight);
  int16_t dpi = 72;
  pad->GetDeviceResolution(&dpi);
  const int16_t size = UnzoomedPenPixels(dpi, weight);
  pad->SetPenSize(size, size);
}

void TRedrawContext::AdjustLineWeight(int16_t /*weight*/) {
  // The PostScript line width belongs to a PostScript writer's pad state;
  // no pad here writes PostScript operators, so there is nothing to set.
}

void TRedrawContext::SetForGray(uint16_t colorIndex, int16_t pattern, bool usePattern) {
  TEffectiveColors colours;
  if (IsBlackAndWhite()) {
    DefaultColorPairs(&colours);
  } else {
    colours.fillFore = colours.penFore = colorIndex;
    colours.fillBack = colours.penBack = kWhiteIndex;
  }
  SetObjPenPat(usePattern ? pattern : int16_t(2), colours, kKeepPenWidth, kNoTint);
}

void TRedrawContext::SetForGray(const TGrayColorRecord& record) {
  const uint16_t index = IsBlackAndWhite() ? 0 : NearestPaletteIndex(record.red, record.green, record.blue);
  SetForGray(index, record.pattern, record.usePattern);
}

void TRedrawContext::SetRedrawToGray(ObjectHandle object) {
  const bool layerColors = UsesLayerColors(), bw = IsBlackAndWhite();
  if (layerColors && !bw && !DocumentObjectColors(*this)) return;
  uint16_t pair[2] = {kBlackIndex, kWhiteIndex};
  if (layerColors && !bw) {
    LayerPair(true, pair);
  } else if (GetNodeSize(object) < 50) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      LogMessage(10, "FATAL: Object of type %d is too small (%ld) to have color info!", GetNodeType(object),
                 GetNodeSize(object));
    }
  } else {
    pair[0] = GetEffectivePenForeColor(object);
    pair[1] = GetEffectivePenBackColor(object);
    if (bw && pair[0] != kWhiteIndex) pair[0] = kBlackIndex;
  }
  SetDrawingMode(kModeObjectColors, false);
  if (RedrawContextHooks().setDocumentObjectColors) RedrawContextHooks().setDocumentObjectColors(false);
  SetDrawingMode(kModeLayer3DView, false);
  SetDrawingMode(kModeLayerVisible, true);
  const TPenFillDocumentHooks& hooks = PenFillDocumentHooks();
  SetDrawingMode(kModeLayerRendered, hooks.unifiedViewRendersLayer && hooks.unifiedViewRendersLayer());
  SetForGray(pair[0], 4, false);
  TDrawPad* pad = PadOf(pad_);
  if (pad && bw && GetNodeType(object) == kTextNode) {
    // Text keeps a grey of its own colour.
    uint16_t fore = pair[0];
    if (IsBlackBackgroundPreferred() && !DrawingInBlackBackground(this)) {
      if (fore == kBlackIndex) fore = kWhiteIndex;
    } else if (fore == kWhiteIndex) {
      fore = kBlackIndex;
    }
    const TPaletteColor& p = ColorPalette()[fore & 0xFF];
    TColorValue c, tinted;
    c.SetRGB16(p.red, p.green, p.blue);
    c.Adjust(DrawingInBlackBackground(this) ? -fGrayLevel : fGrayLevel, &tinted);
    pad->SetPenFgColor(ToPad(tinted));
  }
}

bool TRedrawContext::LowerContextKindForBackground() {
  if (GetContextKind() != kOutputPostScriptComments || fPrintingLowered) return false;
  fContext.SetKind(kOutputPrinting);
  fPrintingLowered = true;
  return true;
}

void TRedrawContext::RestoreContextKindAfterBackground() {
  if (GetContextKind() != kOutputPrinting || !fPrintingLowered) return;
  fContext.SetKind(kOutputPostScriptComments);
  fPrintingLowered = false;
}
