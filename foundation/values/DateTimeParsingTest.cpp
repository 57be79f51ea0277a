#include "foundation/values/DateTimeParsing.h"

#include "foundation/values/testing/DateSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DateTimeParsing, TextsSplitIntoDateAndTimeTokens) {
  TInternationalSettings settings = UsSettings();
  settings.dateSeparator = ".";
  std::vector<TDateToken> tokens;
  ASSERT_TRUE(TokenizeDateTimeText("12.3/04-5, march MAY Sep  7:30 pm\tAm", settings, &tokens));
  using K = EDateToken;
  const std::vector<std::pair<K, int32_t>> expected = {
      {K::kNumber, 12}, {K::kDateSeparator, 0}, {K::kNumber, 3}, {K::kSlash, 0},    {K::kNumber, 4},
      {K::kHyphen, 0},  {K::kNumber, 5},        {K::kComma, 0},  {K::kBlank, 0},    {K::kMonthName, 3},
      {K::kBlank, 0},   {K::kMonthName, 5},     {K::kBlank, 0},  {K::kShortMonthName, 9}, {K::kBlank, 0},
      {K::kNumber, 7},  {K::kTimeSeparator, 0}, {K::kNumber, 30}, {K::kBlank, 0},   {K::kPM, 0},
      {K::kBlank, 0},   {K::kAM, 0}};
  ASSERT_EQ(tokens.size(), expected.size());
  for (size_t i = 0; i < tokens.size(); ++i) {
    EXPECT_EQ(tokens[i].kind, expected[i].first) << i;
    EXPECT_EQ(tokens[i].value, expected[i].second) << i;
  }

  // Anything else refuses the text and leaves the tokens alone.
  const std::vector<std::string> bad = {"12 Marchx", "1;2", "99999", "12 noon", std::string(300, '0')};
  for (const std::string& text : bad) {
    std::vector<TDateToken> kept(1);
    EXPECT_FALSE(TokenizeDateTimeText(text, settings, &kept)) << text;
    EXPECT_EQ(kept.size(), 1u);
  }
}

TEST(DateTimeParsing, WholeTextsGiveDateTimeAndCode) {
  struct Case {
    const char* text;
    int16_t order;
    std::vector<int32_t> expected;  // year, month, day, hour, minute, second, code; empty: refused
  };
  const Case cases[] = {
      {"3/4/2021", 0, {2021, 3, 4, 12, 0, 0, 1}},
      {" 3/4/21 ", 0, {2021, 3, 4, 12, 0, 0, 1}},
      {"3/4/2021 7:30 PM", 0, {2021, 3, 4, 19, 30, 0, 2}},
      {"3/4/2021 7:30:15", 1, {2021, 4, 3, 7, 30, 15, 4}},
      {"2021-03-04 18:05", 2, {2021, 3, 4, 18, 5, 0, 6}},
      {"7:30 PM 3/4/2021", 0, {2021, 3, 4, 19, 30, 0, 2}},
      {"7:30:15", 0, {1904, 1, 1, 7, 30, 15, 11}},
      {"12 AM", 0, {1904, 1, 1, 0, 0, 0, 12}},
      {"March 4,1999", 0, {1999, 3, 4, 12, 0, 0, 1}},
      {"4 Mar 1999", 0, {1999, 3, 4, 12, 0, 0, 7}},
      {"4 Mar", 0, {1904, 3, 4, 12, 0, 0, 8}},
      {"3/4/2021 hello", 0, {}},
      {"3/4/2021 7:", 0, {2021, 3, 4, 7, 0, 0, 2}},
      {"3/4/2021 7:30 8", 0, {}},
      {"2/30/2021", 0, {}},
      {"25:00", 0, {}},
      {"", 0, {}},
      {"   ", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TDateTimeFormatter f = UsFormatter(c.order);
    TDateMatch m;
    m.year = -1;
    const bool ok = ParseDateTimeTokens(f, c.text, &m);
    ASSERT_EQ(ok, !c.expected.empty());
    if (ok)
      EXPECT_EQ(std::vector<int32_t>({m.year, m.month, m.day, m.hour, m.minute, m.second, m.pattern}), c.expected);
    else
      EXPECT_EQ(m.year, -1);
  }
}

TEST(DateTimeParsing, ParsedValuesAreStoredOnlyWhenValid) {
  TDateTimeFormatter f = UsFormatter();
  int16_t code = 0;
  ASSERT_TRUE(ParseDateTime(&f, "12/31/2040 23:59:59", &code));
  EXPECT_EQ(code, 2);
  double seconds = 0;
  ASSERT_TRUE(f.GetSeconds(&seconds));
  int32_t y, mo, d, h, mi, s;
  f.GetDateTime(&y, &mo, &d, &h, &mi, &s);
  EXPECT_EQ(std::vector<int32_t>({y, mo, d, h, mi, s}), std::vector<int32_t>({2040, 12, 31, 23, 59, 59}));

  // Past the last valid year: refused, the value kept.
  EXPECT_FALSE(ParseDateTime(&f, "1/1/2041", &code));
  EXPECT_EQ(code, 2);
  f.GetDateTime(&y, &mo, &d, &h, &mi, &s);
  EXPECT_EQ(y, 2040);

  // Settings that could not be read parse nothing.
  TDateTimeFormatter unread;
  unread.SetSettings(UsSettings(), false);
  EXPECT_FALSE(ParseDateTime(&unread, "3/4/2021"));
}

}  // namespace
