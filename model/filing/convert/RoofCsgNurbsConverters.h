// Converters of roofs (node type 83), CSG solids (84) and NURBS surfaces
// (113) read from documents older than the current format.
//
// Each walks its record from the layout of the file's format value up to the
// current layout, swaps it once when the file holds the other byte order,
// and ends in the type's graphic object handler (ConvertThroughHandler),
// whose result is the converter's. A CSG solid whose data fails the check of
// its swap is discarded, and the read goes on.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t ConvertRoofNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertCSGSolidNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertNurbsSurfaceNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

constexpr long kRoofSize88 = 80;
constexpr long kRoofSize101 = 140;
constexpr long kRoofSize111 = 142;
constexpr long kRoofSizeCurrent = 154;
constexpr long kCSGSolidSize61 = 204;
constexpr long kCSGSolidSize88 = 206;
constexpr long kCSGSolidSize101 = 312;  // without its list
constexpr long kCSGSolidListEmptySize = 6;
