// Conversion of layer records (node type 31) read from older documents into
// the current 692-byte layout. A layer is a container: the group prefix,
// then the layer's own fields (name, lengths, a transform, rectangles, a
// light block and, from layout 122 on, values taken over from the document
// header). Layouts 61 and 88 keep lengths as 32-bit integers and are rebuilt
// field by field.
//
// Record lengths: 330 (61, 88), 540 (101), 546 (111), 596 (122), 616 (140),
// 692 (146 on).
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

// Brings a layer from the layout of `fileVersion` to the current one. The
// step from 111 takes default values from the document header node of the
// current document window (zeros when there is none). Whatever the version,
// the state bits 0x3F of the 16-bit value at 214 and the 32-bit value at 230
// are reset. 0, -108 when memory runs out, -50 for a record too short for
// its layout.
int16_t ConvertLayer(int16_t fileVersion, uint8_t swap, ObjectHandle record);
int16_t ConvertLayerNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// The step from layout 88 to 101.
int16_t ConvertLayerFrom88(uint8_t swap, ObjectHandle record);

// Fields of the document header node the step from 111 reads.
constexpr long kLayerDefaultsHeaderEnd = 1896;
