#include "foundation/records/TaggedDataVersions.h"

#include "foundation/memory/ByteAccess.h"
#include "foundation/memory/HandleMemory.h"
#include "model/filing/convert/OldAttributeRecords.h"
#include "modeling/composite/KeyedTable.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kNewElement = kTaggedOverrideElementSize;     // 66
constexpr uint32_t kOldElement = kTaggedOldOverrideElementSize;  // 54

bool IsDroppedType(int type) { return (type >= 9 && type <= 13) || type == 15; }

long RecordSize(Handle record) { return record && *record ? GetHandleByteSize(record) : 0; }

bool IsTaggedRecordNode(Handle record) {
  if (RecordSize(record) < kTaggedRecordEntriesOffset) return false;
  return LoadAt<int8_t>(*record, 13) == 76 && LoadAt<uint32_t>(*record, 40) == kTaggedDataAuxType;
}

// One entry of a record's table, in table order.
struct TEntry {
  uint16_t key = kKeyedTableFree;
  uint32_t offset = 0;  // of the value inside the record
  uint32_t extent = 0;  // bytes of the entry
  int16_t type = 0;
};

// The entries of a record whose table lies inside its block; false otherwise.
bool ReadEntries(const char* r, long size, std::vector<TEntry>& entries, uint32_t& total) {
  if (size < kTaggedRecordEntriesOffset) return false;
  const char* table = r + kTaggedRecordTableOffset;
  const uint16_t n = KeyedTableCount(table);
  total = KeyedTableTotal(table);
  if (kTaggedRecordEntriesOffset + 6ull * n > uint64_t(size)) return false;
  if (uint64_t(kTaggedRecordEntriesOffset) + total > uint64_t(size)) return false;
  if (total < 6ull * n + 6) return false;
  entries.clear();
  for (uint16_t i = 0; i < n; ++i) {
    TEntry e;
    e.key = LoadAt<uint16_t>(table, 6 + 6 * long(i));
    const uint32_t offset = KeyedTableOffset(table, i);
    const uint32_t end = i + 1 < n ? KeyedTableOffset(table, uint16_t(i + 1)) : total;
    if (e.key != kKeyedTableFree && offset >= 6u * n + 6 && end >= offset && end <= total) {
      e.offset = uint32_t(kTaggedRecordEntriesOffset) + offset;
      e.extent = end - offset;
      if (e.extent >= 2) e.type = LoadAt<int16_t>(r, e.offset);
    } else {
      e.key = kKeyedTableFree;  // damaged or free: kept as a free entry
    }
    entries.push_back(e);
  }
  return true;
}

// The element count of a type-4 value when its elements of `element` bytes
// fit its entry; -1 otherwise.
int64_t OverrideCount(const char* r, const TEntry& e, uint32_t element) {
  if (e.type != kTaggedOverrides || e.extent < kTaggedValueElementsOffset) return -1;
  const uint32_t count = LoadAt<uint32_t>(r, e.offset + kTaggedValueCountOffset);
  if (kTaggedValueElementsOffset + uint64_t(count) * element > e.extent) return -1;
  return count;
}

// Old 54-byte element to the current 66-byte one.
void UpgradeElement(const char* old, char* now) {
  std::memcpy(now + 0, old + 0, 4);
  for (int i = 0; i < 4; ++i) StoreAt<int16_t>(now, 4 + 2 * i, int16_t(uint8_t(old[4 + i])));
  StoreAt<uint8_t>(now, 12, 100);
  StoreAt<uint8_t>(now, 13, 100);
  now[14] = old[8];
  now[15] = old[9];
  now[16] = 0;
  now[17] = 0;
  for (int r = 0; r < 2; ++r) {
    const char* o = old + 10 + 8 * r;
    const uint8_t bytes[4] = {uint8_t(o[4]), uint8_t(o[5]), uint8_t(o[7]), uint8_t(o[6])};
    const TOldAttributeRecord record = MakeOldAttributeRecord(LoadAt<int16_t>(o, 0), LoadAt<int16_t>(o, 2), bytes);
    const TAttributeRecord converted = ConvertOldAttributeRecord(record);
    std::memcpy(now + 18 + 10 * r, &converted, sizeof converted);
  }
  std::memcpy(now + 38, old + 26, 28);
}

// Current 66-byte element to the old 54-byte one.
void DowngradeElement(const char* now, char* old) {
  std::memcpy(old + 0, now + 0, 4);
  NarrowOverrideShorts(now + 4, old + 4);
  old[8] = now[14];
  old[9] = now[15];
  // The second attribute record is carried when it alone is marked in use.
  const char* chosen = (uint8_t(now[25]) != 1 && uint8_t(now[35]) == 1) ? now + 28 : now + 18;
  const int16_t index = OldAttributeIndex(LoadAt<uint16_t>(chosen, 0));
  const int16_t second = LoadAt<int16_t>(chosen, 2);
  for (int at : {10, 18}) {
    StoreAt<int16_t>(old, at, index);
    StoreAt<int16_t>(old, at + 2, second);
    old[at + 4] = chosen[4];
  }
  old[16] = now[25];
  old[24] = now[35];
  std::memcpy(old + 26, now + 38, 28);
}

// Rebuilds a record with the type-4 elements resized and the dropped types
// left out. `from`/`to` are the element sizes before and after.
int16_t Rebuild(Handle record, uint32_t from, uint32_t to, void (*convert)(const char*, char*), uint8_t version) {
  const long size = RecordSize(record);
  std::vector<TEntry> entries;
  uint32_t total = 0;
  if (!ReadEntries(*record, size, entries, total)) {
    // A table that does not fit its block reads as empty: only the version changes.
    StoreAt<uint8_t>(*record, kTaggedRecordVersionOffset, version);
    return 0;
  }
  uint64_t c = 0, d = 0;
  for (const TEntry& e : entries) {
    if (e.key == kKeyedTableFree) continue;
    const int64_t count = OverrideCount(*record, e, from);
    if (count >= 0) c += uint64_t(count);
    else if (IsDroppedType(e.type) || e.type == kTaggedOverrides) ++d;  // a damaged type-4 value goes too
  }
  if (c == 0 && d == 0) {
    StoreAt<uint8_t>(*record, kTaggedRecordVersionOffset, version);
    return 0;
  }
  // The copy is taken before the record changes, so a failure leaves it as it was.
  Handle copy = NewHandleChecked(size);
  if (!copy) return -108;
  std::memcpy(*copy, *record, size_t(size));

  // The new table: every entry kept in table order, the dropped ones left out.
  struct TNew {
    const TEntry* entry;
    uint32_t size;
    int64_t count;
  };
  std::vector<TNew> kept;
  uint64_t values = 0;
  for (const TEntry& e : entries) {
    const int64_t count = e.key == kKeyedTableFree ? -1 : OverrideCount(*copy, e, from);
    if (e.key != kKeyedTableFree && count < 0 && (IsDroppedType(e.type) || e.type == kTaggedOverrides)) continue;
    const uint32_t bytes =
        e.key == kKeyedTableFree ? 0 : count >= 0 ? uint32_t(kTaggedValueElementsOffset + uint64_t(count) * to) : e.extent;
    kept.push_back({&e, bytes, count});
    values += bytes;
  }
  const uint64_t newTotal = 6 + 6ull * kept.size() + values;
  const uint64_t newSize = uint64_t(kTaggedRecordOverhead) + newTotal;
  if (newTotal > 0x7FFF0000u || !ResizeLockedHandle(record, long(newSize))) {
    DisposeHandle(copy);
    return -108;
  }
  char* r = *record;
  const char* old = *copy;
  std::memset(r + kTaggedRecordTableOffset, 0, size_t(newSize) - kTaggedRecordTableOffset);
  StoreAt<uint16_t>(r, kTaggedRecordTableOffset, uint16_t(kept.size()));
  StoreAt<uint32_t>(r, kTaggedRecordTableOffset + 2, uint32_t(newTotal));
  uint32_t offset = uint32_t(6 + 6 * kept.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    const TNew& k = kept[i];
    StoreAt<uint16_t>(r, kTaggedRecordEntriesOffset + 6 * long(i), k.entry->key);
    StoreAt<uint32_t>(r, kTaggedRecordEntriesOffset + 6 * long(i) + 2, offset);
    char* value = r + kTaggedRecordEntriesOffset + offset;
    if (k.count >= 0) {
      StoreAt<int16_t>(value, 0, kTaggedOverrides);
      StoreAt<uint32_t>(value, kTaggedValueCountOffset, uint32_t(k.count));
      for (int64_t n = 0; n < k.count; ++n)
        convert(old + k.entry->offset + kTaggedValueElementsOffset + n * from,
                value + kTaggedValueElementsOffset + n * to);
    } else if (k.size) {
      std::memcpy(value, old + k.entry->offset, k.size);
    }
    offset += k.size;
  }
  StoreAt<uint8_t>(r, kTaggedRecordVersionOffset, version);
  DisposeHandle(copy);
  return 0;
}

// Byte-order conversion of one version-0 value (from the other order).
void SwapOldValue(void* value, uint32_t size, uint16_t key, int direction) {
  if (!value || size < 2) return;
  char* v = static_cast<char*>(value);
  SwapBytes16(v);
  const int type = LoadAt<int16_t>(v, 0);
  if (IsDroppedType(type)) return;
  if (type != kTaggedOverrides) {
    SwapBytes16(v);  // the current rules convert the type themselves
    SwapTaggedValue(value, size, key, direction);
    return;
  }
  if (size < kTaggedValueElementsOffset) return;
  SwapBytes32(v + kTaggedValueCountOffset);
  const uint64_t count = LoadAt<uint32_t>(v, kTaggedValueCountOffset);
  const uint64_t fit = (size - kTaggedValueElementsOffset) / kOldElement;
  for (uint64_t i = 0; i < count && i < fit; ++i) {
    char* e = v + kTaggedValueElementsOffset + i * kOldElement;
    SwapBytes32(e);
    for (int at : {10, 12, 18, 20}) SwapBytes16(e + at);
    for (int k = 0; k < 7; ++k) SwapBytes32(e + 26 + 4 * k);
  }
}

}  // namespace

void SwapOldTaggedDataRecord(Handle record) {
  const long size = RecordSize(record);
  if (size < kTaggedRecordEntriesOffset) return;
  char* r = *record;
  const uint8_t flags = LoadAt<uint8_t>(r, kTaggedRecordFlagsOffset);
  if (!(flags & kTaggedRecordSwapPending) || LoadAt<uint8_t>(r, kTaggedRecordVersionOffset) != 0) return;
  SwapBytes32(r + kTaggedRecordTagOffset);
  KeyedTableSwap(r + kTaggedRecordTableOffset, kKeyedTableFromOtherOrder, SwapOldValue, r + size);
  StoreAt<uint8_t>(r, kTaggedRecordFlagsOffset, flags & ~kTaggedRecordSwapPending);
}

int16_t UpgradeTaggedDataRecord(int formatStep, ObjectHandle node) {
  if (formatStep != kTaggedDataUpgradeStep || !IsTaggedRecordNode(node)) return 0;
  if (LoadAt<uint8_t>(*node, kTaggedRecordVersionOffset) != 0) return 0;
  SwapOldTaggedDataRecord(node);
  return Rebuild(node, kOldElement, kNewElement, UpgradeElement, kTaggedRecordCurrentVersion);
}

int16_t DowngradeTaggedDataRecord(Handle record) {
  if (RecordSize(record) < kTaggedRecordEntriesOffset) return 0;
  return Rebuild(record, kNewElement, kOldElement, DowngradeElement, 0);
}

void* NewOldOverrideValue(uint32_t count) {
  const uint64_t size = kTaggedValueElementsOffset + uint64_t(count) * kOldElement;
  if (size > 0x7FFF0000u) return nullptr;
  void* value = std::calloc(1, size_t(size));
  if (!value) {
    SetMemErrorFlag();
    return nullptr;
  }
  StoreAt<int16_t>(value, 0, kTaggedOverrides);
  StoreAt<uint32_t>(value, kTaggedValueCountOffset, count);
  return value;
}

void NarrowOverrideShorts(const void* source, void* target) {
  if (!source || !target) return;
  for (int i = 0; i < 4; ++i) {
    const int16_t v = LoadAt<int16_t>(source, 2 * i);
    StoreAt<uint8_t>(target, i, uint8_t(v < 0 ? 0 : v > 255 ? 255 : v));
  }
}
