// The user's and the system's locale conventions, read from the C library:
// decimal and thousands separators, the current date and time as numbers
// and texts, and the international settings record (separators, AM and PM
// texts, date orders, month and day names) that the date and time
// formatter starts from.
//
// The locale is the one the environment names (LC_ALL, LC_TIME,
// LC_NUMERIC, LANG), whatever the program's own C locale is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Texts in the internal character set.
struct TInternationalSettings {
  std::string dateSeparator;
  std::string timeSeparator;
  std::string amText;
  std::string pmText;
  int16_t shortDateOrder = 0;  // 0 month-day-year, 1 day-month-year, 2 year-month-day
  int16_t longDateOrder = 0;
  std::vector<std::string> monthNames;
  std::vector<std::string> shortMonthNames;
  std::vector<std::string> dayNames;  // Sunday first
  std::vector<std::string> shortDayNames;
  std::string firstDateSeparator;
  std::string secondDateSeparator;
};

struct TLocalDateTime {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// One character and a terminating zero; the default when the locale has
// none. Answers the number of characters copied.
int GetDecimalSeparator(char* buffer, char defaultSeparator);
int GetThousandsSeparator(char* buffer, char defaultSeparator);

void GetLocalDateTime(TLocalDateTime* out);
// Today's date in the locale's short or long form, the time in its form;
// the string is left unchanged when formatting fails.
void GetCurrentDateText(std::string* text, bool shortForm);
void GetCurrentTimeText(std::string* text);
// The same for a given time (tests and the formatter).
bool FormatDateText(const TLocalDateTime& when, bool shortForm, std::string* text);
bool FormatTimeText(const TLocalDateTime& when, std::string* text);

// Fills the record from the locale; a second call appends a second set of
// names and designators. True when every value could be read.
bool ReadInternationalSettings(TInternationalSettings* settings);
