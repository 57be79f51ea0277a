#include "foundation/values/NumberFormatting.h"

#include "foundation/platform/LocaleSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kTolerance = 1e-13;
constexpr size_t kMaxRealText = 32;
// Beyond this, a fraction is a real part of the value, however large it is.
constexpr double kMaxSnap = 1e-9;

}  // namespace

TNumberSeparators& SystemNumberSeparators() {
  static TNumberSeparators separators;
  return separators;
}

void ReadSystemNumberSeparators() {
  char buffer[2] = {};
  TNumberSeparators& s = SystemNumberSeparators();
  if (GetDecimalSeparator(buffer, '.') == 1) s.decimal = buffer[0];
  if (GetThousandsSeparator(buffer, ',') == 1) s.thousands = buffer[0];
}

std::string FormatReal(int mode, int digits, double value) {
  char buffer[400];
  const auto format = mode == 1 ? std::chars_format::fixed : std::chars_format::scientific;
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, format, std::clamp(digits, 0, 60));
  std::string text = error == std::errc() ? std::string(buffer, end) : std::string();
  if (text.size() > kMaxRealText) text.resize(kMaxRealText);
  return text;
}

void LocaliseSeparators(std::string* text) {
  const TNumberSeparators& s = SystemNumberSeparators();
  for (char& c : *text) {
    if (c == ',') c = s.thousands;
    else if (c == '.') c = s.decimal;
  }
}

void CommaToPoint(std::string* text) { std::replace(text->begin(), text->end(), ',', '.'); }

void InsertThousandsSeparators(std::string* text) {
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto first = std::find_if(text->begin(), text->end(), isDigit);
  if (first == text->end()) return;
  const size_t start = size_t(first - text->begin());
  size_t end = start;
  while (end < text->size() && isDigit((*text)[end])) ++end;
  for (size_t at = end; at >= start + 4; at -= 3) text->insert(at - 3, 1, ',');
}

int DenominatorIndex(long denominator) {
  switch (denominator) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case 16: return 4;
    case 32: return 5;
    case 64: return 6;
    default: return 13;
  }
}

int IntegerDigits(double magnitude) {
  magnitude = std::fabs(magnitude);
  return magnitude < 10 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
}

int DecimalsAvailable(double value) { return std::max(0, 13 - IntegerDigits(value)); }

double SnapTolerance(double value) { return std::min(kTolerance * std::max(1.0, std::fabs(value)), kMaxSnap); }

double RoundToSteps(double value, double steps) {
  const double y = value * steps + 0.5;
  double whole = std::floor(y);
  if (y - whole >= 1 - SnapTolerance(y)) whole += 1;
  return whole / steps;
}

std::string FormatFraction(long denominator, double value) {
  if (denominator <= 0) return "0";
  const double scaled = std::clamp(value * double(denominator), -32767.0, 32767.0);
  const long n = long(scaled < 0 ? -std::floor(-scaled + 0.5000000001) : std::floor(scaled + 0.5000000001));
  const long whole = n / denominator;
  long r = n % denominator;
  long d = denominator;
  while (r != 0 && r % 2 == 0 && d % 2 == 0) r /= 2, d /= 2;
  char buffer[48];
  if (whole != 0 && r != 0) std::snprintf(buffer, sizeof buffer, "%ld %ld/%ld", whole, std::labs(r), d);
  else if (r != 0) std::snprintf(buffer, sizeof buffer, "%ld/%ld", r, d);
  else std::snprintf(buffer, sizeof buffer, "%ld", whole);
  return buffer;
}
