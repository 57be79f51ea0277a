#include "model/filing/convert/PointImageConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/GeometryConverters.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldContainerRecords.h"
#include "model/filing/testing/OldGraphicRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using filingtesting::OldTransformAt;
using filingtesting::TransformAt;

namespace {

constexpr double kScale = filingtesting::OldRecordConversionTest::kScale;
constexpr int kWallPolyline = 116;
using PointImageConvertersTest = filingtesting::OldRecordConversionTest;

// A 3D locus at (10, 20, 30) old units. The graphic headers of the later
// layouts keep no value where the point lies.
std::vector<uint8_t> LocusRecord(int format, bool bigEndian) {
  const Era era = EraOf(format);
  const long sizes[4] = {kLocus3DSize88, kLocus3DSize101, kLocus3DSize111, kLocus3DSizeCurrent};
  TLaidOutRecord r(sizes[int(era)], bigEndian);
  Header(r, format, kLocus3DNode, false);
  if (era == Era::k88) {
    for (int i = 0; i < 3; ++i) r.I32(26 + 4 * i, 10 * (i + 1));
    return r.Bytes();
  }
  const long at = era == Era::k101 ? 40 : era == Era::k140 ? 42 : 54;
  for (long i = at - 2; i < at; ++i) r.U8(i, 0);
  for (int i = 0; i < 3; ++i) r.F64(at + 8 * i, 10.0 * (i + 1) * kScale);
  return r.Bytes();
}

TEST_F(PointImageConvertersTest, LociOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : {61, 88, 101, 111, 122, 140, 146, 153, 162})
    for (bool bigEndian : {false, true}) {
      TLaidOutRecord twin(1, false);
      twin.Bytes() = LocusRecord(162, false);
      if (format <= 61) twin.U16(24, 0);
      ExpectTwin(format, kLocus3DNode, bigEndian, LocusRecord(format, bigEndian), twin.Bytes());
    }
  const std::vector<uint8_t> twin = LocusRecord(162, false);
  EXPECT_EQ(LoadAt<double>(twin.data(), 54), 5.0);
  EXPECT_EQ(LoadAt<double>(twin.data(), 70), 15.0);
}

// A bitmap 2 pixels wide and 2 rows high of `depth` bits with 4 bytes per
// row, placed by the identity moved by (10, 20, 30) with the coordinates 200
// and 400; 8-bit and 1-bit bitmaps carry a colour table whose first two
// entries are white and black in 8-bit components. The current layout's
// cached word and the 32 bytes layout 111 added hold values.
struct TBitmapShape {
  int16_t depth;
  long extraPixels = 0;  // stored pixel bytes beyond (or, negative, short of) the descriptor's
};

constexpr uint32_t kRowBytes = 4;
constexpr int32_t kRows = 2, kWidth = 2;

long BitmapFixed(int format) {
  return format <= 88 ? kBitmapFixed88 : format == 101 ? kBitmapFixed101 : format <= 140 ? kBitmapFixed111
                                                                                          : kBitmapFixedCurrent;
}

std::vector<uint8_t> BitmapRecord(int format, bool bigEndian, TBitmapShape shape) {
  const Era era = EraOf(format);
  const long fixed = BitmapFixed(format);
  const long pixels = kRows * long(kRowBytes);
  const bool table = shape.depth <= 8;
  TLaidOutRecord r(fixed + pixels + shape.extraPixels + (table ? kBitmapColourTableSize : 0), bigEndian);
  Header(r, format, kBitmapNode, true);
  // Descriptor, coordinates and colour-table offset by era.
  const long places[4][4] = {{90, 106, 114, 42}, {170, 186, 202, 74}, {226, 172, 240, 76}, {238, 184, 252, 88}};
  const long* p = places[int(era)];
  r.I32(p[0], kWidth);
  r.I32(p[0] + 4, kRows);
  r.I16(p[0] + 8, shape.depth);
  r.U32(p[0] + 10, kRowBytes);
  if (era == Era::k88) {
    OldTransformAt(r, p[3], 10);
    r.I32(p[1], 200);
    r.I32(p[1] + 4, 400);
  } else {
    TransformAt(r, p[3], 10);
    r.F64(p[1], 200 * kScale);
    r.F64(p[1] + 8, 400 * kScale);
  }
  if (era == Era::k140 || era == Era::kCurrent) {
    const long kept = era == Era::k140 ? 190 : 202;
    r.U32(kept, 0x12345678, false);
    for (int i = 0; i < 32; ++i) r.U8(kept + 4 + i, uint8_t(0xA0 + i));
  }
  if (table) r.U32(p[2], uint32_t(pixels + shape.extraPixels));
  for (long i = 0; i < pixels + shape.extraPixels; i += 2)
    r.U16(fixed + i, uint16_t(0x0102 + i), shape.depth == 16);
  if (table) {
    const long colours = fixed + pixels + shape.extraPixels;
    for (int i = 0; i < 256; ++i)
      for (int c = 0; c < 3; ++c) r.U16(colours + 6 * i + 2 * c, uint16_t(i == 0 ? 255 : i == 1 ? 0 : i * (c + 1)));
  }
  return r.Bytes();
}

// The current bitmap a conversion gives: the cached word cleared, the 32
// bytes zero when the layout had none, white widened in a 1-bit bitmap.
std::vector<uint8_t> BitmapTwin(int format, int16_t depth) {
  TLaidOutRecord r(1, false);
  r.Bytes() = BitmapRecord(162, false, {depth});
  TwinHeader(r, format, kBitmapNode, true);
  r.U32(202, 0);
  if (format <= 101)
    for (int i = 0; i < 32; ++i) r.U8(206 + i, 0);
  if (depth == 1)
    for (int c = 0; c < 3; ++c) r.U16(kBitmapFixedCurrent + kRows * kRowBytes + 2 * c, 65535);
  return r.Bytes();
}

TEST_F(PointImageConvertersTest, BitmapsOfEveryFormatValueBecomeTheirCurrentTwins) {
  // 16-bit pixels are swapped sample by sample, 8-bit ones kept; the colour
  // table follows the pixels.
  for (int16_t depth : {int16_t(8), int16_t(16), int16_t(1)})
    for (int format : {88, 101, 111, 122, 140, 146, 153, 162})
      for (bool bigEndian : {false, true})
        ExpectTwin(format, kBitmapNode, bigEndian, BitmapRecord(format, bigEndian, {depth}),
                   BitmapTwin(format, depth));
}

TEST_F(PointImageConvertersTest, BitmapsOfTheOldestLayoutsBecomeOneBitBitmaps) {
  // Two rows of 20 pixels, 4 bytes each, in bounds (top 0, left 0, bottom
  // 2, right 20).
  std::vector<uint8_t> converted[2];
  for (bool bigEndian : {false, true}) {
    TLaidOutRecord r(64 + 8, bigEndian);
    Header(r, 61, kBitmapNode, false);
    const int32_t bounds[4] = {0, 0, 2, 20};
    for (int i = 0; i < 4; ++i) r.I32(26 + 4 * i, bounds[i]);
    r.I16(54, 4);
    const int16_t frame[4] = {0, 0, 2, 20};
    for (int i = 0; i < 4; ++i) r.I16(56 + 2 * i, frame[i]);
    for (int i = 0; i < 8; ++i) r.U8(64 + i, uint8_t(0xF0 + i));
    Handle h = HandleOfBytes(r.Bytes());
    ASSERT_EQ(Convert(61, kBitmapNode, bigEndian, &h), 0);
    converted[bigEndian] = BytesOfHandle(h);
    DisposeHandle(h);
  }
  EXPECT_EQ(FirstDifference(converted[1], converted[0]), "");
  const std::vector<uint8_t>& b = converted[0];
  ASSERT_EQ(long(b.size()), kBitmapFixedCurrent + 8 + kBitmapColourTableSize);
  EXPECT_EQ(LoadAt<int32_t>(b.data(), 238), 20);
  EXPECT_EQ(LoadAt<int16_t>(b.data(), 246), 1);
  EXPECT_EQ(LoadAt<uint32_t>(b.data(), 252), 8u);
  EXPECT_EQ(b[256 + 4], 0xF4);
  EXPECT_EQ(LoadAt<uint16_t>(b.data(), 264), 65535);
}

TEST_F(PointImageConvertersTest, BitmapsWhoseSizeDisagreesAreFittedOrDropped) {
  struct Case {
    int format;
    int16_t depth;
    long extra;
    bool dropped;
  } cases[] = {
      // 8 pixel bytes stored as 10 or 6 are within half again: cut or grown.
      {88, 16, 2, false}, {88, 16, -2, false}, {162, 16, 2, false}, {153, 16, -2, false},
      // Stored as 16 bytes: not below one and a half times the pixels.
      {88, 16, 8, true},
      // The stored size of a bitmap with a colour table counts the table:
      // for so few pixels it is never plausible.
      {88, 8, 2, true}, {162, 8, -2, true},
      // Depths the check does not know.
      {88, 12, 2, true}, {162, 2, 2, true}};
  for (const Case& c : cases)
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.format << " depth " << c.depth << " extra " << c.extra
                                      << (bigEndian ? " other order" : ""));
      const std::vector<uint8_t> bytes = BitmapRecord(c.format, bigEndian, {c.depth, c.extra});
      Handle h = HandleOfBytes(bytes);
      gSwapOnRead = bigEndian;
      bool discard = false;
      ASSERT_EQ(ConvertNodeRecord(c.format, kBitmapNode, &h, &discard), 0);
      gSwapOnRead = 0;
      EXPECT_EQ(discard, c.dropped);
      std::vector<uint8_t> want = BitmapTwin(c.format, c.depth);
      if (c.dropped) {
        want = bytes;  // a dropped record is not swapped
        if (c.format == 162) std::fill(want.begin() + 202, want.begin() + 206, 0);
      } else {
        // Grown pixel bytes are 0xFF; the bytes kept are those stored.
        const long pixels = kRows * long(kRowBytes);
        for (long i = pixels + c.extra; i < pixels; ++i) want[size_t(kBitmapFixedCurrent + i)] = 0xFF;
      }
      if (c.format <= 88 || !c.dropped) {
        EXPECT_EQ(FirstDifference(BytesOfHandle(h), want), "");
      }
      DisposeHandle(h);
    }
  // The check on its own: the examples of a 100-pixel 8-bit bitmap of 10
  // rows stored 20 bytes short, and a 32-bit one of 100 rows 100 bytes
  // short.
  EXPECT_FALSE(BitmapDataPlausible({100, 10, 8, 100}, 2634 - 118));
  EXPECT_TRUE(BitmapDataPlausible({250, 100, 32, 1000}, 100018 - 118));
  EXPECT_FALSE(BitmapDataPlausible({250, 100, 32, 1129}, 100000));  // rows wider than 128 spare bytes
  EXPECT_FALSE(BitmapDataPlausible({-1, 100, 32, 1000}, 100000));
}

TEST_F(PointImageConvertersTest, CompressedBitmapsKeepTheirSizeAndLoseTheCachedWord) {
  for (bool bigEndian : {false, true}) {
    TLaidOutRecord r(kBitmapFixedCurrent + 90, bigEndian);
    Header(r, 162, kBitmapNode, true);
    r.U16(200, 1);
    r.U32(202, 0x12345678, false);
    r.U32(kBitmapFixedCurrent, 90);  // the description's own size
    Handle h = HandleOfBytes(r.Bytes());
    ASSERT_EQ(Convert(162, kBitmapNode, bigEndian, &h), 0);
    EXPECT_EQ(GetHandleSize(h), kBitmapFixedCurrent + 90);
    EXPECT_EQ(LoadAt<uint32_t>(*h, 202), 0u);
    EXPECT_EQ(LoadAt<uint32_t>(*h, kBitmapFixedCurrent), 90u);
    DisposeHandle(h);
  }
}

TEST_F(PointImageConvertersTest, ShortLociAndBitmapsAndMemoryShortageAreReported) {
  for (auto [format, size] : {std::pair{88, kLocus3DSize88}, {101, kLocus3DSize101}, {140, kLocus3DSize111},
                              {162, kLocus3DSizeCurrent}})
    for (bool bigEndian : {false, true}) {
      std::vector<uint8_t> bytes = LocusRecord(format, bigEndian);
      bytes.resize(size_t(size - 1));
      Handle h = HandleOfBytes(bytes);
      EXPECT_EQ(Convert(format, kLocus3DNode, bigEndian, &h), -50) << format;
      EXPECT_EQ(BytesOfHandle(h), bytes);
      DisposeHandle(h);
    }
  for (int format : {101, 140}) {
    std::vector<uint8_t> bytes = BitmapRecord(format, true, {16});
    bytes.resize(size_t(BitmapFixed(format) - 1));
    Handle h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(format, kBitmapNode, true, &h), -50) << format;
    EXPECT_EQ(BytesOfHandle(h), bytes);
    DisposeHandle(h);
  }
  for (int format : {88, 101, 140})
    EXPECT_EQ(ConvertWithoutMemory(format, kLocus3DNode, LocusRecord(format, false)), -108) << format;
  for (int format : {88, 101, 140})
    EXPECT_EQ(ConvertWithoutMemory(format, kBitmapNode, BitmapRecord(format, false, {8})), -108) << format;
  EXPECT_EQ(ConvertWithoutMemory(162, kBitmapNode, BitmapRecord(162, false, {16, -2})), -108);
}

// A wall polyline: the two bytes 0x41 0x42 and two vertices, a corner at
// (1, 2) and a curve point at (3, 4) with its radius 5.
std::vector<uint8_t> WallPolylineRecord(int format, bool bigEndian, int16_t count = 2) {
  const bool current = EraOf(format) != Era::k140;
  const long at = current ? 88 : 76;
  TLaidOutRecord r(at + 4 + 36 * 2, bigEndian);
  Header(r, current ? 162 : format, kWallPolyline, true);
  r.U8(at, 0x41);
  r.U8(at + 1, 0x42);
  r.I16(at + 2, count);
  for (int k = 0; k < 2; ++k) {
    const long v = at + 4 + 36 * k;
    r.F64(v, 1.0 + 2 * k);
    r.F64(v + 8, 2.0 + 2 * k);
    r.U8(v + 16, 0x01);
    r.U8(v + 17, uint8_t(3 * k));
    if (k == 1) r.F64(v + 20, 5.0);
  }
  return r.Bytes();
}

TEST_F(PointImageConvertersTest, WallPolylinesConvertAsPolylinesFromLayout111AndAreCurrentOtherwise) {
  TLaidOutRecord twin(1, false);
  twin.Bytes() = WallPolylineRecord(162, false);
  // Records of format values below 111 are in the current layout.
  for (int format : {101, 111, 122, 140, 146, 162})
    for (bool bigEndian : {false, true}) {
      TwinHeader(twin, format, kWallPolyline, true);
      ExpectTwin(format, kWallPolyline, bigEndian, WallPolylineRecord(format, bigEndian), twin.Bytes());
    }
}

TEST_F(PointImageConvertersTest, AFailedPolylineConversionOfAWallPolylineIsPassedOn) {
  // A negative vertex count, and a count beyond the record.
  for (int16_t count : {int16_t(-1), int16_t(3)}) {
    const std::vector<uint8_t> bytes = WallPolylineRecord(140, false, count);
    Handle h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(140, kWallPolyline, false, &h), -50) << count;
    DisposeHandle(h);
  }
  EXPECT_EQ(ConvertWithoutMemory(140, kWallPolyline, WallPolylineRecord(140, false)), -108);
  std::vector<uint8_t> bytes = WallPolylineRecord(162, true);
  bytes.resize(91);
  Handle h = HandleOfBytes(bytes);
  EXPECT_EQ(Convert(162, kWallPolyline, true, &h), -50);
  DisposeHandle(h);
}

}  // namespace
