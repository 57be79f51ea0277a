#include "foundation/values/ValueStyles.h"

#include "foundation/platform/testing/EnvironmentLocale.h"
#include "foundation/values/NumberFormatting.h"
#include "foundation/values/ValueParsing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Resources are not open here: the degree sign falls back to the
// single-byte one.
const std::string kDeg = "\xB0";

int16_t Code(int style, int digits) { return int16_t(digits << 8 | style); }

TEST(ValueStyles, Angles) {
  struct Case {
    double degrees;
    int format;
    bool secondDecimals;
    std::string text;
  };
  const Case cases[] = {
      {30.6, 1, false, "31" + kDeg},
      {-30.5, 2, false, "-30" + kDeg + "30'"},
      {-0.001, 2, false, "0" + kDeg + "0'"},  // nothing shown: no sign
      {10.5125, 3, false, "10" + kDeg + "30'45\""},
      {10.00001, 3, true, "10" + kDeg + "0'0.04\""},
      {12.5, 6, false, "12.50" + kDeg},
      {12.5, 4, false, ""},
      {12.5, 20, false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatAngle(c.degrees, c.format, c.secondDecimals), c.text) << c.degrees;
  EXPECT_EQ(FormatAngleInDocumentUnits(180, 6, 1, false), "3.14r");
  EXPECT_EQ(FormatAngleInDocumentUnits(90, 5, 2, false), "100.0g");
  EXPECT_EQ(FormatAngleInDocumentUnits(45, 4, 0, false), "45.00" + kDeg);  // an invalid format becomes 6
  EXPECT_EQ(FormatAngleInDocumentUnits(45, -1, -1, false), "45.000000000000000" + kDeg);
}

TEST(ValueStyles, Numbers) {
  EnvironmentLocale c("C");  // dates in the numeric form of the C locale
  EXPECT_EQ(FormatGeneral(3, 2.5), "2.5");
  EXPECT_EQ(FormatGeneral(3, 0), "0");
  EXPECT_EQ(FormatGeneral(3, 1e-6), "1.00000e-06");
  EXPECT_EQ(FormatRealText(2.5, -4, false), "2.5");
  EXPECT_EQ(FormatRealText(2.5, 3, false), "2.500");
  EXPECT_EQ(FormatRealText(1500, -5, true), "1.5e+03");
  std::string text = "1.500e+03";
  TrimExponentText(&text);
  EXPECT_EQ(text, "1.5e03");
  text = "e0";
  TrimExponentText(&text);
  EXPECT_EQ(text, "0");

  struct Case {
    double value;
    int16_t code;
    const char* text;
  };
  const Case cases[] = {
      {2.5, Code(kStyleGeneral, 3), "2.5"},
      {2.125, Code(kStyleFixed, 2), "2.12"},
      {1234567.5, Code(kStyleThousands, 1), "1,234,567.5"},
      {1500, Code(kStyleScientific, 2), "1.50e+03"},
      {2.5, Code(kStyleFraction, 2), "2 1/2"},  // quarters
      {0.375, Code(kStyleFineFraction, 0), "3/8"},
      {-0.375, Code(kStyleFineFraction, 0), "-3/8"},
      {0.999999999, Code(kStyleFraction, 2), "1"},
      {0, Code(kStyleFraction, 2), "0"},
      {31622400, Code(kStyleDate, 30), "01/01/1905"},
      {-5, Code(kStyleDate, 30), ""},
      {2.5, Code(99, 0), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatValueByStyle(c.value, c.code), c.text) << c.value << " " << c.code;
}

TEST(ValueStyles, LengthsAreasAndVolumesOfTheDocument) {
  static TUnitsRecord units;
  units = TUnitsRecord();
  units.lengthFactor = 1;  // inches, in sixteenths
  units.flags = 0x0004;
  units.fractionExponent = 4;
  SetUnitsText(units.lengthMark, sizeof units.lengthMark, "\"");
  SetUnitsText(units.areaMark, sizeof units.areaMark, "sq ft");
  units.areaPrecision = 1;
  ValueDocumentHooks().units = [](int16_t) -> const TUnitsRecord* { return &units; };
  EXPECT_EQ(FormatValueByStyle(2.5, Code(kStyleLength, 0)), "2 1/2");
  EXPECT_EQ(FormatValueByStyle(12.25, Code(kStyleArea, 0)), "12.2 sq ft");
  units.angleUnit = 1;
  EXPECT_EQ(FormatValueByStyle(180, Code(kStyleAngle, 6)), "3.14r");
  ValueDocumentHooks() = TValueDocumentHooks();
  EXPECT_EQ(FormatValueByStyle(2.5, Code(kStyleLength, 0)), "");
}

}  // namespace
