// The render record of a drawing object: a 64-byte auxiliary record (node
// type 76) of aux type 'RDDT' in the object's attached-record list, kind
// 'rdnt' at 46, three 32-bit values at 50, 54 and 58 and a flag byte at 62.
// A polygon drawn for a rendered viewport keeps in it the design-layer
// viewports it belongs to (the first two values) and a drawing setting (the
// flag byte). Records of version 0 are 62 bytes and have no flag byte.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstdint>

using ObjectHandle = Handle;

constexpr OSType kRenderRecordAuxType = FourCharCode("RDDT");
constexpr OSType kRenderRecordKind = FourCharCode("rdnt");
constexpr uint32_t kRenderRecordSize = 64;
constexpr long kRenderRecordKindOffset = 46;
constexpr long kRenderRecordFirstOffset = 50;
constexpr long kRenderRecordSecondOffset = 54;
constexpr long kRenderRecordThirdOffset = 58;
constexpr long kRenderRecordFlagOffset = 62;

// The first 'RDDT' record of the object of kind 'rdnt'; each record passed
// that is still in the other byte order is brought into this machine's
// order (kind and values) first. Null when none.
ObjectHandle FindRDDTRecord(ObjectHandle object);
// Finds the record or makes one and writes the values, the kind and the
// flag byte (version 1, this machine's byte order). False for a null object
// or when the record cannot be made.
bool SetRDDTRecord(ObjectHandle object, int32_t first, int32_t second, int32_t third, uint8_t flag);
