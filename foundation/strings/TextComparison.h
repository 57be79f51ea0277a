// Comparison and matching of internal (Mac Roman) texts without regard to
// case and accents, wildcard matching of names, quoting of names for script
// text, and case changes of UTF-16 text.
//
// Folding takes "a" to "z" to capitals and, on single-byte systems, accented
// letters from 0x80 up to their plain capital. On double-byte systems the two
// bytes of a double-byte character are never folded or matched singly.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstddef>
#include <cstdint>

// -1, 0 or 1: folded bytes over the shorter length, then the shorter text is
// the smaller.
int16_t CompareTextFolded(const unsigned char* a, const unsigned char* b, size_t lengthA, size_t lengthB);
// 0 when equal after folding, 1 otherwise.
int16_t TextsEqualFolded(const unsigned char* a, const unsigned char* b, size_t lengthA, size_t lengthB);

bool EqualStr255CStringNoCase(ConstStr255Param a, const char* b);
bool EqualCStringsNoCase(const char* a, const char* b);
int16_t CompareStr255(ConstStr255Param a, ConstStr255Param b);
int16_t CompareStr255ToCString(ConstStr255Param a, const char* b);
int16_t CompareCStrings(const char* a, const char* b);
int16_t CompareStr255IgnoringCase(ConstStr255Param a, ConstStr255Param b);
int16_t CompareCStringsIgnoringCase(const char* a, const char* b);

// Equality with case and accents each optionally ignored.
bool StringsEqual(ConstStr255Param a, ConstStr255Param b, bool caseSensitive, bool diacriticsSensitive);
// "?" matches one character, "*" any run; without either the texts compare
// ignoring case and accents.
bool MatchesPattern(ConstStr255Param text, ConstStr255Param pattern);
bool MatchWildcards(const unsigned char* text, size_t textLength, const unsigned char* pattern, size_t patternLength);

// A name as script text: identifiers unchanged unless `alwaysQuote`, else
// between apostrophes with inner apostrophes doubled, cut to 255 characters.
void QuoteName(StringPtr out, ConstStr255Param name, bool alwaysQuote);

// Copies a length-prefixed text (unless source and destination are one) and
// cuts it to `maximum` characters.
void CopyStringLimited(ConstStr255Param source, StringPtr destination, uint8_t maximum);

// Item `index` of string list 2103; empty when it is missing.
void GetStringFromList2103(StringPtr out, int16_t index);

enum : int16_t { kCaseUpper = 1, kCaseLower = 2, kCaseTitle = 3 };
// Changes the case of the first `count` UTF-16 units of the handle's text.
void ChangeCaseUTF16(int16_t mode, Handle text, size_t count);
