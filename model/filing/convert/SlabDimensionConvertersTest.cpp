#include "model/filing/convert/SlabDimensionConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kScale = filingtesting::OldRecordConversionTest::kScale;
using SlabDimensionConvertersTest = filingtesting::OldRecordConversionTest;

// Where the fields after the 50-byte header start in each era.
long DataAt(Era era) { return era == Era::k88 ? 50 : era == Era::k101 ? 82 : era == Era::k140 ? 84 : 96; }

// A slab: an outline of eight coordinates 10 to 80, the value -5, heights
// 100 and 200, the flag bytes 0x41 0x42 (layout 61 has one byte, which the
// growth moves behind a new byte 1), a slope of one half, the height 300
// and the value -7 (absent before 88).
std::vector<uint8_t> SlabRecord(int format, bool bigEndian) {
  const Era era = EraOf(format);
  const long sizes[4] = {format <= 61 ? kSlabSize61 : kSlabSize88, kSlabSize101, kSlabSize111, kSlabSizeCurrent};
  TLaidOutRecord r(sizes[int(era)], bigEndian);
  Header(r, format, kSlabNode, true);
  const long d = DataAt(era);
  if (era == Era::k88) {
    for (int i = 0; i < 8; ++i) r.I32(d + 4 * i, 10 * (i + 1));
    r.I16(82, -5);
    r.I32(84, 100);
    r.I32(88, 200);
    if (format <= 61) {
      r.I16(92, 0x42);  // swapped as a 16-bit value in layout 61
    } else {
      r.U8(92, 0x41);
      r.U8(93, 0x42);
      r.I16(102, -7);
    }
    r.I32(94, kFractOne / 2);
    r.I32(98, 300);
    return r.Bytes();
  }
  for (int i = 0; i < 8; ++i) r.F64(d + 8 * i, 10.0 * (i + 1) * kScale);
  r.I16(d + 64, -5);
  r.F64(d + 66, 100 * kScale);
  r.F64(d + 74, 200 * kScale);
  r.U8(d + 82, 0x41);
  r.U8(d + 83, 0x42);
  r.F64(d + 84, 0.5);
  r.F64(d + 92, 300 * kScale);
  r.I32(d + 100, -7);
  return r.Bytes();
}

std::vector<uint8_t> SlabTwin(int format) {
  TLaidOutRecord r(1, false);
  r.Bytes() = SlabRecord(162, false);
  TwinHeader(r, format, kSlabNode, true);
  if (format <= 61) {
    r.U8(178, 1);
    r.I32(196, 0);
  }
  return r.Bytes();
}

TEST_F(SlabDimensionConvertersTest, SlabsOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : {40, 46, 61, 88, 101, 111, 122, 140, 146, 153, 162})
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kSlabNode, bigEndian, SlabRecord(format, bigEndian), SlabTwin(format));
  // The first coordinate of a format-88 slab, old 50, as a double at 96.
  EXPECT_EQ(LoadAt<double>(SlabTwin(88).data(), 96), 10 * kScale);
}

// A dimension of `kind`: five coordinates 10 to 50, two Fracts (a quarter
// and a half), the 16-bit values (bit 6 of byte 144 set on `flagged`, bit
// 0x2000 of the value at 156 set, which layout 162 clears), the value 2.5 as
// a Fixed at 88, coordinates 60 to 110, the value -9, bytes 0x51 0x52, four
// texts (one of 15 characters), coordinates 120 and 130, sixteen bytes and
// three 16-bit values, and the precisions 100 and 1000.
struct TDimension {
  uint8_t kind;
  bool flagged;
};

const char* const kTexts[4] = {"fifteen letters", "a", "", "xyz"};

std::vector<uint8_t> DimensionRecord(int format, bool bigEndian, TDimension dim) {
  const Era era = EraOf(format);
  const long size = era == Era::k88    ? kDimensionSize88
                    : era == Era::k101 ? kDimensionSize101
                    : format < 140     ? kDimensionSize111
                    : format == 140    ? kDimensionSize140
                    : format < 162     ? kDimensionSize146
                                       : kDimensionSizeCurrent;
  TLaidOutRecord r(size, bigEndian);
  Header(r, format, kDimensionNode, true);
  const bool old = era == Era::k88;
  const long d = DataAt(era);
  // Offsets of the later layouts, relative to the data.
  auto at = [&](long oldAt, long newAt) { return old ? oldAt : d + newAt - 82; };
  auto coordinate = [&](long oldAt, long newAt, int32_t v) {
    if (old)
      r.I32(oldAt, v);
    else
      r.F64(at(oldAt, newAt), v * kScale);
  };
  r.U8(d, dim.kind);
  for (int i = 0; i < 5; ++i) coordinate(52 + 4 * i, 84 + 8 * i, 10 * (i + 1));
  if (old) {
    r.I32(72, kFractOne / 4);
    r.I32(76, kFractOne / 2);
  } else {
    r.F64(at(0, 124), 0.25);
    r.F64(at(0, 132), 0.5);
  }
  // The four 16-bit values are carried as the file holds them.
  const uint8_t shorts[8] = {0x05, 0x01, 0x06, uint8_t(format < 162 ? 0x27 : 0x07),
                             uint8_t(dim.flagged ? 0x40 : 0x00), 0x08, 0x09, 0x0A};
  for (int i = 0; i < 8; ++i) r.U8(at(80, 140) + i, shorts[i]);
  const bool fixedValue = dim.kind == 5 || (dim.kind <= 2 && dim.flagged);
  if (old)
    r.I32(88, fixedValue ? 0x28000 : 100);
  else
    r.F64(at(0, 148), fixedValue ? 2.5 : 100 * kScale);
  for (int i = 0; i < 6; ++i) {
    const bool copied = dim.kind == 5 && (i == 3 || i == 4) && !old;
    coordinate(92 + 4 * i, 156 + 8 * i, copied ? 70 + 10 * (i - 3) : 60 + 10 * i);
  }
  if (old)
    r.I16(116, -9);
  else
    r.I16(at(0, 204), -9);
  r.U8(at(118, 206), 0x51);
  r.U8(at(119, 207), 0x52);
  for (int i = 0; i < 4; ++i) r.Text(old ? 120 + 16 * i : at(0, 208 + 32 * i), kTexts[i]);
  coordinate(184, 336, 120);
  coordinate(188, 344, 130);
  for (int i = 0; i < 22; ++i) r.U8(at(192, 352) + i, uint8_t(0xC0 + i));
  const bool exponents = !old && dim.kind != 5;
  r.I32(at(214, 374), exponents ? 2 : 100);
  r.I32(at(218, 378), exponents ? 3 : 1000);
  if (format == 162) {
    r.I16(506, 2);
    r.I16(508, 1024);
    for (int i = 0; i < 4; ++i) r.U8(510 + i, uint8_t(i == 0 ? 15 : i == 3 ? 0 : 2));
    r.I16(514, 1024);
  }
  return r.Bytes();
}

std::vector<uint8_t> DimensionTwin(int format, TDimension dim) {
  TLaidOutRecord r(1, false);
  r.Bytes() = DimensionRecord(162, false, dim);
  TwinHeader(r, format, kDimensionNode, true);
  return r.Bytes();
}

TEST_F(SlabDimensionConvertersTest, DimensionsOfEveryFormatValueBecomeTheirCurrentTwins) {
  // Kind 3 takes its value at 88 as a coordinate and its precisions as
  // exponents; kind 5 the Fixed value, the copies at 180 and 188 and its
  // precisions unchanged; kind 1 flagged in byte 144 the Fixed value.
  for (TDimension dim : {TDimension{3, false}, TDimension{5, false}, TDimension{1, true}})
    for (int format : {61, 88, 101, 111, 122, 140, 146, 147, 153, 162})
      for (bool bigEndian : {false, true})
        ExpectTwin(format, kDimensionNode, bigEndian, DimensionRecord(format, bigEndian, dim),
                   DimensionTwin(format, dim));
  const std::vector<uint8_t> ordinate = DimensionTwin(88, {5, false});
  EXPECT_EQ(LoadAt<double>(ordinate.data(), 162), 2.5);
  EXPECT_EQ(LoadAt<double>(ordinate.data(), 194), LoadAt<double>(ordinate.data(), 178));
  EXPECT_EQ(LoadAt<int32_t>(ordinate.data(), 388), 100);
  const std::vector<uint8_t> linear = DimensionTwin(88, {3, false});
  EXPECT_EQ(LoadAt<double>(linear.data(), 162), 100 * kScale);
  EXPECT_EQ(LoadAt<int32_t>(linear.data(), 388), 2);
  // The text of 15 characters arrives whole; bit 0x2000 at 156 is cleared.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(linear.data()) + 223, linear[222]), kTexts[0]);
  EXPECT_EQ(LoadAt<uint16_t>(linear.data(), 156) & 0x2000, 0);
}

TEST_F(SlabDimensionConvertersTest, AnOverlongOldTextIsCutToItsField) {
  std::vector<uint8_t> bytes = DimensionRecord(88, false, {3, false});
  bytes[120] = 200;  // claims more than its 16-byte field
  Handle h = HandleOfBytes(bytes);
  ASSERT_EQ(Convert(88, kDimensionNode, false, &h), 0);
  EXPECT_EQ((*h)[222], 15);
  DisposeHandle(h);
}

TEST_F(SlabDimensionConvertersTest, ShortRecordsAndMemoryShortageAreReported) {
  struct Case {
    int type, format;
    long size;
  } cases[] = {{kSlabNode, 61, kSlabSize61 - 1},           {kSlabNode, 88, kSlabSize88 - 1},
               {kSlabNode, 101, kSlabSize101 - 1},         {kSlabNode, 140, kSlabSize111 - 1},
               {kSlabNode, 162, kSlabSizeCurrent - 1},     {kDimensionNode, 88, kDimensionSize88 - 1},
               {kDimensionNode, 101, kDimensionSize101 - 1}, {kDimensionNode, 122, kDimensionSize111 - 1},
               {kDimensionNode, 140, kDimensionSize140 - 1}, {kDimensionNode, 153, kDimensionSize146 - 1},
               {kDimensionNode, 162, kDimensionSizeCurrent - 1}};
  for (const Case& c : cases)
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.type << " @" << c.format << (bigEndian ? " other order" : ""));
      std::vector<uint8_t> bytes = c.type == kSlabNode ? SlabRecord(c.format, bigEndian)
                                                       : DimensionRecord(c.format, bigEndian, {3, false});
      bytes.resize(size_t(c.size));
      Handle h = HandleOfBytes(bytes);
      EXPECT_EQ(Convert(c.format, c.type, bigEndian, &h), -50);
      EXPECT_EQ(BytesOfHandle(h), bytes);
      DisposeHandle(h);
    }
  for (int format : {61, 88, 101, 140})
    EXPECT_EQ(ConvertWithoutMemory(format, kSlabNode, SlabRecord(format, false)), -108) << format;
  for (int format : {88, 101, 111, 140, 153})
    EXPECT_EQ(ConvertWithoutMemory(format, kDimensionNode, DimensionRecord(format, false, {3, false})), -108)
        << format;
}

}  // namespace
