#include "foundation/platform/LocaleSettings.h"

#include "foundation/platform/testing/EnvironmentLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const TLocalDateTime kMarch5{2024, 3, 5, 14, 7, 9};

TEST(LocaleSettings, TheCLocale) {
  EnvironmentLocale c("C");
  char buffer[2] = {'x', 'x'};
  EXPECT_EQ(GetDecimalSeparator(buffer, ','), 1);
  EXPECT_STREQ(buffer, ".");
  EXPECT_EQ(GetThousandsSeparator(buffer, '\''), 1);  // none in C: the default
  EXPECT_STREQ(buffer, "'");

  std::string text = "unchanged";
  ASSERT_TRUE(FormatDateText(kMarch5, true, &text));
  EXPECT_EQ(text, "03/05/24");
  ASSERT_TRUE(FormatDateText(kMarch5, false, &text));
  EXPECT_EQ(text, "Tuesday, March 05, 2024");
  ASSERT_TRUE(FormatTimeText(kMarch5, &text));
  EXPECT_EQ(text, "14:07:09");

  TInternationalSettings s;
  ASSERT_TRUE(ReadInternationalSettings(&s));
  EXPECT_EQ(s.dateSeparator, "/");
  EXPECT_EQ(s.timeSeparator, ":");
  EXPECT_EQ(s.amText, " AM");
  EXPECT_EQ(s.shortDateOrder, 0);
  EXPECT_EQ(s.secondDateSeparator, ", ");
  EXPECT_EQ(s.firstDateSeparator, ", ");
  ASSERT_EQ(s.monthNames.size(), 12u);
  EXPECT_EQ(s.monthNames[0], "January");
  EXPECT_EQ(s.dayNames[0], "Sunday");
  EXPECT_EQ(s.shortDayNames[6], "Sat");
  // A second read appends.
  ASSERT_TRUE(ReadInternationalSettings(&s));
  EXPECT_EQ(s.amText, " AM AM");
  EXPECT_EQ(s.monthNames.size(), 24u);
}

TEST(LocaleSettings, AGermanLocale) {
  EnvironmentLocale de("de_DE.UTF-8");
  char buffer[2];
  GetDecimalSeparator(buffer, '.');
  EXPECT_STREQ(buffer, ",");
  GetThousandsSeparator(buffer, ',');
  EXPECT_STREQ(buffer, ".");

  std::string text;
  ASSERT_TRUE(FormatDateText(kMarch5, true, &text));
  EXPECT_EQ(text, "05.03.2024");
  ASSERT_TRUE(FormatDateText(kMarch5, false, &text));
  EXPECT_EQ(text, "Dienstag, 05. M\xE4rz 2024");  // Windows-1252

  TInternationalSettings s;
  ASSERT_TRUE(ReadInternationalSettings(&s));
  EXPECT_EQ(s.dateSeparator, ".");
  EXPECT_EQ(s.amText, " ");  // no designators
  EXPECT_EQ(s.pmText, " ");
  EXPECT_EQ(s.shortDateOrder, 1);
  EXPECT_EQ(s.secondDateSeparator, " ");
  EXPECT_EQ(s.monthNames[2], "M\x8Arz");  // the internal character set
  EXPECT_EQ(s.dayNames[0], "Sonntag");
}

TEST(LocaleSettings, NowIsACalendarDate) {
  TLocalDateTime now;
  GetLocalDateTime(&now);
  EXPECT_GE(now.year, 2020);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  std::string text = "x";
  GetCurrentDateText(&text, true);
  EXPECT_NE(text, "x");
  GetCurrentTimeText(&text);
  EXPECT_NE(text, "x");
}

}  // namespace
