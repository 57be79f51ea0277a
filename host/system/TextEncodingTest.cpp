#include "host/system/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEncoding, EveryWindowsByteRoundTrips) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += char(b);
  bool lossless = false;
  EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all), &lossless), all);
  EXPECT_TRUE(lossless);
  EXPECT_EQ(Windows1252ToUtf8("\x80\xE9"), "\xE2\x82\xAC\xC3\xA9");
}

TEST(TextEncoding, LenientAndExactForms) {
  struct Case {
    const char* utf8;
    const char* lenient;
    bool exactOk;
    uint32_t bad;
  } cases[] = {
      {"plain", "plain", true, 0},
      {"\xE2\x80\x9C" "x" "\xE2\x80\x9D", "\x93x\x94", true, 0},
      {"\xCE\xA9", "?", false, 0x3A9},         // no Windows-1252 form
      {"\xC2\x81", "\x81", false, 0x81},       // undefined byte: lenient keeps it, exact refuses
      {"\xC0\xAF", "??", false, 0xFFFFFFFF},   // overlong "/"
      {"\xED\xA0\x80", "???", false, 0xFFFFFFFF},
      {"\xC3", "?", false, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.lenient) << c.utf8;
    std::string out;
    uint32_t bad = 0;
    EXPECT_EQ(Utf8ToWindows1252Exact(c.utf8, out, bad), c.exactOk) << c.utf8;
    if (!c.exactOk) {
      EXPECT_EQ(bad, c.bad) << c.utf8;
    }
  }
}

}  // namespace
