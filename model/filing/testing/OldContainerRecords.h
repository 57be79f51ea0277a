// Test support: the container prefix (header, child links, bounding cube)
// of a record in the layout of each format value, and the current prefix its
// conversion gives: the same header, the links as they stood and the empty
// cube.
#pragma once

#include "model/filing/testing/OldGraphicRecords.h"

#include <cfloat>
#include <cstdint>

namespace filingtesting {

constexpr uint32_t kFirstLink = 0x11223344, kLastLink = 0x55667788;

inline long LinksAt(Era era) { return era == Era::k88 ? 42 : era == Era::k101 ? 74 : era == Era::k140 ? 76 : 88; }
inline long CubeAt(Era era) { return era == Era::k88 ? 50 : era == Era::k101 ? 82 : era == Era::k140 ? 84 : 96; }
inline long PrefixSize(Era era) { return era == Era::k88 ? 74 : era == Era::k101 ? 130 : era == Era::k140 ? 132 : 144; }

// A container prefix in a record of `size` bytes in the layout of `format`:
// the header, the child links (as they stand, never swapped) and a cube with
// values that the conversion empties (when the record holds one).
inline TLaidOutRecord OldPrefix(int type, int format, bool bigEndian, long size) {
  const Era era = EraOf(format);
  TLaidOutRecord r(size, bigEndian);
  Header(r, format, type, true);
  r.U32(LinksAt(era), kFirstLink, false);
  r.U32(LinksAt(era) + 4, kLastLink, false);
  for (int i = 0; i < 6 && CubeAt(era) + 48 <= size; ++i) {
    if (era == Era::k88)
      r.I32(CubeAt(era) + 4 * i, 7 * (i + 1));
    else
      r.F64(CubeAt(era) + 8 * i, 7.0 * (i + 1));
  }
  return r;
}

// The current prefix a converted record has, in a record of `size` bytes;
// `cube` as the file held it (a record that no step of the group conversion
// touched) or empty.
inline TLaidOutRecord TwinPrefix(int type, int format, long size, bool keptCube = false) {
  TLaidOutRecord r(size, false);
  TwinHeader(r, format, type, true);
  r.U32(88, kFirstLink, false);
  r.U32(92, kLastLink, false);
  for (int i = 0; i < 6; ++i) r.F64(96 + 8 * i, keptCube ? 7.0 * (i + 1) : i < 3 ? -DBL_MAX : DBL_MAX);
  return r;
}

// The old integer transform used by the fixtures: the identity with the
// translation (t, 2t, 3t) in old units; as doubles the identity with that
// translation at the fixtures' coordinate scale of one half.
inline void OldTransformAt(TLaidOutRecord& r, long at, int32_t t = 100) {
  for (int i = 0; i < 9; ++i) r.I32(at + 4 * i, i % 4 == 0 ? 0x40000000 : 0);
  for (int i = 0; i < 3; ++i) r.I32(at + 36 + 4 * i, t * (i + 1));
}
inline void TransformAt(TLaidOutRecord& r, long at, int32_t t = 100) {
  for (int i = 0; i < 9; ++i) r.F64(at + 8 * i, i % 4 == 0 ? 1.0 : 0.0);
  for (int i = 0; i < 3; ++i) r.F64(at + 72 + 8 * i, 0.5 * t * (i + 1));
}

}  // namespace filingtesting
