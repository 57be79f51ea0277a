#include "modeling/composite/KeyedTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string EntryText(std::vector<unsigned char>& buf, uint16_t key) {
  uint16_t i = KeyedTableFind(buf.data(), key);
  if (i == kKeyedTableNoIndex) return "<none>";
  uint32_t from = KeyedTableOffset(buf.data(), i), to = KeyedTableEntryEnd(buf.data(), i);
  return std::string(reinterpret_cast<char*>(buf.data()) + 6 + from, to - from);
}

TEST(KeyedTable, InitClaimAppendAndInsertKeepOffsetsConsistent) {
  std::vector<unsigned char> buf(256, 0xEE);
  KeyedTableInit(buf.data(), 3);
  EXPECT_EQ(KeyedTableCount(buf.data()), 3);
  EXPECT_EQ(KeyedTableTotal(buf.data()), 24u);
  EXPECT_EQ(KeyedTableFind(buf.data(), kKeyedTableFree), 0);
  EXPECT_EQ(KeyedTableEntry(buf.data(), 2), buf.data() + 18);
  EXPECT_EQ(KeyedTableEntry(buf.data(), 3), nullptr);
  EXPECT_EQ(KeyedTableEntry(buf.data(), kKeyedTableNoIndex), nullptr);

  KeyedTableAppend(buf.data(), 7, "abc", 3);
  KeyedTableAppend(buf.data(), 2, "XY", 2);
  KeyedTableAppend(buf.data(), 7, "d", 1);  // grows key 7 and moves key 2's data up
  EXPECT_EQ(EntryText(buf, 7), "abcd");
  EXPECT_EQ(EntryText(buf, 2), "XY");
  EXPECT_EQ(EntryText(buf, 9), "<none>");
  EXPECT_EQ(KeyedTableOffset(buf.data(), 0), 24u);
  EXPECT_EQ(KeyedTableOffset(buf.data(), 1), 28u);
  EXPECT_EQ(KeyedTableOffset(buf.data(), 2), 30u);  // the free entry is empty at the end
  EXPECT_EQ(KeyedTableEntryEnd(buf.data(), 2), 30u);
  EXPECT_EQ(KeyedTableTotal(buf.data()), 30u);
  EXPECT_EQ(KeyedTableOffset(buf.data(), kKeyedTableNoIndex), 30u);

  KeyedTableInsertBytes(buf.data(), 0, 1, "--", 2);
  EXPECT_EQ(EntryText(buf, 7), "a--bcd");
  EXPECT_EQ(EntryText(buf, 2), "XY");
  KeyedTableInsertBytes(buf.data(), 0, 7, "!", 1);  // past the entry's end: nothing
  KeyedTableInsertBytes(buf.data(), kKeyedTableNoIndex, 0, "!", 1);
  EXPECT_EQ(KeyedTableTotal(buf.data()), 32u);

  // The last entry is claimed; no free entry is left for a new key.
  KeyedTableAppend(buf.data(), 4, "z", 1);
  KeyedTableAppend(buf.data(), 5, "q", 1);
  EXPECT_EQ(EntryText(buf, 4), "z");
  EXPECT_EQ(EntryText(buf, 5), "<none>");
  EXPECT_FALSE(KeyedTableClaim(buf.data(), 5));
}

struct Seen {
  uint16_t key;
  uint32_t size;
  std::string data;
};
std::vector<Seen> gSeen;
void Record(void* data, uint32_t size, uint16_t key, int) {
  gSeen.push_back({key, size, std::string(static_cast<char*>(data), size)});
}

TEST(KeyedTable, SwapFromOtherOrderConvertsOnlyBlocksInsideTheBound) {
  // Big-endian table: 2 entries, key 0x0102 with "ab", key 0x0304 claiming
  // data that runs past the bound.
  std::vector<unsigned char> buf = {
      0x00, 0x02, 0x00, 0x00, 0x00, 0x18,  // count 2, total 24
      0x01, 0x02, 0x00, 0x00, 0x00, 0x12,  // key 0x0102, offset 18: table + 24
      0x03, 0x04, 0x00, 0x00, 0x00, 0x14,  // key 0x0304, offset 20: table + 26 to 30
      0, 0, 0, 0, 0, 0,                    // unused
      'a', 'b', 'c', 'd'};                 // the buffer ends at table + 28
  gSeen.clear();
  ASSERT_TRUE(KeyedTableSwap(buf.data(), kKeyedTableFromOtherOrder, Record, buf.data() + buf.size()));
  EXPECT_EQ(KeyedTableCount(buf.data()), 2);
  EXPECT_EQ(KeyedTableFind(buf.data(), 0x0304), 1);
  EXPECT_EQ(KeyedTableOffset(buf.data(), 1), 20u);
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_EQ(gSeen[0].key, 0x0102);
  EXPECT_EQ(gSeen[0].data, "ab");

  // Back to the other order and again: the same bytes.
  std::vector<unsigned char> copy = buf;
  gSeen.clear();
  ASSERT_TRUE(KeyedTableSwap(buf.data(), kKeyedTableToOtherOrder, Record, buf.data() + buf.size()));
  ASSERT_EQ(gSeen.size(), 1u);  // sizes are read before the table is reversed
  EXPECT_EQ(gSeen[0].data, "ab");
  EXPECT_EQ(buf[1], 0x02);
  ASSERT_TRUE(KeyedTableSwap(buf.data(), kKeyedTableFromOtherOrder, nullptr, nullptr));
  EXPECT_EQ(buf, copy);
}

TEST(KeyedTable, SwapOfATableWhoseEntriesPassTheBoundLeavesItEmpty) {
  std::vector<unsigned char> buf = {0x00, 0x05, 0x00, 0x00, 0x00, 0x24, 0, 0, 0, 0, 0, 0};
  gSeen.clear();
  EXPECT_FALSE(KeyedTableSwap(buf.data(), kKeyedTableFromOtherOrder, Record, buf.data() + buf.size()));
  EXPECT_EQ(KeyedTableCount(buf.data()), 0);
  EXPECT_EQ(KeyedTableTotal(buf.data()), 0u);
  EXPECT_TRUE(gSeen.empty());
}

TEST(KeyedTable, ByteSwapsReverseInPlace) {
  unsigned char b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  SwapBytes64(b);
  EXPECT_EQ(b[0], 8);
  EXPECT_EQ(b[7], 1);
  SwapBytes32(b + 1);  // any alignment
  EXPECT_EQ(b[1], 4);
  EXPECT_EQ(b[4], 7);
  SwapBytes16(b);
  EXPECT_EQ(b[0], 4);
  EXPECT_EQ(b[1], 8);
}

}  // namespace
