#include "foundation/values/ValueParsing.h"

#include "foundation/strings/PascalStrings.h"
#include "foundation/values/testing/BuiltUnitTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct TTyped {
  explicit TTyped(const std::string& text) { CStringToStr255(text.c_str(), bytes, sizeof bytes); }
  Str255 bytes = {};
};

// A current document with primary and second units and a user origin.
class DocumentUnits : public ::testing::Test {
 protected:
  void SetUp() override {
    sPrimary = LoadedUnits(6, 6, 5);  // millimetres
    sSecond = LoadedUnits(1, 1, 1);   // inches
    sOrigin[0] = 100;
    sOrigin[1] = -50;
    ValueDocumentHooks().units = [](int16_t selector) -> const TUnitsRecord* {
      return selector == 0 ? &sPrimary : selector == 1 ? &sSecond : nullptr;
    };
    ValueDocumentHooks().userOrigin = [](int16_t axis, double* mm) {
      *mm = axis == 1 ? sOrigin[0] : sOrigin[1];
      return true;
    };
  }
  void TearDown() override { ValueDocumentHooks() = TValueDocumentHooks(); }

  BuiltUnitTables tables_;
  static inline TUnitsRecord sPrimary, sSecond;
  static inline double sOrigin[2];
};

TEST_F(DocumentUnits, Lengths) {
  struct Case {
    const char* text;
    int16_t axis, selector;
    bool ok;
    double mm;
  };
  const Case cases[] = {
      {"3'6\"", 0, 0, true, 1066.8},
      {"12", 0, 0, true, 12},
      {"0", 1, 0, true, 100},
      {"0", 2, 0, true, -50},
      {"1 m + 5", 0, 0, true, 1005},
      // The second units read the number in inches; the primary factor
      // still converts it, as callers expect.
      {"1", 0, 1, true, 25.4 / 25.4},
      {"3'x", 0, 0, false, 0},
      {"(1) / (0)", 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(ParseDimensionText(TTyped(c.text).bytes, &value, c.axis, c.selector), c.ok) << c.text;
    if (c.ok) {
      EXPECT_NEAR(value, c.mm, 1e-9) << c.text;
    } else {
      EXPECT_EQ(value, -1) << c.text;
    }
  }
  int16_t start = -1, end = -1;
  double value = 0;
  EXPECT_FALSE(ParseDimensionTextWithError(TTyped("12 zz").bytes, &value, 0, &start, &end));
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 4);
}

TEST_F(DocumentUnits, InchDocumentsAndFailedOrigins) {
  sPrimary = LoadedUnits(1, 1, 1);
  double value = 0;
  ASSERT_TRUE(ParseDimensionText(TTyped("2").bytes, &value, 0, 0));
  EXPECT_DOUBLE_EQ(value, 50.8);
  ValueDocumentHooks().userOrigin = [](int16_t, double*) { return false; };
  EXPECT_FALSE(ParseDimensionText(TTyped("2").bytes, &value, 1, 0));
  EXPECT_TRUE(ParseDimensionText(TTyped("2").bytes, &value, 0, 0));
}

TEST_F(DocumentUnits, AreasVolumesAndAngles) {
  double value = 0;
  ASSERT_TRUE(ParseAreaText(TTyped("2 sq cm").bytes, &value));
  EXPECT_NEAR(value, 200, 1e-9);
  ASSERT_TRUE(ParseVolumeText(TTyped("1 l").bytes, &value));
  EXPECT_NEAR(value, 1e6, 1e-6);
  EXPECT_FALSE(ParseAreaText(TTyped("2 acres of land").bytes, &value));

  struct Case {
    int16_t unit;
    double degrees;
  };
  for (const Case& c : {Case{0, 2}, Case{1, 2 * 57.29577951308232}, Case{2, 1.8}}) {
    sPrimary.angleUnit = c.unit;
    ASSERT_TRUE(ParseAngleText(TTyped("2").bytes, &value, false));
    EXPECT_DOUBLE_EQ(value, c.degrees);
    // Marked and compass angles mean the same degrees in every document.
    ASSERT_TRUE(ParseAngleText(TTyped("30d30m + N").bytes, &value, true));
    EXPECT_NEAR(value, 120.5, 1e-9);
  }
  EXPECT_FALSE(ParseAngleText(TTyped("N45").bytes, &value, true));
}

TEST(ValueParsing, WithoutADocument) {
  double value = -1;
  EXPECT_FALSE(ParseDimensionText(TTyped("12").bytes, &value, 0, 0));
  EXPECT_FALSE(ParseAreaText(TTyped("12").bytes, &value));
  EXPECT_FALSE(ParseVolumeText(TTyped("12").bytes, &value));
  EXPECT_EQ(value, -1);
  ASSERT_TRUE(ParseAngleText(TTyped("12").bytes, &value, false));
  EXPECT_EQ(value, 0);
}

TEST(ValueParsing, Numbers) {
  struct Case {
    const char* text;
    bool expression;
    bool numberOk;
    double number;
    bool scalarOk;
    double scalar;
  };
  const Case cases[] = {
      {"1,5", false, true, 1.5, true, 1.5},
      {"1,5e2", false, true, 150, true, 150},
      {"3/4", false, false, 0, true, 0.75},
      {"12 x", false, false, 0, false, 0},
      {"2 * 3", true, true, 6, true, 6},
      {"2 * 3", false, false, 0, false, 0},
      {"1e308 * 10", true, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(ParseNumberText(TTyped(c.text).bytes, &value, c.expression), c.numberOk) << c.text;
    if (c.numberOk) {
      EXPECT_DOUBLE_EQ(value, c.number) << c.text;
    }
    value = -1;
    EXPECT_EQ(ParseScalarText(TTyped(c.text).bytes, &value, c.expression), c.scalarOk) << c.text;
    if (c.scalarOk) {
      EXPECT_DOUBLE_EQ(value, c.scalar) << c.text;
    }
  }
  int16_t start = -1, end = -1;
  double value = 0;
  EXPECT_FALSE(ParseScalarText(TTyped("2 * (3").bytes, &value, true, &start, &end));
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 6);
  EXPECT_DOUBLE_EQ(Str255ToReal(TTyped("2,25").bytes), 2.25);
  EXPECT_EQ(Str255ToReal(TTyped("two").bytes), 0);
  EXPECT_TRUE(IsNaN(std::nan("")));
  EXPECT_FALSE(IsFiniteNumber(INFINITY));
}

}  // namespace
