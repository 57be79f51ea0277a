// Converters of 3D polygons (node type 25), meshes (40) and the index lists
// of node type 41 read from older documents: containers whose group prefix
// is followed by a counted array (3D vertices, mesh vertices with a 16-bit
// value each, 16-bit values).
//
// Each converts its prefix with the group conversion once per step and
// swaps the record once, in the layout it was written in, when the file
// holds the other byte order. A negative vertex count is damage (-50); an
// index list without values, or one whose length does not match its count
// when it must be swapped, is discarded.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t Convert3DPolygonNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertMeshNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertIndexList41Node(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
