#include "script/builtins/MbcsBytes.h"

#include "host/system/SystemLocale.h"
#include "ui/text/MbcsByteType.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(MbcsBytes, MatchesTheTypeOfEachPosition) {
  const char* texts[] = {"plain", ("a\x95\\\x95\x95\x95" "b\x95"), "\x81\x7F\x81\x40", "\x82\xA0\xB1\xE0"};
  for (uint32_t locale : {kWesternLocaleId, kJapaneseLocaleId, 2052u}) {
    SetSystemDefaultLocaleId(locale);
    SetSystemLocaleFlags();
    for (const char* t : texts) {
      int n = static_cast<int>(std::strlen(t));
      int types[16];
      ClassifyMbcsBytes(t, types, n, 0);
      for (int i = 0; i < n; ++i) EXPECT_EQ(types[i], GetMbcsByteType(t, i)) << locale << " " << i;
    }
  }
  int untouched[2] = {7, 7};
  ClassifyMbcsBytes(nullptr, untouched, 2, 0);
  ClassifyMbcsBytes("ab", untouched, 0, 0);
  ClassifyMbcsBytes("ab", nullptr, 2, 0);
  EXPECT_EQ(untouched[0], 7);
  SetSystemDefaultLocaleId(kWesternLocaleId);
  SetSystemLocaleFlags();
}
