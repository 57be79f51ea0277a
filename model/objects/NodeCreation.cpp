#include "model/objects/NodeCreation.h"

#include "foundation/memory/HandleMemory.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectProperties.h"

#include <limits>

void SetNodeBoundsEmpty(ObjectHandle h) {
  constexpr double kMax = std::numeric_limits<double>::max();
  // top, left, bottom, right: top and right at minus the largest double.
  const double empty[4] = {-kMax, kMax, kMax, -kMax};
  WriteNodeField(h, offsetof(NodeRecord, fBounds), empty);
}

void SetNodeBounds3DEmpty(ObjectHandle h) {
  constexpr double kMax = std::numeric_limits<double>::max();
  const double empty[6] = {-kMax, -kMax, -kMax, kMax, kMax, kMax};
  WriteNodeField(h, offsetof(NodeRecord, fBounds3D), empty);
}

void InitObjectNodeDefaults(ObjectHandle h) {
  int type = GetNodeType(h);
  if (type < 0) return;
  if (NodeTypeHasFlag(type, kTypeHas2DBounds | kTypeIsContainer)) SetNodeBoundsEmpty(h);
  if (NodeTypeHas3DBounds(type)) SetNodeBounds3DEmpty(h);
}

void NewObjectNode(long size, int type, bool selected, ObjectHandle* out) {
  if (!out) return;
  *out = nullptr;
  if (size < kNodeHeaderSize) size = kNodeHeaderSize;
  Handle h = NewHandleVariantChecked(size);
  if (!h) return;
  LockHandle(h);
  NodeRecord* n = NodeOf(h);
  n->fType = int8_t(type);
  auto textEdit = ObjectModelHooks().isTextEditActive;
  if (!(textEdit && textEdit())) {
    SetObjectSelected(h, selected);
    n->fState |= kNodeVisible;
  }
  InitObjectNodeDefaults(h);
  *out = h;
}
