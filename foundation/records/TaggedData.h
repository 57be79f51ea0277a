// The tagged data store: small keyed sets of typed values attached to objects.
//
// A tagged data record is an auxiliary record (node type 76) of aux type
// 'DMDT' in an object's attached-record list. Each record belongs to one owner,
// named by a four-character owner tag, and holds a keyed block table of tagged
// values under 16-bit keys. Record layout (offsets from the record's start,
// fields in the byte order of the document that wrote them until converted):
//
//   0   40      node header (object model)
//   40  4       aux type 'DMDT'
//   44  1       layout version: 1 current, 0 older
//   45  1       flags: 0x01 = swap pending (a document of the other byte order)
//   46  4       owner tag
//   50  2       entry count n
//   52  4       data total: 6 + 6n + the sizes of the values
//   56  6n      entries: key (2), offset (4) counted from offset 56
//   56+6n 6     not used
//   62+6n ...   the values back to back; the value of entry i at 56 + offset(i)
//   end 6       not used
//
// A tagged value begins with a 16-bit type code; all types but 2, 3 and 7
// follow it with a 32-bit element count and the packed elements.
//
// Records are outside data (they come from documents): every read checks the
// table and each value against the record's block. A record whose entry array
// or data total passes the end of its block reads as empty; a value that does
// not fit inside its own entry is treated as absent. Pointers into a record
// are valid until its handle is resized or disposed.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstdint>

using ObjectHandle = Handle;

constexpr OSType kTaggedDataAuxType = FourCharCode("DMDT");

// Record offsets.
constexpr long kTaggedRecordVersionOffset = 44;
constexpr long kTaggedRecordFlagsOffset = 45;
constexpr long kTaggedRecordTagOffset = 46;
constexpr long kTaggedRecordTableOffset = 50;
constexpr long kTaggedRecordEntriesOffset = 56;
// Bytes of a record around its table: header to the entries, plus the six
// unused bytes after the values.
constexpr long kTaggedRecordOverhead = 62;
constexpr uint8_t kTaggedRecordSwapPending = 0x01;
constexpr uint8_t kTaggedRecordCurrentVersion = 1;

// Tagged value types.
enum : int16_t {
  kTaggedBytes = 1,
  kTaggedFourBytes = 2,
  kTaggedFixed16 = 3,
  kTaggedOverrides = 4,
  kTaggedPoints = 5,
  kTaggedDoubles = 6,
  kTaggedTransform = 7,
  kTaggedLongs8 = 8,
  kTaggedType9 = 9,
  kTaggedLongPairs = 10,
  kTaggedType11 = 11,
  kTaggedType12 = 12,
  kTaggedShorts = 13,
  kTaggedUnits14 = 14,
  kTaggedLongs15 = 15,
  kTaggedType16 = 16,
  kTaggedLongs17 = 17,
  kTaggedTransforms = 18,
};

// Element sizes of the types with a count; 0 for types without one.
constexpr uint32_t kTaggedOverrideElementSize = 66;
constexpr uint32_t kTaggedPointElementSize = 28;
constexpr uint32_t kTaggedTransformBytes = 96;  // twelve doubles
// Offsets inside a tagged value.
constexpr long kTaggedValueCountOffset = 2;
constexpr long kTaggedValueElementsOffset = 6;

// Type and count of a value (the count is 0 for types without one).
int16_t GetTaggedValueType(const void* value);
uint32_t GetTaggedValueCount(const void* value);
// Bytes per element of a type that has a count; 0 otherwise.
uint32_t TaggedElementSize(int type);
// Size by type and count; 0 for a null value or an unknown type. Sizes that a
// 32-bit data total cannot hold are also answered 0 (such a value cannot be
// stored).
uint32_t TaggedValueSize(const void* value);

// A new zero-filled block (freed with free()) of the value's size with type
// and count set; for type 7 the body is the identity transform and there is no
// count. Types 1, 5, 6, 7, 8, 13, 14, 15, 17 and 18; null for any other type
// or when memory runs out.
void* NewTaggedValue(int type, uint32_t count);
// Makers of the element types whose meaning belongs to the viewport code.
void* NewTaggedValue4(uint32_t count);
void* NewTaggedValue9(uint32_t count);
void* NewTaggedValue10(uint32_t count);
void* NewTaggedValue11(uint32_t count);
void* NewTaggedValue12(uint32_t count);
void* NewTaggedValue16(uint32_t count);

// Lookups on records in place. Each converts a record whose swap-pending flag
// is set before reading it.
Handle FindTaggedDataRecord(ObjectHandle object, OSType ownerTag);
void* GetTaggedDataEntry(ObjectHandle object, OSType ownerTag, uint16_t key);
void* GetTaggedDataRecordEntry(Handle record, uint16_t key);
// As GetTaggedDataRecordEntry, also answering how many bytes from the value's
// start belong to its entry.
void* GetTaggedDataRecordEntryExtent(Handle record, uint16_t key, uint32_t* extent);
OSType GetTaggedDataRecordTag(Handle record);

// Converts a current-layout record whose swap-pending flag is set and clears
// the flag; a record is converted at most once. Older-layout records are left
// to their own conversion.
void SwapTaggedDataRecord(Handle record);

// Converts one tagged value of `size` bytes between byte orders (direction
// as for keyed block tables: 0 from the other order, 1 to it). The body is
// converted only when the whole value fits in `size`.
void SwapTaggedValue(void* value, uint32_t size, uint16_t key, int direction);

// Calls `visit` for every sound value of a record in table order (converting
// the record first when needed). Free entries, values of unknown type and
// values that do not fit their entry are passed over.
using TaggedValueVisitor = void (*)(uint16_t key, const void* value, uint32_t size, void* data);
void ForEachTaggedValue(Handle record, TaggedValueVisitor visit, void* data);
