#include "foundation/records/ReferenceLists.h"

#include "foundation/records/TaggedData.h"
#include "model/filing/DrawingRecord.h"

namespace {

bool HoldsKind(ObjectHandle list, int kind) {
  for (ObjectHandle h = GetNodeAuxList(list); h; h = GetNodeNext(h))
    if (GetNodeType(h) == kind) return true;
  return false;
}

}  // namespace

ObjectHandle FindDocumentReferenceList(int kind, int16_t referenceId) {
  for (ObjectHandle h = GetDocumentHeaderList(gCurrentDrawing); h; h = GetNodeNext(h)) {
    if (GetNodeType(h) != kTagNode) continue;
    OSType auxType = 0;
    int16_t id = 0;
    // Tagged data records share the node type; they are no lists.
    if (ReadNodeField(h, 40, &auxType) && auxType == kTaggedDataAuxType) continue;
    if (!ReadNodeField(h, kReferenceListIdOffset, &id) || id != referenceId) continue;
    if (HoldsKind(h, kind)) return h;
  }
  return nullptr;
}
