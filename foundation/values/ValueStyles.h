// Values as text by kind: general and fixed numbers, angles in degrees,
// minutes and seconds, radians or gradians, and one formatter that writes a
// value by a 16-bit style code (worksheet cells, record fields, plug-ins).
#pragma once

#include <cstdint>
#include <string>

// Fixed with the given decimals, localised.
std::string FormatFixed(double value, int decimals);
// "0" for zero; fixed with trailing zeros trimmed above 0.00001, else
// scientific with five digits; localised.
std::string FormatGeneral(int decimals, double value);
// Fixed (|digits| decimals; trimmed when digits < 0) or scientific text, not
// localised.
std::string FormatRealText(double value, int digits, bool scientific);
void TrimMantissaZeros(std::string* text);
void TrimExponentText(std::string* text);

// The degree sign of the resources (the double-byte one on double-byte
// systems), read once.
const std::string& DegreeSignText(bool doubleByte);

// Angle formats: 0, 1 whole degrees; 2 degrees and minutes; 3 degrees,
// minutes and seconds; 5 to 19 decimal degrees with format - 4 decimals.
std::string FormatAngle(double degrees, int format, bool withSecondDecimals);
// In the document's angle unit (-1) or the given one: 0 degrees, 1 radians
// ("r"), 2 gradians ("g"); format -1 is fifteen decimals.
std::string FormatAngleInDocumentUnits(double degrees, int format, int angleUnit, bool withSecondDecimals);

// The low byte is the style, the high byte the digits (0 means 8).
enum : int16_t {
  kStyleGeneral = 0,
  kStyleFixed = 1,
  kStyleThousands = 2,
  kStyleScientific = 3,
  kStyleFraction = 4,
  kStyleLength = 5,
  kStyleAngle = 6,
  kStyleDate = 7,
  kStyleFineFraction = 9,
  kStyleLengthWithSeparator = 10,
  kStyleArea = 11,
  kStyleVolume = 12,
  kStyleGeneral2 = 13,
};
std::string FormatValueByStyle(double value, int16_t styleCode);
