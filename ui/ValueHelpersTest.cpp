#include "ui/ValueHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct NearlyEqualCase {
  double a, b, eps;
  bool expected;
};

TEST(DoublesNearlyEqual, AbsoluteBelowAndRelativeAboveTheTolerance) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const NearlyEqualCase cases[] = {
      {1000.0, 1000.5, 0.001, true},     // relative: tolerance 1.0
      {1000.0, 1001.5, 0.001, false},
      {0.0005, 0.0014, 0.001, true},     // absolute: 0.0005 is within eps
      {0.0, 0.002, 0.001, false},
      {0.0, 0.001, 0.001, true},         // on the boundary
      {-5.0, 5.0, 0.001, false},
      {nan, nan, 0.001, false},
      {nan, 1.0, 0.001, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DoublesNearlyEqual(c.a, c.b, c.eps), c.expected) << c.a << " " << c.b << " " << c.eps;
    EXPECT_EQ(DoublesNearlyEqual(&c.a, &c.b, c.eps), c.expected);
  }
}

TEST(DoublesNearlyEqual, NullPointersCompareUnequal) {
  const double a = 1.0;
  EXPECT_FALSE(DoublesNearlyEqual(&a, nullptr, 0.1));
  EXPECT_FALSE(DoublesNearlyEqual(nullptr, &a, 0.1));
}

}  // namespace
