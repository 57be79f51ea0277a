#include "model/filing/convert/WorksheetDefinitionConverter.h"

#include "drawing/printing/PrintRecordNode.h"
#include "foundation/memory/ByteAccess.h"
#include "model/filing/convert/SwapLayouts.h"
#include "model/filing/read/DocumentFileReader.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Where each layout keeps its counts, its print node's handle, its cell
// table, the flags whose bit 0x4 every read clears and the four bytes the
// current layout clears at 98.
struct DefinitionLayout {
  long counts, printNode, table, flags, cleared;
};

DefinitionLayout LayoutOf(int format) {
  if (format <= 88) return {94, -1, 396, 92, -1};
  if (format == 101) return {126, 304, 312, 124, 84};
  if (format <= 140) return {128, 306, 314, 126, 86};
  return {140, 318, 326, 138, 98};
}

// The fields the layout swaps get the values 100, 101, ... in their order,
// which is the same in every layout; the counts say one column and one row
// (four cells, no data). The flags hold 0xFF, the cleared bytes 0xEE.
std::vector<uint8_t> Definition(int format, bool bigEndian) {
  const DefinitionLayout at = LayoutOf(format);
  TLaidOutRecord r(at.table + 4 * 5, bigEndian);
  Header(r, format, kWorksheetDefinitionNode, true);
  const TSwapLayout* layout = FindSwapLayout(kWorksheetDefinitionNode, format);
  int k = 0;
  for (const TSwapField& f : layout->fields)
    for (int i = 0; i < f.count; ++i, ++k) {
      const long offset = f.offset + f.width * i;
      const int value = offset == at.counts || offset == at.counts + 2 ? 1 : 100 + k;
      if (f.width == 2)
        r.I16(offset, int16_t(value));
      else
        r.I32(offset, value);
    }
  r.U8(at.flags, 0xFF);
  r.U8(at.flags + 1, 0x12);
  if (at.cleared >= 0)
    for (int i = 0; i < 4; ++i) r.U8(at.cleared + i, 0xEE);
  if (format <= 88) {
    for (int i = 0; i < 4; ++i) r.U8(52 + i, 0xDD);  // dropped by the conversion
    r.I16(272 + 4, 300);  // the old print record's vertical resolution
    r.I16(272 + 50, 80);  // and its scale
  }
  return r.Bytes();
}

std::vector<uint8_t> DefinitionTwin(int format) {
  std::vector<uint8_t> twin = Definition(162, false);
  TLaidOutRecord h(88, false);  // the current graphic header
  TwinHeader(h, format, kWorksheetDefinitionNode, true);
  std::copy(h.Bytes().begin(), h.Bytes().end(), twin.begin());
  twin[138] = 0xFB;
  for (int i = 0; i < 4; ++i) twin[98 + i] = 0;
  return twin;
}

struct WorksheetDefinitionConverter : filingtesting::OldRecordConversionTest {
  void TearDown() override {
    WorksheetCellHooks() = TWorksheetCellHooks();
    gFileVersionText = TXString();
    OldRecordConversionTest::TearDown();
  }
};

// Converts and compares with the twin, the print node's handle aside; the
// print node of layouts up to 88 holds the old print record in memory order.
void ExpectDefinitionTwin(WorksheetDefinitionConverter& test, int format, bool bigEndian) {
  SCOPED_TRACE(testing::Message() << "format " << format << (bigEndian ? " other order" : ""));
  Handle h = HandleOfBytes(Definition(format, bigEndian));
  ASSERT_EQ(test.Convert(format, kWorksheetDefinitionNode, bigEndian, &h), 0);
  std::vector<uint8_t> bytes = BytesOfHandle(h);
  const uint32_t printId = LoadAt<uint32_t>(bytes.data(), 318);
  StoreAt<uint32_t>(bytes.data(), 318, 0);
  EXPECT_EQ(FirstDifference(bytes, DefinitionTwin(format)), "");
  if (format <= 88) {
    Handle print = printId ? HandleFromId(printId) : nullptr;
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(int((*print)[13]), kPrintRecordNodeType);
    EXPECT_EQ((*print)[kPrintDataKindOffset], 1);
    std::vector<uint8_t> old = Definition(format, false);
    EXPECT_EQ(std::vector<uint8_t>(*print + kPrintRecordDataOffset, *print + kPrintRecordDataOffset + 120),
              std::vector<uint8_t>(old.begin() + 272, old.begin() + 392));
    EXPECT_EQ(LoadAt<int16_t>(*print, kPrintScaleOffset), 80);
    DisposeHandle(print);
  } else {
    EXPECT_EQ(printId, 0u);
  }
  DisposeHandle(h);
}

TEST_F(WorksheetDefinitionConverter, EveryFormatValueBecomesTheCurrentTwin) {
  for (int format : {61, 88, 101, 111, 122, 140, 146, 147, 153, 162})
    for (bool bigEndian : {false, true}) ExpectDefinitionTwin(*this, format, bigEndian);
}

std::string gCalls;

TEST_F(WorksheetDefinitionConverter, CellsGoToTheWorksheetConversionsInOrder) {
  WorksheetCellHooks().resetCellFormats12 = [](ObjectHandle) { gCalls += "reset "; };
  WorksheetCellHooks().convertCellFormats122 = [](ObjectHandle) { gCalls += "122 "; };
  WorksheetCellHooks().convertCellFormats140 = [](ObjectHandle r) {
    // Called on the record of layout 146, in memory order.
    gCalls += "140:" + std::to_string(GetHandleSize(r)) + ":" + std::to_string(LoadAt<int16_t>(*r, 140)) + " ";
  };
  struct Case {
    int format;
    const char* version;
    std::string calls;
  } cases[] = {
      {140, "12.0.1", "reset 140:346:1 "},
      {140, "12.0.0", "reset 140:346:1 "},
      {140, "12.0.2", "140:346:1 "},
      {122, "12.0.1", "122 reset 140:346:1 "},
      {88, "11.5.0", "122 140:346:1 "},
      {162, "12.0.1", ""},
  };
  for (const Case& c : cases)
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.format << " " << c.version);
      gFileVersionText = TXString(c.version);
      gCalls.clear();
      Handle h = HandleOfBytes(Definition(c.format, bigEndian));
      ASSERT_EQ(Convert(c.format, kWorksheetDefinitionNode, bigEndian, &h), 0);
      EXPECT_EQ(gCalls, c.calls);
      if (c.format <= 88) DisposeHandle(HandleFromId(LoadAt<uint32_t>(*h, 318)));
      DisposeHandle(h);
    }
}

TEST_F(WorksheetDefinitionConverter, ShortRecordsAreRefusedUnchanged) {
  for (int format : {61, 88, 101, 140, 162}) {
    SCOPED_TRACE(format);
    std::vector<uint8_t> bytes = Definition(format, false);
    bytes.resize(format <= 88 ? 395 : size_t(LayoutOf(format).table - 1));
    Handle h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(format, kWorksheetDefinitionNode, false, &h), -50);
    std::vector<uint8_t> expected = bytes;
    expected[31] &= 0x7F;  // the link word's undo bit, cleared on every read
    EXPECT_EQ(BytesOfHandle(h), expected);
    DisposeHandle(h);
  }
}

TEST_F(WorksheetDefinitionConverter, ConversionsWithoutMemoryAnswerMinus108) {
  EXPECT_EQ(ConvertWithoutMemory(88, kWorksheetDefinitionNode, Definition(88, false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(101, kWorksheetDefinitionNode, Definition(101, false)), -108);
}

}  // namespace
