// Converters of the solid primitives (node type 95), boundary
// representations (85), NURBS curves (111) and lights (81) read from older
// documents.
//
// Each walks its record from the layout of the file's format value up to the
// current layout and byte-swaps it once, in the layout it was written in,
// when the file holds the other byte order. Solids, boundary representations
// and NURBS curves end in their graphic object handler (through
// ConvertThroughHandler), which swaps what is left to swap in the current
// layout; its result is the converter's. A light swaps itself and drops the
// list entries that its kind does not use.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t ConvertSolidNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertBoundaryRepNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertNurbsCurveNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertLightNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// Sizes of the light layouts without list entries, and of a solid's fixed
// part before its parameters.
constexpr long kLightSize88 = 130;
constexpr long kLightSize101 = 204;
constexpr long kLightSize111 = 206;
constexpr long kLightSize140 = 336;
constexpr long kLightSizeCurrent = 348;
constexpr long kSolidFixedSize88 = 120;
constexpr long kSolidFixedSize101 = 226;
constexpr long kSolidFixedSize140 = 228;
constexpr long kSolidFixedSizeCurrent = 240;
