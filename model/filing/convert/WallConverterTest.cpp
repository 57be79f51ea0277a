#include "model/filing/convert/WallConverter.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldWallRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using filingtesting::CurrentWallTwin;
using filingtesting::kWallScale;
using filingtesting::OldWallLayout;
using filingtesting::OldWallRecord;

namespace {

constexpr int kWall = 68;

// Conversions at the fixtures' scale, with the read's tables empty before
// and after each test.
struct WallConverterTest : filingtesting::OldRecordConversionTest {
  void SetUp() override {
    OldRecordConversionTest::SetUp();
    ClearReadConversionTables();
  }
  void TearDown() override {
    OldRecordConversionTest::TearDown();
    ClearReadConversionTables();
  }
};
static_assert(WallConverterTest::kScale == kWallScale);

TEST_F(WallConverterTest, WallsOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : {40, 46, 61, 88, 101, 111, 122, 140, 146, 147, 153, 162})
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (bigEndian ? " other order" : ""));
      ClearReadConversionTables();
      Handle h = HandleOfBytes(OldWallRecord(false, format, bigEndian));
      ASSERT_EQ(Convert(format, kWall, bigEndian, &h), 0);
      EXPECT_EQ(FirstDifference(BytesOfHandle(h), CurrentWallTwin(false, format)), "");
      EXPECT_EQ(gLastConvertedWall, h);
      // The fields that left the record at the step from 153: byte A and the
      // values D, E and C. The pre-88 step starts A at 1 and the values at 0.
      const auto entry = gWallConversionTable.find(h);
      if (format == 162) {
        EXPECT_TRUE(gWallConversionTable.empty());
      } else if (entry == gWallConversionTable.end()) {
        ADD_FAILURE() << "no table entry";
      } else if (format <= 61) {
        EXPECT_EQ(entry->second.byteValue, 1);
        EXPECT_EQ(entry->second.values[0] | entry->second.values[1] | entry->second.values[2], 0);
      } else {
        EXPECT_EQ(entry->second.byteValue, 0x11);
        EXPECT_EQ(entry->second.values[0], 300);
        EXPECT_EQ(entry->second.values[1], -7000);
        EXPECT_EQ(entry->second.values[2], -5);
      }
      DisposeHandle(h);
    }
}

TEST_F(WallConverterTest, WallsWithoutEntriesOrWithANegativeCountEndWithNone) {
  for (int format : {61, 88, 101, 111, 140, 146, 153, 162})
    for (int16_t count : {int16_t(0), int16_t(-4)})
      for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(testing::Message() << "format " << format << " count " << count);
        std::vector<uint8_t> bytes = OldWallRecord(false, format, bigEndian, 0);
        int16_t stored = count;
        if (bigEndian) ReverseBytes(&stored, 2);
        std::memcpy(bytes.data() + OldWallLayout(false, format).count, &stored, 2);
        Handle h = HandleOfBytes(bytes);
        ASSERT_EQ(Convert(format, kWall, bigEndian, &h), 0);
        ASSERT_EQ(GetHandleSize(h), kWallSizeCurrent);
        EXPECT_EQ(LoadAt<int16_t>(*h, 188), format == 162 ? count : 0);
        if (format != 162) {
          EXPECT_EQ(FirstDifference(BytesOfHandle(h), CurrentWallTwin(false, format, 0)), "");
        }
        DisposeHandle(h);
      }
}

TEST_F(WallConverterTest, DamagedWallsAreRefusedUnchangedAndMemoryShortageIsReported) {
  struct Case {
    int format;
    long cut;        // bytes cut from the record's end
    int16_t count;   // or a count larger than the record holds (0: kept)
  } cases[] = {{61, 70, 0}, {88, 20, 0}, {88, 0, 9}, {101, 30, 0}, {122, 0, 30}, {140, 40, 0},
               {146, 0, 7}, {153, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format);
    std::vector<uint8_t> bytes = OldWallRecord(false, c.format, false);
    if (c.count) std::memcpy(bytes.data() + OldWallLayout(false, c.format).count, &c.count, 2);
    bytes.resize(bytes.size() - size_t(c.cut));
    Handle h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(c.format, kWall, false, &h), -50);
    EXPECT_EQ(BytesOfHandle(h), bytes);
    DisposeHandle(h);
  }
  // Format values of no wall layout.
  Handle odd = HandleOfBytes(OldWallRecord(false, 122, false));
  EXPECT_EQ(Convert(130, kWall, false, &odd), -50);
  DisposeHandle(odd);
  for (int format : {88, 122, 146})
    EXPECT_EQ(ConvertWithoutMemory(format, kWall, OldWallRecord(false, format, false)), -108) << format;
}

TEST(WallEntries, OldIntegersBecomeLengthsAndOnlyKnownKindsCarryValues) {
  // Position, word, kind, byte, then the kind's values.
  struct Case {
    int32_t position;
    uint8_t kind;
    int32_t first;
    int16_t second;
    double wantPosition, wantFirst, wantSecond;
  } cases[] = {{-1, 2, 8, 0, -1.0, 4.0, 0.0},
               {2147483647, 3, -6, 0, 1e100, -3.0, 0.0},
               {40, 4, 2, 6, 20.0, 1.0, 3.0},
               {12, 9, 5, 5, 6.0, 0.0, 0.0}};
  gOldCoordScale = 0.5;
  for (const Case& c : cases) {
    unsigned char old[16] = {};
    StoreAt<int32_t>(old, 0, c.position);
    old[6] = c.kind;
    StoreAt<int32_t>(old, 8, c.first);
    StoreAt<int32_t>(old, 12, c.second);
    unsigned char mid[28], wide[32], next[34], current[36];
    ConvertWallEntries(mid, kWallEntry101, old, kWallEntry88, 1);
    ConvertWallEntries(wide, kWallEntry111, mid, kWallEntry101, 1);
    ConvertWallEntries(next, kWallEntry153, wide, kWallEntry111, 1);
    ConvertWallEntries(current, kWallEntryCurrent, next, kWallEntry153, 1);
    EXPECT_EQ(LoadAt<double>(current, 0), c.wantPosition) << int(c.kind);
    EXPECT_EQ(current[10], c.kind);
    EXPECT_EQ(LoadAt<double>(current, 20), c.wantFirst) << int(c.kind);
    EXPECT_EQ(LoadAt<double>(current, 28), c.wantSecond) << int(c.kind);
  }
  gOldCoordScale = 1.0;
}

}  // namespace
