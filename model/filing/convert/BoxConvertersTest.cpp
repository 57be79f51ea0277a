#include "model/filing/convert/BoxConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"
#include "model/filing/testing/OldRecordWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kScale = 0.5;

// Bounds top 100, left 20, bottom 0, right 220 in old integers; the corner
// diameters of a rounded rectangle 10 (along the height) and 20.
const int32_t kOldBounds[4] = {100, 20, 0, 220};

void WorldBounds(TLaidOutRecord& r, long at) {
  for (int i = 0; i < 4; ++i) r.F64(at + 8 * i, kOldBounds[i] * kScale);
}

void RotatedBox(TLaidOutRecord& r) {
  r.F64(88, 0.0);    // origin y: the bottom
  r.F64(96, 10.0);   // origin x: the left
  r.F64(104, 0.0);   // direction (1, 0), y first
  r.F64(112, 1.0);
  r.F64(120, 100.0);
  r.F64(128, 50.0);
}

std::vector<uint8_t> BoxRecord(int type, int format, bool bigEndian) {
  const Era era = EraOf(format);
  const bool round = type == 13;
  long size = 0;
  switch (era) {
    case Era::k88: size = round ? 50 : 42; break;
    case Era::k101: size = round ? 90 : 74; break;
    case Era::k140: size = round ? 92 : 76; break;
    case Era::kCurrent: size = round ? 152 : 136; break;
  }
  TLaidOutRecord r(size, bigEndian);
  Header(r, format, type, false);
  long diameters = 0;
  switch (era) {
    case Era::k88:
      for (int i = 0; i < 4; ++i) r.I32(26 + 4 * i, kOldBounds[i]);
      if (round) {
        r.I32(42, 10);
        r.I32(46, 20);
      }
      return r.Bytes();
    case Era::k101: WorldBounds(r, 42); diameters = 74; break;
    case Era::k140: WorldBounds(r, 44); diameters = 76; break;
    case Era::kCurrent:
      WorldBounds(r, 56);
      RotatedBox(r);
      diameters = 136;
      break;
  }
  if (round) {
    r.F64(diameters, 10 * kScale);
    r.F64(diameters + 8, 20 * kScale);
  }
  return r.Bytes();
}

std::vector<uint8_t> BoxTwin(int type, int format) {
  TLaidOutRecord r(type == 13 ? 152 : 136, false);
  TwinHeader(r, format, type, false);
  WorldBounds(r, 56);
  RotatedBox(r);
  if (type == 13) {
    r.F64(136, 10 * kScale);
    r.F64(144, 20 * kScale);
  }
  return r.Bytes();
}

struct BoxConvertersTest : ::testing::Test {
  void SetUp() override { gOldCoordScale = kScale; }
  void TearDown() override {
    gOldCoordScale = 1.0;
    gSwapOnRead = 0;
  }
  int16_t Convert(int format, int type, bool bigEndian, Handle* h) {
    gSwapOnRead = bigEndian ? 1 : 0;
    bool discard = true;
    const int16_t result = ConvertNodeRecord(format, type, h, &discard);
    EXPECT_FALSE(discard);
    return result;
  }
};

TEST_F(BoxConvertersTest, RectanglesOvalsAndRoundedRectanglesOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int type : {3, 4, 13})
    for (int format : {40, 46, 61, 88, 101, 111, 122, 140, 146, 153, 162})
      for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(testing::Message() << "type " << type << " format " << format << (bigEndian ? " other order" : ""));
        Handle h = HandleOfBytes(BoxRecord(type, format, bigEndian));
        ASSERT_EQ(Convert(format, type, bigEndian, &h), 0);
        EXPECT_EQ(FirstDifference(std::vector<uint8_t>(*h, *h + GetHandleSize(h)), BoxTwin(type, format)), "");
        DisposeHandle(h);
      }
}

TEST_F(BoxConvertersTest, EmptyStoredBoundsGiveAnEmptyBox) {
  for (bool bigEndian : {false, true}) {
    std::vector<uint8_t> bytes = BoxRecord(3, 140, bigEndian);
    TLaidOutRecord empty(76, bigEndian);
    empty.EmptyRect(44);
    std::memcpy(bytes.data() + 44, empty.Bytes().data() + 44, 32);
    Handle h = HandleOfBytes(bytes);
    ASSERT_EQ(Convert(140, 3, bigEndian, &h), 0);
    ASSERT_EQ(GetHandleSize(h), kBoxNodeSize);
    for (long at : {88L, 96L, 104L, 120L, 128L}) EXPECT_EQ(LoadAt<double>(*h, at), 0.0) << at;
    EXPECT_EQ(LoadAt<double>(*h, 112), 1.0);
    WorldRect bounds;
    std::memcpy(&bounds, *h + 56, 32);
    EXPECT_TRUE(bounds.IsEmpty());
    DisposeHandle(h);
  }
}

TEST_F(BoxConvertersTest, ShortRecordsAndMemoryShortageAreReported) {
  struct Case {
    int type, format;
    size_t size;
  } cases[] = {{3, 88, 40}, {4, 101, 72}, {3, 140, 70}, {13, 61, 46}, {13, 101, 88}, {13, 140, 90}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = BoxRecord(c.type, c.format, false);
    bytes.resize(c.size);
    Handle h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(c.format, c.type, false, &h), -50) << c.type << " " << c.format;
    EXPECT_EQ(GetHandleSize(h), long(c.size));
    DisposeHandle(h);
  }
  for (int type : {3, 13}) {
    Handle h = HandleOfBytes(BoxRecord(type, 88, false));
    const long saved = GetMemoryBudget();
    SetMemoryBudget(GetBytesInUse());
    EXPECT_EQ(Convert(88, type, false, &h), -108) << type;
    SetMemoryBudget(saved);
    DisposeHandle(h);
  }
}

}  // namespace
