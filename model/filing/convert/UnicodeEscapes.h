// Escapes that code UTF-16 characters in text stored as 8-bit characters:
// a backslash (or a yen sign, which takes its place in some code pages),
// "U", "+" and four hexadecimal digits stand for one character.
#pragma once

#include <cstdint>

// 0 to 9 for "0" to "9", 10 to 15 for "A" to "F" and "a" to "f", 0 for any
// other character.
int HexDigitValue(uint16_t c);

// Decodes the escapes of the first `count` characters of `text` in place and
// lowers `count` by six for each. An escape needs all four digits before the
// end; one cut short stays as it is. A decoded character is not examined
// again.
void DecodeUnicodeEscapes(uint16_t* text, uint32_t& count);
