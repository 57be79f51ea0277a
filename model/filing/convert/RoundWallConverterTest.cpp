#include "model/filing/convert/RoundWallConverter.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/WallConverter.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldWallRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using filingtesting::CurrentWallTwin;
using filingtesting::kWallScale;
using filingtesting::OldWallArc;
using filingtesting::OldWallLayout;
using filingtesting::OldWallRecord;

namespace {

constexpr int kRoundWall = 89;

struct RoundWallConverterTest : filingtesting::OldRecordConversionTest {
  void SetUp() override {
    OldRecordConversionTest::SetUp();
    ClearReadConversionTables();
  }
  void TearDown() override {
    OldRecordConversionTest::TearDown();
    ClearReadConversionTables();
  }
};
static_assert(RoundWallConverterTest::kScale == kWallScale);

TEST_F(RoundWallConverterTest, RoundWallsOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : {61, 88, 101, 111, 122, 140, 146, 147, 153, 162})
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (bigEndian ? " other order" : ""));
      ClearReadConversionTables();
      Handle h = HandleOfBytes(OldWallRecord(true, format, bigEndian));
      ASSERT_EQ(Convert(format, kRoundWall, bigEndian, &h), 0);
      EXPECT_EQ(FirstDifference(BytesOfHandle(h), CurrentWallTwin(true, format)), "");
      // Current round walls go through their handler alone.
      EXPECT_EQ(gLastConvertedWall, format == 162 ? nullptr : h);
      const auto entry = gWallConversionTable.find(h);
      if (format == 162) {
        EXPECT_TRUE(gWallConversionTable.empty());
      } else if (entry == gWallConversionTable.end()) {
        ADD_FAILURE() << "no table entry";
      } else {
        EXPECT_EQ(entry->second.byteValue, 0x11);
        EXPECT_EQ(entry->second.values[0], 300);
        EXPECT_EQ(entry->second.values[1], -7000);
        EXPECT_EQ(entry->second.values[2], -5);
      }
      DisposeHandle(h);
    }
}

TEST_F(RoundWallConverterTest, TheOldestArcIsBuiltFromItsRectanglePointsAndFlags) {
  // The quarter circle of radius 50 about the origin, from (50, 0) to (0, 50).
  Handle h = HandleOfBytes(OldWallRecord(true, 88, false, 0));
  ASSERT_EQ(Convert(88, kRoundWall, false, &h), 0);
  ASSERT_EQ(GetHandleSize(h), kRoundWallSizeCurrent);
  ArcGeometry arc;
  arc.Load(*h + 96);
  EXPECT_TRUE(arc.IsValid());
  EXPECT_DOUBLE_EQ(arc.GetRadius(), 50.0);
  EXPECT_DOUBLE_EQ(arc.fEnd.y, 50.0);
  EXPECT_NEAR(arc.fEnd.x, 0.0, 1e-9);
  DisposeHandle(h);
}

TEST_F(RoundWallConverterTest, DamagedRoundWallsAreRefusedUnchanged) {
  struct Case {
    int format;
    long cut;
    int16_t count;
  } cases[] = {{88, 30, 0}, {88, 0, 5}, {101, 0, -0x7000}, {101, 29, 0}, {140, 0, 5}, {153, 35, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format);
    std::vector<uint8_t> bytes = OldWallRecord(true, c.format, false);
    if (c.count) std::memcpy(bytes.data() + OldWallLayout(true, c.format).count, &c.count, 2);
    bytes.resize(bytes.size() - size_t(c.cut));
    Handle h = HandleOfBytes(bytes);
    const int16_t result = Convert(c.format, kRoundWall, false, &h);
    if (c.count < 0) {
      // A negative count reads as none.
      EXPECT_EQ(result, 0);
      EXPECT_EQ(GetHandleSize(h), kRoundWallSizeCurrent);
    } else {
      EXPECT_EQ(result, -50);
      EXPECT_EQ(BytesOfHandle(h), bytes);
    }
    DisposeHandle(h);
  }
  Handle odd = HandleOfBytes(OldWallRecord(true, 88, false));
  EXPECT_EQ(Convert(46, kRoundWall, false, &odd), -50);
  DisposeHandle(odd);
}

}  // namespace
