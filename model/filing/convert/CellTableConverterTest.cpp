#include "model/filing/convert/CellTableConverter.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kCellTable = 60;
using CellTableConverterTest = filingtesting::OldRecordConversionTest;

long CountsAt(int format) { return format <= 88 ? 42 : format == 101 ? 74 : format <= 140 ? 76 : 88; }

// A cell table of one column and one row: a column header of 4 bytes, a
// row header of 30 bytes (byte 5 is 0) and the text cell "abc" stored in 12
// bytes.
std::vector<uint8_t> CellTable(int format) {
  const long counts = CountsAt(format), table = counts + 4;
  const long rowHeader = format >= 140 ? 34 : 30, text = format >= 146 ? 6 : 12;
  const long data = 5 * 4 + 4 + rowHeader + text;
  TLaidOutRecord r(table + data, false);
  Header(r, format, kCellTable, true);
  r.I16(counts, 1);
  r.I16(counts + 2, 1);
  const long offsets[5] = {0, 20, 24, 24 + rowHeader, data};
  for (int e = 0; e < 5; ++e) r.I32(table + 4 * e, int32_t(offsets[e]));
  r.I16(table + 20, 7);
  r.I16(table + 22, 8);
  for (int i = 0; i < 30; ++i) r.U8(table + 24 + i, uint8_t(i == 5 ? 0 : 0x30 + i));
  if (rowHeader == 34) r.U8(table + 24 + 5, 2);
  r.U8(table + 24 + rowHeader, 5);
  r.Text(table + 24 + rowHeader + 2, "abc");
  return r.Bytes();
}

TEST_F(CellTableConverterTest, RowHeadersGrowAndTextCellsArePacked) {
  const std::vector<uint8_t> current = CellTable(162);
  for (int format : {101, 122, 140, 162}) {
    SCOPED_TRACE(format);
    Handle h = HandleOfBytes(CellTable(format));
    ASSERT_EQ(Convert(format, kCellTable, false, &h), 0);
    const std::vector<uint8_t> got = BytesOfHandle(h);
    DisposeHandle(h);
    ASSERT_EQ(got.size(), current.size());
    // The cells and their table as the current layout has them.
    EXPECT_TRUE(std::equal(got.begin() + 88, got.end(), current.begin() + 88));
  }
}

TEST_F(CellTableConverterTest, DamagedOffsetsAndMemoryShortageAreReported) {
  std::vector<uint8_t> bytes = CellTable(140);
  StoreAt<int32_t>(bytes.data(), 80 + 4, 4000);  // a cell past the record
  Handle h = HandleOfBytes(bytes);
  EXPECT_EQ(Convert(140, kCellTable, false, &h), -50);
  EXPECT_EQ(BytesOfHandle(h), bytes);
  DisposeHandle(h);
  EXPECT_EQ(ConvertWithoutMemory(122, kCellTable, CellTable(122)), -108);
}

}  // namespace
