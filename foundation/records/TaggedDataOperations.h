// Operations on the tagged data store offered to plug-ins: whole values made
// and removed through an access object (replace mode), single elements read
// and written in the record in place, and the point list of plug-in objects.
//
// Element access reads the stored value in the layout of the type the caller
// names; the bound is the stored count, and no element is ever reached that
// lies past the value's own entry in the record. All return false for a null
// object.
#pragma once

#include "foundation/records/TaggedData.h"

#include <cstdint>

// Owner tag and key of the point list of plug-in objects.
constexpr OSType kPointDataOwnerTag = FourCharCode("ptd_");
constexpr uint16_t kPointDataKey = 1;
// Flag-word bits of a point element.
constexpr uint16_t kPointFirstFlag = 0x200;
constexpr uint16_t kPointSecondFlag = 0x100;

// Removes the key, then stores NewTaggedValue (type, count) under it. When the
// type cannot be made the key stays removed and the result is false.
bool CreateTaggedDataValue(ObjectHandle object, OSType ownerTag, int type, uint16_t key, uint32_t count);

// A pointer to element `index` of the stored value: types 1, 6, 8, 13, 15, 17
// and 18 with 0 <= index < count; type 7 with index 0 (the transform). For
// type 14 the answer is true when the value exists and `out` is left alone
// (its memory-only word is read with GetTaggedDataAddress).
bool GetTaggedDataElement(ObjectHandle object, OSType ownerTag, int type, uint16_t key, long index, void** out);

// The element count for types 1, 6, 8, 13, 15, 17 and 18, 1 for type 7.
// Other types or a missing value: false and 0.
bool GetTaggedDataCount(ObjectHandle object, OSType ownerTag, int type, uint16_t key, uint32_t* outCount);

// Copies one element into the stored value in place: types 1, 5, 6, 8, 13,
// 15, 17 and 18 with 0 <= index < count; type 7 with index 0 (96 bytes).
// Type 14 keeps the given address in memory only (GetTaggedDataAddress) and
// writes zeros where the address used to be stored (value offset 10 to 13);
// false when the value is too short for that.
bool SetTaggedDataElement(ObjectHandle object, OSType ownerTag, int type, uint16_t key, long index,
                          const void* element);

// The address last given to SetTaggedDataElement for a type-14 value of the
// object, owner tag and key; null when none. Never stored in a document.
void* GetTaggedDataAddress(ObjectHandle object, OSType ownerTag, uint16_t key);

// False when the key is absent; otherwise removes it and writes back.
bool RemoveTaggedDataValue(ObjectHandle object, OSType ownerTag, int type, uint16_t key);

// False when the object has no record with the tag; otherwise deletes it.
bool RemoveTaggedDataContainer(ObjectHandle object, OSType ownerTag);

// Fills one point of a point list: the point comes preset to
// (1e100, 1e100, 1e100), the flags to false and the value to 0.
using PointDataCallback = void (*)(void* context, long index, double point[3], bool* firstFlag, bool* secondFlag,
                                   int16_t* value, void* userData);

// Makes the point list (type 5, key 1 of 'ptd_') with `count` points, then
// asks the callback for each point in index order and stores it.
bool CreatePointDataList(ObjectHandle object, uint32_t count, PointDataCallback callback, void* userData,
                         void* context);
bool RemovePointDataList(ObjectHandle object);
bool SetPointDataElement(ObjectHandle object, long index, const double point[3], bool firstFlag, bool secondFlag,
                         int16_t value);
