// TXStringArray: a growable array of TXString values with a fixed growth step.
//
// The elements live in one non-relocatable block: a tag byte 1, padding up to
// the alignment of TXString, then fCapacity constructed elements (those at
// fCount and beyond are empty). Capacities are multiples of fGrowBy. Element
// texts are always copied by value, up to their first zero byte.
#pragma once

#include "foundation/platform/DebugObject.h"
#include "foundation/strings/TXString.h"

#include <cstddef>
#include <cstdint>

class TXStringArray : public TDebugObject {
 public:
  // A growth step of 0 counts as 1.
  explicit TXStringArray(size_t initialCapacity = 0, size_t growBy = 10);
  TXStringArray(const TXStringArray& other);
  TXStringArray& operator=(const TXStringArray& other);
  virtual ~TXStringArray();

  void Clear();
  // Grows to n rounded up to the growth step; false (array unchanged) when
  // the block or the element copies cannot be had.
  bool SetCapacity(unsigned n);
  bool SetCount(unsigned n);
  unsigned GetCount() const { return fCount; }

  // Element i, no bound test.
  TXString& GetAt(unsigned i) { return fItems[i]; }
  const TXString& GetAt(unsigned i) const { return fItems[i]; }
  TXString& operator[](unsigned i) { return fItems[i]; }
  const TXString& operator[](unsigned i) const { return fItems[i]; }

  void SetAt(unsigned i, const TXString& text);
  void SetAt(unsigned i, const char* text);
  bool Append(const TXString& text);
  bool Append(const char* text);
  bool Append(ConstStr255Param text);
  bool Append(const TXStringArray& other);
  void RemoveAt(unsigned i, unsigned n = 1);

  // Index of the first element equal to s (byte for byte when exact, else
  // ignoring the case of ASCII letters); -1 when none.
  int Find(const TXString& s, bool exact) const;
  // Index of the first element equal to s ignoring ASCII case, with *found
  // true; 0 with *found false when none.
  unsigned FindNoCase(const char* s, bool* found) const;

  uint32_t fGrowBy;
  uint32_t fCount;
  uint32_t fCapacity;
  TXString* fItems;

 private:
  bool Contains(const void* p) const;
};
