#include "host/system/SystemLocale.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

uint32_t gLocaleId = kWesternLocaleId;
bool gDoubleByteSystem = false;
bool gJapaneseSystem = false;
unsigned gAnsiCodePage = 1252;

// Windows-1252 0x80..0x9F; the five unassigned positions keep their own code
// point, as the Windows conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const char* IconvName(unsigned codePage) {
  switch (codePage) {
    case 932: return "CP932";
    case 936: return "GBK";
    case 949: return "CP949";
    case 950: return "BIG5";
    case 874: return "CP874";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    default: return nullptr;
  }
}

unsigned CodePageForLocale(uint32_t localeId) {
  switch (localeId) {
    case 1041: return 932;                // Japanese
    case 2052: case 4100: return 936;     // Chinese (PRC, Singapore)
    case 1042: return 949;                // Korean
    case 1028: case 3076: return 950;     // Chinese (Taiwan, Hong Kong)
    default: return 1258;                 // Vietnamese: single-byte code page
  }
}

}  // namespace

uint32_t GetSystemDefaultLocaleId() { return gLocaleId; }
void SetSystemDefaultLocaleId(uint32_t localeId) { gLocaleId = localeId; }

bool IsDoubleByteLocale(uint32_t id) {
  switch (id) {
    case 1028: case 1041: case 1042: case 1066: case 2052: case 2066: case 3076: case 4100:
      return true;
    default:
      return false;
  }
}

void SetSystemLocaleFlags() {
  gDoubleByteSystem = IsDoubleByteLocale(gLocaleId);
  gJapaneseSystem = gLocaleId == kJapaneseLocaleId;
  gAnsiCodePage = gDoubleByteSystem ? CodePageForLocale(gLocaleId) : 1252;
}

bool IsDoubleByteSystem() { return gDoubleByteSystem; }
bool IsJapaneseSystem() { return gJapaneseSystem; }
unsigned GetAnsiCodePage() { return gAnsiCodePage; }

bool AnsiCodePageHasLeadBytes() {
  return gAnsiCodePage == 932 || gAnsiCodePage == 936 || gAnsiCodePage == 949 || gAnsiCodePage == 950;
}

bool IsAnsiLeadByte(unsigned char c) { return IsCodePageLeadByte(gAnsiCodePage, c); }

bool IsCodePageLeadByte(unsigned codePage, unsigned char c) {
  switch (codePage) {
    case 932: return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case 936: case 949: case 950: return c >= 0x81 && c <= 0xFE;
    default: return false;
  }
}

bool IsAnsiTrailByte(unsigned char c) {
  switch (gAnsiCodePage) {
    case 932: return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
    case 936: return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE);
    case 949: return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) || (c >= 0x81 && c <= 0xFE);
    case 950: return (c >= 0x40 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFE);
    default: return false;
  }
}

size_t AnsiToUtf16(const char* src, size_t n, char16_t* dst, size_t dstCapacity) {
  return CodePageToUtf16(gAnsiCodePage, src, n, dst, dstCapacity);
}

size_t CodePageToUtf16(unsigned codePage, const char* src, size_t n, char16_t* dst, size_t dstCapacity) {
  if (!src) n = 0;
  size_t count = 0;
  auto put = [&](char16_t u) {
    if (dst && count < dstCapacity) dst[count] = u;
    ++count;
  };
  if (codePage == kSymbolCodePage) {
    // Symbol fonts map their bytes into the private-use block, as Windows does.
    for (size_t i = 0; i < n; ++i) put(static_cast<char16_t>(0xF000 | static_cast<unsigned char>(src[i])));
    return count;
  }
  const char* name = IconvName(codePage);
  if (!name) {
    for (size_t i = 0; i < n; ++i) {
      unsigned char c = static_cast<unsigned char>(src[i]);
      put(c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : char16_t(c));
    }
    return count;
  }
  iconv_t cd = iconv_open("UTF-16LE", name);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (size_t i = 0; i < n; ++i) put(static_cast<unsigned char>(src[i]) < 0x80 ? char16_t(src[i]) : u'?');
    return count;
  }
  // Convert one character at a time so that a byte that forms no character
  // can be replaced and skipped.
  size_t i = 0;
  while (i < n) {
    size_t len = (IsCodePageLeadByte(codePage, static_cast<unsigned char>(src[i])) && i + 1 < n) ? 2 : 1;
    char out[8];
    char* in = const_cast<char*>(src + i);
    size_t inLeft = len;
    char* o = out;
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
      put(u'?');
      i += 1;
      continue;
    }
    for (char* p = out; p + 1 < o; p += 2)
      put(static_cast<char16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8)));
    i += len;
  }
  iconv_close(cd);
  return count;
}

size_t Utf16ToCodePage(unsigned codePage, char16_t unit, char* dst, size_t dstCapacity) {
  std::string bytes;
  if (codePage == kSymbolCodePage) {
    bytes.push_back(unit >= 0xF000 && unit <= 0xF0FF ? static_cast<char>(unit & 0xFF)
                    : unit < 0x100                  ? static_cast<char>(unit)
                                                    : '?');
  } else if (const char* name = IconvName(codePage)) {
    iconv_t cd = iconv_open(name, "UTF-16LE");
    bool done = false;
    if (cd != reinterpret_cast<iconv_t>(-1)) {
      char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
      char* ip = in;
      size_t inLeft = 2;
      char out[8];
      char* o = out;
      size_t outLeft = sizeof out;
      if (iconv(cd, &ip, &inLeft, &o, &outLeft) != static_cast<size_t>(-1) && inLeft == 0) {
        bytes.assign(out, o);
        done = true;
      }
      iconv_close(cd);
    }
    if (!done) bytes = "?";
  } else {
    // Windows-1252: Latin-1 plus the table of 0x80..0x9F.
    char c = '?';
    if (unit < 0x80 || (unit >= 0xA0 && unit < 0x100)) {
      c = static_cast<char>(unit);
    } else {
      for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] == unit) c = static_cast<char>(0x80 + k);
    }
    bytes.push_back(c);
  }
  if (bytes.size() > dstCapacity) bytes = "?";
  if (dst) std::memcpy(dst, bytes.data(), std::min(bytes.size(), dstCapacity));
  return std::min(bytes.size(), dstCapacity);
}

unsigned CodePageForCharSet(int32_t charSet) {
  switch (charSet) {
    case 0: return 1252;    // ANSI
    case 2: return kSymbolCodePage;
    case 128: return 932;   // Shift JIS
    case 129: return 949;   // Hangul
    case 134: return 936;   // GB2312
    case 136: return 950;   // Big5
    case 161: return 1253;  // Greek
    case 162: return 1254;  // Turkish
    case 177: return 1255;  // Hebrew
    case 178: return 1256;  // Arabic
    case 186: return 1257;  // Baltic
    case 204: return 1251;  // Cyrillic
    case 222: return 874;   // Thai
    case 238: return 1250;  // Central European
    default: return 0;
  }
}

namespace {
int gMeasurementOverride = 0;
}  // namespace

bool IsMetricMeasurementSystem() {
  if (gMeasurementOverride != 0) return gMeasurementOverride == 1;
  // A locale of its own, so that the program's own locale settings are not
  // touched; "" takes LC_ALL, LC_MEASUREMENT or LANG from the environment.
  locale_t locale = newlocale(LC_MEASUREMENT_MASK, "", locale_t(0));
  if (locale == locale_t(0)) return false;
  const char* value = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, locale);
  const bool metric = value && value[0] == 1;
  freelocale(locale);
  return metric;
}

void SetMeasurementSystemForTesting(int system) { gMeasurementOverride = system; }
