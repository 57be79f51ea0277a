// The converter of text records (node type 10) read from older documents and
// from current ones: it brings the record to the current layout, swaps it
// once when the file holds the other byte order, and splits the characters,
// which a file stores behind the record's arrays, into a block of their own
// whose handle word the record keeps at 196.
//
// Up to format value 140 the characters are bytes and the count at 194
// counts bytes; from 146 on they are 16-bit characters. The converter moves
// the bytes as they are: widening them is the reader's later step.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t ConvertTextNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// The same with the character block already split off in an earlier step
// (null when none is): the steps then leave the characters alone.
int16_t ConvertTextNodeWithBlock(int16_t fileVersion, uint8_t swap, ObjectHandle* record, Handle characters);

// Rebuilds a text of layouts 40 to 61, its characters already split off, in
// the layout of 88: origin, direction and box from the old box, width,
// height, angle and justification, one style run and one item. 0 (also for
// a null handle), -50 for a record that does not hold its layout, -108.
int16_t RebuildPre88TextNode(ObjectHandle record);
