#include "foundation/records/TaggedData.h"

#include "foundation/memory/ByteAccess.h"

#include "foundation/memory/HandleMemory.h"
#include "modeling/composite/KeyedTable.h"
#include "sdk/callbacks/ObjectListCallbacks.h"

#include <cstdlib>
#include <cstring>

namespace {

// Largest value size: the record's 32-bit data total must still hold the
// value, its table and the record around it.
constexpr uint64_t kMaxTaggedValueSize = 0x7FFF0000u;

// How the fields of one element (or of the fixed body) are converted between
// byte orders: widths of the fields at each offset; 1 marks a byte that stays.
struct FieldRun {
  uint8_t offset;
  uint8_t width;  // 2, 4 or 8
  uint8_t repeat;
};

struct TypeInfo {
  uint32_t elementSize;  // 0: no count
  uint32_t fixedSize;    // size of a type without a count
  FieldRun runs[6];      // fields of an element, or of the fixed body
};

const TypeInfo* InfoOf(int type) {
  static const TypeInfo kTypes[19] = {
      /* 0 */ {0, 0, {}},
      /* 1 bytes */ {1, 0, {}},
      /* 2 four bytes after the type, not converted */ {0, 6, {}},
      /* 3 fixed body: a 32-bit value, four 16-bit values, a 32-bit value */
      {0, 18, {{2, 4, 1}, {6, 2, 4}, {14, 4, 1}}},
      /* 4 override element */
      {66, 0, {{0, 4, 1}, {4, 2, 4}, {18, 2, 2}, {26, 2, 1}, {28, 2, 2}, {36, 2, 1}}},
      /* 5 point: x, y, z, flag word, value */ {28, 0, {{0, 8, 3}, {24, 2, 2}}},
      /* 6 doubles */ {8, 0, {{0, 8, 1}}},
      /* 7 transform at offset 2 */ {0, 102, {{2, 8, 12}}},
      /* 8 */ {4, 0, {{0, 4, 1}}},
      /* 9 */ {22, 0, {{0, 4, 1}, {4, 8, 1}, {12, 2, 5}}},
      /* 10 */ {8, 0, {{0, 4, 2}}},
      /* 11: the two bytes at 4 and 5 stay */ {56, 0, {{0, 4, 1}, {6, 8, 6}, {54, 2, 1}}},
      /* 12 */ {6, 0, {{0, 4, 1}}},
      /* 13 */ {2, 0, {{0, 2, 1}}},
      /* 14 two-byte units, not converted */ {2, 0, {}},
      /* 15 */ {4, 0, {{0, 4, 1}}},
      /* 16: two bytes stay, then five 16-bit values */ {12, 0, {{2, 2, 5}}},
      /* 17 */ {4, 0, {{0, 4, 1}}},
      /* 18 transforms */ {96, 0, {{0, 8, 12}}},
  };
  if (type < 1 || type > 18) return nullptr;
  return &kTypes[type];
}

// The seven 32-bit values at the end of an override element are one more run;
// kept apart so the table above stays six runs wide.
constexpr FieldRun kOverrideTail = {38, 4, 7};

void SwapField(char* p, uint8_t width) {
  if (width == 2)
    SwapBytes16(p);
  else if (width == 4)
    SwapBytes32(p);
  else if (width == 8)
    SwapBytes64(p);
}

void SwapRuns(char* base, const FieldRun* runs, size_t n) {
  for (size_t r = 0; r < n; ++r) {
    const FieldRun& run = runs[r];
    if (!run.width) continue;
    for (unsigned i = 0; i < run.repeat; ++i) SwapField(base + run.offset + i * run.width, run.width);
  }
}

uint64_t SizeOf(int type, uint32_t count) {
  const TypeInfo* info = InfoOf(type);
  if (!info) return 0;
  uint64_t size = info->elementSize ? kTaggedValueElementsOffset + uint64_t(info->elementSize) * count : info->fixedSize;
  return size > kMaxTaggedValueSize ? 0 : size;
}

void* MakeValue(int type, uint32_t count) {
  uint64_t size = SizeOf(type, count);
  if (!size) return nullptr;
  void* value = std::calloc(1, size);
  if (!value) {
    SetMemErrorFlag();
    return nullptr;
  }
  StoreAt<int16_t>(value, 0, static_cast<int16_t>(type));
  if (type == kTaggedTransform) {
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::memcpy(static_cast<char*>(value) + 2, identity, sizeof identity);
  } else if (InfoOf(type)->elementSize) {
    StoreAt<uint32_t>(value, kTaggedValueCountOffset, count);
  }
  return value;
}

// ---------------------------------------------------------------------------
// Records.

long RecordSize(Handle record) { return record && *record ? GetHandleByteSize(record) : 0; }

bool IsTaggedRecordNode(Handle record) {
  // Node type 76 at offset 13, aux type at 40, and room for the table header.
  if (RecordSize(record) < kTaggedRecordEntriesOffset) return false;
  return LoadAt<int8_t>(*record, 13) == 76 && LoadAt<uint32_t>(*record, 40) == kTaggedDataAuxType;
}

// Converts a record whose swap-pending flag is set and clears the flag.
// Lookups convert by the current layout whatever the version byte says (the
// document reader upgrades older records before anything looks them up);
// the explicit conversion leaves older records to their own conversion.
void ConvertRecord(Handle record, bool anyVersion) {
  long size = RecordSize(record);
  if (size < kTaggedRecordEntriesOffset) return;
  char* r = *record;
  uint8_t flags = LoadAt<uint8_t>(r, kTaggedRecordFlagsOffset);
  if (!(flags & kTaggedRecordSwapPending)) return;
  if (!anyVersion && LoadAt<uint8_t>(r, kTaggedRecordVersionOffset) == 0) return;
  SwapBytes32(r + kTaggedRecordTagOffset);
  KeyedTableSwap(r + kTaggedRecordTableOffset, kKeyedTableFromOtherOrder, SwapTaggedValue, r + size);
  StoreAt<uint8_t>(r, kTaggedRecordFlagsOffset, flags & ~kTaggedRecordSwapPending);
}

void ConvertIfPending(Handle record) { ConvertRecord(record, true); }

// The record's table when its entry array and its data lie inside the block.
struct TableView {
  char* table = nullptr;  // at record offset 50
  uint16_t count = 0;
  uint32_t total = 0;
};

bool ReadTable(Handle record, TableView* view) {
  long size = RecordSize(record);
  if (size < kTaggedRecordEntriesOffset) return false;
  char* table = *record + kTaggedRecordTableOffset;
  uint16_t n = KeyedTableCount(table);
  uint32_t total = KeyedTableTotal(table);
  uint64_t arrayEnd = kTaggedRecordEntriesOffset + 6ull * n;
  if (arrayEnd > uint64_t(size)) return false;
  if (uint64_t(kTaggedRecordEntriesOffset) + total > uint64_t(size)) return false;
  if (total < 6ull * n + 6) return false;
  *view = {table, n, total};
  return true;
}

// The value of entry i when it lies inside the record's data and fits in its
// entry; its extent is the entry's size.
const char* ValueAt(const TableView& t, uint16_t i, uint16_t* key, uint32_t* extent) {
  *key = LoadAt<uint16_t>(t.table, 6 + 6 * long(i));
  if (*key == kKeyedTableFree) return nullptr;
  uint32_t offset = KeyedTableOffset(t.table, i);
  uint32_t end = i + 1 < t.count ? KeyedTableOffset(t.table, uint16_t(i + 1)) : t.total;
  if (offset < 6u * t.count + 6 || end < offset || end > t.total) return nullptr;
  uint32_t room = end - offset;
  const char* value = t.table + 6 + offset;
  if (room < 2) return nullptr;
  const TypeInfo* info = InfoOf(LoadAt<int16_t>(value, 0));
  if (!info) return nullptr;
  if (info->elementSize && room < kTaggedValueElementsOffset) return nullptr;
  uint32_t size = TaggedValueSize(value);
  if (!size || size > room) return nullptr;
  *extent = room;
  return value;
}

}  // namespace

int16_t GetTaggedValueType(const void* value) { return value ? LoadAt<int16_t>(value, 0) : 0; }

uint32_t GetTaggedValueCount(const void* value) {
  const TypeInfo* info = InfoOf(GetTaggedValueType(value));
  return info && info->elementSize ? LoadAt<uint32_t>(value, kTaggedValueCountOffset) : 0;
}

uint32_t TaggedElementSize(int type) {
  const TypeInfo* info = InfoOf(type);
  return info ? info->elementSize : 0;
}

uint32_t TaggedValueSize(const void* value) {
  if (!value) return 0;
  return static_cast<uint32_t>(SizeOf(GetTaggedValueType(value), GetTaggedValueCount(value)));
}

void* NewTaggedValue(int type, uint32_t count) {
  switch (type) {
    case kTaggedBytes:
    case kTaggedPoints:
    case kTaggedDoubles:
    case kTaggedTransform:
    case kTaggedLongs8:
    case kTaggedShorts:
    case kTaggedUnits14:
    case kTaggedLongs15:
    case kTaggedLongs17:
    case kTaggedTransforms:
      return MakeValue(type, count);
    default:
      return nullptr;
  }
}

void* NewTaggedValue4(uint32_t count) { return MakeValue(kTaggedOverrides, count); }
void* NewTaggedValue9(uint32_t count) { return MakeValue(kTaggedType9, count); }
void* NewTaggedValue10(uint32_t count) { return MakeValue(kTaggedLongPairs, count); }
void* NewTaggedValue11(uint32_t count) { return MakeValue(kTaggedType11, count); }
void* NewTaggedValue12(uint32_t count) { return MakeValue(kTaggedType12, count); }
void* NewTaggedValue16(uint32_t count) { return MakeValue(kTaggedType16, count); }

void SwapTaggedValue(void* value, uint32_t size, uint16_t /*key*/, int direction) {
  if (!value || size < 2) return;
  char* v = static_cast<char*>(value);
  bool fromOther = direction == kKeyedTableFromOtherOrder;
  if (fromOther) SwapBytes16(v);
  int type = LoadAt<int16_t>(v, 0);
  if (!fromOther) SwapBytes16(v);
  const TypeInfo* info = InfoOf(type);
  if (!info) return;
  if (!info->elementSize) {
    if (size >= info->fixedSize) SwapRuns(v, info->runs, 6);
    return;
  }
  if (size < kTaggedValueElementsOffset) return;
  if (fromOther) SwapBytes32(v + kTaggedValueCountOffset);
  uint32_t count = LoadAt<uint32_t>(v, kTaggedValueCountOffset);
  if (!fromOther) SwapBytes32(v + kTaggedValueCountOffset);
  uint64_t full = SizeOf(type, count);
  if (!full || full > size) return;
  char* element = v + kTaggedValueElementsOffset;
  for (uint32_t i = 0; i < count; ++i, element += info->elementSize) {
    SwapRuns(element, info->runs, 6);
    if (type == kTaggedOverrides) SwapRuns(element, &kOverrideTail, 1);
  }
}

void SwapTaggedDataRecord(Handle record) { ConvertRecord(record, false); }

Handle FindTaggedDataRecord(ObjectHandle object, OSType ownerTag) {
  if (!object) return nullptr;
  for (Handle r = CB_FindTaggedAuxData(object, kTaggedDataAuxType); r;
       r = FindNextTaggedAuxData(CB_NextObject(r), kTaggedDataAuxType)) {
    if (!IsTaggedRecordNode(r)) continue;
    ConvertIfPending(r);
    if (LoadAt<uint32_t>(*r, kTaggedRecordTagOffset) == ownerTag) return r;
  }
  return nullptr;
}

void* GetTaggedDataRecordEntryExtent(Handle record, uint16_t key, uint32_t* extent) {
  if (!IsTaggedRecordNode(record)) return nullptr;
  ConvertIfPending(record);
  TableView t;
  if (!ReadTable(record, &t)) return nullptr;
  for (uint16_t i = 0; i < t.count; ++i) {
    uint16_t k;
    uint32_t room;
    if (LoadAt<uint16_t>(t.table, 6 + 6 * long(i)) != key) continue;
    const char* value = ValueAt(t, i, &k, &room);
    if (!value) return nullptr;  // the key's first entry is damaged
    if (extent) *extent = room;
    return const_cast<char*>(value);
  }
  return nullptr;
}

void* GetTaggedDataRecordEntry(Handle record, uint16_t key) {
  return GetTaggedDataRecordEntryExtent(record, key, nullptr);
}

void* GetTaggedDataEntry(ObjectHandle object, OSType ownerTag, uint16_t key) {
  return GetTaggedDataRecordEntry(FindTaggedDataRecord(object, ownerTag), key);
}

OSType GetTaggedDataRecordTag(Handle record) {
  if (!IsTaggedRecordNode(record)) return 0;
  ConvertIfPending(record);
  return LoadAt<uint32_t>(*record, kTaggedRecordTagOffset);
}

void ForEachTaggedValue(Handle record, TaggedValueVisitor visit, void* data) {
  if (!visit || !IsTaggedRecordNode(record)) return;
  ConvertIfPending(record);
  TableView t;
  if (!ReadTable(record, &t)) return;
  for (uint16_t i = 0; i < t.count; ++i) {
    uint16_t key;
    uint32_t room;
    const char* value = ValueAt(t, i, &key, &room);
    if (value) visit(key, value, TaggedValueSize(value), data);
  }
}
