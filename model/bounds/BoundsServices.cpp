#include "model/bounds/BoundsServices.h"

#include "drawing/curves/ObjectViewBounds.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/printing/SymbolScaling.h"
#include "host/toolbox/MemoryManager.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/TypedCreators.h"

#include <algorithm>
#include <vector>

namespace {

// Nesting read from a document is bounded: deeper contents count as absent.
constexpr int kMaxPartDepth = 64;

bool IsTopPlan() { return gCurrentViewSettings.fProjection == kProjectionTopPlan; }

bool ListHas(ObjectHandle first, bool threeD, bool include, int depth);

// A layer link has the part when its layer does; a layer already on the
// path of links being followed counts as absent.
bool LinkedLayerHas(ObjectHandle link, bool threeD, bool include, int depth) {
  ObjectHandle layer = GetLinkedLayer(link);
  TLinkedLayerPath path(layer);
  return layer && path.Entered() && ListHas(GetNodeFirstChild(layer), threeD, include, depth + 1);
}

bool Has3D(ObjectHandle h, bool include, int depth) {
  if (depth > kMaxPartDepth) return false;
  const int type = GetNodeType(h);
  switch (type) {
    case kGroupNode:
      return ListHas(GetNodeFirstChild(h), true, include, depth + 1);
    case kLayerLinkNode:
      return LinkedLayerHas(h, true, include, depth);
    case kSymbolNode: {
      ObjectHandle def = nullptr;
      GetSymbolInstanceScaling(h, &def);
      const uint8_t kind = GetSymbolDefKind(def);
      return kind == 1 || (kind != 0 && (include || !IsTopPlan()));
    }
    case kPluginObjectNode: {
      auto twoD = BoundsHooks().isPluginObject2DOnly;
      return !(twoD && twoD(h));
    }
    case kWallNode: case kSlabNode: case kRoofNode: case kRoundWallNode:
      return include || !IsTopPlan();
    default:
      return NodeTypeHasFlag(type, kTypeIs3D);
  }
}

bool Has2D(ObjectHandle h, bool include, int depth) {
  if (depth > kMaxPartDepth) return false;
  const int type = GetNodeType(h);
  switch (type) {
    case kGroupNode:
      return ListHas(GetNodeFirstChild(h), false, include, depth + 1);
    case kLayerLinkNode:
      return LinkedLayerHas(h, false, include, depth);
    case kSymbolNode: {
      ObjectHandle def = nullptr;
      GetSymbolInstanceScaling(h, &def);
      return GetSymbolDefKind(def) != 1;
    }
    case kPluginObjectNode: case kWallNode: case kSlabNode: case kRoofNode: case kRoundWallNode:
      return true;
    default:
      return !NodeTypeHasFlag(type, kTypeIs3D) && type != kEndNode && type != kPlaceholderNode;
  }
}

bool ListHas(ObjectHandle first, bool threeD, bool include, int depth) {
  int steps = 0;
  for (ObjectHandle h = first; h && GetNodeType(h) != kEndNode && steps < 1000000; h = GetNodeNext(h), ++steps) {
    if (GetNodeType(h) == kPlaceholderNode) continue;
    if (threeD ? Has3D(h, include, depth) : Has2D(h, include, depth)) return true;
  }
  return false;
}

std::vector<ObjectHandle>& LinkedLayerPath() {
  static std::vector<ObjectHandle> path;
  return path;
}

}  // namespace

TLinkedLayerPath::TLinkedLayerPath(ObjectHandle layer) {
  std::vector<ObjectHandle>& path = LinkedLayerPath();
  if (!layer || std::find(path.begin(), path.end(), layer) != path.end()) return;
  path.push_back(layer);
  fEntered = true;
}

TLinkedLayerPath::~TLinkedLayerPath() {
  if (fEntered) LinkedLayerPath().pop_back();
}

TBoundsHooks& BoundsHooks() {
  static TBoundsHooks hooks;
  return hooks;
}

bool IsBoundsWorkSuspended() {
  const TBoundsHooks& hooks = BoundsHooks();
  return (hooks.isBoundsWorkSuspended && hooks.isBoundsWorkSuspended()) ||
         (hooks.isUpdatingSubscriptions && hooks.isUpdatingSubscriptions());
}

bool GetPluginReportedBounds(ObjectHandle object, WorldRect& out) {
  if (auto get = BoundsHooks().getObjectBounds) {
    out.SetEmpty();
    return get(object, &out);
  }
  return GetObjectViewBounds(object, out);
}

bool GetInstanceTransform(ObjectHandle object, TransformMatrix& out) {
  if (auto get = BoundsHooks().getInstanceTransform) {
    out = TransformMatrix();
    return get(object, &out);
  }
  switch (GetNodeType(object)) {
    case kSymbolNode:
      return GetSymbolPlacement(object, out);
    case kPluginObjectNode: {
      TransformMatrix m;
      if (ReadNodeField(object, kPluginTransformOffset, &m.m)) {
        out = m;
        return true;
      }
      break;
    }
    default:
      break;
  }
  out = TransformMatrix();
  return false;
}

uint16_t GetLayerLinkWord(ObjectHandle link) {
  uint16_t word = 0;
  if (GetNodeType(link) == kLayerLinkNode) ReadNodeField(link, kLayerLinkWordOffset, &word);
  return word;
}

ObjectHandle GetLinkedLayer(ObjectHandle link) {
  int32_t stored = 0;
  if (GetNodeType(link) != kLayerLinkNode || !ReadNodeField(link, kLayerLinkLayerOffset, &stored) || stored <= 0)
    return nullptr;
  auto lookUp = ObjectModelHooks().refNumberToHandle;
  ObjectHandle h = lookUp ? lookUp(stored) : nullptr;
  return GetNodeType(h) == kLayerNode ? h : nullptr;
}

bool GetLayerLinkTransform(ObjectHandle link, TransformMatrix& out) {
  TransformMatrix m;
  if (GetNodeType(link) != kLayerLinkNode || !ReadNodeField(link, kLayerLinkTransformOffset, &m.m)) {
    out = TransformMatrix();
    return false;
  }
  out = m;
  return true;
}

uint8_t GetSymbolDefOptions(ObjectHandle definition) {
  uint8_t v = 0;
  if (GetNodeType(definition) == kSymbolDefNode) ReadNodeField(definition, kSymbolDefOptionsOffset, &v);
  return v;
}

uint8_t GetSymbolDefKind(ObjectHandle definition) {
  uint8_t v = 0;
  if (GetNodeType(definition) == kSymbolDefNode) ReadNodeField(definition, kSymbolDefKindOffset, &v);
  return v;
}

bool ObjectHas3DPart(ObjectHandle object, bool include) { return NodeOf(object) && Has3D(object, include, 0); }

bool ObjectHas2DPart(ObjectHandle object, bool include) { return NodeOf(object) && Has2D(object, include, 0); }

bool ObjectIsDrawnIn3D(ObjectHandle object) {
  const NodeRecord* n = NodeOf(object);
  if (!n) return false;
  switch (n->fType) {
    case kSymbolNode: case kPluginObjectNode:
      if (n->fPlanarRef != 0) return ObjectNeedsPlanarProjection(object);
      return ObjectHas3DPart(object, false);
    case kSymbolDefNode:
      return GetSymbolDefKind(object) != 0;
    case kLayerLinkNode:
      return (GetLayerLinkWord(object) & 0x8000) == 0;
    default:
      return !IsTopPlan();
  }
}
