#include "model/objects/AttachedRecords.h"

#include "foundation/memory/HandleMemory.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

using namespace objtest;

namespace {

using Pairs = KeyedEntries;

Pairs EntriesOf(ObjectHandle owner) { return KeyedEntriesOf(FindKeyedAssociationRecord(owner)); }

TEST(AttachedRecords, KeyedAssociationRecords) {
  ObjectHandle owner = MakeLine();
  InsertObject(Make(kTagNode, 60), kInsertLastAttached, owner);
  ObjectHandle rec = CreateKeyedAssociationRecord(owner, 2);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(GetNodeAuxList(owner), rec);  // first in the attached list
  EXPECT_EQ(GetNodeSize(rec), 42 + 16);
  EXPECT_EQ(GetKeyedEntryCount(rec), 2);
  EXPECT_EQ(CreateKeyedAssociationRecord(owner, 1), nullptr);  // one per owner

  ObjectHandle other = MakeLine();
  EXPECT_TRUE(AddKeyedEntry(other, 5, 10));  // creates a one-entry record
  EXPECT_TRUE(AddKeyedEntry(other, 5, 11));
  EXPECT_TRUE(AddKeyedEntry(other, 4, 12));
  EXPECT_TRUE(AddKeyedEntry(other, 5, 10));  // a repeated pair moves to the end
  EXPECT_EQ(EntriesOf(other), (Pairs{{5, 11}, {4, 12}, {5, 10}}));
  EXPECT_TRUE(SetKeyedValue(other, 5, 99));   // the first entry with the key
  EXPECT_TRUE(SetKeyedValue(other, 8, 1));    // a new key is appended
  EXPECT_EQ(EntriesOf(other), (Pairs{{5, 99}, {4, 12}, {5, 10}, {8, 1}}));
  ObjectHandle third = MakeLine();
  EXPECT_TRUE(SetKeyedValue(third, 3, 4));
  EXPECT_EQ(EntriesOf(third), (Pairs{{3, 4}}));
  EXPECT_FALSE(AddKeyedEntry(nullptr, 1, 1));
  for (ObjectHandle h : {owner, other, third}) DisposeObjectTree(h);
}

TEST(AttachedRecords, KeyedRecordCreationFailsCleanly) {
  ObjectHandle owner = MakeLine();
  long budget = GetMemoryBudget();
  SetMemoryBudget(GetBytesInUse() + 100);
  EXPECT_FALSE(AddKeyedEntry(owner, 1, 2));
  SetMemoryBudget(budget);
  ClearMemErrorFlag();
  EXPECT_EQ(GetNodeAuxList(owner), nullptr);
  DisposeObjectTree(owner);
}

TEST(AttachedRecords, TransformRecordsAndBlankNodes) {
  TestDocument doc(1);
  TransformMatrix t;
  t.m[9] = 5.5;
  ObjectHandle r1 = AddTransformRecord(t, 7);
  ObjectHandle r2 = AddTransformRecord(t, 8);
  ASSERT_TRUE(r1 && r2);
  ObjectHandle list = GetAuxNode57Child78();
  EXPECT_EQ(GetNodeFirstChild(list), r2);  // newest first
  EXPECT_EQ(GetNodeNext(r2), r1);
  EXPECT_EQ(GetNodeSize(r1), 172);
  double m[12];
  int32_t value = 0;
  ASSERT_TRUE(ReadNodeField(r1, 72, &m));
  ASSERT_TRUE(ReadNodeField(r1, 168, &value));
  EXPECT_EQ(m[9], 5.5);
  EXPECT_EQ(m[0], 1.0);
  EXPECT_EQ(value, 7);
  EXPECT_TRUE(CheckTree(doc.header).empty());

  ObjectHandle blank = NewType44Node();
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(GetNodeSize(blank), 62);
  EXPECT_EQ(GetNodeType(blank), kBlank62Node);
  EXPECT_FALSE(NodeStateHas(blank, kNodeSelected));
  DisposeObjectNode(blank);

  gCurrentDocWindowIndex = 0;
  EXPECT_EQ(AddTransformRecord(t, 1), nullptr);
  gCurrentDocWindowIndex = 1;
}

}  // namespace
