#include "foundation/records/BooleanPropertyRecords.h"

#include "foundation/memory/HandleMemory.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "sdk/callbacks/ShapeTransformCallbacks.h"

#include <gtest/gtest.h>

namespace {

class BooleanPropertyRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewObjectNode(144, kRectNode, false, &fObject);
    ASSERT_NE(fObject, nullptr);
  }
  void TearDown() override {
    SetMemoryBudget(-1);
    ClearMemErrorFlag();
    DisposeObjectTree(fObject);
  }
  int RecordCount() {
    int n = 0;
    for (ObjectHandle r = GetNodeAuxList(fObject); r; r = GetNodeNext(r)) ++n;
    return n;
  }
  ObjectHandle fObject = nullptr;
};

TEST_F(BooleanPropertyRecordsTest, OneRecordPerSetPropertyMatchedByIdAndCategory) {
  EXPECT_FALSE(HasTFDTFlag(fObject, 20, 1));
  EXPECT_TRUE(SetTFDTFlag(fObject, 20, 1));
  EXPECT_FALSE(SetTFDTFlag(fObject, 20, 1)) << "a second record is not made";
  EXPECT_TRUE(SetTFDTFlag(fObject, 20, 2));
  EXPECT_EQ(RecordCount(), 2);

  ObjectHandle r = FindTFDTRecord(fObject, 20, 2);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(GetNodeSize(r), long(kBooleanPropertyRecordSize));
  EXPECT_EQ(GetNodeType(r), kTagNode);
  int32_t id = 0, category = 0;
  ReadNodeField(r, kBooleanPropertyIdOffset, &id);
  ReadNodeField(r, kBooleanPropertyCategoryOffset, &category);
  EXPECT_EQ(id, 20);
  EXPECT_EQ(category, 2);
  EXPECT_EQ(FindTFDTRecord(fObject, 0, 99), FindTFDTRecord(fObject, 20, 1)) << "id 0 matches the first record";

  EXPECT_TRUE(ClearTFDTFlag(fObject, 20, 1));
  EXPECT_FALSE(ClearTFDTFlag(fObject, 20, 1));
  EXPECT_FALSE(HasTFDTFlag(fObject, 20, 1));
  EXPECT_TRUE(HasTFDTFlag(fObject, 20, 2));
  EXPECT_EQ(RecordCount(), 1);
}

TEST_F(BooleanPropertyRecordsTest, OtherRecordsShortRecordsAndNullObjects) {
  // Records of another aux type, and a damaged 'TFDT' record too short for
  // its fields, match nothing.
  ASSERT_NE(NewAuxRecord(fObject, FourCharCode("IODT"), 54), nullptr);
  ASSERT_NE(NewAuxRecord(fObject, kBooleanPropertyAuxType, 48), nullptr);
  EXPECT_FALSE(HasTFDTFlag(fObject, 0, 0));
  EXPECT_TRUE(SetTFDTFlag(fObject, 5, 1));
  EXPECT_TRUE(HasTFDTFlag(fObject, 5, 1));

  EXPECT_FALSE(SetTFDTFlag(nullptr, 5, 1));
  EXPECT_FALSE(HasTFDTFlag(nullptr, 5, 1));
  EXPECT_FALSE(ClearTFDTFlag(nullptr, 5, 1));

  SetMemoryBudget(0);
  EXPECT_FALSE(SetTFDTFlag(fObject, 6, 1)) << "no record when memory is short";
  SetMemoryBudget(-1);
  EXPECT_FALSE(HasTFDTFlag(fObject, 6, 1));
}

}  // namespace
