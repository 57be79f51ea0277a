// Keyed block tables: a compact table of variable-length data blocks, each
// found by a 16-bit key, laid out for storage inside a record.
//
// Layout, at the table's address (fields in the byte order of the machine
// unless a swap is under way):
//   0   entry count n (16-bit)
//   2   data total (32-bit)
//   6   n entries: key (16-bit), offset (32-bit)
// Entry i's data lies at table + 6 + offset(i) and runs to the next entry's
// offset, the last entry's to the data total. A free entry has key 0xFFFF.
// Fields are read and written byte-wise, so the table may lie at any address.
//
// The functions trust the table's shape (the caller checks the count and the
// total against the block that holds the table) but check every index
// against the entry count.
#pragma once

#include <cstdint>

constexpr uint16_t kKeyedTableFree = 0xFFFF;
constexpr uint16_t kKeyedTableNoIndex = 0xFFFF;
constexpr uint32_t kKeyedTableHeaderSize = 6;
constexpr uint32_t kKeyedTableEntrySize = 6;

uint16_t KeyedTableCount(const void* table);
uint32_t KeyedTableTotal(const void* table);

// Sets the count to n, the total to 6n + 6 and every entry to a free entry
// whose offset is 6n + 6.
void KeyedTableInit(void* table, uint16_t n);

// Gives the first free entry the key, with the current data total as its
// offset; false when no entry is free.
bool KeyedTableClaim(void* table, uint16_t key);

// Index of the first entry with the key; kKeyedTableNoIndex when none.
uint16_t KeyedTableFind(const void* table, uint16_t key);

// Address of entry index (its key field); null for kKeyedTableNoIndex or an
// index past the count.
void* KeyedTableEntry(void* table, uint16_t index);

// Offset of entry index; the data total for kKeyedTableNoIndex (or an index
// past the count).
uint32_t KeyedTableOffset(const void* table, uint16_t index);

// Offset of the end of entry index's data: the next entry's offset, the data
// total for the last entry and for kKeyedTableNoIndex.
uint32_t KeyedTableEntryEnd(const void* table, uint16_t index);

// Inserts length bytes at a position inside entry index's data, moving the
// data behind it up and adding length to the offsets of the later entries and
// to the total. Nothing happens for kKeyedTableNoIndex or a position past the
// entry's end. The block must already have room for the grown data.
void KeyedTableInsertBytes(void* table, uint16_t index, uint32_t position, const void* src, uint32_t length);

// Appends length bytes at the end of the key's data, first claiming a free
// entry when the key is absent (nothing happens when none is free).
void KeyedTableAppend(void* table, uint16_t key, const void* src, uint32_t length);

// Byte-order conversion of a table and its blocks.
enum : int { kKeyedTableFromOtherOrder = 0, kKeyedTableToOtherOrder = 1 };
// Called for each entry whose data lies inside the block, with the entry's
// data in its current order; converts the data in place.
using KeyedTableConverter = void (*)(void* data, uint32_t size, uint16_t key, int direction);

// Reverses the count and the total; when the entry array does not end at or
// below `end`, sets count and total to 0 and answers false. Otherwise reverses
// every entry's key and offset and calls the converter for each entry whose
// data lies after the entry array and entirely below `end` (every entry when
// `end` is null). Direction kKeyedTableFromOtherOrder reads the table after
// reversing it, kKeyedTableToOtherOrder before.
bool KeyedTableSwap(void* table, int direction, KeyedTableConverter converter, const void* end);

// Reverse the bytes of a 16-, 32- or 64-bit field in place (any alignment).
void SwapBytes16(void* p);
void SwapBytes32(void* p);
void SwapBytes64(void* p);
