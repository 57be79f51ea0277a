#include "tools/creation/TypedValueLexers.h"

#include "foundation/values/ValueStyles.h"
#include "host/system/SystemLocale.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t kMaxMarkLength = 8;
constexpr size_t kMaxDecimalDigits = 20;
// The degree sign: a mark starting with it is an angle, never a length.
constexpr uint8_t kDegreeSign = 0xB0;

// 10 to the power n by repeated squaring; the reciprocal for negative n.
double PowerOfTen(int n) {
  double result = 1, base = 10;
  for (unsigned e = unsigned(n < 0 ? -n : n); e; e >>= 1, base *= base)
    if (e & 1) result *= base;
  return n < 0 ? 1 / result : result;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool EndsMark(uint8_t c, bool blankInMark) {
  if (c >= 0x80) return false;
  if (c == ' ' && blankInMark) return false;
  return !std::isgraph(c) || std::isdigit(c) || std::strchr("*+,-./()", c) != nullptr;
}

}  // namespace

TLexer::TLexer(ConstStr255Param text) : fText(text), fSize(text ? int16_t(text[0]) : int16_t(0)) {
  fCh = fSize > 0 ? fText[1] : kEndOfText;
  SkipBlanks();
}

void TLexer::Advance() {
  ++fPos;
  fCh = fPos <= fSize ? fText[fPos] : kEndOfText;
}

void TLexer::SkipBlanks() {
  while (fCh == ' ') Advance();
}

void TLexer::SetError() {
  fErrorFlag = true;
  fErrorStart = fErrorEnd = uint8_t(fPos - 1);
}

void TLexer::MarkErrorIfTextLeft() {
  if (TextLeft()) SetError();
}

long double TLexer::ReadDigits() {
  long double run = 0;
  fDigitCount = 0;
  while (IsDigit()) {
    run = run * 10 + (fCh - '0');
    ++fDigitCount;
    Advance();
  }
  return run;
}

double TScalarLexer::ReadDecimal() {
  long double v = IsDigit() ? ReadDigits() : 0;
  if (IsDecimalSeparator(fCh)) {
    Advance();
    if (IsDigit()) {
      const long double run = ReadDigits();
      v += run / PowerOfTen(fDigitCount);
    }
  }
  return double(v);
}

bool TScalarLexer::ReadMixedNumber(double* v) {
  *v = 0;
  if (!IsDigit() && !IsDecimalSeparator(fCh)) return false;
  *v = ReadDecimal();
  if (fCh != ' ' && fCh != '/') return true;
  SkipBlanks();
  if (fCh == '/') {
    Advance();
    SkipBlanks();
    if (!IsDigit() && !IsDecimalSeparator(fCh)) return true;
    const double d = ReadDecimal();
    if (d == 0) {
      SetError();
      return false;
    }
    *v /= d;
    return true;
  }
  if (IsDigit()) {
    const double n = double(ReadDigits());
    SkipBlanks();
    if (fCh != '/') return false;
    Advance();
    SkipBlanks();
    if (IsDigit()) *v += n / double(ReadDigits());
  }
  return true;
}

void TScalarLexer::ReadNumber() {
  double v = 0;
  if (!ReadMixedNumber(&v)) {
    SetError();
    return;
  }
  fValue = v;
  SkipBlanks();
  if (fCh != 'E' && fCh != 'e') return;
  Advance();
  SkipBlanks();
  bool negative = false;
  if (fCh == '+' || fCh == '-') {
    negative = fCh == '-';
    Advance();
    SkipBlanks();
  }
  if (!IsDigit()) {
    SetError();
    return;
  }
  const double exponent = double(ReadDigits());
  fValue *= std::pow(10.0, negative ? -exponent : exponent);
}

void TScalarLexer::ReadFraction() {
  Advance();
  if (!IsDigit()) {
    SetError();
    return;
  }
  const long double run = ReadDigits();
  fValue = double(run / PowerOfTen(fDigitCount));
}

double TScalarLexer::ReadValue() {
  fValue = 0;
  const bool negative = fCh == '-';
  if (fCh == '-' || fCh == '+') Advance();
  if (IsDecimalSeparator(fCh)) ReadFraction();
  else if (IsDigit()) ReadNumber();
  else {
    SetError();
    return 0;
  }
  if (negative) fValue = -fValue;
  if (fErrorFlag) return 0;
  SkipBlanks();
  return fValue;
}

int16_t StringToDecimal(ConstStr255Param text, int16_t index, TDecimalRecord* record) {
  *record = TDecimalRecord();
  const int16_t size = text ? int16_t(text[0]) : int16_t(0);
  auto at = [&](int16_t i) { return i <= size ? text[i] : uint8_t(0); };
  int16_t i = index;
  while (i <= size && at(i) <= 32) ++i;
  if (at(i) == '-' || at(i) == '+') record->sign = at(i++) == '-' ? 1 : 0;
  bool point = false, anyDigit = false;
  int32_t exponent = 0;
  for (; i <= size; ++i) {
    const uint8_t c = at(i);
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    anyDigit = true;
    const bool leadingZero = c == '0' && record->digits.empty();
    const bool kept = !leadingZero && record->digits.size() < kMaxDecimalDigits;
    if (kept) record->digits.push_back(char(c));
    if (point && (kept || leadingZero)) --exponent;
    if (!point && !kept && !leadingZero) ++exponent;
  }
  if (!anyDigit) return index;
  if (record->digits.empty()) record->digits = "0";
  while (record->digits.size() > 1 && record->digits.back() == '0') record->digits.pop_back(), ++exponent;
  if (at(i) == 'e' || at(i) == 'E') {
    int16_t j = int16_t(i + 1);
    const bool negative = at(j) == '-';
    if (at(j) == '-' || at(j) == '+') ++j;
    int32_t e = 0;
    const int16_t firstDigit = j;
    while (j <= size && at(j) >= '0' && at(j) <= '9' && e * 10 + (at(j) - '0') <= 32767) e = e * 10 + (at(j++) - '0');
    if (j > firstDigit) {
      exponent += negative ? -e : e;
      i = j;
    }
  }
  record->exponent = int16_t(exponent < -32767 ? -32767 : exponent > 32767 ? 32767 : exponent);
  return i;
}

double DecimalToNumber(const TDecimalRecord& record) {
  double value = 0;
  for (char c : record.digits) value = value * 10 + (c - '0');
  int exponent = record.exponent;
  if (exponent < 0) {
    int steps = std::min<int>(int(record.digits.size()) - 1, -exponent);
    for (int k = 0; k < steps; ++k) value /= 10;
    exponent += steps;
  }
  value *= PowerOfTen(exponent);
  return record.sign == 1 ? -value : value;
}

double TSANEScalarLexer::ReadValue() {
  TDecimalRecord record;
  const int16_t next = StringToDecimal(fText, fPos, &record);
  if (next == fPos) {
    SetError();
    return 0;
  }
  fValue = DecimalToNumber(record);
  if (!std::isfinite(fValue)) {
    SetError();
    return 0;
  }
  while (fPos < next) Advance();
  SkipBlanks();
  return fValue;
}

void TDimensionLexer::ReadNumber() {
  TScalarLexer::ReadNumber();
  if (fErrorFlag) {
    SetError();
    return;
  }
  if (fCh != '\'') {
    fFeetInchesRead = false;
    return;
  }
  Advance();
  SkipBlanks();
  double inches = 0;
  if (ReadMixedNumber(&inches)) {
    fValue = fValue * 12 + inches;
    SkipBlanks();
    if (fCh == '"') Advance();
    ApplyUnit("\"");
  } else if (!fErrorFlag) {
    ApplyUnit("'");
  }
  fFeetInchesRead = true;
}

double TDimensionLexer::ReadValue() {
  fValue = TScalarLexer::ReadValue();
  if (fErrorFlag) return 0;
  if (!fFeetInchesRead) {
    const std::string mark = ReadUnitSuffix();
    if (!mark.empty()) ApplyUnit(mark);
    if (fErrorFlag) return 0;
  }
  SkipBlanks();
  return fValue;
}

std::string TDimensionLexer::ReadUnitSuffix() { return CollectMark(false); }

std::string TDimensionLexer::CollectMark(bool blankInMark) {
  std::string mark;
  if (!TextLeft()) return mark;
  SkipBlanks();
  size_t collected = 0;
  auto take = [&](uint8_t c) {
    if (collected++ < kMaxMarkLength) mark.push_back(char(c));
    Advance();
  };
  while (TextLeft()) {
    if (fCh >= 0x80) {
      const bool lead = IsDoubleByteSystem();
      take(fCh);
      if (lead && TextLeft()) take(fCh);
      continue;
    }
    if (EndsMark(fCh, blankInMark)) break;
    take(fCh);
  }
  return mark;
}

void TDimensionLexer::SetMarkError(const std::string& mark) {
  fErrorFlag = true;
  fErrorStart = uint8_t(fPos - int16_t(mark.size()) - 1);
  fErrorEnd = uint8_t(fPos - 2);
}

void TDimensionLexer::ApplyUnit(const std::string& mark) {
  if (!fUnits || EqualNoCase(mark, UnitsText(fUnits->lengthMark))) return;
  TUnitsRecord definition;
  const std::string& degree = DegreeSignText(false);
  const std::string& twoByteDegree = DegreeSignText(true);
  const bool angleMark = !mark.empty() && (uint8_t(mark[0]) == kDegreeSign || mark[0] == degree[0] ||
                                           (twoByteDegree.size() >= 2 && mark.compare(0, 2, twoByteDegree, 0, 2) == 0));
  if (angleMark || !FindLengthUnitByMark(mark, &definition)) {
    SetMarkError(mark);
    return;
  }
  if (definition.lengthFactor != fUnits->lengthFactor)
    fValue = fValue / definition.lengthFactor * fUnits->lengthFactor;
}

void TDimensionAreaLexer::ApplyUnit(const std::string& mark) {
  if (!fUnits || mark == TrimLeadingBlanks(UnitsText(fUnits->areaMark))) return;
  TUnitsRecord definition;
  if (!FindAreaUnitByMark(mark, &definition)) {
    SetMarkError(mark);
    return;
  }
  if (definition.areaFactor != fUnits->areaFactor) fValue = fValue / definition.areaFactor * fUnits->areaFactor;
}

void TDimensionVolumeLexer::ApplyUnit(const std::string& mark) {
  if (!fUnits || mark == TrimLeadingBlanks(UnitsText(fUnits->volumeMark))) return;
  TUnitsRecord definition;
  if (!FindVolumeUnitByMark(mark, &definition)) {
    SetMarkError(mark);
    return;
  }
  if (definition.volumeFactor != fUnits->volumeFactor)
    fValue = fValue / definition.volumeFactor * fUnits->volumeFactor;
}

double TLexerExpression::Evaluate() {
  fValue = Expression();
  if (fLexer->TextLeft()) {
    fOk = false;
    if (!fLexer->HasError()) fLexer->SetError();
  }
  return Succeeded() ? fValue : 0;
}

double TLexerExpression::Expression() {
  double value = Product();
  while (Going() && (fLexer->Current() == '+' || fLexer->Current() == '-')) {
    const bool minus = fLexer->Current() == '-';
    fLexer->Advance();
    fLexer->SkipBlanks();
    const double next = Product();
    value = minus ? value - next : value + next;
  }
  return value;
}

double TLexerExpression::Product() {
  double value = Factor();
  while (Going() && (fLexer->Current() == '*' || fLexer->Current() == '/')) {
    const bool divide = fLexer->Current() == '/';
    fLexer->Advance();
    fLexer->SkipBlanks();
    const double next = Factor();
    value = divide ? value / next : value * next;
  }
  return value;
}

double TLexerExpression::Factor() {
  if (fLexer->Current() != '(') {
    const double value = fLexer->ReadValue();
    if (fLexer->HasError()) fOk = false;
    return fLexer->HasError() ? 0 : value;
  }
  fLexer->Advance();
  fLexer->SkipBlanks();
  const double value = Expression();
  if (fLexer->Current() == ')') {
    fLexer->Advance();
    fLexer->SkipBlanks();
    return value;
  }
  fOk = false;
  if (!fLexer->HasError()) fLexer->SetError();
  return 0;
}

// ---------------------------------------------------------------------------
// Angles.

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kGradiansPerDegree = 1.1111111111111112;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kDegreesPerGradian = 0.9;
constexpr double kPi = 3.141592653589793;
constexpr int16_t kDegreeUnit = 0, kRadianUnit = 1, kGradianUnit = 2;
// Pi in the Mac Roman character set.
constexpr uint8_t kCapitalPi = 0xB8, kSmallPi = 0xB9;

bool Is(uint8_t c, char upper) { return c == uint8_t(upper) || c == uint8_t(std::tolower(upper)); }

}  // namespace

double ConvertAngleUnits(int16_t documentUnit, double value, int16_t fromUnit) {
  switch (fromUnit) {
    case kDegreeUnit:
      return documentUnit == kRadianUnit ? value * kRadiansPerDegree
             : documentUnit == kGradianUnit ? value * kGradiansPerDegree : value;
    case kRadianUnit:
      return documentUnit == kDegreeUnit ? value * kDegreesPerRadian
             : documentUnit == kGradianUnit ? value * kGradiansPerDegree * kDegreesPerRadian : value;
    case kGradianUnit:
      return documentUnit == kDegreeUnit ? value * kDegreesPerGradian
             : documentUnit == kRadianUnit ? value * kRadiansPerDegree * kDegreesPerGradian : value;
    default:
      return value;
  }
}

double AngleToDegrees(int16_t documentUnit, double value) {
  if (documentUnit == kNoAngleDocument) return 0;
  if (documentUnit == kRadianUnit) return value * kDegreesPerRadian;
  if (documentUnit == kGradianUnit) return value * kDegreesPerGradian;
  return value;
}

double TAngleLexer::InDocumentUnits(double value, int16_t fromUnit) const {
  return fDocumentUnit == kNoAngleDocument ? 0 : ConvertAngleUnits(fDocumentUnit, value, fromUnit);
}

bool TAngleLexer::IsWhite() const { return TextLeft() && fCh < 0x80 && std::isspace(fCh); }

bool TAngleLexer::IsDegreeMark() const {
  if (!TextLeft()) return false;
  const std::string& mark = DegreeSignText(false);
  return Is(fCh, 'D') || fCh == kDegreeSign || (!mark.empty() && fCh == uint8_t(mark[0]));
}

bool TAngleLexer::ReadNumber(double* number, bool* started) {
  double n = 0, weight = 1, numerator = 0, denominator = 0;
  int state = 0;
  *started = false;
  for (bool going = true; going && TextLeft();) {
    const bool digit = IsDigit(), white = IsWhite(), separator = IsDecimalSeparator(fCh);
    const int d = fCh - '0';
    switch (state) {
      case 0:
        if (separator) state = 2;
        else if (digit) n = d, state = 1;
        else going = white;
        break;
      case 1:
        if (separator) state = 3;
        else if (digit) n = n * 10 + d;
        else if (white) state = 4;
        else if (fCh == '/') numerator = std::trunc(n), n = 0, state = 6;
        else going = false;
        break;
      case 2:
      case 3:
        if (digit) weight /= 10, n += weight * d, state = 3;
        else going = false;
        break;
      case 4:
        if (digit) numerator = d, state = 5;
        else going = white;
        break;
      case 5:
        if (digit) numerator = numerator * 10 + d;
        else if (fCh == '/') state = 6;
        else going = false;
        break;
      default:  // 6 and 7: the denominator
        if (digit) denominator = denominator * 10 + d, state = 7;
        else going = false;
        break;
    }
    if (going) {
      *started = *started || state != 0;
      Advance();
    }
  }
  if (state == 7) n += numerator / denominator;
  *number = n;
  return state == 1 || state == 3 || state == 4 || state == 7;
}

void TAngleLexer::Fail() {
  SetError();
  fState = -1;
}

bool TAngleLexer::SetPart(EPart part) {
  bool& set = part == EPart::kDegrees ? fHasDegrees : part == EPart::kMinutes ? fHasMinutes : fHasSeconds;
  if (set) return false;
  (part == EPart::kDegrees ? fDegrees : part == EPart::kMinutes ? fMinutes : fSeconds) = fCurrent;
  set = true;
  fCurrent = 0;
  fState = 3;
  return true;
}

void TAngleLexer::CompleteBearing() {
  if (fDirection == 0) {
    Fail();
    return;
  }
  double angle = MarkedAngle();
  if (fDirection == 2) angle = -angle;
  const double base = fDirection == 1 ? 90 : 270;
  const bool east = Is(fCh, 'E');
  fResult = InDocumentUnits(east ? base - angle : base + angle, kDegreeUnit);
  fCompletion = east ? 1 : 2;
  fState = 99;
  Advance();
}

double TAngleLexer::ReadValue() {
  fState = 0;
  fDirection = fCompletion = 0;
  fCompassOnly = false;
  fCurrent = fResult = fDegrees = fMinutes = fSeconds = 0;
  fHasDegrees = fHasMinutes = fHasSeconds = false;
  bool negative = false, started = false;
  bool emptyText = true;
  for (int16_t i = 1; i <= fSize && emptyText; ++i) emptyText = fText[i] == ' ';
  const std::string& twoByteMark = DegreeSignText(true);
  bool stopped = false;
  while (!stopped && fState >= 0) {
    switch (fState) {
      case 0:
        if (fCh == '-' && TextLeft()) {
          negative = true;
          Advance();
        }
        fState = 1;
        break;
      case 1:
        if (TextLeft() && (Is(fCh, 'N') || Is(fCh, 'S'))) {
          fDirection = Is(fCh, 'N') ? 1 : 2;
          fResult = fDirection == 1 ? 90 : 270;
          Advance();
        }
        fState = 2;
        break;
      case 2:
        if (TextLeft() && (Is(fCh, 'E') || Is(fCh, 'W'))) {
          const bool east = Is(fCh, 'E');
          fCompletion = east ? 1 : 2;
          fResult = fDirection == 0 ? 0 : fDirection == 1 ? (east ? 45 : 135) : (east ? 315 : 225);
          fCompassOnly = true;
          fState = 99;
          Advance();
        } else if (!TextLeft()) {
          // Only a wholly empty text (or a lone direction) stands for 0.
          if (fDirection == 0 && !emptyText) Fail();
          else stopped = true;
        } else if (ReadNumber(&fCurrent, &started)) {
          fState = 4;
        } else {
          Fail();
        }
        break;
      case 3:
        while (IsWhite()) Advance();
        if (ReadNumber(&fCurrent, &started)) fState = 4;
        else if (started) Fail();  // a number begun and broken off
        else if (TextLeft() && (Is(fCh, 'E') || Is(fCh, 'W'))) CompleteBearing();
        else stopped = true;
        break;
      case 4: {
        const bool ownUnit = fDocumentUnit != kNoAngleDocument && TextLeft() &&
                             ((fDocumentUnit == kRadianUnit && Is(fCh, 'R')) || (fDocumentUnit == kGradianUnit && Is(fCh, 'G')));
        const bool anyPart = fHasDegrees || fHasMinutes || fHasSeconds;
        if (ownUnit || IsWhite()) {
          Advance();
        } else if (IsDegreeMark()) {
          if (!SetPart(EPart::kDegrees)) Fail();
          else Advance();
        } else if (TextLeft() && twoByteMark.size() == 2 && fCh == uint8_t(twoByteMark[0])) {
          fState = 5;
          Advance();
        } else if (TextLeft() && (Is(fCh, 'M') || fCh == '\'')) {
          if (!SetPart(EPart::kMinutes)) Fail();
          else Advance();
        } else if (TextLeft() && (fCh == '"' || Is(fCh, 'S'))) {
          if (!SetPart(EPart::kSeconds)) Fail();
          else Advance();
        } else if (TextLeft() && (Is(fCh, 'G') || Is(fCh, 'R') || Is(fCh, 'P') || fCh == kCapitalPi || fCh == kSmallPi)) {
          if (anyPart) {
            Fail();
            break;
          }
          fResult = Is(fCh, 'G')   ? InDocumentUnits(fCurrent, kGradianUnit)
                    : Is(fCh, 'R') ? InDocumentUnits(fCurrent, kRadianUnit)
                                   : InDocumentUnits(fCurrent * kPi, kRadianUnit);
          fState = 99;
          Advance();
        } else if (TextLeft() && (Is(fCh, 'E') || Is(fCh, 'W'))) {
          if (fHasSeconds) {
            Fail();
          } else {
            SetPart(!fHasDegrees ? EPart::kDegrees : !fHasMinutes ? EPart::kMinutes : EPart::kSeconds);
            CompleteBearing();
          }
        } else if (!fHasDegrees) {
          if (fDirection != 0) Fail();
          else stopped = true;
        } else {
          // An unmarked number after the degrees: minutes, then seconds. The
          // character that ends it is left for the caller (an operator).
          if (!SetPart(!fHasMinutes ? EPart::kMinutes : EPart::kSeconds)) Fail();
        }
        break;
      }
      case 5:
        if (TextLeft() && twoByteMark.size() == 2 && fCh == uint8_t(twoByteMark[1])) {
          fState = 4;
          if (!SetPart(EPart::kDegrees)) Fail();
          else Advance();
        } else {
          Fail();
        }
        break;
      default:  // 99: done
        while (IsWhite()) Advance();
        stopped = true;
        break;
    }
  }
  if (fState < 0) return 0;
  double value = fResult;
  if (fState == 3) {
    if (fDirection != 0 && fCompletion == 0) {
      Fail();
      return 0;
    }
    value = InDocumentUnits(MarkedAngle(), kDegreeUnit);
  } else if (fState == 4) {
    if (fHasDegrees || fHasMinutes || fHasSeconds) {
      Fail();
      return 0;
    }
    value = fCurrent;
  } else if (fState == 99) {
    if (fCompletion != 0 && fDirection == 0) {
      Fail();
      return 0;
    }
    if (fCompassOnly) value = InDocumentUnits(fResult, kDegreeUnit);
  } else if (fDirection != 0) {
    // A lone "N" or "S".
    value = InDocumentUnits(fResult, kDegreeUnit);
  }
  SkipBlanks();
  return negative ? -value : value;
}
