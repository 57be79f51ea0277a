// The print-record node (node type 112): the document's print settings, with
// the print data of the device they came from kept whole after a fixed part.
// Documents of older layouts embed a 120-byte print record instead; it is
// turned into a print-record node when they are read and rebuilt from one
// when a document is written in an older layout.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

constexpr int kPrintRecordNodeType = 112;
constexpr long kPrintRecordDataOffset = 122;
constexpr long kOldPrintRecordSize = 120;

// Offsets of the fixed part.
enum : long {
  kPrintDataKindOffset = 40,     // byte: 1 when the data is an old print record
  kPrintOrientationOffset = 42,  // 16-bit: 1 when the page is wider than high
  kPrintScaleOffset = 44,        // 16-bit: scale in percent, 1 to 999
  kPrintPaperRectOffset = 46,    // four 32-bit values: top, left, bottom, right
  kPrintPageRectOffset = 62,     // four 32-bit values
  kPrintHorzResOffset = 78,      // 16-bit
  kPrintVertResOffset = 80,      // 16-bit
  kPrintDataLengthOffset = 118,  // 32-bit length of the data from 122
};

// A new print-record node holding `dataLength` bytes of print data (copied
// from `data` when given, else zero); null when memory is short.
ObjectHandle NewPrintRecordNode(long dataLength, const void* data = nullptr);

// Sets the node's fixed part from an old 120-byte print record and keeps the
// record itself as its data. The node must hold 120 data bytes. True.
bool SetPrintNodeFromOldPrintRecord(ObjectHandle node, const uint8_t old[kOldPrintRecordSize]);
// Builds an old print record from the node's fixed part.
void BuildOldPrintRecord(ObjectHandle node, uint8_t out[kOldPrintRecordSize]);
// The node's own old print record when it keeps one, else one built from it.
void GetOldPrintRecord(ObjectHandle node, uint8_t out[kOldPrintRecordSize]);
// Multiplies the page and paper sizes of the node and the two 16-bit values
// at 152 and 154 of a document header (layout 101) by its print scale
// multiplier, the signed byte at 1733, then clears the byte.
void ApplyPrintScaleMultiplier(ObjectHandle node, ObjectHandle header);
