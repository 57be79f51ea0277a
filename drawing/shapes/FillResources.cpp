#include "drawing/shapes/FillResources.h"

#include <algorithm>

namespace {

constexpr long kGradientCountOffset = 44;
constexpr long kGradientStopsBase = 46;
constexpr long kGradientStopSize = 22;
constexpr long kGradientStopRedOffset = 16;

long StopAt(int16_t index) { return kGradientStopsBase + kGradientStopSize * index; }

}  // namespace

TGradientNodeHandler::TGradientNodeHandler(ObjectHandle gradient) : fGradient(gradient) {
  int16_t count = 0;
  if (GetNodeType(gradient) != kGradientFillNode || !ReadNodeField(gradient, kGradientCountOffset, &count) ||
      count <= 0)
    return;
  // Only the stops the record holds count.
  const long room = (GetNodeSize(gradient) - kGradientStopsBase) / kGradientStopSize - 1;
  fCount = int16_t(count > room ? (room > 0 ? room : 0) : count);
}

bool TGradientNodeHandler::GetColor(int16_t index, uint16_t rgb[3]) const {
  if (index < 1 || index > fCount) return false;
  const long at = StopAt(index) + kGradientStopRedOffset;
  return ReadNodeField(fGradient, at, &rgb[0]) && ReadNodeField(fGradient, at + 2, &rgb[1]) &&
         ReadNodeField(fGradient, at + 4, &rgb[2]);
}

bool AverageGradientColor(ObjectHandle gradient, PadColor* out) {
  const TGradientNodeHandler handler(gradient);
  const int16_t n = handler.GetColorCount();
  if (n <= 0) return false;
  // Summed in 16 bits as the colours are stored.
  uint16_t sum[3] = {0, 0, 0};
  for (int16_t i = 1; i <= n; ++i) {
    uint16_t rgb[3] = {0, 0, 0};
    handler.GetColor(i, rgb);
    for (int k = 0; k < 3; ++k) sum[k] = uint16_t(sum[k] + rgb[k]);
  }
  auto shown = [n](uint16_t total) { return int16_t(std::min(total / n, 255)); };
  *out = PadColor{shown(sum[0]), shown(sum[1]), shown(sum[2])};
  return true;
}
