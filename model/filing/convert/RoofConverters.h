// Converters of the records that hold a roof's definition, read from older
// documents: the roof edge node (node type 82: roof attributes and the
// outline edges) and the roof element node (node type 87: dormers and
// skylights). Layouts up to 88 keep coordinates as 32-bit integers and
// shorter entries; later layouts add the eave member values and the hip-top
// gable cut of each edge. Records of files from 146 on are in the current
// layout and are only swapped, through their handlers.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t ConvertRoofEdgeNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertRoofElementNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// Current layouts: edges of 58 bytes from 178 (count at 124), elements of
// 134 bytes from 106 (count at 104).
constexpr long kRoofEdgeFixedSize = 178;
constexpr long kRoofEdgeEntrySize = 58;
constexpr long kRoofElementFixedSize = 106;
