#include "foundation/records/ViewportSnapshots.h"

#include "foundation/memory/ByteAccess.h"
#include "foundation/memory/HandleMemory.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/ObjectModelHooks.h"

#include <cstring>

namespace {

constexpr uint8_t kLayerNodeType = 31;
constexpr uint8_t kLightNodeType = 81;

// The node's record when it holds at least `needed` bytes.
const char* SnapshotNode(int32_t refNumber, long needed, int type = -1) {
  auto lookup = ObjectModelHooks().refNumberToHandle;
  Handle node = lookup ? lookup(refNumber) : nullptr;
  if (!node || !*node || GetHandleByteSize(node) < needed) return nullptr;
  if (type >= 0 && GetNodeType(*node) != type) return nullptr;
  return *node;
}

bool AttributesEqual(const TSnapshotAttributes& a, const TSnapshotAttributes& b) {
  // The byte at record offset 7 is not compared.
  return a.first == b.first && a.second == b.second && a.bytes[0] == b.bytes[0] && a.bytes[1] == b.bytes[1] &&
         a.bytes[2] == b.bytes[2] && a.last == b.last;
}

bool CaptureFresh(const TClassSnapshot& from, TClassSnapshot& fresh) {
  std::memset(&fresh, 0, sizeof fresh);
  fresh.refNumber = from.refNumber;
  if (!SnapshotNode(from.refNumber, 106)) return false;
  CaptureClassSnapshot(fresh);
  return true;
}

}  // namespace

uint8_t GetNodeType(const void* nodeRecord) { return nodeRecord ? LoadAt<uint8_t>(nodeRecord, 13) : 0; }

void CaptureClassSnapshot(TClassSnapshot& s) {
  const char* n = SnapshotNode(s.refNumber, 106);
  if (!n) return;
  for (int i = 0; i < 4; ++i) s.shorts[i] = LoadAt<int16_t>(n, 42 + 2 * i);
  s.pair[0] = s.pair[1] = LoadAt<uint8_t>(n, 58);
  s.bytes[0] = LoadAt<uint8_t>(n, 50);
  s.bytes[1] = LoadAt<uint8_t>(n, 51);
  std::memcpy(&s.attributes[0], n + 60, 10);
  std::memcpy(&s.attributes[1], n + 70, 10);
  s.value38 = LoadAt<int32_t>(n, 52);
  for (int i = 0; i < 6; ++i) s.values[i] = LoadAt<int32_t>(n, 82 + 4 * i);
}

void CaptureLayerSnapshot(TLayerSnapshot& s) {
  const char* n = SnapshotNode(s.refNumber, 628, kLayerNodeType);
  if (!n) return;
  s.value = LoadAt<double>(n, 620);
  s.shorts[0] = LoadAt<int16_t>(n, 226);
  std::memcpy(&s.shorts[1], n + 42, 4);
  std::memcpy(&s.shorts[3], n + 46, 4);
}

void CaptureLightSnapshot(TLightSnapshot& s) {
  const char* n = SnapshotNode(s.refNumber, 170, kLightNodeType);
  if (!n) return;
  const struct {
    long at;
    uint16_t bit;
  } flags[] = {{112, kLightSnapshotBit112}, {113, kLightSnapshotBit113}, {146, kLightSnapshotBit146},
               {148, kLightSnapshotBit148}, {149, kLightSnapshotBit149}, {150, kLightSnapshotBit150}};
  for (const auto& f : flags) {
    if (LoadAt<uint8_t>(n, f.at)) s.flags = uint16_t(s.flags | f.bit);
    else s.flags = uint16_t(s.flags & ~f.bit);
  }
  for (int i = 0; i < 3; ++i) s.position[i] = LoadAt<double>(n, 114 + 8 * i);
  s.value30 = LoadAt<double>(n, 138);
  s.value38 = LoadAt<double>(n, 152);
  s.value46 = LoadAt<double>(n, 160);
  s.value54 = LoadAt<int16_t>(n, 168);
}

bool ClassSnapshotsEqual(const TClassSnapshot& a, const TClassSnapshot& b) {
  for (int i = 0; i < 4; ++i)
    if (a.shorts[i] != b.shorts[i]) return false;
  if (a.pair[0] != b.pair[0] || a.pair[1] != b.pair[1] || a.bytes[0] != b.bytes[0] || a.bytes[1] != b.bytes[1])
    return false;
  if (a.value38 != b.value38) return false;
  if (!AttributesEqual(a.attributes[0], b.attributes[0]) || !AttributesEqual(a.attributes[1], b.attributes[1]))
    return false;
  for (int i = 0; i < 6; ++i)
    if (a.values[i] != b.values[i]) return false;
  return true;
}

bool ClassSnapshotsDiffer(const TClassSnapshot& a, const TClassSnapshot& b) { return !ClassSnapshotsEqual(a, b); }

bool LayerSnapshotsDiffer(const TLayerSnapshot& a, const TLayerSnapshot& b) {
  if (a.value != b.value) return true;
  for (int i = 0; i < 5; ++i)
    if (a.shorts[i] != b.shorts[i]) return true;
  return false;
}

bool LightSnapshotsEqual(const TLightSnapshot& a, const TLightSnapshot& b) {
  constexpr uint16_t kBits = kLightSnapshotBit112 | kLightSnapshotBit113 | kLightSnapshotBit146 |
                             kLightSnapshotBit148 | kLightSnapshotBit149 | kLightSnapshotBit150;
  if ((a.flags & kBits) != (b.flags & kBits)) return false;
  for (int i = 0; i < 3; ++i)
    if (!IsNearlyEqual(a.position[i], b.position[i])) return false;
  if (DoublesDiffer(a.value30, b.value30) || DoublesDiffer(a.value38, b.value38) || DoublesDiffer(a.value46, b.value46))
    return false;
  return a.value54 == b.value54;
}

bool LightSnapshotsDiffer(const TLightSnapshot& a, const TLightSnapshot& b) { return !LightSnapshotsEqual(a, b); }

bool ClassSnapshotUnchanged(const TClassSnapshot& snapshot) {
  TClassSnapshot fresh;
  CaptureFresh(snapshot, fresh);
  return ClassSnapshotsEqual(snapshot, fresh);
}

bool LayerSnapshotUnchanged(const TLayerSnapshot& snapshot) {
  TLayerSnapshot fresh;
  std::memset(&fresh, 0, sizeof fresh);
  fresh.refNumber = snapshot.refNumber;
  CaptureLayerSnapshot(fresh);
  return !LayerSnapshotsDiffer(snapshot, fresh);
}

bool LightSnapshotUnchanged(const TLightSnapshot& snapshot) {
  TLightSnapshot fresh;
  std::memset(&fresh, 0, sizeof fresh);
  fresh.refNumber = snapshot.refNumber;
  CaptureLightSnapshot(fresh);
  return LightSnapshotsEqual(snapshot, fresh);
}

void MergeClassSnapshot(TClassSnapshot& edited, const TClassSnapshot& base) {
  TClassSnapshot now;
  if (!CaptureFresh(edited, now)) return;
  if (edited.value38 == base.value38) edited.value38 = now.value38;
  for (int i = 0; i < 2; ++i)
    if (edited.bytes[i] == base.bytes[i]) edited.bytes[i] = now.bytes[i];
  for (int i = 0; i < 4; ++i)
    if (edited.shorts[i] == base.shorts[i]) edited.shorts[i] = now.shorts[i];
  if (edited.pair[0] == base.pair[0] && edited.pair[1] == base.pair[1]) SetSnapshotBytePair(edited, now.pair[0]);
  for (int i = 0; i < 2; ++i)
    if (AttributesEqual(edited.attributes[i], base.attributes[i])) edited.attributes[i] = now.attributes[i];
  for (int i = 0; i < 6; ++i)
    if (edited.values[i] == base.values[i]) edited.values[i] = now.values[i];
}

void SetSnapshotBytePair(TClassSnapshot& snapshot, uint8_t value) { snapshot.pair[0] = snapshot.pair[1] = value; }
