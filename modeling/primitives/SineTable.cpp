#include "modeling/primitives/SineTable.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Filled from 0 to 90 degrees and mirrored, so that the quadrants agree
// exactly.
const std::array<double, 361>& SineTable() {
  static const std::array<double, 361> table = [] {
    std::array<double, 361> t{};
    for (int d = 0; d <= 90; ++d) t[d] = std::sin(d * std::numbers::pi / 180.0);
    for (int d = 91; d <= 180; ++d) t[d] = t[180 - d];
    for (int d = 181; d <= 360; ++d) t[d] = -t[d - 180];
    t[180] = 0.0;
    t[360] = 0.0;
    return t;
  }();
  return table;
}

}  // namespace

double SineDegrees(double degrees) {
  if (!std::isfinite(degrees)) return 0.0;
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  if (a >= 360.0) a = 0.0;
  const int whole = int(a);
  const double fraction = a - whole;
  const auto& t = SineTable();
  return t[whole] + (t[whole + 1] - t[whole]) * fraction;
}
