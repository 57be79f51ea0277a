#include "foundation/values/LengthFormatter.h"

#include "foundation/values/NumberFormatting.h"
#include "foundation/values/ValueParsing.h"

#include <algorithm>
#include <cmath>

bool gFullPrecisionLengths = false;

namespace {

constexpr double kTolerance = 1e-13;
constexpr size_t kMaxText = 255;
constexpr int kSignificantDigits = 13;

bool NearlyEqual(double a, double b) { return std::fabs(a - b) <= kTolerance * std::max(std::fabs(a), std::fabs(b)); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of a number as shown: fixed with p decimals, or scientific when
// too long; trimmed as the record's flags say. Empty for infinities and
// not-a-number.
std::string DecimalDigits(double value, int p, bool tooLong, uint16_t flags, bool metres) {
  if (metres && std::fabs(value) < 1) p = std::max(p, 2);
  std::string text = tooLong ? FormatReal(0, std::max(kSignificantDigits, p), value) : FormatReal(1, p, value);
  if (!text.empty() && (text[0] == ' ' || text[0] == '-')) text.erase(0, 1);
  const bool number = !text.empty() && (IsDigit(text[0]) || (text[0] == '.' && text.size() > 1 && IsDigit(text[1])));
  if (!number) return {};
  const bool trim = !(flags & kUnitsKeepTrailingZeros) || metres;
  const size_t e = text.find_first_of("eE");
  if (e != std::string::npos) {
    std::string mantissa = text.substr(0, e), exponent = text.substr(e + 1);
    if (trim && mantissa.find('.') != std::string::npos) {
      while (mantissa.back() == '0') mantissa.pop_back();
      if (mantissa.back() == '.') mantissa.pop_back();
    }
    if (!exponent.empty() && exponent[0] == '+') exponent.erase(0, 1);
    return mantissa + text[e] + exponent;
  }
  const size_t point = text.find('.');
  if (trim && point != std::string::npos) {
    // Metres keep one decimal; other texts lose the point with the zeros.
    const size_t shortest = metres ? point + 2 : point + 1;
    while (text.size() > shortest && text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if ((!(flags & kUnitsKeepLeadingZero) || metres) && text.size() > 1 && text[0] == '0' && text[1] == '.')
    text.erase(0, 1);
  return text;
}

std::string UnitMarkFor(const TUnitsRecord& units, int16_t kind) {
  switch (kind) {
    case kLengthValue: return (units.flags & kUnitsShowMark) ? UnitsText(units.lengthMark) : std::string();
    case kLengthWithMark: return UnitsText(units.lengthMark);
    case kAreaValue: return UnitsText(units.lengthAreaMark);
    case kVolumeValue: return UnitsText(units.lengthVolumeMark);
    default: return {};
  }
}

// Whole part and numerator in 1/d of a rounded value.
void SplitFraction(double x, long d, long* whole, long* numerator) {
  *whole = long(std::floor(x + SnapTolerance(x)));
  *numerator = long(std::floor((x - double(*whole)) * double(d) + 0.5));
  if (*numerator >= d) ++*whole, *numerator -= d;
  if (*numerator < 0) *numerator = 0;
}

void Reduce(long* n, long* d) {
  while (*n != 0 && *n % 2 == 0 && *d % 2 == 0) *n /= 2, *d /= 2;
}

void AppendCut(std::string* to, const std::string& text) {
  if (to->size() + text.size() <= kMaxText) *to += text;
}

const TUnitsRecord* Units(int16_t selector) {
  const auto& hooks = ValueDocumentHooks();
  return hooks.units ? hooks.units(selector) : nullptr;
}

}  // namespace

bool TLengthFormatter::Format(double millimetres, const TUnitsRecord* units, const TLengthFormatOptions& o,
                              TLengthTexts* out) {
  if (!units || !std::isfinite(millimetres)) return false;
  const uint16_t flags = units->flags;
  double m = std::fabs(millimetres);
  bool negative = millimetres < 0;
  const int32_t areaDivisor = units->areaDivisor, volumeDivisor = units->volumeDivisor;
  if (o.kind == kAreaValue && areaDivisor != 0) m /= areaDivisor;
  if (o.kind == kVolumeValue && volumeDivisor != 0) m /= volumeDivisor;
  const double lengthFactor = units->lengthFactor;
  const bool metres = o.kind == kLengthInMetres;
  const double u = metres ? 1000 : 25.4 / lengthFactor;
  const bool feetAndInches = units->displayKind == kDisplayFeetAndInches;

  bool fractional = (flags & kUnitsFractional) && o.kind != kAreaValue && o.kind != kVolumeValue && !metres;
  bool tooLong = false;
  long d = 1;
  if (fractional) {
    const int exponent = std::clamp(o.precision >= 0 ? o.precision : int(units->fractionExponent), 0, 30);
    d = 1L << exponent;
    const double x = m / u;
    tooLong = DenominatorIndex(d) + IntegerDigits(x) > kSignificantDigits;
    const double scaled = x * double(d);
    const double fraction = scaled - std::floor(scaled);
    const bool exact = fraction <= SnapTolerance(scaled) || fraction >= 1 - SnapTolerance(scaled);
    if (tooLong || (o.precision < 0 && !exact && (flags & kUnitsDecimalsWhenInexact))) fractional = false;
  }
  const bool wasFractional = (flags & kUnitsFractional) && !fractional;
  int p = o.precision >= 0 && !wasFractional ? o.precision : int(units->decimalPrecision);
  double s = 1;
  if (!fractional && !tooLong) {
    if (metres) {
      if (NearlyEqual(lengthFactor, 25.4)) p += 3;
      else if (NearlyEqual(lengthFactor, 2.54)) p += 2;
    }
    p = std::clamp(p, 0, 30);
    if (!gFullPrecisionLengths) tooLong = IntegerDigits(m / u) + p > kSignificantDigits;
    if (!tooLong) {
      s = std::pow(10.0, p);
      const uint8_t style = o.alternateRounding ? units->alternateRoundingStyle : units->roundingStyle;
      if (style == 1) s = std::pow(10.0, ++p) / 2.5;
      else if (style == 2) s = std::pow(10.0, p) / 5;
    }
  }

  TLengthTexts parts;
  std::string& text = parts.text;
  long numerator = 0;
  double shown = 0;
  const std::string footPart = [&] {
    std::string f = UnitsText(units->footMark);
    if (o.withFeetSeparator) f += UnitsText(units->feetSeparator);
    return f;
  }();
  auto fractionText = [&](long whole, long n, long den, bool leadingWhole) {
    Reduce(&n, &den);
    numerator = n;
    const bool follows = n != 0 && den > 1 && !o.fractionApart;
    std::string t;
    if (leadingWhole) t += std::to_string(whole) + (follows ? " " : "");
    if (follows) t += std::to_string(n) + "/" + std::to_string(den);
    if (o.fractionApart && n != 0) parts.numerator = std::to_string(n), parts.denominator = std::to_string(den);
    return t;
  };
  if (fractional && feetAndInches) {
    const double inches = RoundToSteps(m / 25.4, double(d));
    shown = inches;
    const double feet = std::floor(inches / 12 + SnapTolerance(inches / 12));
    long whole = 0, n = 0;
    SplitFraction(inches - 12 * feet, d, &whole, &n);
    if (feet != 0) text += FormatReal(1, 0, feet) + footPart;
    text += fractionText(whole, n, d, whole != 0 || n == 0 || feet != 0);
    if (!(o.fractionApart && n != 0)) text += UnitsText(units->lengthMark);
  } else if (fractional) {
    const double x = RoundToSteps(m / u, double(d));
    shown = x;
    long whole = 0, n = 0;
    SplitFraction(x, d, &whole, &n);
    text += fractionText(whole, n, d, whole != 0 || n == 0);
    if (!(o.fractionApart && n != 0)) text += UnitMarkFor(*units, o.kind);
  } else if (metres) {
    const double x = tooLong ? m / u : RoundToSteps(m / u, s);
    shown = x;
    text = DecimalDigits(x, p, tooLong, flags, true);
    const size_t point = text.find('.');
    if (point != std::string::npos && text.find_first_of("eE") == std::string::npos && text.size() > point + 3) {
      parts.superscript = text.substr(point + 3);
      text.resize(point + 3);
    }
    if (!text.empty() && text[0] == '.' && p >= 2) {
      text.erase(0, 1);
      if (text.size() == 1) text += "0";
      if (text.size() > 1 && text[0] == '0') text.erase(0, 1);
    }
  } else if (feetAndInches) {
    const double inches = tooLong ? m / 25.4 : RoundToSteps(m / 25.4, s);
    shown = inches;
    if (tooLong) {
      text = DecimalDigits(inches / 12, p, true, flags, false) + UnitsText(units->footMark);
    } else {
      const double feet = std::floor(inches / 12 + SnapTolerance(inches / 12));
      if (feet != 0) text += FormatReal(1, 0, feet) + footPart;
      text += DecimalDigits(std::max(0.0, inches - 12 * feet), p, false, flags, false) + UnitsText(units->lengthMark);
    }
  } else {
    const double x = tooLong ? m / u : RoundToSteps(m / u, s);
    shown = x;
    const std::string digits = DecimalDigits(x, p, tooLong, flags, false);
    if (!digits.empty()) text = digits + UnitMarkFor(*units, o.kind);
  }

  if (text.empty() && !(o.fractionApart && numerator != 0)) return false;
  if (shown == 0) negative = false;
  if (negative) text.insert(0, "-");
  if (o.thousands) InsertThousandsSeparators(&text);
  LocaliseSeparators(&text);
  LocaliseSeparators(&parts.superscript);
  AppendCut(&out->text, text);
  AppendCut(&out->superscript, parts.superscript);
  if (o.fractionApart && numerator != 0) {
    out->numerator = parts.numerator;
    out->denominator = parts.denominator;
  }
  return true;
}

bool FormatLengthText(double value, std::string* text, int16_t kind) {
  TLengthTexts out;
  TLengthFormatOptions o;
  o.kind = kind;
  const bool ok = TLengthFormatter::Format(value, Units(0), o, &out);
  *text = out.text;
  return ok;
}

bool FormatLengthToString(double value, TXString* text, int16_t kind) {
  std::string digits;
  const bool ok = FormatLengthText(value, &digits, kind);
  text->Assign(digits.c_str(), digits.size());
  return ok;
}

bool FormatLengthTextExact(double value, std::string* text, int16_t kind) {
  const TUnitsRecord* primary = Units(0);
  TLengthTexts out;
  bool ok = false;
  if (primary) {
    TUnitsRecord exact = *primary;
    exact.decimalPrecision = 15;
    exact.fractionExponent = 15;
    TLengthFormatOptions o;
    o.kind = kind;
    ok = TLengthFormatter::Format(value, &exact, o, &out);
  }
  *text = out.text;
  return ok;
}

bool FormatLengthFraction(std::string* text, double value, bool withFeetSeparator) {
  const TUnitsRecord* primary = Units(0);
  TLengthTexts out;
  bool ok = false;
  if (primary) {
    TUnitsRecord fractions = *primary;
    fractions.flags = uint16_t(fractions.flags & ~kUnitsDecimalsWhenInexact);
    TLengthFormatOptions o;
    o.withFeetSeparator = withFeetSeparator;
    ok = TLengthFormatter::Format(value, &fractions, o, &out);
  }
  *text = out.text;
  return ok;
}

bool FormatLengthWithUnits(double value, TLengthTexts* out, const TUnitsRecord* units, int precision,
                           bool fractionApart, bool thousands) {
  *out = TLengthTexts();
  TLengthFormatOptions o;
  o.precision = precision;
  o.alternateRounding = true;
  o.fractionApart = fractionApart;
  o.thousands = thousands;
  return TLengthFormatter::Format(value, units, o, out);
}

bool FormatLengthParts(double value, TLengthTexts* out, int16_t unitsSelector, int precision, bool fractionApart,
                       bool thousands) {
  *out = TLengthTexts();
  TLengthFormatOptions o;
  o.withFeetSeparator = true;
  o.precision = precision;
  o.alternateRounding = true;
  o.fractionApart = fractionApart;
  o.thousands = thousands;
  return TLengthFormatter::Format(value, Units(unitsSelector), o, out);
}

bool FormatLengthMetres(double value, std::string* text, std::string* superscript, int precision) {
  TLengthTexts out;
  TLengthFormatOptions o;
  o.withFeetSeparator = true;
  o.precision = precision;
  o.alternateRounding = true;
  o.kind = kLengthInMetres;
  const bool ok = TLengthFormatter::Format(value, Units(0), o, &out);
  *text = out.text;
  *superscript = out.superscript;
  return ok;
}

bool FormatLengthInUnits(double value, std::string* text, int16_t unitsSelector) {
  TLengthTexts out;
  const bool ok = TLengthFormatter::Format(value, Units(unitsSelector), TLengthFormatOptions(), &out);
  *text = out.text;
  return ok;
}

bool FormatCoordinate(int16_t axis, double value, std::string* text, int16_t unitsSelector, bool withFeetSeparator,
                      bool absolute, int16_t kind) {
  text->clear();
  if (axis == 1 || axis == 2) {
    const auto& hooks = ValueDocumentHooks();
    double origin = 1e100;
    if (!hooks.userOrigin || !hooks.userOrigin(axis, &origin)) return false;
    value -= origin;
  }
  if (absolute) value = std::fabs(value);
  TLengthTexts out;
  TLengthFormatOptions o;
  o.withFeetSeparator = withFeetSeparator;
  o.kind = kind;
  const bool ok = TLengthFormatter::Format(value, Units(unitsSelector), o, &out);
  *text = out.text;
  return ok;
}

bool FormatCoordinateAbs(int16_t axis, double value, std::string* text) {
  return FormatCoordinate(axis, value, text, 0, true, true);
}

bool FormatCoordinateText(int16_t axis, double value, std::string* text) {
  return FormatCoordinate(axis, value, text, 0, false, false);
}
