// Test support: the international settings of a US English system, with the
// short and long date order chosen, and a formatter that uses them.
#pragma once

#include "foundation/platform/LocaleSettings.h"
#include "foundation/values/DateTimeFormatter.h"

#include <cstdint>

inline TInternationalSettings UsSettings(int16_t order = 0) {
  TInternationalSettings s;
  s.dateSeparator = "/";
  s.timeSeparator = ":";
  s.amText = " AM";
  s.pmText = " PM";
  s.shortDateOrder = s.longDateOrder = order;
  s.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                  "July",    "August",   "September", "October", "November", "December"};
  s.shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  s.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  s.shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  s.firstDateSeparator = ", ";
  s.secondDateSeparator = ", ";
  return s;
}

inline TDateTimeFormatter UsFormatter(int16_t order = 0) {
  TDateTimeFormatter f;
  f.SetSettings(UsSettings(order));
  return f;
}
