#include "model/filing/convert/SmallNodeConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/FixedPoint.h"
#include "model/filing/convert/SharedOldSteps.h"
#include "model/filing/read/RecordStream.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr double kScale = filingtesting::OldRecordConversionTest::kScale;
using SmallNodeConvertersTest = filingtesting::OldRecordConversionTest;

// Where the body behind the common header starts in each layout.
long BodyAt(int format) { return format <= 88 ? 18 : format <= 140 ? 32 : 40; }

// A field of a body: offset, width (1 for a byte the file keeps as it
// stands, 8 for a double) and value.
struct TField {
  long at;
  int width;
  int32_t value;
};

// A record type whose body is the same in every layout: only its place
// behind the header changes.
struct TMovedBody {
  int type;
  long size;
  std::vector<TField> fields;
  std::vector<int> formats;
};

std::vector<uint8_t> MovedBodyRecord(const TMovedBody& t, int format, bool bigEndian) {
  const long at = BodyAt(format);
  TLaidOutRecord r(at + t.size, bigEndian);
  NodeHeader(r, format, t.type);
  for (const TField& f : t.fields) {
    if (f.width == 1) r.U8(at + f.at, uint8_t(f.value));
    if (f.width == 2) r.I16(at + f.at, int16_t(f.value));
    if (f.width == 4) r.I32(at + f.at, f.value);
    if (f.width == 8) r.F64(at + f.at, f.value);
  }
  return r.Bytes();
}

std::vector<TField> Shorts(long at, int count, int32_t first) {
  std::vector<TField> fields;
  for (int i = 0; i < count; ++i) fields.push_back({at + 2 * i, 2, first + i});
  return fields;
}

std::vector<TField> Bytes(long at, int count) {
  std::vector<TField> fields;
  for (int i = 0; i < count; ++i) fields.push_back({at + i, 1, 0x40 + i % 64});
  return fields;
}

std::vector<TField> Join(std::vector<TField> a, const std::vector<TField>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<int> kAll = {40, 46, 61, 88, 101, 111, 122, 140, 146, 147, 153, 162};
const std::vector<int> kFrom88 = {88, 101, 122, 140, 146, 147, 153, 162};
const std::vector<int> kFrom140 = {101, 140, 146, 147, 153, 162};

TEST_F(SmallNodeConvertersTest, RecordsWhoseBodyOnlyMovesBecomeTheirCurrentTwins) {
  const TMovedBody types[] = {
      {0, 4, {{0, 4, 0x01020304}}, kAll},
      // A length of 4, a 32-bit value and 4 bytes.
      {49, 10, Join({{0, 2, 4}, {2, 4, 0x0A0B0C0D}}, Bytes(6, 4)), kFrom88},
      {59, 78, Bytes(0, 78), kAll},
      // A count of 2 and its three values.
      {61, 8, Join({{0, 2, 2}}, Shorts(2, 3, 7)), kAll},
      // A count of 1 and one entry of 16 bytes the file keeps as they are.
      {62, 18, Join({{0, 2, 1}}, Bytes(2, 16)), kAll},
      {74, 264, Join(Join({{0, 2, 1}}, Shorts(2, 2, 300)), Bytes(6, 258)), kAll},
      {80, 1536, Shorts(0, 768, 1000), kAll},
      {115, 2, {{0, 2, 0x1234}}, kFrom140},
      {123, 0, {}, kFrom140},
      // A 16-bit value, four bytes, five doubles and a 32-bit value.
      {126, 50,
       Join(Join({{0, 2, -5}}, Bytes(2, 4)), {{6, 8, 1}, {14, 8, 2}, {22, 8, 3}, {30, 8, 4}, {38, 8, 5}, {46, 4, -6}}),
       kFrom140},
      {128, 0, {}, kAll},
  };
  for (const TMovedBody& t : types) {
    TLaidOutRecord twin(1, false);
    twin.Bytes() = MovedBodyRecord(t, 162, false);
    for (int format : t.formats)
      for (bool bigEndian : {false, true}) {
        TwinNodeHeader(twin, format, t.type);
        ExpectTwin(format, t.type, bigEndian, MovedBodyRecord(t, format, bigEndian), twin.Bytes());
      }
  }
}

TEST_F(SmallNodeConvertersTest, AnEndOfListNodeOf61InTheOtherOrderKeepsItsOwner) {
  const TMovedBody end{0, 4, {{0, 4, 0x01020304}}, {61}};
  Handle h = HandleOfBytes(MovedBodyRecord(end, 61, true));
  ASSERT_EQ(Convert(61, kEndNode, true, &h), 0);
  EXPECT_EQ(GetHandleSize(h), 44);
  EXPECT_EQ(LoadAt<int32_t>(*h, 40), 0x01020304);
  DisposeHandle(h);
}

// A 2D locus at (10, 20) old units with the value -3 of the graphic header.
std::vector<uint8_t> LocusRecord(int format, bool bigEndian) {
  const filingtesting::Era era = filingtesting::EraOf(format);
  const long sizes[4] = {34, 58, 60, 72};
  TLaidOutRecord r(sizes[int(era)], bigEndian);
  Header(r, format, kLocusNode, false);
  if (era == filingtesting::Era::k88) {
    r.I32(26, 10);
    r.I32(30, 20);
    return r.Bytes();
  }
  const long at = era == filingtesting::Era::k101 ? 42 : era == filingtesting::Era::k140 ? 44 : 56;
  r.F64(at, 10 * kScale);
  r.F64(at + 8, 20 * kScale);
  return r.Bytes();
}

TEST_F(SmallNodeConvertersTest, LociOfEveryFormatValueBecomeTheirCurrentTwins) {
  TLaidOutRecord twin(1, false);
  twin.Bytes() = LocusRecord(162, false);
  for (int format : {46, 61, 88, 101, 111, 140, 146, 162})
    for (bool bigEndian : {false, true}) {
      TwinHeader(twin, format, kLocusNode, false);
      ExpectTwin(format, kLocusNode, bigEndian, LocusRecord(format, bigEndian), twin.Bytes());
    }
}

// A grid of 2 × 1 3D points, (10, 20, 30) and (40, 50, 60) old units, with
// the header's value -3 and a 16-bit value the file keeps as it stands.
void GridFields(TLaidOutRecord& r, int format) {
  const filingtesting::Era era = filingtesting::EraOf(format);
  const long valueAt = era == filingtesting::Era::k88    ? 24
                       : era == filingtesting::Era::k101 ? 38
                       : era == filingtesting::Era::k140 ? 42
                                                        : 54;
  if (era == filingtesting::Era::k140) r.I32(40, 0);
  if (era == filingtesting::Era::kCurrent) r.I32(52, 0);
  const long at = valueAt + (era == filingtesting::Era::k88 ? 2 : 4);
  if (era == filingtesting::Era::k88)
    r.I16(valueAt, -3);
  else
    r.I32(valueAt, -3);
  r.U8(at, 9);
  r.I16(at + 2, 2);
  r.I16(at + 4, 1);
  for (int i = 0; i < 6; ++i) {
    if (era == filingtesting::Era::k88)
      r.I32(at + 6 + 4 * i, 10 * (i + 1));
    else
      r.F64(at + 6 + 8 * i, 10 * (i + 1) * kScale);
  }
}

std::vector<uint8_t> GridRecord(int format, bool bigEndian) {
  const long sizes[4] = {56, 96, 100, 112};
  TLaidOutRecord r(sizes[int(filingtesting::EraOf(format))], bigEndian);
  Header(r, format, 42, false);
  GridFields(r, format);
  return r.Bytes();
}

TEST_F(SmallNodeConvertersTest, GridsOfPointsOfEveryFormatValueBecomeTheirCurrentTwins) {
  TLaidOutRecord twin(1, false);
  twin.Bytes() = GridRecord(162, false);
  for (int format : {46, 61, 88, 101, 111, 140, 146, 162})
    for (bool bigEndian : {false, true}) {
      TwinHeader(twin, format, 42, false);
      GridFields(twin, 162);
      ExpectTwin(format, 42, bigEndian, GridRecord(format, bigEndian), twin.Bytes());
    }
}

// A record (node type 48): the values 7 and -9 of layouts 61 and 88 (46
// and 40 lack the second), then values the file keeps as they are.
std::vector<uint8_t> RecordNode(int format, bool bigEndian) {
  const long at = BodyAt(format);
  const long size = format <= 46 ? 24 : format <= 88 ? 26 : at + 10;
  TLaidOutRecord r(size, bigEndian);
  NodeHeader(r, format, 48);
  if (format <= 46) {
    r.I16(18, 7);
  } else if (format <= 88) {
    r.I16(18, 7);
    r.I16(20, -9);
  } else {
    r.I32(at, 7);
    r.I16(at + 4, -9);
  }
  for (int i = 0; i < 4; ++i) r.U8(size - 4 + i, uint8_t(0x61 + i));
  return r.Bytes();
}

TEST_F(SmallNodeConvertersTest, RecordsOfFormat40EndAsThoseOf46) {
  std::vector<uint8_t> of40, of46;
  for (int format : {40, 46}) {
    Handle h = HandleOfBytes(RecordNode(format, true));
    ASSERT_EQ(Convert(format, 48, true, &h), 0);
    (format == 40 ? of40 : of46) = BytesOfHandle(h);
    DisposeHandle(h);
  }
  EXPECT_EQ(FirstDifference(of40, of46), "");
  EXPECT_EQ(LoadAt<int32_t>(of46.data(), 40), 7);
  Handle h = HandleOfBytes(RecordNode(88, true));
  ASSERT_EQ(Convert(88, 48, true, &h), 0);
  EXPECT_EQ(LoadAt<int32_t>(*h, 40), 7);
  EXPECT_EQ(LoadAt<int16_t>(*h, 44), -9);
  DisposeHandle(h);
}

// A constraint: 3, 4, a reference (-1 for none in layout 101), 5, 6, 7,
// the value `first`, four bytes and the real 2.5. The current layout moves
// 6 and 7 behind new fields and keeps in byte 57 whether `first` is
// negative.
std::vector<uint8_t> ConstraintRecord(int format, bool bigEndian, int32_t first) {
  const bool current = format >= 153;
  const long at = BodyAt(format);
  TLaidOutRecord r(current ? 80 : at + 30, bigEndian);
  NodeHeader(r, format, kConstraintRecordNode);
  r.I16(at, 3);
  r.I16(at + 2, 4);
  r.I32(at + 4, format == 101 ? -1 : 0);
  r.I16(at + 8, 5);
  const long moved = current ? 20 : 10;  // 6 and 7, and what follows them
  r.I16(at + moved, 6);
  r.I16(at + moved + 2, 7);
  r.I32(at + moved + 4, first);
  for (int i = 0; i < 4; ++i) r.U8(at + moved + 8 + i, uint8_t(0x51 + i));
  r.F64(at + moved + 12, 2.5);
  if (current) r.U8(57, first < 0 ? 1 : 0);
  return r.Bytes();
}

TEST_F(SmallNodeConvertersTest, ConstraintsOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int32_t first : {-8, 8})
    for (int format : {101, 140, 146, 147, 153, 162})
      for (bool bigEndian : {false, true}) {
        TLaidOutRecord twin(1, false);
        twin.Bytes() = ConstraintRecord(162, false, first);
        TwinNodeHeader(twin, format, kConstraintRecordNode);
        ExpectTwin(format, kConstraintRecordNode, bigEndian, ConstraintRecord(format, bigEndian, first),
                   twin.Bytes());
      }
}

TEST_F(SmallNodeConvertersTest, RenderDataAndMarkerRecordsOf140) {
  // Render data with a negative count keeps it and no entries.
  TLaidOutRecord data(34, true);
  NodeHeader(data, 140, kKeyedAssociationNode);
  data.I16(32, -2);
  Handle h = HandleOfBytes(data.Bytes());
  ASSERT_EQ(Convert(140, kKeyedAssociationNode, true, &h), 0);
  EXPECT_EQ(GetHandleSize(h), 42);
  EXPECT_EQ(LoadAt<int16_t>(*h, 40), -2);
  DisposeHandle(h);
  // Two entries move to 42.
  TLaidOutRecord two(50, true);
  NodeHeader(two, 140, kKeyedAssociationNode);
  two.I16(32, 2);
  for (int i = 0; i < 2; ++i) {
    two.I16(34 + 8 * i, int16_t(10 + i));
    two.I16(36 + 8 * i, int16_t(20 + i));
    two.I32(38 + 8 * i, 30 + i);
  }
  h = HandleOfBytes(two.Bytes());
  ASSERT_EQ(Convert(140, kKeyedAssociationNode, true, &h), 0);
  EXPECT_EQ(GetHandleSize(h), 58);
  EXPECT_EQ(LoadAt<int16_t>(*h, 50), 11);
  EXPECT_EQ(LoadAt<int32_t>(*h, 54), 31);
  DisposeHandle(h);
  // Markers from the old descriptions at 32 and 40.
  TLaidOutRecord markers(48, false);
  NodeHeader(markers, 140, kMarkerRecordNode);
  for (int i = 0; i < 4; ++i) markers.I32(32 + 4 * i, 3 + i);
  h = HandleOfBytes(markers.Bytes());
  ASSERT_EQ(Convert(140, kMarkerRecordNode, false, &h), 0);
  ASSERT_EQ(GetHandleSize(h), 60);
  unsigned char want[10];
  MarkerFromOldStyle(want, 3, 4);
  EXPECT_EQ(std::memcmp(*h + 40, want, 10), 0);
  MarkerFromOldStyle(want, 5, 6);
  EXPECT_EQ(std::memcmp(*h + 50, want, 10), 0);
  DisposeHandle(h);
}

TEST_F(SmallNodeConvertersTest, OldRecordsWithTheirOwnFieldsConvertInBothOrdersAlike) {
  // Node types 58, 77, 93 and 97 and 45 of layout 88: each field by its own
  // rule; both byte orders give the same record.
  struct Case {
    int type;
    long size;
    std::vector<TField> fields;
  } cases[] = {
      {58, 22, {{18, 2, -4}, {20, 2, 9}}},
      {97, 36, {{18, 2, 1}, {20, 2, 2}, {22, 2, 3}, {24, 4, -7}}},
      {45, 40, {{18, 4, 5}, {22, 4, 50}, {26, 4, -5}, {30, 4, 10}, {34, 1, 0x77}}},
      {77, 102, {{50, 4, 100}, {54, 4, 200}, {58, 4, 300}, {62, 4, kFractOne}, {98, 4, -3}}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> results[2];
    for (bool bigEndian : {false, true}) {
      TLaidOutRecord r(c.size, bigEndian);
      NodeHeader(r, 88, c.type);
      for (const TField& f : c.fields) {
        if (f.width == 1) r.U8(f.at, uint8_t(f.value));
        if (f.width == 2) r.I16(f.at, int16_t(f.value));
        if (f.width == 4) r.I32(f.at, f.value);
      }
      Handle h = HandleOfBytes(r.Bytes());
      ASSERT_EQ(Convert(88, c.type, bigEndian, &h), 0) << c.type;
      results[bigEndian] = BytesOfHandle(h);
      DisposeHandle(h);
    }
    EXPECT_EQ(FirstDifference(results[1], results[0]), "") << c.type;
  }
  // The fields where they land.
  TLaidOutRecord r(22, true);
  NodeHeader(r, 88, 58);
  r.I16(18, -4);
  r.I16(20, 9);
  Handle h = HandleOfBytes(r.Bytes());
  ASSERT_EQ(Convert(88, 58, true, &h), 0);
  EXPECT_EQ(GetHandleSize(h), 46);
  EXPECT_EQ(LoadAt<int32_t>(*h, 40), -4);
  EXPECT_EQ(LoadAt<int16_t>(*h, 44), 9);
  DisposeHandle(h);
  TLaidOutRecord rect(40, false);
  NodeHeader(rect, 88, 45);
  const int32_t old[4] = {5, 50, -5, 10};
  for (int i = 0; i < 4; ++i) rect.I32(18 + 4 * i, old[i]);
  rect.U8(34, 0x77);
  h = HandleOfBytes(rect.Bytes());
  ASSERT_EQ(Convert(88, 45, false, &h), 0);
  EXPECT_EQ(GetHandleSize(h), 78);
  EXPECT_EQ(LoadAt<double>(*h, 40), 5.0);   // top: the larger
  EXPECT_EQ(LoadAt<double>(*h, 48), 10.0);  // left: the smaller
  EXPECT_EQ(LoadAt<double>(*h, 56), -5.0);
  EXPECT_EQ(LoadAt<double>(*h, 64), 50.0);
  EXPECT_EQ((*h)[72], 0x77);
  DisposeHandle(h);
  TLaidOutRecord transform(102, false);
  NodeHeader(transform, 88, 77);
  transform.I32(50, 100);
  transform.I32(62, kFractOne);
  transform.I32(98, -3);
  h = HandleOfBytes(transform.Bytes());
  ASSERT_EQ(Convert(88, 77, false, &h), 0);
  EXPECT_EQ(GetHandleSize(h), 172);
  EXPECT_EQ(LoadAt<double>(*h, 72), 100 * kScale);
  EXPECT_EQ(LoadAt<double>(*h, 96), 1.0);
  EXPECT_EQ(LoadAt<int32_t>(*h, 168), -3);
  DisposeHandle(h);
}

TEST_F(SmallNodeConvertersTest, DamagedCountsAndLengthsAndMemoryShortageAreReported) {
  struct Case {
    int type, format;
    long size;
    std::vector<TField> fields;
  } cases[] = {
      {49, 88, 30, {{18, 2, 20}}},   // a length beyond the record
      {49, 88, 30, {{18, 2, -1}}},   // a negative length
      {61, 88, 26, {{18, 2, 5}}},    // more values than the record holds
      {62, 88, 36, {{18, 2, -1}}},
      {124, 140, 40, {{32, 2, 3}}},
      {0, 88, 21, {}},
      {110, 162, 79, {}},
      {125, 140, 47, {}},
  };
  for (const Case& c : cases)
    for (bool bigEndian : {false, true}) {
      TLaidOutRecord r(c.size, bigEndian);
      NodeHeader(r, c.format, c.type);
      for (const TField& f : c.fields) r.I16(f.at, int16_t(f.value));
      Handle h = HandleOfBytes(r.Bytes());
      EXPECT_EQ(Convert(c.format, c.type, bigEndian, &h), -50) << c.type << " @" << c.format;
      EXPECT_EQ(BytesOfHandle(h), r.Bytes()) << c.type;
      DisposeHandle(h);
    }
  const TMovedBody counted{61, 8, Join({{0, 2, 2}}, Shorts(2, 3, 7)), {}};
  for (int format : {88, 140})
    EXPECT_EQ(ConvertWithoutMemory(format, 61, MovedBodyRecord(counted, format, false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(88, 77, std::vector<uint8_t>(102, 0)), -108);
}

// A record of node type 117: values at 552, 556, 566 and 600 of the layout
// of 111 (602 from 140 on, where the flag byte at 568 came in) and 0x55 at
// 568 (570 from 140 on).
std::vector<uint8_t> Type117Record(int format, bool bigEndian, bool flagByte) {
  const long shift = format >= 146 ? 8 : 0;
  const long grown = flagByte ? 2 : 0;
  TLaidOutRecord r(636 + grown + shift, bigEndian);
  NodeHeader(r, format, 117);
  r.I16(552 + shift, 5);
  r.I32(556 + shift, 6);
  r.I16(566 + shift, 7);
  if (flagByte) r.U8(568 + shift, 1);
  r.U8(568 + grown + shift, 0x55);
  r.I32(600 + grown + shift, 8);
  r.I32(612 + grown + shift, 9);
  return r.Bytes();
}

TEST_F(SmallNodeConvertersTest, RecordsOfType117GainTheirFlagByteAlsoFromVersion12) {
  TLaidOutRecord twin(1, false);
  twin.Bytes() = Type117Record(162, false, true);
  struct Case {
    int format;
    bool flagByte;
    int16_t version;
  } cases[] = {{111, false, 11}, {122, false, 11}, {140, true, 11}, {140, false, 12}, {146, true, 13}, {162, true, 14}};
  for (const Case& c : cases)
    for (bool bigEndian : {false, true}) {
      gFileProgramVersion[0] = c.version;
      TwinNodeHeader(twin, c.format, 117);
      ExpectTwin(c.format, 117, bigEndian, Type117Record(c.format, bigEndian, c.flagByte), twin.Bytes());
    }
  gFileProgramVersion[0] = 0;
}

// A pattern table of layout 122: patterns for indices 1 and 40 (beyond the
// table, ignored), 8 bytes each at 20 of their pixel map block, whose
// picture lies outside it; then the entry that ends the list.
std::vector<uint8_t> PatternList(bool bigEndian) {
  TLaidOutRecord r(32 + 2 * 46 + 6, bigEndian);
  NodeHeader(r, 122, 79);
  for (int k = 0; k < 2; ++k) {
    const long at = 32 + 46 * k;
    r.I16(at, int16_t(k == 0 ? 1 : 40));
    r.I32(at + 2, 40);
    r.U32(at + 8, 0x7FFFFFF0);  // the picture's offset
    for (int i = 0; i < 8; ++i) r.U8(at + 26 + i, uint8_t(0x11 * (i + 1) + k));
  }
  r.I16(32 + 92, 2);
  r.I32(32 + 94, 0);
  return r.Bytes();
}

TEST_F(SmallNodeConvertersTest, PatternListsBecomeTablesOfThirtySixPatterns) {
  SmallNodeHooks().defaultPattern = [](int16_t index, unsigned char out[8]) { std::memset(out, index, 8); };
  std::vector<uint8_t> results[2];
  for (bool bigEndian : {false, true}) {
    Handle h = HandleOfBytes(PatternList(bigEndian));
    ASSERT_EQ(Convert(122, 79, bigEndian, &h), 0);
    results[bigEndian] = BytesOfHandle(h);
    DisposeHandle(h);
  }
  SmallNodeHooks().defaultPattern = nullptr;
  EXPECT_EQ(FirstDifference(results[1], results[0]), "");
  const std::vector<uint8_t>& b = results[0];
  ASSERT_EQ(b.size(), size_t(40 + kPatternTableSize));
  EXPECT_EQ(LoadAt<int32_t>(b.data(), 14), -2);
  EXPECT_EQ(b[40], 0);           // pattern 0 as the default table has it
  EXPECT_EQ(b[48], 0x11);        // pattern 1 from the list
  EXPECT_EQ(b[55], 0x88);
  EXPECT_EQ(b[40 + 8 * 35], 35);  // the last default pattern
  // A length past the record is damage.
  std::vector<uint8_t> bytes = PatternList(false);
  StoreAt<int32_t>(bytes.data(), 34, 400);
  Handle h = HandleOfBytes(bytes);
  EXPECT_EQ(Convert(122, 79, false, &h), -50);
  EXPECT_EQ(BytesOfHandle(h), bytes);
  DisposeHandle(h);
}

}  // namespace
