#include "model/filing/convert/DocumentTableConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/undo/NameTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
  NodeHeader(r, format, kRefTableNode);
  WriteReferenceTable(r, format, true);
  return r.Bytes();
}

std::vector<uint8_t> ReferenceTableTwin(int format) {
  TLaidOutRecord r(ReferenceTableSize(162), false);
  TwinNodeHeader(r, format, kRefTableNode);
  WriteReferenceTable(r, 162, format >= 153);
  return r.Bytes();
}

// ---- Name table ----

struct NameEntry {
  int16_t ref;
  const char* name;
};

// An empty first entry and two names, in order.
const std::vector<NameEntry> kNames = {{0, ""}, {5, "Door"}, {9, "Wall"}};

struct NameLayout {
  long count, first, stride;
};

NameLayout NameLayoutOf(int layout) {
  if (layout <= 88) return {18, 20, 24};
  if (layout <= 140) return {32, 36, 68};
  if (layout <= 147) return {40, 44, 68};
  return {48, 52, 68};
}

std::vector<uint8_t> NameTable(int format, bool bigEndian, const std::vector<NameEntry>& names = kNames) {
  const NameLayout at = NameLayoutOf(format);
  TLaidOutRecord r(at.first + at.stride * long(names.size()), bigEndian);
  NodeHeader(r, format, kNameTableNode);
  if (format <= 88)
    r.I16(at.count, int16_t(names.size() - 1));
  else
    r.I32(at.count, int32_t(names.size() - 1));
  if (format >= 153) r.U8(40, 1);
  for (size_t i = 0; i < names.size(); ++i) {
    const long e = at.first + at.stride * long(i);
    if (format <= 88)
      r.I16(e, names[i].ref);
    else
      r.I32(e, names[i].ref);
    r.Text(e + (format <= 88 ? 2 : 4), names[i].name);
  }
  return r.Bytes();
}

std::vector<uint8_t> NameTableTwin(int format, const std::vector<NameEntry>& names = kNames) {
  std::vector<uint8_t> bytes = NameTable(162, false, names);
  TLaidOutRecord header(40, false);
  TwinNodeHeader(header, format, kNameTableNode);
  std::copy(header.Bytes().begin(), header.Bytes().end(), bytes.begin());
  return bytes;
}

// ---- Hatch definition: two entries ----

constexpr int16_t kHatchEntries = 2;

// Layouts 61 and 88: head from 18, entries of 74 bytes from 24.
void WriteOldHatch(TLaidOutRecord& r, int format, uint8_t flags) {
  r.U8(18, 4);
  r.U8(19, flags);
  r.I16(20, 77);
  r.I16(22, kHatchEntries);
  for (int i = 0; i < kHatchEntries; ++i) {
    const long e = 24 + 74 * i;
    for (int k = 0; k < 7; ++k) {
      const double v = 1.5 + k + 10 * i;
      if (format <= 61)
        r.Ext80(e + 10 * k, v);
      else
        r.F64(e + 10 * k, v);
    }
    r.U8(e + 70, uint8_t(3 + i));
    r.U8(e + 71, 1);
    r.I16(e + 72, 99);  // dropped by the conversion
  }
}

// Layouts from 101 on: entries of 60 bytes.
void WriteNewHatch(TLaidOutRecord& r, int layout, uint8_t flags) {
  const bool current = layout >= 146;
  const long first = current ? 48 : 38;
  if (current) {
    r.U8(41, flags);
    r.I16(42, 77);
    r.I16(44, kHatchEntries);
    r.I16(46, 4);
  } else {
    r.U8(32, 4);
    r.U8(33, flags);
    r.I16(34, 77);
    r.I16(36, kHatchEntries);
  }
  for (int i = 0; i < kHatchEntries; ++i) {
    const long e = first + 60 * i;
    for (int k = 0; k < 7; ++k) r.F64(e + 8 * k, 1.5 + k + 10 * i);
    if (current) {
      r.I16(e + 56, int16_t(3 + i));
      r.U8(e + 58, 1);
    } else {
      r.U8(e + 56, uint8_t(3 + i));
      r.U8(e + 57, 1);
    }
  }
}

long HatchSize(int layout) {
  return layout <= 88 ? 24 + 74 * kHatchEntries : layout <= 140 ? 38 + 60 * kHatchEntries : 48 + 60 * kHatchEntries;
}

std::vector<uint8_t> Hatch(int format, bool bigEndian, uint8_t flags = 0x05) {
  TLaidOutRecord r(HatchSize(format), bigEndian);
  NodeHeader(r, format, kHatchNode);
  if (format <= 88)
    WriteOldHatch(r, format, flags);
  else
    WriteNewHatch(r, format, flags);
  return r.Bytes();
}

// The flags of layouts up to 88 lose 0x04 (61) and gain 0x08 (88); only
// 0x01 to 0x08 are kept from 140.
std::vector<uint8_t> HatchTwin(int format, uint8_t flags) {
  TLaidOutRecord r(HatchSize(162), false);
  TwinNodeHeader(r, format, kHatchNode);
  if (format <= 61) flags &= uint8_t(~0x04);
  if (format <= 88) flags |= 0x08;
  if (format <= 140) flags &= 0x0F;
  WriteNewHatch(r, 162, flags);
  return r.Bytes();
}

// ---- Workgroup reference list: two entries ----
//
// Entry 0 holds "abc" in its first slot and two names in its fourth, entry 1
// holds "defgh" in its second. The blocks follow the entries: per entry the
// number of slots, then per slot a length and the block's bytes.

constexpr int16_t kListEntries = 2;

struct ListLayout {
  long count, first, stride, slots;
};

ListLayout ListLayoutOf(int layout) {
  if (layout <= 88) return {18, 20, 28, 4};
  if (layout <= 122) return {32, 34, 28, 4};
  if (layout <= 140) return {32, 34, 94, 70};
  return {40, 52, 112, 70};
}

// A count and the names "Alpha" and "Beta" in fields of `width` bytes.
std::vector<uint8_t> NamesBlock(long width, bool bigEndian) {
  TLaidOutRecord r(2 + 2 * width, bigEndian);
  r.I16(0, 2);
  r.Text(2, "Alpha");
  r.Text(2 + width, "Beta");
  return r.Bytes();
}

std::vector<std::vector<uint8_t>> ListBlocksOf(int entry, long nameWidth, bool bigEndian) {
  if (entry == 0) return {{'a', 'b', 'c'}, {}, {}, NamesBlock(nameWidth, bigEndian)};
  return {{}, {'d', 'e', 'f', 'g', 'h'}, {}, {}};
}

// The entries and head fields of `layout`; `fieldsOf` names the layout whose
// fields hold values (the fields later layouts add stay as the conversion
// sets them).
void WriteList(TLaidOutRecord& r, int layout, int fieldsOf) {
  const ListLayout at = ListLayoutOf(layout);
  r.I16(at.count, kListEntries);
  if (layout >= 146) {
    r.I16(42, 15);
    if (fieldsOf >= 146) {
      r.I32(44, 0x0A0B0C0D);
      r.U8(48, 3);
      r.U8(49, 4);
    }
    r.U8(50, layout == fieldsOf && layout < 153 ? 0 : 1);
  }
  for (int i = 0; i < kListEntries; ++i) {
    const long e = at.first + at.stride * i;
    r.I16(e, int16_t(100 + i));
    r.U8(e + 2, 7);
    if (fieldsOf <= 122 && layout <= 122) r.U8(e + 3, 9);  // cleared by the widening
    if (fieldsOf >= 140) {
      r.U8(e + 3, 1);
      r.U8(e + 4, 2);
      r.U8(e + 5, 3);
      r.Text(e + 6, "Ref");
    }
    r.U32(e + at.slots + 16, 0x01020304u * uint32_t(i + 1));
    r.I32(e + at.slots + 20, -7 - i);
    if (layout >= 146) r.U8(e + 94, 1);
  }
}

std::vector<uint8_t> BlockList(int format, bool bigEndian) {
  const ListLayout at = ListLayoutOf(format);
  const long end = at.first + at.stride * kListEntries;
  TLaidOutRecord r(end, bigEndian);
  NodeHeader(r, format, kBlockListNode);
  WriteList(r, format, format);
  std::vector<uint8_t> bytes = r.Bytes();
  auto word = [&](uint32_t v) {
    TLaidOutRecord w(4, bigEndian);
    w.U32(0, v);
    bytes.insert(bytes.end(), w.Bytes().begin(), w.Bytes().end());
  };
  for (int i = 0; i < kListEntries; ++i) {
    word(4);
    for (const std::vector<uint8_t>& block : ListBlocksOf(i, format <= 88 ? 22 : 64, bigEndian)) {
      word(uint32_t(block.size()));
      bytes.insert(bytes.end(), block.begin(), block.end());
    }
  }
  return bytes;
}

std::vector<uint8_t> BlockListTwin(int format) {
  TLaidOutRecord r(52 + 112 * kListEntries, false);
  TwinNodeHeader(r, format, kBlockListNode);
  WriteList(r, 162, format);
  return r.Bytes();
}

// The handle in a slot of a converted list, and its slots cleared.
Handle TakeListBlock(std::vector<uint8_t>& bytes, int entry, int slot) {
  const long at = 52 + 112 * entry + 70 + 4 * slot;
  const uint32_t id = LoadAt<uint32_t>(bytes.data(), at);
  StoreAt<uint32_t>(bytes.data(), at, 0);
  return id ? HandleFromId(id) : nullptr;
}

using DocumentTableConverters = filingtesting::OldRecordConversionTest;

TEST_F(DocumentTableConverters, BlockListsOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : {61, 88, 101, 111, 122, 140, 146, 147, 153, 162})
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (bigEndian ? " other order" : ""));
      Handle h = HandleOfBytes(BlockList(format, bigEndian));
      ASSERT_EQ(Convert(format, kBlockListNode, bigEndian, &h), 0);
      std::vector<uint8_t> bytes = BytesOfHandle(h);
      for (int i = 0; i < kListEntries; ++i) {
        // Old names widen to 64-byte fields; every block reads in memory order.
        const std::vector<std::vector<uint8_t>> want = ListBlocksOf(i, 64, false);
        for (int slot = 0; slot < 4; ++slot) {
          Handle block = TakeListBlock(bytes, i, slot);
          if (want[size_t(slot)].empty()) {
            EXPECT_EQ(block, nullptr) << "entry " << i << " slot " << slot;
            continue;
          }
          ASSERT_NE(block, nullptr) << "entry " << i << " slot " << slot;
          EXPECT_EQ(BytesOfHandle(block), want[size_t(slot)]) << "entry " << i << " slot " << slot;
          DisposeHandle(block);
        }
      }
      EXPECT_EQ(FirstDifference(bytes, BlockListTwin(format)), "");
      DisposeHandle(h);
    }
}

TEST_F(DocumentTableConverters, DamagedBlockListsAreRefusedUnchanged) {
  struct Case {
    const char* what;
    int format;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  for (int format : {88, 122, 140, 162}) {
    const ListLayout at = ListLayoutOf(format);
    const long end = at.first + at.stride * kListEntries;
    std::vector<uint8_t> good = BlockList(format, false);
    cases.push_back({"ends after its entries", format, std::vector<uint8_t>(good.begin(), good.begin() + end)});
    cases.push_back({"ends inside a block", format, std::vector<uint8_t>(good.begin(), good.end() - 1)});
    std::vector<uint8_t> more = good;
    StoreAt<int16_t>(more.data(), at.count, 40);
    cases.push_back({"counts more entries than it holds", format, more});
    std::vector<uint8_t> slots = good;
    StoreAt<uint32_t>(slots.data(), end, 5);
    cases.push_back({"names five slots", format, slots});
    std::vector<uint8_t> length = good;
    StoreAt<uint32_t>(length.data(), end + 4, 0x7FFFFFFF);
    cases.push_back({"has a block longer than the record", format, length});
  }
  // The fourth block of an old list names more names than it holds.
  std::vector<uint8_t> names = BlockList(88, false);
  const long namesAt = 20 + 28 * kListEntries + 4 + 4 + 3 + 4 + 4 + 4;
  StoreAt<int16_t>(names.data(), namesAt, 3);
  cases.push_back({"lists more old names than its block holds", 88, names});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << ", format " << c.format);
    Handle h = HandleOfBytes(c.bytes);
    EXPECT_EQ(Convert(c.format, kBlockListNode, false, &h), -50);
    EXPECT_EQ(BytesOfHandle(h), c.bytes);
    DisposeHandle(h);
  }
}

TEST_F(DocumentTableConverters, ACurrentListKeepsItsBlocksAsStored) {
  // The names of a current list are not widened, whatever they look like.
  std::vector<uint8_t> bytes = BlockList(162, false);
  const long namesAt = 52 + 112 * kListEntries + 4 + 4 + 3 + 4 + 4;
  StoreAt<uint32_t>(bytes.data(), namesAt, 2);
  bytes.resize(size_t(namesAt + 4));
  bytes.insert(bytes.end(), {0x05, 0x00});
  for (int k = 0; k < 4 + 4 * 4; ++k) bytes.push_back(k == 0 ? 4 : 0);  // entry 1: four empty slots
  Handle h = HandleOfBytes(bytes);
  ASSERT_EQ(Convert(162, kBlockListNode, false, &h), 0);
  std::vector<uint8_t> after = BytesOfHandle(h);
  Handle names = TakeListBlock(after, 0, 3);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(BytesOfHandle(names), std::vector<uint8_t>({0x05, 0x00}));
  for (int i = 0; i < kListEntries; ++i)
    for (int slot = 0; slot < 4; ++slot)
      if (Handle block = TakeListBlock(after, i, slot)) DisposeHandle(block);
  DisposeHandle(names);
  DisposeHandle(h);
}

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
      ExpectTwin(format, kRefTableNode, bigEndian, ReferenceTable(format, bigEndian),
                 ReferenceTableTwin(format));
}

TEST_F(DocumentTableConverters, AReferenceTableWithANegativeCountHasNoEntries) {
  for (int format : {88, 140, 146}) {
    SCOPED_TRACE(format);
    TLaidOutRecord r(format <= 88 ? 20 : format <= 140 ? 36 : 44, false);
    NodeHeader(r, format, kRefTableNode);
    if (format <= 88)
      r.I16(18, -1);
    else
      r.I32(format <= 140 ? 32 : 40, -1);
    Handle h = HandleOfBytes(r.Bytes());
    ASSERT_EQ(Convert(format, kRefTableNode, false, &h), 0);
    EXPECT_EQ(GetHandleSize(h), 44);
    EXPECT_EQ(LoadAt<int32_t>(*h, 40), -1);
    DisposeHandle(h);
  }
}

TEST_F(DocumentTableConverters, NameTablesOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : kEveryFormat)
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kNameTableNode, bigEndian, NameTable(format, bigEndian), NameTableTwin(format));
}

TEST_F(DocumentTableConverters, NameTablesArePutInOrder) {
  struct Case {
    int format;
    std::vector<NameEntry> names, expected;
  } cases[] = {
      // Sorted, the second "Wall" made unique, the numberless "Ghost" removed.
      {88, {{0, ""}, {3, "Wall"}, {0, "Ghost"}, {4, "Wall"}}, {{0, ""}, {3, "Wall"}, {4, "Wall-2"}}},
      {162, {{0, ""}, {7, "Roof"}, {6, "Door"}}, {{0, ""}, {6, "Door"}, {7, "Roof"}}},
      // A name whose length byte claims more than the old field holds is
      // cut to the field's 21 characters.
      {61, {{0, ""}, {2, "ABCDEFGHIJKLMNOPQRSTU"}}, {{0, ""}, {2, "ABCDEFGHIJKLMNOPQRSTU"}}},
  };
  for (Case& c : cases)
    for (bool bigEndian : {false, true}) {
      std::vector<uint8_t> bytes = NameTable(c.format, bigEndian, c.names);
      if (c.format == 61) bytes[20 + 24 + 2] = 200;
      ExpectTwin(c.format, kNameTableNode, bigEndian, bytes, NameTableTwin(c.format, c.expected));
    }
}

TEST_F(DocumentTableConverters, HatchesOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : {61, 88, 101, 111, 122, 140, 146, 147, 153, 162})
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kHatchNode, bigEndian, Hatch(format, bigEndian), HatchTwin(format, 0x05));
}

TEST_F(DocumentTableConverters, AHatchOf140KeepsOnlyTheLowFourFlags) {
  for (bool bigEndian : {false, true})
    ExpectTwin(140, kHatchNode, bigEndian, Hatch(140, bigEndian, 0xFF), HatchTwin(140, 0xFF));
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
      {kRefTableNode, 88, 18, 2, ReferenceTable(88, false)},
      {kRefTableNode, 140, 32, 4, ReferenceTable(140, false)},
      {kRefTableNode, 146, 40, 4, ReferenceTable(146, false)},
      {kRefTableNode, 153, 40, 4, ReferenceTable(153, false)},
      {kNameTableNode, 88, 18, 2, NameTable(88, false)},
      {kNameTableNode, 140, 32, 4, NameTable(140, false)},
      {kNameTableNode, 147, 40, 4, NameTable(147, false)},
      {kNameTableNode, 162, 48, 4, NameTable(162, false)},
      {kHatchNode, 88, 22, 2, Hatch(88, false)},
      {kHatchNode, 140, 36, 2, Hatch(140, false)},
      {kHatchNode, 162, 44, 2, Hatch(162, false)},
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
      // A negative count is a record format's fault only; a table of
      // entries with one has none.
      if (stored < 0 && c.type != kRecordFormatNode) continue;
      Handle h = HandleOfBytes(bytes);
      EXPECT_EQ(Convert(c.format, c.type, false, &h), -50);
      EXPECT_EQ(BytesOfHandle(h), bytes);
      DisposeHandle(h);
    }
  // Too short to hold its count.
  for (int type : {kRecordFormatNode, kRefTableNode, kNameTableNode, kHatchNode}) {
    const std::vector<uint8_t> bytes(30, 0);
    Handle h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(140, type, false, &h), -50);
    EXPECT_EQ(BytesOfHandle(h), bytes);
    DisposeHandle(h);
  }
}

TEST_F(DocumentTableConverters, ConversionsWithoutMemoryAnswerMinus108) {
  EXPECT_EQ(ConvertWithoutMemory(88, kRecordFormatNode, RecordFormat(88, false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(88, kRefTableNode, ReferenceTable(88, false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(88, kNameTableNode, NameTable(88, false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(88, kHatchNode, Hatch(88, false)), -108);
  for (int format : {88, 140, 162}) EXPECT_EQ(ConvertWithoutMemory(format, kBlockListNode, BlockList(format, false)), -108);
}

}  // namespace
