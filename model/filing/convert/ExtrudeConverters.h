// Converters of extrudes and multiple extrudes (node types 24 and 38), sweeps
// (34) and the container of node type 51 read from older documents.
//
// Extrudes and sweeps are a group with a transform followed by a short,
// fixed tail; each step grows the record, places the tail's fields and runs
// the step of the group-with-transform prefix. The container of type 51 has
// a rectangle of four 16-bit values where other headers have their bounds.
// Each converter swaps its record once, in the layout it was written in,
// when the file holds the other byte order.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t ConvertExtrudeNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertSweepNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertType51Node(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

constexpr long kExtrudeSize61 = 132;
constexpr long kExtrudeSize88 = 134;
constexpr long kExtrudeSize101 = 248;
constexpr long kExtrudeSize111 = 252;
constexpr long kExtrudeSizeCurrent = 264;
constexpr long kSweepSize88 = 168;
constexpr long kSweepSize101 = 280;
constexpr long kSweepSize111 = 284;
constexpr long kSweepSizeCurrent = 296;
constexpr long kType51Size88 = 52;
constexpr long kType51Size101 = 84;
constexpr long kType51Size111 = 86;
constexpr long kType51SizeCurrent = 98;
