#include "foundation/values/DateTimeFormatter.h"

#include "host/system/SystemLocale.h"
#include "script/runtime/ScriptWarnings.h"

#include <array>
#include <cmath>

namespace {

constexpr int32_t kDaysPerFourYears = 1461;
constexpr double kSecondsPerFourYears = 126230400.0;
constexpr double kSecondsPerYear = 31536000.0;
constexpr double kSecondsPerLeapYear = 31622400.0;
constexpr int32_t kSecondsPerHour = 3600;
constexpr int32_t kSecondsPerMinute = 60;
// Index 1 to 12; index 13 is February in a leap year.
constexpr std::array<int16_t, 14> kMonthLengths{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 29};

int32_t MonthLength(int32_t month, int32_t year) {
  if (month == 2 && TDateTimeFormatter::IsLeapYear(year)) return kMonthLengths[13];
  return kMonthLengths[size_t(month)];
}

double MaximumSeconds() {
  double total = 0;
  for (int32_t y = TDateTimeFormatter::kEpochYear; y <= TDateTimeFormatter::kLastYear; ++y)
    total += TDateTimeFormatter::IsLeapYear(y) ? kSecondsPerLeapYear : kSecondsPerYear;
  return total;
}

const std::string& NameAt(const std::vector<std::string>& names, int32_t index) {
  static const std::string kNone;
  return index >= 0 && size_t(index) < names.size() ? names[size_t(index)] : kNone;
}

bool IsBlankText(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

bool IsDateMark(EDateToken kind) {
  return kind == EDateToken::kSlash || kind == EDateToken::kHyphen || kind == EDateToken::kDateSeparator;
}
bool IsSeparator(EDateToken kind) { return IsDateMark(kind) || kind == EDateToken::kBlank; }
bool IsMonthName(EDateToken kind) { return kind == EDateToken::kMonthName || kind == EDateToken::kShortMonthName; }

// Reads the kinds of the tokens from start on; a kind past the end is a
// number with an impossible tag so that no pattern matches it.
class TTokenCursor {
 public:
  TTokenCursor(const std::vector<TDateToken>& tokens, size_t start) : fTokens(tokens), fStart(start) {}
  bool Has(size_t i) const { return fStart + i < fTokens.size(); }
  bool Is(size_t i, EDateToken kind) const { return Has(i) && fTokens[fStart + i].kind == kind; }
  bool Test(size_t i, bool (*predicate)(EDateToken)) const { return Has(i) && predicate(fTokens[fStart + i].kind); }
  int32_t Value(size_t i) const { return fTokens[fStart + i].value; }
  // A blank right after n matched tokens is used up as well.
  int16_t Used(size_t n) const { return int16_t(Is(n, EDateToken::kBlank) ? n + 1 : n); }
  bool BlankOrEnd(size_t i) const { return !Has(i) || Is(i, EDateToken::kBlank); }

 private:
  const std::vector<TDateToken>& fTokens;
  size_t fStart;
};

bool TryDate(int32_t year, int32_t month, int32_t day, int16_t pattern, TDateMatch* match) {
  if (!TDateTimeFormatter::IsValidDate(year, month, day)) return false;
  match->year = year, match->month = month, match->day = day, match->pattern = pattern;
  return true;
}

bool TryTime(int32_t hour, int32_t minute, int32_t second, int16_t pattern, TDateMatch* match) {
  if (!TDateTimeFormatter::IsValidTime(hour, minute, second)) return false;
  match->hour = hour, match->minute = minute, match->second = second, match->pattern = pattern;
  return true;
}

int16_t NumericCode(int16_t order) { return order == 1 ? 3 : order == 2 ? 5 : 1; }

}  // namespace

TDateTimeFormatter::TDateTimeFormatter() { ReadSettings(); }

void TDateTimeFormatter::ReadSettings() {
  TInternationalSettings settings;
  const bool read = ReadInternationalSettings(&settings);
  SetSettings(settings, read);
}

void TDateTimeFormatter::SetSettings(const TInternationalSettings& settings, bool read) {
  fSettings = settings;
  fSettingsRead = read;
  if (IsBlankText(fSettings.amText)) fSettings.amText = " AM";
  if (IsBlankText(fSettings.pmText)) fSettings.pmText = " PM";
  if (IsDoubleByte()) fSettings.shortDateOrder = fSettings.longDateOrder = 2;
}

bool TDateTimeFormatter::IsDoubleByte() const { return IsDoubleByteLocale(GetSystemDefaultLocaleId()); }

bool TDateTimeFormatter::IsLeapYear(int32_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t TDateTimeFormatter::DaysInMonth(int32_t month, int32_t year) {
  if (year < kEpochYear || year > kLastYear || month < 1 || month > 12) return 0;
  return MonthLength(month, year);
}

bool TDateTimeFormatter::IsValidDate(int32_t year, int32_t month, int32_t day) {
  return day >= 1 && day <= DaysInMonth(month, year);
}

bool TDateTimeFormatter::IsValidTime(int32_t hour, int32_t minute, int32_t second) {
  return hour >= 0 && hour <= 24 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

int32_t TDateTimeFormatter::DayOfWeek(int32_t year, int32_t month, int32_t day) {
  const int32_t y = month < 3 ? year - 1 : year;
  const int32_t c = month < 3 ? 156 : 0;
  return ((day + (c + 13 * month - 27) / 5 + y % 100 + (y % 100) / 4 + y / 400 - 2 * (y / 100) + 77) % 7) + 1;
}

int32_t TDateTimeFormatter::ExpandYear(int32_t year) {
  if (year > 99 || year < 0) return year;
  return year <= 40 ? year + 2000 : year + 1900;
}

bool TDateTimeFormatter::SetDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                     int32_t second) {
  if (!IsValidDate(year, month, day) || !IsValidTime(hour, minute, second)) return false;
  fYear = year, fMonth = month, fDay = day, fHour = hour, fMinute = minute, fSecond = second;
  return true;
}

bool TDateTimeFormatter::SetDate(int32_t year, int32_t month, int32_t day) {
  return SetDateTime(year, month, day, fHour, fMinute, fSecond);
}

bool TDateTimeFormatter::SetTime(int32_t hour, int32_t minute, int32_t second) {
  return SetDateTime(fYear, fMonth, fDay, hour, minute, second);
}

bool TDateTimeFormatter::SetToCurrentTime() {
  TLocalDateTime now;
  GetLocalDateTime(&now);
  return SetDateTime(now.year, now.month, now.day, now.hour, now.minute, now.second);
}

void TDateTimeFormatter::GetDateTime(int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute,
                                     int32_t* second) const {
  if (year) *year = fYear;
  if (month) *month = fMonth;
  if (day) *day = fDay;
  if (hour) *hour = fHour;
  if (minute) *minute = fMinute;
  if (second) *second = fSecond;
}

bool TDateTimeFormatter::GetSeconds(double* seconds) const {
  *seconds = 0;
  if (!IsValidDate(fYear, fMonth, fDay) || !IsValidTime(fHour, fMinute, fSecond)) return false;
  const int32_t n = fYear - kEpochYear;
  double total = double(n / 4) * kSecondsPerFourYears;
  if (n % 4 != 0) total += kSecondsPerLeapYear + double(n % 4 - 1) * kSecondsPerYear;
  for (int32_t m = 1; m < fMonth; ++m) total += double(MonthLength(m, fYear)) * kSecondsPerDay;
  total += double(fDay - 1) * kSecondsPerDay;
  if (fHour != 24) total += double(fHour) * kSecondsPerHour;
  total += double(fMinute) * kSecondsPerMinute + double(fSecond);
  *seconds = total;
  return true;
}

void TDateTimeFormatter::GetDays(double* days) const {
  double seconds = 0;
  GetSeconds(&seconds);
  *days = seconds / kSecondsPerDay;
}

bool TDateTimeFormatter::SetFromSeconds(double value) {
  if (!(value >= 0) || value > MaximumSeconds()) return false;
  const auto d = int32_t(value / kSecondsPerDay);
  int32_t year = kEpochYear + 4 * (d / kDaysPerFourYears);
  int32_t r = d % kDaysPerFourYears;
  if (r >= 366 + 2 * 365) year += 3, r -= 1096;
  else if (r >= 366 + 365) year += 2, r -= 731;
  else if (r >= 366) year += 1, r -= 366;
  int32_t month = 1;
  while (month < 12 && r >= MonthLength(month, year)) r -= MonthLength(month++, year);
  const auto s = int32_t(value - double(d) * kSecondsPerDay);
  return SetDateTime(year, month, r + 1, s / kSecondsPerHour, (s % kSecondsPerHour) / kSecondsPerMinute,
                     s % kSecondsPerMinute);
}

bool TDateTimeFormatter::SetFromDays(double days) {
  // Rounded to a whole second; counts outside the valid years are refused
  // rather than wrapped into a small count.
  const double seconds = std::floor(days * kSecondsPerDay + 0.5);
  return SetFromSeconds(seconds);
}

bool TDateTimeFormatter::Format(std::string* text, int16_t style) const {
  if (!fSettingsRead) return false;
  const TInternationalSettings& s = fSettings;
  const std::string y4 = std::to_string(fYear);
  const std::string y2 = y4.size() > 2 ? y4.substr(y4.size() - 2) : y4;
  const std::string m = std::to_string(fMonth);
  const std::string d = std::to_string(fDay);
  const int32_t hour12 = fHour == 0 || fHour == 12 || fHour == 24 ? 12 : fHour > 12 ? fHour - 12 : fHour;
  const bool pm = fHour >= 12 && fHour != 24;
  const std::string h = std::to_string(hour12);
  auto two = [](int32_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  const std::string mm = two(fMinute), ss = two(fSecond);
  const std::string& ap = pm ? s.pmText : s.amText;
  const std::string& t = s.dateSeparator;
  const std::string& c = s.timeSeparator;
  const std::string& s1 = s.firstDateSeparator;
  const std::string& s2 = s.secondDateSeparator;
  const std::string& monthName = NameAt(s.monthNames, fMonth - 1);
  const std::string& shortMonth = NameAt(s.shortMonthNames, fMonth - 1);
  const int32_t weekday = DayOfWeek(fYear, fMonth, fDay) - 1;
  const std::string& dayName = NameAt(s.dayNames, weekday);
  const std::string& shortDay = NameAt(s.shortDayNames, weekday);
  const std::string tail = "  " + h + c + mm + c + ss + ap;
  const std::string hm = h + c + mm;
  const std::string mdy = m + t + d + t + y2;
  const std::string dmy = d + t + m + t + y2;
  const std::string ymd = y2 + t + m + t + d;
  auto japanese = [&](const std::string& weekdayName) {
    return y4 + "\x94\x4E " + shortMonth + "\x8C\x8E " + d + "\x93\xFA " + weekdayName;
  };
  std::string out;
  switch (style) {
    case 1: out = mdy; break;
    case 2: out = mdy + " " + hm; break;
    case 3: out = dmy; break;
    case 4: out = dmy + " " + hm; break;
    case 5: out = ymd; break;
    case 6: out = ymd + " " + hm; break;
    case 7: out = d + "-" + shortMonth + "-" + y2; break;
    case 8: out = d + "-" + shortMonth; break;
    case 9: out = shortMonth + "-" + y2; break;
    case 10: out = hm; break;
    case 11: out = hm + c + ss; break;
    case 12: out = hm + ap; break;
    case 13: out = hm + c + ss + ap; break;
    case 15: case 16: out = dayName + s1 + monthName + " " + d + s2 + y4; break;
    case 17: case 18: out = shortDay + s1 + shortMonth + " " + d + s2 + y4; break;
    case 19: case 20: out = dayName + s1 + d + " " + monthName + s2 + y4; break;
    case 21: case 22: out = shortDay + s1 + d + " " + shortMonth + s2 + y4; break;
    case 23: out = dmy + tail; break;
    case 24: case 25:
      out = IsDoubleByte() ? japanese(dayName) : dayName + s1 + y4 + s2 + monthName + " " + d;
      break;
    case 26: case 27:
      out = IsDoubleByte() ? japanese(shortDay) : shortDay + s1 + y4 + s2 + shortMonth + " " + d;
      break;
    case 28: out = ymd + tail; break;
    case 29: out = y4 + m + d; break;
    case 30: out = two(fMonth) + t + two(fDay) + t + y4; break;
    default: out = mdy + tail; break;
  }
  // The long-date styles with a time: 16 to 22 even, 25 and 27 odd.
  if ((style >= 16 && style <= 22 && style % 2 == 0) || style == 25 || style == 27) out += tail;
  *text = out;
  return true;
}

int16_t TDateTimeFormatter::StyleFor(int16_t order, int16_t kind, int16_t timeOption) {
  if (kind < 0 || kind > 2) return 1;
  if (timeOption == 2) return 13;
  if (timeOption != 0 && timeOption != 1) return 1;
  if (order < 0 || order > 2) return 0;
  static constexpr int16_t kStyles[3][3][2] = {
      {{15, 16}, {17, 18}, {1, 14}},
      {{19, 20}, {21, 22}, {3, 23}},
      {{24, 25}, {26, 27}, {5, 28}},
  };
  return kStyles[order][kind][timeOption];
}

void TDateTimeFormatter::FormatDate(std::string* text, int16_t kind, int16_t timeOption) {
  ReadSettings();
  const int16_t order = !fSettingsRead ? int16_t(0) : kind == 2 ? fSettings.shortDateOrder : fSettings.longDateOrder;
  const int16_t style = StyleFor(order, kind, timeOption);
  if (style == 0) {
    ReportScriptWarning(kDateOrderWarning);
    text->clear();
    return;
  }
  Format(text, style);
}

bool TDateTimeFormatter::MatchDate(const std::vector<TDateToken>& tokens, size_t start, TDateMatch* match) const {
  const TTokenCursor at(tokens, start);
  const int16_t order = fSettings.shortDateOrder;
  // 1. Three numbers with date marks between: the setting's order first.
  if (at.Is(0, EDateToken::kNumber) && at.Test(1, IsDateMark) && at.Is(2, EDateToken::kNumber) &&
      at.Test(3, IsDateMark) && at.Is(4, EDateToken::kNumber)) {
    const int32_t a = at.Value(0), b = at.Value(2), c = at.Value(4);
    auto tryOrder = [&](int16_t o) {
      if (o == 0) return TryDate(ExpandYear(c), a, b, 1, match);
      if (o == 1) return TryDate(ExpandYear(c), b, a, 3, match);
      return TryDate(ExpandYear(a), b, c, 5, match);
    };
    bool found = tryOrder(order);
    for (int16_t o : {int16_t(0), int16_t(2), int16_t(1)})
      if (!found && o != order) found = tryOrder(o);
    if (found) return match->tokensUsed = at.Used(5), true;
  }
  // 2. Month name, blank, day, comma, year.
  if (at.Test(0, IsMonthName) && at.Is(1, EDateToken::kBlank) && at.Is(2, EDateToken::kNumber) &&
      at.Is(3, EDateToken::kComma) && at.Is(4, EDateToken::kNumber) &&
      TryDate(ExpandYear(at.Value(4)), at.Value(0), at.Value(2), NumericCode(order), match))
    return match->tokensUsed = at.Used(5), true;
  auto isItem = [&](size_t i) { return at.Is(i, EDateToken::kNumber) || at.Test(i, IsMonthName); };
  // 3. Three items, one a month name.
  if (isItem(0) && at.Test(1, IsSeparator) && isItem(2) && at.Test(3, IsSeparator) && isItem(4)) {
    int names = 0;
    size_t nameAt = 0;
    for (size_t i : {size_t(0), size_t(2), size_t(4)})
      if (at.Test(i, IsMonthName)) ++names, nameAt = i;
    if (names == 1) {
      const int32_t month = at.Value(nameAt);
      const int32_t p = at.Value(nameAt == 0 ? 2 : 0), q = at.Value(nameAt == 4 ? 2 : 4);
      bool found = false;
      // p and q are the numbers in text order. With the name first or in the
      // middle, p is the day and q the year, else the other way round; a
      // last name reads year-day first.
      if (nameAt != 4) found = TryDate(ExpandYear(q), month, p, 7, match) || TryDate(ExpandYear(p), month, q, 7, match);
      else found = TryDate(ExpandYear(p), month, q, 7, match) || TryDate(ExpandYear(q), month, p, 7, match);
      if (found) return match->tokensUsed = at.Used(5), true;
    }
  }
  // 4. Two items.
  if (isItem(0) && at.Test(1, IsSeparator) && isItem(2)) {
    const bool firstName = at.Test(0, IsMonthName), secondName = at.Test(2, IsMonthName);
    const int32_t a = at.Value(0), b = at.Value(2);
    bool found = false;
    if (!firstName && secondName)
      found = TryDate(kEpochYear, b, a, 8, match) || TryDate(ExpandYear(a), b, 1, 9, match);
    else if (firstName && !secondName)
      found = TryDate(ExpandYear(b), a, 1, 9, match) || TryDate(kEpochYear, a, b, 8, match);
    else if (!firstName && !secondName)
      found = TryDate(kEpochYear, b, a, 8, match) || TryDate(ExpandYear(b), a, 1, 9, match);
    if (found) return match->tokensUsed = at.Used(3), true;
  }
  return false;
}

bool TDateTimeFormatter::MatchTime(const std::vector<TDateToken>& tokens, size_t start, TDateMatch* match) const {
  const TTokenCursor at(tokens, start);
  auto number = [&](size_t i) { return at.Is(i, EDateToken::kNumber); };
  auto colon = [&](size_t i) { return at.Is(i, EDateToken::kTimeSeparator); };
  auto halfDay = [&](size_t i) { return at.Is(i, EDateToken::kAM) || at.Is(i, EDateToken::kPM); };
  auto adjusted = [&](int32_t hour, size_t i) {
    if (at.Is(i, EDateToken::kPM) && hour >= 1 && hour <= 11) return hour + 12;
    if (at.Is(i, EDateToken::kAM) && hour == 12) return 0;
    return hour;
  };
  auto done = [&](size_t n) { return match->tokensUsed = at.Used(n), true; };
  const bool hm = number(0) && colon(1) && number(2);
  const bool hms = hm && colon(3) && number(4);
  if (hms && at.Is(5, EDateToken::kBlank) && halfDay(6) &&
      TryTime(adjusted(at.Value(0), 6), at.Value(2), at.Value(4), 13, match))
    return done(7);
  if (hm && at.Is(3, EDateToken::kBlank) && halfDay(4) && TryTime(adjusted(at.Value(0), 4), at.Value(2), 0, 12, match))
    return done(5);
  if (hms && TryTime(at.Value(0), at.Value(2), at.Value(4), at.Value(0) < 13 ? 11 : 13, match)) return done(5);
  if (hm && colon(3) && at.BlankOrEnd(4) && TryTime(at.Value(0), at.Value(2), 0, at.Value(0) < 13 ? 11 : 13, match))
    return done(4);
  if (hm && TryTime(at.Value(0), at.Value(2), 0, at.Value(0) < 13 ? 10 : 12, match)) return done(3);
  if (number(0) && at.Is(1, EDateToken::kBlank) && halfDay(2) && TryTime(adjusted(at.Value(0), 2), 0, 0, 12, match))
    return done(3);
  if (number(0) && colon(1) && at.BlankOrEnd(2) && TryTime(at.Value(0), 0, 0, 10, match)) return done(2);
  return false;
}
