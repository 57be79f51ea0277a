// Fixed-size length-prefixed strings: a length byte followed by up to N
// characters of the internal character set, in an (N + 1)-byte buffer.
// Names and texts travel between the program's layers in these; PStr<255>
// is the Str255 form, PStr<63> the form of object, class and plug-in names.
// Every assignment and append cuts the text at the bound.
#pragma once

#include "foundation/strings/PascalStrings.h"
#include "host/toolbox/MacTypes.h"

#include <cstring>

template <unsigned N>
class PStr {
  static_assert(N >= 1 && N <= 255, "a length byte counts at most 255 characters");

 public:
  static constexpr unsigned kCapacity = N;

  PStr() { fData[0] = 0; }
  explicit PStr(ConstStr255Param source) { Assign(source); }
  explicit PStr(const char* text) {
    fData[0] = 0;
    AppendCString(text);
  }

  // Copies the length byte and characters, cut to N characters; a null
  // source gives the empty string.
  PStr& Assign(ConstStr255Param source) {
    CopyStr255(source, fData, int(N + 1));
    return *this;
  }
  // Appends the zero-terminated text while the string holds fewer than N
  // characters; null appends nothing.
  PStr& AppendCString(const char* text) {
    AppendCStringToStr255(fData, text, N + 1);
    return *this;
  }
  // Appends one character unless the string is full.
  PStr& AppendChar(char c) {
    if (fData[0] < N) {
      fData[0] = static_cast<unsigned char>(fData[0] + 1);
      fData[fData[0]] = static_cast<unsigned char>(c);
    }
    return *this;
  }
  PStr& Clear() {
    fData[0] = 0;
    return *this;
  }

  unsigned Length() const { return fData[0]; }
  bool IsEmpty() const { return fData[0] == 0; }
  // Character i, 1-based as in the buffer; 0 outside the text.
  unsigned char operator[](unsigned i) const { return i >= 1 && i <= fData[0] ? fData[i] : 0; }

  StringPtr Data() { return fData; }
  ConstStr255Param Data() const { return fData; }
  operator ConstStr255Param() const { return fData; }  // NOLINT: passed where length-prefixed texts are taken

 private:
  unsigned char fData[N + 1];
};

using PStr255 = PStr<255>;
using PStr63 = PStr<63>;
static_assert(sizeof(PStr<255>) == 256);
static_assert(sizeof(PStr<63>) == 64);
