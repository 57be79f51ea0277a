#include "app/frames/FrameText.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameText, ProgramTextsReachTheWindowsAsUnicodeAndComeBack) {
  struct Case {
    const char* internal;  // Mac Roman bytes
    const char* window;    // UTF-8
  } cases[] = {
      {"Wall", "Wall"},
      {"Caf\x8E", "Caf\xC3\xA9"},     // e acute
      {"50\xA1", "50\xC2\xB0"},       // degree sign
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWindowText(TXString(c.internal)), QString::fromUtf8(c.window)) << c.window;
    const TXString back = FromWindowText(QString::fromUtf8(c.window));
    EXPECT_EQ(std::string(back.fText, back.GetLength()), std::string(c.internal)) << c.window;
  }
}

}  // namespace
