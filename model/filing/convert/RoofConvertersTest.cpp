#include "model/filing/convert/RoofConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const int kEveryFormat[] = {61, 88, 101, 111, 122, 140, 146, 147, 153};

// ---------------------------------------------------------------------------
// Roof edges: fixed values and two edges, in old integers where layouts up to
// 88 keep integers (scaled by 0.5 into the doubles of later layouts).

struct EdgeLayout {
  long bytes, a, b, value16, value, c, count, extra, sizes, entries, stride;
};

EdgeLayout EdgeLayoutOf(int format) {
  if (format <= 88) return {42, 44, 48, 52, 54, 58, 62, 0, 0, 64, 26};
  if (format == 101) return {74, 76, 84, 92, 94, 102, 110, 0, 0, 112, 42};
  if (format < 140) return {76, 78, 86, 94, 96, 104, 112, 0, 0, 114, 42};
  if (format == 140) return {76, 78, 86, 94, 96, 104, 112, 114, 118, 166, 58};
  return {88, 90, 98, 106, 108, 116, 124, 126, 130, 178, 58};
}

constexpr int kEdges = 2;

TLaidOutRecord WriteRoofEdge(int format, bool bigEndian, bool twin) {
  const EdgeLayout l = EdgeLayoutOf(format);
  const EdgeLayout out = twin ? EdgeLayoutOf(162) : l;
  const bool old = !twin && format <= 88;
  TLaidOutRecord r(out.entries + out.stride * kEdges, bigEndian);
  if (twin)
    TwinHeader(r, format, kRoofEdgeNode, true);
  else
    Header(r, format, kRoofEdgeNode, true);
  r.U8(out.bytes, 0x5A);
  r.U8(out.bytes + 1, 0x01);
  auto length = [&](long at, int32_t oldValue) {
    if (old)
      r.I32(at, oldValue);
    else
      r.F64(at, oldValue * 0.5);
  };
  length(out.a, 40);
  length(out.b, 60);
  r.I16(out.value16, 7);
  // A field that no swap names (reserved in the current layout): it stands
  // as it is in either byte order.
  if (old)
    r.I32(out.value, 9, false);
  else
    r.F64(out.value, 9.0, false);
  length(out.c, 80);
  r.I16(out.count, kEdges);
  // The eave member values exist from 140 on.
  const bool eave = format >= 140;
  if (eave && out.extra) {
    for (int k = 0; k < 3; ++k) r.U8(out.extra + k, uint8_t(1 + k));
    for (int k = 0; k < 6; ++k) r.F64(out.sizes + 8 * k, 11.0 + k);
  }
  for (int i = 0; i < kEdges; ++i) {
    const long e = out.entries + out.stride * i;
    length(e, 10 + 2 * i);
    length(old ? e + 4 : e + 8, 20 + 2 * i);
    r.F64(old ? e + 8 : e + 16, 30.0 + i);
    length(old ? e + 16 : e + 24, 100 + 2 * i);
    length(old ? e + 20 : e + 32, 200 + 2 * i);
    r.I16(old ? e + 24 : e + 40, int16_t(3 + i));
    if (eave && out.stride == 58) {
      r.F64(e + 42, 1.5 + i);
      r.F64(e + 50, 2.5 + i);
    }
  }
  return r;
}

// ---------------------------------------------------------------------------
// Roof elements: one dormer of each dormer kind (kind 0 with its flag set and
// clear) and one skylight.

struct ElementSpec {
  int16_t kind, dormerKind;
  uint8_t flag;
};
const ElementSpec kElements[] = {{1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}, {2, 0, 0}};
constexpr int kElementCount = int(sizeof kElements / sizeof kElements[0]);

void WriteOldElement(TLaidOutRecord& r, long e, int i, const ElementSpec& s) {
  r.I16(e, s.kind);
  r.I16(e + 2, int16_t(1 + i));
  if (s.kind == 1) {
    r.U8(e + 4, 1);
    r.U8(e + 5, 2);
    r.I32(e + 6, 10 + 2 * i);
    r.I32(e + 10, 20 + 2 * i);
    r.I16(e + 14, int16_t(-5 - i));
    r.I32(e + 16, 30 + 2 * i);
    r.I32(e + 20, 40 + 2 * i);
    r.U8(e + 24, 1);
    r.I32(e + 26, 50);
    r.I16(e + 30, s.dormerKind);
    if (s.dormerKind == 0) {
      r.F64(e + 32, 45.0);
      r.U8(e + 40, s.flag);
      if (s.flag) {
        r.I32(e + 42, 60);
      } else {
        r.F64(e + 42, 30.0);
        r.F64(e + 50, 15.0);
      }
    } else {
      r.I32(e + 32, 60);
      r.F64(e + 36, 45.0);
      if (s.dormerKind == 1 || s.dormerKind == 3) r.F64(e + 44, 30.0);
      if (s.dormerKind == 3) r.F64(e + 52, 15.0);
      if (s.dormerKind == 4) {
        r.I32(e + 44, 70);
        r.I32(e + 48, 80);
      }
    }
  } else {
    r.I32(e + 4, 10 + 2 * i);
    r.I32(e + 8, 20 + 2 * i);
    r.U8(e + 12, 3);
    r.I16(e + 14, -7);
  }
  for (int k = 0; k < 6; ++k) r.I32(e + 60 + 4 * k, 100 + 2 * k + 10 * i);
}

void WriteNewElement(TLaidOutRecord& r, long e, int i, const ElementSpec& s) {
  r.I16(e, s.kind);
  r.I16(e + 2, int16_t(1 + i));
  if (s.kind == 1) {
    r.U8(e + 4, 1);
    r.U8(e + 5, 2);
    r.F64(e + 6, 5.0 + i);
    r.F64(e + 14, 10.0 + i);
    r.I32(e + 22, -5 - i);
    r.F64(e + 26, 15.0 + i);
    r.F64(e + 34, 20.0 + i);
    r.U8(e + 42, 1);
    r.F64(e + 44, 25.0);
    r.I16(e + 52, s.dormerKind);
    if (s.dormerKind == 0) {
      r.F64(e + 54, 45.0);
      r.U8(e + 62, s.flag);
      r.F64(e + 64, s.flag ? 30.0 : 30.0);
      if (!s.flag) r.F64(e + 72, 15.0);
    } else {
      r.F64(e + 54, 30.0);
      r.F64(e + 62, 45.0);
      if (s.dormerKind == 1 || s.dormerKind == 3) r.F64(e + 70, 30.0);
      if (s.dormerKind == 3) r.F64(e + 78, 15.0);
      if (s.dormerKind == 4) {
        r.F64(e + 70, 35.0);
        r.F64(e + 78, 40.0);
      }
    }
  } else {
    r.F64(e + 4, 5.0 + i);
    r.F64(e + 12, 10.0 + i);
    r.U8(e + 20, 3);
    r.I32(e + 22, -7);
  }
  for (int k = 0; k < 6; ++k) r.F64(e + 86 + 8 * k, 50.0 + k + 5 * i);
}

TLaidOutRecord WriteRoofElement(int format, bool bigEndian, bool twin) {
  const int layout = twin ? 162 : format;
  const long coords = layout <= 88 ? 42 : layout == 101 ? 74 : layout <= 140 ? 76 : 88;
  const long count = coords + 16 - (layout <= 88 ? 8 : 0);
  const long entries = count + 2, stride = layout <= 88 ? 84 : 134;
  TLaidOutRecord r(entries + stride * kElementCount, bigEndian);
  if (twin)
    TwinHeader(r, format, kRoofElementNode, true);
  else
    Header(r, format, kRoofElementNode, true);
  if (layout <= 88) {
    r.I32(coords, 60);
    r.I32(coords + 4, 80);
  } else {
    r.F64(coords, 30.0);
    r.F64(coords + 8, 40.0);
  }
  r.I16(count, kElementCount);
  for (int i = 0; i < kElementCount; ++i) {
    if (layout <= 88)
      WriteOldElement(r, entries + stride * i, i, kElements[i]);
    else
      WriteNewElement(r, entries + stride * i, i, kElements[i]);
  }
  return r;
}

using RoofConvertersTest = filingtesting::OldRecordConversionTest;

TEST_F(RoofConvertersTest, RoofEdgesOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : kEveryFormat)
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kRoofEdgeNode, bigEndian, WriteRoofEdge(format, bigEndian, false).Bytes(),
                 WriteRoofEdge(format, false, true).Bytes());
}

TEST_F(RoofConvertersTest, RoofElementsOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : kEveryFormat)
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kRoofElementNode, bigEndian, WriteRoofElement(format, bigEndian, false).Bytes(),
                 WriteRoofElement(format, false, true).Bytes());
}

TEST_F(RoofConvertersTest, CurrentFilesSwapThroughTheHandlerOnlyInTheOtherByteOrder) {
  for (int type : {kRoofEdgeNode, kRoofElementNode})
    for (bool bigEndian : {false, true}) {
      const std::vector<uint8_t> bytes = type == kRoofEdgeNode ? WriteRoofEdge(162, bigEndian, false).Bytes()
                                                               : WriteRoofElement(162, bigEndian, false).Bytes();
      const std::vector<uint8_t> twin = type == kRoofEdgeNode ? WriteRoofEdge(162, false, true).Bytes()
                                                              : WriteRoofElement(162, false, true).Bytes();
      ExpectTwin(162, type, bigEndian, bytes, twin);
    }
}

TEST_F(RoofConvertersTest, RecordSizesFollowTheSteps) {
  // A format-88 edge with 2 edges ends at 178 + 2 x 58 bytes; one of 111 with
  // n edges grows by 52 + 16n, then by 12.
  Handle h = HandleOfBytes(WriteRoofEdge(88, false, false).Bytes());
  ASSERT_EQ(Convert(88, kRoofEdgeNode, false, &h), 0);
  EXPECT_EQ(GetHandleSize(h), 294);
  DisposeHandle(h);
  h = HandleOfBytes(WriteRoofEdge(111, false, false).Bytes());
  EXPECT_EQ(GetHandleSize(h), 114 + 42 * kEdges);
  ASSERT_EQ(Convert(111, kRoofEdgeNode, false, &h), 0);
  EXPECT_EQ(GetHandleSize(h), 114 + 42 * kEdges + 52 + 16 * kEdges + 12);
  DisposeHandle(h);
}

TEST_F(RoofConvertersTest, CountsBelowOneGiveNoEntriesAndCountsPastTheRecordAreRefused) {
  for (int16_t count : {int16_t(0), int16_t(-3)}) {
    TLaidOutRecord edge(64, false);
    Header(edge, 88, kRoofEdgeNode, true);
    edge.I16(62, count);
    Handle h = HandleOfBytes(edge.Bytes());
    ASSERT_EQ(Convert(88, kRoofEdgeNode, false, &h), 0);
    EXPECT_EQ(GetHandleSize(h), kRoofEdgeFixedSize);
    EXPECT_EQ(LoadAt<int16_t>(*h, 124), 0);
    DisposeHandle(h);
  }
  struct Case {
    int type, format;
    long countAt;
  } cases[] = {{kRoofEdgeNode, 88, 62},    {kRoofEdgeNode, 101, 110},   {kRoofEdgeNode, 122, 112},
               {kRoofEdgeNode, 140, 112},  {kRoofElementNode, 88, 50},  {kRoofElementNode, 101, 90},
               {kRoofElementNode, 140, 92}};
  for (const Case& c : cases)
    for (bool bigEndian : {false, true}) {
      TLaidOutRecord r = c.type == kRoofEdgeNode ? WriteRoofEdge(c.format, bigEndian, false)
                                                 : WriteRoofElement(c.format, bigEndian, false);
      r.I16(c.countAt, 40);
      const std::vector<uint8_t> bytes = r.Bytes();
      Handle h = HandleOfBytes(bytes);
      EXPECT_EQ(Convert(c.format, c.type, bigEndian, &h), -50) << c.type << " " << c.format;
      EXPECT_EQ(GetHandleSize(h), long(bytes.size()));
      DisposeHandle(h);
    }
}

TEST_F(RoofConvertersTest, MemoryShortageIsReported) {
  EXPECT_EQ(ConvertWithoutMemory(88, kRoofEdgeNode, WriteRoofEdge(88, false, false).Bytes()), -108);
  EXPECT_EQ(ConvertWithoutMemory(111, kRoofEdgeNode, WriteRoofEdge(111, false, false).Bytes()), -108);
  EXPECT_EQ(ConvertWithoutMemory(88, kRoofElementNode, WriteRoofElement(88, false, false).Bytes()), -108);
}

}  // namespace
