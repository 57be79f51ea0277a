// The system's locale as the program sees it: the default locale id, the two
// flags derived from it at start-up (double-byte system, Japanese system), and
// the "ANSI code page" whose lead and trail bytes the string routines honour.
//
// Linux has no Windows locale id; the system answers the Western locale 1033
// unless the program (or a test) sets another id with SetSystemDefaultLocaleId.
// The flags change only when SetSystemLocaleFlags runs.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kWesternLocaleId = 1033;
constexpr uint32_t kJapaneseLocaleId = 1041;
constexpr uint32_t kGreekLocaleId = 1032;

uint32_t GetSystemDefaultLocaleId();
void SetSystemDefaultLocaleId(uint32_t localeId);

// Sets both flags from the default locale id: double-byte for 1028, 1041,
// 1042, 1066, 2052, 2066, 3076 and 4100, Japanese for 1041. Also selects the
// ANSI code page: 1252 on single-byte systems, the locale's double-byte code
// page (932, 936, 949, 950) otherwise.
void SetSystemLocaleFlags();
bool IsDoubleByteSystem();
bool IsJapaneseSystem();

// True when the locale id is one of the double-byte locales listed above.
bool IsDoubleByteLocale(uint32_t localeId);

// The ANSI code page in force (1252 unless SetSystemLocaleFlags chose another).
unsigned GetAnsiCodePage();
// Lead and trail bytes of the ANSI code page; always false on single-byte code pages.
bool IsAnsiLeadByte(unsigned char c);
bool IsAnsiTrailByte(unsigned char c);
bool AnsiCodePageHasLeadBytes();

// Converts n bytes in the ANSI code page into UTF-16 (precomposed forms). Writes
// at most dstCapacity units when dst is not null and answers the number of
// units the whole text needs. Bytes that form no character become U+003F.
size_t AnsiToUtf16(const char* src, size_t n, char16_t* dst, size_t dstCapacity);

// The same in any Windows code page (1250 to 1257, 874, 932, 936, 949, 950,
// or 42, the symbol code page); other code pages are read as 1252.
constexpr unsigned kSymbolCodePage = 42;
size_t CodePageToUtf16(unsigned codePage, const char* src, size_t n, char16_t* dst, size_t dstCapacity);
bool IsCodePageLeadByte(unsigned codePage, unsigned char c);
// One UTF-16 unit in a code page: writes at most dstCapacity bytes and answers
// how many. A unit the code page lacks, or whose bytes do not fit, becomes "?".
size_t Utf16ToCodePage(unsigned codePage, char16_t unit, char* dst, size_t dstCapacity);
// The code page of a font character set, 0 when the set has none.
unsigned CodePageForCharSet(int32_t charSet);

// The measurement system of the user's locale (LC_MEASUREMENT, as the
// environment sets it): true for metric, false for the US system and when the
// locale cannot be read. A test may fix the answer: 1 metric, 2 US, 0 back to
// the locale.
bool IsMetricMeasurementSystem();
void SetMeasurementSystemForTesting(int system);
