// The built-in routines on texts. A text argument arrives as a STRING, a
// CHAR, a fixed character array or a DYNARRAY OF CHAR; a text changed in
// place keeps the rules of its form: a STRING holds at most 255
// characters, a fixed array keeps its size (padded with spaces), a dynamic
// array grows and shrinks.
#include "script/builtins/BuiltinText.h"

#include "script/compiler/PSTypes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int16_t kBadIndexOrCount = 21;  // a warning for Copy, an error for Delete and Insert
constexpr int16_t kNotANumber = 22;

// The characters of a text argument, whatever its form.
std::string TextOf(const TPSValue& v) {
  if (v.type == kTypeChar) return std::string(1, char(v.whole));
  return v.text;
}

int64_t WholeOf(const TPSValue& v) { return v.type == kTypeReal ? int64_t(std::llround(v.real)) : v.whole; }

// The form of the variable a VAR text argument names.
enum class TextForm { kString, kFixed, kDynamic };
TextForm FormOf(const TBuiltinCallContext& c, size_t i) {
  if (i >= c.varArgs.size()) return TextForm::kString;
  if (c.varArgs[i].type == kTypeArray) return TextForm::kFixed;
  if (c.varArgs[i].type == kTypeDynArray) return TextForm::kDynamic;
  return TextForm::kString;
}

void SetText(TBuiltinCallContext& c, size_t i, std::string text) {
  c.args[i].text = std::move(text);
  if (c.args[i].type == kTypeChar) c.args[i].type = kTypeString;
}

void Result(TBuiltinCallContext& c, TPSValue v) {
  c.result = std::move(v);
  c.hasResult = true;
}

void Integer(TBuiltinCallContext& c, int64_t v) {
  TPSValue r;
  r.type = kTypeInteger;
  r.whole = v;
  Result(c, r);
}

bool IsPlainNumber(const std::string& s) {
  // Digits with a sign, a decimal point and an exponent: no units, no
  // arithmetic, no words such as "inf".
  size_t i = 0;
  auto digits = [&] {
    const size_t from = i;
    while (i < s.size() && std::isdigit(uint8_t(s[i]))) ++i;
    return i - from;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t n = digits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    n += digits();
  }
  if (n == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == s.size();
}

}  // namespace

void TextLen(TBuiltinCallContext& c) { Integer(c, c.args.empty() ? 0 : int64_t(TextOf(c.args[0]).size())); }

void TextUprString(TBuiltinCallContext& c) {
  if (c.args.empty()) return;
  std::string s = TextOf(c.args[0]);
  for (char& ch : s) ch = char(UpperMacRoman(uint8_t(ch)));
  SetText(c, 0, std::move(s));
}

void TextCopy(TBuiltinCallContext& c) {
  TPSValue r = TPSValue::String(std::string());
  if (c.args.size() < 3) return Result(c, r);
  const std::string s = TextOf(c.args[0]);
  const int64_t index = WholeOf(c.args[1]);
  int64_t count = WholeOf(c.args[2]);
  const bool shortText = c.args[0].type == kTypeString;
  if (index < 1 || count < 1 || (shortText && (index > 255 || count > 255))) {
    ReportRuntimeWarning(kBadIndexOrCount);
    return Result(c, r);
  }
  const int64_t length = int64_t(s.size());
  if (index <= length) {
    count = std::min(count, length - index + 1);
    r.text = s.substr(size_t(index - 1), size_t(count));
  }
  Result(c, r);
}

void TextPos(TBuiltinCallContext& c) {
  if (c.args.size() < 2) return Integer(c, 0);
  const std::string sub = TextOf(c.args[0]);
  const std::string s = TextOf(c.args[1]);
  if (sub.empty() || s.empty() || sub.size() > s.size()) return Integer(c, 0);
  const size_t at = s.find(sub);
  Integer(c, at == std::string::npos ? 0 : int64_t(at) + 1);
}

void TextDelete(TBuiltinCallContext& c) {
  if (c.args.size() < 3) return;
  std::string s = TextOf(c.args[0]);
  const int64_t index = WholeOf(c.args[1]);
  const int64_t count = WholeOf(c.args[2]);
  const int64_t length = int64_t(s.size());
  switch (FormOf(c, 0)) {
    case TextForm::kString:
      if (index < 1 || index > 255 || count < 1 || count > 255) return ReportRuntimeError(kBadIndexOrCount);
      break;
    case TextForm::kFixed:
      if (index < 1 || index > length || count < 1 || count > length) return ReportRuntimeError(kBadIndexOrCount);
      break;
    case TextForm::kDynamic:
      if (index < 1 || count < 1) return;
      break;
  }
  if (index > length) return;
  const int64_t n = std::min(count, length - index + 1);
  s.erase(size_t(index - 1), size_t(n));
  // A fixed array keeps its size: the places freed at its end get spaces.
  if (FormOf(c, 0) == TextForm::kFixed) s.append(size_t(n), ' ');
  SetText(c, 0, std::move(s));
}

void TextInsert(TBuiltinCallContext& c) {
  if (c.args.size() < 3) return;
  std::string source = TextOf(c.args[0]);
  std::string dest = TextOf(c.args[1]);
  const int64_t index = WholeOf(c.args[2]);
  const int64_t length = int64_t(dest.size());
  if (source.empty()) return;
  switch (FormOf(c, 1)) {
    case TextForm::kString:
      if (index < 1 || index > 255) return ReportRuntimeError(kBadIndexOrCount);
      if (index > length + 1) return;
      source.resize(std::min<size_t>(source.size(), size_t(255 - length)));
      dest.insert(size_t(index - 1), source);
      break;
    case TextForm::kFixed:
      // The characters pushed past the end of a fixed array are lost.
      if (index < 1 || index > length) return ReportRuntimeError(kBadIndexOrCount);
      source.resize(std::min<size_t>(source.size(), size_t(length - index + 1)));
      dest.insert(size_t(index - 1), source);
      dest.resize(size_t(length));
      break;
    case TextForm::kDynamic:
      if (index < 1 || index > length + 1) return;
      dest.insert(size_t(index - 1), source);
      break;
  }
  SetText(c, 1, std::move(dest));
}

void TextStr2Num(TBuiltinCallContext& c) {
  const std::string s = c.args.empty() ? std::string() : TextOf(c.args[0]);
  if (!IsPlainNumber(s)) {
    ReportRuntimeWarning(kNotANumber, s);
    return Result(c, TPSValue::Real(0));
  }
  Result(c, TPSValue::Real(std::strtod(s.c_str(), nullptr)));
}

void TextNum2Str(TBuiltinCallContext& c) {
  const int64_t d = c.args.empty() ? 0 : WholeOf(c.args[0]);
  double value = c.args.size() < 2 ? 0.0 : c.args[1].AsReal();
  char buffer[400];
  if (d < -2 || d > 10) {
    buffer[0] = 0;
  } else if (d < 0) {
    std::snprintf(buffer, sizeof buffer, "%.*e", d == -2 ? 15 : 9, value);
  } else if (d == 0) {
    std::snprintf(buffer, sizeof buffer, "%.0f", std::floor(value + 0.5));
  } else {
    // The fraction is rounded half up (with the value's sign), then the
    // value is written with d decimals.
    const double scale = std::pow(10.0, double(d));
    const double whole = std::trunc(value);
    const double fraction = std::floor((value - whole) * scale + 0.5) / scale;
    std::snprintf(buffer, sizeof buffer, "%.*f", int(d), whole + fraction);
  }
  Result(c, TPSValue::String(buffer));
}
