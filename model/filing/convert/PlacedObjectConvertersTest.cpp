#include "model/filing/convert/PlacedObjectConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/OldGraphicRecords.h"

#include <gtest/gtest.h>

#include <vector>

using filingtesting::BytesOfHandle;
using filingtesting::Era;
using filingtesting::EraOf;
using filingtesting::HandleOfBytes;
using filingtesting::Header;
using filingtesting::TLaidOutRecord;
using filingtesting::TwinHeader;

namespace {

constexpr double kScale = filingtesting::OldRecordConversionTest::kScale;
constexpr int kSymbol = 15;
constexpr uint32_t kKeptWord = 0x11223344;  // never swapped: it reads the same in either order
constexpr int kLayerLink = 29;
using PlacedObjectConvertersTest = filingtesting::OldRecordConversionTest;

// The identity moved by (10, 20, 30) old units, as an old integer transform
// or as doubles.
void OldTransformAt(TLaidOutRecord& r, long at) {
  const int32_t t[12] = {kFractOne, 0, 0, 0, kFractOne, 0, 0, 0, kFractOne, 10, 20, 30};
  for (int i = 0; i < 12; ++i) r.I32(at + 4 * i, t[i]);
}

void MatrixAt(TLaidOutRecord& r, long at) {
  const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10 * kScale, 20 * kScale, 30 * kScale};
  for (int i = 0; i < 12; ++i) r.F64(at + 8 * i, m[i]);
}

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
    OldTransformAt(r, 50);
    if (format <= 61)
      r.Ext80(98, 2.5L);
    else
      r.F64(98, 2.5);
    return r.Bytes();
  }
  r.I32(at + 2, -1);
  r.U32(at + 6, kKeptWord, false);
  MatrixAt(r, at + 10);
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
    OldTransformAt(r, p[3]);
  } else {
    r.I32(p[1], -1);
    MatrixAt(r, p[3]);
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

}  // namespace
