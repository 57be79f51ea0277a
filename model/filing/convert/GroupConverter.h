// Conversion of group records (node type 11) read from older documents, and
// of the prefix that every container-like record shares with a group: the
// common node header and a bounding cube, followed in some types by a
// transform (extrudes, sweeps) or a rectangle (plug-in objects). The
// converters of those types run these steps once per version step for their
// prefix and convert their own fields around them.
//
// The bounding cube is a cache: every record that passes step 140 or a later
// one of the group conversion ends with the empty cube.
//
// Prefix layouts: header 0-49 and six 32-bit integers at 50 (61, 88; 74
// bytes), header 0-81 and six doubles at 82 (101; 130), header 0-83 and the
// cube at 84 (111 to 140; 132), header 0-95 and the cube at 96 (146 on; 144).
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

// Converter of node type 11 and base step of the container prefixes. From
// the step of `fileVersion` on: a record of exactly the base layout is grown
// and carried through every later step; a longer (derived) record gets only
// the step of the version given, except that step 140 and the final part
// always run on. 0, -108 when growing fails, -50 for a record too short for
// its layout.
int16_t ConvertGroupRecord(int16_t fileVersion, uint8_t swap, ObjectHandle record);
int16_t ConvertGroupNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// One step (88, 101 or 140) of the group-with-transform prefix: the
// transform of twelve 32-bit integers at 74 (88) becomes twelve doubles at
// 130, then moves to 132 (101) and 144 (140). The caller has grown the
// record. Other values do nothing.
int16_t ConvertGroupTransformStep(int16_t fileVersion, uint8_t swap, ObjectHandle record);

// One step (88, 101 or 140) of the group-with-rectangle prefix: the old
// rectangle of four 32-bit integers at 74 (y, x, y, x) becomes a WorldRect
// at 130, then moves to 132 (101) and 144 (140). The caller has swapped and
// grown the record. Other values do nothing.
int16_t ConvertGroupRectStep(int16_t fileVersion, uint8_t swap, ObjectHandle record);

// Step 140 of a derived record whose prefix has already moved into place:
// the group step with a clear swap argument, then, when `pendingSwap` is set
// (the record is swapped in the current layout later), the bytes that step
// wrote in memory order (the colour indices, the empty bounds and cube) put
// into the other byte order, so that the later swap brings them back.
int16_t ConvertGroupStep140(uint8_t pendingSwap, ObjectHandle record);

// Converter of node type 65, a container with the common node header alone
// (82 bytes in 101, 84 in 111 to 140, 96 from 146 on).
int16_t ConvertType65Record(int16_t fileVersion, uint8_t swap, ObjectHandle record);
int16_t ConvertType65Node(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// Byte-swaps the four 16-bit values at 42 to 49 when `swap` is set.
void SwapShortQuad42(ObjectHandle record, uint8_t swap);

// Writes the empty cube (high values -max, low values +max) at `at`,
// byte-reversed when `reversed`.
void WriteEmptyCube(void* at, bool reversed);

constexpr long kGroupPrefixSize = 144;
constexpr long kContainerCubeOffset = 96;
