#include "model/filing/convert/WallDataConverter.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/WallConverter.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The fields a to m and o of the four layouts (140, 146 and 147, 153,
// current), with the value each holds; -1: not in the layout.
struct Field {
  int width;
  long at[4];
  double value;
};
const Field kFields[] = {
    {2, {32, 40, 40, 44}, -2},       {4, {34, 42, 42, 40}, 70000},    {4, {38, 46, 46, 46}, -9},
    {8, {42, 50, 50, 84}, 1.5},      {1, {50, 58, 58, 92}, 0x51},     {8, {52, 60, 60, 94}, -2.25},
    {4, {60, 68, 68, 104}, 123456},  {2, {64, 72, 72, 102}, 77},      {8, {66, 74, 74, 108}, 3.125},
    {8, {74, 82, 82, 50}, 1e100},    {1, {82, 90, 90, 62}, 0x52},     {1, {83, 91, 91, 63}, 0xF3},
    {4, {84, 92, 92, 58}, -40000},   {2, {-1, -1, 104, 74}, 0x0506},
};
// The four values n (bytes in 140), and p to t, which leave the record.
const uint8_t kN[4] = {1, 0x80, 0xFF, 9};
const long kNAt[4] = {88, 96, 96, 64};
const long kTailAt[3] = {92, 104, 106};  // p; q follows, then r, s, t
const long kSizes[4] = {kWallDataSize140, kWallDataSize146, kWallDataSize153, kWallDataSizeCurrent};

int LayoutOf(int format) { return format <= 140 ? 0 : format <= 147 ? 1 : format == 153 ? 2 : 3; }

void PutField(TLaidOutRecord& r, const Field& f, long at) {
  switch (f.width) {
    case 1: r.U8(at, uint8_t(f.value)); break;
    case 2: r.I16(at, int16_t(f.value)); break;
    case 4: r.I32(at, int32_t(f.value)); break;
    default: r.F64(at, f.value); break;
  }
}

std::vector<uint8_t> WallData(int type, int format, bool bigEndian) {
  const int l = LayoutOf(format);
  TLaidOutRecord r(kSizes[l], bigEndian);
  NodeHeader(r, format, type);
  for (const Field& f : kFields)
    if (f.at[l] >= 0) PutField(r, f, f.at[l]);
  for (int i = 0; i < 4; ++i) {
    if (l == 0)
      r.U8(kNAt[l] + i, kN[i]);
    else
      r.U16(kNAt[l] + 2 * i, kN[i]);
  }
  if (l < 3) {
    const long p = kTailAt[l];
    r.U8(p, 0x61);
    r.U8(p + 1, 0x62);
    r.I32(p + 2, 11);
    r.I32(p + 6, -12);
    r.I32(p + 10, 13);
  }
  return r.Bytes();
}

std::vector<uint8_t> WallDataTwin(int type, int format) {
  TLaidOutRecord r(kWallDataSizeCurrent, false);
  TwinNodeHeader(r, format, type);
  for (const Field& f : kFields)
    if (f.at[3] >= 0 && (f.at[0] >= 0 || format >= 153)) PutField(r, f, f.at[3]);
  for (int i = 0; i < 4; ++i) r.U16(64 + 2 * i, kN[i]);
  return r.Bytes();
}

struct WallDataConverterTest : filingtesting::OldRecordConversionTest {
  void SetUp() override {
    OldRecordConversionTest::SetUp();
    ClearReadConversionTables();
  }
  void TearDown() override {
    OldRecordConversionTest::TearDown();
    ClearReadConversionTables();
  }
};

TEST_F(WallDataConverterTest, WallDataOfEveryFormatValueBecomesItsCurrentTwin) {
  for (int type : {107, 127})
    for (int format : {140, 146, 147, 153, 162})
      for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(testing::Message() << "type " << type << " format " << format << (bigEndian ? " other order" : ""));
        ClearReadConversionTables();
        Handle h = HandleOfBytes(WallData(type, format, bigEndian));
        ASSERT_EQ(Convert(format, type, bigEndian, &h), 0);
        EXPECT_EQ(FirstDifference(BytesOfHandle(h), WallDataTwin(type, format)), "");
        // Only the default-wall data is the last wall, whatever its format.
        EXPECT_EQ(gLastConvertedWall, type == 127 ? h : nullptr);
        // q, r, s and t left the record at the step from 153.
        const auto entry = gWallConversionTable.find(h);
        if (format == 162) {
          EXPECT_TRUE(gWallConversionTable.empty());
        } else {
          ASSERT_NE(entry, gWallConversionTable.end());
          EXPECT_EQ(entry->second.byteValue, 0x62);
          EXPECT_EQ(entry->second.values[0], 11);
          EXPECT_EQ(entry->second.values[1], -12);
          EXPECT_EQ(entry->second.values[2], 13);
        }
        DisposeHandle(h);
      }
}

TEST_F(WallDataConverterTest, RecordsOfFormatsBeforeTheLayoutsOnlyTakeTheCurrentSwap) {
  for (bool bigEndian : {false, true}) {
    const std::vector<uint8_t> bytes = WallData(107, 162, bigEndian);
    Handle h = HandleOfBytes(bytes);
    ASSERT_EQ(Convert(122, 107, bigEndian, &h), 0);
    EXPECT_EQ(FirstDifference(BytesOfHandle(h), WallData(107, 162, false)), "");
    EXPECT_TRUE(gWallConversionTable.empty());
    DisposeHandle(h);
  }
}

TEST_F(WallDataConverterTest, ShortRecordsAndMemoryShortageAreReported) {
  for (int format : {140, 146, 153}) {
    std::vector<uint8_t> bytes = WallData(127, format, false);
    bytes.resize(bytes.size() - 2);
    Handle h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(format, 127, false, &h), -50) << format;
    EXPECT_EQ(BytesOfHandle(h), bytes);
    DisposeHandle(h);
  }
  EXPECT_EQ(ConvertWithoutMemory(140, 127, WallData(127, 140, false)), -108);
}

}  // namespace
