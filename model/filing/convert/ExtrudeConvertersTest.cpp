#include "model/filing/convert/ExtrudeConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace {

constexpr double kScale = filingtesting::OldRecordConversionTest::kScale;
constexpr int kExtrude = 24, kMultiExtrude = 38, kSweep = 34;
using ExtrudeConvertersTest = filingtesting::OldRecordConversionTest;

// An extrude (two lengths) or a sweep (three lengths and three reals):
// a cube, the identity transform moved by (10, 20, 30), two bytes, lengths
// of 100, 200, 300 old units, reals 1.25, 2.5, 3.75 and the value -7. From
// layout 111 on, `newBytes` fills the two bytes that layout added.
std::vector<uint8_t> TailedRecord(int type, int format, bool bigEndian, bool newBytes) {
  const Era era = EraOf(format);
  const bool sweep = type == kSweep;
  const int lengths = sweep ? 3 : 2, reals = sweep ? 3 : 0;
  const long sizes[4] = {sweep ? kSweepSize88 : kExtrudeSize88, sweep ? kSweepSize101 : kExtrudeSize101,
                         sweep ? kSweepSize111 : kExtrudeSize111, sweep ? kSweepSizeCurrent : kExtrudeSizeCurrent};
  const long size = sizes[int(era)] - (format <= 61 ? 2 : 0);
  TLaidOutRecord r(size, bigEndian);
  Header(r, format, type, true);
  const double realValues[3] = {1.25, 2.5, 3.75};
  if (era == Era::k88) {
    for (int i = 0; i < 6; ++i) r.I32(50 + 4 * i, 7 * (i + 1));
    const int32_t t[12] = {kFractOne, 0, 0, 0, kFractOne, 0, 0, 0, kFractOne, 10, 20, 30};
    for (int i = 0; i < 12; ++i) r.I32(74 + 4 * i, t[i]);
    r.U8(122, 0x41);
    r.U8(123, 0x42);
    for (int i = 0; i < lengths; ++i) r.I32(124 + 4 * i, 100 * (i + 1));
    for (int i = 0; i < reals; ++i) {
      if (format <= 61)
        r.Ext80(136 + 10 * i, realValues[i]);
      else
        r.F64(136 + 10 * i, realValues[i]);
    }
    if (format > 61) r.I16(size - 2, -7);
    return r.Bytes();
  }
  const long cube = era == Era::k101 ? 82 : era == Era::k140 ? 84 : 96;
  for (int i = 0; i < 6; ++i) r.F64(cube + 8 * i, era == Era::kCurrent ? (i < 3 ? -DBL_MAX : DBL_MAX) : 7.0 * i);
  const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10 * kScale, 20 * kScale, 30 * kScale};
  for (int i = 0; i < 12; ++i) r.F64(cube + 48 + 8 * i, m[i]);
  long at = cube + 144;  // behind the transform
  if (era != Era::k101) {
    r.U8(at, newBytes ? 0x71 : 0);
    r.U8(at + 1, newBytes ? 0x72 : 0);
    at += 2;
  }
  r.U8(at, 0x41);
  r.U8(at + 1, 0x42);
  for (int i = 0; i < lengths; ++i) r.F64(at + 2 + 8 * i, 100.0 * (i + 1) * kScale);
  for (int i = 0; i < reals; ++i) r.F64(at + 2 + 8 * (lengths + i), realValues[i]);
  r.I32(size - 4, -7);
  return r.Bytes();
}

std::vector<uint8_t> TailedTwin(int type, int format, bool newBytes) {
  TLaidOutRecord r(1, false);
  r.Bytes() = TailedRecord(type, 162, false, newBytes && format >= 111);
  TwinHeader(r, format, type, true);
  if (format <= 61) r.I32(long(r.Bytes().size()) - 4, 0);  // the value the oldest layouts lack
  return r.Bytes();
}

TEST_F(ExtrudeConvertersTest, ExtrudesAndSweepsOfEveryFormatValueBecomeTheirCurrentTwins) {
  // A sweep of 61 has its extended reals as doubles at 268, 276 and 284; the
  // two bytes that step 101 adds stay 0 from 101 and keep what 111 to 140
  // stored.
  for (int type : {kExtrude, kMultiExtrude, kSweep})
    for (int format : {46, 61, 88, 101, 111, 122, 140, 146, 153, 162})
      for (bool bigEndian : {false, true})
        for (bool newBytes : {false, true})
          ExpectTwin(format, type, bigEndian, TailedRecord(type, format, bigEndian, newBytes),
                     TailedTwin(type, format, newBytes));
  std::vector<uint8_t> twin = TailedTwin(kSweep, 61, false);
  EXPECT_EQ(LoadAt<double>(twin.data(), 284), 3.75);
}

// ---------------------------------------------------------------------------
// Node type 51: a 16-bit value (as stored), the rectangle (100, 50, 300,
// 250) of layouts up to 88 widened to (76, 46, 304, 254), a 32-bit value
// reset on reading, and a second 16-bit value.

constexpr uint16_t kType51Value = 0x1234;
constexpr uint32_t kType51Long = 0x55667788;

std::vector<uint8_t> Type51Record(int format, bool bigEndian) {
  const Era era = EraOf(format);
  const long sizes[4] = {kType51Size88, kType51Size101, kType51Size111, kType51SizeCurrent};
  TLaidOutRecord r(sizes[int(era)], bigEndian);
  Header(r, format, 51, false);
  const long at = era == Era::k88 ? 28 : era == Era::k101 ? 44 : era == Era::k140 ? 46 : 58;
  if (era == Era::kCurrent) r.EmptyRect(56, false);  // the bounds area, not swapped in this type
  r.U16(at, kType51Value, false);
  const int16_t old[4] = {100, 50, 300, 250}, widened[4] = {76, 46, 304, 254};
  for (int i = 0; i < 4; ++i) r.I16(at + 2 + 2 * i, era == Era::k88 ? old[i] : widened[i]);
  r.U32(at + 10, era == Era::kCurrent ? 0 : kType51Long, false);
  r.I16(sizes[int(era)] - 2, -6);
  return r.Bytes();
}

std::vector<uint8_t> Type51Twin(int format) {
  TLaidOutRecord r(1, false);
  r.Bytes() = Type51Record(162, false);
  TwinHeader(r, format, 51, false);
  if (format <= 88) {
    // The graphic fields of the header come from what layout 88 held where
    // later layouts have them: the rectangle's last three values and the
    // 32-bit value.
    r.U8(40, 50);
    r.U8(41, 0);
    const uint8_t bottomRight[4] = {0x2C, 0x01, 0xFA, 0x00};
    for (int i = 0; i < 4; ++i) r.U16(42 + 2 * i, bottomRight[i]);
    r.U32(52, kType51Long);
  }
  return r.Bytes();
}

TEST_F(ExtrudeConvertersTest, Type51RecordsOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : {61, 88, 101, 111, 122, 140, 146, 153, 162})
    for (bool bigEndian : {false, true})
      ExpectTwin(format, 51, bigEndian, Type51Record(format, bigEndian), Type51Twin(format));
  // The widened rectangle of an 88 record, and 0 at 68.
  Handle h = HandleOfBytes(Type51Record(88, false));
  ASSERT_EQ(Convert(88, 51, false, &h), 0);
  const int16_t want[4] = {76, 46, 304, 254};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LoadAt<int16_t>(*h, 60 + 2 * i), want[i]);
  EXPECT_EQ(LoadAt<int32_t>(*h, 68), 0);
  DisposeHandle(h);
}

TEST_F(ExtrudeConvertersTest, ShortRecordsAndMemoryShortageAreReported) {
  struct Case {
    int type, format;
    size_t size;
  } cases[] = {{kExtrude, 61, 131},  {kExtrude, 88, 133},  {kExtrude, 101, 247}, {kExtrude, 140, 251},
               {kSweep, 61, 165},    {kSweep, 88, 167},    {kSweep, 101, 279},   {kSweep, 122, 283},
               {51, 88, 51},         {51, 101, 83},        {51, 140, 85},        {51, 162, 97}};
  for (const Case& c : cases)
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.type << " " << c.format << (bigEndian ? " other order" : ""));
      std::vector<uint8_t> bytes =
          c.type == 51 ? Type51Record(c.format, bigEndian) : TailedRecord(c.type, c.format, bigEndian, false);
      bytes.resize(c.size);
      Handle h = HandleOfBytes(bytes);
      EXPECT_EQ(Convert(c.format, c.type, bigEndian, &h), -50);
      EXPECT_EQ(GetHandleSize(h), long(c.size));
      DisposeHandle(h);
    }
  EXPECT_EQ(ConvertWithoutMemory(88, kExtrude, TailedRecord(kExtrude, 88, false, false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(101, kSweep, TailedRecord(kSweep, 101, false, false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(88, 51, Type51Record(88, false)), -108);
}

}  // namespace
