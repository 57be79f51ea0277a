#include "model/filing/convert/ListResourceConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/SharedOldSteps.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kDashStyles = 30, kStandards = 39;
using ListResourceConvertersTest = filingtesting::OldRecordConversionTest;

long DashCountAt(int format) { return format <= 88 ? 18 : format <= 140 ? 32 : 40; }
long DashItemSize(int format) {
  return format <= 88 ? kDashItemSize88 : format <= 147 ? kDashItemSize101 : kDashItemSizeCurrent;
}

// A dash-style list of `count` items: each scales with the line (byte 1),
// has two lengths ending at 1 and 3.5, the real 0.25 and the points (1, 2)
// and (3, 4). Old items hold extended reals and Fixed values; end positions
// past the second repeat 3.5 when the oldest layout is converted and are 0
// as the later layouts store them. Current items carry their index and the
// names "1", "2", ... (the default name without the program's texts).
std::vector<uint8_t> DashList(int format, bool bigEndian, int16_t count, bool repeated = false) {
  const long countAt = DashCountAt(format), first = countAt + 2, size = DashItemSize(format);
  TLaidOutRecord r(first + size * std::max<int16_t>(count, 0), bigEndian);
  NodeHeader(r, format, kDashStyles);
  r.I16(countAt, count);
  for (long i = 0; i < count; ++i) {
    const long at = first + size * i;
    r.U8(at, 1);
    r.U8(at + 1, 2);
    if (format <= 88) {
      r.Ext80(at + 2, 3.5L);
      r.I32(at + 12, DoubleToFixed(1.0));
      r.I32(at + 16, DoubleToFixed(3.5));
      r.Ext80(at + 52, 0.25L);
      for (int k = 0; k < 4; ++k) r.I32(at + 62 + 4 * k, DoubleToFixed(k + 1));
      continue;
    }
    r.F64(at + 2, 3.5);
    r.F64(at + 10, 1.0);
    for (int k = 1; k < 10; ++k)
      if (k == 1 || repeated) r.F64(at + 10 + 8 * k, 3.5, k < 2);
    r.F64(at + 90, 0.25);
    for (int k = 0; k < 4; ++k) r.F64(at + 98 + 8 * k, k + 1);
    if (size == kDashItemSizeCurrent) {
      r.I16(at + 258, int16_t(i));
      r.Text(at + 260, std::to_string(i + 1).c_str());
    }
  }
  return r.Bytes();
}

std::vector<uint8_t> DashTwin(int format, int16_t count) {
  TLaidOutRecord r(1, false);
  r.Bytes() = DashList(162, false, count, format <= 88);
  TwinNodeHeader(r, format, kDashStyles);
  return r.Bytes();
}

TEST_F(ListResourceConvertersTest, DashStyleListsOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : {46, 61, 88, 101, 111, 122, 140, 146, 147, 153, 162})
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kDashStyles, bigEndian, DashList(format, bigEndian, 2), DashTwin(format, 2));
}

TEST_F(ListResourceConvertersTest, DashStyleListsGetIndicesNamesAndEveryItemTheyHold) {
  struct Case {
    int format;
    int16_t count;
    long size;
  } cases[] = {
      {146, 3, 42 + 324 * 3},  // three items, three different names
      {146, -1, 42},           // a negative count is kept, with no items
      {88, 30, 42 + 324 * 30},  // more items than the 24 layout 88 made room for
      {140, 40, 42 + 324 * 40},  // more than the 32 of layout 140
      {88, 2, 42 + 324 * 2},
  };
  for (const Case& c : cases)
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.format << " count " << c.count << (bigEndian ? " other order" : ""));
      Handle h = HandleOfBytes(DashList(c.format, bigEndian, c.count));
      ASSERT_EQ(Convert(c.format, kDashStyles, bigEndian, &h), 0);
      ASSERT_EQ(GetHandleSize(h), c.size);
      EXPECT_EQ(LoadAt<int16_t>(*h, 40), c.count);
      std::vector<std::string> names;
      for (long i = 0; i < c.count; ++i) {
        const unsigned char* item = reinterpret_cast<unsigned char*>(*h) + 42 + 324 * i;
        EXPECT_EQ(LoadAt<int16_t>(item, 258), i);
        EXPECT_EQ(LoadAt<double>(item, 2), 3.5);
        names.emplace_back(reinterpret_cast<const char*>(item) + 261, item[260]);
      }
      for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_FALSE(names[i].empty());
        for (size_t j = 0; j < i; ++j) EXPECT_NE(names[i], names[j]);
      }
      DisposeHandle(h);
    }
  // An old item of two lengths: the end positions from the third on repeat
  // the second, its points from the third on are (0, 0).
  Handle h = HandleOfBytes(DashList(88, true, 1));
  ASSERT_EQ(Convert(88, kDashStyles, true, &h), 0);
  const unsigned char* item = reinterpret_cast<unsigned char*>(*h) + 42;
  for (int k = 2; k < 10; ++k) EXPECT_EQ(LoadAt<double>(item, 10 + 8 * k), 3.5) << k;
  EXPECT_EQ(LoadAt<double>(item, 98 + 16 * 1 + 8), 4.0);
  EXPECT_EQ(LoadAt<double>(item, 98 + 16 * 2), 0.0);
  DisposeHandle(h);
}

TEST_F(ListResourceConvertersTest, DamagedDashStyleListsAndMemoryShortageAreReported) {
  for (int format : {88, 140, 146, 162})
    for (bool bigEndian : {false, true}) {
      std::vector<uint8_t> bytes = DashList(format, bigEndian, 2);
      bytes.resize(bytes.size() - 1);  // the second item is short
      Handle h = HandleOfBytes(bytes);
      EXPECT_EQ(Convert(format, kDashStyles, bigEndian, &h), -50) << format;
      EXPECT_EQ(BytesOfHandle(h), bytes);
      DisposeHandle(h);
    }
  for (int format : {88, 140, 146})
    EXPECT_EQ(ConvertWithoutMemory(format, kDashStyles, DashList(format, false, 2)), -108) << format;
}

// A dimension-standard list of layout 88 with two items; the second has
// bit 0x40 of byte 91 set already. Item fields: Fracts i / 8, ten bytes,
// three 16-bit values, 22 bytes, four bytes, a 16-bit value and a Fract.
std::vector<uint8_t> StandardsList88(bool bigEndian) {
  TLaidOutRecord r(28 + 98 * 2, bigEndian);
  Header(r, 88, kStandards, false);
  r.I16(24, -3);
  r.I16(26, 2);
  for (int item = 0; item < 2; ++item) {
    const long at = 28 + 98 * item;
    for (int i = 0; i < 11; ++i) r.I32(at + 4 * i, kFractOne / 8 * i);
    for (int i = 0; i < 10; ++i) r.U8(at + 44 + i, uint8_t(0x10 + i));
    r.U8(at + 47, item == 1 ? 0x40 : 0x01);  // byte 91 of the later item
    r.U8(at + 48, 0x0D);                     // byte 92: style 3, low bits 1
    r.U8(at + 52, 0x0A);                     // byte 96: style 2, low bits 2
    for (int i = 0; i < 3; ++i) r.I16(at + 54 + 2 * i, int16_t(7 + i));
    for (int i = 0; i < 22; ++i) r.U8(at + 60 + i, uint8_t(0x30 + i));
    for (int i = 0; i < 4; ++i) r.U8(at + 82 + i, uint8_t(5 + i));
    r.I16(at + 86, -11);
    r.I32(at + 88, kFractOne / 2);
  }
  return r.Bytes();
}

TEST_F(ListResourceConvertersTest, DimensionStandardsOfLayout88ReachTheCurrentLayout) {
  std::vector<uint8_t> converted[2];
  for (bool bigEndian : {false, true}) {
    Handle h = HandleOfBytes(StandardsList88(bigEndian));
    ASSERT_EQ(Convert(88, kStandards, bigEndian, &h), 0);
    converted[bigEndian] = BytesOfHandle(h);
    DisposeHandle(h);
  }
  EXPECT_EQ(FirstDifference(converted[1], converted[0]), "");
  const std::vector<uint8_t>& b = converted[0];
  ASSERT_EQ(b.size(), size_t(58 + 180 * 2));
  EXPECT_EQ(LoadAt<int32_t>(b.data(), 52), -3);
  EXPECT_EQ(LoadAt<int16_t>(b.data(), 56), 2);
  for (int item = 0; item < 2; ++item) {
    SCOPED_TRACE(item);
    const unsigned char* p = b.data() + 58 + 180 * item;
    EXPECT_EQ(LoadAt<double>(p, 8 * 3), 3 / 8.0);
    EXPECT_EQ(p[91] & 0x40, 0x40);
    EXPECT_EQ(p[97], 0x19);
    EXPECT_EQ(LoadAt<int16_t>(p, 130), -11);
    EXPECT_EQ(LoadAt<double>(p, 132), 0.5);
    EXPECT_EQ(p[104], 0x30);
    EXPECT_EQ(p[126], 5);
    // The markers of the old descriptions: style from byte 92 (its upper six
    // bits) and the 16-bit value at 98, size from byte 127 and byte 92's low
    // bits; the third marker has its default.
    unsigned char want[10];
    MarkerFromOldStyle(want, 3 | 7 << 16, 6 | 1 << 24);
    EXPECT_EQ(std::memcmp(p + 146, want, 10), 0);
    MarkerFromOldStyle(want, 2 | 9 << 16, 8 | 2 << 24);
    EXPECT_EQ(std::memcmp(p + 156, want, 10), 0);
    WriteDefaultMarkerRecord(want);
    EXPECT_EQ(std::memcmp(p + 166, want, 10), 0);
    EXPECT_EQ(LoadAt<int32_t>(p, 176), 0);
  }
}

// A dimension-standard list of layout 146 (166-byte items) and its current
// twin.
std::vector<uint8_t> StandardsList(int format, bool bigEndian) {
  const long item = format == 162 ? 180 : 166;
  TLaidOutRecord r(58 + item, bigEndian);
  Header(r, format, kStandards, false);
  r.I32(52, -3);
  r.I16(56, 1);
  for (int i = 0; i < 11; ++i) r.F64(58 + 8 * i, i / 4.0);
  r.U8(58 + 91, 0x44);
  r.I16(58 + 130, -11);
  r.F64(58 + 132, 0.5);
  r.I16(58 + 146, 3);
  if (format == 162) {
    unsigned char marker[10];
    WriteDefaultMarkerRecord(marker);
    r.I16(58 + 166, 2);
    r.I16(58 + 168, 1024);
    for (int i = 4; i < 8; ++i) r.U8(58 + 166 + i, marker[i]);
    r.I16(58 + 174, 1024);
  }
  return r.Bytes();
}

TEST_F(ListResourceConvertersTest, DimensionStandardsOfLayout146GetTheDefaultThirdMarker) {
  TLaidOutRecord twin(1, false);
  twin.Bytes() = StandardsList(162, false);
  for (int format : {146, 147, 153, 162})
    for (bool bigEndian : {false, true}) {
      TwinHeader(twin, format, kStandards, false);
      twin.I32(52, -3);  // the header's value, not the one the header fixture writes
      ExpectTwin(format, kStandards, bigEndian, StandardsList(format, bigEndian), twin.Bytes());
    }
}

TEST_F(ListResourceConvertersTest, DamagedDimensionStandardListsAndMemoryShortageAreReported) {
  for (bool bigEndian : {false, true}) {
    std::vector<uint8_t> bytes = StandardsList88(bigEndian);
    bytes.resize(bytes.size() - 2);
    Handle h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(88, kStandards, bigEndian, &h), -50);
    EXPECT_EQ(BytesOfHandle(h), bytes);
    DisposeHandle(h);
    bytes = StandardsList(146, bigEndian);
    bytes.resize(bytes.size() - 2);
    h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(146, kStandards, bigEndian, &h), -50);
    EXPECT_EQ(BytesOfHandle(h), bytes);
    DisposeHandle(h);
  }
  EXPECT_EQ(ConvertWithoutMemory(88, kStandards, StandardsList88(false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(146, kStandards, StandardsList(146, false)), -108);
}

}  // namespace
