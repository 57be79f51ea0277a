// Converters of the placed objects read from older documents: the symbol
// instance (node type 15), which carries a placement transform, the
// reference number of its definition and a scale, and the layer link (29),
// which carries a transform and the reference number of the linked layer.
//
// Layouts up to 88 hold the transform as an old integer transform; it becomes
// a transform of doubles at the step to 101. The record is swapped once, in
// the layout its file wrote, when the file holds the other byte order, so the
// empty bounds the later steps write are in memory order from the start.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t ConvertSymbolNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertLayerLinkNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
// Pictures (22) of layouts 40 to 140 get the current 208-byte node with their
// data in a block of its own, named at 184; the node in `*record` is replaced.
int16_t ConvertPictureNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

constexpr long kSymbolSize88 = 108;
constexpr long kSymbolSize101 = 188;
constexpr long kSymbolSize111 = 190;
constexpr long kSymbolSize146 = 202;
constexpr long kSymbolSizeCurrent = 228;
constexpr long kLayerLinkSize88 = 98;
constexpr long kLayerLinkSize101 = 180;
constexpr long kLayerLinkSize111 = 182;
constexpr long kLayerLinkSizeCurrent = 194;
