#include "foundation/platform/Tolerance.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(IsNearlyEqual, CoordinateToleranceIsAbsoluteNearZeroAndRelativeAbove) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct {
    double a, b;
    bool expected;
  } const cases[] = {
      {1e-14, -1e-14, true},                 // absolute near zero
      {0.0, 2e-13, false},
      {0.0, 1e-13, true},                    // exactly the tolerance
      {1e6, 1e6 + 1e-8, true},               // relative: 1e-7 allowed
      {1000000.0, 1000000.00000001, true},
      {1000000.0, 1000000.000001, false},
      {-3.0, -3.0, true},
      {nan, 0.0, false},
      {nan, nan, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNearlyEqual(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  EXPECT_DOUBLE_EQ(kCoarseCoordTolerance, 1e-11);
}

}  // namespace
