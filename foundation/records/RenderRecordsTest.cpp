#include "foundation/records/RenderRecords.h"

#include "foundation/records/TaggedData.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "sdk/callbacks/ShapeTransformCallbacks.h"

#include <gtest/gtest.h>

namespace {

class RenderRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewObjectNode(144, kPolyNode, false, &fObject);
    ASSERT_NE(fObject, nullptr);
  }
  void TearDown() override { DisposeObjectTree(fObject); }
  int32_t Value(ObjectHandle r, long offset) {
    int32_t v = 0;
    ReadNodeField(r, offset, &v);
    return v;
  }
  ObjectHandle fObject = nullptr;
};

uint32_t Reversed(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24); }

TEST_F(RenderRecordsTest, SetWritesOneRecordAndFindReadsIt) {
  EXPECT_EQ(FindRDDTRecord(fObject), nullptr);
  EXPECT_FALSE(SetRDDTRecord(nullptr, 1, 2, 3, 4));
  ASSERT_TRUE(SetRDDTRecord(fObject, 11, 12, 13, 5));
  ASSERT_TRUE(SetRDDTRecord(fObject, 21, 22, 23, 6));  // the same record again
  ObjectHandle r = FindRDDTRecord(fObject);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(GetNodeNext(r), nullptr) << "one record";
  EXPECT_EQ(GetNodeSize(r), long(kRenderRecordSize));
  EXPECT_EQ(Value(r, kRenderRecordFirstOffset), 21);
  EXPECT_EQ(Value(r, kRenderRecordThirdOffset), 23);
  uint8_t flag = 0, version = 0;
  ReadNodeField(r, kRenderRecordFlagOffset, &flag);
  ReadNodeField(r, kTaggedRecordVersionOffset, &version);
  EXPECT_EQ(flag, 6);
  EXPECT_EQ(version, kTaggedRecordCurrentVersion);
}

TEST_F(RenderRecordsTest, RecordsOfTheOtherByteOrderAreConvertedOnce) {
  // A record of another kind comes first; both are still in the other order.
  ObjectHandle other = NewAuxRecord(fObject, kRenderRecordAuxType, kRenderRecordSize);
  ObjectHandle mine = NewAuxRecord(fObject, kRenderRecordAuxType, 62);  // an older record, no flag byte
  ASSERT_TRUE(other && mine);
  WriteNodeField(other, kRenderRecordKindOffset, Reversed(FourCharCode("othr")));
  WriteNodeField(mine, kRenderRecordKindOffset, Reversed(kRenderRecordKind));
  WriteNodeField(mine, kRenderRecordFirstOffset, Reversed(7));
  WriteNodeField(mine, kRenderRecordSecondOffset, Reversed(0x01020304));
  for (ObjectHandle r : {other, mine}) WriteNodeField(r, kTaggedRecordFlagsOffset, kTaggedRecordSwapPending);
  ASSERT_EQ(FindRDDTRecord(fObject), mine);
  EXPECT_EQ(Value(mine, kRenderRecordFirstOffset), 7);
  EXPECT_EQ(uint32_t(Value(mine, kRenderRecordSecondOffset)), 0x01020304u);
  uint32_t kind = 0;
  ReadNodeField(other, kRenderRecordKindOffset, &kind);
  EXPECT_EQ(kind, FourCharCode("othr")) << "records passed over are converted too";
  // Found again: not reversed a second time.
  ASSERT_EQ(FindRDDTRecord(fObject), mine);
  EXPECT_EQ(Value(mine, kRenderRecordFirstOffset), 7);
  // Setting grows the older record to hold the flag byte.
  ASSERT_TRUE(SetRDDTRecord(fObject, 1, 2, 3, 9));
  EXPECT_EQ(GetNodeSize(mine), long(kRenderRecordSize));
}

TEST_F(RenderRecordsTest, ATooShortRecordIsNotFound) {
  ObjectHandle r = NewAuxRecord(fObject, kRenderRecordAuxType, 56);
  ASSERT_NE(r, nullptr);
  WriteNodeField(r, kRenderRecordKindOffset, kRenderRecordKind);
  EXPECT_EQ(FindRDDTRecord(fObject), nullptr);
}

}  // namespace
