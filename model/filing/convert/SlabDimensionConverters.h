// Converters of slabs (node type 71) and dimensions (63) read from older
// documents.
//
// Both are fixed-size records. Layouts up to 88 hold 32-bit integer
// coordinates after a 50-byte header; the step to 101 rebuilds them as
// doubles, and the later steps follow the growth of the common node header.
// A dimension also gains two empty texts in layout 140 and a default marker
// record in the current layout. The record is swapped once, in the layout
// its file wrote, when the file holds the other byte order.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t ConvertSlabNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertDimensionNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

constexpr long kSlabSize61 = 102;
constexpr long kSlabSize88 = 104;
constexpr long kSlabSize101 = 186;
constexpr long kSlabSize111 = 188;
constexpr long kSlabSizeCurrent = 200;
constexpr long kDimensionSize88 = 222;
constexpr long kDimensionSize101 = 382;
constexpr long kDimensionSize111 = 384;
constexpr long kDimensionSize140 = 456;
constexpr long kDimensionSize146 = 468;
constexpr long kDimensionSizeCurrent = 516;
