#include "drawing/drawpad/StandardPatterns.h"

#include "foundation/platform/ResourceFiles.h"
#include "host/toolbox/MemoryManager.h"

#include <cstring>

namespace {

// A pixel pattern resource keeps its one-bit 8x8 pattern after a 20-byte
// header (type, pixel map, data, expanded data, valid flag, expanded map).
constexpr long kPixPatOneBitOffset = 20;

Pattern8 gPatterns[kStandardPatternCount];
bool gPatternsLoaded = false;

}  // namespace

void LoadStandardPatterns() {
  for (int16_t i = 0; i < kStandardPatternCount; ++i) {
    gPatterns[i] = Pattern8{};
    Handle h = GetResourceHandle(FourCharCode("ppat"), int16_t(kFirstPatternResource + i));
    if (!h) continue;
    if (*h && GetHandleSize(h) >= kPixPatOneBitOffset + 8)
      std::memcpy(gPatterns[i].rows, *h + kPixPatOneBitOffset, 8);
    ReleaseResourceHandle(h);
  }
  gPatternsLoaded = true;
}

bool GetStandardPattern(int16_t index, Pattern8* out) {
  if (!gPatternsLoaded) LoadStandardPatterns();
  if (index < 0 || index >= kStandardPatternCount || !out) return false;
  *out = gPatterns[index];
  return true;
}

void ResetStandardPatterns() { gPatternsLoaded = false; }

bool IsPatternPen(const TPenRecord& pen) { return !(pen.pattern < 0 || pen.pattern == 1 || pen.pattern == 2); }

double ColorDarkness(const PadColor& c, bool invert) {
  if (c.red == 255 && c.green == 255 && c.blue == 255) return invert ? 100 : 0;
  if (c.red == 0 && c.green == 0 && c.blue == 0) return invert ? 0 : 100;
  double sum = double(c.red) + c.green + c.blue;
  if (c.red <= 255 && c.green <= 255 && c.blue <= 255) return 100 - sum / 765 * 100;
  return 100 - double(uint16_t(c.red) + uint16_t(c.green) + uint16_t(c.blue)) / 196605 * 100;
}

double OpacityForColor(double percent, const PadColor& c, bool invert) {
  double d = ColorDarkness(c, invert);
  if (percent > 50) return d + (100 - d) * (percent - 50) / 50;
  if (percent < 50) return d + d * (percent - 50) / 50;
  return d;
}

double ScaleByOpacityForColor(double value, double percent, const PadColor& c, bool invert) {
  if (percent == 100) return value;
  return value * OpacityForColor(percent, c, invert) / 100;
}
