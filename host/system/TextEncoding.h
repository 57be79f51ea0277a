// Conversion between the Windows character set (Windows-1252), in which the
// program hands text to the host, and the UTF-8 that Linux, the terminal and
// file names use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every byte maps to one character; the five bytes Windows-1252 leaves
// undefined map to the C1 control of the same value, so text round-trips.
std::string Windows1252ToUtf8(std::string_view text);

// Lenient: characters without a Windows-1252 form, and malformed or overlong
// UTF-8, become '?'; the C1 controls U+0081, U+008D, U+008F, U+0090 and
// U+009D come back as their bytes. When `lossless` is given it tells whether
// nothing was replaced.
std::string Utf8ToWindows1252(std::string_view text, bool* lossless = nullptr);

// Exact: fails at the first character that has no Windows-1252 form (the C1
// controls included) or at malformed UTF-8, and answers that code point in
// badCodePoint (0xFFFFFFFF for malformed UTF-8).
bool Utf8ToWindows1252Exact(std::string_view text, std::string& out, uint32_t& badCodePoint);
