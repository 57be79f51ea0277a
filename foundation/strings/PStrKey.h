// Fixed names held as length-prefixed constants: `TPStrKey<N>` keeps at most
// N characters in N + 1 bytes (a length byte, then the characters), filled
// at load from a literal; `TStr255Key` is the 256-byte form.
#pragma once

#include "foundation/strings/PascalStrings.h"

template <unsigned N>
struct TPStrKey {
  unsigned char bytes[N + 1] = {0};
  explicit TPStrKey(const char* text) { CStringToStr255(text, bytes, N + 1); }
  ConstStr255Param Get() const { return bytes; }
  unsigned Length() const { return bytes[0]; }
};
using TStr255Key = TPStrKey<255>;
