#include "foundation/values/DateTimeFormatter.h"

#include "foundation/platform/testing/EnvironmentLocale.h"
#include "foundation/values/testing/DateSettings.h"
#include "host/system/SystemLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DateTimeFormatter, SecondsSinceTheEpoch) {
  TDateTimeFormatter f = UsFormatter();
  double seconds = -1;
  struct Case {
    int32_t y, mo, d, h, mi, s;
    double expected;
  };
  const Case cases[] = {
      {1904, 1, 1, 0, 0, 0, 0},
      {1905, 1, 1, 0, 0, 0, 31622400},
      {1904, 3, 1, 0, 0, 0, 60 * 86400.0},
      {2000, 2, 29, 13, 2, 3, 3034674123},
      {2024, 1, 1, 24, 0, 0, 3786912000},  // hour 24 adds nothing
      {2024, 1, 1, 0, 0, 0, 3786912000},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(f.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.y << "-" << c.mo << "-" << c.d;
    ASSERT_TRUE(f.GetSeconds(&seconds));
    EXPECT_DOUBLE_EQ(seconds, c.expected) << c.y << "-" << c.mo << "-" << c.d;
    if (c.h == 24) continue;
    TDateTimeFormatter back = UsFormatter();
    ASSERT_TRUE(back.SetFromSeconds(c.expected));
    int32_t y, mo, d, h, mi, s;
    back.GetDateTime(&y, &mo, &d, &h, &mi, &s);
    EXPECT_EQ(std::vector<int32_t>({y, mo, d, h, mi, s}), std::vector<int32_t>({c.y, c.mo, c.d, c.h, c.mi, c.s}));
  }
  double days = 0;
  ASSERT_TRUE(f.SetDateTime(1904, 1, 2, 12, 0, 0));
  f.GetDays(&days);
  EXPECT_DOUBLE_EQ(days, 1.5);
}

TEST(DateTimeFormatter, InvalidValuesAreRefusedAndChangeNothing) {
  TDateTimeFormatter f = UsFormatter();
  ASSERT_TRUE(f.SetDateTime(2000, 2, 29, 10, 0, 0));  // a leap century
  EXPECT_FALSE(f.SetDate(1905, 2, 29));
  EXPECT_FALSE(f.SetDate(1900, 2, 28));  // a common century, and before the epoch
  EXPECT_FALSE(f.SetDate(2041, 1, 1));
  EXPECT_FALSE(f.SetTime(25, 0, 0));
  EXPECT_FALSE(f.SetTime(1, 60, 0));
  EXPECT_TRUE(f.SetTime(24, 0, 0));
  EXPECT_FALSE(f.SetFromSeconds(-1));
  EXPECT_FALSE(f.SetFromDays(-0.5));
  // Past 6 February 2040, 06:28:16 a 32-bit count would wrap into 1904:
  // these are dates in 2040 or refusals, never small dates.
  EXPECT_TRUE(f.SetFromDays(49710));
  int32_t year = 0;
  f.GetDateTime(&year, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(year, 2040);
  EXPECT_FALSE(f.SetFromDays(50500));
  EXPECT_FALSE(f.SetFromDays(1e12));
  f.GetDateTime(&year, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(year, 2040);
  EXPECT_EQ(TDateTimeFormatter::DaysInMonth(2, 1904), 29);
  EXPECT_EQ(TDateTimeFormatter::DaysInMonth(13, 1904), 0);
  EXPECT_EQ(TDateTimeFormatter::DaysInMonth(1, 1903), 0);
  EXPECT_EQ(TDateTimeFormatter::DayOfWeek(1904, 1, 1), 6);
  EXPECT_EQ(TDateTimeFormatter::DayOfWeek(2024, 3, 5), 3);
  EXPECT_EQ(TDateTimeFormatter::ExpandYear(40), 2040);
  EXPECT_EQ(TDateTimeFormatter::ExpandYear(41), 1941);
  EXPECT_EQ(TDateTimeFormatter::ExpandYear(104), 104);
}

TEST(DateTimeFormatter, TheThirtyStyles) {
  SetSystemDefaultLocaleId(kWesternLocaleId);
  TDateTimeFormatter f = UsFormatter();
  ASSERT_TRUE(f.SetDateTime(2024, 3, 5, 15, 4, 5));  // a Tuesday
  const std::string tail = "  3:04:05 PM";
  const std::vector<std::pair<int16_t, std::string>> cases = {
      {0, "3/5/24" + tail},
      {1, "3/5/24"},
      {2, "3/5/24 3:04"},
      {3, "5/3/24"},
      {4, "5/3/24 3:04"},
      {5, "24/3/5"},
      {6, "24/3/5 3:04"},
      {7, "5-Mar-24"},
      {8, "5-Mar"},
      {9, "Mar-24"},
      {10, "3:04"},
      {11, "3:04:05"},
      {12, "3:04 PM"},
      {13, "3:04:05 PM"},
      {14, "3/5/24" + tail},
      {15, "Tuesday, March 5, 2024"},
      {16, "Tuesday, March 5, 2024" + tail},
      {17, "Tue, Mar 5, 2024"},
      {18, "Tue, Mar 5, 2024" + tail},
      {19, "Tuesday, 5 March, 2024"},
      {20, "Tuesday, 5 March, 2024" + tail},
      {21, "Tue, 5 Mar, 2024"},
      {22, "Tue, 5 Mar, 2024" + tail},
      {23, "5/3/24" + tail},
      {24, "Tuesday, 2024, March 5"},
      {25, "Tuesday, 2024, March 5" + tail},
      {26, "Tue, 2024, Mar 5"},
      {27, "Tue, 2024, Mar 5" + tail},
      {28, "24/3/5" + tail},
      {29, "202435"},
      {30, "03/05/2024"},
      {31, "3/5/24" + tail},
  };
  for (const auto& [style, expected] : cases) {
    std::string text = "old";
    ASSERT_TRUE(f.Format(&text, style));
    EXPECT_EQ(text, expected) << "style " << style;
  }
  std::string text;
  struct Hour {
    int32_t hour;
    const char* expected;
  };
  for (const Hour& h : {Hour{0, "12:04 AM"}, Hour{12, "12:04 PM"}, Hour{24, "12:04 AM"}, Hour{11, "11:04 AM"}}) {
    ASSERT_TRUE(f.SetTime(h.hour, 4, 5));
    f.Format(&text, 12);
    EXPECT_EQ(text, h.expected);
  }
}

TEST(DateTimeFormatter, DoubleByteSystemsUseTheJapaneseDateAndYearFirst) {
  SetSystemDefaultLocaleId(kJapaneseLocaleId);
  TDateTimeFormatter f = UsFormatter(0);
  EXPECT_EQ(f.Settings().shortDateOrder, 2);
  ASSERT_TRUE(f.SetDateTime(2024, 3, 5, 9, 0, 0));
  std::string text;
  ASSERT_TRUE(f.Format(&text, 26));
  EXPECT_EQ(text, "2024\x94\x4E Mar\x8C\x8E 5\x93\xFA Tue");
  SetSystemDefaultLocaleId(kWesternLocaleId);
}

TEST(DateTimeFormatter, UnreadSettingsLeaveTheTextAlone) {
  TDateTimeFormatter f;
  TInternationalSettings empty;
  f.SetSettings(empty, false);
  EXPECT_EQ(f.Settings().amText, " AM");
  EXPECT_EQ(f.Settings().pmText, " PM");
  std::string text = "kept";
  EXPECT_FALSE(f.Format(&text, 1));
  EXPECT_EQ(text, "kept");
}

TEST(DateTimeFormatter, StyleChoice) {
  struct Case {
    int16_t order, kind, option, style;
  };
  const Case cases[] = {
      {0, 0, 0, 15}, {0, 0, 1, 16}, {0, 1, 0, 17}, {0, 1, 1, 18}, {0, 2, 0, 1},  {0, 2, 1, 14},
      {1, 0, 0, 19}, {1, 1, 1, 22}, {1, 2, 1, 23}, {2, 0, 1, 25}, {2, 1, 0, 26}, {2, 2, 1, 28},
      {1, 0, 2, 13}, {2, 2, 2, 13}, {0, 0, 7, 1},  {0, 5, 0, 1},  {4, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TDateTimeFormatter::StyleFor(c.order, c.kind, c.option), c.style)
        << c.order << " " << c.kind << " " << c.option;
}

TEST(DateTimeFormatter, FormatDateFollowsTheLocale) {
  SetSystemDefaultLocaleId(kWesternLocaleId);
  EnvironmentLocale c("C");
  TDateTimeFormatter f;
  ASSERT_TRUE(f.SetDateTime(2024, 3, 5, 15, 4, 5));
  std::string text;
  f.FormatDate(&text, 2, 0);
  EXPECT_EQ(text, "3/5/24");
  f.FormatDate(&text, 0, 2);
  EXPECT_EQ(text, "3:04:05 PM");
}

std::vector<TDateToken> Tokens(std::initializer_list<TDateToken> list) { return list; }
TDateToken N(int32_t v) { return {EDateToken::kNumber, v}; }
TDateToken Name(int32_t month) { return {EDateToken::kMonthName, month}; }
const TDateToken kSlash{EDateToken::kSlash, 0};
const TDateToken kHyphen{EDateToken::kHyphen, 0};
const TDateToken kBlank{EDateToken::kBlank, 0};
const TDateToken kColon{EDateToken::kTimeSeparator, 0};
const TDateToken kComma{EDateToken::kComma, 0};
const TDateToken kAm{EDateToken::kAM, 0};
const TDateToken kPm{EDateToken::kPM, 0};

TEST(DateTimeFormatter, DateMatcher) {
  struct Case {
    int16_t order;
    std::vector<TDateToken> tokens;
    int32_t y, m, d;
    int16_t pattern, used;
  };
  const std::vector<Case> cases = {
      {0, Tokens({N(3), kSlash, N(5), kSlash, N(24)}), 2024, 3, 5, 1, 5},
      {1, Tokens({N(3), kSlash, N(5), kSlash, N(24)}), 2024, 5, 3, 3, 5},
      {0, Tokens({N(24), kSlash, N(5), kSlash, N(3)}), 2024, 5, 3, 5, 5},   // month-day-year fails
      {0, Tokens({N(25), kHyphen, N(12), kHyphen, N(99), kBlank}), 1999, 12, 25, 3, 6},
      {2, Tokens({Name(3), kBlank, N(5), kComma, N(2024)}), 2024, 3, 5, 5, 5},
      {0, Tokens({N(5), kHyphen, Name(3), kHyphen, N(24)}), 2024, 3, 5, 7, 5},
      {0, Tokens({Name(3), kBlank, N(5), kBlank, N(1999)}), 1999, 3, 5, 7, 5},
      {0, Tokens({N(1999), kBlank, N(31), kBlank, Name(12)}), 1999, 12, 31, 7, 5},
      {0, Tokens({N(5), kHyphen, Name(3)}), 1904, 3, 5, 8, 3},
      {0, Tokens({N(99), kHyphen, Name(3)}), 1999, 3, 1, 9, 3},
      {0, Tokens({Name(3), kHyphen, N(24)}), 2024, 3, 1, 9, 3},
      {0, Tokens({Name(2), kBlank, N(2041)}), 1904, 2, 1, -1, 0},  // neither reading is valid
      {0, Tokens({N(29), kSlash, N(2)}), 1904, 2, 29, 8, 3},
      {0, Tokens({N(12), kSlash, N(98)}), 1998, 12, 1, 9, 3},
  };
  for (const Case& c : cases) {
    TDateTimeFormatter f = UsFormatter(c.order);
    TDateMatch m;
    const bool matched = f.MatchDate(c.tokens, 0, &m);
    if (c.pattern < 0) {
      EXPECT_FALSE(matched);
      continue;
    }
    ASSERT_TRUE(matched) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(std::vector<int32_t>({m.year, m.month, m.day, m.pattern, m.tokensUsed}),
              std::vector<int32_t>({c.y, c.m, c.d, c.pattern, c.used}));
  }
}

TEST(DateTimeFormatter, TimeMatcher) {
  struct Case {
    std::vector<TDateToken> tokens;
    int32_t h, m, s;
    int16_t pattern, used;
  };
  const std::vector<Case> cases = {
      {Tokens({N(3), kColon, N(4), kColon, N(5), kBlank, kPm}), 15, 4, 5, 13, 7},
      {Tokens({N(12), kColon, N(30), kBlank, kAm}), 0, 30, 0, 12, 5},
      {Tokens({N(9), kColon, N(4), kColon, N(5)}), 9, 4, 5, 11, 5},
      {Tokens({N(19), kColon, N(4), kColon, N(5)}), 19, 4, 5, 13, 5},
      {Tokens({N(9), kColon, N(4), kColon, kBlank}), 9, 4, 0, 11, 5},
      {Tokens({N(14), kColon, N(4)}), 14, 4, 0, 12, 3},
      {Tokens({N(8), kColon, N(4), kBlank}), 8, 4, 0, 10, 4},
      {Tokens({N(8), kBlank, kPm}), 20, 0, 0, 12, 3},
      {Tokens({N(8), kColon}), 8, 0, 0, 10, 2},
      {Tokens({N(8), kColon, N(61)}), 0, 0, 0, -1, 0},
      {Tokens({N(25), kColon, N(1)}), 0, 0, 0, -1, 0},
  };
  TDateTimeFormatter f = UsFormatter();
  for (const Case& c : cases) {
    TDateMatch m;
    const bool matched = f.MatchTime(c.tokens, 0, &m);
    if (c.pattern < 0) {
      EXPECT_FALSE(matched);
      continue;
    }
    ASSERT_TRUE(matched) << c.h << ":" << c.m;
    EXPECT_EQ(std::vector<int32_t>({m.hour, m.minute, m.second, m.pattern, m.tokensUsed}),
              std::vector<int32_t>({c.h, c.m, c.s, c.pattern, c.used}));
  }
  // Matching starts where the date ended.
  TDateMatch m;
  ASSERT_TRUE(f.MatchTime(Tokens({N(3), kSlash, N(7), kColon, N(15)}), 2, &m));
  EXPECT_EQ(m.hour, 7);
}

}  // namespace
