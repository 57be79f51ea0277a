// Converters of the box-like 2D shapes read from older documents:
// rectangles (node type 3), ovals (4) and rounded rectangles (13). Up to
// layout 140 their geometry was the node's bounding rectangle alone; the
// current layout holds a rotated box (origin, direction, width, height),
// which the conversion builds from the stored bounds.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t ConvertBoxNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertRoundBoxNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

constexpr long kBoxNodeSize = 136;
constexpr long kRoundBoxNodeSize = 152;
