#include "model/filing/convert/UnicodeEscapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint16_t> Text(const std::u16string& s) { return std::vector<uint16_t>(s.begin(), s.end()); }

std::vector<uint16_t> Decoded(const std::u16string& s) {
  std::vector<uint16_t> text = Text(s);
  uint32_t count = uint32_t(text.size());
  DecodeUnicodeEscapes(text.data(), count);
  text.resize(count);
  return text;
}

TEST(UnicodeEscapes, EscapesDecodeInPlace) {
  struct Case {
    std::u16string in, out;
  } cases[] = {
      {u"\\U+00E9xy", u"\u00E9xy"},
      // The last digit is the buffer's last character.
      {u"ab\\U+20ac", u"ab\u20AC"},
      // The yen sign marks an escape too.
      {u"\u00A5U+0041\u00A5U+0042", u"AB"},
      // Cut short: three digits before the end.
      {u"x\\U+00E", u"x\\U+00E"},
      // Not an escape without "U+"; digits that are not hexadecimal count 0.
      {u"\\u+0041\\U-0041", u"\\u+0041\\U-0041"},
      {u"\\U+0G4z", u"@"},
      // A decoded backslash does not start another escape.
      {u"\\U+005CU+0041", u"\\U+0041"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decoded(c.in), Text(c.out)) << std::string(c.in.begin(), c.in.end());
}

TEST(UnicodeEscapes, HexDigits) {
  EXPECT_EQ(HexDigitValue('7'), 7);
  EXPECT_EQ(HexDigitValue('b'), 11);
  EXPECT_EQ(HexDigitValue('F'), 15);
  EXPECT_EQ(HexDigitValue('g'), 0);
  EXPECT_EQ(HexDigitValue(0x0661), 0);
}

}  // namespace
