// Conversion of node records read from a native file into the current
// layout, in memory order.
//
// Records of the current format value are only brought into memory order
// when the file holds the other byte order, and have the data that the file
// stores behind a record's block (the characters of a text, the data of a
// picture) split off into a block of its own. Records of older format values
// are refused: their document header conversion answers an error, so no
// record of such a file reaches the record conversion.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

// The byte order of the records being read: set while they are stored in the
// other byte order.
extern uint8_t gSwapOnRead;

// Converts one record. `record` may be replaced (the variable then holds the
// new record). `discard` is set for a record that is to be dropped. 0, or
// -108 when memory runs out, -50 for data that does not fit its record or a
// format value without a conversion.
int16_t ConvertNodeRecord(int formatValue, int type, ObjectHandle* record, bool* discard);

// Converts the document header node; `swap` is the byte-order switch of the
// read, which the conversion of older layouts may change. 0, or -39 when the
// node cannot be converted (a format value other than the current one).
int16_t ConvertDocumentHeader(int formatValue, uint8_t& swap, ObjectHandle record);

// Resizes a node record in place or by moving it; the handle and its lock
// state stay the same. False when memory runs out.
bool ResizeRecord(ObjectHandle record, long size);

// Cuts `count` bytes (rounded up to even) from the end of the record into a
// new block of `count` bytes; `block` receives it (null when count is 0).
// 0, -50 when the record does not hold them, -108 when memory runs out.
int16_t SplitTrailingData(ObjectHandle* record, long count, Handle* block);

// Offsets of the current layouts that the conversion uses.
constexpr long kTextCharCountOffset = 194;   // 16-bit count of 16-bit characters
constexpr long kTextCharBlockOffset = 196;   // handle word of the character block
constexpr long kPictureNodeSize = 208;
constexpr long kPictureDataOffset = 184;     // handle word of the picture data block
