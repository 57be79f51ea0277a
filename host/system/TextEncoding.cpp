#include "host/system/TextEncoding.h"

namespace {

// Windows-1252 bytes 0x80..0x9F as Unicode code points. The five bytes the
// character set leaves undefined map to the C1 control of the same value, as
// the system's own conversion does, so every byte survives a round trip.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
constexpr uint32_t kMalformed = 0xFFFFFFFF;

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// The Windows-1252 byte of a code point, or -1. The undefined bytes' C1
// controls count only when `controls` is set.
int ToWindows(uint32_t cp, bool controls) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] == cp && (controls || cp > 0xFF)) return 0x80 + i;
  return -1;
}

// Decodes the UTF-8 sequence at text[i]; answers its code point (kMalformed
// for a malformed, cut, overlong or surrogate sequence) and its byte length.
uint32_t Decode(std::string_view text, size_t i, size_t& length) {
  const unsigned char c = text[i];
  length = 1;
  if (c < 0x80) return c;
  const int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + size_t(extra) >= text.size()) return kMalformed;
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char t = text[i + size_t(k)];
    if ((t & 0xC0) != 0x80) return kMalformed;
    cp = (cp << 6) | (t & 0x3F);
  }
  // Overlong forms are refused: they could smuggle a "/" into a name.
  static constexpr uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kMalformed;
  length = size_t(extra) + 1;
  return cp;
}

}  // namespace

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) AppendUtf8(out, c >= 0x80 && c < 0xA0 ? kHighControls[c - 0x80] : c);
  return out;
}

std::string Utf8ToWindows1252(std::string_view text, bool* lossless) {
  std::string out;
  out.reserve(text.size());
  bool exact = true;
  for (size_t i = 0, length = 0; i < text.size(); i += length) {
    int w = ToWindows(Decode(text, i, length), true);
    if (w < 0) exact = false;
    out += w < 0 ? '?' : char(w);
  }
  if (lossless) *lossless = exact;
  return out;
}

bool Utf8ToWindows1252Exact(std::string_view text, std::string& out, uint32_t& badCodePoint) {
  out.clear();
  for (size_t i = 0, length = 0; i < text.size(); i += length) {
    uint32_t cp = Decode(text, i, length);
    int w = cp == kMalformed ? -1 : ToWindows(cp, false);
    if (w < 0) {
      badCodePoint = cp;
      return false;
    }
    out += char(w);
  }
  return true;
}
