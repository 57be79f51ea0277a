#include "model/filing/convert/OldWorksheetCells.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/testing/ConverterFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using filingtesting::BytesOfHandle;
using filingtesting::HandleOfBytes;

namespace {

// A worksheet cell table of layout 88 (node type 60): columns 0 to 1, rows
// 0 to 1, so five entries from 46. Cell (0, 0) holds "ABCD" at offset 20,
// cell (0, 1) is empty, cell (1, 0) holds "EF" at 24, cell (1, 1) is empty;
// the end entry is 26. The top bytes of the entries belong to the cells.
std::vector<uint8_t> OldCellTable() {
  std::vector<uint8_t> r(46 + 20 + 6, 0);
  r[13] = 60;
  StoreAt<int16_t>(r.data(), 42, 1);
  StoreAt<int16_t>(r.data(), 44, 1);
  const uint32_t entries[5] = {0x11000014, 0x22000000, 0x33000018, 0, 0x4400001A};
  for (int i = 0; i < 5; ++i) StoreAt<uint32_t>(r.data(), 46 + 4 * i, entries[i]);
  std::memcpy(r.data() + 66, "ABCDEF", 6);
  return r;
}

uint32_t Entry(Handle h, int i) { return LoadAt<uint32_t>(*h, 46 + 4 * i); }

std::string Cell(Handle h, int16_t row, int16_t column) {
  unsigned char* data = nullptr;
  int16_t length = -1;
  GetOldWorksheetCellData(h, MakeWorksheetCellRef(row, column), &data, &length, -1);
  return data ? std::string(reinterpret_cast<char*>(data), size_t(std::max<int16_t>(length, 0))) : "none";
}

TEST(OldWorksheetCells, CellsAreFoundThroughTheirTable) {
  Handle h = HandleOfBytes(OldCellTable());
  unsigned char *counts = nullptr, *table = nullptr;
  GetOldCellTableOfHandle(h, &table, &counts);
  EXPECT_EQ(counts, reinterpret_cast<unsigned char*>(*h) + 42);
  EXPECT_EQ(table, reinterpret_cast<unsigned char*>(*h) + 46);
  EXPECT_EQ(Cell(h, 0, 0), "ABCD");
  EXPECT_EQ(Cell(h, 1, 0), "EF");
  // An empty cell: the place its data would go, length 0.
  unsigned char* data = nullptr;
  int16_t length = -1;
  GetOldWorksheetCellData(h, MakeWorksheetCellRef(0, 1), &data, &length, -1);
  EXPECT_EQ(data, table + 24);
  EXPECT_EQ(length, 0);
  GetOldWorksheetCellDataOrNull(h, MakeWorksheetCellRef(0, 1), &data, &length, -1);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(GetOldWorksheetCellPointer(h, MakeWorksheetCellRef(0, 1)), nullptr);
  EXPECT_EQ(GetOldWorksheetCellPointer(h, MakeWorksheetCellRef(1, 0)), table + 24);
  EXPECT_TRUE(IsOldWorksheetCellDataValid(h, MakeWorksheetCellRef(0, 0), -1));
  char copy[8] = {};
  int16_t wanted = 3;
  CopyOldWorksheetCellData(h, MakeWorksheetCellRef(0, 0), copy, wanted);
  EXPECT_EQ(wanted, 3);
  EXPECT_EQ(std::string(copy), "ABC");
  wanted = 8;
  CopyOldWorksheetCellData(h, MakeWorksheetCellRef(1, 0), copy, wanted);
  EXPECT_EQ(wanted, 2);
  DisposeHandle(h);
}

TEST(OldWorksheetCells, ReferencesOutOfRangeHaveNoCell) {
  Handle h = HandleOfBytes(OldCellTable());
  const WorksheetCellRef outside[] = {MakeWorksheetCellRef(2, 0), MakeWorksheetCellRef(0, 2),
                                      MakeWorksheetCellRef(-1, 0), MakeWorksheetCellRef(0, int16_t(0x8000))};
  for (WorksheetCellRef ref : outside) {
    SCOPED_TRACE(ref);
    unsigned char* data = reinterpret_cast<unsigned char*>(1);
    int16_t length = 7;
    GetOldWorksheetCellData(h, ref, &data, &length, -1);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(IsOldWorksheetCellDataValid(h, ref, -1));
    char copy[4];
    int16_t wanted = 4;
    CopyOldWorksheetCellData(h, ref, copy, wanted);
    EXPECT_EQ(wanted, 4);
    SetOldWorksheetCellData(h, ref, "xy", 2);
    EXPECT_EQ(BytesOfHandle(h), OldCellTable());
  }
  DisposeHandle(h);
}

TEST(OldWorksheetCells, SettingACellMovesTheLaterOffsets) {
  Handle h = HandleOfBytes(OldCellTable());
  // Five bytes into the empty cell (0, 1): six stored where cell (1, 0)
  // began; the later offsets, the end entry's too, rise by 6.
  SetOldWorksheetCellData(h, MakeWorksheetCellRef(0, 1), "12345", 5);
  EXPECT_EQ(GetHandleSize(h), 72 + 6);
  EXPECT_EQ(Entry(h, 1), 0x22000018u);
  EXPECT_EQ(Entry(h, 2), 0x3300001Eu);
  EXPECT_EQ(Entry(h, 3), 0u);
  EXPECT_EQ(Entry(h, 4), 0x44000020u);
  EXPECT_EQ(std::string(*h + 66, *h + 78), std::string("ABCD12345\0EF", 12));
  EXPECT_EQ(Cell(h, 0, 1), std::string("12345\0", 6));
  // Nothing into it again: the offset is cleared and the record is as it was.
  SetOldWorksheetCellData(h, MakeWorksheetCellRef(0, 1), nullptr, 0);
  EXPECT_EQ(BytesOfHandle(h), OldCellTable());
  // A longer text for an existing cell.
  SetOldWorksheetCellData(h, MakeWorksheetCellRef(0, 0), "WXYZUV", 6);
  EXPECT_EQ(Cell(h, 0, 0), "WXYZUV");
  EXPECT_EQ(Cell(h, 1, 0), "EF");
  EXPECT_EQ(Entry(h, 0), 0x11000014u);
  DisposeHandle(h);
}

TEST(OldWorksheetCells, DamagedTablesAndOtherRecordsHaveNoCells) {
  std::vector<uint8_t> otherType = OldCellTable();
  otherType[13] = 61;
  std::vector<uint8_t> tooManyRows = OldCellTable();
  StoreAt<int16_t>(tooManyRows.data(), 44, 40);
  std::vector<uint8_t> negative = OldCellTable();
  StoreAt<int16_t>(negative.data(), 42, -1);
  for (const auto& bytes : {otherType, tooManyRows, negative}) {
    Handle h = HandleOfBytes(bytes);
    unsigned char *counts = nullptr, *table = nullptr;
    GetOldCellTable(h, -1, &counts, &table);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(Cell(h, 0, 0), "none");
    SetOldWorksheetCellData(h, MakeWorksheetCellRef(0, 0), "xy", 2);
    EXPECT_EQ(BytesOfHandle(h), bytes);
    DisposeHandle(h);
  }
  // A cell whose offset leads past the record: found, but not valid, and
  // neither copied nor replaced.
  std::vector<uint8_t> past = OldCellTable();
  StoreAt<uint32_t>(past.data(), 46 + 8, 0x33000400);
  Handle h = HandleOfBytes(past);
  EXPECT_FALSE(IsOldWorksheetCellDataValid(h, MakeWorksheetCellRef(1, 0), -1));
  char copy[4];
  int16_t wanted = 4;
  CopyOldWorksheetCellData(h, MakeWorksheetCellRef(1, 0), copy, wanted);
  EXPECT_EQ(wanted, 0);
  SetOldWorksheetCellData(h, MakeWorksheetCellRef(1, 0), "xy", 2);
  EXPECT_EQ(BytesOfHandle(h), past);
  DisposeHandle(h);
  EXPECT_EQ(Cell(nullptr, 0, 0), "none");
}

TEST(OldWorksheetCells, WorksheetDefinitionsAndOtherTablePlaces) {
  // A worksheet definition keeps its counts at 94 and its table from 396;
  // the same table elsewhere is named by its offset.
  std::vector<uint8_t> cells = OldCellTable();
  std::vector<uint8_t> definition(396, 0);
  definition[13] = 18;
  std::memcpy(definition.data() + 94, cells.data() + 42, 4);
  definition.insert(definition.end(), cells.begin() + 46, cells.end());
  Handle h = HandleOfBytes(definition);
  EXPECT_EQ(Cell(h, 1, 0), "EF");
  std::vector<uint8_t> moved = definition;
  moved.insert(moved.begin() + 396, 8, 0);
  Handle m = HandleOfBytes(moved);
  EXPECT_TRUE(IsOldWorksheetCellDataValid(m, MakeWorksheetCellRef(1, 0), 404));
  unsigned char* data = nullptr;
  int16_t length = 0;
  GetOldWorksheetCellData(m, MakeWorksheetCellRef(0, 0), &data, &length, 404);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size_t(length)), "ABCD");
  DisposeHandle(h);
  DisposeHandle(m);
}

}  // namespace
