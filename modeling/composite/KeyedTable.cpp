#include "modeling/composite/KeyedTable.h"

#include "foundation/memory/ByteAccess.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

uint32_t EntryAt(uint16_t index) { return kKeyedTableHeaderSize + kKeyedTableEntrySize * uint32_t(index); }
uint16_t KeyOf(const void* table, uint16_t index) { return LoadAt<uint16_t>(table, EntryAt(index)); }
uint32_t RawOffset(const void* table, uint16_t index) { return LoadAt<uint32_t>(table, EntryAt(index) + 2); }

}  // namespace

uint16_t KeyedTableCount(const void* table) { return LoadAt<uint16_t>(table, 0); }
uint32_t KeyedTableTotal(const void* table) { return LoadAt<uint32_t>(table, 2); }

void KeyedTableInit(void* table, uint16_t n) {
  uint32_t start = kKeyedTableHeaderSize + kKeyedTableEntrySize * uint32_t(n);
  StoreAt<uint16_t>(table, 0, n);
  StoreAt<uint32_t>(table, 2, start);
  for (uint16_t i = 0; i < n; ++i) {
    StoreAt<uint16_t>(table, EntryAt(i), kKeyedTableFree);
    StoreAt<uint32_t>(table, EntryAt(i) + 2, start);
  }
}

bool KeyedTableClaim(void* table, uint16_t key) {
  uint16_t index = KeyedTableFind(table, kKeyedTableFree);
  if (index == kKeyedTableNoIndex) return false;
  StoreAt<uint16_t>(table, EntryAt(index), key);
  StoreAt<uint32_t>(table, EntryAt(index) + 2, KeyedTableTotal(table));
  return true;
}

uint16_t KeyedTableFind(const void* table, uint16_t key) {
  uint16_t n = KeyedTableCount(table);
  for (uint16_t i = 0; i < n; ++i)
    if (KeyOf(table, i) == key) return i;
  return kKeyedTableNoIndex;
}

void* KeyedTableEntry(void* table, uint16_t index) {
  if (index == kKeyedTableNoIndex || index >= KeyedTableCount(table)) return nullptr;
  return static_cast<char*>(table) + EntryAt(index);
}

uint32_t KeyedTableOffset(const void* table, uint16_t index) {
  if (index == kKeyedTableNoIndex || index >= KeyedTableCount(table)) return KeyedTableTotal(table);
  return RawOffset(table, index);
}

uint32_t KeyedTableEntryEnd(const void* table, uint16_t index) {
  uint16_t n = KeyedTableCount(table);
  if (index == kKeyedTableNoIndex || index + 1 >= n) return KeyedTableTotal(table);
  return RawOffset(table, uint16_t(index + 1));
}

void KeyedTableInsertBytes(void* table, uint16_t index, uint32_t position, const void* src, uint32_t length) {
  uint16_t n = KeyedTableCount(table);
  if (index == kKeyedTableNoIndex || index >= n) return;
  uint32_t offset = RawOffset(table, index);
  uint32_t end = KeyedTableEntryEnd(table, index);
  if (end < offset || position > end - offset) return;
  uint32_t total = KeyedTableTotal(table);
  uint32_t at = offset + position;
  char* data = static_cast<char*>(table) + kKeyedTableHeaderSize;
  if (total > at) std::memmove(data + at + length, data + at, total - at);
  if (length && src) std::memmove(data + at, src, length);
  for (uint16_t i = uint16_t(index + 1); i < n; ++i) StoreAt<uint32_t>(table, EntryAt(i) + 2, RawOffset(table, i) + length);
  StoreAt<uint32_t>(table, 2, total + length);
}

void KeyedTableAppend(void* table, uint16_t key, const void* src, uint32_t length) {
  uint16_t index = KeyedTableFind(table, key);
  if (index == kKeyedTableNoIndex) {
    if (!KeyedTableClaim(table, key)) return;
    index = KeyedTableFind(table, key);
  }
  KeyedTableInsertBytes(table, index, KeyedTableEntryEnd(table, index) - KeyedTableOffset(table, index), src, length);
}

bool KeyedTableSwap(void* table, int direction, KeyedTableConverter converter, const void* end) {
  char* base = static_cast<char*>(table);
  bool fromOther = direction == kKeyedTableFromOtherOrder;
  if (fromOther) {
    SwapBytes16(base);
    SwapBytes32(base + 2);
  }
  uint16_t n = KeyedTableCount(table);
  uint32_t total = KeyedTableTotal(table);
  uint64_t arrayEnd = EntryAt(n);
  uint64_t room = end ? uint64_t(static_cast<const char*>(end) - base) : UINT64_MAX;
  if (end && (static_cast<const char*>(end) < base || arrayEnd > room)) {
    StoreAt<uint16_t>(table, 0, 0);
    StoreAt<uint32_t>(table, 2, 0);
    return false;
  }
  if (!fromOther) {
    SwapBytes16(base);
    SwapBytes32(base + 2);
  }

  struct Block {
    uint16_t key;
    uint32_t offset;
  };
  std::vector<Block> blocks(n);
  for (uint16_t i = 0; i < n; ++i) {
    char* entry = base + EntryAt(i);
    if (!fromOther) blocks[i] = {LoadAt<uint16_t>(entry, 0), LoadAt<uint32_t>(entry, 2)};
    SwapBytes16(entry);
    SwapBytes32(entry + 2);
    if (fromOther) blocks[i] = {LoadAt<uint16_t>(entry, 0), LoadAt<uint32_t>(entry, 2)};
  }
  if (!converter) return true;
  for (uint16_t i = 0; i < n; ++i) {
    uint64_t offset = blocks[i].offset;
    uint64_t stop = i + 1 < n ? blocks[i + 1].offset : total;
    if (stop < offset) continue;
    uint64_t first = kKeyedTableHeaderSize + offset;
    uint64_t last = kKeyedTableHeaderSize + stop;
    if (first < arrayEnd || last > room) continue;
    converter(base + first, uint32_t(stop - offset), blocks[i].key, direction);
  }
  return true;
}

void SwapBytes16(void* p) { ReverseBytes(p, 2); }
void SwapBytes32(void* p) { ReverseBytes(p, 4); }
void SwapBytes64(void* p) { ReverseBytes(p, 8); }
