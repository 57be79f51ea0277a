// Conversion of four small records read from older documents into the
// current layout:
// - the worksheet placed in the drawing (node type 56): a graphic record
//   whose bounds are converted and moved, not emptied, with a reference
//   word and, from 146 on, a second rectangle at 92 (124 bytes);
// - the print record (node type 112): a kind byte, a print scale and the
//   platform's print data after a data length (22 bytes further on from 146);
// - the attached node of a layer (node type 44, 62 bytes in the current
//   layout), whose run-time fields are cleared on every read;
// - the texture mapping record (node type 91): a mapping kind, a transform
//   and its extents (186 bytes in the current layout).
//
// Each answers 0, -50 for a record too short for its layout (left as it
// was), or -108 when memory runs out.
#pragma once

#include "drawing/printing/PrintRecordNode.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

constexpr int kWorksheetPlacementNode = 56;
constexpr int kLayerAttachmentNode = 44;
constexpr int kMappingNode = 91;

int16_t ConvertWorksheetNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// Layouts up to 140 keep the kind at 32, the print scale (percent) at 36 and
// a 16-bit data length at 112 (up to 111) or a 32-bit one at 110 (122, 140),
// the data from 114; the current layout keeps them at 40, 44, 118 and 122.
// The platform's print data is carried as stored; the data length of the
// oldest layouts widens, print data of kind 3 is reworked, and a print
// scale is derived from an old platform print record (kind 1).
int16_t ConvertPrintRecordNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

int16_t ConvertLayerAttachmentNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// Old mappings of kind 4 become kind 0 with their transform turned a quarter
// turn about its first axis. A null record converts to nothing with 0.
int16_t ConvertMappingNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
