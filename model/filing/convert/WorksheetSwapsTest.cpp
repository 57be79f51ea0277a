#include "model/filing/convert/WorksheetSwaps.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/SwapLayouts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

void Token(std::vector<unsigned char>& s, int16_t code) {
  s.push_back(uint8_t(code & 0xFF));
  s.push_back(uint8_t(code >> 8));
}

TEST(WorksheetSwaps, FormulaTokensWalkTheirOperandsAndStopAtTheEnd) {
  // 664 in the current form: 16-bit, string "ab" (padded to 4), two 16-bit;
  // then 1626 with an extended real; then the end; then bytes left alone.
  std::vector<unsigned char> s;
  Token(s, 664);
  s.insert(s.end(), {1, 2, 2, 'a', 'b', 0, 3, 4, 5, 6});
  Token(s, 1626);
  for (int i = 0; i < 10; ++i) s.push_back(uint8_t(10 + i));
  Token(s, 1680);
  s.insert(s.end(), {0xAA, 0xBB});
  auto out = s;
  ASSERT_TRUE(SwapFormulaTokens(out.data(), long(out.size()), kSwapOutOfMemoryOrder));
  EXPECT_EQ(out[2], 2);    // the 16-bit operand
  EXPECT_EQ(out[5], 'a');  // the string untouched
  EXPECT_EQ(out[14], 19);  // the extended real reversed
  EXPECT_EQ(out[out.size() - 2], 0xAA);
  ASSERT_TRUE(SwapFormulaTokens(out.data(), long(out.size()), kSwapIntoMemoryOrder));
  EXPECT_EQ(out, s);
  // A string whose length runs past the stream.
  std::vector<unsigned char> bad;
  Token(bad, 667);
  bad.push_back(50);
  EXPECT_FALSE(SwapFormulaTokens(bad.data(), long(bad.size()), kSwapOutOfMemoryOrder));
  // The older form takes 32-bit operands where the current one takes 16.
  std::vector<unsigned char> older;
  Token(older, 668);
  older.insert(older.end(), {1, 2, 3, 4, 0, 0});
  auto o = older;
  ASSERT_TRUE(SwapFormulaTokensOld(o.data(), long(o.size()), kSwapOutOfMemoryOrder));
  EXPECT_EQ(o[2], 4);
}

TEST(WorksheetSwaps, CellRecordsValuesAndTables) {
  std::vector<unsigned char> cell(34, 0);
  for (size_t i = 0; i < cell.size(); ++i) cell[i] = uint8_t(i + 1);
  cell[5] = 2;
  auto c = cell;
  ASSERT_TRUE(SwapCellRecord(c.data(), long(c.size()), kSwapOutOfMemoryOrder));
  EXPECT_EQ(c[30], cell[33]);
  EXPECT_EQ(c[6], cell[6]);
  c = cell;
  ASSERT_TRUE(SwapCellRecordOld(c.data(), long(c.size()), kSwapOutOfMemoryOrder));
  EXPECT_EQ(c[30], cell[30]);  // kind 2 has no field in the older form
  EXPECT_FALSE(SwapCellRecord(c.data(), 20, kSwapOutOfMemoryOrder));

  unsigned char value[18] = {11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  ASSERT_TRUE(SwapCellValue(value, sizeof value));
  EXPECT_EQ(value[2], 8);
  EXPECT_FALSE(SwapCellValue(value, 10));
  unsigned char none[4] = {12, 0, 1, 2};
  EXPECT_TRUE(SwapCellValue(none, sizeof none));
  EXPECT_EQ(none[2], 1);

  // Two columns and one row: 2 × 3 + 1 entries.
  std::vector<unsigned char> table(4 * 7 + 4, 0);
  for (size_t i = 0; i < table.size(); ++i) table[i] = uint8_t(i);
  int16_t columns = 2, rows = 1;
  ASSERT_TRUE(SwapCellTable(table.data(), long(table.size()), &columns, &rows, kSwapOutOfMemoryOrder));
  EXPECT_EQ(table[0], 3);
  EXPECT_EQ(table[28], 28);
  ReverseBytes(&columns, 2);
  ReverseBytes(&rows, 2);
  EXPECT_EQ(columns, 2);
  int16_t many = 1000, one = 1;
  EXPECT_FALSE(SwapCellTable(table.data(), long(table.size()), &many, &one, kSwapOutOfMemoryOrder));
  EXPECT_EQ(many, 1000);
}

}  // namespace

namespace {

TEST(WorksheetSwaps, NumbersOfWorksheetCellsBetweenExtendedAndDouble) {
  // A worksheet-like record of layout 88: one row and one column, so four
  // cells and an end entry; cells at 0 (a number) and 1 (not a number).
  const long table = 46, cells = 4 * 5;
  std::vector<unsigned char> r(table + cells + 2 * 12, 0);
  StoreAt<int16_t>(r.data(), 42, 1);
  StoreAt<int16_t>(r.data(), 44, 1);
  StoreAt<int32_t>(r.data(), table, cells);
  StoreAt<int32_t>(r.data(), table + 4, cells + 12);
  StoreAt<int32_t>(r.data(), table + 16, cells + 24);
  const long double v = 2.5L;
  std::memcpy(r.data() + table + cells + 2, &v, 10);
  r[size_t(table + cells + 12)] = 1;
  std::memcpy(r.data() + table + cells + 14, &v, 10);
  ASSERT_TRUE(ConvertWorksheetCellValues(1, r.data(), long(r.size()), 88, true));
  EXPECT_EQ(LoadAt<double>(r.data(), table + cells + 2), 2.5);
  EXPECT_NE(LoadAt<double>(r.data(), table + cells + 14), 2.5);
  // And back, from the other byte order: swapped in, converted, swapped back.
  auto big = r;
  ASSERT_EQ(SwapNodeRecordLayout(big.data(), long(big.size()), 60, 88, kSwapOutOfMemoryOrder), TSwapResult::kSwapped);
  ASSERT_TRUE(ConvertWorksheetCellValues(0, big.data(), long(big.size()), 88, false));
  ASSERT_EQ(SwapNodeRecordLayout(big.data(), long(big.size()), 60, 88, kSwapIntoMemoryOrder), TSwapResult::kSwapped);
  long double back = 0;
  std::memcpy(&back, big.data() + table + cells + 2, 10);
  EXPECT_EQ(back, 2.5L);
  // A cell past the record.
  StoreAt<int32_t>(r.data(), table, 5000);
  EXPECT_FALSE(ConvertWorksheetCellValues(1, r.data(), long(r.size()), 88, true));
}

}  // namespace
