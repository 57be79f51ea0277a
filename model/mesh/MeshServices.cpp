#include "model/mesh/MeshServices.h"

#include "foundation/memory/HandleMemory.h"
#include "model/objects/ObjectLists.h"

#include <cstring>

TMeshServices& MeshServices() {
  static TMeshServices services;
  return services;
}

ObjectHandle CopyNodeAlone(ObjectHandle source) {
  const long size = GetNodeSize(source);
  if (size < kNodeHeaderSize) return nullptr;
  Handle copy = NewHandleVariantChecked(size);
  if (!copy) return nullptr;
  std::memcpy(*copy, *source, size_t(size));
  LockHandle(copy);
  NodeRecord* n = NodeOf(copy);
  n->fNext = n->fPrev = n->fAuxList = 0;
  n->fOwner = 0;
  n->fLink &= uint16_t(~(kLinkOwnerMask | kLinkUndoMask));
  n->fRefNumber = 0;
  if (NodeRecord* c = NodeWithSize(copy, kNodeChildListEnd); c && NodeTypeHasFlag(c->fType, kTypeIsContainer)) {
    c->fFirstChild = 0;
    c->fLastChild = 0;
  }
  if (n->fType == kEndNode) WriteNodeField(copy, offsetof(EndNodeRecord, fEndOwner), uint32_t(0));
  return copy;
}

void CopyNodeAttributes(ObjectHandle source, ObjectHandle target) {
  NodeRecord* s = NodeWithSize(source, kNodeAttributesEnd);
  NodeRecord* t = NodeWithSize(target, kNodeAttributesEnd);
  if (!s || !t || s == t) return;
  t->fClass = s->fClass;
  t->fByClass = s->fByClass;
  std::memcpy(&t->fLineStyle, &s->fLineStyle, kNodeAttributesEnd - offsetof(NodeRecord, fLineStyle));
}

bool ResizeObjectNode(ObjectHandle h, long size) {
  if (!h || size < kNodeHeaderSize) return false;
  if (GetNodeSize(h) == size) return true;
  return ResizeLockedHandle(h, size);
}
