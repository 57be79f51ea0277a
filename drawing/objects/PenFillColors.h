// The colour rules of frames and fills: which colours an object's pen and
// fill pairs (palette indices) become on the output at hand, with layer
// colours, black-and-white documents, greyed layers and the black background;
// and the pens of paper-coloured fills.
#pragma once

#include "drawing/drawpad/ColorValue.h"
#include "drawing/objects/RedrawContext.h"

#include "model/attributes/ByClassAttributes.h"

#include <cstdint>

// No tint.
constexpr float kNoTint = -100.0f;

// What the colour rules ask of the document. Null entries answer: no layer
// colours, a colour document, default pen pair black on white (255, 0).
struct TPenFillDocumentHooks {
  bool (*usesLayerColors)() = nullptr;
  bool (*isBlackAndWhite)() = nullptr;
  void (*defaultPenPair)(uint16_t pair[2]) = nullptr;
  // The document's line-weight factor. Null: 1.
  double (*lineWeightFactor)() = nullptr;
  // The preference that rescales line weights on screen too. Null: off.
  bool (*scalesWeightsOnScreen)() = nullptr;
  // Unified view is on and the render pipeline renders the layer's render
  // mode. Null: false.
  bool (*unifiedViewRendersLayer)() = nullptr;
};
TPenFillDocumentHooks& PenFillDocumentHooks();

// The black-background preference is on and the output is not printing or
// picture output (kinds 8 to 18) of the context (the current one unless
// given).
bool DrawingInBlackBackground(const TRedrawContext* context = gRedrawContext);

// The pen pair (foreground, background palette indices) as the output draws
// it, with a tint (kNoTint for none) applied to both colours.
void AdjustPenColors(const uint16_t pair[2], int kind, TColorValue* fore, TColorValue* back, float tint);
// The fill pair likewise; a tint of kNoTint, or a black-and-white document,
// gives none.
void AdjustFillColors(const uint16_t pair[2], int kind, TColorValue* fore, TColorValue* back, float tint);

// The pen of paper-coloured fills: black on white in a black-and-white
// document (white on black on a black background); otherwise on a black
// background black becomes white and white black, on black; on white the
// colour stays, on white. Pattern 2 unless usePattern.
void SetPaperColorPen(TDrawPad* pad, const PadColor& colour, int16_t pattern, bool usePattern);
// The pen of the inside of ball arrowheads: filled with the paper colour.
void SetupBallArrowPenAttributes(TDrawPad* pad);

// The default fill and pen pairs of a black-and-white document: black on
// white unless the document says otherwise.
void DefaultColorPairs(TEffectiveColors* out);
// Black on white through the fill colour rules.
void GetAppropriateBWColors(TColorValue* fore, TColorValue* back);
// The object's pen pair through the pen colour rules for bitmap colours
// (kind 3), as three 16-bit components each; false without an object.
bool GetAppropriateBitmapColors(ObjectHandle object, uint16_t fore[3], uint16_t back[3]);
// The pattern of a tint in a black-and-white document: the standard grey
// pattern whose darkness matches the tint's lightness (2 for kNoTint).
int16_t GreyPatternOfTint(float tint);
