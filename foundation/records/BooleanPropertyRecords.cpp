#include "foundation/records/BooleanPropertyRecords.h"

#include "model/objects/NodeRecord.h"
#include "sdk/callbacks/ObjectListCallbacks.h"
#include "sdk/callbacks/ShapeTransformCallbacks.h"

namespace {

// A record read from a document may be shorter than its family's size: one
// that cannot hold both fields matches nothing.
bool RecordMatches(ObjectHandle record, int32_t propertyId, int32_t category) {
  int32_t id = 0, cat = 0;
  if (!ReadNodeField(record, kBooleanPropertyIdOffset, &id) ||
      !ReadNodeField(record, kBooleanPropertyCategoryOffset, &cat))
    return false;
  return propertyId == 0 || (id == propertyId && cat == category);
}

}  // namespace

ObjectHandle FindTFDTRecord(ObjectHandle object, int32_t propertyId, int32_t category) {
  if (!object) return nullptr;
  for (ObjectHandle r = CB_FindTaggedAuxData(object, kBooleanPropertyAuxType); r;
       r = FindNextTaggedAuxData(GetNodeNext(r), kBooleanPropertyAuxType)) {
    if (RecordMatches(r, propertyId, category)) return r;
  }
  return nullptr;
}

bool SetTFDTFlag(ObjectHandle object, int32_t propertyId, int32_t category) {
  if (!object || FindTFDTRecord(object, propertyId, category)) return false;
  ObjectHandle record = NewAuxRecord(object, kBooleanPropertyAuxType, kBooleanPropertyRecordSize);
  if (!record) return false;
  WriteNodeField(record, kBooleanPropertyIdOffset, propertyId);
  WriteNodeField(record, kBooleanPropertyCategoryOffset, category);
  return true;
}

bool ClearTFDTFlag(ObjectHandle object, int32_t propertyId, int32_t category) {
  ObjectHandle record = FindTFDTRecord(object, propertyId, category);
  if (!record) return false;
  CB_DeleteObject(record, false);
  return true;
}

bool HasTFDTFlag(ObjectHandle object, int32_t propertyId, int32_t category) {
  return FindTFDTRecord(object, propertyId, category) != nullptr;
}
