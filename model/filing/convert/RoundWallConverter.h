// Converter of round walls (node type 89) read from documents before the
// current format; round walls of current documents go through their handler.
// A round wall is a straight wall's field set with an arc in front: its steps,
// entries, conversion table and last-wall handle are those of the straight
// wall (WallConverter.h). The arc of the oldest layouts (integer points and
// fixed-point angles) is rebuilt through the arc geometry.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t ConvertRoundWall(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

constexpr long kRoundWallSize88 = 116;
constexpr long kRoundWallSizeCurrent = 224;
