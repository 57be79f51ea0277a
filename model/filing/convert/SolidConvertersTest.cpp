#include "model/filing/convert/SolidConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"
#include "model/filing/testing/OldRecordWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kScale = filingtesting::OldRecordConversionTest::kScale;
constexpr int kSolid = 95, kBRep = 85, kCurve = 111, kLight = 81;

struct SolidConvertersTest : filingtesting::OldRecordConversionTest {
  // Converts the bytes as the reader does; the result code, and the bytes in
  // `out`.
  int16_t ConvertBytes(int format, int type, const std::vector<uint8_t>& bytes, bool bigEndian,
                       std::vector<uint8_t>* out = nullptr) {
    Handle h = HandleOfBytes(bytes);
    const int16_t result = Convert(format, type, bigEndian, &h);
    if (out) *out = BytesOfHandle(h);
    DisposeHandle(h);
    return result;
  }
  void ExpectTwins(int type, std::vector<uint8_t> (*record)(int, bool, int), std::vector<uint8_t> (*twin)(int, int),
                   int variant, std::initializer_list<int> formats) {
    SCOPED_TRACE(testing::Message() << "variant " << variant);
    for (int format : formats)
      for (bool bigEndian : {false, true})
        ExpectTwin(format, type, bigEndian, record(format, bigEndian, variant), twin(format, variant));
  }
};

// ---------------------------------------------------------------------------
// Solids: kind `kind`, its parameters 100, 200, 300, ... in old integer
// units, an identity transform moved by (10, 20, 30), a cube of 10 to 60.

long SolidCount(int kind) { return kind == 1 ? 3 : kind == 2 ? 6 : kind == 3 ? 5 : kind == 0 || kind == 4 ? 12 : 0; }

void SolidTransform(TLaidOutRecord& r, long at) {
  const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10 * kScale, 20 * kScale, 30 * kScale};
  for (int i = 0; i < 12; ++i) r.F64(at + 8 * i, m[i]);
}

std::vector<uint8_t> SolidRecord(int format, bool bigEndian, int kind) {
  const Era era = EraOf(format);
  const long n = SolidCount(kind);
  const long fixed[4] = {kSolidFixedSize88, kSolidFixedSize101, kSolidFixedSize140, kSolidFixedSizeCurrent};
  TLaidOutRecord r(fixed[int(era)] + 8 * n, bigEndian);
  Header(r, format, kSolid, true);
  if (era == Era::k88) {
    r.U8(42, 0x41);
    r.U8(43, 0x42);
    r.I16(44, int16_t(kind));
    r.I16(46, -7);
    const int32_t t[12] = {kFractOne, 0, 0, 0, kFractOne, 0, 0, 0, kFractOne, 10, 20, 30};
    for (int i = 0; i < 12; ++i) r.I32(48 + 4 * i, t[i]);
    for (int i = 0; i < 6; ++i) r.I32(96 + 4 * i, 10 * (i + 1));
    for (long i = 0; i < n; ++i) r.F64(120 + 8 * i, 100.0 * double(i + 1));
    return r.Bytes();
  }
  const long s = era == Era::k101 ? 0 : era == Era::k140 ? 2 : 14;
  r.U8(74 + s, 0x41);
  r.U8(75 + s, 0x42);
  r.I16(76 + s, int16_t(kind));
  r.I32(78 + s, -7);
  SolidTransform(r, 82 + s);
  for (int i = 0; i < 6; ++i) r.F64(178 + s + 8 * i, 10.0 * (i + 1) * kScale);
  for (long i = 0; i < n; ++i) r.F64(226 + s + 8 * i, 100.0 * double(i + 1) * kScale);
  return r.Bytes();
}

std::vector<uint8_t> SolidTwin(int format, int kind) {
  std::vector<uint8_t> twin = SolidRecord(162, false, kind);
  TLaidOutRecord r(long(twin.size()), false);
  r.Bytes() = twin;
  TwinHeader(r, format, kSolid, true);
  return r.Bytes();
}

TEST_F(SolidConvertersTest, SolidsOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int kind : {1, 0, -1})
    ExpectTwins(kSolid, SolidRecord, SolidTwin, kind, {88, 101, 111, 122, 140, 146, 153, 162});
}

TEST_F(SolidConvertersTest, SolidsOfFormat88HaveTheParametersTheirKindCounts) {
  // Kind 1 has three parameters, scaled; a negative kind has none and the
  // record is 226 bytes long in layout 101, 240 in the current one.
  std::vector<uint8_t> got;
  ASSERT_EQ(ConvertBytes(88, kSolid, SolidRecord(88, false, 1), false, &got), 0);
  ASSERT_EQ(got.size(), size_t(kSolidFixedSizeCurrent + 24));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(LoadAt<double>(got.data(), 240 + 8 * i), 50.0 * (i + 1));
  ASSERT_EQ(ConvertBytes(88, kSolid, SolidRecord(88, true, -1), true, &got), 0);
  EXPECT_EQ(got.size(), size_t(kSolidFixedSizeCurrent));
}

TEST_F(SolidConvertersTest, SolidsOfFormat61GoStraightToTheirHandler) {
  // No layout step runs: the record of 96 bytes is only swapped, as one of
  // the current layout.
  TLaidOutRecord r(96, false);
  r.U8(13, kSolid);
  r.I32(14, 5);
  std::vector<uint8_t> got;
  ASSERT_EQ(ConvertBytes(61, kSolid, r.Bytes(), false, &got), 0);
  EXPECT_EQ(FirstDifference(got, r.Bytes()), "");
}

// ---------------------------------------------------------------------------
// Boundary representations: 2 points, 3 values, 1 pair, no quadruples.

std::vector<uint8_t> BRepRecord(int format, bool bigEndian, int) {
  const Era era = EraOf(format);
  const long counts = era == Era::k88 ? 42 : era == Era::k101 ? 74 : era == Era::k140 ? 76 : 88;
  const long arrays = counts + 16;
  TLaidOutRecord r(arrays + 48 + 12 + 8, bigEndian);
  Header(r, format, kBRep, true);
  const int32_t n[4] = {2, 3, 1, 0};
  for (int i = 0; i < 4; ++i) r.I32(counts + 4 * i, n[i]);
  const double scale = era == Era::k88 ? 1.0 : kScale;
  for (int i = 0; i < 6; ++i) r.F64(arrays + 8 * i, (i + 1) * 10.0 * scale);
  for (int i = 0; i < 5; ++i) r.I32(arrays + 48 + 4 * i, 1000 + i);
  return r.Bytes();
}

std::vector<uint8_t> BRepTwin(int format, int) {
  TLaidOutRecord r(104 + 68, false);
  r.Bytes() = BRepRecord(162, false, 0);
  TwinHeader(r, format, kBRep, true);
  return r.Bytes();
}

TEST_F(SolidConvertersTest, BoundaryRepresentationsOfEveryFormatValueBecomeTheirCurrentTwins) {
  ExpectTwins(kBRep, BRepRecord, BRepTwin, 0, {61, 88, 101, 111, 122, 140, 146, 153, 162});
}

TEST_F(SolidConvertersTest, BoundaryRepresentationsOfFormat88ScaleOnlyTheirPoints) {
  Handle h = HandleOfBytes(BRepRecord(88, false, 0));
  uint8_t discard = 0;
  // Layout 101 ends at 90 + 48 + 12 + 8 bytes: the step from 101 opens two.
  ASSERT_EQ(ConvertBoundaryRepNode(88, 0, &h, &discard), 0);
  EXPECT_EQ(GetHandleSize(h), 158 + 14);
  EXPECT_EQ(LoadAt<double>(*h, 104), 5.0);
  EXPECT_EQ(LoadAt<int32_t>(*h, 152), 1000);
  DisposeHandle(h);
}

// ---------------------------------------------------------------------------
// NURBS curves: one piece of two control points of degree 1 from 74, 76 or
// 88. A file of the other byte order holds every field reversed; the curve
// is swapped in the current layout only.

std::vector<uint8_t> CurveRecord(int format, bool bigEndian, int) {
  const Era era = EraOf(format);
  const long at = era == Era::k101 ? 74 : era == Era::k140 ? 76 : 88;
  TLaidOutRecord r(at + 16 + 64 + 32, bigEndian);
  Header(r, format, kCurve, true);
  if (era != Era::kCurrent) r.U16(18, 0x0100);
  const int32_t counts[4] = {2, 4, 1, 0};
  for (int i = 0; i < 4; ++i) r.I32(at + 4 * i, counts[i]);
  const double values[12] = {0, 0, 0, 1, 10, 20, 0, 1, 0, 0, 1, 1};
  for (int i = 0; i < 12; ++i) r.F64(at + 16 + 8 * i, values[i]);
  return r.Bytes();
}

std::vector<uint8_t> CurveTwin(int format, int) {
  TLaidOutRecord r(88 + 112, false);
  r.Bytes() = CurveRecord(162, false, 0);
  TwinHeader(r, format, kCurve, true);
  return r.Bytes();
}

TEST_F(SolidConvertersTest, NurbsCurvesOfEveryFormatValueBecomeTheirCurrentTwins) {
  ExpectTwins(kCurve, CurveRecord, CurveTwin, 0, {101, 111, 122, 140, 146, 153, 162});
}

// ---------------------------------------------------------------------------
// Lights of kind `kind`: position (10, 20, 30), two bytes, three directions,
// three reals and three 16-bit values; from layout 140 on, the value table
// and `list` list entries (a = 1 and b = 2 for five).

struct LightInput {
  int kind;
  int32_t list;
};

void LightTable(TLaidOutRecord& r, long table, int32_t list) {
  r.F64(table, 0.5773502691896258);
  r.F64(table + 8, 0.5773502691896258);
  r.F64(table + 16, -0.5773502691896258);
  r.I16(table + 56, 2);
  r.I32(table + 58, list ? 1 : 0);
  r.I32(table + 62, list ? 2 : 0);
  for (int32_t i = 0; i < list; ++i) r.I32(table + 70 + 4 * i, 500 + i);
}

std::vector<uint8_t> LightRecord(int format, bool bigEndian, int variant) {
  const LightInput in{variant & 0xFF, variant >> 8};
  const Era era = EraOf(format);
  if (era == Era::k88) {
    TLaidOutRecord r(kLightSize88, bigEndian);
    Header(r, format, kLight, true);
    for (int i = 0; i < 3; ++i) r.I32(42 + 4 * i, 10 * (i + 1));
    r.U8(54, 0x11);
    r.U8(55, 0x22);
    const int32_t directions[9] = {kFractOne, 0, -kFractOne, 0, kFractOne, 0, 0, 0, kFractOne};
    for (int i = 0; i < 3; ++i) r.I32(56 + 4 * i, directions[i]);
    for (int i = 0; i < 3; ++i) r.I32(80 + 4 * i, directions[3 + i]);
    for (int i = 0; i < 3; ++i) r.I32(94 + 4 * i, directions[6 + i]);
    r.I16(78, int16_t(in.kind));
    r.I16(92, 7);
    const double reals[3] = {2.5, 4.5, 6.5};
    const long slots[3] = {68, 106, 116};
    for (int i = 0; i < 3; ++i) {
      if (format == 61)
        r.Ext80(slots[i], reals[i]);
      else
        r.F64(slots[i], reals[i]);
    }
    r.I16(126, 8);
    r.I16(128, 9);
    return r.Bytes();
  }
  // Offsets of layout 140 and later: the layouts 101 and 111 keep their
  // fields at the same places less a gap.
  const long s = era == Era::k101 ? -2 : era == Era::kCurrent ? 12 : 0;
  const bool old = era == Era::k101 || (era == Era::k140 && format != 140);
  const long tail = old ? -28 : 0;  // layouts before 140 lack the fields at 134 to 161
  const long size = old ? (era == Era::k101 ? kLightSize101 : kLightSize111)
                        : (in.list ? 332 + 4 * in.list : kLightSize140) + (era == Era::kCurrent ? 12 : 0);
  TLaidOutRecord r(size, bigEndian);
  Header(r, format, kLight, true);
  for (int i = 0; i < 3; ++i) r.F64(76 + s + 8 * i, 10.0 * (i + 1) * kScale);
  r.U8(100 + s, 0x11);
  r.U8(101 + s, 0x22);
  const double directions[9] = {1, 0, -1, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 3; ++i) r.F64(102 + s + 8 * i, directions[i]);
  r.F64(126 + s, 2.5);
  r.I16(162 + s + tail, int16_t(in.kind));
  for (int i = 0; i < 3; ++i) r.F64(164 + s + tail + 8 * i, directions[3 + i]);
  r.I16(188 + s + tail, 7);
  for (int i = 0; i < 3; ++i) r.F64(190 + s + tail + 8 * i, directions[6 + i]);
  r.F64(214 + s + tail, 4.5);
  r.F64(222 + s + tail, 6.5);
  r.I16(230 + s + tail, 8);
  r.I16(232 + s + tail, 9);
  if (old) return r.Bytes();
  r.I16(156 + s, in.kind == 0 ? 2 : 0);
  r.U8(244 + s, 1);
  r.U8(245 + s, 1);
  r.U8(252 + s, 1);
  r.I32(258 + s, in.list);
  LightTable(r, 262 + s, in.list);
  return r.Bytes();
}

std::vector<uint8_t> LightTwin(int format, int variant) {
  // Lights before layout 140 get the starting table and no list.
  const int list = format >= 140 ? variant >> 8 : 0;
  TLaidOutRecord r(1, false);
  r.Bytes() = LightRecord(162, false, (variant & 0xFF) | list << 8);
  TwinHeader(r, format, kLight, true);
  return r.Bytes();
}

TEST_F(SolidConvertersTest, LightsOfEveryFormatValueBecomeTheirCurrentTwins) {
  // Kind 2 converts its three reals from format 61 on; kind 0 gets 2 in the
  // new value at 168; kind 3 keeps a list of five entries.
  ExpectTwins(kLight, LightRecord, LightTwin, 2, {61, 88, 101, 111, 122, 140, 146, 147, 153, 162});
  ExpectTwins(kLight, LightRecord, LightTwin, 0, {88, 101, 111, 122, 140, 146, 162});
  ExpectTwins(kLight, LightRecord, LightTwin, 3 | 5 << 8, {140, 146, 153, 162});
}

TEST_F(SolidConvertersTest, LightsOfKindsWithoutListLoseTheirEntries) {
  struct Case {
    int format, kind;
    size_t size;
    int32_t count;
  } cases[] = {
      {140, 6, 348, 0},        // the entries are cut
      {162, 1, 344 + 20, 0},   // the count is reset, the record keeps its size
      {162, 3, 344 + 20, 5},
      {146, 2, 344 + 20, 0},
  };
  for (const Case& c : cases)
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.format << " kind " << c.kind << (bigEndian ? " other order" : ""));
      std::vector<uint8_t> got;
      ASSERT_EQ(ConvertBytes(c.format, kLight, LightRecord(c.format, bigEndian, c.kind | 5 << 8), bigEndian, &got), 0);
      EXPECT_EQ(got.size(), c.size);
      EXPECT_EQ(LoadAt<int32_t>(got.data(), 270), c.count);
    }
  // A light of 111 of kind 0 has 2 at 168 and the unit vector at 274.
  std::vector<uint8_t> got;
  ASSERT_EQ(ConvertBytes(111, kLight, LightRecord(111, false, 0), false, &got), 0);
  EXPECT_EQ(LoadAt<int16_t>(got.data(), 168), 2);
  EXPECT_EQ(LoadAt<double>(got.data(), 274), 0.5773502691896258);
  EXPECT_EQ(LoadAt<double>(got.data(), 290), -0.5773502691896258);
}

TEST_F(SolidConvertersTest, TheObsoleteLightFlagOfFormats146To153IsCleared) {
  for (int format : {146, 147, 153, 162}) {
    std::vector<uint8_t> bytes = LightRecord(format, false, 2);
    StoreAt<uint16_t>(bytes.data(), 170, 0x0103);
    std::vector<uint8_t> got;
    ASSERT_EQ(ConvertBytes(format, kLight, bytes, false, &got), 0);
    EXPECT_EQ(LoadAt<uint16_t>(got.data(), 170), format == 162 ? 0x0103 : 0x0003) << format;
  }
}

// ---------------------------------------------------------------------------

TEST_F(SolidConvertersTest, DamagedRecordsAreRefusedBeforeAnythingIsResized) {
  struct Case {
    int type, format;
    size_t size;
    bool bigEndian;
  } cases[] = {
      {kSolid, 88, 119, false},   {kSolid, 88, 130, false},  // three parameters missing
      {kSolid, 101, 225, false},  {kSolid, 140, 227, true},  {kBRep, 88, 57, false},
      {kBRep, 88, 120, false},    // the arrays run past the record
      {kBRep, 101, 120, true},    {kBRep, 140, 89, false},   {kLight, 61, 120, false},
      {kLight, 88, 129, true},    {kLight, 101, 203, false}, {kLight, 111, 205, true},
      {kLight, 140, 335, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.format << " " << c.size);
    std::vector<uint8_t> bytes = c.type == kSolid  ? SolidRecord(c.format, c.bigEndian, 1)
                                 : c.type == kBRep ? BRepRecord(c.format, c.bigEndian, 0)
                                                   : LightRecord(c.format, c.bigEndian, 2);
    bytes.resize(c.size);
    Handle h = HandleOfBytes(bytes);
    gSwapOnRead = c.bigEndian;
    bool discard = false;
    EXPECT_EQ(ConvertNodeRecord(c.format, c.type, &h, &discard), -50);
    EXPECT_EQ(GetHandleSize(h), long(c.size));
    DisposeHandle(h);
  }
  // A light of the current layout too short for its list count is taken as
  // it stands.
  std::vector<uint8_t> shortLight = LightRecord(162, false, 1);
  shortLight.resize(200);
  std::vector<uint8_t> got;
  EXPECT_EQ(ConvertBytes(153, kLight, shortLight, true, &got), 0);
  EXPECT_EQ(got.size(), 200u);
  // A light of 140 whose count claims more entries than it holds.
  std::vector<uint8_t> bytes = LightRecord(140, false, 3 | 5 << 8);
  StoreAt<int32_t>(bytes.data(), 258, 6);
  EXPECT_EQ(ConvertBytes(140, kLight, bytes, false), -50);
}

TEST_F(SolidConvertersTest, MemoryShortageIsReported) {
  EXPECT_EQ(ConvertWithoutMemory(88, kSolid, SolidRecord(88, false, 1)), -108);
  EXPECT_EQ(ConvertWithoutMemory(88, kBRep, BRepRecord(88, false, 0)), -108);
  EXPECT_EQ(ConvertWithoutMemory(88, kLight, LightRecord(88, false, 2)), -108);
  EXPECT_EQ(ConvertWithoutMemory(111, kLight, LightRecord(111, false, 2)), -108);
}

}  // namespace
