// TXUniString: a growable UTF-16 string for text that must keep characters
// outside the internal 8-bit character set (styled text runs, rich text,
// text controls). Units are char16_t (wchar_t is 32 bits on this platform).
//
// Invariant after any successful operation: fChars[fLength] == 0 and
// fCapacity >= fLength + 1. A string whose first array could not be had has
// no array (fChars null, capacity 0); GetText still answers an empty text.
#pragma once

#include "foundation/platform/DebugObject.h"

#include <cstddef>
#include <cstdint>

class TXUniString : public TDebugObject {
 public:
  TXUniString();
  explicit TXUniString(const char16_t* text);
  TXUniString(const char16_t* text, size_t n);
  TXUniString(const TXUniString& other);
  TXUniString& operator=(const TXUniString& other);
  virtual ~TXUniString();

  // Makes the array hold exactly n units (at least length + 1). False, with
  // the memory-error flag raised and the string unchanged, when it cannot.
  bool Reserve(unsigned n);
  void Clear(bool keepBlock = true);
  // Appends n units. When the array cannot grow, appends the units that still
  // fit and answers false.
  bool Append(const char16_t* units, size_t n);
  bool Append(const TXUniString& other);
  // Removes units [first, first + count), both ends moved forward to
  // character stops first.
  void DeleteRange(unsigned first, unsigned count);

  const char16_t* GetText() const { return fChars ? fChars : u""; }
  unsigned GetLength() const { return fLength; }

  char16_t* fChars;
  uint32_t fCapacity;
  uint32_t fLength;
};

// Moves pos (cut to length) to a character stop: forward to the first stop at
// or after it, backward to the last at or before it. A character stop is a
// position that splits neither a surrogate pair, nor a base character from its
// combining marks (U+0300-036F, U+1AB0-1AFF, U+1DC0-1DFF, U+20D0-20FF,
// U+FE20-FE2F), variation selectors, emoji modifiers and tags, nor a zero-width
// joiner from the pictograph it joins, nor CR from LF. Positions 0 and length
// are stops. False (with *out = pos) only for a null text or out.
bool SnapToCharacterStop(const char16_t* text, unsigned length, unsigned pos, bool forward, unsigned* out);
// True when pos (0 < pos < length) is a character stop.
bool IsCharacterStop(const char16_t* text, unsigned length, unsigned pos);
