#include "foundation/values/ValueStyles.h"

#include "foundation/values/DateTimeFormatter.h"
#include "foundation/values/LengthFormatter.h"
#include "foundation/values/NumberFormatting.h"
#include "foundation/values/ValueParsing.h"
#include "host/system/SystemLocale.h"
#include "host/toolbox/ResourceManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kAngleMarkList = 1010;
constexpr int16_t kDegreeSignItem = 10;
constexpr int16_t kDoubleByteDegreeSignItem = 12;
constexpr double kGradiansPerDegree = 1.1111111111111112;
constexpr long kFineDenominator = 105840000;  // 2^7 3^3 5^4 7^2

bool HasSeparator(const std::string& text) { return text.find('.') != std::string::npos; }

std::string FractionText(double value, long t) {
  if (std::fabs(value) > 2147483647.0) return FormatGeneral(8, value);
  const bool negative = value < 0;
  const double v = std::fabs(value);
  long whole = long(v);
  long n = long(std::floor((v - double(whole)) * double(t) + 0.5));
  if (n >= t) n = 0, ++whole;
  for (long f : {2L, 3L, 5L, 7L})
    while (n != 0 && n % f == 0 && t % f == 0) n /= f, t /= f;
  std::string text = whole != 0 ? std::to_string(whole) : std::string();
  if (n != 0) text += (whole != 0 ? " " : "") + std::to_string(n) + "/" + std::to_string(t);
  if (text.empty()) return "0";
  return negative ? "-" + text : text;
}

const TUnitsRecord* PrimaryUnits() {
  const auto& hooks = ValueDocumentHooks();
  return hooks.units ? hooks.units(0) : nullptr;
}

const std::string& DegreeSign() { return DegreeSignText(IsDoubleByteSystem()); }

}  // namespace

const std::string& DegreeSignText(bool doubleByte) {
  static std::string single, twoByte;
  std::string& sign = doubleByte ? twoByte : single;
  if (sign.empty()) {
    Str255 text = {};
    GetIndString(text, kAngleMarkList, doubleByte ? kDoubleByteDegreeSignItem : kDegreeSignItem);
    sign.assign(reinterpret_cast<const char*>(text + 1), std::min<size_t>(text[0], 7));
    if (sign.empty()) sign = doubleByte ? "\x81\x8B" : "\xB0";
  }
  return sign;
}

std::string FormatFixed(double value, int decimals) {
  std::string text = FormatReal(1, decimals, value);
  LocaliseSeparators(&text);
  return text;
}

std::string FormatGeneral(int decimals, double value) {
  if (value == 0) return "0";
  std::string text;
  if (std::fabs(value) > 0.00001) {
    text = FormatReal(1, decimals, value);
    if (HasSeparator(text) && text.find_first_of("eE") == std::string::npos) TrimMantissaZeros(&text);
  } else {
    text = FormatReal(0, 5, value);
  }
  LocaliseSeparators(&text);
  return text;
}

void TrimMantissaZeros(std::string* text) {
  const size_t point = text->find('.');
  if (point == std::string::npos) return;
  const size_t e = text->find_first_of("eE", point);
  const size_t end = e == std::string::npos ? text->size() : e;
  size_t cut = end;
  while (cut > point + 1 && (*text)[cut - 1] == '0') --cut;
  if (cut == point + 1) --cut;  // no digit left after the point
  text->erase(cut, end - cut);
}

void TrimExponentText(std::string* text) {
  const size_t e = text->find('e');
  if (e != std::string::npos) {
    size_t cut = e;
    while (cut > 0 && (*text)[cut - 1] == '0') --cut;
    if (cut > 0 && (*text)[cut - 1] == '.') --cut;
    text->erase(cut, e - cut);
    const size_t at = text->find('e');
    if (at + 1 < text->size() && (*text)[at + 1] == '+') text->erase(at + 1, 1);
  }
  if (text->size() == 2 && ((*text)[0] == 'e' || (*text)[1] == '0')) *text = "0";
}

std::string FormatRealText(double value, int digits, bool scientific) {
  if (scientific) {
    std::string text = FormatReal(0, digits < 0 ? std::min(15, -digits) : digits, value);
    if (digits < 0) TrimMantissaZeros(&text);
    return text;
  }
  std::string text = FormatReal(1, std::abs(digits), value);
  if (digits < 0 && text.find_first_of("eE") == std::string::npos) TrimMantissaZeros(&text);
  return text;
}

std::string FormatAngle(double degrees, int format, bool withSecondDecimals) {
  if (format > 19 || format == 4) return {};
  if (format >= 5) return FormatFixed(degrees, format - 4) + DegreeSign();
  const double v = std::fabs(degrees);
  const std::string& sign = DegreeSign();
  std::string text;
  bool allZero = true;
  if (format == 2) {
    const long minutes = std::lround(v * 60);
    allZero = minutes == 0;
    text = std::to_string(minutes / 60) + sign + std::to_string(minutes % 60) + "'";
  } else if (format == 3) {
    const double totalSeconds = v * 3600;
    long s = withSecondDecimals ? long(totalSeconds) : std::lround(totalSeconds);
    text = std::to_string(s / 3600) + sign + std::to_string((s / 60) % 60) + "'" + std::to_string(s % 60);
    allZero = s == 0;
    if (withSecondDecimals) {
      const double fraction = totalSeconds - double(s);
      if (fraction >= 0.005) {
        const long hundredths = std::min(99L, std::lround(fraction * 100));
        text += std::string(".") + char('0' + hundredths / 10) + char('0' + hundredths % 10);
        allZero = false;
      }
    }
    text += "\"";
  } else {
    const long whole = std::lround(v);
    allZero = whole == 0;
    text = std::to_string(whole) + sign;
  }
  return degrees < 0 && !allZero ? "-" + text : text;
}

std::string FormatAngleInDocumentUnits(double degrees, int format, int angleUnit, bool withSecondDecimals) {
  const bool valid = format == 1 || format == 2 || format == 3 || (format >= 5 && format <= 12);
  if (format == -1) format = 19;
  else if (!valid) format = 6;
  if (angleUnit == -1) {
    const TUnitsRecord* units = PrimaryUnits();
    angleUnit = !units || format == 2 || format == 3 ? 0 : int(units->angleUnit);
  }
  const int decimals = std::max(0, format - 4);
  if (angleUnit == 1) return FormatFixed(degrees * M_PI / 180, decimals) + "r";
  if (angleUnit == 2) return FormatFixed(degrees * kGradiansPerDegree, decimals) + "g";
  return FormatAngle(degrees, format, withSecondDecimals);
}

std::string FormatValueByStyle(double value, int16_t styleCode) {
  const int style = styleCode & 0xFF;
  const int digits = (styleCode >> 8 & 0xFF) == 0 ? 8 : (styleCode >> 8 & 0xFF);
  const int available = DecimalsAvailable(value);
  switch (style) {
    case kStyleGeneral:
    case kStyleGeneral2: return FormatGeneral(std::min(available, digits), value);
    case kStyleFixed: return FormatFixed(value, std::min(digits, available));
    case kStyleThousands: {
      std::string text = FormatReal(1, std::min(digits, available), value);
      InsertThousandsSeparators(&text);
      LocaliseSeparators(&text);
      return text;
    }
    case kStyleScientific: {
      std::string text = FormatReal(0, std::min(digits, 15), value);
      LocaliseSeparators(&text);
      return text;
    }
    case kStyleFraction: return FractionText(value, digits + 2);
    case kStyleFineFraction: return FractionText(value, kFineDenominator);
    case kStyleLength:
    case kStyleLengthWithSeparator: {
      const TUnitsRecord* units = PrimaryUnits();
      std::string text;
      if (units) FormatLengthFraction(&text, value * 25.4 / units->lengthFactor, style == kStyleLengthWithSeparator);
      return text;
    }
    case kStyleAngle: return FormatAngleInDocumentUnits(value, std::min(available + 4, digits), -1, false);
    case kStyleDate: {
      TDateTimeFormatter date;
      std::string text;
      if (date.SetFromSeconds(value)) date.Format(&text, int16_t(digits));
      return text;
    }
    case kStyleArea:
    case kStyleVolume: {
      const TUnitsRecord* units = PrimaryUnits();
      const int precision = units ? int(style == kStyleArea ? units->areaPrecision : units->volumePrecision) : 2;
      std::string text = IntegerDigits(value) + precision > 13 ? FormatReal(0, 13, value) : FormatReal(1, precision, value);
      LocaliseSeparators(&text);
      if (units) text += " " + TrimLeadingBlanks(UnitsText(style == kStyleArea ? units->areaMark : units->volumeMark));
      return text;
    }
    default: return {};
  }
}
