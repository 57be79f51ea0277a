#include "model/support/WorksheetCellTable.h"

#include "foundation/memory/ByteAccess.h"
#include "foundation/memory/PortUtilities.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kOffsetMask = 0x00FFFFFF;

// A record's table as offsets from the record's start.
struct TFoundTable {
  long countsAt = 0;
  long tableAt = 0;
  long entries = 0;  // the end entry included
  int32_t columns = 0;
};

bool FindTable(ObjectHandle record, bool oldLayout, long tableOffset, TFoundTable& out) {
  if (!record || !*record) return false;
  const long size = GetHandleSize(record);
  if (size < 14) return false;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(*record);
  TCellTablePlace place;
  if (!CellTablePlaceOf(b[13], oldLayout, place)) return false;
  const long tableAt = tableOffset < 0 ? place.tableAt : tableOffset;
  if (size < place.countsAt + 4) return false;
  const int32_t columns = LoadAt<int16_t>(b, place.countsAt), rows = LoadAt<int16_t>(b, place.countsAt + 2);
  if (columns < 0 || rows < 0) return false;
  const long entries = long(columns + 1) * (rows + 1) + 1;
  if (tableAt > size || (size - tableAt) / 4 < entries) return false;
  out = {place.countsAt, tableAt, entries, columns};
  return true;
}

uint32_t EntryAt(ObjectHandle record, const TFoundTable& t, long index) {
  return LoadAt<uint32_t>(*record, t.tableAt + 4 * index);
}

// The cell's data as an offset from the record's start, and its length;
// false for a cell out of range.
bool CellData(ObjectHandle record, const TFoundTable& t, WorksheetCellRef ref, long& at, int16_t& length) {
  if (!IsWorksheetCellRefInRange(*record + t.countsAt, ref)) return false;
  const long row = ref & 0xFFFF, column = (ref >> 16) & 0xFFFF;
  const long index = row * (t.columns + 1) + column;
  const uint32_t own = EntryAt(record, t, index);
  uint32_t next = 0;
  for (long i = index + 1; i < t.entries; ++i) {
    next = EntryAt(record, t, i);
    if (next & kOffsetMask) break;
  }
  if ((own & kOffsetMask) == 0) {
    at = t.tableAt + long(next & kOffsetMask);
    length = 0;
  } else {
    at = t.tableAt + long(own & kOffsetMask);
    length = int16_t(uint16_t(uint16_t(next) - uint16_t(own)));
  }
  return true;
}

bool Valid(ObjectHandle record, const TFoundTable& t, long at, int16_t length) {
  return length >= 0 && at >= t.tableAt + 4 * t.entries && at + length <= GetHandleSize(record);
}

}  // namespace

bool IsWorksheetCellRefInRange(const void* counts, WorksheetCellRef ref) {
  if (!counts || ref < 0) return false;
  const int32_t columns = LoadAt<int16_t>(counts, 0), rows = LoadAt<int16_t>(counts, 2);
  const int32_t row = int16_t(ref & 0xFFFF), column = (ref >> 16) & 0xFFFF;
  return column <= columns && row >= 0 && row <= rows;
}

void SetCellTableOffset(void* entry, uint32_t offset) {
  const uint32_t old = LoadAt<uint32_t>(entry, 0);
  StoreAt<uint32_t>(entry, 0, (old & ~kOffsetMask) | (offset & kOffsetMask));
}

bool ReplaceHandleBytes(Handle h, long offset, long oldLength, const void* source, long newLength) {
  if (!h || !*h || newLength < 0) return false;
  const long size = GetHandleSize(h);
  offset = std::clamp(offset, 0L, size);
  oldLength = std::clamp(oldLength, 0L, size - offset);
  const long tail = size - offset - oldLength;
  if (newLength > oldLength) {
    SetHandleSize(h, size + newLength - oldLength);
    if (MemError() != noErr) return false;
  }
  unsigned char* b = reinterpret_cast<unsigned char*>(*h);
  std::memmove(b + offset + newLength, b + offset + oldLength, size_t(tail));
  if (source && newLength > 0) std::memmove(b + offset, source, size_t(newLength));
  if (newLength < oldLength) SetHandleSize(h, size - (oldLength - newLength));
  return true;
}

bool CellTablePlaceOf(int nodeType, bool oldLayout, TCellTablePlace& out) {
  if (nodeType == 18) {
    out = oldLayout ? TCellTablePlace{94, 396} : TCellTablePlace{140, 326};
    return true;
  }
  if (nodeType == 60) {
    out = oldLayout ? TCellTablePlace{42, 46} : TCellTablePlace{88, 92};
    return true;
  }
  return false;
}

bool TCellTableAccess::GetTable(ObjectHandle record, long tableOffset, unsigned char** counts,
                                unsigned char** table) const {
  if (counts) *counts = nullptr;
  if (table) *table = nullptr;
  TFoundTable t;
  if (!FindTable(record, oldLayout, tableOffset, t)) return false;
  unsigned char* b = reinterpret_cast<unsigned char*>(*record);
  if (counts) *counts = b + t.countsAt;
  if (table) *table = b + t.tableAt;
  return true;
}

void TCellTableAccess::GetData(ObjectHandle record, WorksheetCellRef ref, unsigned char** data, int16_t* length,
                               long tableOffset) const {
  if (data) *data = nullptr;
  if (length) *length = 0;
  TFoundTable t;
  long at = 0;
  int16_t n = 0;
  if (!FindTable(record, oldLayout, tableOffset, t) || !CellData(record, t, ref, at, n)) return;
  if (at > GetHandleSize(record)) return;
  if (data) *data = reinterpret_cast<unsigned char*>(*record) + at;
  if (length) *length = n;
}

bool TCellTableAccess::IsDataValid(ObjectHandle record, WorksheetCellRef ref, long tableOffset) const {
  TFoundTable t;
  long at = 0;
  int16_t n = 0;
  return FindTable(record, oldLayout, tableOffset, t) && CellData(record, t, ref, at, n) && Valid(record, t, at, n);
}

void TCellTableAccess::CopyData(ObjectHandle record, WorksheetCellRef ref, void* destination, int16_t& length) const {
  TFoundTable t;
  long at = 0;
  int16_t n = 0;
  if (!FindTable(record, oldLayout, -1, t) || !CellData(record, t, ref, at, n)) return;
  if (!destination) return;
  // Data outside the record are none.
  if (!Valid(record, t, at, n)) n = 0;
  length = std::min(length, n);
  if (length > 0) std::memcpy(destination, *record + at, size_t(length));
}

void TCellTableAccess::SetData(ObjectHandle record, WorksheetCellRef ref, const void* source, int16_t length) const {
  TFoundTable t;
  long at = 0;
  int16_t old = 0;
  if (length < 0 || !FindTable(record, oldLayout, -1, t) || !CellData(record, t, ref, at, old)) return;
  if (!Valid(record, t, at, old)) return;
  const long stored = length + (length & 1);
  const long insertion = at - t.tableAt;
  const long change = stored - old;
  THandleStateSaver state;
  state.Save(record);
  HUnlock(record);
  if (ReplaceHandleBytes(record, at, old, nullptr, stored)) {
    unsigned char* b = reinterpret_cast<unsigned char*>(*record);
    if (length > 0 && source) std::memcpy(b + at, source, size_t(length));
    if (stored > length) b[at + length] = 0;
    if (change != 0) {
      // The table stands before the cells: it has not moved within the record.
      const long row = ref & 0xFFFF, column = (ref >> 16) & 0xFFFF;
      const long index = row * (t.columns + 1) + column;
      unsigned char* own = b + t.tableAt + 4 * index;
      if (stored == 0)
        SetCellTableOffset(own, 0);
      else if (old == 0)
        SetCellTableOffset(own, uint32_t(insertion));
      for (long i = index + 1; i < t.entries; ++i) {
        unsigned char* entry = b + t.tableAt + 4 * i;
        const uint32_t offset = LoadAt<uint32_t>(entry, 0) & kOffsetMask;
        if (offset != 0) SetCellTableOffset(entry, uint32_t(long(offset) + change));
      }
    }
  }
  state.Restore();
}

namespace {
constexpr TCellTableAccess kCurrentCells{false};
}  // namespace

void GetWorksheetCellData(ObjectHandle record, WorksheetCellRef ref, unsigned char** data, int16_t* length,
                          long tableOffset) {
  kCurrentCells.GetData(record, ref, data, length, tableOffset);
}

bool IsWorksheetCellDataValid(ObjectHandle record, WorksheetCellRef ref, long tableOffset) {
  return kCurrentCells.IsDataValid(record, ref, tableOffset);
}

void CopyWorksheetCellData(ObjectHandle record, WorksheetCellRef ref, void* destination, int16_t& length) {
  kCurrentCells.CopyData(record, ref, destination, length);
}

void SetWorksheetCellData(ObjectHandle record, WorksheetCellRef ref, const void* source, int16_t length) {
  kCurrentCells.SetData(record, ref, source, length);
}
