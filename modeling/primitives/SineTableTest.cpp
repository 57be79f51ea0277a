#include "modeling/primitives/SineTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

TEST(SineTableTest, WholeDegreesInterpolationAndWrapping) {
  struct Case {
    double degrees;
    double sine;
    double tolerance;
  } cases[] = {
      {0, 0, 0},
      {90, 1, 0},
      {180, 0, 0},
      {270, -1, 0},
      {360, 0, 0},
      {30, 0.5, 1e-15},
      {-90, -1, 0},
      {450, 1, 0},
      {-720.5, -std::sin(0.5 * std::numbers::pi / 180), 1e-6},
      {45.5, std::sin(45.5 * std::numbers::pi / 180), 1e-4},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0},
      {std::numeric_limits<double>::infinity(), 0, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(SineDegrees(c.degrees), c.sine, c.tolerance) << c.degrees;
  // The quadrants mirror each other exactly.
  for (int d = 0; d <= 90; ++d) {
    EXPECT_EQ(SineDegrees(180 - d), SineDegrees(d)) << d;
    EXPECT_EQ(SineDegrees(180 + d), -SineDegrees(d)) << d;
  }
}

}  // namespace
