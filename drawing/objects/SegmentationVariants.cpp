#include "drawing/objects/SegmentationVariants.h"

#include "foundation/values/WorldToScreen.h"
#include "model/support/GeneralPreferences.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

int16_t gSegmentPixelThreshold = 20;
WorldRect gImagingWorldRect;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A stored resolution of 0 or less counts as none set.
int16_t ResolutionOrDefault(int16_t resolution) { return resolution > 0 ? resolution : int16_t(16); }

// 2 << level pieces. A segmentation whose context could not be made keeps
// the imaging level -1, which counts as level 0.
int16_t PiecesForLevel(int16_t level) { return int16_t(2 << std::clamp<int16_t>(level, 0, 13)); }

}  // namespace

T2DConversion::T2DConversion() : T2DConversion(ResolutionOrDefault(GeneralPreferences().fConversionRes2D)) {}
T2DConversion::T2DConversion(int16_t count) : TSegmentation(count, LevelForSegmentCount(count)) {}
T3DConversion::T3DConversion() : T3DConversion(ResolutionOrDefault(GeneralPreferences().fConversionRes3D)) {}
T3DConversion::T3DConversion(int16_t count) : TSegmentation(count, LevelForSegmentCount(count)) {}

int16_t TImagingContext::LevelForLength(double length, int16_t minLevel, int16_t maxLevel) const {
  int pixels = WorldToClampedShort(length);
  if (std::abs(pixels) >= 32767) return maxLevel;
  int16_t level = 0;
  while (pixels > gSegmentPixelThreshold && level < maxLevel) {
    pixels /= 2;
    ++level;
  }
  return std::max(level, minLevel);
}

TImagingSegmentation::TImagingSegmentation(int32_t /*planarRef*/)
    : TSegmentation(-1, -1), fSavedPixelThreshold(gSegmentPixelThreshold) {
  // Without memory for the context the curves keep the fixed level.
  auto* context = new (std::nothrow) TImagingContext;
  if (!context) return;
  // The bounds are those of the screen plane; curves on other planes take
  // their level from the same on-screen rectangle.
  context->fBounds = gImagingWorldRect;
  fContext = context;
}

TImagingSegmentation::~TImagingSegmentation() { gSegmentPixelThreshold = fSavedPixelThreshold; }

int16_t TDrwObjectByQDPolyImagingSegmentation::GetBezierRecursionLevel(const WorldPt& p0, const WorldPt& p1,
                                                                       const WorldPt& p2) const {
  const double spread =
      std::fabs(p1.y - p0.y) + std::fabs(p1.x - p0.x) + std::fabs(p1.y - p2.y) + std::fabs(p1.x - p2.x);
  int pixels = std::abs(int(WorldToClampedShort(spread)));
  if (pixels >= 0x7FFF) return fMaxLevel;
  int16_t level = 1;
  while (pixels > gSegmentPixelThreshold && level < fMaxLevel) {
    pixels /= 2;
    ++level;
  }
  return level;
}

double ArcLengthBound(double radius, double sweep) {
  if (sweep == 0) return 0;
  if (sweep > 270) return radius * 2 * kPi;
  if (sweep > 180) return radius * 3 * kPi / 2;
  if (sweep > 90) return radius * kPi;
  return radius * kPi / 2;
}

int16_t StreamLevelForLength(const TVertexStream& stream, double length) {
  return stream.fSegmentation->LevelForLength(length);
}

int16_t SegmentCountForArc(const TVertexStream& stream, const TArcCurve& arc) {
  const TSegmentation& s = *stream.fSegmentation;
  if (!s.fContext) return PiecesForLevel(s.fLevel);
  const double radius = WorldPtDistance(arc.fArc.fStart, arc.fArc.fCenter);
  return PiecesForLevel(s.LevelForLength(ArcLengthBound(radius, arc.fArc.GetSweepDegrees())));
}

int16_t SegmentCountForCurve(const TVertexStream& stream, const TCurve* curve) {
  const TSegmentation& s = *stream.fSegmentation;
  if (!curve) return int16_t(std::clamp<int32_t>(s.fSegmentsPerCurve, 0, 32767));
  if (!s.fContext) return PiecesForLevel(s.fLevel);
  const WorldRect box = curve->GetBounds();
  const double perimeter = box.IsEmpty() ? 0.0 : 2 * box.Height() + 2 * box.Width();
  return PiecesForLevel(s.LevelForLength(perimeter));
}
