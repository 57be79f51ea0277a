// The counted entry array of a type-83 object: an attached record of type 87
// inside the object's attached record of type 82, holding a 16-bit count at
// offset 40 and 8-byte entries from offset 42 (16-bit kind at 0, 32-bit
// reference number at 4).
//
// Inline only, so that the object model's walks can read it without linking
// the slab and roof code.
#pragma once

#include "model/objects/NodeRecord.h"
#include "model/objects/Walkers.h"

#include <cstdint>

constexpr long kEntryArrayCountOffset = 40;
constexpr long kEntryArrayEntriesOffset = 42;
constexpr long kEntryArrayEntrySize = 8;

// The type-87 record that holds the entries, or null.
inline ObjectHandle GetEntryArrayOfType83(ObjectHandle object) {
  if (GetNodeType(object) != kRoofNode) return nullptr;
  ObjectHandle outer = nullptr;
  if (!FindObjectOfTypeInList(GetNodeAuxList(object), &outer, kRoofEdgeNode)) return nullptr;
  ObjectHandle array = nullptr;
  FindObjectOfTypeInList(GetNodeAuxList(outer), &array, kRoofElementNode);
  return array;
}

// Entries the record really holds: the stored count, cut to the entries that
// fit the block; 0 for a negative count or a record too short for it.
inline int GetEntryArrayCount(ObjectHandle array) {
  int16_t count = 0;
  if (!ReadNodeField(array, kEntryArrayCountOffset, &count) || count <= 0) return 0;
  long room = (GetNodeSize(array) - kEntryArrayEntriesOffset) / kEntryArrayEntrySize;
  return count < room ? count : int(room);
}

inline bool GetEntryArrayEntry(ObjectHandle array, int index, int16_t* kind, int32_t* refNumber) {
  if (index < 0 || index >= GetEntryArrayCount(array)) return false;
  long at = kEntryArrayEntriesOffset + long(index) * kEntryArrayEntrySize;
  int16_t k = 0;
  int32_t r = 0;
  if (!ReadNodeField(array, at, &k) || !ReadNodeField(array, at + 4, &r)) return false;
  if (kind) *kind = k;
  if (refNumber) *refNumber = r;
  return true;
}
