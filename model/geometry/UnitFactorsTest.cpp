#include "model/geometry/UnitFactors.h"

#include "model/geometry/PageConversions.h"

#include <gtest/gtest.h>

TEST(UnitFactors, DerivedFactorsAreTheProductsOfTheStoredOnes) {
  volatile double metre = kInchesPerMetre;  // computed at run time, compared bit for bit
  volatile double square = kSquareInchesPerSquareMetre;
  EXPECT_EQ(kInchesPerKilometre, metre * 1000.0);
  EXPECT_EQ(kSquareInchesPerSquareKilometre, square * 1000000.0);
  EXPECT_EQ(kSquareInchesPerHectare, square * 10000.0);
  EXPECT_NEAR(kInchesPerMetre * kMillimetresPerInch, 1000.0, 1e-9);
}
