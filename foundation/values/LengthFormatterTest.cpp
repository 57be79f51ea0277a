#include "foundation/values/LengthFormatter.h"

#include "foundation/platform/testing/EnvironmentLocale.h"
#include "foundation/values/NumberFormatting.h"
#include "foundation/values/ValueParsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct TUnitsSpec {
  double factor;
  const char* mark;
  int16_t displayKind;
  uint16_t flags;
  int32_t decimals;
  int32_t fractionExponent;
};

TUnitsRecord MakeUnits(const TUnitsSpec& spec) {
  TUnitsRecord u;
  u.lengthFactor = spec.factor;
  SetUnitsText(u.lengthMark, sizeof u.lengthMark, spec.mark);
  SetUnitsText(u.footMark, sizeof u.footMark, "'");
  SetUnitsText(u.feetSeparator, sizeof u.feetSeparator, "-");
  SetUnitsText(u.lengthAreaMark, sizeof u.lengthAreaMark, "sq m");
  u.areaDivisor = 1000000;
  u.displayKind = spec.displayKind;
  u.flags = spec.flags;
  u.decimalPrecision = spec.decimals;
  u.fractionExponent = spec.fractionExponent;
  return u;
}

const TUnitsSpec kFeetInches{1, "\"", kDisplayFeetAndInches, kUnitsFractional, 2, 4};
const TUnitsSpec kInches{1, "\"", 1, kUnitsFractional, 3, 4};
const TUnitsSpec kMillimetres{25.4, "mm", 6, kUnitsMetric, 2, 4};

// Resets the separators to the internal ones around each test.
class LengthFormatting : public ::testing::Test {
 protected:
  void SetUp() override { SystemNumberSeparators() = TNumberSeparators(); }
  void TearDown() override {
    SystemNumberSeparators() = TNumberSeparators();
    ValueDocumentHooks() = TValueDocumentHooks();
  }
};

struct TCase {
  TUnitsSpec units;
  double mm;
  TLengthFormatOptions options;
  const char* text;
  const char* superscript = "";
};

TLengthFormatOptions Kind(int16_t kind) {
  TLengthFormatOptions o;
  o.kind = kind;
  return o;
}
TLengthFormatOptions WithSeparator() {
  TLengthFormatOptions o;
  o.withFeetSeparator = true;
  return o;
}

TEST_F(LengthFormatting, Table) {
  const TUnitsSpec keepZeros{25.4, "mm", 6, kUnitsKeepTrailingZeros, 2, 4};
  const TUnitsSpec leadingZero{25.4, "mm", 6, kUnitsKeepLeadingZero, 2, 4};
  const TUnitsSpec showMark{25.4, "mm", 6, kUnitsShowMark, 2, 4};
  const TUnitsSpec inexact{1, "\"", 1, kUnitsFractional | kUnitsDecimalsWhenInexact, 3, 4};
  const TUnitsSpec metreDocument{25.4, "mm", 6, 0, 0, 4};
  const TCase cases[] = {
      {kFeetInches, 1234.5, {}, "4'0 5/8\""},
      {kFeetInches, 1234.5, WithSeparator(), "4'-0 5/8\""},
      {kFeetInches, -1234.5, {}, "-4'0 5/8\""},
      {kFeetInches, 304.8, {}, "1'0\""},
      {kFeetInches, 12.7, {}, "1/2\""},
      {kFeetInches, 0, {}, "0\""},
      {kInches, 3 * 25.4 + 25.4 / 4, {}, "3 1/4"},
      {kInches, 3 * 25.4 + 25.4 / 4, Kind(kLengthWithMark), "3 1/4\""},
      {inexact, 1, {}, ".039"},
      {kInches, 25.4e13, {}, "1e13"},  // too long for a fraction
      {kMillimetres, -0.0001, {}, "0"},
      {kMillimetres, 12.3456, {}, "12.35"},
      {kMillimetres, 1.5, {}, "1.5"},
      {kMillimetres, 0.5, {}, ".5"},
      {leadingZero, 0.5, {}, "0.5"},
      {keepZeros, 1.5, {}, "1.50"},
      {showMark, 1.5, {}, "1.5mm"},
      {kMillimetres, 1.5, Kind(kLengthWithMark), "1.5mm"},
      {showMark, 1.5, Kind(kLengthWithoutMark), "1.5"},
      {kMillimetres, 2500000, Kind(kAreaValue), "2.5sq m"},
      {metreDocument, 1234.56, Kind(kLengthInMetres), "1.23", "5"},
      {metreDocument, 500, Kind(kLengthInMetres), "50"},
      {metreDocument, 50, Kind(kLengthInMetres), "5"},
      {metreDocument, 2000, Kind(kLengthInMetres), "2.0"},
  };
  for (const TCase& c : cases) {
    const TUnitsRecord units = MakeUnits(c.units);
    TLengthTexts out;
    ASSERT_TRUE(TLengthFormatter::Format(c.mm, &units, c.options, &out)) << c.mm << " " << c.text;
    EXPECT_EQ(out.text, c.text) << c.mm;
    EXPECT_EQ(out.superscript, c.superscript) << c.mm;
  }
}

TEST_F(LengthFormatting, RoundingStylesAndTheFractionApart) {
  TUnitsRecord units = MakeUnits({25.4, "mm", 6, 0, 1, 4});
  units.roundingStyle = 2;  // steps of five in the last digit
  units.alternateRoundingStyle = 0;
  TLengthTexts out;
  ASSERT_TRUE(TLengthFormatter::Format(1.3, &units, {}, &out));
  EXPECT_EQ(out.text, "1.5");
  TLengthFormatOptions alternate;
  alternate.alternateRounding = true;
  out = TLengthTexts();
  ASSERT_TRUE(TLengthFormatter::Format(1.34, &units, alternate, &out));
  EXPECT_EQ(out.text, "1.3");

  const TUnitsRecord feetInches = MakeUnits(kFeetInches);
  TLengthFormatOptions apart;
  apart.fractionApart = true;
  out = TLengthTexts();
  ASSERT_TRUE(TLengthFormatter::Format(1234.5, &feetInches, apart, &out));
  EXPECT_EQ(out.text, "4'0");
  EXPECT_EQ(out.numerator, "5");
  EXPECT_EQ(out.denominator, "8");
}

TEST_F(LengthFormatting, SeparatorsFromTheLocale) {
  TUnitsRecord units = MakeUnits({25.4, "mm", 6, 0, 1, 4});
  TLengthFormatOptions thousands;
  thousands.thousands = true;
  TLengthTexts out;
  ASSERT_TRUE(TLengthFormatter::Format(1234567.5, &units, thousands, &out));
  EXPECT_EQ(out.text, "1,234,567.5");

  EnvironmentLocale german("de_DE.UTF-8");
  ReadSystemNumberSeparators();
  EXPECT_EQ(SystemNumberSeparators().decimal, ',');
  EXPECT_EQ(SystemNumberSeparators().thousands, '.');
  out = TLengthTexts();
  ASSERT_TRUE(TLengthFormatter::Format(1234567.5, &units, thousands, &out));
  EXPECT_EQ(out.text, "1.234.567,5");
}

TEST_F(LengthFormatting, FailuresLeaveTheTextsEmpty) {
  const TUnitsRecord units = MakeUnits(kMillimetres);
  TLengthTexts out;
  EXPECT_FALSE(TLengthFormatter::Format(NAN, &units, {}, &out));
  EXPECT_FALSE(TLengthFormatter::Format(INFINITY, &units, {}, &out));
  EXPECT_FALSE(TLengthFormatter::Format(1, nullptr, {}, &out));
  EXPECT_EQ(out.text, "");
  std::string text = "old";
  EXPECT_FALSE(FormatLengthText(1, &text));  // no document
  EXPECT_EQ(text, "");
}

TEST_F(LengthFormatting, EntryPointsOnTheDocument) {
  static TUnitsRecord primary, second;
  primary = MakeUnits(kMillimetres);
  second = MakeUnits(kFeetInches);
  ValueDocumentHooks().units = [](int16_t selector) -> const TUnitsRecord* {
    return selector == 0 ? &primary : &second;
  };
  ValueDocumentHooks().userOrigin = [](int16_t axis, double* mm) {
    *mm = axis == 1 ? 100 : 0;
    return true;
  };
  std::string text, superscript;
  ASSERT_TRUE(FormatLengthText(12.5, &text));
  EXPECT_EQ(text, "12.5");
  TXString asString;
  ASSERT_TRUE(FormatLengthToString(-12.5, &asString));
  EXPECT_STREQ(asString.fText, "-12.5");
  ASSERT_TRUE(FormatLengthInUnits(1234.5, &text, 1));
  EXPECT_EQ(text, "4'0 5/8\"");
  // Fifteen decimals pass the thirteen significant digits: scientific
  // notation, unless a document is being written out as a script.
  ASSERT_TRUE(FormatLengthTextExact(12.5, &text));
  EXPECT_EQ(text, "1.25e01");
  gFullPrecisionLengths = true;
  ASSERT_TRUE(FormatLengthTextExact(0.125, &text));
  gFullPrecisionLengths = false;
  EXPECT_EQ(text, ".125");
  ASSERT_TRUE(FormatCoordinateText(1, 150, &text));
  EXPECT_EQ(text, "50");
  ASSERT_TRUE(FormatCoordinateAbs(1, 50, &text));
  EXPECT_EQ(text, "50");
  ASSERT_TRUE(FormatCoordinate(1, 50, &text, 0, false, false));
  EXPECT_EQ(text, "-50");
  ASSERT_TRUE(FormatLengthMetres(1234.56, &text, &superscript, -1));
  EXPECT_EQ(text, "1.23");  // two decimals in the record, plus three for metres
  EXPECT_EQ(superscript, "456");
  primary.flags = kUnitsFractional | kUnitsDecimalsWhenInexact;
  primary.lengthFactor = 1;
  ASSERT_TRUE(FormatLengthFraction(&text, 1, false));
  EXPECT_EQ(text, "1/16");  // fractions stay fractions
}

}  // namespace
