// Converters of two container records read from older documents, which move
// their own data behind the container prefix of a group: the symbol
// definition (node type 16: the prefix, then a 138-byte definition block
// opening with a 16-bit flags word) and the plug-in object (node type 86:
// the prefix with a bounding rectangle, a 32-bit value, a transform and the
// fields later layouts added). Plug-in objects of current files go through
// their handler instead.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t ConvertSymbolDefinition(int16_t fileVersion, uint8_t swap, ObjectHandle record);
int16_t ConvertSymbolDefinitionNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// A plug-in object record of the 140 layout longer than its 266 bytes keeps
// the bytes after 264 from offset 280 on: the record grows by 16 bytes, to
// at least 292.
int16_t ConvertPluginObject(int16_t fileVersion, uint8_t swap, ObjectHandle record);
int16_t ConvertPluginObjectNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

constexpr long kSymbolDefinitionSize = 282;
constexpr long kSymbolDefinitionFlagsOffset = 144;
constexpr long kPluginObjectSize = 292;
