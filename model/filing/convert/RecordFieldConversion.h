// Byte order and reals of the data fields of records (node type 48), which
// their record format (node type 47) describes field by field. The format's
// field descriptors belong to the plug-in subsystem, which installs the
// lookup at start-up; without it no field is touched.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

struct TRecordFieldHooks {
  // The type of field `index` (1 to n) of a record format and the offset of
  // its value in a record of that format; false when the format has no such
  // field.
  bool (*fieldOfFormat)(ObjectHandle format, int16_t index, int16_t* type, long* valueOffset) = nullptr;
  // The size in bytes of a value of a field type.
  long (*fieldTypeSize)(int16_t type) = nullptr;
};
TRecordFieldHooks& RecordFieldHooks();

// Swaps the data fields of a record by its format: 32-bit for field types 1
// and 16; doubles for 3, 7, 10, 11, 20, 21, 22; two 16-bit values for 4, 5,
// 8, 9, 14, 18, 19; two 32-bit values for 17. Nothing unless the format is a
// node of type 47 with at least one field; fields whose value lies outside
// the record are left alone. In direction 1 the 32-bit format reference at
// 40 of the record is swapped last.
void SwapRecordFields(ObjectHandle record, int32_t direction, ObjectHandle format);

// The reals of a record's fields of layouts up to 61: type 3 converted; types
// 7, 10 and 11 converted and scaled by the double just below 0.0001. Nothing
// unless the format is of type 47, has a field and the record holds its last
// field.
void ConvertRecordFieldReals(ObjectHandle record, ObjectHandle format, bool wantDouble, bool machineOrder);
