// Line weights on the output: the rescaling of an object's weight by the
// document's line-weight factor, the line-width picture comment that tells
// picture and printer output the true width of a pen, and the unzoomed pen
// size of a weight.
#pragma once

#include <cstdint>

class TDrawPad;

constexpr int16_t kLineWidthComment = 182;

// Whether the output kind rescales weights: printing and picture kinds (8 to
// 16 and 18) always, every kind when the preferences scale on screen.
bool RescalesLineWeight(int32_t kind, bool scaleOnScreen);
// floor(weight / factor + 0.5) clamped to 1 .. 255; a factor that is not
// positive keeps the weight (clamped).
int RescaleLineWeight(int weight, double factor);
// Whether the kind sends the line-width comment: 6, 8, 9, 10 and 15 unless
// the pad is a PostScript pad, 16 to 18 always, never 12.
bool SendsLineWidthComment(int32_t kind, bool postScriptPad);

// The two values of the line-width comment for a weight (in thousandths of
// an inch) drawn `pixels` wide at `resolution` dots per inch: numerator /
// denominator scales the pixel width to the true width. False when none is
// sent: a resolution of 2001 or more, a pixel width of 0, or values that do
// not fit a byte.
bool LineWidthCommentValues(int weight, double resolution, int pixels, int16_t* numerator, int16_t* denominator);
// Sends the comment to the pad for a weight, its pixel width taken from the
// line-weight pixel table.
void SendLineWidthComment(TDrawPad* pad, int weight);

// The pen size in pixels of a weight at a device resolution: resolution x
// weight / 1000 rounded half away from zero, within +-32767, 1 instead of 0.
int16_t UnzoomedPenPixels(double resolution, int weight);
