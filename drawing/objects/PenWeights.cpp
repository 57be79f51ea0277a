#include "drawing/objects/PenWeights.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/engine/ViewMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

double RoundHalfAway(double v) { return v < 0 ? v - 0.5000000001 : v + 0.5000000001; }

}  // namespace

bool RescalesLineWeight(int32_t kind, bool scaleOnScreen) {
  return scaleOnScreen || (kind >= 8 && kind <= 16) || kind == 18;
}

int RescaleLineWeight(int weight, double factor) {
  double w = factor > 0 ? std::floor(weight / factor + 0.5) : double(weight);
  return int(std::clamp(w, 1.0, 255.0));
}

bool SendsLineWidthComment(int32_t kind, bool postScriptPad) {
  if (kind == 12) return false;
  if (kind >= 16 && kind <= 18) return true;
  return !postScriptPad && (kind == 6 || kind == 8 || kind == 9 || kind == 10 || kind == 15);
}

bool LineWidthCommentValues(int weight, double resolution, int pixels, int16_t* numerator, int16_t* denominator) {
  if (!(resolution <= 32767)) return false;
  const long r = long(std::trunc(RoundHalfAway(resolution)));
  if (r >= 2001 || pixels == 0) return false;
  long n = long(weight) * r, d = long(pixels) * 1000;
  for (long f : {2L, 3L, 5L, 7L})
    while (n > 1 && d > 1 && n % f == 0 && d % f == 0) {
      n /= f;
      d /= f;
    }
  if (n >= 1 && n <= 255 && d >= 1 && d <= 255) {
    *numerator = int16_t(n);
    *denominator = int16_t(d);
    return true;
  }
  double v = std::clamp(std::trunc(RoundHalfAway(weight * 0.128 * double(r) / pixels)), -32767.0, 32767.0);
  if (v < 1 || v > 255) return false;
  *numerator = int16_t(v);
  *denominator = 128;
  return true;
}

void SendLineWidthComment(TDrawPad* pad, int weight) {
  if (!pad || weight < 0 || weight >= kLineWeightPixelTableSize) return;
  int16_t dpi = 0;
  pad->GetDeviceResolution(&dpi);
  pad->FlushDeviceState();
  int16_t values[2];
  if (!LineWidthCommentValues(weight, dpi, LineWeightPixelTable[weight], &values[0], &values[1])) return;
  pad->PictureComment(kLineWidthComment, int16_t(sizeof values), values);
}

int16_t UnzoomedPenPixels(double resolution, int weight) {
  const double v = std::clamp(std::trunc(RoundHalfAway(resolution * weight / 1000.0)), -32767.0, 32767.0);
  return v == 0 ? int16_t(1) : int16_t(v);
}
