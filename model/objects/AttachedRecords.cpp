#include "model/objects/AttachedRecords.h"

#include "model/objects/CurrentDrawing.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectProperties.h"

ObjectHandle NewType44Node() {
  ObjectHandle h = nullptr;
  NewObjectNode(62, kBlank62Node, false, &h);
  return h;
}

ObjectHandle CreateKeyedAssociationRecord(ObjectHandle owner, int count) {
  if (!NodeOf(owner) || FindKeyedAssociationRecord(owner)) return nullptr;
  if (count < 0) count = 0;
  if (count > 0x7FFF) return nullptr;
  ObjectHandle h = nullptr;
  NewObjectNode(kKeyedEntriesOffset + count * kKeyedEntrySize, kKeyedAssociationNode, false, &h);
  if (!h) return nullptr;
  WriteNodeField(h, kKeyedCountOffset, int16_t(count));
  InsertObject(h, kInsertFirstAttached, owner);
  return h;
}

namespace {

bool AppendPair(ObjectHandle record, int16_t key, int32_t value) {
  if (!AppendKeyedEntry(record)) return false;
  return SetKeyedEntry(record, GetKeyedEntryCount(record) - 1, key, value);
}

bool CreateWithPair(ObjectHandle owner, int16_t key, int32_t value) {
  ObjectHandle record = CreateKeyedAssociationRecord(owner, 1);
  return record && SetKeyedEntry(record, 0, key, value);
}

}  // namespace

bool AddKeyedEntry(ObjectHandle owner, int16_t key, int32_t value) {
  if (!NodeOf(owner)) return false;
  ObjectHandle record = FindKeyedAssociationRecord(owner);
  if (!record) return CreateWithPair(owner, key, value);
  RemoveKeyedEntry(key, value, record);
  return AppendPair(record, key, value);
}

bool SetKeyedValue(ObjectHandle owner, int16_t key, int32_t value) {
  if (!NodeOf(owner)) return false;
  ObjectHandle record = FindKeyedAssociationRecord(owner);
  if (!record) return CreateWithPair(owner, key, value);
  int count = GetKeyedEntryCount(record);
  for (int i = 0; i < count; ++i) {
    int16_t k = 0;
    int32_t v = 0;
    if (GetKeyedEntry(record, i, &k, &v) && k == key) return SetKeyedEntry(record, i, key, value);
  }
  return AppendPair(record, key, value);
}

ObjectHandle CreateTransformRecord(const TransformMatrix& transform, int32_t value) {
  ObjectHandle h = nullptr;
  NewObjectNode(kTransformRecordSize, kTransformRecordNode, false, &h);
  if (!h) return nullptr;
  WriteNodeField(h, kTransformRecordMatrixOffset, transform.m);
  WriteNodeField(h, kTransformRecordValueOffset, value);
  return h;
}

ObjectHandle AddTransformRecord(const TransformMatrix& transform, int32_t value) {
  ObjectHandle list = GetAuxNode57Child78();
  if (!list) return nullptr;
  ObjectHandle h = CreateTransformRecord(transform, value);
  if (!h) return nullptr;
  if (!InsertObject(h, kInsertFirstChild, list)) {
    DisposeObjectNode(h);
    return nullptr;
  }
  return h;
}
