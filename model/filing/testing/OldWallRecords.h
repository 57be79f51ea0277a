// Test support: straight walls (node type 68) and round walls (89) laid out
// by hand in the layout of each format value, in either byte order, with the
// same values in every layout, and the current record each converts to.
//
// The wall carries four entries: kind 1 (a length and a 32-bit value), kind 4
// (two lengths), kind 7 (no values; its position the old unset value) and
// kind 2 (one length). Layouts before 101 hold old integers that the
// conversion scales by 0.5; fields a layout does not have yet are 0 in the
// current record.
#pragma once

#include "drawing/curves/ArcGeometry.h"
#include "model/filing/convert/GeometryConverters.h"
#include "model/filing/testing/OldGraphicRecords.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace filingtesting {

constexpr double kWallScale = 0.5;

// Where the fields of a wall layout lie (-1: not in the layout). `ints`: the
// lengths are 32-bit integers and C, D, E 16-bit values (layouts up to 88).
struct TOldWallLayout {
  long arc, value, lengths, a, b, c, d, e, f, g, h, i, j, count, first, entry;
  bool ints;
};

inline TOldWallLayout OldWallLayout(bool round, int format) {
  if (!round) {
    if (format <= 61) return {-1, -1, 50, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 86, 88, 16, true};
    if (format == 88) return {-1, -1, 50, 86, 87, 88, 90, 92, -1, -1, -1, -1, -1, 94, 96, 16, true};
    if (format == 101) return {-1, -1, 82, 154, 155, 156, 160, 164, -1, -1, -1, -1, -1, 168, 170, 28, false};
    if (format <= 122) return {-1, -1, 84, 156, 157, 158, 162, 166, -1, -1, -1, -1, -1, 170, 172, 32, false};
    if (format == 140) return {-1, -1, 84, 156, 157, 158, 162, 166, 170, 174, 176, -1, -1, 184, 186, 32, false};
    if (format <= 147) return {-1, -1, 96, 168, 169, 170, 174, 178, 182, 186, 188, -1, -1, 196, 198, 32, false};
    if (format == 153) return {-1, -1, 96, 168, 169, 170, 174, 178, 182, 186, 188, 196, -1, 198, 200, 34, false};
    return {-1, -1, 96, -1, 168, -1, -1, -1, 170, 174, 176, 184, 186, 188, 190, 36, false};
  }
  if (format <= 88) return {50, 84, 86, 106, 107, 108, 110, 112, -1, -1, -1, -1, -1, 114, 116, 16, true};
  if (format == 101) return {82, 148, 150, 190, 191, 192, 196, 200, -1, -1, -1, -1, -1, 204, 206, 28, false};
  if (format <= 122) return {84, 150, 152, 192, 193, 194, 198, 202, -1, -1, -1, -1, -1, 206, 208, 32, false};
  if (format == 140) return {84, 150, 152, 192, 193, 194, 198, 202, 206, 210, 212, -1, -1, 220, 222, 32, false};
  if (format <= 147) return {96, 162, 164, 204, 205, 206, 210, 214, 218, 222, 224, -1, -1, 232, 234, 32, false};
  if (format == 153) return {96, 162, 164, 204, 205, 206, 210, 214, 218, 222, 224, 232, -1, 234, 236, 34, false};
  return {96, 162, 164, -1, -1, -1, -1, -1, 204, 208, 210, 218, 220, 222, 224, 36, false};
}

struct TWallEntryValues {
  int32_t position;  // old integer; -1 and 2147483647 are kept as -1.0 and 1e100
  uint8_t kind;
  int32_t first, second;
};
inline const TWallEntryValues kWallEntries[4] = {
    {100, 1, 40, -3}, {-1, 4, 60, 80}, {2147483647, 7, 999, 998}, {0, 2, 10, 0}};

inline double WallLength(int32_t v) { return v * kWallScale; }
inline double WallPosition(int32_t v) { return v == -1 ? -1.0 : v == 2147483647 ? 1e100 : WallLength(v); }

// The arc of the round walls: a quarter circle of radius 50 about the origin,
// as the conversion builds it from the oldest layout.
inline ArcGeometry OldWallArc() {
  return BuildOldArc(kArcValid, WorldPt(50, 0), WorldPt(0, 50), WorldPt(0, 0), 0.0, 90.0);
}

inline void WallEntry(TLaidOutRecord& r, long at, long size, const TWallEntryValues& v, int format) {
  r.U16(at + (size == 16 ? 4 : 8), 0x0A0B, false);  // a word no layout swaps
  r.U8(at + (size == 16 ? 6 : 10), v.kind);
  r.U8(at + (size == 16 ? 7 : 11), 0x44);
  if (size == 16) {
    r.I32(at, v.position);
    r.I32(at + 8, v.first);
    if (v.kind == 1) r.I16(at + 12, int16_t(v.second));
    if (v.kind == 4 || v.kind == 7) r.I32(at + 12, v.second);
    return;
  }
  r.F64(at, WallPosition(v.position));
  const long values = size == 28 ? 12 : size == 32 ? 16 : size == 34 ? 18 : 20;
  if (size >= 32 && format >= 111) r.I32(at + 12, 0x01020304);
  if (size >= 34 && format >= 153) r.U16(at + 16, 0x0506);
  if (size >= 36 && format >= 162) r.U16(at + 18, 0x0708);
  switch (v.kind) {
    case 1:
      r.F64(at + values, WallLength(v.first));
      r.I32(at + values + 8, v.second);
      break;
    case 2: case 3:
      r.F64(at + values, WallLength(v.first));
      break;
    case 4:
      r.F64(at + values, WallLength(v.first));
      r.F64(at + values + 8, WallLength(v.second));
      break;
    default:
      break;
  }
}

// The arc in the layout's form: old integers and fixed angles, the separate
// fields of 101, or the 66-byte block.
inline void WallArc(TLaidOutRecord& r, const TOldWallLayout& l, int format) {
  const ArcGeometry arc = OldWallArc();
  if (l.ints) {
    r.U16(l.arc, kArcValid);
    const int32_t points[6] = {0, 100, 100, 0, 0, 0};  // start, end direction, centre (y, x)
    for (int k = 0; k < 6; ++k) r.I32(l.arc + 2 + 4 * k, points[k]);
    r.I32(l.arc + 26, 0x00010000);
    r.I32(l.arc + 30, 0x005A0000);
    return;
  }
  unsigned char block[kArcGeometryStoredSize];
  arc.Store(block);
  const long points = format == 101 ? l.arc + 2 : l.arc;
  for (int k = 0; k < 8; ++k) {
    double v;
    std::memcpy(&v, block + 8 * k, 8);
    r.F64(points + 8 * k, v);
  }
  r.U16(format == 101 ? l.arc : l.arc + 64, arc.fFlags);
}

// A wall (or round wall) as a file of `format` holds it.
inline std::vector<uint8_t> OldWallRecord(bool round, int format, bool bigEndian, int entries = 4) {
  const TOldWallLayout l = OldWallLayout(round, format);
  const long n = entries;
  const long roomFor = format >= 101 && format <= 153 && n == 0 ? 1 : n;
  TLaidOutRecord r(l.first + l.entry * roomFor, bigEndian);
  Header(r, format, round ? 89 : 68, true);
  // Two words after the graphic header that no older layout swaps; the
  // current one swaps them as the child-list links they are today.
  for (int k = 0; k < 8; ++k) r.U8(PayloadAt(EraOf(format)) + k, uint8_t(0xA1 + k));
  if (format >= 162) {
    r.U32(88, 0xA4A3A2A1);
    r.U32(92, 0xA8A7A6A5);
  }
  if (round) {
    WallArc(r, l, format);
    r.U16(l.value, 0x0C0D, false);
  }
  const int lengths = round ? 5 : 9;
  const int32_t values[9] = {10, -20, 30, 40, 50, 60, 70, 80, 90};
  for (int k = 0; k < lengths; ++k) {
    if (l.ints)
      r.I32(l.lengths + 4 * k, values[k]);
    else
      r.F64(l.lengths + 8 * k, WallLength(values[k]));
  }
  if (l.a >= 0) r.U8(l.a, 0x11);
  if (l.b >= 0) r.U8(l.b, 0x22);
  const int32_t cde[3] = {-5, 300, -7000};
  const long cdeAt[3] = {l.c, l.d, l.e};
  for (int k = 0; k < 3; ++k) {
    if (cdeAt[k] < 0) continue;
    if (l.ints)
      r.I16(cdeAt[k], int16_t(cde[k]));
    else
      r.I32(cdeAt[k], cde[k]);
  }
  if (l.f >= 0) r.I32(l.f, 0x12345678);
  if (l.g >= 0) r.U8(l.g, 0x33);
  if (l.h >= 0) r.F64(l.h, 2.25);
  if (l.i >= 0) r.U16(l.i, 0x0102);
  if (l.j >= 0) r.U16(l.j, 0x0304);
  r.I16(l.count, int16_t(n));
  for (long k = 0; k < n; ++k) WallEntry(r, l.first + l.entry * k, l.entry, kWallEntries[k], format);
  return r.Bytes();
}

// The current record a wall of `format` converts to.
inline std::vector<uint8_t> CurrentWallTwin(bool round, int format, int entries = 4) {
  const TOldWallLayout l = OldWallLayout(round, 162);
  TLaidOutRecord r(l.first + l.entry * entries, false);
  TwinHeader(r, format, round ? 89 : 68, true);
  for (int k = 0; k < 8; ++k) r.U8(88 + k, uint8_t(0xA1 + k));
  if (round) {
    WallArc(r, l, 162);
    r.U16(l.value, 0x0C0D, false);
  }
  const int lengths = round ? 5 : 9;
  const int32_t values[9] = {10, -20, 30, 40, 50, 60, 70, 80, 90};
  for (int k = 0; k < lengths; ++k) r.F64(l.lengths + 8 * k, WallLength(values[k]));
  // Byte B went at the step from 146; a round wall's B leaves at 153.
  if (!round && format >= 153) r.U8(l.b, 0x22);
  if (format >= 140) {
    r.I32(l.f, 0x12345678);
    r.U8(l.g, 0x33);
    r.F64(l.h, 2.25);
  }
  if (format >= 153) r.U16(l.i, 0x0102);
  if (format >= 162) r.U16(l.j, 0x0304);
  r.I16(l.count, int16_t(entries));
  for (long k = 0; k < entries; ++k) WallEntry(r, l.first + l.entry * k, l.entry, kWallEntries[k], format);
  return r.Bytes();
}

}  // namespace filingtesting
