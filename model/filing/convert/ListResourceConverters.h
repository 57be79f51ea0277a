// Converters of the document's lists of drawing resources read from older
// documents: the dash-style list (node type 30) and the dimension-standard
// list (node type 39). Their items changed more than a header step can
// follow: reals and fixed-point values become doubles, items grow fields and
// names, old marker descriptions become marker records.
//
// The record is swapped once, in the layout its file wrote, when the file
// holds the other byte order. A list whose count claims more items than the
// record holds gives -50 and stays as it was; a list with more items than
// the room an older layout kept for them keeps every item.
#pragma once

#include "model/filing/convert/NodeConversion.h"

int16_t ConvertDashStyleList(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertDimensionStandardList(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

constexpr long kDashItemSize88 = 142;
constexpr long kDashItemSize101 = 258;
constexpr long kDashItemSizeCurrent = 324;
constexpr long kDimensionStandardSize88 = 98;
constexpr long kDimensionStandardSize101 = 146;
constexpr long kDimensionStandardSize146 = 166;
constexpr long kDimensionStandardSizeCurrent = 180;
