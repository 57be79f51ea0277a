#include "foundation/strings/PascalStrings.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

const unsigned char kEmptyStr255[1] = {0};

ConstStr255Param OrEmpty(ConstStr255Param s) { return s ? s : kEmptyStr255; }
const char* OrEmpty(const char* s) { return s ? s : ""; }

// Characters a length-prefixed destination of this size can take.
unsigned Str255Room(unsigned size) { return size == 0 ? 0 : std::min(size - 1, 255u); }

unsigned char AsciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

int VFormatStr255(StringPtr out, const char* fmt, va_list args) {
  if (!out) return 0;
  char* text = reinterpret_cast<char*>(out);
  int n = std::vsnprintf(text, 256, fmt ? fmt : "", args);
  if (n < 0) {
    out[0] = 0;
    return n;
  }
  unsigned len = static_cast<unsigned>(strnlen(text, 255));
  std::memmove(out + 1, text, len);
  out[0] = static_cast<unsigned char>(len);
  return static_cast<int>(len);
}

}  // namespace

void CopyStr255(ConstStr255Param src, void* dst, int size) {
  if (!dst || size <= 0) return;
  auto* d = static_cast<unsigned char*>(dst);
  src = OrEmpty(src);
  unsigned n = std::min<unsigned>(src[0], Str255Room(static_cast<unsigned>(size)));
  std::memmove(d + 1, src + 1, n);
  d[0] = static_cast<unsigned char>(n);
}

void CStringToStr255(const char* src, StringPtr dst, unsigned size) {
  if (!dst || size == 0) return;
  size = std::min(size, 256u);
  src = OrEmpty(src);
  unsigned n = static_cast<unsigned>(strnlen(src, size - 1));
  std::memmove(dst + 1, src, n);
  if (n < size - 1) dst[1 + n] = 0;  // the terminator, when it was reached within the bound
  dst[0] = static_cast<unsigned char>(n);
}

void BufferToStr255(const char* src, unsigned n, StringPtr dst, unsigned size) {
  if (!dst || size == 0) return;
  if (!src) n = 0;
  n = std::min(n, Str255Room(size));
  std::memmove(dst + 1, src ? src : "", n);
  dst[0] = static_cast<unsigned char>(n);
}

void Str255ToCString(ConstStr255Param src, char* dst, unsigned size) {
  if (!dst || size == 0) return;
  src = OrEmpty(src);
  unsigned n = std::min<unsigned>(src[0], size - 1);
  // strncpy semantics: a zero byte inside the text ends the copy.
  unsigned k = static_cast<unsigned>(strnlen(reinterpret_cast<const char*>(src + 1), n));
  std::memmove(dst, src + 1, k);
  std::memset(dst + k, 0, n - k + 1);
}

unsigned CopyCStringBounded(const char* src, char* dst, unsigned size) {
  if (!dst || size == 0) return 0;
  src = OrEmpty(src);
  unsigned n = static_cast<unsigned>(strnlen(src, size - 1));
  std::memmove(dst, src, n);
  dst[n] = 0;
  return n;
}

const char* BufferToCString(const char* src, unsigned n, char* dst, unsigned size) {
  if (!dst || size == 0) return src;
  if (!src) {
    dst[0] = 0;
    return src;
  }
  n = std::min(n, size - 1);
  std::memmove(dst, src, n);
  dst[n] = 0;
  return src + n;
}

void AppendStr255(StringPtr dst, ConstStr255Param src, unsigned size) {
  if (!dst || size == 0) return;
  src = OrEmpty(src);
  unsigned room = Str255Room(size);
  if (dst[0] >= room) return;
  unsigned n = std::min<unsigned>(src[0], room - dst[0]);
  std::memmove(dst + 1 + dst[0], src + 1, n);
  dst[0] = static_cast<unsigned char>(dst[0] + n);
}

void AppendCStringToStr255(StringPtr dst, const char* src, unsigned size) {
  if (!dst || size == 0) return;
  src = OrEmpty(src);
  unsigned room = Str255Room(size);
  if (dst[0] >= room) return;
  unsigned n = static_cast<unsigned>(strnlen(src, room - dst[0]));
  std::memmove(dst + 1 + dst[0], src, n);
  dst[0] = static_cast<unsigned char>(dst[0] + n);
}

void AppendCStringBounded(char* dst, const char* src, unsigned size) {
  if (!dst || size == 0) return;
  unsigned used = static_cast<unsigned>(strnlen(dst, size));
  if (used >= size - 1) return;  // full, or not even terminated within size
  CopyCStringBounded(src, dst + used, size - used);
}

void InsertStr255(ConstStr255Param src, StringPtr dst, unsigned char pos) {
  if (!dst || pos == 0) return;
  src = OrEmpty(src);
  unsigned len = dst[0];
  unsigned at = std::min<unsigned>(pos - 1u, len);
  unsigned n = std::min<unsigned>(src[0], 255 - len);
  if (n == 0) return;
  // src may lie in dst: keep a copy of the inserted characters.
  unsigned char piece[255];
  std::memcpy(piece, src + 1, n);
  std::memmove(dst + 1 + at + n, dst + 1 + at, len - at);
  std::memcpy(dst + 1 + at, piece, n);
  dst[0] = static_cast<unsigned char>(len + n);
}

void DeleteFromStr255(StringPtr s, unsigned char pos, unsigned char count) {
  if (!s || pos == 0 || pos > s[0] || count == 0) return;
  unsigned len = s[0];
  unsigned first = pos - 1u;
  unsigned n = std::min<unsigned>(count, len - first);
  std::memmove(s + 1 + first, s + 1 + first + n, len - first - n);
  s[0] = static_cast<unsigned char>(len - n);
}

bool EqualStr255(ConstStr255Param a, ConstStr255Param b) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

bool EqualStr255CString(ConstStr255Param a, const char* b) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  return strnlen(b, 256) == a[0] && std::memcmp(a + 1, b, a[0]) == 0;
}

bool EqualCStrings(const char* a, const char* b) { return std::strcmp(OrEmpty(a), OrEmpty(b)) == 0; }

bool EqualStr255NoCase(ConstStr255Param a, ConstStr255Param b) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  if (a[0] != b[0]) return false;
  for (unsigned i = 1; i <= a[0]; ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Logical order

namespace {

// For the Mac Roman bytes 0x80..0xFF: the plain lower-case letter a character
// is read as (0 for characters that are no letters).
constexpr char kMacBaseLetter[128] = {
    'a', 'a', 'c', 'e', 'n', 'o', 'u', 'a', 'a', 'a', 'a', 'a', 'a', 'c', 'e', 'e',
    'e', 'e', 'i', 'i', 'i', 'i', 'n', 'o', 'o', 'o', 'o', 'o', 'u', 'u', 'u', 'u',
    0,   0,   0,   0,   0,   0,   0,   's', 0,   0,   0,   0,   0,   0,   'a', 'o',
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   'a', 'o', 0,   'a', 'o',
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   'a', 'a', 'o', 'o', 'o',
    0,   0,   0,   0,   0,   0,   0,   0,   'y', 'y', 0,   0,   0,   0,   'f', 'f',
    0,   0,   0,   0,   0,   'a', 'e', 'a', 'e', 'e', 'i', 'i', 'i', 'i', 'o', 'o',
    0,   'o', 'u', 'u', 'u', 'i', 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
};
// The lower-case form of each Mac Roman byte 0x80..0xFF (itself when it has none).
constexpr unsigned char kMacLower[128] = {
    0x8A, 0x8C, 0x8D, 0x8E, 0x96, 0x9A, 0x9F, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xBE, 0xBF,
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0x88, 0x8B, 0x9B, 0xCF, 0xCF,
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD8, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0x89, 0x90, 0x87, 0x91, 0x8F, 0x92, 0x94, 0x95, 0x93, 0x97, 0x99,
    0xF0, 0x98, 0x9C, 0x9E, 0x9D, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

// Sort keys of one character: primary (class and base letter), secondary
// (accent), tertiary (case).
struct CharKey {
  int primary, secondary, tertiary;
};

constexpr int kSymbolClass = 0x000;  // punctuation and symbols, by code
constexpr int kDigitClass = 0x200;
constexpr int kLetterClass = 0x300;

CharKey KeyOf(unsigned char c) {
  if (c >= 'a' && c <= 'z') return {kLetterClass + (c - 'a'), 0, 0};
  if (c >= 'A' && c <= 'Z') return {kLetterClass + (c - 'A'), 0, 1};
  if (c >= 0x80 && kMacBaseLetter[c - 0x80]) {
    unsigned char lower = kMacLower[c - 0x80];
    return {kLetterClass + (kMacBaseLetter[c - 0x80] - 'a'), lower, lower != c ? 1 : 0};
  }
  return {kSymbolClass + c, 0, 0};
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

unsigned char MacRomanBaseLetter(unsigned char c) {
  return c >= 0x80 ? static_cast<unsigned char>(kMacBaseLetter[c - 0x80]) : 0;
}

short CompareStr255Logical(ConstStr255Param a, ConstStr255Param b) {
  if (!a) return 1;
  if (!b) return -1;
  const unsigned char *pa = a + 1, *ea = a + 1 + a[0];
  const unsigned char *pb = b + 1, *eb = b + 1 + b[0];
  int secondary = 0, tertiary = 0;
  while (pa < ea && pb < eb) {
    if (IsDigit(*pa) && IsDigit(*pb)) {
      // Numbers compare by value: strip leading zeros, then the longer run is
      // the larger number, then digit by digit.
      const unsigned char *sa = pa, *sb = pb;
      while (pa < ea && IsDigit(*pa)) ++pa;
      while (pb < eb && IsDigit(*pb)) ++pb;
      const unsigned char *za = sa, *zb = sb;
      while (za + 1 < pa && *za == '0') ++za;
      while (zb + 1 < pb && *zb == '0') ++zb;
      std::ptrdiff_t la = pa - za, lb = pb - zb;
      if (la != lb) return la < lb ? -1 : 1;
      int r = std::memcmp(za, zb, static_cast<size_t>(la));
      if (r != 0) return r < 0 ? -1 : 1;
      // Equal values: fewer leading zeros first, decided only at the end.
      if (!tertiary && (za - sa) != (zb - sb)) tertiary = (za - sa) < (zb - sb) ? -1 : 1;
      continue;
    }
    CharKey ka = IsDigit(*pa) ? CharKey{kDigitClass, 0, 0} : KeyOf(*pa);
    CharKey kb = IsDigit(*pb) ? CharKey{kDigitClass, 0, 0} : KeyOf(*pb);
    if (ka.primary != kb.primary) return ka.primary < kb.primary ? -1 : 1;
    if (!secondary && ka.secondary != kb.secondary) secondary = ka.secondary < kb.secondary ? -1 : 1;
    if (!tertiary && ka.tertiary != kb.tertiary) tertiary = ka.tertiary < kb.tertiary ? -1 : 1;
    ++pa;
    ++pb;
  }
  if (pa < ea) return 1;
  if (pb < eb) return -1;
  if (secondary) return static_cast<short>(secondary);
  return static_cast<short>(tertiary);
}

// ---------------------------------------------------------------------------
// Formatting

int FormatStr255(StringPtr out, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = VFormatStr255(out, fmt, args);
  va_end(args);
  return n;
}

int FormatStr255WithStr255(StringPtr out, ConstStr255Param fmt, ...) {
  char format[256];
  Str255ToCString(fmt, format, sizeof format);
  va_list args;
  va_start(args, fmt);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  int n = VFormatStr255(out, format, args);
#pragma GCC diagnostic pop
  va_end(args);
  return n;
}
