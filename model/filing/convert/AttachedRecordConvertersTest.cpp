#include "model/filing/convert/AttachedRecordConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "foundation/records/TaggedData.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/WallConverter.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kScale = filingtesting::OldRecordConversionTest::kScale;
constexpr int kComponents = 69;

struct AttachedRecordConvertersTest : filingtesting::OldRecordConversionTest {
  void SetUp() override {
    OldRecordConversionTest::SetUp();
    const int16_t header[4] = {11, 12, 13, 14};
    std::copy(header, header + 4, gReadHeaderWallAttributes);
  }
  void TearDown() override {
    ClearWallConversionTable();
    std::fill(gReadHeaderWallAttributes, gReadHeaderWallAttributes + 4, 0);
    OldRecordConversionTest::TearDown();
  }
  // Converts and answers the record, or an empty vector on failure.
  std::vector<uint8_t> Converted(int format, int type, bool bigEndian, const std::vector<uint8_t>& bytes) {
    Handle h = HandleOfBytes(bytes);
    const int16_t result = Convert(format, type, bigEndian, &h);
    EXPECT_EQ(result, 0);
    std::vector<uint8_t> out = result == 0 ? BytesOfHandle(h) : std::vector<uint8_t>();
    DisposeHandle(h);
    return out;
  }
};

// A wall component list of layout 88 or 140 with `entries` entries: entry
// i holds the lengths 10i and 20i, the bytes 1 and 1, the value -i (1 for
// the first) and the bytes 0x40 + i and 0x50 + i.
std::vector<uint8_t> ComponentList(int format, bool bigEndian, int16_t entries) {
  const bool old = format <= 88;
  const long countAt = old ? 18 : 32, stride = old ? 14 : 24;
  TLaidOutRecord r(countAt + 2 + stride * entries, bigEndian);
  NodeHeader(r, format, kComponents);
  r.I16(countAt, entries);
  for (int i = 0; i < entries; ++i) {
    const long at = countAt + 2 + stride * i;
    if (old) {
      r.I32(at, 10 * i);
      r.I32(at + 4, 20 * i);
      r.U8(at + 8, 1);
      r.U8(at + 9, 1);
      r.I16(at + 10, int16_t(i == 0 ? 1 : -i));
    } else {
      r.F64(at, 10 * i * kScale);
      r.F64(at + 8, 20 * i * kScale);
      r.U8(at + 16, 1);
      r.U8(at + 17, 0);
      r.I32(at + 18, i == 0 ? 1 : -i);
    }
    r.U8(at + stride - 2, uint8_t(0x40 + i));
    r.U8(at + stride - 1, uint8_t(0x50 + i));
  }
  return r.Bytes();
}

TEST_F(AttachedRecordConvertersTest, WallComponentListsKeepOneEntryPerComponent) {
  for (int format : {88, 140}) {
    const std::vector<uint8_t> little = Converted(format, kComponents, false, ComponentList(format, false, 5));
    const std::vector<uint8_t> big = Converted(format, kComponents, true, ComponentList(format, true, 5));
    EXPECT_EQ(FirstDifference(big, little), "") << format;
    ASSERT_EQ(little.size(), size_t(42 + 142 * 2)) << format;
    EXPECT_EQ(LoadAt<int16_t>(little.data(), 40), 2);
    const unsigned char* second = little.data() + 42 + 142;
    EXPECT_EQ(LoadAt<double>(second, 68), 10 * kScale);
    EXPECT_EQ(LoadAt<double>(second, 76), 20 * kScale);
    EXPECT_EQ(second[100], 1);
    EXPECT_EQ(second[112], 1);
    EXPECT_EQ(second[113], 0);  // cleared by the step from 101
    EXPECT_EQ(LoadAt<int32_t>(second, 114), -1);
    // Its boundary entries are entries 3 and 4.
    EXPECT_EQ(second[118], 0x43);
    EXPECT_EQ(second[121], 0x54);
    const int16_t values[6] = {11, 12, 13, 14, 13, 14};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(LoadAt<int16_t>(second, 122 + 2 * k), values[k]);
  }
  // An even count lacks the last boundary entry: the last component's
  // right-hand bytes stay 0.
  const std::vector<uint8_t> even = Converted(140, kComponents, false, ComponentList(140, false, 4));
  ASSERT_EQ(even.size(), size_t(42 + 142 * 2));
  EXPECT_EQ(even[42 + 142 + 118], 0x43);
  EXPECT_EQ(even[42 + 142 + 120], 0);
}

TEST_F(AttachedRecordConvertersTest, ComponentsTakeTheirValuesFromTheWallConvertedBefore) {
  TLaidOutRecord wallData(72, false);
  NodeHeader(wallData, 162, 127);
  for (int i = 0; i < 4; ++i) wallData.I16(64 + 2 * i, int16_t(21 + i));
  Handle defaults = HandleOfBytes(wallData.Bytes());
  gLastConvertedWall = defaults;
  const std::vector<uint8_t> list = Converted(140, kComponents, false, ComponentList(140, false, 3));
  EXPECT_EQ(LoadAt<int16_t>(list.data(), 42 + 122), 21);
  EXPECT_EQ(LoadAt<int16_t>(list.data(), 42 + 132), 24);
  gLastConvertedWall = nullptr;
  DisposeHandle(defaults);
}

TEST_F(AttachedRecordConvertersTest, DamagedComponentListsAndMemoryShortageAreReported) {
  for (int format : {88, 140})
    for (bool bigEndian : {false, true}) {
      std::vector<uint8_t> bytes = ComponentList(format, bigEndian, 3);
      bytes.resize(bytes.size() - 1);
      Handle h = HandleOfBytes(bytes);
      EXPECT_EQ(Convert(format, kComponents, bigEndian, &h), -50) << format;
      EXPECT_EQ(BytesOfHandle(h), bytes);
      DisposeHandle(h);
    }
  for (int format : {88, 140})
    EXPECT_EQ(ConvertWithoutMemory(format, kComponents, ComponentList(format, false, 3)), -108);
}

// A four-character code from the first four characters of `text`.
uint32_t Code(const char* text) {
  return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
         uint8_t(text[3]);
}

// A tag node with `tag` and four bytes of its owner's data behind it.
std::vector<uint8_t> TagNode(int format, bool bigEndian, const char* tag) {
  const long at = format <= 88 ? 18 : format <= 140 ? 32 : 40;
  TLaidOutRecord r(at + 8, bigEndian);
  NodeHeader(r, format, kTagNode);
  r.U32(at, Code(tag));
  for (int i = 0; i < 4; ++i) r.U8(at + 4 + i, uint8_t(0x61 + i));
  return r.Bytes();
}

TEST_F(AttachedRecordConvertersTest, TagNodesMoveBehindTheHeaderAndObsoleteOnesAreDropped) {
  for (int format : {88, 140, 146, 162})
    for (bool bigEndian : {false, true})
      for (const char* tag : {"ABCD", "RODT"}) {
        SCOPED_TRACE(testing::Message() << format << " " << tag << (bigEndian ? " other order" : ""));
        Handle h = HandleOfBytes(TagNode(format, bigEndian, tag));
        gSwapOnRead = bigEndian;
        bool discard = false;
        ASSERT_EQ(ConvertNodeRecord(format, kTagNode, &h, &discard), 0);
        gSwapOnRead = 0;
        EXPECT_EQ(discard, format >= 146 && tag[0] == 'R');
        ASSERT_EQ(GetHandleSize(h), 48);
        EXPECT_EQ(LoadAt<uint32_t>(*h, 40), Code(tag));
        EXPECT_EQ(LoadAt<int32_t>(*h, 14), -2);
        EXPECT_EQ((*h)[44], 0x61);
        DisposeHandle(h);
      }
}

// A "DMDT" record of layout 146 owned by "stlo" whose value 1 (a four-byte
// value) holds the word `flags` at 2.
std::vector<uint8_t> StyleRecord(uint16_t flags) {
  TLaidOutRecord r(80, false);
  NodeHeader(r, 146, kTagNode);
  r.U32(40, kTaggedDataAuxType);
  r.U8(44, kTaggedRecordCurrentVersion);
  r.U32(46, FourCharCode("stlo"));
  r.I16(50, 1);
  r.I32(52, 18);
  r.I16(56, 1);
  r.I32(58, 12);
  r.I16(68, kTaggedFourBytes);
  r.U16(70, flags);
  return r.Bytes();
}

TEST_F(AttachedRecordConvertersTest, StyleFlagsOfTaggedDataOf146) {
  for (auto [before, after] : {std::pair<uint16_t, uint16_t>{0x0100, 0x1100}, {0x3000, 0x0000}, {0x2101, 0x1101}}) {
    const std::vector<uint8_t> got = Converted(146, kTagNode, false, StyleRecord(before));
    ASSERT_EQ(got.size(), 80u);
    EXPECT_EQ(LoadAt<uint16_t>(got.data(), 70), after) << before;
  }
}

TEST_F(AttachedRecordConvertersTest, HooksSeeTheRecordsTheyConvert) {
  static int calls = 0;
  calls = 0;
  AttachedRecordHooks().upgradeFSTLRecord = [](ObjectHandle) -> int16_t { return int16_t(++calls == 1 ? -108 : 0); };
  Handle h = HandleOfBytes(TagNode(162, false, "FSTL"));
  EXPECT_EQ(Convert(162, kTagNode, false, &h), -108);
  DisposeHandle(h);
  AttachedRecordHooks().upgradeFSTLRecord = nullptr;
  AttachedRecordHooks().fixConvertedWallThickness = [](ObjectHandle wall, ObjectHandle list) {
    ++calls;
    EXPECT_EQ(GetNodeType(wall), kWallNode);
    EXPECT_EQ(GetNodeType(list), kComponents);
  };
  TLaidOutRecord wall(96, false);
  NodeHeader(wall, 162, kWallNode);
  Handle wallHandle = HandleOfBytes(wall.Bytes());
  gLastConvertedWall = wallHandle;
  Converted(122, kComponents, false, ComponentList(122, false, 3));
  EXPECT_EQ(calls, 2);
  AttachedRecordHooks().fixConvertedWallThickness = nullptr;
  gLastConvertedWall = nullptr;
  DisposeHandle(wallHandle);
}

}  // namespace
