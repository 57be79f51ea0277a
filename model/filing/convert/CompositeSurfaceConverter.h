// Converter of composite surface records (node type 114) read from documents
// older than the current layout. The record is a node header followed by the
// surface's section block, at 32 in layouts 101 to 140 and at 40 from 146 on;
// the conversion moves the block behind the current header and brings the
// record into memory order once, when its file holds the other byte order.
#pragma once

#include "model/filing/convert/NodeConversion.h"

#include <cstdint>

// Swaps the section block of a record of layouts 101 to 140 (from 32) and
// then the common header in its base form. `end` is the end of the record. A
// block whose table does not fit before `end` is emptied and not walked
// (false); the header is swapped either way. The caller makes sure the
// block's 6-byte head lies inside the record. Records of the current header
// layout are swapped by the node swap of their type.
bool SwapCompositeSurfaceData140(void* record, int32_t direction, const void* end);

// 0, -50 when the record is too short to hold its header and the head of its
// section block (the record stays as it was), or -108.
int16_t ConvertCompositeSurface(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

constexpr long kCompositeSurfaceData140 = 32;
constexpr long kCompositeSurfaceData = 40;
