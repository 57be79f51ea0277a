#include "foundation/records/ViewportSnapshots.h"

#include "host/toolbox/MemoryManager.h"
#include "model/objects/ObjectModelHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

namespace {

std::map<int32_t, Handle>& Nodes() {
  static std::map<int32_t, Handle> nodes;
  return nodes;
}

// Packed fields are compared by value (a reference to one may be misaligned).
template <class T>
T V(T v) {
  return v;
}

template <class T>
void Put(Handle node, long at, T v) {
  std::memcpy(*node + at, &v, sizeof v);
}

class ViewportSnapshotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = ObjectModelHooks().refNumberToHandle;
    ObjectModelHooks().refNumberToHandle = [](int32_t ref) -> ObjectHandle {
      auto it = Nodes().find(ref);
      return it == Nodes().end() ? nullptr : it->second;
    };
  }
  void TearDown() override {
    ObjectModelHooks().refNumberToHandle = fSaved;
    for (auto& [ref, node] : Nodes()) DisposeHandle(node);
    Nodes().clear();
  }
  Handle Node(int32_t ref, uint8_t type, long size = 700) {
    Handle node = NewHandle(size);
    std::memset(*node, 0, size_t(size));
    (*node)[13] = char(type);
    Nodes()[ref] = node;
    return node;
  }
  ObjectHandle (*fSaved)(int32_t) = nullptr;
};

TEST_F(ViewportSnapshotsTest, ClassSnapshotsCaptureCompareAndMerge) {
  Handle node = Node(5, 94);
  for (int i = 0; i < 4; ++i) Put<int16_t>(node, 42 + 2 * i, int16_t(100 + i));
  Put<uint8_t>(node, 50, 7);
  Put<uint8_t>(node, 51, 8);
  Put<int32_t>(node, 52, 123456);
  Put<uint8_t>(node, 58, 9);
  for (int i = 0; i < 10; ++i) Put<uint8_t>(node, 60 + i, uint8_t(30 + i));
  for (int i = 0; i < 10; ++i) Put<uint8_t>(node, 70 + i, uint8_t(50 + i));
  for (int i = 0; i < 6; ++i) Put<int32_t>(node, 82 + 4 * i, -i);

  TClassSnapshot s;
  std::memset(&s, 0, sizeof s);
  s.refNumber = 5;
  CaptureClassSnapshot(s);
  EXPECT_EQ(V(s.shorts[3]), 103);
  EXPECT_EQ(V(s.pair[0]), 9);
  EXPECT_EQ(V(s.pair[1]), 9);
  EXPECT_EQ(V(s.bytes[1]), 8);
  EXPECT_EQ(V(s.value38), 123456);
  EXPECT_EQ(V(s.attributes[0].bytes[0]), 34);
  EXPECT_EQ(V(s.attributes[1].last), int16_t(58 | (59 << 8)));
  EXPECT_EQ(V(s.values[5]), -5);
  EXPECT_TRUE(ClassSnapshotUnchanged(s));

  TClassSnapshot other = s;
  other.notCaptured[0] = 1;  // bytes 16 and 17 are not compared
  other.attributes[0].bytes[3] = 99;  // nor byte 7 of an attribute record
  EXPECT_TRUE(ClassSnapshotsEqual(s, other));
  other.values[2] = 1;
  EXPECT_TRUE(ClassSnapshotsDiffer(s, other));

  // The user changed one field; the node changed two: the user's change
  // stays, the untouched field follows the node.
  TClassSnapshot base = s, edited = s;
  edited.shorts[0] = 555;
  Put<int16_t>(node, 42, 1);
  Put<int16_t>(node, 44, 2);
  Put<uint8_t>(node, 58, 4);
  EXPECT_FALSE(ClassSnapshotUnchanged(s));
  MergeClassSnapshot(edited, base);
  EXPECT_EQ(V(edited.shorts[0]), 555);
  EXPECT_EQ(V(edited.shorts[1]), 2);
  EXPECT_EQ(V(edited.pair[0]), 4);
  EXPECT_EQ(V(edited.pair[1]), 4);
  SetSnapshotBytePair(edited, 6);
  EXPECT_EQ(V(edited.pair[1]), 6);

  TClassSnapshot missing;
  std::memset(&missing, 0, sizeof missing);
  missing.refNumber = 99;
  CaptureClassSnapshot(missing);
  EXPECT_EQ(V(missing.shorts[0]), 0);
}

TEST_F(ViewportSnapshotsTest, LayerSnapshotsComeOnlyFromLayersAndCompareExactly) {
  Handle layer = Node(1, 31);
  Put<double>(layer, 620, 0.25);
  Put<int16_t>(layer, 226, 17);
  Put<int32_t>(layer, 42, 0x00020001);
  Put<int32_t>(layer, 46, 0x00040003);
  Node(2, 81);  // a light

  TLayerSnapshot s;
  std::memset(&s, 0, sizeof s);
  s.refNumber = 1;
  CaptureLayerSnapshot(s);
  EXPECT_EQ(V(s.value), 0.25);
  EXPECT_EQ(V(s.shorts[0]), 17);
  EXPECT_EQ(V(s.shorts[1]), 1);
  EXPECT_EQ(V(s.shorts[4]), 4);
  EXPECT_TRUE(LayerSnapshotUnchanged(s));

  TLayerSnapshot other = s;
  other.value = std::nextafter(s.value, 1.0);  // the last bit differs
  EXPECT_TRUE(LayerSnapshotsDiffer(s, other));

  TLayerSnapshot fromLight;
  std::memset(&fromLight, 0, sizeof fromLight);
  fromLight.refNumber = 2;
  fromLight.shorts[0] = 42;
  CaptureLayerSnapshot(fromLight);
  EXPECT_EQ(V(fromLight.shorts[0]), 42);  // unchanged
  EXPECT_EQ(V(fromLight.value), 0.0);
}

TEST_F(ViewportSnapshotsTest, LightSnapshotsKeepForeignFlagBitsAndCompareWithinTheTolerance) {
  Handle light = Node(3, 81);
  Put<uint8_t>(light, 112, 1);
  Put<uint8_t>(light, 146, 1);
  Put<uint8_t>(light, 150, 1);
  Put<double>(light, 114, 1.0);
  Put<double>(light, 138, 1.0);
  Put<int16_t>(light, 168, 12);

  TLightSnapshot s;
  std::memset(&s, 0, sizeof s);
  s.refNumber = 3;
  s.flags = 0x0001 | kLightSnapshotBit113;  // a foreign bit stays, 113 is cleared
  CaptureLightSnapshot(s);
  EXPECT_EQ(V(s.flags), 0x0001 | kLightSnapshotBit112 | kLightSnapshotBit146 | kLightSnapshotBit150);
  EXPECT_EQ(V(s.position[0]), 1.0);
  EXPECT_EQ(V(s.value54), 12);
  EXPECT_TRUE(LightSnapshotUnchanged(s));

  TLightSnapshot near = s;
  near.value30 = 1.0 + 1e-14;
  near.position[0] = 1.0 + 1e-14;
  near.flags = uint16_t(near.flags ^ 0x0001);  // bits outside the six are not compared
  EXPECT_TRUE(LightSnapshotsEqual(s, near));
  near.value30 = 1.0 + 1e-10;
  EXPECT_TRUE(LightSnapshotsDiffer(s, near));
  TLightSnapshot flagged = s;
  flagged.flags = uint16_t(flagged.flags ^ kLightSnapshotBit149);
  EXPECT_TRUE(LightSnapshotsDiffer(s, flagged));

  // A record too short for the fields is not read.
  Node(4, 81, 100);
  TLightSnapshot shortNode;
  std::memset(&shortNode, 0, sizeof shortNode);
  shortNode.refNumber = 4;
  CaptureLightSnapshot(shortNode);
  EXPECT_EQ(V(shortNode.flags), 0);
  EXPECT_EQ(GetNodeType(*light), 81);
}

}  // namespace
