#include "model/geometry/LengthConversions.h"

#include "model/filing/DrawingRecord.h"

#include <cmath>

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;

// The layer scale as the point conversions use it. It cancels out of their
// results, so a scale of 0 or one that is not finite (a damaged layer) counts
// as 1 rather than turning every length into NaN.
double PointLayerScale() {
  if (gCurrentDrawing == nullptr) return 1.0;
  const double s = gCurrentDrawing->fLayerScale;
  return s != 0.0 && std::isfinite(s) ? s : 1.0;
}

}  // namespace

double PixelsToWorldLength(int16_t pixels) {
  const TDrawingRecord* drawing = gCurrentDrawing;
  if (drawing == nullptr) return 0.0;
  const double pixelsPerPageInch = drawing->fZoom * drawing->fScreenPixelsPerInch;
  if (pixelsPerPageInch == 0.0) return 0.0;
  return pixels / pixelsPerPageInch *
         (drawing->fLayerScale * gCurrentUnits.fUnitFactor * kMillimetresPerInch);
}

void PixelsToWorldLengthInto(int16_t pixels, double& out) { out = PixelsToWorldLength(pixels); }

double WorldLengthToPoints(double length) {
  const double s = PointLayerScale();
  return s * (length / (gCurrentUnits.fUnitFactor * kMillimetresPerInch * s)) * kPointsPerInch;
}

double PointsToWorldLength(double points) {
  if (gCurrentDrawing == nullptr) return kMillimetresPerInch * (points / kPointsPerInch);
  const double s = PointLayerScale();
  return (s * gCurrentUnits.fUnitFactor * kMillimetresPerInch) * (points / kPointsPerInch) / s;
}

void SetZoomAndScreenRect(int16_t /*resolution1*/, int16_t resolution2, double zoom, const int16_t* screenRect) {
  TDrawingRecord* drawing = gCurrentDrawing;
  if (drawing == nullptr) return;
  drawing->fZoom = zoom;
  drawing->fScreenPixelsPerInch = resolution2;
  if (screenRect != nullptr) {
    for (int i = 0; i < 4; ++i) drawing->fScreenRect[i] = screenRect[i];
  }
}
