#include "model/filing/convert/UnicodeEscapes.h"

#include <cstring>

namespace {

constexpr uint16_t kBackslash = 92;
constexpr uint16_t kYenSign = 165;
constexpr uint16_t kLetterU = 85;
constexpr uint16_t kPlusSign = 43;
constexpr uint32_t kEscapeLength = 7;  // the marker, "U", "+" and four digits

}  // namespace

int HexDigitValue(uint16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

void DecodeUnicodeEscapes(uint16_t* text, uint32_t& count) {
  if (!text) return;
  for (uint32_t i = 0; i < count; ++i) {
    const bool marker = text[i] == kBackslash || text[i] == kYenSign;
    if (!marker || i + kEscapeLength - 1 >= count || text[i + 1] != kLetterU || text[i + 2] != kPlusSign) continue;
    uint16_t value = 0;
    for (uint32_t k = 3; k < kEscapeLength; ++k) value = uint16_t(value * 16 + HexDigitValue(text[i + k]));
    text[i] = value;
    if (i + kEscapeLength < count)
      std::memmove(text + i + 1, text + i + kEscapeLength, (count - i - kEscapeLength) * sizeof *text);
    count -= kEscapeLength - 1;
  }
}
