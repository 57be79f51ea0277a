#include "model/filing/convert/GeometryConverters.h"

#include "drawing/curves/ArcGeometry.h"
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

#include <cstring>
#include <string>
#include <vector>

using filingtesting::PayloadAt;

namespace {

constexpr double kScale = 0.5;

struct GeometryConvertersTest : ::testing::Test {
  void SetUp() override { gOldCoordScale = kScale; }
  void TearDown() override {
    gOldCoordScale = 1.0;
    gSwapOnRead = 0;
  }

  // Converts through the dispatch, as a read does.
  int16_t Convert(int format, int type, bool bigEndian, Handle* h) {
    gSwapOnRead = bigEndian ? 1 : 0;
    bool discard = true;
    const int16_t result = ConvertNodeRecord(format, type, h, &discard);
    EXPECT_FALSE(discard);
    return result;
  }

  void ExpectTwin(const std::vector<uint8_t>& old, int format, int type, bool bigEndian,
                  const std::vector<uint8_t>& twin) {
    SCOPED_TRACE(testing::Message() << "type " << type << " format " << format << (bigEndian ? " other order" : ""));
    Handle h = HandleOfBytes(old);
    ASSERT_EQ(Convert(format, type, bigEndian, &h), 0);
    EXPECT_EQ(FirstDifference(BytesOfHandle(h), twin), "");
    DisposeHandle(h);
  }
};

const int kAllFormats[] = {46, 61, 88, 101, 111, 122, 140, 146, 147, 153, 162};

// ---------------------------------------------------------------------------
// Lines.

// The 4-byte value after the end points: its first half is never swapped,
// its second half by the layouts up to 122.
std::vector<uint8_t> LineRecord(int format, bool bigEndian) {
  const Era era = EraOf(format);
  const long size = era == Era::k88 ? 46 : era == Era::k101 ? 78 : era == Era::k140 ? 80 : 92;
  TLaidOutRecord r(size, bigEndian);
  Header(r, format, 2, false);
  const int32_t ends[4] = {100, 200, -300, 400};
  long value;
  if (era == Era::k88) {
    for (int i = 0; i < 4; ++i) r.I32(26 + 4 * i, ends[i]);
    value = 42;
  } else {
    const long at = era == Era::k101 ? 42 : era == Era::k140 ? 44 : 56;
    for (int i = 0; i < 4; ++i) r.F64(at + 8 * i, ends[i] * kScale);
    value = at + 32;
  }
  r.U16(value, 0xA1B2, false);
  r.U16(value + 2, 0x0C0D, format <= 122);
  return r.Bytes();
}

std::vector<uint8_t> LineTwin(int format) {
  TLaidOutRecord r(92, false);
  TwinHeader(r, format, 2, false);
  const int32_t ends[4] = {100, 200, -300, 400};
  for (int i = 0; i < 4; ++i) r.F64(56 + 8 * i, ends[i] * kScale);
  r.U16(88, 0xA1B2);
  r.U16(90, 0x0C0D);
  return r.Bytes();
}

TEST_F(GeometryConvertersTest, LinesOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : kAllFormats)
    for (bool bigEndian : {false, true}) ExpectTwin(LineRecord(format, bigEndian), format, 2, bigEndian, LineTwin(format));
}

// ---------------------------------------------------------------------------
// Polygons and freehand shapes.

constexpr int16_t kVertices = 3;

int32_t VertexInt(int k, int i) { return i == 0 ? 10 * k + 1 : -(20 * k + 2); }

std::vector<uint8_t> PolygonRecord(int format, int type, bool bigEndian, int16_t n = kVertices) {
  const Era era = EraOf(format);
  const long p = PayloadAt(era);
  const long stride = era == Era::k88 ? 8 : 16;
  TLaidOutRecord r(p + 4 + stride * (n > 0 ? n : 0), bigEndian);
  Header(r, format, type, true);
  r.U8(p, 0x5A);
  r.U8(p + 1, 0xA5);
  r.I16(p + 2, n);
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < 2; ++i) {
      if (era == Era::k88)
        r.I32(p + 4 + 8 * k + 4 * i, VertexInt(k, i));
      else
        r.F64(p + 4 + 16 * k + 8 * i, VertexInt(k, i) * kScale);
    }
  return r.Bytes();
}

std::vector<uint8_t> PolygonTwin(int format, int type) {
  TLaidOutRecord r(92 + 16 * kVertices, false);
  // Freehand shapes of the oldest layouts come out as polygons.
  TwinHeader(r, format, format <= 61 ? 5 : type, true);
  r.U8(88, 0x5A);
  r.U8(89, 0xA5);
  r.I16(90, kVertices);
  for (int k = 0; k < kVertices; ++k)
    for (int i = 0; i < 2; ++i) r.F64(92 + 16 * k + 8 * i, VertexInt(k, i) * kScale);
  return r.Bytes();
}

TEST_F(GeometryConvertersTest, PolygonsAndFreehandShapesOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int type : {5, 8})
    for (int format : kAllFormats)
      for (bool bigEndian : {false, true})
        ExpectTwin(PolygonRecord(format, type, bigEndian), format, type, bigEndian, PolygonTwin(format, type));
}

// ---------------------------------------------------------------------------
// Arcs.

struct ArcInput {
  uint16_t flags;
  int32_t start[2], end[2], center[2];  // old integers, y first
  double startAngle, sweep;
};

const ArcInput kQuarterArc = {0x8000, {0, 1000}, {1000, 0}, {0, 0}, 0.0, 90.0};
const ArcInput kFullCircle = {0xC000, {0, 1000}, {40, 40}, {0, 0}, 12.0, 33.0};

WorldPt Scaled(const int32_t p[2]) {
  WorldPt w;
  w.y = p[0] * kScale;
  w.x = p[1] * kScale;
  return w;
}

// The arc as a current record holds it.
ArcGeometry ExpectedArc(const ArcInput& in) {
  ArcGeometry arc;
  if (in.flags & kArcFullCircle)
    arc.SetCircle(Scaled(in.center), Scaled(in.start));
  else
    arc.SetByCenterStartEndDirection(Scaled(in.center), Scaled(in.start), Scaled(in.end));
  return arc;
}

void WriteArcGeometry(TLaidOutRecord& r, long at, const ArcGeometry& a) {
  const WorldPt pts[3] = {a.fStart, a.fEnd, a.fCenter};
  for (int i = 0; i < 3; ++i) {
    r.F64(at + 16 * i, pts[i].y);
    r.F64(at + 16 * i + 8, pts[i].x);
  }
  r.F64(at + 48, a.fCwStartDegrees);
  r.F64(at + 56, a.fSweepDegrees);
  r.U16(at + 64, a.fFlags);
}

// The 16-bit value after the two bytes is swapped by the layouts up to 122.
std::vector<uint8_t> ArcRecord(int format, bool bigEndian, const ArcInput& in) {
  const Era era = EraOf(format);
  const long p = PayloadAt(era);
  const long size = era == Era::k88 ? 80 : era == Era::k101 ? 144 : era == Era::k140 ? 146 : 158;
  TLaidOutRecord r(size, bigEndian);
  Header(r, format, 6, true);
  r.U8(p, 0x5A);
  r.U8(p + 1, 0xA5);
  r.I16(p + 2, 0x1234, format <= 122);
  if (era == Era::k88) {
    r.U16(46, in.flags);
    for (int i = 0; i < 2; ++i) {
      r.I32(48 + 4 * i, in.start[i]);
      r.I32(56 + 4 * i, in.end[i]);
      r.I32(64 + 4 * i, in.center[i]);
    }
    r.I32(72, DoubleToFixed(in.startAngle));
    r.I32(76, DoubleToFixed(in.sweep));
  } else if (era == Era::k101) {
    r.U16(78, in.flags);
    const WorldPt pts[3] = {Scaled(in.start), Scaled(in.end), Scaled(in.center)};
    for (int i = 0; i < 3; ++i) {
      r.F64(80 + 16 * i, pts[i].y);
      r.F64(88 + 16 * i, pts[i].x);
    }
    r.F64(128, in.startAngle);
    r.F64(136, in.sweep);
  } else {
    WriteArcGeometry(r, p + 4, ExpectedArc(in));
  }
  return r.Bytes();
}

std::vector<uint8_t> ArcTwin(int format, const ArcInput& in) {
  TLaidOutRecord r(158, false);
  TwinHeader(r, format, 6, true);
  r.U8(88, 0x5A);
  r.U8(89, 0xA5);
  r.I16(90, 0x1234);
  WriteArcGeometry(r, 92, ExpectedArc(in));
  return r.Bytes();
}

TEST_F(GeometryConvertersTest, ArcsOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (const ArcInput* in : {&kQuarterArc, &kFullCircle})
    for (int format : kAllFormats)
      for (bool bigEndian : {false, true})
        ExpectTwin(ArcRecord(format, bigEndian, *in), format, 6, bigEndian, ArcTwin(format, *in));
}

TEST_F(GeometryConvertersTest, OldArcsAreRebuiltFromTheirPoints) {
  // A full circle keeps its centre and goes through its old start point; its
  // old angles are replaced by the circle's.
  Handle h = HandleOfBytes(ArcRecord(88, true, kFullCircle));
  ASSERT_EQ(Convert(88, 6, true, &h), 0);
  ArcGeometry arc;
  arc.Load(*h + 92);
  EXPECT_TRUE(arc.IsValidFullCircle());
  EXPECT_DOUBLE_EQ(arc.fCenter.x, 0.0);
  EXPECT_DOUBLE_EQ(arc.GetRadius(), 500.0);
  EXPECT_NE(arc.fSweepDegrees, 33.0);
  DisposeHandle(h);
  // A quarter arc from old integers: the end lies at the radius towards the
  // end-direction point.
  h = HandleOfBytes(ArcRecord(61, false, kQuarterArc));
  ASSERT_EQ(Convert(61, 6, false, &h), 0);
  arc.Load(*h + 92);
  EXPECT_TRUE(arc.IsValid());
  EXPECT_FALSE(arc.IsFullCircle());
  EXPECT_DOUBLE_EQ(arc.fEnd.y, 500.0);
  EXPECT_NEAR(arc.fEnd.x, 0.0, 1e-9);
  DisposeHandle(h);
}

// ---------------------------------------------------------------------------
// Polylines: a corner vertex, a vertex of kind 2 (two more values) and one of
// kind 3 (a length and two 16-bit values).

constexpr int16_t kPolylineVertices = 3;
const uint8_t kKinds[kPolylineVertices] = {1, 2, 3};

std::vector<uint8_t> PolylineRecord(int format, bool bigEndian, bool withExtras = true) {
  const Era era = EraOf(format);
  const long p = PayloadAt(era);
  const long stride = era == Era::k88 ? 18 : era == Era::k101 ? 34 : 36;
  TLaidOutRecord r(p + 4 + stride * kPolylineVertices, bigEndian);
  Header(r, format, 21, true);
  r.U8(p, 0x5A);
  r.U8(p + 1, 0xA5);
  r.I16(p + 2, kPolylineVertices);
  for (int k = 0; k < kPolylineVertices; ++k) {
    const long v = p + 4 + stride * k;
    const uint8_t kind = kKinds[k];
    if (era == Era::k88) {
      r.I32(v, VertexInt(k, 0));
      r.I32(v + 4, VertexInt(k, 1));
      r.U8(v + 8, uint8_t(0x10 + k));
      r.U8(v + 9, kind);
      if (kind == 2) {
        r.I32(v + 10, 77);
        r.I32(v + 14, 88);
      } else if (kind == 3) {
        r.I32(v + 10, 600);
        r.I16(v + 14, 5);
        r.I16(v + 16, 6);
      }
      continue;
    }
    r.F64(v, VertexInt(k, 0) * kScale);
    r.F64(v + 8, VertexInt(k, 1) * kScale);
    r.U8(v + 16, uint8_t(0x10 + k));
    r.U8(v + 17, kind);
    const long extra = era == Era::k101 ? 18 : 20;
    if (kind == 2 && withExtras) {
      r.F64(v + extra, 38.5);
      r.F64(v + extra + 8, 44.0);
    } else if (kind == 3) {
      r.F64(v + extra, 600 * kScale);
      if (withExtras) {
        r.I16(v + extra + 8, 5);
        r.I16(v + extra + 10, 6);
      }
    }
  }
  return r.Bytes();
}

std::vector<uint8_t> PolylineTwin(int format) {
  // A current record keeps every value; the conversion drops the extra
  // values of kind 2 and the two 16-bit values of kind 3.
  std::vector<uint8_t> twin = PolylineRecord(162, false, format >= 146);
  if (format <= 61) StoreAt<uint16_t>(twin.data(), 24, 0);
  return twin;
}

TEST_F(GeometryConvertersTest, PolylinesOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : kAllFormats)
    for (bool bigEndian : {false, true})
      ExpectTwin(PolylineRecord(format, bigEndian), format, 21, bigEndian, PolylineTwin(format));
}

TEST_F(GeometryConvertersTest, PolylinesOfLayout111AlreadyAsLongAsTheCurrentLayoutAreLeftAsTheyStand) {
  std::vector<uint8_t> old = PolylineRecord(111, false);
  old.resize(92 + 36 * kPolylineVertices, 0);
  Handle h = HandleOfBytes(old);
  ASSERT_EQ(Convert(111, 21, false, &h), 0);
  EXPECT_EQ(BytesOfHandle(h), old);
  DisposeHandle(h);
}

// ---------------------------------------------------------------------------
// Damaged records.

TEST_F(GeometryConvertersTest, DamagedRecordsAreRefusedBeforeAnythingIsResized) {
  struct Case {
    const char* what;
    int type;
    int format;
    std::vector<uint8_t> bytes;
  };
  auto withCount = [](std::vector<uint8_t> b, long at, int16_t n) {
    StoreAt<int16_t>(b.data(), at, n);
    return b;
  };
  auto cut = [](std::vector<uint8_t> b, size_t size) {
    b.resize(size);
    return b;
  };
  const Case cases[] = {
      {"polygon with a negative count", 5, 88, withCount(PolygonRecord(88, 5, false), 44, -1)},
      {"polygon counting more vertices than it holds", 5, 88, withCount(PolygonRecord(88, 5, false), 44, 4)},
      {"polygon of 140 counting more than it holds", 8, 140, withCount(PolygonRecord(140, 8, false), 78, 9)},
      {"polygon of 140 with a negative count", 8, 140, withCount(PolygonRecord(140, 8, false), 78, -2)},
      {"polyline with a negative count", 21, 88, withCount(PolylineRecord(88, false), 44, -1)},
      {"polyline of 101 counting more than it holds", 21, 101, withCount(PolylineRecord(101, false), 76, 4)},
      {"polyline of 140 with a negative count", 21, 140, withCount(PolylineRecord(140, false), 78, -1)},
      {"short line", 2, 88, cut(LineRecord(88, false), 44)},
      {"short line of 140", 2, 140, cut(LineRecord(140, false), 78)},
      {"short arc", 6, 88, cut(ArcRecord(88, false, kQuarterArc), 78)},
      {"short arc of 101", 6, 101, cut(ArcRecord(101, false, kQuarterArc), 142)},
      {"short polygon", 5, 61, cut(PolygonRecord(61, 5, false), 40)},
      {"line of a format value without a line layout", 2, 100, LineRecord(101, false)},
      {"arc of a format value without an arc layout", 6, 130, ArcRecord(140, false, kQuarterArc)},
  };
  for (const Case& c : cases) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (bigEndian ? " other order" : ""));
      std::vector<uint8_t> bytes = c.bytes;
      // In the other byte order the count stands reversed.
      if (bigEndian && c.type != 2 && c.type != 6) {
        const long at = c.format <= 88 ? 44 : c.format == 101 ? 76 : 78;
        if (long(bytes.size()) >= at + 2) ReverseBytes(bytes.data() + at, 2);
      }
      Handle h = HandleOfBytes(bytes);
      EXPECT_EQ(Convert(c.format, c.type, bigEndian, &h), -50);
      EXPECT_EQ(GetHandleSize(h), long(bytes.size()));
      DisposeHandle(h);
    }
  }
}

TEST_F(GeometryConvertersTest, MemoryShortageIsReported) {
  for (int type : {2, 5, 6, 21}) {
    std::vector<uint8_t> old = type == 2   ? LineRecord(88, false)
                               : type == 5 ? PolygonRecord(88, 5, false)
                               : type == 6 ? ArcRecord(88, false, kQuarterArc)
                                           : PolylineRecord(88, false);
    Handle h = HandleOfBytes(old);
    const long saved = GetMemoryBudget();
    SetMemoryBudget(GetBytesInUse());
    EXPECT_EQ(Convert(88, type, false, &h), -108) << type;
    SetMemoryBudget(saved);
    DisposeHandle(h);
  }
}

}  // namespace
