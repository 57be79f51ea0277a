// TXString: the program's string. A byte string in the internal character set
// (Mac Roman on single-byte systems) kept with two views at all times: the
// zero-terminated text `fText` and, one byte before it, a length byte
// `fLengthPrefixed` (min(length, 255)), so the same storage can be handed to
// code that expects a Str255.
//
// Character block (inline or on the heap): byte 0 tag (2 = the inline block of
// this object, 1 = a heap block), byte 1 the length byte, then the characters
// and a terminating zero. `fCapacity` counts from the length byte, so after
// every successful operation fCapacity >= fLength + 2. Short strings (capacity
// up to 125) live in the object; once a string has a heap block it keeps one.
//
// No operation throws. A growth that fails leaves the text unchanged, raises
// the memory-error flag and, where the operation answers a result, answers false.
#pragma once

#include "foundation/platform/DebugObject.h"
#include "host/toolbox/MacTypes.h"

#include <cstddef>
#include <cstdint>

class TXString : public TDebugObject {
 public:
  TXString();
  TXString(const TXString& other);
  TXString(const char* text);  // NOLINT: converts implicitly, as texts are passed everywhere
  explicit TXString(ConstStr255Param s);
  // With reserve255 set, the block is made large enough for any Str255 first.
  TXString(ConstStr255Param s, bool reserve255);
  // Takes exactly n bytes as Assign (src, n) does.
  TXString(const char* src, size_t n);
  virtual ~TXString();

  TXString& operator=(const TXString& other);
  TXString& operator=(const char* text);
  TXString& operator+=(const TXString& other) { return Append(other); }
  TXString& operator+=(const char* text) { return Append(text); }
  TXString& operator+=(char c) { return AppendChar(c); }

  // --- block management ---
  bool Reallocate(unsigned newCapacity);
  bool Reserve(unsigned n);
  void Clear(bool keepBlock = true);
  bool SetLength(unsigned n);
  StringPtr SetLengthAndGetStr255(unsigned n);
  void SyncLength();

  // --- assignment ---
  TXString& Assign(const TXString& other);
  TXString& Assign(const char* text);
  TXString& Assign(ConstStr255Param s);
  // strncpy semantics: up to n bytes, stopping at a zero byte of src and
  // filling the rest with zeros; the length becomes n. False (and unchanged)
  // when the block cannot grow.
  bool Assign(const char* src, size_t n);
  TXString& AssignRepeated(char c, unsigned n);
  TXString& SetInteger(int value);

  // --- appending and inserting ---
  TXString& Append(const char* text);
  TXString& Append(ConstStr255Param s);
  TXString& Append(const TXString& other);
  TXString& AppendChar(char c);
  TXString& AppendInteger(int value);
  // pos beyond the length inserts nothing.
  TXString& Insert(unsigned pos, const char* text);
  TXString& InsertRepeated(unsigned pos, char c, unsigned n);
  TXString& DeleteRange(unsigned pos, unsigned count);
  TXString& SetCharAt(unsigned i, char c);
  TXString& Truncate(unsigned n);

  // --- access, comparison, conversion ---
  unsigned GetLength() const { return fLength; }
  bool IsEmpty() const { return fLength == 0; }
  // Character i (i == length with allowEnd gives the terminator); otherwise a
  // static zero byte.
  const char* CharAt(unsigned i, bool allowEnd = false) const;
  void CopyToCString(char* dst) const;
  void CopyToStr255(StringPtr dst) const;
  // UTF-16 units, terminator included, of the text read in the ANSI code page.
  unsigned WideLength() const;
  void CopyToWide(char16_t* dst) const;
  int CompareCString(const char* s) const;
  int CompareNoCase(const char* s) const;
  int CompareStr255(ConstStr255Param s) const;
  int CompareStr255NoCase(ConstStr255Param s) const;
  int ToInteger() const;
  double ToReal() const;
  TXString& MakeUpper();
  TXString& MakeLower();

  // --- search (character indexes, -1 when nothing is found) ---
  int FindChar(char c, unsigned start = 0) const;
  int FindCharRaw(char c, unsigned start = 0) const;
  int ReverseFindChar(char c, bool skipDoubleByte = false) const;
  int FindFirstOf(const TXString& set) const;
  int FindFirstOfCStr(const char* set) const;
  int FindFirstNotOf(const TXString& set) const;
  int FindFirstNotOfCStr(const char* set) const;
  int FindLastNotOf(const TXString& set) const;
  int FindLastNotOfCStr(const char* set) const;
  int Find(unsigned start, const char* sub, bool ignoreCase = false) const;

  // --- editing by pattern ---
  TXString& ReplaceAll(const char* from, const char* to, bool ignoreCase = false);
  TXString& ReplaceAllChar(const char* from, char to, bool ignoreCase = false);
  TXString& TrimLeft();
  TXString& TrimRight();
  TXString& EnsureTrailingBackslash();

  // --- substrings ---
  TXString Mid(unsigned pos, unsigned count) const;
  TXString Right(unsigned n) const;
  TXString Left(unsigned n) const;
  TXString Substring(unsigned pos) const;
  TXString LeadingSpan(bool notInSet, const char* set) const;

  // --- formatting and texts of the program ---
  // printf formatting into the string. The block grows to whatever the text
  // needs (never written past its end) and is trimmed to length + 2 at the end.
  // False when the block cannot be had or the format fails (text then empty).
  bool Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  // Text id of the program's built-in string table. A missing id gives an
  // empty text and true; false when the block cannot grow.
  bool LoadFromStringTable(unsigned id);

  // --- texts of the resource files (defined in foundation/platform/ResourceFiles.cpp) ---
  // Item index of string list listId, as SetFromStringList.
  TXString(short listId, short index);
  // Replaces the text by the list item in the internal character set; true
  // when it is not empty (a missing list or item gives false and "").
  bool SetFromStringList(short listId, short index);
  // Formats with the list item as the printf format. An empty item empties
  // the string and answers Reallocate (2); an item with a "%n" conversion is
  // refused (false, empty text).
  bool FormatFromStringList(short listId, short index, ...);
  // The text of string resource id ('STR '); false when there is none.
  bool LoadFromResource(short id);

  // --- Windows character set ---
  // Translate the whole text in place; answer the new length. 0 and the text
  // unchanged when the work buffer or the grown block cannot be had.
  unsigned ConvertWindowsToMac();
  unsigned ConvertMacToWindows();

  // Public fields, read directly by much of the program.
  uint32_t fCapacity;
  uint32_t fLength;
  unsigned char* fLengthPrefixed;
  char* fText;

 private:
  void InitCapacity(unsigned n);
  bool HasHeapBlock() const;
  bool GrowFor(uint64_t newLength);
  TXString& AppendBytes(const char* src, size_t n);
  TXString& InsertBytes(unsigned pos, const char* src, size_t n);
  void SetLengthFields(unsigned n);
  bool Owns(const char* p) const;

  unsigned char fInlineBlock[128];
};

// Builds a copy of the left operand and appends the right one.
TXString ConcatStrings(const TXString& a, const TXString& b);
TXString ConcatStrings(const TXString& a, char c);
TXString ConcatStrings(const TXString& a, const char* b);
TXString ConcatStrings(const TXString& a, ConstStr255Param b);
TXString ConcatStrings(const char* a, const TXString& b);

inline TXString operator+(const TXString& a, const TXString& b) { return ConcatStrings(a, b); }
inline TXString operator+(const TXString& a, char c) { return ConcatStrings(a, c); }
inline TXString operator+(const TXString& a, const char* b) { return ConcatStrings(a, b); }
inline TXString operator+(const TXString& a, ConstStr255Param b) { return ConcatStrings(a, b); }
inline TXString operator+(const char* a, const TXString& b) { return ConcatStrings(a, b); }

// Rounded capacity for n characters: n + 2 rounded up to a multiple of 16
// (0 when that does not fit in 32 bits).
unsigned RoundedStringCapacity(uint64_t n);

// The built-in string table that LoadFromStringTable reads: entries of
// (id, text), ended by an entry with a null text. Tests may install their own.
struct TStringTableEntry {
  unsigned id;
  const char* text;
};
void SetStringTable(const TStringTableEntry* table);
const TStringTableEntry* GetStringTable();
