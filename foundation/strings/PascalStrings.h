// Free functions over length-prefixed texts (Str255 and its shorter
// relatives: a length byte followed by up to 255 characters, no terminator)
// and bounded zero-terminated texts.
//
// Every copy is bounded by the size the caller gives: the number of bytes the
// destination may receive, length byte or terminator included. A null source
// counts as an empty text; a null destination or a size of 0 does nothing.
// Positions in the insert and delete functions are 1-based.
#pragma once

#include "host/toolbox/MacTypes.h"

// --- copies and conversions ---
void CopyStr255(ConstStr255Param src, void* dst, int size);
void CStringToStr255(const char* src, StringPtr dst, unsigned size);
void BufferToStr255(const char* src, unsigned n, StringPtr dst, unsigned size);
void Str255ToCString(ConstStr255Param src, char* dst, unsigned size);
unsigned CopyCStringBounded(const char* src, char* dst, unsigned size);
// Answers the source position after the last byte copied.
const char* BufferToCString(const char* src, unsigned n, char* dst, unsigned size);
void AppendStr255(StringPtr dst, ConstStr255Param src, unsigned size);
void AppendCStringToStr255(StringPtr dst, const char* src, unsigned size);
void AppendCStringBounded(char* dst, const char* src, unsigned size);
// Inserts src before position pos of the 256-byte buffer dst, cutting src so
// the result keeps at most 255 characters. A pos beyond the end appends.
void InsertStr255(ConstStr255Param src, StringPtr dst, unsigned char pos);
void DeleteFromStr255(StringPtr s, unsigned char pos, unsigned char count);

// --- comparisons (null counts as empty) ---
bool EqualStr255(ConstStr255Param a, ConstStr255Param b);
bool EqualStr255CString(ConstStr255Param a, const char* b);
bool EqualCStrings(const char* a, const char* b);
// Equal up to the case of the ASCII letters.
bool EqualStr255NoCase(ConstStr255Param a, ConstStr255Param b);
// Orders Mac Roman texts as people read them: runs of digits compare as
// numbers, letters without regard to case or accents first (then accents, then
// case), punctuation before digits before letters. -1, 0 or 1; a null a gives
// 1, a null b -1.
short CompareStr255Logical(ConstStr255Param a, ConstStr255Param b);
// The plain lower-case letter a Mac Roman byte from 0x80 up is read as
// (0x8E, e acute, reads as 'e'); 0 for other bytes and for non-letters.
unsigned char MacRomanBaseLetter(unsigned char c);

// --- formatting ---
// printf formatting into the 256-byte buffer out, made a length-prefixed text
// in place. Never writes past the 256 bytes: longer results are cut at 255
// characters. Answers the number of characters stored (negative, with an
// empty text, when the format fails).
int FormatStr255(StringPtr out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
int FormatStr255WithStr255(StringPtr out, ConstStr255Param fmt, ...);
