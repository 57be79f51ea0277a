// Lengths (in millimetres) as text in a document's units: fractions of a
// power-of-two denominator or decimals, feet and inches with their marks,
// rounding to the record's precision and rounding step, trimmed zeros,
// localised separators, and a metre display whose digits beyond centimetres
// come back apart, to be set as superscript.
#pragma once

#include "foundation/strings/TXString.h"
#include "foundation/values/UnitsRecord.h"

#include <cstdint>
#include <string>

// Value kinds.
enum : int16_t {
  kLengthValue = 0,
  kLengthWithoutMark = 1,
  kLengthWithMark = 2,
  kAreaValue = 3,
  kVolumeValue = 4,
  kLengthInMetres = 5,
};

struct TLengthTexts {
  std::string text;
  std::string superscript;
  std::string numerator;  // with the fraction returned apart
  std::string denominator;
};

struct TLengthFormatOptions {
  bool withFeetSeparator = false;
  int precision = -1;  // -1: the record's
  int16_t kind = kLengthValue;
  bool alternateRounding = false;
  bool fractionApart = false;
  bool thousands = false;
};

class TLengthFormatter {
 public:
  // Appends to the texts; false, with the texts as they were, for a value
  // that is not finite, no units record, or nothing to show.
  static bool Format(double millimetres, const TUnitsRecord* units, const TLengthFormatOptions& options,
                     TLengthTexts* out);
};

// While on (a document is written out as a script), decimals are never
// dropped for being beyond 13 significant digits.
extern bool gFullPrecisionLengths;

// Entry points on the current document's units (the value hooks); without a
// document they answer false with empty texts.
bool FormatLengthText(double value, std::string* text, int16_t kind = kLengthValue);
bool FormatLengthToString(double value, TXString* text, int16_t kind = kLengthValue);
bool FormatLengthTextExact(double value, std::string* text, int16_t kind = kLengthValue);
bool FormatLengthFraction(std::string* text, double value, bool withFeetSeparator);
bool FormatLengthWithUnits(double value, TLengthTexts* out, const TUnitsRecord* units, int precision,
                           bool fractionApart, bool thousands);
bool FormatLengthParts(double value, TLengthTexts* out, int16_t unitsSelector, int precision, bool fractionApart,
                       bool thousands);
bool FormatLengthMetres(double value, std::string* text, std::string* superscript, int precision);
bool FormatLengthInUnits(double value, std::string* text, int16_t unitsSelector);
// The value less the user origin's x (axis 1) or y (axis 2), made positive
// when `absolute`.
bool FormatCoordinate(int16_t axis, double value, std::string* text, int16_t unitsSelector, bool withFeetSeparator,
                      bool absolute, int16_t kind = kLengthValue);
bool FormatCoordinateAbs(int16_t axis, double value, std::string* text);
bool FormatCoordinateText(int16_t axis, double value, std::string* text);
