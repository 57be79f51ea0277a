// Test support: the graphic header of a record in the layout of each format
// value, laid out by hand with the same values in every layout, and the
// current header its conversion gives.
#pragma once

#include "model/filing/testing/OldRecordWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// The common node header of a record without graphic attributes in the
// layout of a format value (layouts up to 88: 18 bytes, 101 to 140: 32,
// later: 40), with the same values in every layout, and the current header
// its conversion gives.
inline void NodeHeader(TLaidOutRecord& r, int format, int type) {
  r.U8(13, uint8_t(type));
  if (format <= 88) {
    r.U8(12, format == 88 ? 0xFF : 0);
    r.I16(14, -2);
    r.U8(16, 5);
    r.U8(17, 0x21);
    return;
  }
  r.I32(14, -2);
  r.U16(18, 0x0100, format >= 146);
  r.I32(20, 5);
  r.U16(24, 0xFFFF);
}
inline void TwinNodeHeader(TLaidOutRecord& r, int format, int type) {
  NodeHeader(r, 162, type);
  if (format <= 61) r.U16(24, 0);
}

// Where two byte images first differ, in words for a failure message; empty
// when they are the same.
inline std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  if (got.size() != want.size()) return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i])
      return "byte " + std::to_string(i) + ": " + std::to_string(got[i]) + " instead of " + std::to_string(want[i]);
  return "";
}

}  // namespace filingtesting

namespace filingtesting {

// A small record of a drawing object in the layout of a format value, as a
// file holds it and the converters of lines (2), rectangles (3), polygons (5), arcs (6) and
// polylines (21) read it: two vertices for a polygon, none for a polyline, an
// arc with no flags set.
inline std::vector<uint8_t> OldDrawingRecord(int type, int format, bool bigEndian) {
  const Era era = EraOf(format);
  const long p = PayloadAt(era);
  const int i = era == Era::k88 ? 0 : era == Era::k101 ? 1 : era == Era::k140 ? 2 : 3;
  const long lineSizes[4] = {46, 78, 80, 92}, boxSizes[4] = {42, 74, 76, 136}, arcSizes[4] = {80, 144, 146, 158};
  const long vertex = era == Era::k88 ? 8 : 16;
  long size = 0;
  switch (type) {
    case 2: size = lineSizes[i]; break;
    case 3: size = boxSizes[i]; break;
    case 5: size = p + 4 + 2 * vertex; break;
    case 6: size = arcSizes[i]; break;
    default: size = p + 4; break;
  }
  TLaidOutRecord r(size, bigEndian);
  Header(r, format, type, type != 2 && type != 3);
  // In a file of layout 61 the type is a 16-bit word at 12.
  if (format == 61) {
    r.U8(13, 0);
    r.I16(12, int16_t(type));
  }
  if (type == 5) {
    r.I16(p + 2, 2);
    for (int k = 0; k < 4; ++k) {
      if (era == Era::k88)
        r.I32(p + 4 + 4 * k, 10 * k);
      else
        r.F64(p + 4 + 8 * k, 5.0 * k);
    }
  }
  return r.Bytes();
}

}  // namespace filingtesting
