#include "tools/creation/TypedValueLexers.h"

#include "foundation/strings/PascalStrings.h"
#include "foundation/values/testing/BuiltUnitTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct TTyped {
  explicit TTyped(const std::string& text) { CStringToStr255(text.c_str(), bytes, sizeof bytes); }
  Str255 bytes = {};
};

// A typed text, the value it reads as, or an error at [start, end] (0-based).
struct TCase {
  std::string text;
  double value;
  bool error = false;
  int start = -1, end = -1;
};

template <class Lexer, class... Args>
void CheckSingleValue(const std::vector<TCase>& cases, Args... args) {
  for (const TCase& c : cases) {
    TTyped typed(c.text);
    Lexer lexer(args..., typed.bytes);
    const double value = lexer.ReadValue();
    lexer.MarkErrorIfTextLeft();
    EXPECT_EQ(lexer.HasError(), c.error) << c.text;
    if (!c.error) {
      EXPECT_NEAR(value, c.value, 1e-9 * std::max(1.0, std::fabs(c.value))) << c.text;
    }
    if (c.start >= 0) {
      EXPECT_EQ(lexer.ErrorStart(), c.start) << c.text;
    }
    if (c.end >= 0) {
      EXPECT_EQ(lexer.ErrorEnd(), c.end) << c.text;
    }
  }
}

template <class Lexer, class... Args>
void CheckExpression(const std::vector<TCase>& cases, Args... args) {
  for (const TCase& c : cases) {
    TTyped typed(c.text);
    Lexer lexer(args..., typed.bytes);
    TLexerExpression expression(&lexer);
    const double value = expression.Evaluate();
    EXPECT_EQ(!expression.Succeeded(), c.error) << c.text;
    if (!c.error && std::isfinite(c.value)) {
      EXPECT_NEAR(value, c.value, 1e-9 * std::max(1.0, std::fabs(c.value))) << c.text;
    }
    if (!c.error && !std::isfinite(c.value)) {
      EXPECT_FALSE(std::isfinite(value)) << c.text;
    }
    if (c.start >= 0) {
      EXPECT_EQ(expression.ErrorStart(), c.start) << c.text;
    }
  }
}

TEST(TypedValueLexers, PlainNumbers) {
  CheckSingleValue<TScalarLexer>({
      {"3,25", 3.25},
      {",5", 0.5},
      {"  42  ", 42},
      {"-7.5", -7.5},
      {"- 2", 0, true, 1, 1},
      {"3/4", 0.75},
      {"3 1/2", 3.5},
      {"7/2.5", 2.8},
      {"1.5 E -3", 0.0015},
      {"2e2", 200},
      {"3 4", 0, true},
      {"3/0", 0, true, 3, 3},
      {".5e3", 0, true},
      {"3e", 0, true, 2, 2},
      {"", 0, true},
      {"x", 0, true, 0, 0},
  });
}

TEST(TypedValueLexers, Expressions) {
  CheckExpression<TScalarLexer>({
      {"(12.5 - 2) / 4", 2.625},
      {"3 - -2", 5},
      {"2 * 3 + 4", 10},
      {"2 + 3 * 4", 14},
      {"2*(3+4)", 14},
      {"-(2)", 0, true},
      {"2 * (3", 0, true, 6},
      {"(10) / (2 - 2)", INFINITY},  // refused by the caller
      {"10 / 0", 0, true},         // a mixed fraction with a zero divisor
      {"2 +", 0, true},
  });
}

TEST(TypedValueLexers, SystemFormatNumbers) {
  CheckSingleValue<TSANEScalarLexer>({
      {"1.5", 1.5},
      {"-0.005", -0.005},
      {"+12", 12},
      {"1e3", 1000},
      {"2.5E-2", 0.025},
      {"7e", 0, true},  // the e is not part of the number: text is left
      {"abc", 0, true, 0, 0},
      {"1e400", 0, true},
      {"123456789012345678901234", 123456789012345678901234.0},
  });
  TDecimalRecord record;
  TTyped typed("  -0012.3400e1x");
  EXPECT_EQ(StringToDecimal(typed.bytes, 1, &record), 15);
  EXPECT_EQ(record.sign, 1);
  EXPECT_EQ(record.digits, "1234");
  EXPECT_EQ(record.exponent, -1);
}

TEST(TypedValueLexers, LengthsInInches) {
  BuiltUnitTables tables;
  const TUnitsRecord inches = LoadedUnits(1, 1, 1);
  ASSERT_EQ(UnitsText(inches.lengthMark), "\"");
  CheckSingleValue<TDimensionLexer>(
      {
          {"3'6", 42},
          {"3' 6 1/2\"", 42.5},
          {"3'", 36},
          {"3'-6\"", 0, true},
          {"12", 12},
          {"25.4 mm", 1},
          {"1 M", 39.3700787401575},  // marks compare without regard to case
          {"2 ft", 0, true, 2, 3},
          {"12 zz", 0, true, 3, 4},
          {"12\xB0", 0, true, 2, 2},
      },
      &inches);
  CheckExpression<TDimensionLexer>({{"3'-6\"", 30}, {"1' + 1mm * 2", 12 + 2 / 25.4}}, &inches);
  // Without a units record marks are read and left alone.
  CheckSingleValue<TDimensionLexer>({{"12 zz", 12}}, static_cast<const TUnitsRecord*>(nullptr));
}

TEST(TypedValueLexers, LengthsInMillimetresAndFeet) {
  BuiltUnitTables tables;
  const TUnitsRecord millimetres = LoadedUnits(6, 6, 5);
  CheckSingleValue<TDimensionLexer>({{"3'6\"", 1066.8}, {"1 m", 1000}, {"2 cm", 20}, {"4", 4}}, &millimetres);
  const TUnitsRecord feet = LoadedUnits(3, 2, 2);
  CheckSingleValue<TDimensionLexer>({{"3'6", 3.5}, {"6\"", 0.5}, {"2", 2}}, &feet);
  // Feet-and-inch documents count in inches.
  const TUnitsRecord feetAndInches = LoadedUnits(2, 2, 2);
  CheckSingleValue<TDimensionLexer>({{"3'6", 42}, {"6\"", 6}, {"2'", 24}}, &feetAndInches);
}

TEST(TypedValueLexers, AreasAndVolumes) {
  BuiltUnitTables tables;
  const TUnitsRecord metres = LoadedUnits(8, 8, 8);
  CheckSingleValue<TDimensionAreaLexer>({{"2", 2}, {"10000 sq cm", 1}, {"1 ha", 10000}, {"1 SQ CM", 0, true}},
                                        &metres);
  CheckSingleValue<TDimensionVolumeLexer>({{"1000 l", 1}, {"1 cu m", 1}, {"3", 3}, {"1 cu zz", 0, true}}, &metres);
}

}  // namespace

TEST(AngleLexer, DegreesMinutesSecondsAndBearingsInADegreeDocument) {
  CheckSingleValue<TAngleLexer>(
      {
          {"45", 45},
          {"-30", -30},
          {"12,5", 12.5},
          {"", 0},
          {"3 1/2", 3.5},
          {"30d15m20s", 30.255555555555556},
          {"30\xB0 15' 20\"", 30.255555555555556},
          {"30d 15", 30.25},
          {"30d15m 15", 30.254166666666666},
          {"1.2r", 68.75493541569878},
          {"100g", 90},
          {"0.5p", 90},
          {"N", 90},
          {"NE", 45},
          {"sw", 225},
          {"N45E", 45},
          {"N 30 W", 120},
          {"S30E", 300},
          {"S45d30mW", 224.5},
          {"E", 0, true},
          {"N45", 0, true},
          {"45dE", 0, true},
          {"30d 40d", 0, true, 6, 6},
          {"30m1.2g", 0, true},
          {"30d15m20s 5", 0, true},
          {"30d 5/", 0, true},
          {"-", 0, true},
          {"x", 0, true, 0, 0},
      },
      int16_t(0));
}

TEST(AngleLexer, OtherDocumentUnitsAndNoDocument) {
  // Radians: the unit's own letter is skipped, degree forms are converted.
  CheckSingleValue<TAngleLexer>({{"1.2r", 1.2}, {"45", 45}, {"180d", 3.141592653589793}, {"N", 1.5707963267948966}},
                                int16_t(1));
  CheckSingleValue<TAngleLexer>({{"100g", 100}, {"90", 90}, {"90d", 100}}, int16_t(2));
  CheckSingleValue<TAngleLexer>({{"30d15m", 0}, {"N45E", 0}, {"12", 12}}, kNoAngleDocument);

  EXPECT_DOUBLE_EQ(AngleToDegrees(1, 1), 57.29577951308232);
  EXPECT_DOUBLE_EQ(AngleToDegrees(2, 100), 90);
  EXPECT_DOUBLE_EQ(AngleToDegrees(kNoAngleDocument, 100), 0);
  EXPECT_DOUBLE_EQ(ConvertAngleUnits(2, 1, 1), 1.1111111111111112 * 57.29577951308232);
  EXPECT_DOUBLE_EQ(ConvertAngleUnits(7, 3, 1), 3);
}

TEST(AngleLexer, AnglesInExpressions) {
  CheckExpression<TAngleLexer>({{"30d+15", 45},
                                {"30d15m * 2", 60.5},
                                {"(N45E) - 5", 40},
                                {"90 - 30d 30", 59.5},
                                {"30+", 0, true},
                                {"1/0", INFINITY},
                                {"30d 40d + 1", 0, true}},
                               int16_t(0));
}
