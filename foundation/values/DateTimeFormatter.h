// One date and time, counted in seconds or days since 1 January 1904 and
// formatted in thirty styles that follow the user's international settings.
// The same object carries the matchers that recognise typed dates and times
// in a list of tokens.
#pragma once

#include "foundation/platform/LocaleSettings.h"

#include <cstdint>
#include <string>
#include <vector>

// A token of a typed date or time text.
enum class EDateToken : int16_t {
  kNumber,
  kBlank,
  kSlash,
  kHyphen,
  kDateSeparator,
  kTimeSeparator,
  kMonthName,
  kShortMonthName,
  kAM,
  kPM,
  kComma,
};

struct TDateToken {
  EDateToken kind = EDateToken::kBlank;
  int32_t value = 0;  // the number, or the month (1 to 12) of a month name
};

struct TDateMatch {
  int32_t year = 0, month = 0, day = 0;
  int32_t hour = 0, minute = 0, second = 0;
  int16_t pattern = 0;   // the style code the text was typed in
  int16_t tokensUsed = 0;
};

class TDateTimeFormatter {
 public:
  static constexpr int32_t kEpochYear = 1904;
  static constexpr int32_t kLastYear = 2040;
  static constexpr double kSecondsPerDay = 86400.0;

  TDateTimeFormatter();

  bool SetDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
  bool SetDate(int32_t year, int32_t month, int32_t day);
  bool SetTime(int32_t hour, int32_t minute, int32_t second);
  bool SetToCurrentTime();
  void GetDateTime(int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute,
                   int32_t* second) const;

  bool GetSeconds(double* seconds) const;
  void GetDays(double* days) const;
  bool SetFromSeconds(double seconds);
  // Refuses negative day counts and counts past the last valid year, as
  // SetFromSeconds does.
  bool SetFromDays(double days);

  static int32_t DaysInMonth(int32_t month, int32_t year);
  static bool IsLeapYear(int32_t year);
  static bool IsValidDate(int32_t year, int32_t month, int32_t day);
  static bool IsValidTime(int32_t hour, int32_t minute, int32_t second);
  // 1 Sunday to 7 Saturday.
  static int32_t DayOfWeek(int32_t year, int32_t month, int32_t day);
  // Years typed with two digits: 0 to 40 are 2000 on, 41 to 99 the 1900s.
  static int32_t ExpandYear(int32_t year);

  // False, and the text untouched, when the settings could not be read.
  bool Format(std::string* text, int16_t style) const;
  // kind: 0 long date, 1 abbreviated long date, 2 numeric date; timeOption:
  // 0 date, 1 date and time, 2 time. An unknown date order reports a script
  // warning and gives an empty text.
  void FormatDate(std::string* text, int16_t kind, int16_t timeOption);
  static int16_t StyleFor(int16_t order, int16_t kind, int16_t timeOption);

  bool MatchDate(const std::vector<TDateToken>& tokens, size_t start, TDateMatch* match) const;
  bool MatchTime(const std::vector<TDateToken>& tokens, size_t start, TDateMatch* match) const;

  const TInternationalSettings& Settings() const { return fSettings; }
  bool SettingsRead() const { return fSettingsRead; }
  // Tests and callers that format for a fixed convention.
  void SetSettings(const TInternationalSettings& settings, bool read = true);

 private:
  void ReadSettings();
  bool IsDoubleByte() const;

  int32_t fYear = kEpochYear, fMonth = 1, fDay = 1, fHour = 12, fMinute = 0, fSecond = 0;
  TInternationalSettings fSettings;
  bool fSettingsRead = false;
};

// The script warning reported for an unknown date order.
constexpr int16_t kDateOrderWarning = 20;
