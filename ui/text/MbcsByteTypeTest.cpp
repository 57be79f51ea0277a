#include "ui/text/MbcsByteType.h"

#include "host/system/SystemLocale.h"

#include <gtest/gtest.h>

TEST(MbcsByteType, ScansFromTheStartOfTheText) {
  const char* text = "a\x95\\\x95\x95\x95" "b\x95";
  for (int i = 0; i < 8; ++i) EXPECT_EQ(GetMbcsByteType(text, i), kMbcsSingle) << i;  // Western: all single

  SetSystemDefaultLocaleId(kJapaneseLocaleId);
  SetSystemLocaleFlags();
  // a, lead+trail(\), lead+trail(0x95), lead+trail(b), lone lead at the end
  const int expected[] = {0, 1, 2, 1, 2, 1, 2, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(GetMbcsByteType(text, i), expected[i]) << i;
  // A byte after a lead byte that cannot be a trail byte starts afresh.
  EXPECT_EQ(GetMbcsByteType("\x81\x7F\x81", 1), kMbcsSingle);
  EXPECT_EQ(GetMbcsByteType("\x81\x7F\x81", 2), kMbcsLead);
  EXPECT_EQ(GetMbcsByteType(nullptr, 0), kMbcsSingle);
  EXPECT_EQ(GetMbcsByteType(text, -1), kMbcsSingle);
  SetSystemDefaultLocaleId(kWesternLocaleId);
  SetSystemLocaleFlags();
}
