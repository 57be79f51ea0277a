// Small steps that the converters of older node layouts share: access to a
// record's bytes, growing it with zeroed bytes or opening room inside it, the
// one swap of a record in the layout of its file, and a temporary copy of a
// record that a rebuilding step works from.
#pragma once

#include "foundation/memory/ByteAccess.h"
#include "model/objects/NodeRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// The results of a converter step besides 0.
constexpr int16_t kConvertDamaged = -50;  // the record does not hold what its layout names
constexpr int16_t kConvertNoMemory = -108;

inline unsigned char* RecordBytes(ObjectHandle record) { return reinterpret_cast<unsigned char*>(*record); }
long RecordSize(ObjectHandle record);

// The items a 16-bit count at `countAt` names (none for a negative count),
// the count read in memory order, or -1 when the record does not hold that
// many items of `stride` bytes from `first`.
long CountedItems(ObjectHandle record, long countAt, long first, long stride, uint8_t swap);

// Resizes the record to `size`; bytes added beyond the old end are 0. False
// when memory runs out (the record keeps its size).
bool ResizeRecordZeroed(ObjectHandle record, long size);

// Opens `count` zeroed bytes at `at`, moving the bytes from `at` to the end
// up. False when memory runs out or the record is shorter than `at`.
bool InsertRecordBytes(ObjectHandle record, long at, long count);

// When `swap` is set, swaps the record in the layout of node type `type` and
// format value `format` (the swap tables) and clears it. With `stateWords`
// (a record a file held in the current layout) the state and link words are
// swapped too, which the tables leave to the current layout's swap; older
// layouts keep them as they stand. 0, or -50 when the record does not hold
// its layout.
int16_t SwapRecordLayoutOnce(uint8_t& swap, ObjectHandle record, int type, int format, bool stateWords = false);

// A copy of a record's first bytes, disposed of when the copy goes out of
// scope. `Valid()` is false when memory ran out.
class TRecordCopy {
 public:
  TRecordCopy(ObjectHandle record, long bytes);
  ~TRecordCopy();
  TRecordCopy(const TRecordCopy&) = delete;
  TRecordCopy& operator=(const TRecordCopy&) = delete;
  bool Valid() const { return fCopy != nullptr; }
  const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(*fCopy); }
  long Size() const { return fSize; }

 private:
  Handle fCopy = nullptr;
  long fSize = 0;
};

// Rebuilds the record at `size` from a copy of it: the bytes from 32 on are
// cleared and `build` writes the new layout from the copy.
template <class BuildFn>
int16_t RebuildRecord(ObjectHandle r, long size, BuildFn build) {
  TRecordCopy copy(r, RecordSize(r));
  if (!copy.Valid()) return kConvertNoMemory;
  if (!ResizeRecordZeroed(r, size)) return kConvertNoMemory;
  std::memset(RecordBytes(r) + 32, 0, size_t(std::max(0L, size - 32)));
  build(copy.Bytes(), RecordBytes(r));
  return 0;
}
