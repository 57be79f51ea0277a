#include "model/filing/convert/DocumentTableConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/testing/ConverterFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using filingtesting::BytesOfHandle;
using filingtesting::HandleOfBytes;
using filingtesting::NodeHeader;
using filingtesting::TLaidOutRecord;
using filingtesting::TwinNodeHeader;

namespace {

const int kEveryFormat[] = {46, 61, 88, 101, 111, 122, 140, 146, 147, 153, 162};

// ---- Record format: two descriptors ----

constexpr int16_t kDescriptors = 2;

// Offsets of the fields of a record format's head in a layout; -1 for a
// field the layout does not have.
struct FormatLayout {
  long count, a, x, b, c, d, first;
};

FormatLayout FormatLayoutOf(int layout) {
  if (layout <= 46) return {18, -1, 20, -1, -1, -1, 24};
  if (layout <= 61) return {18, 20, 22, -1, -1, -1, 26};
  if (layout <= 88) return {18, 20, 22, 26, 27, 28, 30};
  if (layout <= 140) return {32, 34, 36, 40, 41, 42, 44};
  return {40, 42, 44, 48, 49, 50, 52};
}

// The record in `layout`; `fieldsOf` names the layout whose fields hold
// values (an older file's fields that later layouts add stay 0).
void WriteRecordFormat(TLaidOutRecord& r, int layout, int fieldsOf) {
  const FormatLayout at = FormatLayoutOf(layout);
  const FormatLayout has = FormatLayoutOf(fieldsOf);
  r.I16(at.count, kDescriptors);
  if (has.a >= 0) r.I16(at.a, 301);
  r.I32(at.x, 70000);
  if (has.b >= 0) {
    r.U8(at.b, 7);
    r.U8(at.c, 9);
    r.I16(at.d, -3);
  }
  for (int i = 0; i < kDescriptors; ++i) {
    const long e = at.first + 28 * i;
    r.I16(e, int16_t(10 + i));
    r.I16(e + 2, int16_t(20 + i));
    for (long k = 4; k < 28; ++k) r.U8(e + k, uint8_t(30 * i + k));
  }
}

std::vector<uint8_t> RecordFormat(int format, bool bigEndian) {
  TLaidOutRecord r(FormatLayoutOf(format).first + 28 * kDescriptors, bigEndian);
  NodeHeader(r, format, kRecordFormatNode);
  WriteRecordFormat(r, format, format);
  return r.Bytes();
}

std::vector<uint8_t> RecordFormatTwin(int format) {
  TLaidOutRecord r(52 + 28 * kDescriptors, false);
  TwinNodeHeader(r, format, kRecordFormatNode);
  WriteRecordFormat(r, 162, format);
  return r.Bytes();
}

// ---- Reference-number table: n = 2, three entries ----

constexpr int32_t kHighestIndex = 2;

uint32_t EntryWord(int i) { return 0x01020304u * uint32_t(i + 1); }

// Entries of layouts before 153 are kept as stored; from 153 on the flag
// word after each object word is swapped.
void WriteReferenceTable(TLaidOutRecord& r, int layout, bool flags) {
  const bool wide = layout >= 153;
  const long countAt = layout <= 88 ? 18 : layout <= 140 ? 32 : 40;
  const long first = layout <= 88 ? 20 : layout <= 140 ? 36 : 44;
  if (layout <= 88)
    r.I16(countAt, int16_t(kHighestIndex));
  else
    r.I32(countAt, kHighestIndex);
  for (int i = 0; i <= kHighestIndex; ++i) {
    const long e = first + (wide ? 8 : 4) * i;
    r.U32(e, EntryWord(i), false);
    if (wide && flags) r.U32(e + 4, uint32_t(0x11 + i));
  }
}

long ReferenceTableSize(int layout) {
  const long entries = kHighestIndex + 1;
  return layout <= 88 ? 20 + 4 * entries : layout <= 140 ? 36 + 4 * entries : layout <= 147 ? 44 + 4 * entries
                                                                                               : 44 + 8 * entries;
}

std::vector<uint8_t> ReferenceTable(int format, bool bigEndian) {
  TLaidOutRecord r(ReferenceTableSize(format), bigEndian);
  NodeHeader(r, format, kReferenceTableNode);
  WriteReferenceTable(r, format, true);
  return r.Bytes();
}

std::vector<uint8_t> ReferenceTableTwin(int format) {
  TLaidOutRecord r(ReferenceTableSize(162), false);
  TwinNodeHeader(r, format, kReferenceTableNode);
  WriteReferenceTable(r, 162, format >= 153);
  return r.Bytes();
}

using DocumentTableConverters = filingtesting::OldRecordConversionTest;

TEST_F(DocumentTableConverters, RecordFormatsOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : kEveryFormat)
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kRecordFormatNode, bigEndian, RecordFormat(format, bigEndian), RecordFormatTwin(format));
}

TEST_F(DocumentTableConverters, ARecordFormatOf61WithTheSizeOf46GetsBothInsertions) {
  for (bool bigEndian : {false, true})
    ExpectTwin(61, kRecordFormatNode, bigEndian, RecordFormat(46, bigEndian), RecordFormatTwin(46));
}

TEST_F(DocumentTableConverters, TheStepFrom140ClearsTheHighBitOfTheHeaderWord) {
  std::vector<uint8_t> bytes = RecordFormat(140, false);
  StoreAt<uint16_t>(bytes.data(), 18, 0x8100);
  Handle h = HandleOfBytes(bytes);
  ASSERT_EQ(Convert(140, kRecordFormatNode, false, &h), 0);
  EXPECT_EQ(LoadAt<uint16_t>(*h, 18), 0x0100);
  DisposeHandle(h);
}

TEST_F(DocumentTableConverters, ReferenceTablesOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : kEveryFormat)
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kReferenceTableNode, bigEndian, ReferenceTable(format, bigEndian),
                 ReferenceTableTwin(format));
}

TEST_F(DocumentTableConverters, AReferenceTableWithANegativeCountHasNoEntries) {
  for (int format : {88, 140, 146}) {
    SCOPED_TRACE(format);
    TLaidOutRecord r(format <= 88 ? 20 : format <= 140 ? 36 : 44, false);
    NodeHeader(r, format, kReferenceTableNode);
    if (format <= 88)
      r.I16(18, -1);
    else
      r.I32(format <= 140 ? 32 : 40, -1);
    Handle h = HandleOfBytes(r.Bytes());
    ASSERT_EQ(Convert(format, kReferenceTableNode, false, &h), 0);
    EXPECT_EQ(GetHandleSize(h), 44);
    EXPECT_EQ(LoadAt<int32_t>(*h, 40), -1);
    DisposeHandle(h);
  }
}

TEST_F(DocumentTableConverters, DamagedTablesAreRefusedUnchanged) {
  struct Case {
    int type, format;
    long countAt;
    int width;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {kRecordFormatNode, 46, 18, 2, RecordFormat(46, false)},
      {kRecordFormatNode, 88, 18, 2, RecordFormat(88, false)},
      {kRecordFormatNode, 140, 32, 2, RecordFormat(140, false)},
      {kRecordFormatNode, 162, 40, 2, RecordFormat(162, false)},
      {kReferenceTableNode, 88, 18, 2, ReferenceTable(88, false)},
      {kReferenceTableNode, 140, 32, 4, ReferenceTable(140, false)},
      {kReferenceTableNode, 146, 40, 4, ReferenceTable(146, false)},
      {kReferenceTableNode, 153, 40, 4, ReferenceTable(153, false)},
  };
  for (Case& c : cases)
    for (int32_t count : {40, 0x7FFFFFFF, -5}) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " format " << c.format << " count " << count);
      std::vector<uint8_t> bytes = c.bytes;
      const int32_t stored = c.width == 2 ? int32_t(int16_t(count)) : count;
      if (c.width == 2)
        StoreAt<int16_t>(bytes.data(), c.countAt, int16_t(stored));
      else
        StoreAt<int32_t>(bytes.data(), c.countAt, stored);
      // A negative count is a record format's fault only; a reference
      // table with one has no entries.
      if (stored < 0 && c.type == kReferenceTableNode) continue;
      Handle h = HandleOfBytes(bytes);
      EXPECT_EQ(Convert(c.format, c.type, false, &h), -50);
      EXPECT_EQ(BytesOfHandle(h), bytes);
      DisposeHandle(h);
    }
  // Too short to hold its count.
  for (int type : {kRecordFormatNode, kReferenceTableNode}) {
    const std::vector<uint8_t> bytes(30, 0);
    Handle h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(140, type, false, &h), -50);
    EXPECT_EQ(BytesOfHandle(h), bytes);
    DisposeHandle(h);
  }
}

TEST_F(DocumentTableConverters, ConversionsWithoutMemoryAnswerMinus108) {
  EXPECT_EQ(ConvertWithoutMemory(88, kRecordFormatNode, RecordFormat(88, false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(88, kReferenceTableNode, ReferenceTable(88, false)), -108);
}

}  // namespace
