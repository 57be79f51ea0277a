// Boolean object properties with a registry index of 16 or more are kept as
// records in the object's attached-record list: one 54-byte auxiliary record
// (node type 76) of aux type 'TFDT' per property that is set, with the
// property id (32-bit) at offset 46 and the category (32-bit) at offset 50.
// The record's presence means the property is set.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstdint>

using ObjectHandle = Handle;

constexpr OSType kBooleanPropertyAuxType = FourCharCode("TFDT");
constexpr uint32_t kBooleanPropertyRecordSize = 54;
constexpr long kBooleanPropertyIdOffset = 46;
constexpr long kBooleanPropertyCategoryOffset = 50;

// The first 'TFDT' record of the object whose id and category both match;
// with id 0 the first 'TFDT' record whatever it holds. Null when none.
ObjectHandle FindTFDTRecord(ObjectHandle object, int32_t propertyId, int32_t category);
// True when it created the record; false when a matching record already
// existed, for a null object, or when the record could not be made.
bool SetTFDTFlag(ObjectHandle object, int32_t propertyId, int32_t category);
// True after deleting the matching record (no undo step); false when there is
// none.
bool ClearTFDTFlag(ObjectHandle object, int32_t propertyId, int32_t category);
bool HasTFDTFlag(ObjectHandle object, int32_t propertyId, int32_t category);
