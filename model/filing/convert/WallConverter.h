// Converter of straight walls (node type 68) read from older documents, and
// what the wall-like converters share: the conversion of wall entries (the
// joins and breaks a wall carries) between their layouts, the table of the
// fields that left the wall records at the step from 153, and the last wall
// converted.
//
// A wall record is the common node header, a block of fixed wall fields and
// a counted array of wall entries. Every step rebuilds the record from a copy,
// because both the fixed block and the entries grow. Records are untrusted: a
// record shorter than its layout and entry count gives -50 before anything is
// resized; a negative count reads as 0.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <map>

int16_t ConvertWall(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// The four values that left a wall, round wall or default-wall-data record at
// the step from 153: a byte and three 32-bit values. The fill-resource passes
// after the read take them from here.
struct TWallConversionEntry {
  uint8_t byteValue = 0;
  int32_t values[3] = {0, 0, 0};
};
// Keyed by the record's handle; lives for one read (ClearReadConversionTables
// empties it). The conversions only add entries.
extern std::map<ObjectHandle, TWallConversionEntry> gWallConversionTable;
// The wall, round wall or default-wall-data record converted last; the
// records of node type 69 that follow a wall in a file belong to it.
extern ObjectHandle gLastConvertedWall;
// The document header's four 16-bit values at 480 to 486 of the document
// being read, which wall components of older documents take when no wall
// was converted before them; set when the header is converted.
extern int16_t gReadHeaderWallAttributes[4];
void ClearWallConversionTable();

// The layouts of wall entries: their size and where the values of their kind
// start (kinds 1 to 4 carry values: 1 a double and a 32-bit value, 2 and 3 a
// double, 4 two doubles; other kinds none).
struct TWallEntryForm {
  long size;
  long kindValuesAt;
};
constexpr TWallEntryForm kWallEntry88{16, 8};
constexpr TWallEntryForm kWallEntry101{28, 12};
constexpr TWallEntryForm kWallEntry111{32, 16};
constexpr TWallEntryForm kWallEntry153{34, 18};
constexpr TWallEntryForm kWallEntryCurrent{36, 20};

// Converts `count` entries from one form to the next. From the 16-byte form
// positions and lengths are old integers: -1 becomes -1.0, 2147483647 the
// unset value 1e100, any other value is scaled by gOldCoordScale. Fields a
// form adds are 0.
void ConvertWallEntries(void* destination, TWallEntryForm to, const void* source, TWallEntryForm from, long count);

// The entry count of a wall layout, 0 for a negative count, and whether the
// record of `size` bytes holds that many entries from `first`. False for a
// record too short.
bool ReadWallEntryCount(const void* record, long size, long countAt, long first, long entrySize, long* count);

// The size of a layout from 101 to 153 with `count` entries: a wall without
// entries keeps room for one.
inline long WallLayoutSize(long first, long entrySize, long count) {
  return first + entrySize * (count > 0 ? count : 1);
}

// Where each field of a wall or round wall lies in one layout (-1: not
// there): the arc (round walls; its 66-byte block from layout 111 on), the
// 16-bit value before the lengths (round walls), the lengths (nine doubles of
// a wall, five of a round wall), bytes A, B and G, 32-bit values C to F, the
// double H, the 16-bit value I, the entry count and the first entry.
struct TWallFields {
  long start, arc, value, lengths, lengthCount, a, b, c, d, e, f, g, h, i, count, first;
  TWallEntryForm entry;
};

// Checks the record against the layout's entry count: 0 with the count, -50
// for a record too short.
int16_t CheckedWallCount(ObjectHandle record, const TWallFields& layout, long* count);
// Rebuilds a record of `from` in the layout `to` at `newSize` bytes: the bytes
// before `to.start` stay, the fields both layouts have are copied, fields
// only `to` has are 0, the count is `count` and the entries are converted.
// 0, or -108 when memory runs out.
int16_t RelayoutWallRecord(ObjectHandle record, const TWallFields& from, const TWallFields& to, long newSize,
                           long count);
// The step from 140 that walls and round walls share: a negative count is
// written back as 0, and every field from 84 moves up by 12 bytes. 0, -50
// or -108.
int16_t MoveWallFieldsFrom140(ObjectHandle record, const TWallFields& layout140);

// Records the four values that left a record at the step from 153.
void AddWallConversionEntry(ObjectHandle record, uint8_t byteValue, int32_t first, int32_t second, int32_t third);

constexpr long kWallSize88 = 96;
constexpr long kWallSizeCurrent = 190;
