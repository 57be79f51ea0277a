// Test support: the graphic header of a record in the layout of each format
// value, laid out by hand with the same values in every layout, and the
// current header its conversion gives.
#pragma once

#include "model/filing/testing/OldRecordWriter.h"

namespace filingtesting {

enum class Era { k88, k101, k140, kCurrent };

inline Era EraOf(int format) {
  if (format <= 88) return Era::k88;
  if (format == 101) return Era::k101;
  if (format <= 140) return Era::k140;
  return Era::kCurrent;
}

// Where the fields after the header start in each era's graphic records.
inline long PayloadAt(Era era) {
  switch (era) {
    case Era::k88: return 42;
    case Era::k101: return 74;
    case Era::k140: return 76;
    case Era::kCurrent: return 88;
  }
  return 0;
}

// The header of a graphic record in the layout of a format value, with the
// same values in every layout; `bounds` for the types that keep bounds (a
// line keeps its end points there).
inline void Header(TLaidOutRecord& r, int format, int type, bool bounds) {
  const Era era = EraOf(format);
  r.U8(13, uint8_t(type));
  if (era == Era::k88) {
    r.U8(12, format == 88 ? 0xFF : 0);
    r.I16(14, -2);
    r.U8(16, 200);
    r.U8(17, 0x21);
    for (int i = 0; i < 6; ++i) r.U8(18 + i, uint8_t(0x31 + i));
    r.I16(24, -3);
    if (bounds)
      for (int i = 0; i < 4; ++i) r.I32(26 + 4 * i, 1000 * (i + 1));
    return;
  }
  r.I32(14, -2);
  // The state word is swapped only in the current layout.
  r.U16(18, 0x0100, era == Era::kCurrent);
  r.I32(20, 200);
  r.U16(24, 0xFFFF);
  if (era == Era::kCurrent) {
    r.U8(40, 0x31);
    r.U8(41, 0x32);
    for (int i = 0; i < 4; ++i) r.U16(42 + 2 * i, uint16_t(0x33 + i));
    r.U8(50, 100);
    r.U8(51, 100);
    r.I32(52, -3);
    if (bounds) r.EmptyRect(56);
    return;
  }
  for (int i = 0; i < 6; ++i) r.U8(32 + i, uint8_t(0x31 + i));
  const long value = era == Era::k101 ? 38 : 40;
  r.I32(value, -3);
  if (bounds)
    for (int i = 0; i < 4; ++i) r.F64(value + 4 + 8 * i, 10.0 * (i + 1));  // reset by the conversion
}

// The current header every converted record has.
inline void TwinHeader(TLaidOutRecord& r, int format, int type, bool bounds) {
  Header(r, 162, type, bounds);
  if (format <= 61) r.U16(24, 0);  // the by-class flags came from the type word's high byte
}

}  // namespace filingtesting
