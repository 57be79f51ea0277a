#include "model/objects/Walkers.h"

#include "model/filing/DrawingRecord.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/LayerVisibility.h"
#include "model/objects/NodeHolds.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectProperties.h"

uint8_t gWalkAllObjects = 0;
uint8_t gWalkPropertyFilter = 0;

namespace {

constexpr int32_t kCollectedForEditProperty = 21;
constexpr int32_t kEnterContainerProperty = 31;
constexpr int32_t kFilterCategory = 1;

bool Offered(ObjectHandle h, uint16_t mask) {
  NodeRecord* n = NodeOf(h);
  if (!n || (n->fState & mask) != mask) return false;
  if (gWalkPropertyFilter && !GetObjectBoolProperty(h, kCollectedForEditProperty, kFilterCategory)) return false;
  return true;
}

bool EntersChildren(ObjectHandle h) {
  int type = GetNodeType(h);
  if (type == kGroupNode || type == kLayerNode) return HasChildList(h);
  return gWalkPropertyFilter && HasChildList(h) &&
         GetObjectBoolProperty(h, kEnterContainerProperty, kFilterCategory);
}

// Nesting deeper than this is not entered: no real drawing comes near it,
// and a damaged document must not exhaust the stack.
constexpr int kMaxWalkDepth = 1000;
int gWalkDepth = 0;

struct TWalkDepth {
  TWalkDepth() { ++gWalkDepth; }
  ~TWalkDepth() { --gWalkDepth; }
};

bool WalkNode(ObjectHandle h, uint16_t mask, bool forward, ObjectWalkCallback cb, void* data, bool children,
              bool attached) {
  if (forward) {
    if (Offered(h, mask) && cb(h, data)) return true;
    if (attached && WalkObjectList(GetNodeAuxList(h), mask, true, cb, data, children, attached)) return true;
    if (children && EntersChildren(h) &&
        WalkObjectList(GetNodeFirstChild(h), mask, true, cb, data, children, attached))
      return true;
    return false;
  }
  if (children && EntersChildren(h) &&
      WalkObjectList(GetNodeLastChild(h), mask, false, cb, data, children, attached))
    return true;
  if (attached) {
    ObjectHandle aux = GetNodeAuxList(h);
    if (aux && WalkObjectList(GetChainLast(aux), mask, false, cb, data, children, attached)) return true;
  }
  return Offered(h, mask) && cb(h, data);
}

}  // namespace

bool WalkObjectList(ObjectHandle first, uint16_t mask, bool forward, ObjectWalkCallback callback, void* userData,
                    bool descendChildren, bool descendAttached) {
  if (!callback || gWalkDepth >= kMaxWalkDepth) return false;
  TWalkDepth depth;
  for (ObjectHandle h = first; NodeOf(h);) {
    TObjectNodeHold hold(h);
    if (WalkNode(h, mask, forward, callback, userData, descendChildren, descendAttached)) return true;
    h = forward ? GetNodeNext(h) : GetNodePrev(h);
  }
  return false;
}

bool ApplyIfStateMatches(ObjectWalkCallback callback, ObjectHandle node, void* userData, uint16_t mask) {
  if (!callback || !Offered(node, mask)) return false;
  TObjectNodeHold hold(node);
  return callback(node, userData);
}

bool IsActiveContainerOnly() {
  if (!HasCurrentDrawingWindow() || gWalkAllObjects) return false;
  if (gCurrentDrawing->fContainerEditing) return true;
  if (gCurrentDrawing->fLayerOptions & kLayerOptionActiveLayerOnly) return true;
  const TObjectModelHooks& hooks = ObjectModelHooks();
  bool unified = hooks.isUnifiedViewOn && hooks.isUnifiedViewOn();
  int viewKind = hooks.getCurrentViewKind ? hooks.getCurrentViewKind() : 6;
  return !unified && viewKind != 6;
}

bool ForEachObjectInLayers(ObjectWalkCallback callback, ObjectHandle first, uint16_t mask, bool forward,
                           void* userData, bool descendChildren, bool descendAttached) {
  if (first) return WalkObjectList(first, mask, forward, callback, userData, descendChildren, descendAttached);
  if (!HasCurrentDrawingWindow()) return false;
  if (IsActiveContainerOnly()) {
    ObjectHandle c = GetActiveContainer();
    return WalkObjectList(forward ? GetNodeFirstChild(c) : GetNodeLastChild(c), mask, forward, callback, userData,
                          descendChildren, descendAttached);
  }
  ObjectHandle layer = GetDocumentLayerList(gCurrentDrawing);
  if (!forward) {
    layer = GetChainLast(layer);
    if (IsEndNode(layer)) layer = GetNodePrev(layer);
  }
  while (NodeOf(layer)) {
    TObjectNodeHold hold(layer);
    if (GetNodeType(layer) == kLayerNode && IsLayerShownForWalk(layer)) {
      ObjectHandle start = forward ? GetNodeFirstChild(layer) : GetNodeLastChild(layer);
      if (WalkObjectList(start, mask, forward, callback, userData, descendChildren, descendAttached)) return true;
    }
    layer = forward ? GetNodeNext(layer) : GetNodePrev(layer);
  }
  return false;
}

namespace {

bool TakeFirst(ObjectHandle h, void* data) {
  *static_cast<ObjectHandle*>(data) = h;
  return true;
}

uint16_t SelectionMask() {
  return gWalkAllObjects ? uint16_t(kNodeSelected) : uint16_t(kNodeSelected | kNodeVisible);
}

}  // namespace

ObjectHandle FindFirstSelectedObject(ObjectHandle first) {
  ObjectHandle found = nullptr;
  bool deep = gWalkAllObjects != 0;
  ForEachObjectInLayers(TakeFirst, first, SelectionMask(), true, &found, deep, deep);
  return found;
}

bool FindLastSelectedObject(ObjectHandle* result, ObjectHandle first) {
  ObjectHandle found = nullptr;
  bool deep = gWalkAllObjects != 0;
  ForEachObjectInLayers(TakeFirst, first, SelectionMask(), false, &found, deep, deep);
  if (result) *result = found;
  return found != nullptr;
}

ObjectHandle GetSoleSelectedObject() {
  ObjectHandle first = FindFirstSelectedObject(nullptr);
  if (!first) return nullptr;
  ObjectHandle last = nullptr;
  FindLastSelectedObject(&last, nullptr);
  return first == last ? first : nullptr;
}

bool SelectionHasType(int type) {
  if (!HasCurrentDrawingWindow()) return false;
  struct Search {
    int type;
  } search{type};
  auto hasType = [](ObjectHandle h, void* data) { return GetNodeType(h) == static_cast<Search*>(data)->type; };
  for (ObjectHandle layer = GetDocumentLayerList(gCurrentDrawing); layer; layer = GetNodeNext(layer)) {
    if (GetNodeType(layer) != kLayerNode) continue;
    if (WalkObjectList(GetNodeFirstChild(layer), kNodeSelected | kNodeVisible, true, hasType, &search, false,
                       false))
      return true;
  }
  return false;
}

ObjectHandle GetParentObject(ObjectHandle node) {
  return NodeLinkHas(node, kLinkInContainer) ? GetNodeOwner(node) : nullptr;
}

ObjectHandle GetLastInList(ObjectHandle node) {
  if (!NodeOf(node)) return nullptr;
  if (ObjectHandle parent = GetParentObject(node))
    if (ObjectHandle last = GetNodeLastChild(parent)) return last;
  return GetChainLast(node);
}

ObjectHandle GetObjectLayer(ObjectHandle node) {
  for (ObjectHandle h = node; h; h = GetParentObject(h))
    if (GetNodeType(h) == kLayerNode) return h;
  return nullptr;
}

ObjectHandle GetOwnerLayer(ObjectHandle node) {
  for (ObjectHandle h = node; h;) {
    if (GetNodeType(h) == kLayerNode) return h;
    h = NodeLinkHas(h, kLinkOwnerMask) ? GetNodeOwner(h) : nullptr;
  }
  return nullptr;
}

int GetLayerKind(ObjectHandle layer) {
  int16_t kind = 0;
  if (GetNodeType(layer) != kLayerNode || !ReadNodeField(layer, kLayerKindOffset, &kind)) return 0;
  return kind;
}

bool IsInSheetLayer(ObjectHandle node) { return GetLayerKind(GetOwnerLayer(node)) == 2; }

ObjectHandle FindAncestorOfTypeAny(int type, ObjectHandle node) {
  for (ObjectHandle h = GetNodeOwner(node); h; h = GetNodeOwner(h))
    if (GetNodeType(h) == type) return h;
  return nullptr;
}

ObjectHandle FindEnclosingObjectOfType(int type, ObjectHandle node) {
  for (ObjectHandle h = GetParentObject(node); h; h = GetParentObject(h))
    if (GetNodeType(h) == type) return h;
  return nullptr;
}

ObjectHandle FindEnclosingSymbolDefOrPlugin(ObjectHandle node) {
  if (ObjectHandle def = FindEnclosingObjectOfType(kSymbolDefNode, node)) return def;
  return FindEnclosingObjectOfType(kPluginObjectNode, node);
}

ObjectHandle GetTopLevelObjectInLayer(ObjectHandle node) {
  if (!NodeOf(node)) return nullptr;
  ObjectHandle top = node;
  for (ObjectHandle parent = GetParentObject(node); parent; parent = GetParentObject(parent)) {
    int type = GetNodeType(parent);
    if (type == kLayerNode || type == kDocAuxNode54) break;
    top = parent;
  }
  return top;
}

bool FindObjectOfTypeInList(ObjectHandle first, ObjectHandle* result, int type) {
  if (result) *result = nullptr;
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) {
    if (GetNodeType(h) == type) {
      if (result) *result = h;
      return true;
    }
  }
  return false;
}

bool SeekObjectOfType(int type, ObjectHandle* cursor, bool backward) {
  if (!cursor) return false;
  while (*cursor && GetNodeType(*cursor) != type) *cursor = backward ? GetNodePrev(*cursor) : GetNodeNext(*cursor);
  if (!NodeOf(*cursor)) *cursor = nullptr;
  return *cursor != nullptr;
}

bool SkipObjectsOfType(int type, ObjectHandle* cursor, bool backward) {
  if (!cursor) return false;
  while (*cursor && GetNodeType(*cursor) == type) *cursor = backward ? GetNodePrev(*cursor) : GetNodeNext(*cursor);
  if (!NodeOf(*cursor)) *cursor = nullptr;
  return *cursor != nullptr;
}

bool SeekHandleOfType(int type, ObjectHandle first, ObjectHandle* result) {
  return FindObjectOfTypeInList(first, result, type);
}

bool IsInAttachedTree(ObjectHandle root, ObjectHandle node) {
  if (!root || !node) return false;
  // Climbing attached-list owners from the node reaches the root exactly when
  // the node lies in the root's attached lists at some depth.
  for (ObjectHandle h = node; h; h = NodeLinkHas(h, kLinkInAuxList) ? GetNodeOwner(h) : nullptr)
    if (h == root) return true;
  return false;
}

bool IsPluginObjectOfKind(ObjectHandle node, void* kind) {
  int16_t want = kind ? *static_cast<int16_t*>(kind) : 0;
  int16_t have = 0;
  return GetNodeType(node) == kPluginObjectNode && ReadNodeField(node, kPluginKindOffset, &have) && have == want;
}
