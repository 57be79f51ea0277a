#include "model/filing/convert/RoofCsgNurbsConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldContainerRecords.h"
#include "model/filing/testing/OldGraphicRecords.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <vector>

using filingtesting::OldTransformAt;
using filingtesting::TransformAt;

namespace {

constexpr double kScale = filingtesting::OldRecordConversionTest::kScale;
constexpr int kRoof = 83, kCSG = 84, kSurface = 113;

struct RoofCsgNurbsConvertersTest : filingtesting::OldRecordConversionTest {
  int16_t ConvertBytes(int format, int type, const std::vector<uint8_t>& bytes, bool bigEndian,
                       std::vector<uint8_t>* out, bool* discarded = nullptr) {
    Handle h = HandleOfBytes(bytes);
    gSwapOnRead = bigEndian ? 1 : 0;
    bool discard = false;
    const int16_t result = ConvertNodeRecord(format, type, &h, &discard);
    gSwapOnRead = 0;
    if (discarded) *discarded = discard;
    if (out) *out = BytesOfHandle(h);
    DisposeHandle(h);
    return result;
  }
};

// The empty cube of a container that passed the group step from 140.
void EmptyCube(TLaidOutRecord& r) {
  for (int i = 0; i < 6; ++i) r.F64(96 + 8 * i, i < 3 ? -DBL_MAX : DBL_MAX);
}

// ---------------------------------------------------------------------------
// Roofs: a cube of 10 to 60, two bytes and the values -5 and 6.

std::vector<uint8_t> RoofRecord(int format, bool bigEndian) {
  const Era era = EraOf(format);
  const long sizes[4] = {kRoofSize88, kRoofSize101, kRoofSize111, kRoofSizeCurrent};
  TLaidOutRecord r(sizes[int(era)], bigEndian);
  Header(r, format, kRoof, true);
  const long cube = era == Era::k88 ? 50 : era == Era::k101 ? 82 : era == Era::k140 ? 84 : 96;
  const long tail = cube + (era == Era::k88 ? 24 : 48);
  for (int i = 0; i < 6; ++i) {
    if (era == Era::k88)
      r.I32(cube + 4 * i, 10 * (i + 1));
    else
      r.F64(cube + 8 * i, 10.0 * (i + 1) * kScale);
  }
  r.U8(tail, 0x51);
  r.U8(tail + 1, 0x52);
  if (era == Era::k88) {
    r.I16(tail + 2, -5);
    r.I16(tail + 4, 6);
  } else {
    r.I32(tail + 2, -5);
    r.I32(tail + 6, 6);
  }
  return r.Bytes();
}

std::vector<uint8_t> RoofTwin(int format) {
  TLaidOutRecord r(1, false);
  r.Bytes() = RoofRecord(162, false);
  TwinHeader(r, format, kRoof, true);
  return r.Bytes();
}

TEST_F(RoofCsgNurbsConvertersTest, RoofsOfEveryFormatValueBecomeTheirCurrentTwinsWithTheirCubeScaled) {
  for (int format : {61, 88, 101, 111, 122, 140, 146, 153, 162})
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kRoof, bigEndian, RoofRecord(format, bigEndian), RoofTwin(format));
}

// ---------------------------------------------------------------------------
// CSG solids: two bytes (the second a kind without surface data), an old
// transform, an 80-byte block, the value -9 and a list: none before layout
// 101, `list` bytes from there (an empty list when 0).

constexpr uint8_t kEmptyList[6] = {0, 0, 6, 0, 0, 0};

std::vector<uint8_t> CSGRecord(int format, bool bigEndian, long list) {
  const Era era = EraOf(format);
  const long listAt = era == Era::k101 ? 312 : era == Era::k140 ? 314 : 326;
  const long listSize = list ? list : era == Era::k101 ? 0 : 6;
  const long size = format == 61 ? kCSGSolidSize61 : era == Era::k88 ? kCSGSolidSize88 : listAt + listSize;
  TLaidOutRecord r(size, bigEndian);
  Header(r, format, kCSG, true);
  const long block = era == Era::k88 ? 124 : era == Era::kCurrent ? 240 : 228;
  for (int i = 0; i < 80; ++i) r.U8(block + i, uint8_t(0x80 + i));
  if (era == Era::k88) {
    for (int i = 0; i < 6; ++i) r.I32(50 + 4 * i, 7 * (i + 1));
    r.U8(74, 0x61);
    r.U8(75, 0x05);
    OldTransformAt(r, 76, 10);
    if (format != 61) r.I16(204, -9);
    return r.Bytes();
  }
  const long bytes = era == Era::k101 ? 130 : era == Era::k140 ? 308 : 320;
  r.U8(bytes, 0x61);
  r.U8(bytes + 1, 0x05);
  TransformAt(r, era == Era::kCurrent ? 144 : 132, 10);
  r.I32(era == Era::k101 ? 308 : bytes + 2, format == 61 ? 0 : -9);
  for (long i = 0; i < listSize; ++i) r.U8(listAt + i, list ? uint8_t(0x10 + i) : kEmptyList[i]);
  if (era == Era::kCurrent) EmptyCube(r);
  return r.Bytes();
}

std::vector<uint8_t> CSGTwin(int format, long list) {
  TLaidOutRecord r(1, false);
  r.Bytes() = CSGRecord(162, false, list);
  TwinHeader(r, format, kCSG, true);
  if (format == 61) r.I32(322, 0);
  return r.Bytes();
}

TEST_F(RoofCsgNurbsConvertersTest, CsgSolidsOfEveryFormatValueBecomeTheirCurrentTwins) {
  // From 88 the record ends 332 bytes long with an empty list at 326; a
  // record of the 101 layout with 8 list bytes keeps them, moved to 314 and
  // then to 326.
  for (int format : {61, 88, 101, 111, 122, 140, 146, 153, 162})
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kCSG, bigEndian, CSGRecord(format, bigEndian, 0), CSGTwin(format, 0));
  for (int format : {101, 140, 162})
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kCSG, bigEndian, CSGRecord(format, bigEndian, 8), CSGTwin(format, 8));
  EXPECT_EQ(CSGTwin(88, 0).size(), 332u);
}

TEST_F(RoofCsgNurbsConvertersTest, CsgSolidsWhoseSurfaceDataCannotBeSwappedAreDiscarded) {
  for (int format : {101, 140}) {
    std::vector<uint8_t> bytes = CSGRecord(format, true, 8);
    bytes[format == 101 ? 131 : 309] = 0x20;  // a kind with surface data
    std::vector<uint8_t> got;
    bool discarded = false;
    EXPECT_EQ(ConvertBytes(format, kCSG, bytes, true, &got, &discarded), 0) << format;
    EXPECT_TRUE(discarded) << format;
    // In memory order nothing needs swapping, and the record stays.
    EXPECT_EQ(ConvertBytes(format, kCSG, bytes, false, &got, &discarded), 0) << format;
    EXPECT_FALSE(discarded) << format;
  }
}

// ---------------------------------------------------------------------------
// NURBS surfaces: two by one control points, three u knots and two v knots.
// A surface of layout 122 or 140 in the other byte order is swapped only in
// the current layout, its state word with it.

std::vector<uint8_t> SurfaceRecord(int format, bool bigEndian, bool newValues) {
  const Era era = EraOf(format);
  const long value = era == Era::k101 ? 74 : era == Era::kCurrent ? 88 : 76;
  const long counts = format == 101 ? 78 : format == 111 ? 80 : era == Era::k140 ? 88 : 100;
  TLaidOutRecord r(counts + 24 + 13 * 8, bigEndian);
  Header(r, format, kSurface, true);
  if (format == 122 || format == 140) r.U16(18, 0x0100);
  r.I32(value, 77);
  if (newValues && counts > value + 4) {
    r.I32(value + 4, 1234);
    r.I32(value + 8, -1234);
  }
  const int32_t n[6] = {2, 1, 3, 2, 8, 9};
  for (int i = 0; i < 6; ++i) r.I32(counts + 4 * i, n[i]);
  for (int i = 0; i < 13; ++i) r.F64(counts + 24 + 8 * i, 1.5 * i);
  return r.Bytes();
}

std::vector<uint8_t> SurfaceTwin(int format, bool newValues) {
  TLaidOutRecord r(1, false);
  r.Bytes() = SurfaceRecord(162, false, newValues && format >= 122);
  TwinHeader(r, format, kSurface, true);
  return r.Bytes();
}

TEST_F(RoofCsgNurbsConvertersTest, NurbsSurfacesOfEveryFormatValueBecomeTheirCurrentTwins) {
  // Layouts 122 and 140 keep the two values that 111 did not have.
  for (int format : {101, 111, 122, 140, 146, 153, 162})
    for (bool bigEndian : {false, true})
      for (bool newValues : {false, true})
        ExpectTwin(format, kSurface, bigEndian, SurfaceRecord(format, bigEndian, newValues),
                   SurfaceTwin(format, newValues));
}

// ---------------------------------------------------------------------------

TEST_F(RoofCsgNurbsConvertersTest, DamagedRecordsAreRefusedBeforeAnythingIsResized) {
  struct Case {
    int type, format;
    size_t size;
  } cases[] = {
      {kRoof, 88, 79},  {kRoof, 101, 139},  {kRoof, 140, 141},   {kCSG, 61, 203},     {kCSG, 88, 205},
      {kCSG, 101, 311}, {kCSG, 140, 313},   {kSurface, 101, 73}, {kSurface, 111, 103}, {kSurface, 140, 111},
  };
  for (const Case& c : cases)
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.type << " " << c.format << " " << c.size << (bigEndian ? " other" : ""));
      std::vector<uint8_t> bytes = c.type == kRoof  ? RoofRecord(c.format, bigEndian)
                                   : c.type == kCSG ? CSGRecord(c.format, bigEndian, 0)
                                                    : SurfaceRecord(c.format, bigEndian, false);
      bytes.resize(c.size);
      std::vector<uint8_t> got;
      EXPECT_EQ(ConvertBytes(c.format, c.type, bytes, bigEndian, &got), -50);
      EXPECT_EQ(got.size(), c.size);
    }
  // A surface whose counts claim more than it holds cannot be swapped.
  std::vector<uint8_t> bytes = SurfaceRecord(111, true, false);
  TLaidOutRecord big(4, true);
  big.I32(0, 3);
  std::memcpy(bytes.data() + 80, big.Bytes().data(), 4);
  EXPECT_EQ(ConvertBytes(111, kSurface, bytes, true, nullptr), -50);
}

TEST_F(RoofCsgNurbsConvertersTest, MemoryShortageIsReported) {
  EXPECT_EQ(ConvertWithoutMemory(88, kRoof, RoofRecord(88, false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(61, kCSG, CSGRecord(61, false, 0)), -108);
  EXPECT_EQ(ConvertWithoutMemory(101, kCSG, CSGRecord(101, false, 0)), -108);
  EXPECT_EQ(ConvertWithoutMemory(101, kSurface, SurfaceRecord(101, false, false)), -108);
}

}  // namespace
