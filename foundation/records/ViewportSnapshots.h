// Viewport attribute snapshots: the per-viewport overrides of classes, layers
// and lights kept in a viewport's tagged data as arrays of fixed-size
// elements (type-4 values for classes, type-9 for layers, type-11 for
// lights). A snapshot holds the attributes of one node, named by its
// reference number, in the form the viewport stores them; these routines
// capture one from the current node and compare and merge two.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)
// 10 bytes: 16-bit, 16-bit, four bytes, 16-bit.
struct TSnapshotAttributes {
  int16_t first;
  int16_t second;
  uint8_t bytes[4];
  int16_t last;
};

// 66 bytes, the type-4 element.
struct TClassSnapshot {
  int32_t refNumber;
  int16_t shorts[4];       // 4..11
  uint8_t pair[2];         // 12, 13
  uint8_t bytes[2];        // 14, 15
  uint8_t notCaptured[2];  // 16, 17
  TSnapshotAttributes attributes[2];  // 18, 28
  int32_t value38;
  int32_t values[6];       // 42..65
};

// 22 bytes, the type-9 element.
struct TLayerSnapshot {
  int32_t refNumber;
  double value;
  int16_t shorts[5];  // 12..21
};

// 56 bytes, the type-11 element.
struct TLightSnapshot {
  int32_t refNumber;
  uint16_t flags;
  double position[3];
  double value30;
  double value38;
  double value46;
  int16_t value54;
};
#pragma pack(pop)

static_assert(sizeof(TSnapshotAttributes) == 10);
static_assert(sizeof(TClassSnapshot) == 66);
static_assert(offsetof(TClassSnapshot, attributes) == 18);
static_assert(offsetof(TClassSnapshot, value38) == 38);
static_assert(offsetof(TClassSnapshot, values) == 42);
static_assert(sizeof(TLayerSnapshot) == 22);
static_assert(offsetof(TLayerSnapshot, shorts) == 12);
static_assert(sizeof(TLightSnapshot) == 56);
static_assert(offsetof(TLightSnapshot, position) == 6);
static_assert(offsetof(TLightSnapshot, value30) == 30);
static_assert(offsetof(TLightSnapshot, value54) == 54);

// Flag-word bits of a light snapshot and the node bytes they come from.
enum : uint16_t {
  kLightSnapshotBit112 = 0x100,
  kLightSnapshotBit113 = 0x200,
  kLightSnapshotBit148 = 0x400,
  kLightSnapshotBit149 = 0x800,
  kLightSnapshotBit150 = 0x1000,
  kLightSnapshotBit146 = 0x2000,
};

// Capture the node named by the snapshot's reference number. Nothing happens
// when no node has the number, when the node is of the wrong type (layers:
// type 31, lights: type 81) or when its record is too short for the fields.
void CaptureClassSnapshot(TClassSnapshot& snapshot);
void CaptureLayerSnapshot(TLayerSnapshot& snapshot);
// Only the six flag bits change; the flag word's other bits stay.
void CaptureLightSnapshot(TLightSnapshot& snapshot);

// Bytes 16 and 17 are not compared.
bool ClassSnapshotsEqual(const TClassSnapshot& a, const TClassSnapshot& b);
bool ClassSnapshotsDiffer(const TClassSnapshot& a, const TClassSnapshot& b);
// The double compared exactly, the five 16-bit fields.
bool LayerSnapshotsDiffer(const TLayerSnapshot& a, const TLayerSnapshot& b);
// Flags bit by bit, doubles within the coordinate tolerance.
bool LightSnapshotsEqual(const TLightSnapshot& a, const TLightSnapshot& b);
bool LightSnapshotsDiffer(const TLightSnapshot& a, const TLightSnapshot& b);

// Whether a fresh capture of the same node equals the snapshot.
bool ClassSnapshotUnchanged(const TClassSnapshot& snapshot);
bool LayerSnapshotUnchanged(const TLayerSnapshot& snapshot);
bool LightSnapshotUnchanged(const TLightSnapshot& snapshot);

// For every field (or attribute record, or the byte pair) of `edited` that
// still equals `base`, takes the class node's current value; fields the user
// changed stay.
void MergeClassSnapshot(TClassSnapshot& edited, const TClassSnapshot& base);
void SetSnapshotBytePair(TClassSnapshot& snapshot, uint8_t value);
// The node type byte (offset 13) of a node record.
uint8_t GetNodeType(const void* nodeRecord);
