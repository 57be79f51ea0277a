#include "foundation/strings/WideTextTokens.h"

#include "host/system/ScopedLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WideTextTokens, SingleByteTextsWidenOneToOne) {
  std::u16string wide = u"kept";
  ASSERT_TRUE(WidenText("12 M\xE4rz", &wide));
  EXPECT_EQ(wide, (std::u16string{u'1', u'2', u' ', u'M', char16_t(0xE4), u'r', u'z'}));
  ASSERT_TRUE(WidenText("", &wide));
  EXPECT_TRUE(wide.empty());
}

TEST(WideTextTokens, TrimRemovesOuterBlanksOnly) {
  const struct {
    std::u16string in, out;
  } cases[] = {
      {u"  \t12 Jan\t ", u"12 Jan"}, {u"\t \t", u""}, {u"", u""}, {u"a  b", u"a  b"}, {u"x", u"x"},
  };
  for (const auto& c : cases) {
    std::u16string text = c.in;
    TrimWideText(&text);
    EXPECT_EQ(text, c.out);
  }
}

TEST(WideTextTokens, SplitGivesRunsTheirDelimitersAndProgress) {
  const std::u16string text = u"12 / 3,,x  y";
  std::vector<TWideToken> runs;
  for (TWideToken t = SplitWideToken(&text, u"/,"); t.found; t = SplitWideToken(nullptr, u"/,")) runs.push_back(t);
  ASSERT_EQ(runs.size(), 5u);
  const struct {
    std::u16string text;
    char16_t delimiter;
    size_t consumed;
  } expected[] = {{u"12", u'/', 5}, {u"3", u',', 7}, {u"", u',', 8}, {u"x", u' ', 11}, {u"y", 0, 12}};
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].text, expected[i].text);
    EXPECT_EQ(runs[i].delimiter, expected[i].delimiter);
    EXPECT_EQ(runs[i].consumed, expected[i].consumed);
  }
  // Used up: nothing more, and a new source starts afresh.
  EXPECT_FALSE(SplitWideToken(nullptr, u"/,").found);
  const std::u16string other = u"a";
  EXPECT_EQ(SplitWideToken(&other, u"/").text, u"a");
}

TEST(WideTextTokens, DoubleByteCharactersBecomeOneUnit) {
  ScopedLocale japanese(1041);
  std::u16string wide;
  ASSERT_TRUE(WidenText("3\x8C\x8E", &wide));
  EXPECT_EQ(wide, (std::u16string{u'3', char16_t(0x8C8E)}));
  wide = u"kept";
  EXPECT_FALSE(WidenText("3\x8C", &wide)) << "a lead byte at the end";
  EXPECT_FALSE(WidenText("\x8C\x7F", &wide)) << "a lead byte before a byte that cannot trail";
  EXPECT_EQ(wide, u"kept");
}

}  // namespace
