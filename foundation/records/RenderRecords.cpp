#include "foundation/records/RenderRecords.h"

#include "foundation/records/TaggedData.h"
#include "foundation/memory/HandleMemory.h"
#include "model/objects/NodeRecord.h"
#include "sdk/callbacks/ObjectListCallbacks.h"
#include "sdk/callbacks/ShapeTransformCallbacks.h"

#include <algorithm>

namespace {

// Reverses the converted fields of a record of the other byte order once.
void ConvertRecord(ObjectHandle record) {
  uint8_t flags = 0;
  if (!ReadNodeField(record, kTaggedRecordFlagsOffset, &flags) || !(flags & kTaggedRecordSwapPending)) return;
  for (long offset : {kRenderRecordKindOffset, kRenderRecordFirstOffset, kRenderRecordSecondOffset,
                      kRenderRecordThirdOffset}) {
    uint32_t v = 0;
    if (!ReadNodeField(record, offset, &v)) return;  // a short record stays as it is
    v = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
    WriteNodeField(record, offset, v);
  }
  WriteNodeField(record, kTaggedRecordFlagsOffset, uint8_t(flags & ~kTaggedRecordSwapPending));
}

}  // namespace

ObjectHandle FindRDDTRecord(ObjectHandle object) {
  if (!object) return nullptr;
  for (ObjectHandle r = CB_FindTaggedAuxData(object, kRenderRecordAuxType); r;
       r = FindNextTaggedAuxData(GetNodeNext(r), kRenderRecordAuxType)) {
    ConvertRecord(r);
    uint32_t kind = 0, third = 0;
    // A record too short for its values matches nothing.
    if (ReadNodeField(r, kRenderRecordKindOffset, &kind) && kind == kRenderRecordKind &&
        ReadNodeField(r, kRenderRecordThirdOffset, &third))
      return r;
  }
  return nullptr;
}

bool SetRDDTRecord(ObjectHandle object, int32_t first, int32_t second, int32_t third, uint8_t flag) {
  if (!object) return false;
  ObjectHandle record = FindRDDTRecord(object);
  if (!record) record = NewAuxRecord(object, kRenderRecordAuxType, kRenderRecordSize);
  if (!record) return false;
  if (GetNodeSize(record) < long(kRenderRecordSize) && !ResizeLockedHandle(record, kRenderRecordSize))
    return false;
  WriteNodeField(record, kRenderRecordKindOffset, kRenderRecordKind);
  WriteNodeField(record, kRenderRecordFirstOffset, first);
  WriteNodeField(record, kRenderRecordSecondOffset, second);
  WriteNodeField(record, kRenderRecordThirdOffset, third);
  WriteNodeField(record, kRenderRecordFlagOffset, flag);
  WriteNodeField(record, kRenderRecordFlagOffset + 1, uint8_t(0));
  WriteNodeField(record, kTaggedRecordVersionOffset, kTaggedRecordCurrentVersion);
  uint8_t flags = 0;
  ReadNodeField(record, kTaggedRecordFlagsOffset, &flags);
  WriteNodeField(record, kTaggedRecordFlagsOffset, uint8_t(flags & ~kTaggedRecordSwapPending));
  return true;
}
