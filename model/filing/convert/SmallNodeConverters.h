// Converters of the small auxiliary and resource records read from older
// documents: the end-of-list node (node type 0), the 2D locus (17) and the
// records of types 42 (grid of 3D points), 45, 48 (record), 79 (pattern
// table), 49, 58, 59, 61, 62, 74, 75, 77, 80, 90,
// 93, 97, 109, 110 (constraint), 115, 123, 124, 125 (line markers), 126 and
// 128.
//
// Each walks its record from the layout of the file's format value up to the
// current layout, one format step after the other: the record grows to the
// step's size, its fields move, and the common header step of the layout
// runs. The record is swapped once, in the layout its file wrote, when the
// file holds the other byte order; later steps work in memory order. A record
// shorter than its layout, or whose counts claim more than it holds, gives
// -50 and stays as it was; a failed growth or copy gives -108.
#pragma once

#include "model/filing/convert/NodeConversion.h"

// The converter of a node type of this family, or null.
TNodeConverter SmallNodeConverter(int typeCode);

// What the conversion of the pattern table (node type 79) asks of the
// drawing subsystem, which installs it at start-up: pattern `index` (0 to
// 35) of the program's default table as 8 bytes. Left null, the patterns an
// older table does not list are blank.
struct TSmallNodeHooks {
  void (*defaultPattern)(int16_t index, unsigned char out[8]) = nullptr;
};
TSmallNodeHooks& SmallNodeHooks();

// The pattern table of the later layouts: 36 patterns of 8 bytes.
constexpr long kPatternTableSize = 288;
