// The layer-cache notice: before an object is changed, its layer is told
// which of its cached renderings go stale, through the layer's 16-bit change
// word (layer node offset 214): bit 0x4 for any object, 0x1 as well for
// lights, 0x2 as well for 3D objects, groups, symbols and plug-in objects.
// The undo system clears these bits at the start of every event.
//
// Inline only, so that the object model and the undo system can give the
// notice without linking the viewport code.
#pragma once

#include "model/objects/NodeRecord.h"
#include "model/objects/Walkers.h"
#include "model/undo/UndoPrimitive.h"

#include <cstdint>

constexpr long kLayerChangeWordOffset = 214;
enum : uint16_t {
  kLayerChangedLights = 0x0001,
  kLayerChanged3D = 0x0002,
  kLayerChangedAny = 0x0004,
};
// Undo options under which changes leave the layer caches alone.
constexpr int kUndoOptionKeepLayerCaches = 12;
constexpr int kUndoOptionKeepLayerCaches2 = 30;

// While positive, notices are not given.
inline int gLayerCacheNoticeSuspended = 0;

inline void LayerCacheNotice(ObjectHandle object, void* /*unused*/ = nullptr) {
  if (gLayerCacheNoticeSuspended > 0) return;
  if (!IsUndoRecordingSuspended() &&
      (HasUndoOption(kUndoOptionKeepLayerCaches) || HasUndoOption(kUndoOptionKeepLayerCaches2)))
    return;
  const int type = GetNodeType(object);
  ObjectHandle layer = type < 0 ? nullptr : GetOwnerLayer(object);
  uint16_t word = 0;
  if (!layer || GetNodeType(layer) != kLayerNode || !ReadNodeField(layer, kLayerChangeWordOffset, &word)) return;
  word |= kLayerChangedAny;
  if (type == kLightNode) word |= kLayerChangedLights;
  if (NodeTypeHasFlag(type, kTypeIs3D) || type == kGroupNode || type == kSymbolNode || type == kPluginObjectNode)
    word |= kLayerChanged3D;
  WriteNodeField(layer, kLayerChangeWordOffset, word);
}
