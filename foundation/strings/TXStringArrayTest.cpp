#include "foundation/strings/TXStringArray.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/strings/TXGenericArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> Texts(const TXStringArray& a) {
  std::vector<std::string> v;
  for (unsigned i = 0; i < a.fCount; ++i) v.emplace_back(a.GetAt(i).fText);
  return v;
}
}  // namespace

TEST(TXStringArray, GrowsInStepsAndFillsGaps) {
  TXStringArray a(0, 10);
  EXPECT_EQ(a.fCapacity, 0u);
  a.SetAt(25, "text");
  EXPECT_EQ(a.fCapacity, 30u);
  EXPECT_EQ(a.fCount, 26u);
  for (unsigned i = 0; i < 25; ++i) EXPECT_STREQ(a[i].fText, "") << i;
  EXPECT_STREQ(a[25].fText, "text");
  EXPECT_STREQ(a[29].fText, "");  // constructed beyond the count
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(a.fItems)[-int(alignof(TXString))], 1);

  TXStringArray b(3, 0);  // a growth step of 0 counts as 1
  EXPECT_EQ(b.fGrowBy, 1u);
  EXPECT_EQ(b.fCapacity, 3u);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(b.Append(std::to_string(i).c_str()));
  EXPECT_EQ(b.fCapacity, 5u);
  const unsigned char p[] = {2, 'p', 'q'};
  EXPECT_TRUE(b.Append(p));
  EXPECT_TRUE(b.Append(TXString(std::string(200, 'h').c_str())));
  EXPECT_EQ(Texts(b), (std::vector<std::string>{"0", "1", "2", "3", "4", "pq", std::string(200, 'h')}));
}

TEST(TXStringArray, CopiesAppendsAndRemovals) {
  TXStringArray a(0, 4);
  for (const char* t : {"a", "b", "c", "d", "e", "f", "g", "h"}) a.Append(t);
  TXStringArray copy(a);
  EXPECT_EQ(copy.fGrowBy, 4u);
  EXPECT_EQ(Texts(copy), Texts(a));
  EXPECT_NE(copy[0].fText, a[0].fText);

  copy.RemoveAt(5, 100);
  EXPECT_EQ(Texts(copy), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(copy.fCapacity, 8u);
  copy.RemoveAt(1, 2);
  EXPECT_EQ(Texts(copy), (std::vector<std::string>{"a", "d", "e"}));
  copy.RemoveAt(3, 1);
  copy.RemoveAt(0, 0);
  EXPECT_EQ(copy.fCount, 3u);

  // Appending an array to itself and an element of itself.
  copy.Append(copy);
  EXPECT_EQ(Texts(copy), (std::vector<std::string>{"a", "d", "e", "a", "d", "e"}));
  for (int i = 0; i < 3; ++i) copy.Append(copy[0]);
  EXPECT_EQ(copy.fCount, 9u);
  EXPECT_STREQ(copy[8].fText, "a");
  copy.SetAt(20, copy[1]);
  EXPECT_STREQ(copy[20].fText, "d");

  EXPECT_TRUE(copy.SetCount(2));
  EXPECT_EQ(Texts(copy), (std::vector<std::string>{"a", "d"}));
  EXPECT_TRUE(copy.SetCount(4));
  EXPECT_EQ(Texts(copy), (std::vector<std::string>{"a", "d", "", ""}));
  copy = a;
  EXPECT_EQ(Texts(copy), Texts(a));
  copy.Clear();
  EXPECT_EQ(copy.fCount, 0u);
  EXPECT_EQ(copy.fItems, nullptr);
}

TEST(TXStringArray, Find) {
  TXStringArray a;
  for (const char* t : {"Alpha", "beta", "Gamma"}) a.Append(t);
  EXPECT_EQ(a.Find(TXString("gamma"), false), 2);
  EXPECT_EQ(a.Find(TXString("gamma"), true), -1);
  EXPECT_EQ(a.Find(TXString("Gamma"), true), 2);
  bool found = true;
  EXPECT_EQ(a.FindNoCase("delta", &found), 0u);
  EXPECT_FALSE(found);
  EXPECT_EQ(a.FindNoCase("ALPHA", &found), 0u);
  EXPECT_TRUE(found);
  EXPECT_EQ(a.FindNoCase("BETA", &found), 1u);
}

TEST(TXStringArray, FailedGrowthKeepsTheArray) {
  TXStringArray a(0, 2);
  a.Append("one");
  a.Append(std::string(300, 'x').c_str());
  TXString* items = a.fItems;
  SetMemoryBudget(GetBytesInUse());
  EXPECT_FALSE(a.Append("three"));
  a.SetAt(7, "eight");
  EXPECT_FALSE(a.SetCount(5));
  SetMemoryBudget(-1);
  ClearMemErrorFlag();
  EXPECT_EQ(a.fItems, items);
  EXPECT_EQ(Texts(a), (std::vector<std::string>{"one", std::string(300, 'x')}));
  EXPECT_TRUE(a.Append("three"));
  EXPECT_EQ(a.fCount, 3u);
}

TEST(TXGenericArray, TaggedBlocksAndRecords) {
  bool tag = false;
  Ptr block = NewTaggedBlock(&tag, 64);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(tag);
  FreeTaggedBlock(tag, block);
  char local[4];
  FreeTaggedBlock(false, local);  // not a heap block: left alone

  struct Column {
    int32_t id;
    double width;
  };
  TXGenericArray<Column> columns(3);
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(columns.Append(Column{i, i * 1.5}));
  EXPECT_EQ(columns.GetCount(), 7u);
  EXPECT_EQ(columns.GetAt(6).width, 9.0);
  columns.Append(&columns.GetAt(0), 7);  // its own records, across a move
  EXPECT_EQ(columns.GetCount(), 14u);
  EXPECT_EQ(columns.GetAt(13).id, 6);
  columns.RemoveAt(1, 12);
  EXPECT_EQ(columns.GetCount(), 2u);
  EXPECT_EQ(columns.GetAt(1).id, 6);
  TXGenericArray<Column> copy(columns);
  EXPECT_TRUE(copy.SetCount(4));
  EXPECT_EQ(copy.GetAt(3).id, 0);
  EXPECT_EQ(copy.GetAt(1).id, 6);
}
