#include "model/filing/convert/Poly3DConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <vector>

namespace {

constexpr double kScale = filingtesting::OldRecordConversionTest::kScale;
constexpr int kPoly3D = 25, kMesh = 40, kIndexList = 41;

struct Poly3DConvertersTest : filingtesting::OldRecordConversionTest {
  // The result of converting the bytes, and whether the record was dropped.
  int16_t ConvertBytes(int format, int type, const std::vector<uint8_t>& bytes, bool bigEndian, bool* discarded,
                       std::vector<uint8_t>* out = nullptr) {
    Handle h = HandleOfBytes(bytes);
    gSwapOnRead = bigEndian ? 1 : 0;
    bool discard = false;
    const int16_t result = ConvertNodeRecord(format, type, &h, &discard);
    gSwapOnRead = 0;
    *discarded = discard;
    if (out) *out = BytesOfHandle(h);
    DisposeHandle(h);
    return result;
  }
};

// The prefix of every era: header, the cube (emptied by the conversion) and
// the element count of types 25 and 41 where the header keeps it.
long CubeAt(Era era) { return era == Era::k88 ? 50 : era == Era::k101 ? 82 : era == Era::k140 ? 84 : 96; }
long ArrayAt(Era era) { return era == Era::k88 ? 74 : era == Era::k101 ? 130 : era == Era::k140 ? 132 : 144; }

TLaidOutRecord Prefix(int type, int format, bool bigEndian, long size, long count) {
  const Era era = EraOf(format);
  TLaidOutRecord r(size, bigEndian);
  Header(r, format, type, true);
  const long cube = CubeAt(era);
  for (int i = 0; i < 6; ++i) {
    if (era == Era::k88)
      r.I32(cube + 4 * i, 3 * i);
    else
      r.F64(cube + 8 * i, era == Era::kCurrent ? (i < 3 ? -DBL_MAX : DBL_MAX) : 3.0 * i);
  }
  if (type != kMesh) r.I16(era == Era::k88 ? 44 : cube - 6, int16_t(count));
  return r;
}

std::vector<uint8_t> Twin(std::vector<uint8_t> (*record)(int, bool, long), int type, int format, long count) {
  TLaidOutRecord r(1, false);
  r.Bytes() = record(162, false, count);
  TwinHeader(r, format, type, true);
  return r.Bytes();
}

// 3D polygons: the value 0x0102 (none before 88) and `n` vertices (10k,
// 10k + 1, 10k + 2) in old units.
std::vector<uint8_t> Poly3DRecord(int format, bool bigEndian, long n) {
  const Era era = EraOf(format);
  const long at = ArrayAt(era);
  const bool oldest = format <= 61;
  const long first = era == Era::k88 ? (oldest ? 74 : 76) : at + 4;
  const long stride = era == Era::k88 ? 12 : 24;
  TLaidOutRecord r = Prefix(kPoly3D, format, bigEndian, first + stride * n, n);
  if (era == Era::k88 && !oldest) r.I16(at, 0x0102);
  if (era != Era::k88) r.I32(at, 0x0102);
  for (long k = 0; k < 3 * n; ++k) {
    if (era == Era::k88)
      r.I32(first + 4 * k, int32_t(10 * k));
    else
      r.F64(first + 8 * k, 10.0 * double(k) * kScale);
  }
  return r.Bytes();
}

// Meshes: the value, `n` vertices with a 16-bit value each (as stored), and
// in layouts 111 to 140 bytes the conversion clears.
std::vector<uint8_t> MeshRecord(int format, bool bigEndian, long n) {
  const Era era = EraOf(format);
  const bool oldest = format <= 61;
  const long value = era == Era::k88 ? 74 : ArrayAt(era);
  const long countAt = era == Era::k88 ? (oldest ? 74 : 76) : value + 4;
  const long first = countAt + (era == Era::k140 || era == Era::kCurrent ? 4 : 2);
  const long stride = era == Era::k88 ? (oldest ? 12 : 14) : era == Era::k101 ? 26 : 28;
  TLaidOutRecord r = Prefix(kMesh, format, bigEndian, first + stride * n, n);
  if (!oldest) {
    if (era == Era::k88)
      r.I16(value, 0x0102);
    else
      r.I32(value, 0x0102);
  }
  r.I16(countAt, int16_t(n));
  if (era == Era::k140) r.U16(countAt + 2, 0x9999, false);
  for (long i = 0; i < n; ++i) {
    const long v = first + stride * i;
    for (int k = 0; k < 3; ++k) {
      if (era == Era::k88)
        r.I32(v + 4 * k, int32_t(10 * (3 * i + k)));
      else
        r.F64(v + 8 * k, 10.0 * double(3 * i + k) * kScale);
    }
    if (!oldest) r.U16(v + (era == Era::k88 ? 12 : 24), uint16_t(0x0A0B + i), false);
    if (era == Era::k140) r.U16(v + 26, 0x9999, false);
  }
  return r.Bytes();
}

std::vector<uint8_t> MeshTwin(int format, long n) {
  std::vector<uint8_t> twin = Twin(MeshRecord, kMesh, format, n);
  if (format <= 61) {
    // The oldest meshes have neither the value nor the vertices' values.
    StoreAt<int32_t>(twin.data(), 144, 0);
    for (long i = 0; i < n; ++i) StoreAt<uint16_t>(twin.data() + 152 + 28 * i, 24, 0);
  }
  return twin;
}

// Index lists: `n` values 11, 22, 33, ...
std::vector<uint8_t> IndexListRecord(int format, bool bigEndian, long n) {
  const Era era = EraOf(format);
  const long at = ArrayAt(era);
  TLaidOutRecord r = Prefix(kIndexList, format, bigEndian, at + 2 * n, n);
  for (long i = 0; i < n; ++i) r.I16(at + 2 * i, int16_t(11 * (i + 1)));
  return r.Bytes();
}

const int kFormats[] = {61, 88, 101, 111, 122, 140, 146, 153, 162};

TEST_F(Poly3DConvertersTest, PolygonsMeshesAndIndexListsOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : kFormats)
    for (bool bigEndian : {false, true}) {
      std::vector<uint8_t> poly = Twin(Poly3DRecord, kPoly3D, format, 4);
      if (format <= 61) StoreAt<int32_t>(poly.data(), 144, 0);
      ExpectTwin(format, kPoly3D, bigEndian, Poly3DRecord(format, bigEndian, 4), poly);
      ExpectTwin(format, kMesh, bigEndian, MeshRecord(format, bigEndian, 3), MeshTwin(format, 3));
      ExpectTwin(format, kIndexList, bigEndian, IndexListRecord(format, bigEndian, 3),
                 Twin(IndexListRecord, kIndexList, format, 3));
    }
  // Four vertices from 88 end 244 bytes long; three mesh vertices 236.
  EXPECT_EQ(Twin(Poly3DRecord, kPoly3D, 88, 4).size(), 244u);
  EXPECT_EQ(MeshTwin(101, 3).size(), 236u);
}

TEST_F(Poly3DConvertersTest, IndexListsWithoutValuesOrWithAMismatchedLengthAreDropped) {
  struct Case {
    int format;
    bool bigEndian;
    long count, extra;
    bool dropped;
  } cases[] = {
      {162, false, 0, 0, true},   {88, false, 0, 0, true},  {162, false, 1, 0, false}, {162, true, 1, 0, false},
      {162, true, 3, -2, true},   // count 3 in 148 bytes
      {162, false, 3, -2, false},  // in memory order its length is not checked
      {140, true, 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " count " << c.count << (c.bigEndian ? " other order" : ""));
    std::vector<uint8_t> bytes = IndexListRecord(c.format, c.bigEndian, c.count);
    bytes.resize(bytes.size() + size_t(c.extra));
    bool dropped = !c.dropped;
    EXPECT_EQ(ConvertBytes(c.format, kIndexList, bytes, c.bigEndian, &dropped), 0);
    EXPECT_EQ(dropped, c.dropped);
  }
}

TEST_F(Poly3DConvertersTest, DamagedRecordsAreRefusedBeforeAnythingIsResized) {
  struct Case {
    int type, format;
    long count;  // written in the record
    long size;   // the record's size; 0 for the size the count needs
  } cases[] = {
      {kPoly3D, 88, -1, 0},  {kPoly3D, 88, 5, 76 + 48}, {kPoly3D, 61, 0, 73},  {kPoly3D, 140, 0, 135},
      {kMesh, 61, -1, 0},    {kMesh, 88, -2, 0},        {kMesh, 101, -1, 0},   {kMesh, 140, -1, 0},
      {kMesh, 101, 4, 136 + 26 * 3}, {kMesh, 140, 2, 141}, {kIndexList, 88, 9, 74 + 4},
  };
  for (const Case& c : cases)
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.type << " " << c.format << " " << c.count << (bigEndian ? " other" : ""));
      std::vector<uint8_t> bytes = c.type == kPoly3D ? Poly3DRecord(c.format, bigEndian, c.count < 0 ? 0 : c.count)
                                   : c.type == kMesh ? MeshRecord(c.format, bigEndian, c.count < 0 ? 0 : c.count)
                                                     : IndexListRecord(c.format, bigEndian, 0);
      TLaidOutRecord count(2, bigEndian);
      count.I16(0, int16_t(c.count));
      const Era era = EraOf(c.format);
      const long countAt = c.type == kMesh ? (era == Era::k88 ? (c.format <= 61 ? 74 : 76) : ArrayAt(era) + 4) : 44;
      if (c.type == kMesh || era == Era::k88) std::memcpy(bytes.data() + countAt, count.Bytes().data(), 2);
      if (c.size) bytes.resize(size_t(c.size));
      bool dropped = false;
      std::vector<uint8_t> got;
      EXPECT_EQ(ConvertBytes(c.format, c.type, bytes, bigEndian, &dropped, &got), -50);
      EXPECT_EQ(got.size(), bytes.size());
    }
}

TEST_F(Poly3DConvertersTest, MemoryShortageIsReported) {
  EXPECT_EQ(ConvertWithoutMemory(88, kPoly3D, Poly3DRecord(88, false, 4)), -108);
  EXPECT_EQ(ConvertWithoutMemory(101, kMesh, MeshRecord(101, false, 3)), -108);
  EXPECT_EQ(ConvertWithoutMemory(88, kIndexList, IndexListRecord(88, false, 3)), -108);
}

}  // namespace
