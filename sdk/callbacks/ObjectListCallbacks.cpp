#include "sdk/callbacks/ObjectListCallbacks.h"

#include "model/objects/ObjectLists.h"

namespace {

bool IsAuxRecordOfType(ObjectHandle h, OSType auxType) {
  if (GetNodeType(h) != kTagNode) return false;
  if (auxType == kAnyAuxType) return true;
  uint32_t stored = 0;
  return ReadNodeField(h, 40, &stored) && stored == auxType;
}

}  // namespace

ObjectHandle CB_NextObject(ObjectHandle h) { return h ? GetNodeNext(h) : nullptr; }

ObjectHandle CB_FindTaggedAuxData(ObjectHandle object, OSType auxType) {
  if (!object) return nullptr;
  return FindNextTaggedAuxData(GetNodeAuxList(object), auxType);
}

ObjectHandle FindNextTaggedAuxData(ObjectHandle record, OSType auxType) {
  for (ObjectHandle h = record; h; h = GetNodeNext(h))
    if (IsAuxRecordOfType(h, auxType)) return h;
  return nullptr;
}

void CB_DeleteObject(ObjectHandle h, bool disposeDirectly) {
  if (!h) return;
  int type = GetNodeType(h);
  if (type == kEndNode || type == kPlaceholderNode) return;
  UnlinkObject(h);
  if (disposeDirectly)
    DisposeObjectTree(h);
  else
    DeleteObjectEx(&h, false);
}
