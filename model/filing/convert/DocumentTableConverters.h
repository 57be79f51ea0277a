// Conversion of records that hold document-wide tables rather than drawing
// objects, read from older documents into the current layout: the record
// format (node type 47: a head and field descriptors of 28 bytes), the
// reference-number table (node type 33: one entry per reference number),
// the name table (node type 55: reference number and name), the hatch
// definition (node type 66: a head and n entries of three points and a
// real) and the workgroup reference list (node type 88: entries that own
// data blocks).
// None has a graphic header; only the common node header changes with
// the layout (0..17 up to 88, 0..31 from 101 to 140, 0..39 from 146 on).
//
// A record that does not hold the entries its count names is refused with
// -50 before anything in it changes.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

constexpr int kRecordFormatNode = 47;

// Record format sizes by layout for n descriptors: 24 + 28n (46),
// 26 + 28n (61), 30 + 28n (88), 44 + 28n (101 to 140), 52 + 28n (146 on).
int16_t ConvertRecordFormatNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// Reference-number tables hold n + 1 entries (n the count): 4 bytes from 20
// (up to 88), from 36 (101 to 140), from 44 (146, 147); from 153 on 8 bytes
// from 44, an object word and a flag word.
int16_t ConvertReferenceTableNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// Name tables hold n + 1 entries: 24 bytes from 20 (a 16-bit reference
// number and a name of up to 21 characters) up to 88; 68 bytes (a 32-bit
// reference number and a name of up to 63 characters) from 36 (101 to 140),
// 44 (146, 147) and 52 (153 on). Whatever the layout, the converted table is
// put in order: sorted by name, names that stand twice made unique, entries
// with reference number 0 and a name removed.
int16_t ConvertNameTableNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

constexpr int kHatchNode = 66;

// Hatch definitions hold n entries (n the count): 74 bytes from 24 up to 88
// (reals in 10-byte slots, extended in 61, doubles in 88), 60 bytes from 38
// (101 to 140) and from 48 (146 on).
int16_t ConvertHatchNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

constexpr int kBlockListNode = 88;

// Workgroup reference lists hold n entries (n the count), each with four
// slots of data blocks: 28 bytes from 20 (61, 88; the fourth block holds a
// 16-bit count and names of 22 bytes) and from 34 (101 to 122), 94 bytes
// from 34 (140, a name at 6 and the slots at 70), 112 bytes from 52 (146
// on). The blocks follow the entries in the record as the writer stores
// them: per entry a 32-bit number of slots, then per slot a 32-bit length
// and the block's bytes. The converted record ends with its entries, each
// block a handle in its slot; old names are widened to 64-byte fields. -50
// for a list whose entries or blocks run past the record (nothing changed),
// -108 when memory runs out.
int16_t ConvertBlockTableNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
