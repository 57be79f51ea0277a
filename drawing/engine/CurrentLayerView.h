// The current layer's view state: the 110-byte scale record that drawing and
// the length conversions read, and the way a layer is made the current
// drawing layer (its scale record and its view settings copied over the
// current ones). Walks over layers make each layer current in turn and put
// the previous state back afterwards.
//
// Inline only, so that the object model can make layers current without
// linking the drawing engine.
#pragma once

#include "drawing/engine/ViewSettingsRecord.h"
#include "model/objects/NodeRecord.h"
#include "model/objects/Walkers.h"

#include <cstddef>
#include <cstdint>

// A layer's scale record: four doubles (the layer scale first), a 44-byte
// block, a 32-byte block and a 16-bit value.
#pragma pack(push, 2)
struct LayerViewRecord {
  double fScale = 1.0;
  double fValues[3] = {0, 0, 0};
  uint8_t fBlock44[44] = {};
  uint8_t fBlock32[32] = {};
  int16_t fValue = 0;
};
#pragma pack(pop)
static_assert(sizeof(LayerViewRecord) == 110);
static_assert(offsetof(LayerViewRecord, fBlock44) == 32);
static_assert(offsetof(LayerViewRecord, fValue) == 108);

// Where a layer node keeps its scale record and its view settings.
constexpr long kLayerViewRecordOffset = 244;
constexpr long kLayerViewSettingsOffset = 356;

// The scale record of the current drawing layer.
inline LayerViewRecord gCurrentLayerViewRecord;

// The scale record of the layer that holds the object (the object itself
// when it is a layer): out, or null when there is no such layer or the node
// is too short to hold the record.
inline LayerViewRecord* GetLayerViewRecord(LayerViewRecord* out, ObjectHandle object) {
  ObjectHandle layer = GetObjectLayer(object);
  if (!out || !layer || !ReadNodeField(layer, kLayerViewRecordOffset, out)) return nullptr;
  return out;
}

// The layer's own view settings: out, or null for anything that is not a
// layer large enough to hold them.
inline ViewSettingsRecord* GetLayerViewSettings(ViewSettingsRecord* out, ObjectHandle layer) {
  if (!out || GetNodeType(layer) != kLayerNode || !ReadNodeField(layer, kLayerViewSettingsOffset, out))
    return nullptr;
  return out;
}

// Makes the layer the current drawing layer: copies its scale record and its
// view settings over the current ones. A part the layer does not hold is left
// as it is.
inline void MakeLayerCurrentView(ObjectHandle layer) {
  if (GetNodeType(layer) != kLayerNode) return;
  LayerViewRecord record;
  if (GetLayerViewRecord(&record, layer)) gCurrentLayerViewRecord = record;
  ViewSettingsRecord settings;
  if (GetLayerViewSettings(&settings, layer)) gCurrentViewSettings = settings;
}
