#include "model/support/WorksheetCellTable.h"

#include "foundation/memory/ByteAccess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(WorksheetCellTable, ReferencesInRange) {
  const int16_t counts[2] = {3, 5};  // columns 0 to 3, rows 0 to 5
  EXPECT_TRUE(IsWorksheetCellRefInRange(counts, MakeWorksheetCellRef(5, 3)));
  EXPECT_TRUE(IsWorksheetCellRefInRange(counts, MakeWorksheetCellRef(0, 0)));
  EXPECT_FALSE(IsWorksheetCellRefInRange(counts, MakeWorksheetCellRef(6, 0)));
  EXPECT_FALSE(IsWorksheetCellRefInRange(counts, MakeWorksheetCellRef(0, 4)));
  EXPECT_FALSE(IsWorksheetCellRefInRange(counts, MakeWorksheetCellRef(-1, 0)));
  EXPECT_FALSE(IsWorksheetCellRefInRange(counts, MakeWorksheetCellRef(0, int16_t(0x8000))));
  EXPECT_FALSE(IsWorksheetCellRefInRange(nullptr, MakeWorksheetCellRef(0, 0)));
}

TEST(WorksheetCellTable, OffsetsKeepTheCellsTopByte) {
  uint32_t entry = 0xAB123456;
  SetCellTableOffset(&entry, 0xFF000010);
  EXPECT_EQ(entry, 0xAB000010u);
}

std::string Bytes(Handle h) { return std::string(*h, *h + GetHandleSize(h)); }

TEST(WorksheetCellTable, ReplacingBytesGrowsAndShrinksTheBlock) {
  Handle h = NewHandle(6);
  std::memcpy(*h, "abcdef", 6);
  ASSERT_TRUE(ReplaceHandleBytes(h, 2, 1, "XYZ", 3));
  EXPECT_EQ(Bytes(h), "abXYZdef");
  ASSERT_TRUE(ReplaceHandleBytes(h, 1, 4, "-", 1));
  EXPECT_EQ(Bytes(h), "a-def");
  // The offset and the old length are limited to the block.
  ASSERT_TRUE(ReplaceHandleBytes(h, 4, 10, "!", 1));
  EXPECT_EQ(Bytes(h), "a-de!");
  ASSERT_TRUE(ReplaceHandleBytes(h, 99, 0, "?", 1));
  EXPECT_EQ(Bytes(h), "a-de!?");
  // A block that cannot grow is left as it was.
  const long saved = GetMemoryBudget();
  SetMemoryBudget(GetBytesInUse());
  EXPECT_FALSE(ReplaceHandleBytes(h, 0, 0, "0123456789012345678901234567890123456789", 40));
  SetMemoryBudget(saved);
  EXPECT_EQ(Bytes(h), "a-de!?");
  DisposeHandle(h);
}

TEST(WorksheetCellTable, CurrentLayoutsKeepTheirTablesInTheirOwnPlaces) {
  // A worksheet cell table of the current layout: one column and one row
  // (four cells), counts at 88, table from 92, a cell "Hi" in (1, 1).
  Handle h = NewHandleClear(92 + 20 + 2);
  (*h)[13] = 60;
  StoreAt<int16_t>(*h, 88, 1);
  StoreAt<int16_t>(*h, 90, 1);
  StoreAt<uint32_t>(*h, 92 + 12, 20);
  StoreAt<uint32_t>(*h, 92 + 16, 22);
  std::memcpy(*h + 112, "Hi", 2);
  const WorksheetCellRef cell = MakeWorksheetCellRef(1, 1);
  unsigned char* data = nullptr;
  int16_t length = 0;
  GetWorksheetCellData(h, cell, &data, &length);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size_t(length)), "Hi");
  EXPECT_TRUE(IsWorksheetCellDataValid(h, cell));
  SetWorksheetCellData(h, cell, "Hello", 5);
  char copy[8] = {};
  int16_t n = 8;
  CopyWorksheetCellData(h, cell, copy, n);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(std::string(copy, 6), std::string("Hello\0", 6));
  EXPECT_EQ(LoadAt<uint32_t>(*h, 92 + 16), 26u);
  DisposeHandle(h);
}

}  // namespace
