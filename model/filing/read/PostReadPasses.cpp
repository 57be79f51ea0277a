#include "model/filing/read/PostReadPasses.h"

#include "drawing/shapes/FillStyle.h"
#include "foundation/memory/HandleMemory.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/support/ObjectNames.h"
#include "model/undo/NameTable.h"

#include <vector>

namespace {

TPostReadPassHooks Defaults() {
  TPostReadPassHooks h;
  h.convertHatchFill = [](ObjectHandle) {};
  return h;
}

ObjectHandle AttachedOfType(ObjectHandle owner, int type) {
  for (ObjectHandle h = GetNodeAuxList(owner); h; h = GetNodeNext(h))
    if (GetNodeType(h) == type) return h;
  return nullptr;
}

}  // namespace

TPostReadPassHooks& PostReadPassHooks() {
  static TPostReadPassHooks hooks = Defaults();
  return hooks;
}

void ResetPostReadPassHooks() { PostReadPassHooks() = Defaults(); }

void ReleaseFreeRefNumbers(ObjectHandle header) {
  ObjectHandle table = AttachedOfType(header, kRefTableNode);
  int32_t count = 0;
  if (!ReadNodeField(table, kRefTableCountOffset, &count) || count < 1) return;
  // Only the slots the block really holds.
  const long held = (GetNodeSize(table) - kRefTableSlotsOffset) / kRefTableSlotSize - 1;
  if (count > held) count = int32_t(held);
  for (int32_t r = 1; r <= count; ++r) {
    const long slot = kRefTableSlotsOffset + kRefTableSlotSize * long(r);
    uint32_t id = 0;
    ReadNodeField(table, slot, &id);
    if (!id || HandleFromId(id)) continue;
    // A number whose object is gone is free again. The entry's second word
    // (its name index) stays: a name on the number is the name table's to
    // keep or take back.
    WriteNodeField(table, slot, uint32_t(0));
  }
}

void ForEachObjectBelow(ObjectHandle header, const std::function<void(ObjectHandle object)>& pass) {
  if (!NodeOf(header) || !HasChildList(header)) return;
  std::vector<ObjectHandle> pending;
  for (ObjectHandle h = GetNodeFirstChild(header); h; h = GetNodeNext(h)) pending.push_back(h);
  // Depth first, owners before what they hold, in list order.
  std::vector<ObjectHandle> order(pending.rbegin(), pending.rend());
  while (!order.empty()) {
    ObjectHandle h = order.back();
    order.pop_back();
    if (GetNodeType(h) == kEndNode) continue;
    pass(h);
    if (!HasChildList(h)) continue;
    std::vector<ObjectHandle> children;
    for (ObjectHandle c = GetNodeFirstChild(h); c; c = GetNodeNext(c)) children.push_back(c);
    order.insert(order.end(), children.rbegin(), children.rend());
  }
}

void MarkLayerLinkTarget(ObjectHandle object) {
  if (GetNodeType(object) != kLayerLinkNode) return;
  int32_t layerRef = 0;
  if (!ReadNodeField(object, kLayerLinkLayerRefOffset, &layerRef) || layerRef < 1) return;
  ObjectHandle layer = RefNumberToHandle(layerRef);
  if (!layer || GetNodeType(layer) != kLayerNode) return;
  uint16_t flags = 0;
  if (ReadNodeField(layer, kLayerFlagsOffset, &flags))
    WriteNodeField(layer, kLayerFlagsOffset, uint16_t(flags | kLayerIsLinkTarget));
}

void MarkLayerLinkTargets(ObjectHandle header) { ForEachObjectBelow(header, MarkLayerLinkTarget); }

void ConvertFillKind4(ObjectHandle object) {
  if (!NodeOf(object) || !NodeTypeHasFlag(GetNodeType(object), kTypeTakesFillResource)) return;
  if (GetEffectiveFillKind(object) == kFillKindHatch) PostReadPassHooks().convertHatchFill(object);
}

void ConvertHatchFills(ObjectHandle header) { ForEachObjectBelow(header, ConvertFillKind4); }

bool IsSolidObject(ObjectHandle object) {
  const int type = GetNodeType(object);
  return type == kSolidCSGNode || type == kSolidNode;
}

void EmptyLayerName(ObjectHandle object) {
  if (GetNodeType(object) != kLayerNode) return;
  SetObjectName(reinterpret_cast<ConstStr255Param>("\0"), object);
}
