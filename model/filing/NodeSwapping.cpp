#include "model/filing/NodeSwapping.h"

#include "foundation/memory/ByteAccess.h"

#include <array>
#include <cstddef>

namespace {

std::array<TNodeTypeSwapExtension, 128>& Extensions() {
  static std::array<TNodeTypeSwapExtension, 128> table{};
  return table;
}

// Reverses `count` fields of `width` bytes from `offset` on, when the node
// holds all of them.
void SwapFields(ObjectHandle node, long offset, int width, int count) {
  NodeRecord* n = NodeWithSize(node, offset + long(width) * count);
  if (!n) return;
  auto* bytes = reinterpret_cast<unsigned char*>(n);
  for (int i = 0; i < count; ++i) ReverseBytes(bytes + offset + long(width) * i, std::size_t(width));
}

void SwapCommonLayout(ObjectHandle node) {
  const int type = GetNodeType(node);
  if (NodeTypeHasFlag(type, kTypeHasAttributes) && NodeWithSize(node, kNodeAttributesEnd)) {
    SwapFields(node, offsetof(NodeRecord, fFillFore), 2, 4);
    SwapFields(node, offsetof(NodeRecord, fFill), 4, 1);
  }
  if (NodeTypeHasFlag(type, kTypeIsContainer)) SwapFields(node, offsetof(NodeRecord, fFirstChild), 4, 2);
  if (NodeTypeHas3DBounds(type)) SwapFields(node, offsetof(NodeRecord, fBounds3D), 8, 6);
}

}  // namespace

TNodeSwapRoutine NodeSwapRoutineFor(int type) {
  switch (type) {
    case 3: case 4: case 13: case 82: case 85: case 87: case 95: case 111: case 113: case 122:
      return TNodeSwapRoutine::kShapes;
    case 83: case 89:
      return TNodeSwapRoutine::kRoofAndRoundWall;
    case 84:
      return TNodeSwapRoutine::kCSG;
    case 86:
      return TNodeSwapRoutine::kPlugin;
    default:
      return TNodeSwapRoutine::kOther;
  }
}

void SwapNodeDataWith(TNodeSwapRoutine, ObjectHandle node, int32_t direction) {
  // The routines share the common layout; what differs per type is in the
  // extensions.
  const int type = GetNodeType(node);
  if (type < 0) return;
  SwapCommonLayout(node);
  if (TNodeTypeSwapExtension extension = Extensions()[std::size_t(type)]) extension(node, direction);
}

void SwapNodeTypeData(ObjectHandle node, int32_t direction) {
  const int type = GetNodeType(node);
  if (type < 0) return;
  SwapNodeDataWith(NodeSwapRoutineFor(type), node, direction);
}

void SetNodeTypeSwapExtension(int type, TNodeTypeSwapExtension extension) {
  if (type < 0 || type > 127) return;
  Extensions()[std::size_t(type)] = extension;
}
