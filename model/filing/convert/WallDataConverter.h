// Converter of the wall-data records (node types 107 and 127; 127 is the
// document's default-wall data, the values new walls start from). They exist
// from format 140 on and carry the short node header. At the step from 153
// four values leave the record for the wall conversion table
// (WallConverter.h); a default-wall-data record becomes the last converted
// wall.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t ConvertWallData(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

constexpr long kWallDataSize140 = 106;
constexpr long kWallDataSize146 = 118;
constexpr long kWallDataSize153 = 120;
constexpr long kWallDataSizeCurrent = 118;
