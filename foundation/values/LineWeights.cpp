#include "foundation/values/LineWeights.h"

#include "foundation/strings/TextComparison.h"
#include "foundation/values/NumberFormatting.h"
#include "foundation/values/ValueParsing.h"
#include "foundation/values/ValueStyles.h"

#include <cmath>
#include <limits>

namespace {

constexpr size_t kPointEntries = 256;
constexpr double kMillimetresPerMil = 0.0254;
constexpr double kPointsPerMil = 0.072;
// Mils per typed unit.
constexpr double kMilsPerPoint = 13.88889;
constexpr double kMilsPerMillimetre = 39.37008;
constexpr double kLargestTypedWeight = 1e9;

bool HasEntry(int16_t index) { return index >= 1 && index <= 255; }

// A weight's millimetres x 100 or points x 16: the remembered value, else
// the weight's own converted value.
double TableValue(int16_t index, bool points) {
  if (HasEntry(index)) {
    const uint16_t kept = LineWeightConversionTable()[size_t(index) + (points ? kPointEntries : 0)];
    if (kept != 0) return kept;
  }
  return std::floor(index * (points ? kPointsPerMil * 16 : kMillimetresPerMil * 100) + 0.5);
}

}  // namespace

std::array<uint16_t, 512>& LineWeightConversionTable() {
  static std::array<uint16_t, 512> table{};
  return table;
}

std::string FormatLineWeight(int16_t index, int16_t kind) {
  switch (kind) {
    case kLineWeightPoints: {
      std::string text = FormatFraction(16, TableValue(index, true) / 16);
      LocaliseSeparators(&text);
      return text;
    }
    case kLineWeightMillimetres:
      return FormatFixed(TableValue(index, false) / 100, 2);
    default:
      return std::to_string(index);
  }
}

bool ParseLineWeight(ConstStr255Param text, int16_t kind, int16_t* index) {
  if (!text || !index) return false;
  const std::string shown = FormatLineWeight(*index, kind);
  if (EqualStr255CStringNoCase(text, shown.c_str())) return true;
  double value = 0;
  const bool read = kind == kLineWeightPoints ? ParseScalarText(text, &value, true) : ParseNumberText(text, &value, true);
  if (!read || value < -kLargestTypedWeight || value > kLargestTypedWeight) return false;
  const double factor = kind == kLineWeightPoints ? kMilsPerPoint : kind == kLineWeightMillimetres ? kMilsPerMillimetre : 1;
  const double mils = std::round(value * factor);
  if (mils < std::numeric_limits<int16_t>::min() || mils > std::numeric_limits<int16_t>::max()) return false;
  *index = int16_t(mils);
  if (HasEntry(*index) && (kind == kLineWeightPoints || kind == kLineWeightMillimetres)) {
    const bool points = kind == kLineWeightPoints;
    const double kept = std::floor(value * (points ? 16 : 100) + 0.5);
    if (kept >= 0 && kept <= std::numeric_limits<uint16_t>::max())
      LineWeightConversionTable()[size_t(*index) + (points ? kPointEntries : 0)] = uint16_t(kept);
  }
  return true;
}
