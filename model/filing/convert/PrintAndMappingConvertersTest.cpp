#include "model/filing/convert/PrintAndMappingConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const int kEveryFormat[] = {46, 61, 88, 101, 111, 122, 140, 146, 147, 153, 162};
const int kPrintFormats[] = {88, 101, 111, 122, 140, 146, 147, 153, 162};

void Rect(TLaidOutRecord& r, long at, const double (&v)[4]) {
  for (int i = 0; i < 4; ++i) r.F64(at + 8 * i, v[i]);
}

// ---- Worksheet placement: reference -5, bounds and a second rectangle ----

constexpr double kBounds[4] = {10, 20, 30, 40};
constexpr double kSecond[4] = {1, 2, 3, 4};
// The old integer bounds of the header fixture, (1000, 2000, 3000, 4000),
// ordered and scaled by one half.
constexpr double kOldBounds[4] = {1500, 1000, 500, 2000};

std::vector<uint8_t> Worksheet(int format, bool bigEndian) {
  const Era era = EraOf(format);
  const long sizes[] = {44, 78, 80, 124};
  TLaidOutRecord r(sizes[int(era)], bigEndian);
  Header(r, format, kWorksheetPlacementNode, true);
  switch (era) {
    case Era::k88: r.I16(42, -5); break;
    case Era::k101: r.I32(74, -5); break;
    case Era::k140: r.I32(76, -5); break;
    case Era::kCurrent:
      r.I32(88, -5);
      Rect(r, 56, kBounds);
      Rect(r, 92, kSecond);
      break;
  }
  return r.Bytes();
}

std::vector<uint8_t> WorksheetTwin(int format) {
  TLaidOutRecord r(124, false);
  TwinHeader(r, format, kWorksheetPlacementNode, true);
  r.I32(88, -5);
  const Era era = EraOf(format);
  const double(&bounds)[4] = era == Era::k88 ? kOldBounds : kBounds;
  Rect(r, 56, bounds);
  Rect(r, 92, era == Era::kCurrent ? kSecond : bounds);
  return r.Bytes();
}

// ---- Print record ----

struct PrintData {
  uint8_t kind = 0;
  std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6};
};

// The head of a print record in the old (from 32) or the current (from 40)
// place: the orientation 1 and the scale 75, then fields the current layout
// swaps and bytes it keeps.
void WritePrintHead(TLaidOutRecord& r, long at, uint8_t kind) {
  r.U8(at, kind);
  r.I16(at + 2, 1);
  r.I16(at + 4, 75);
  for (int i = 0; i < 8; ++i) r.I32(at + 6 + 4 * i, 1000 + i);
  r.I16(at + 38, 7);
  r.I16(at + 40, 8);
  r.U8(at + 42, 0x55);
  r.U8(at + 43, 0x56);
  for (int i = 0; i < 3; ++i) r.I16(at + 44 + 2 * i, int16_t(9 + i));
  for (long k = at + 50; k < at + 78; ++k) r.U8(k, uint8_t(0x60 + k - at));
}

std::vector<uint8_t> PrintRecord(int format, bool bigEndian, const PrintData& p = PrintData()) {
  const bool current = format > 140;
  const long dataAt = current ? 122 : 114;
  TLaidOutRecord r(dataAt + long(p.data.size()), bigEndian);
  // Print records of layout 88 have the head of 101 already.
  NodeHeader(r, std::max(format, 101), kPrintRecordNodeType);
  WritePrintHead(r, current ? 40 : 32, p.kind);
  if (current)
    r.I32(118, int32_t(p.data.size()));
  else if (format <= 111)
    r.I16(112, int16_t(p.data.size()));
  else
    r.I32(110, int32_t(p.data.size()));
  std::copy(p.data.begin(), p.data.end(), r.Bytes().begin() + dataAt);
  return r.Bytes();
}

std::vector<uint8_t> PrintRecordTwin(int format, const PrintData& p = PrintData()) {
  std::vector<uint8_t> bytes = PrintRecord(162, false, p);
  TLaidOutRecord header(40, false);
  TwinNodeHeader(header, std::max(format, 101), kPrintRecordNodeType);
  std::copy(header.Bytes().begin(), header.Bytes().end(), bytes.begin());
  return bytes;
}

// ---- Layer attached node ----

std::vector<uint8_t> LayerAttachment(int format, bool bigEndian) {
  TLaidOutRecord r(format <= 140 ? 54 : 62, bigEndian);
  NodeHeader(r, format, kLayerAttachmentNode);
  if (format <= 88) {
    r.I16(30, -9);
    r.U8(32, 0x77);
  } else if (format <= 140) {
    r.U8(40, 0xEE);
    r.I32(44, -9);
    r.U8(48, 0x77);
  } else {
    for (long k : {40, 44, 49, 58, 61}) r.U8(k, 0xEE);
    r.I32(52, -9);
    r.U8(56, 0x77);
  }
  r.U8(50, 0x12);
  r.U8(51, 0x34);
  return r.Bytes();
}

std::vector<uint8_t> LayerAttachmentTwin(int format) {
  TLaidOutRecord r(62, false);
  TwinNodeHeader(r, format, kLayerAttachmentNode);
  r.I32(52, -9);
  r.U8(56, 0x77);
  return r.Bytes();
}

// ---- Texture mapping ----

// The transform: rows (1, 0.5, 0), (0, 1, 0), (0, 0, 1) and the translation
// (50, 100, 150); old files hold it as Fracts and integers twice as large.
constexpr double kMatrix[12] = {1, 0.5, 0, 0, 1, 0, 0, 0, 1, 50, 100, 150};
constexpr double kExtents[5] = {20, 30, 1.25, 2.5, 40};

std::vector<uint8_t> Mapping(int format, bool bigEndian, int16_t kind = 1) {
  const long size = format <= 88 ? 100 : format <= 140 ? 178 : 186;
  TLaidOutRecord r(size, bigEndian);
  NodeHeader(r, format, kMappingNode);
  if (format <= 88) {
    r.I16(18, kind);
    for (int i = 0; i < 9; ++i) r.I32(20 + 4 * i, int32_t(kMatrix[i] * 0x40000000));
    for (int i = 9; i < 12; ++i) r.I32(20 + 4 * i, int32_t(kMatrix[i] * 2));
    r.I32(68, 40);
    r.I32(72, 60);
    r.F64(76, 1.25);
    r.F64(84, 2.5);
    r.I32(92, 80);
    for (int k = 0; k < 4; ++k) r.U8(96 + k, uint8_t(0xA1 + k));
    return r.Bytes();
  }
  const long at = format <= 140 ? 32 : 40;
  r.I16(at, kind);
  for (int i = 0; i < 12; ++i) r.F64(at + 2 + 8 * i, kMatrix[i]);
  for (int i = 0; i < 5; ++i) r.F64(at + 98 + 8 * i, kExtents[i]);
  for (int k = 0; k < 3; ++k) r.U8(at + 138 + k, uint8_t(0xA1 + k));
  if (format >= 122) {
    r.U8(at + 142, 1);
    r.U8(at + 143, 1);
  }
  return r.Bytes();
}

std::vector<uint8_t> MappingTwin(int format, int16_t kind = 1) {
  std::vector<uint8_t> bytes = Mapping(162, false, kind);
  TLaidOutRecord header(40, false);
  TwinNodeHeader(header, format, kMappingNode);
  std::copy(header.Bytes().begin(), header.Bytes().end(), bytes.begin());
  return bytes;
}

using PrintAndMappingConverters = filingtesting::OldRecordConversionTest;

TEST_F(PrintAndMappingConverters, EveryFormatValueBecomesTheCurrentTwin) {
  for (bool bigEndian : {false, true}) {
    for (int format : kEveryFormat) {
      ExpectTwin(format, kWorksheetPlacementNode, bigEndian, Worksheet(format, bigEndian), WorksheetTwin(format));
      ExpectTwin(format, kLayerAttachmentNode, bigEndian, LayerAttachment(format, bigEndian),
                 LayerAttachmentTwin(format));
      if (format >= 88)
        ExpectTwin(format, kMappingNode, bigEndian, Mapping(format, bigEndian), MappingTwin(format));
    }
    for (int format : kPrintFormats)
      ExpectTwin(format, kPrintRecordNodeType, bigEndian, PrintRecord(format, bigEndian), PrintRecordTwin(format));
  }
}

TEST_F(PrintAndMappingConverters, AnOldQuarterTurnMappingTurnsItsTransform) {
  // A translation (1, 2, 3) becomes (1, 3, -2); every row the same way.
  std::vector<uint8_t> twin = MappingTwin(88, 0);
  for (long row = 42; row < 42 + 96; row += 24) {
    const double b = LoadAt<double>(twin.data(), row + 8), c = LoadAt<double>(twin.data(), row + 16);
    StoreAt<double>(twin.data(), row + 8, c);
    StoreAt<double>(twin.data(), row + 16, -b);
  }
  EXPECT_EQ(LoadAt<double>(twin.data(), 42 + 72 + 8), 150.0);
  EXPECT_EQ(LoadAt<double>(twin.data(), 42 + 72 + 16), -100.0);
  for (bool bigEndian : {false, true}) ExpectTwin(88, kMappingNode, bigEndian, Mapping(88, bigEndian, 4), twin);
}

// The step from 122 on print data of kind 3: byte 83 (75 before 146) is
// cleared and byte 93 (85) says whether it was 0; the fixture's is 0x56.
std::vector<uint8_t> Kind3Twin(int format, const PrintData& p, uint8_t flag = 0x56) {
  std::vector<uint8_t> twin = PrintRecordTwin(format, p);
  twin[83] = 0;
  twin[93] = flag == 0 ? 1 : 0;
  return twin;
}

// Print data of kind 3 of layouts up to 111 starts with two big-endian
// words: widened to 32 bits, or dropped with a zero pair before a length.
TEST_F(PrintAndMappingConverters, Kind3PrintDataIsReworked) {
  PrintData widened{3, {0, 2, 0, 3, 0xAA, 0xBB}};
  PrintData widenedTwin{3, {0, 0, 0, 2, 0, 0, 0, 3, 0xAA, 0xBB}};
  PrintData dropped{3, {0, 0, 0, 0, 0, 0, 0, 20, 1, 2, 3, 4, 5, 6, 7, 8}};
  PrintData droppedTwin{3, {1, 2, 3, 4, 5, 6, 7, 8}};
  for (bool bigEndian : {false, true}) {
    ExpectTwin(111, kPrintRecordNodeType, bigEndian, PrintRecord(111, bigEndian, widened), Kind3Twin(111, widenedTwin));
    // The stored length says 4: the data holds the pair and the length.
    std::vector<uint8_t> bytes = PrintRecord(101, bigEndian, dropped);
    TLaidOutRecord n(2, bigEndian);
    n.I16(0, 4);
    std::copy(n.Bytes().begin(), n.Bytes().end(), bytes.begin() + 112);
    std::vector<uint8_t> twin = Kind3Twin(101, droppedTwin);
    StoreAt<uint32_t>(twin.data(), 118, 12);
    ExpectTwin(101, kPrintRecordNodeType, bigEndian, bytes, twin);
  }
}

TEST_F(PrintAndMappingConverters, Kind3FlagsOfLayout122AreReworked) {
  for (uint8_t flag : {0, 5}) {
    for (bool bigEndian : {false, true}) {
      std::vector<uint8_t> bytes = PrintRecord(122, bigEndian, {3});
      bytes[75] = flag;
      ExpectTwin(122, kPrintRecordNodeType, bigEndian, bytes, Kind3Twin(122, {3}, flag));
    }
  }
}

// An old platform print record: vertical resolution 300 at 4, paper
// rectangle (0, 0, 3000, 2000) at 16, page height at 26, the scale word at
// 48 and the scale at 50, all in the file's byte order.
std::vector<uint8_t> PlatformRecord(bool bigEndian, int16_t pageHeight, int16_t scaleWord, int16_t scale) {
  TLaidOutRecord r(120, bigEndian);
  r.I16(4, 300);
  r.I16(16 + 4, 3000);
  r.I16(16 + 6, 2000);
  r.I16(26, pageHeight);
  r.I16(48, scaleWord);
  r.I16(50, scale);
  return r.Bytes();
}

TEST_F(PrintAndMappingConverters, OldPlatformPrintRecordsGetTheirScaleInEitherByteOrder) {
  struct Case {
    int16_t pageHeight, scaleWord, scale, expected;
  } cases[] = {
      {600, 1, 80, 50},      // 300 / 3000 × 600 / 120 × 100
      {18000, 1, 80, 100},   // 1500 is out of range
      {0, 1, 80, 100},       // nothing to derive it from
      {600, 0, 1000, 50},    // the stored scale is out of range
      {600, 0, 80, 75},      // the stored scale holds: the record's scale stays
  };
  for (const Case& c : cases)
    for (int format : {88, 111})
      for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(testing::Message() << "page height " << c.pageHeight << " scale " << c.scale);
        // Portrait (orientation 0): the paper's height is its bottom less
        // its top.
        std::vector<uint8_t> data = PlatformRecord(bigEndian, c.pageHeight, c.scaleWord, c.scale);
        std::vector<uint8_t> bytes = PrintRecord(format, bigEndian, {1, data});
        TLaidOutRecord orientation(2, bigEndian);
        orientation.I16(0, 0);
        std::copy(orientation.Bytes().begin(), orientation.Bytes().end(), bytes.begin() + 34);
        Handle h = HandleOfBytes(bytes);
        ASSERT_EQ(Convert(format, kPrintRecordNodeType, bigEndian, &h), 0);
        EXPECT_EQ(LoadAt<int16_t>(*h, 44), c.expected);
        EXPECT_EQ(LoadAt<uint32_t>(*h, 118), 120u);
        DisposeHandle(h);
      }
}

TEST_F(PrintAndMappingConverters, Kind2PrintDataLosesItsSessionValues) {
  std::vector<uint8_t> data(72, 0x11);
  StoreAt<int16_t>(data.data(), 0, 66);
  std::vector<uint8_t> cleared = data;
  for (long at : {10, 14, 18, 22, 40, 44, 48, 52, 56, 60, 64, 68}) StoreAt<uint32_t>(cleared.data(), at, 0);
  for (bool bigEndian : {false, true}) {
    ExpectTwin(162, kPrintRecordNodeType, bigEndian, PrintRecord(162, bigEndian, {2, data}), PrintRecordTwin(162, {2, cleared}));
    // Data that does not start with 66 keeps them.
    std::vector<uint8_t> other = data;
    other[0] = 67;
    ExpectTwin(162, kPrintRecordNodeType, bigEndian, PrintRecord(162, bigEndian, {2, other}), PrintRecordTwin(162, {2, other}));
  }
}

TEST_F(PrintAndMappingConverters, ShortRecordsAreRefusedUnchanged) {
  struct Case {
    int type, format;
    long size;
  } cases[] = {
      {kWorksheetPlacementNode, 88, 43},  {kWorksheetPlacementNode, 101, 77}, {kWorksheetPlacementNode, 140, 79},
      {kWorksheetPlacementNode, 162, 123}, {kPrintRecordNodeType, 88, 113},       {kPrintRecordNodeType, 140, 113},
      {kPrintRecordNodeType, 162, 121},       {kLayerAttachmentNode, 88, 17},     {kLayerAttachmentNode, 122, 31},
      {kLayerAttachmentNode, 162, 61},    {kMappingNode, 88, 99},             {kMappingNode, 140, 169},
      {kMappingNode, 162, 185},
  };
  for (const Case& c : cases)
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " format " << c.format);
      std::vector<uint8_t> bytes(size_t(c.size), 0x5A);
      bytes[13] = uint8_t(c.type);
      Handle h = HandleOfBytes(bytes);
      EXPECT_EQ(Convert(c.format, c.type, bigEndian, &h), -50);
      // The link word's undo bit is cleared on every record read.
      std::vector<uint8_t> expected = bytes;
      if (c.size >= 32) expected[31] &= 0x7F;
      EXPECT_EQ(BytesOfHandle(h), expected);
      DisposeHandle(h);
    }
}

TEST_F(PrintAndMappingConverters, ConversionsWithoutMemoryAnswerMinus108) {
  EXPECT_EQ(ConvertWithoutMemory(88, kWorksheetPlacementNode, Worksheet(88, false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(140, kPrintRecordNodeType, PrintRecord(140, false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(111, kPrintRecordNodeType, PrintRecord(111, false, {3, {0, 2, 0, 3}})), -108);
  EXPECT_EQ(ConvertWithoutMemory(88, kLayerAttachmentNode, LayerAttachment(88, false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(88, kMappingNode, Mapping(88, false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(140, kMappingNode, Mapping(140, false)), -108);
}

}  // namespace
