#include "model/filing/convert/PlacedObjectConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldContainerRecords.h"
#include "model/filing/testing/OldGraphicRecords.h"

#include <gtest/gtest.h>

#include <vector>

using filingtesting::OldTransformAt;
using filingtesting::TransformAt;

namespace {

constexpr double kScale = filingtesting::OldRecordConversionTest::kScale;
constexpr int kSymbol = 15;
constexpr uint32_t kKeptWord = 0x11223344;  // never swapped: it reads the same in either order
constexpr int kLayerLink = 29;
using PlacedObjectConvertersTest = filingtesting::OldRecordConversionTest;

// A symbol instance: the two bytes 0x4142, the definition reference -1, the
// kept word, the identity moved by (10, 20, 30) old units and the scale 2.5.
std::vector<uint8_t> SymbolRecord(int format, bool bigEndian) {
  const Era era = EraOf(format);
  const long size = era == Era::k88    ? kSymbolSize88
                    : era == Era::k101 ? kSymbolSize101
                    : era == Era::k140 ? kSymbolSize111
                    : format < 162     ? kSymbolSize146
                                       : kSymbolSizeCurrent;
  TLaidOutRecord r(size, bigEndian);
  Header(r, format, kSymbol, true);
  const long at = era == Era::k88 ? 42 : era == Era::k101 ? 74 : era == Era::k140 ? 76 : 88;
  r.U16(at, 0x4142);
  if (era == Era::k88) {
    r.I16(44, -1);
    r.U32(46, kKeptWord, false);
    OldTransformAt(r, 50, 10);
    if (format <= 61)
      r.Ext80(98, 2.5L);
    else
      r.F64(98, 2.5);
    return r.Bytes();
  }
  r.I32(at + 2, -1);
  r.U32(at + 6, kKeptWord, false);
  TransformAt(r, at + 10, 10);
  r.F64(at + 106, 2.5);
  if (size == kSymbolSizeCurrent) {
    r.U8(202, 1);
    for (long f : {204L, 212L, 220L}) r.F64(f, 1.0);
  }
  return r.Bytes();
}

std::vector<uint8_t> SymbolTwin(int format) {
  TLaidOutRecord r(1, false);
  r.Bytes() = SymbolRecord(162, false);
  TwinHeader(r, format, kSymbol, true);
  return r.Bytes();
}

TEST_F(PlacedObjectConvertersTest, SymbolsOfEveryFormatValueBecomeTheirCurrentTwins) {
  // Covers the scale of a 61 record in the other byte order (an extended
  // real swapped, then turned into a double) and a 16-bit reference of -1
  // widened to 32 bits.
  for (int format : {61, 88, 101, 111, 122, 140, 146, 147, 153, 162})
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kSymbol, bigEndian, SymbolRecord(format, bigEndian), SymbolTwin(format));
  const std::vector<uint8_t> twin = SymbolTwin(61);
  EXPECT_EQ(LoadAt<double>(twin.data(), 194), 2.5);
  EXPECT_EQ(LoadAt<int32_t>(twin.data(), 90), -1);
  EXPECT_EQ(LoadAt<double>(twin.data(), 98 + 8 * 10), 20 * kScale);
}

TEST_F(PlacedObjectConvertersTest, ShortSymbolsAndMemoryShortageAreReported) {
  struct Case {
    int format;
    size_t size;
  } cases[] = {{61, 107}, {88, 107}, {101, 187}, {122, 189}, {140, 189}, {153, 201}, {162, 227}};
  for (const Case& c : cases)
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.format << (bigEndian ? " other order" : ""));
      std::vector<uint8_t> bytes = SymbolRecord(c.format, bigEndian);
      bytes.resize(c.size);
      Handle h = HandleOfBytes(bytes);
      EXPECT_EQ(Convert(c.format, kSymbol, bigEndian, &h), -50);
      EXPECT_EQ(GetHandleSize(h), long(c.size));
      DisposeHandle(h);
    }
  for (int format : {88, 101, 140, 153})
    EXPECT_EQ(ConvertWithoutMemory(format, kSymbol, SymbolRecord(format, false)), -108);
}

// A layer link: the two single bytes 0x41 0x42, the layer reference -1, the
// kept word and the transform.
std::vector<uint8_t> LayerLinkRecord(int format, bool bigEndian) {
  const Era era = EraOf(format);
  const long sizes[4] = {kLayerLinkSize88, kLayerLinkSize101, kLayerLinkSize111, kLayerLinkSizeCurrent};
  TLaidOutRecord r(sizes[int(era)], bigEndian);
  Header(r, format, kLayerLink, true);
  // Where the two bytes, the reference, the kept word and the transform are.
  const long places[4][4] = {{42, 44, 46, 50}, {74, 76, 80, 84}, {180, 172, 176, 76}, {192, 184, 188, 88}};
  const long* p = places[int(era)];
  r.U8(p[0], 0x41);
  r.U8(p[0] + 1, 0x42);
  if (era == Era::k88) {
    r.I16(p[1], -1);
    OldTransformAt(r, p[3], 10);
  } else {
    r.I32(p[1], -1);
    TransformAt(r, p[3], 10);
  }
  r.U32(p[2], kKeptWord, false);
  return r.Bytes();
}

std::vector<uint8_t> LayerLinkTwin(int format) {
  TLaidOutRecord r(1, false);
  r.Bytes() = LayerLinkRecord(162, false);
  TwinHeader(r, format, kLayerLink, true);
  return r.Bytes();
}

TEST_F(PlacedObjectConvertersTest, LayerLinksOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : {46, 61, 88, 101, 111, 122, 140, 146, 153, 162})
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kLayerLink, bigEndian, LayerLinkRecord(format, bigEndian), LayerLinkTwin(format));
  EXPECT_EQ(LoadAt<int32_t>(LayerLinkTwin(88).data(), 184), -1);
}

TEST_F(PlacedObjectConvertersTest, ShortLayerLinksAndMemoryShortageAreReported) {
  for (auto [format, size] : {std::pair{61, 97}, {88, 97}, {101, 179}, {140, 181}, {162, 193}})
    for (bool bigEndian : {false, true}) {
      std::vector<uint8_t> bytes = LayerLinkRecord(format, bigEndian);
      bytes.resize(size_t(size));
      Handle h = HandleOfBytes(bytes);
      EXPECT_EQ(Convert(format, kLayerLink, bigEndian, &h), -50) << format;
      DisposeHandle(h);
    }
  for (int format : {88, 101, 140})
    EXPECT_EQ(ConvertWithoutMemory(format, kLayerLink, LayerLinkRecord(format, false)), -108);
}

// A picture placed at the old bounds' top left corner (left 2000, top
// 1000), 2000 wide and 2000 high, with 12 bytes of picture data.
const std::vector<uint8_t> kPictureData = {0, 12, 0, 1, 0, 2, 0, 3, 0, 4, 0xAA, 0xBB};

std::vector<uint8_t> PictureRecord(int format, bool bigEndian) {
  const Era era = EraOf(format);
  const long fixed = format <= 61 ? 46 : format == 88 ? 102 : format == 101 ? 190 : format < 140 ? 192 : format == 140 ? 196 : 208;
  TLaidOutRecord r(fixed, bigEndian);
  Header(r, format, kPictNode, true);
  if (format == 88) {
    const int32_t t[12] = {kFractOne, 0, 0, 0, kFractOne, 0, 0, 0, kFractOne, 2000, 1000, 0};
    for (int i = 0; i < 12; ++i) r.I32(42 + 4 * i, t[i]);
    r.I32(94, 2000);
    r.I32(98, -2000);
  } else if (format > 88) {
    const long m = era == Era::k101 ? 74 : era == Era::k140 ? 76 : 88;
    const double v[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 2000 * kScale, 1000 * kScale, 0};
    for (int i = 0; i < 12; ++i) r.F64(m + 8 * i, v[i]);
    r.F64(m + 100, 2000 * kScale);
    r.F64(m + 108, -2000 * kScale);
    if (format == 140) r.U32(192, 0x12345678, false);
  }
  std::vector<uint8_t> bytes = r.Bytes();
  if (format <= 140) bytes.insert(bytes.end(), kPictureData.begin(), kPictureData.end());
  return bytes;
}

TEST_F(PlacedObjectConvertersTest, PicturesOfOlderFormatValuesGetTheirDataInABlockOfItsOwn) {
  TLaidOutRecord twin(1, false);
  twin.Bytes() = PictureRecord(162, false);
  for (int format : {40, 46, 61, 88, 101, 111, 122, 140})
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << format << (bigEndian ? " other order" : ""));
      Handle h = HandleOfBytes(PictureRecord(format, bigEndian));
      ASSERT_EQ(Convert(format, kPictNode, bigEndian, &h), 0);
      std::vector<uint8_t> node = BytesOfHandle(h);
      ASSERT_EQ(node.size(), 208u);
      Handle data = HandleFromId(LoadAt<uint32_t>(node.data(), 184));
      ASSERT_NE(data, nullptr);
      // The size and frame of the data are in memory order only when the
      // file was in this machine's order.
      std::vector<uint8_t> want = kPictureData;
      if (!bigEndian)
        for (int i = 0; i < 5; ++i) std::swap(want[size_t(2 * i)], want[size_t(2 * i + 1)]);
      EXPECT_EQ(BytesOfHandle(data), want);
      DisposeHandle(data);
      std::fill(node.begin() + 184, node.begin() + 188, 0);
      TwinHeader(twin, format, kPictNode, true);
      if (format <= 61) {
        // The oldest layouts get the foreground colour 255, background 0 and
        // the value 0 that layout 88 keeps at 24.
        twin.U16(42, 255);
        twin.U16(44, 0);
        twin.I32(52, 0);
      }
      EXPECT_EQ(filingtesting::FirstDifference(node, twin.Bytes()), "");
      DisposeHandle(h);
    }
}

TEST_F(PlacedObjectConvertersTest, ShortPicturesAndAPictureWithoutDataAreHandled) {
  for (auto [format, size] : {std::pair{61, 45}, {88, 101}, {101, 189}, {122, 191}, {140, 195}}) {
    std::vector<uint8_t> bytes = PictureRecord(format, false);
    bytes.resize(size_t(size));
    Handle h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(format, kPictNode, false, &h), -50) << format;
    DisposeHandle(h);
  }
  // No data behind the fixed part: the handle word stays 0.
  std::vector<uint8_t> bytes = PictureRecord(140, true);
  bytes.resize(196);
  Handle h = HandleOfBytes(bytes);
  ASSERT_EQ(Convert(140, kPictNode, true, &h), 0);
  EXPECT_EQ(LoadAt<uint32_t>(*h, 184), 0u);
  DisposeHandle(h);
  EXPECT_EQ(ConvertWithoutMemory(88, kPictNode, PictureRecord(88, false)), -108);
}

}  // namespace
