#include "drawing/objects/HatchDefinition.h"

#include "drawing/shapes/FillStyle.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long kHatchFlagsOffset = 40;
constexpr long kHatchBackgroundOffset = 42;
constexpr long kHatchLevelCountOffset = 44;
constexpr long kHatchLevelsOffset = 48;
constexpr long kHatchLevelSize = 60;
constexpr int kMaxPaletteSize = 32768;

bool ReadPoint(ObjectHandle h, long at, WorldPt* p) {
  return ReadNodeField(h, at, &p->y) && ReadNodeField(h, at + 8, &p->x);
}

double Length(const WorldPt& v) { return std::hypot(v.x, v.y); }

}  // namespace

bool ReadHatchDefinition(ObjectHandle hatch, THatchDefinition* out) {
  *out = THatchDefinition();
  int16_t count = 0;
  if (GetNodeType(hatch) != kHatchResourceType || !ReadNodeField(hatch, kHatchFlagsOffset, &out->flags) ||
      !ReadNodeField(hatch, kHatchBackgroundOffset, &out->background) ||
      !ReadNodeField(hatch, kHatchLevelCountOffset, &count))
    return false;
  const long room = (GetNodeSize(hatch) - kHatchLevelsOffset) / kHatchLevelSize;
  const long n = std::clamp<long>(count, 0, std::max(room, 0L));
  out->levels.resize(size_t(n));
  for (long i = 0; i < n; ++i) {
    THatchLevel& level = out->levels[size_t(i)];
    const long at = kHatchLevelsOffset + kHatchLevelSize * i;
    ReadPoint(hatch, at, &level.base);
    ReadPoint(hatch, at + 16, &level.lineVector);
    ReadPoint(hatch, at + 32, &level.offsetVector);
    ReadNodeField(hatch, at + 48, &level.dashFactor);
    ReadNodeField(hatch, at + 56, &level.color);
    ReadNodeField(hatch, at + 58, &level.penWeight);
  }
  return true;
}

THatchDensity EstimateHatchCoverage(const THatchDefinition& hatch, double scale, int paletteSize,
                                    double weightFactor) {
  THatchDensity result;
  paletteSize = std::clamp(paletteSize, 0, kMaxPaletteSize);
  std::vector<double> coverage(size_t(paletteSize), 0.0);
  for (const THatchLevel& level : hatch.levels) {
    const double weight = weightFactor > 0 ? level.penWeight / weightFactor : double(level.penWeight);
    const double w = std::max(1.0, std::trunc(weight));
    const double u = Length(level.lineVector), v = Length(level.offsetVector);
    const double a = std::max(1.0, u * level.dashFactor * scale + 1) * w;
    const double b = std::max(1.0, v * scale) * std::max(1.0, u * scale);
    const double c = std::min(1.0, a / b);
    const double added = c * (1 - result.density);
    result.density += added;
    if (level.color < paletteSize) coverage[level.color] += added;
  }
  const uint16_t background = hatch.HasBackground() ? hatch.background : uint16_t(0);
  if (paletteSize < 2) {
    result.colorA = background;
    result.colorB = background;
    return result;
  }
  int leader = -1, runnerUp = -1;
  for (int i = 1; i < paletteSize; ++i) {
    if (coverage[size_t(i)] <= 0) continue;
    if (leader < 0) {
      leader = i;
    } else if (coverage[size_t(i)] > coverage[size_t(leader)]) {
      runnerUp = leader;
      leader = i;
    }
  }
  result.colorA = leader >= 0 ? uint16_t(leader) : background;
  result.colorB =
      runnerUp >= 0 && 1 - result.density < coverage[size_t(runnerUp)] ? uint16_t(runnerUp) : background;
  return result;
}
