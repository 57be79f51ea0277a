#include "host/system/SystemLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct LocaleCase {
  uint32_t id;
  bool doubleByte, japanese;
  unsigned codePage;
};

void SetLocale(uint32_t id) {
  SetSystemDefaultLocaleId(id);
  SetSystemLocaleFlags();
}
}  // namespace

TEST(SystemLocale, FlagsAndCodePageFollowTheLocale) {
  EXPECT_EQ(GetSystemDefaultLocaleId(), kWesternLocaleId);
  const LocaleCase cases[] = {
      {1033, false, false, 1252}, {1032, false, false, 1252}, {1041, true, true, 932},   {1028, true, false, 950},
      {1042, true, false, 949},   {2052, true, false, 936},   {4100, true, false, 936},  {3076, true, false, 950},
      {1066, true, false, 1258},  {2066, true, false, 1258},  {1031, false, false, 1252},
  };
  for (const auto& c : cases) {
    SetLocale(c.id);
    EXPECT_EQ(IsDoubleByteSystem(), c.doubleByte) << c.id;
    EXPECT_EQ(IsJapaneseSystem(), c.japanese) << c.id;
    EXPECT_EQ(GetAnsiCodePage(), c.codePage) << c.id;
  }
  // The flags change only when they are set again.
  SetLocale(kJapaneseLocaleId);
  SetSystemDefaultLocaleId(kWesternLocaleId);
  EXPECT_TRUE(IsDoubleByteSystem());
  SetSystemLocaleFlags();
  EXPECT_FALSE(IsDoubleByteSystem());
}

TEST(SystemLocale, LeadAndTrailBytes) {
  EXPECT_FALSE(IsAnsiLeadByte(0x81));
  SetLocale(1041);
  const struct { unsigned char c; bool lead, trail; } cp932[] = {
      {0x40, false, true}, {0x7F, false, false}, {0x80, false, true}, {0x81, true, true}, {0x9F, true, true},
      {0xA0, false, true}, {0xDF, false, true},  {0xE0, true, true},  {0xFC, true, true}, {0xFD, false, false}};
  for (const auto& c : cp932) {
    EXPECT_EQ(IsAnsiLeadByte(c.c), c.lead) << int(c.c);
    EXPECT_EQ(IsAnsiTrailByte(c.c), c.trail) << int(c.c);
  }
  SetLocale(1042);
  EXPECT_TRUE(IsAnsiLeadByte(0xFE));
  EXPECT_FALSE(IsAnsiTrailByte(0x5B));
  SetLocale(kWesternLocaleId);
}

TEST(SystemLocale, AnsiToUtf16) {
  const std::string western = "A\x80\x81\xE9\xFF";
  char16_t out[8] = {};
  ASSERT_EQ(AnsiToUtf16(western.data(), western.size(), out, 8), 5u);
  EXPECT_EQ(std::u16string(out, 5), u"A\u20AC\u0081\u00E9\u00FF");
  EXPECT_EQ(AnsiToUtf16(western.data(), western.size(), out, 2), 5u);  // counts beyond the room

  SetLocale(1041);
  const std::string japanese = "\x93\xFA\x96\x7B" "a\xB1\x81";  // two kanji, a, half-width katakana, a lone lead byte
  size_t n = AnsiToUtf16(japanese.data(), japanese.size(), out, 8);
  EXPECT_EQ(std::u16string(out, n), u"\u65E5\u672Ca\uFF71?");
  SetLocale(kWesternLocaleId);
}
