#include "model/filing/read/PostReadPasses.h"

#include "drawing/shapes/FillStyle.h"
#include "foundation/memory/HandleMemory.h"
#include "model/filing/DrawingRecord.h"
#include "model/filing/read/AllGet.h"
#include "model/filing/read/DocumentFileReader.h"
#include "model/filing/read/CurrentFixtureDocument.h"
#include "model/filing/read/ReadTestSupport.h"
#include "model/support/ObjectNames.h"
#include "model/undo/NameTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace readtest;

namespace {

// The fixture document (layer 5 named "Floor", a layer link showing layer
// 5, a group 7 holding line 8) with its tables current.
class PostReadPassesTest : public CurrentFixtureDocument {
 protected:
  void TearDown() override {
    CurrentFixtureDocument::TearDown();
    ResetPostReadPassHooks();
  }
  ObjectHandle FirstOfType(int type) {
    ObjectHandle found = nullptr;
    ForEachObjectBelow(document, [&](ObjectHandle h) {
      if (!found && GetNodeType(h) == type) found = h;
    });
    return found;
  }
  uint16_t LayerFlags() {
    uint16_t flags = 0;
    ReadNodeField(Layer(), kLayerFlagsOffset, &flags);
    return flags;
  }
  uint32_t Slot(int32_t r) {
    uint32_t id = 0;
    ReadNodeField(FindAttached(kRefTableNode), kRefTableSlotsOffset + kRefTableSlotSize * r, &id);
    return id;
  }
  ObjectHandle FindAttached(int type) {
    for (ObjectHandle h = GetNodeAuxList(document); h; h = GetNodeNext(h))
      if (GetNodeType(h) == type) return h;
    return nullptr;
  }

};

TEST_F(PostReadPassesTest, TheWalkVisitsLayersAndWhatTheirContainersHoldOwnersFirst) {
  std::vector<ObjectHandle> seen;
  ForEachObjectBelow(document, [&](ObjectHandle h) { seen.push_back(h); });
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), Layer());
  ObjectHandle group = RefNumberToHandle(7), inner = RefNumberToHandle(8);
  ASSERT_TRUE(group && inner);
  auto at = [&](ObjectHandle h) { return std::find(seen.begin(), seen.end(), h) - seen.begin(); };
  EXPECT_LT(at(group), at(inner));
  EXPECT_LT(at(inner), long(seen.size()));
  for (ObjectHandle h : seen) EXPECT_NE(GetNodeType(h), kEndNode);
  // The attached records of the header are not part of this walk.
  EXPECT_EQ(at(FindAttached(kRefTableNode)), long(seen.size()));
}

TEST_F(PostReadPassesTest, ALayerLinkMarksOnlyTheLayerItShows) {
  ObjectHandle link = FirstOfType(kLayerLinkNode);
  ASSERT_TRUE(link);
  WriteNodeField(Layer(), kLayerFlagsOffset, uint16_t(0x0011));
  struct Case {
    int32_t shown;
    uint16_t expected;
  };
  // Layer 5; line 1 is no layer; 11 has no object; 0 and a negative
  // number name nothing.
  const Case cases[] = {{5, 0x0031}, {1, 0x0011}, {11, 0x0011}, {0, 0x0011}, {-5, 0x0011}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    WriteNodeField(Layer(), kLayerFlagsOffset, uint16_t(0x0011));
    WriteNodeField(link, kLayerLinkLayerRefOffset, c.shown);
    ObjectHandle line = RefNumberToHandle(1);
    const std::vector<uint8_t> lineBefore(*line, *line + GetNodeSize(line));
    MarkLayerLinkTargets(document);
    EXPECT_EQ(LayerFlags(), c.expected);
    EXPECT_EQ(std::vector<uint8_t>(*line, *line + GetNodeSize(line)), lineBefore);
  }
  // A link too short to hold the layer's number is passed over.
  WriteNodeField(link, kLayerLinkLayerRefOffset, int32_t(5));
  WriteNodeField(Layer(), kLayerFlagsOffset, uint16_t(0));
  ASSERT_TRUE(ResizeLockedHandle(link, kLayerLinkLayerRefOffset + 2));
  MarkLayerLinkTargets(document);
  EXPECT_EQ(LayerFlags(), 0);
}

TEST_F(PostReadPassesTest, OnlyHatchFilledObjectsOfFillTypesAreConverted) {
  // A hatch resource with reference number 9 in the resource container.
  ObjectHandle hatch = Node(kHatchResourceType, 120, 40);
  Put<int32_t>(hatch, 14, 9);
  InsertObject(hatch, kInsertLastChild, FindAttached(57));
  SetRefTableSlot(9, hatch);
  std::vector<ObjectHandle> converted;
  PostReadPassHooks().convertHatchFill = [&](ObjectHandle h) { converted.push_back(h); };
  ObjectHandle rect = RefNumberToHandle(2), line = RefNumberToHandle(1);
  ASSERT_TRUE(rect && line);
  ASSERT_TRUE(NodeTypeHasFlag(kRectNode, kTypeTakesFillResource));
  for (ObjectHandle h : {rect, line}) {
    Put<uint16_t>(h, 24, 0);  // nothing by class
    NodeOf(h)->fFill = -9;
  }
  ConvertHatchFills(document);
  const bool lineTakes = NodeTypeHasFlag(kLineNode, kTypeTakesFillResource);
  std::vector<ObjectHandle> expected{rect};
  if (lineTakes) expected.push_back(line);
  EXPECT_EQ(converted, expected);
  // A solid fill is not a hatch.
  converted.clear();
  NodeOf(rect)->fFill = 1;
  ConvertFillKind4(rect);
  EXPECT_TRUE(converted.empty());
}

TEST_F(PostReadPassesTest, NumbersWhoseObjectIsGoneAreFreedAndNamesStay) {
  // Slot 9 holds an object that no longer exists, slot 10 a name index.
  Handle gone = NewHandleClear(64);
  const uint32_t goneId = HandleToId(gone);
  DisposeHandle(gone);
  ObjectHandle table = FindAttached(kRefTableNode);
  WriteNodeField(table, kRefTableSlotsOffset + kRefTableSlotSize * 9, goneId);
  WriteNodeField(table, kRefTableSlotsOffset + kRefTableSlotSize * 9 + 4, int32_t(0));
  WriteNodeField(table, kRefTableSlotsOffset + kRefTableSlotSize * 10 + 4, int32_t(1));
  const uint32_t layerId = Slot(5);
  ReleaseFreeRefNumbers(document);
  EXPECT_EQ(Slot(9), 0u);
  EXPECT_EQ(Slot(5), layerId);
  int32_t nameIndex = 0;
  ReadNodeField(table, kRefTableSlotsOffset + kRefTableSlotSize * 10 + 4, &nameIndex);
  EXPECT_EQ(nameIndex, 1);
  PStr63 name;
  GetObjectName(name, Layer());
  EXPECT_EQ(name.Length(), 5);
  // A count beyond the table's block reads no further than the block.
  WriteNodeField(table, kRefTableCountOffset, int32_t(1000));
  ReleaseFreeRefNumbers(document);
  EXPECT_EQ(Slot(5), layerId);
}

TEST_F(PostReadPassesTest, LayersLoseTheirTableNameAndOtherObjectsKeepTheirs) {
  PStr63 name;
  GetObjectName(name, Layer());
  ASSERT_EQ(name.Length(), 5);
  ObjectHandle line = RefNumberToHandle(1);
  SetObjectName(reinterpret_cast<ConstStr255Param>("\x04" "Edge"), line);
  EmptyLayerName(line);
  EmptyLayerName(Layer());
  GetObjectName(name, Layer());
  EXPECT_EQ(name.Length(), 0);
  GetObjectName(name, line);
  EXPECT_EQ(name.Length(), 4);
}

TEST(PostReadPasses, SolidsAreTheTwoSolidTypes) {
  for (int type : {kSolidCSGNode, kSolidNode, kLineNode, kGroupNode, kLayerNode, kEndNode}) {
    ObjectHandle h = Node(type, 64);
    EXPECT_EQ(IsSolidObject(h), type == kSolidCSGNode || type == kSolidNode) << type;
    DisposeHandle(h);
  }
  EXPECT_FALSE(IsSolidObject(nullptr));
}

}  // namespace
