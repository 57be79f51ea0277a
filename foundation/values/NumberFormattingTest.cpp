#include "foundation/values/NumberFormatting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NumberFormatting, Fractions) {
  struct Case {
    long denominator;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {16, 2.5625, "2 9/16"}, {16, 0.5, "1/2"}, {16, 3, "3"}, {16, 0, "0"},
      {16, -2.5625, "-2 9/16"}, {8, 1e9, "4095 7/8"},  // clamped to 32767 eighths
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFraction(c.denominator, c.value), c.text) << c.value;
}

TEST(NumberFormatting, DigitsSeparatorsAndSteps) {
  EXPECT_EQ(FormatReal(1, 2, 2.5), "2.50");
  EXPECT_EQ(FormatReal(0, 3, 1500), "1.500e+03");
  EXPECT_EQ(FormatReal(1, 0, -0.4), "-0");

  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"1234567.5", "1,234,567.5"}, Case{"-123", "-123"}, Case{"1234", "1,234"},
                        Case{"12 3456", "12 3456"}, Case{"ab", "ab"}}) {
    std::string text = c.in;
    InsertThousandsSeparators(&text);
    EXPECT_EQ(text, c.out);
  }
  SystemNumberSeparators() = {',', '.'};
  std::string text = "1,234.5";
  LocaliseSeparators(&text);
  EXPECT_EQ(text, "1.234,5");
  SystemNumberSeparators() = TNumberSeparators();
  CommaToPoint(&text);
  EXPECT_EQ(text, "1.234.5");

  EXPECT_EQ(DenominatorIndex(1), 0);
  EXPECT_EQ(DenominatorIndex(64), 6);
  EXPECT_EQ(DenominatorIndex(3), 13);
  EXPECT_EQ(DenominatorIndex(128), 13);
  EXPECT_EQ(IntegerDigits(0.5), 1);
  EXPECT_EQ(IntegerDigits(12345), 5);
  EXPECT_EQ(DecimalsAvailable(1e15), 0);
  EXPECT_DOUBLE_EQ(RoundToSteps(48.602, 16), 48.625);
  EXPECT_DOUBLE_EQ(RoundToSteps(2.4999999999999, 1), 3);  // within the tolerance of the next step
  EXPECT_DOUBLE_EQ(RoundToSteps(2.49, 1), 2);
  EXPECT_DOUBLE_EQ(RoundToSteps(0.4, 1), 0);
}

}  // namespace
