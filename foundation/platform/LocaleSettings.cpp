#include "foundation/platform/LocaleSettings.h"

#include "foundation/strings/CharacterSets.h"
#include "host/system/TextEncoding.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <ctime>

namespace {

// The environment's locale for the categories, or the C locale.
class TEnvironmentLocale {
 public:
  explicit TEnvironmentLocale(int mask) {
    fLocale = ::newlocale(mask, "", nullptr);
    if (!fLocale) fLocale = ::newlocale(mask, "C", nullptr);
  }
  ~TEnvironmentLocale() {
    if (fLocale) ::freelocale(fLocale);
  }
  TEnvironmentLocale(const TEnvironmentLocale&) = delete;
  TEnvironmentLocale& operator=(const TEnvironmentLocale&) = delete;
  locale_t Get() const { return fLocale; }
  // The item's text; empty when the locale cannot be read.
  std::string Item(nl_item item) const {
    if (!fLocale) return {};
    const char* s = ::nl_langinfo_l(item, fLocale);
    return s ? s : "";
  }
  bool IsUtf8() const { return Item(CODESET) == "UTF-8"; }

 private:
  locale_t fLocale = nullptr;
};

// Locale text (UTF-8 or ASCII) in the internal character set.
std::string Internal(const std::string& text, bool utf8) {
  const std::string windows = utf8 ? Utf8ToWindows1252(text) : text;
  std::string mac(windows.size(), '\0');
  TranslateWindowsToMac(windows.data(), mac.data(), windows.size());
  return mac;
}

// The bytes of a locale text that reach Windows-1252 users unchanged.
int CopySeparator(const std::string& text, bool utf8, char* buffer, char fallback) {
  if (!buffer) return 0;
  const std::string windows = utf8 ? Utf8ToWindows1252(text) : text;
  if (windows.empty()) {
    buffer[0] = fallback;
    buffer[1] = 0;
    return fallback ? 1 : 0;
  }
  buffer[0] = windows[0];
  buffer[1] = 0;
  return 1;
}

// The order of day, month and year in a strftime date format.
int16_t DateOrder(const std::string& format) {
  const size_t d = format.find_first_of("de"), m = format.find_first_of("mbBh"), y = format.find_first_of("yYCG");
  if (d == std::string::npos || m == std::string::npos || y == std::string::npos) return 0;
  if (y < m && m < d) return 2;
  if (d < m) return 1;
  return 0;
}

// The first character between fields of a format: "%d.%m.%Y" gives ".".
std::string SeparatorOf(const std::string& format, const char* fallback) {
  for (size_t i = 0; i + 2 < format.size(); ++i)
    if (format[i] == '%' && format[i + 2] != '%') return std::string(1, format[i + 2]);
  return fallback;
}

struct tm ToTm(const TLocalDateTime& when) {
  struct tm t {};
  t.tm_year = when.year - 1900;
  t.tm_mon = when.month - 1;
  t.tm_mday = when.day;
  t.tm_hour = when.hour;
  t.tm_min = when.minute;
  t.tm_sec = when.second;
  t.tm_isdst = -1;
  std::tm copy = t;
  ::mktime(&copy);  // the day of the week
  t.tm_wday = copy.tm_wday;
  t.tm_yday = copy.tm_yday;
  return t;
}

bool Format(const std::string& format, const TLocalDateTime& when, std::string* text) {
  if (!text || format.empty()) return false;
  TEnvironmentLocale locale(LC_TIME_MASK | LC_CTYPE_MASK);
  if (!locale.Get()) return false;
  const struct tm t = ToTm(when);
  char buffer[256];
  const size_t n = ::strftime_l(buffer, sizeof buffer, format.c_str(), &t, locale.Get());
  if (n == 0) return false;
  *text = locale.IsUtf8() ? Utf8ToWindows1252(std::string(buffer, n)) : std::string(buffer, n);
  return true;
}

std::string LongDateFormat(const TEnvironmentLocale& locale) {
  switch (DateOrder(locale.Item(D_FMT))) {
    case 1: return "%A, %d. %B %Y";
    case 2: return "%Y %B %d, %A";
    default: return "%A, %B %d, %Y";
  }
}

}  // namespace

int GetDecimalSeparator(char* buffer, char defaultSeparator) {
  TEnvironmentLocale locale(LC_NUMERIC_MASK | LC_CTYPE_MASK);
  return CopySeparator(locale.Item(RADIXCHAR), locale.IsUtf8(), buffer, defaultSeparator);
}

int GetThousandsSeparator(char* buffer, char defaultSeparator) {
  TEnvironmentLocale locale(LC_NUMERIC_MASK | LC_CTYPE_MASK);
  return CopySeparator(locale.Item(THOUSEP), locale.IsUtf8(), buffer, defaultSeparator);
}

void GetLocalDateTime(TLocalDateTime* out) {
  if (!out) return;
  const time_t now = ::time(nullptr);
  struct tm t {};
  ::localtime_r(&now, &t);
  *out = TLocalDateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

bool FormatDateText(const TLocalDateTime& when, bool shortForm, std::string* text) {
  TEnvironmentLocale locale(LC_TIME_MASK);
  return Format(shortForm ? locale.Item(D_FMT) : LongDateFormat(locale), when, text);
}

bool FormatTimeText(const TLocalDateTime& when, std::string* text) {
  TEnvironmentLocale locale(LC_TIME_MASK);
  return Format(locale.Item(T_FMT), when, text);
}

void GetCurrentDateText(std::string* text, bool shortForm) {
  TLocalDateTime now;
  GetLocalDateTime(&now);
  FormatDateText(now, shortForm, text);
}

void GetCurrentTimeText(std::string* text) {
  TLocalDateTime now;
  GetLocalDateTime(&now);
  FormatTimeText(now, text);
}

bool ReadInternationalSettings(TInternationalSettings* settings) {
  if (!settings) return false;
  TEnvironmentLocale locale(LC_TIME_MASK | LC_CTYPE_MASK);
  if (!locale.Get()) return false;
  const bool utf8 = locale.IsUtf8();
  const std::string dateFormat = locale.Item(D_FMT);
  settings->dateSeparator = Internal(SeparatorOf(dateFormat, "/"), utf8);
  settings->timeSeparator = Internal(SeparatorOf(locale.Item(T_FMT), ":"), utf8);
  settings->amText += " " + Internal(locale.Item(AM_STR), utf8);
  settings->pmText += " " + Internal(locale.Item(PM_STR), utf8);
  settings->shortDateOrder = DateOrder(dateFormat);
  settings->longDateOrder = settings->shortDateOrder;
  for (int i = 0; i < 12; ++i) settings->monthNames.push_back(Internal(locale.Item(nl_item(MON_1 + i)), utf8));
  for (int i = 0; i < 12; ++i)
    settings->shortMonthNames.push_back(Internal(locale.Item(nl_item(ABMON_1 + i)), utf8));
  for (int i = 0; i < 7; ++i) settings->dayNames.push_back(Internal(locale.Item(nl_item(DAY_1 + i)), utf8));
  for (int i = 0; i < 7; ++i) settings->shortDayNames.push_back(Internal(locale.Item(nl_item(ABDAY_1 + i)), utf8));
  settings->firstDateSeparator = ", ";
  settings->secondDateSeparator = settings->longDateOrder == 1 || settings->longDateOrder == 2 ? " " : ", ";
  return !dateFormat.empty();
}
