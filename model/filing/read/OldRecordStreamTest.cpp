// Record streams of older format values: heads before 62 with their type
// word, the minimum record lengths of their era, and the byte order that a
// layout-88 document header names for the rest of its file.
#include "app/windows/DocumentWindowRecord.h"
#include "foundation/memory/ByteAccess.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/convert/DocumentHeaderConversion.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/WallConverter.h"
#include "model/filing/read/RecordStream.h"
#include "model/filing/testing/MemoryRead.h"
#include "model/filing/testing/OldDocuments.h"
#include "model/filing/testing/OldRecordWriter.h"

#include <gtest/gtest.h>

#include <vector>

using filingtesting::MemoryRead;
using filingtesting::TLaidOutRecord;

namespace {

ObjectHandle& Slot() { return *DocumentHeaderSlot(); }

// Appends a record to a stream: the head in the stream's byte order, then
// the record's bytes after its head.
void Append(std::vector<uint8_t>& stream, const std::vector<uint8_t>& record, bool continues, bool bigEndian) {
  uint8_t head[kRecordHeadSize];
  EncodeRecordHead({uint32_t(record.size()), continues ? kRecordContinues : kRecordEndsList}, bigEndian, head);
  stream.insert(stream.end(), head, head + kRecordHeadSize);
  stream.insert(stream.end(), record.begin() + kRecordHeadSize, record.end());
}

// A document header of layout 61 or 88 that converts: units of 25.4 per inch
// at a resolution of 1000, and the byte order of the rest of the file.
std::vector<uint8_t> OldHeader(int format, bool bigEndian, bool restBigEndian) {
  TLaidOutRecord r(DocumentHeaderNodeLength(format), bigEndian);
  if (format == 61)
    r.I16(12, 32);  // the type word
  else
    r.U8(13, 32);
  r.I32(440, 1000);
  r.Ext80(446, 25.4L);
  r.U8(566, restBigEndian ? 0 : 1);
  return r.Bytes();
}

// A record of type 67, whose layout never changed.
std::vector<uint8_t> SmallRecord(int format, bool bigEndian, long size = 40) {
  TLaidOutRecord r(size, bigEndian);
  if (format == 61)
    r.I16(12, 67);
  else
    r.U8(13, 67);
  if (size > 16) r.U8(16, 0x5A);
  return r.Bytes();
}

class OldRecordStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedIndex = gCurrentDocWindowIndex;
    gCurrentDocWindowIndex = 1;
    Slot() = nullptr;
    ResetFilingCommandHooks();
  }
  void TearDown() override {
    DisposeRecordList(Slot());
    Slot() = nullptr;
    DisposeConvertedPrintNode();
    ResetFilingCommandHooks();
    gSwapOnRead = 0;
    gCurrentDocWindowIndex = savedIndex;
  }
  int16_t Read(std::vector<uint8_t> bytes, int16_t format, bool bigEndian) {
    MemoryRead file(std::move(bytes), format);
    TDocumentReadBuffer reader(&file.state);
    reader.Seek(0);
    gSwapOnRead = bigEndian ? 1 : 0;
    ObjectHandle f = nullptr, l = nullptr;
    return ReadRecordList(&f, &l, reader);
  }
  int savedIndex = 0;
};

TEST_F(OldRecordStreamTest, HeadsOfLayout61AndTheirMinimumLengths) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    std::vector<uint8_t> stream;
    Append(stream, OldHeader(61, bigEndian, bigEndian), false, bigEndian);
    Append(stream, SmallRecord(61, bigEndian), true, bigEndian);
    Append(stream, SmallRecord(61, bigEndian), false, bigEndian);
    ASSERT_EQ(Read(stream, 61, bigEndian), 0);
    ASSERT_NE(Slot(), nullptr);
    EXPECT_EQ(GetNodeSize(Slot()), kDocumentHeaderNodeSize);
    EXPECT_EQ(GetNodeType(Slot()), kDocumentHeaderNode);
    ObjectHandle child = GetNodeFirstChild(Slot());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetNodeType(child), 67);
    EXPECT_EQ(GetNodeSize(child), 40);
    EXPECT_EQ(uint8_t((*child)[12]), 0);  // the type word's high byte is gone
    ASSERT_NE(GetNodeNext(child), nullptr);
    EXPECT_EQ(GetNodeType(GetNodeNext(child)), 67);
    EXPECT_EQ(gSwapOnRead, bigEndian ? 1 : 0);
    DisposeRecordList(Slot());
    Slot() = nullptr;
    DisposeConvertedPrintNode();
  }
  // A record shorter than the minimum of its era is a corrupt head; one of
  // the minimum length that no conversion grows to today's header is
  // refused, never linked short.
  for (auto [size, result] : {std::pair{16L, kReadCorruptHead}, {18L, kReadMalformed}}) {
    std::vector<uint8_t> stream;
    Append(stream, OldHeader(61, false, false), false, false);
    Append(stream, SmallRecord(61, false, size), false, false);
    EXPECT_EQ(Read(stream, 61, false), result) << size;
    DisposeRecordList(Slot());
    Slot() = nullptr;
    DisposeConvertedPrintNode();
  }
}

TEST_F(OldRecordStreamTest, ALayout88HeaderNamesTheByteOrderOfTheRestOfItsFile) {
  // The header is big-endian, the records after it little-endian.
  std::vector<uint8_t> stream;
  Append(stream, OldHeader(88, true, false), false, true);
  Append(stream, SmallRecord(88, false), false, false);
  ASSERT_EQ(Read(stream, 88, true), 0);
  EXPECT_EQ(gSwapOnRead, 0);
  ObjectHandle child = GetNodeFirstChild(Slot());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetNodeType(child), 67);
  EXPECT_DOUBLE_EQ(gOldCoordScale, 0.001);
  ASSERT_NE(gConvertedPrintNode, nullptr);
}

TEST_F(OldRecordStreamTest, StreamsOfEveryFormatValueReadTheirHeaderOnlyContainers) {
  for (int format : {61, 88, 101, 111, 122, 140, 146, 147, 153, 162}) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (bigEndian ? " big-endian" : ""));
      ASSERT_EQ(Read(filingtesting::OldDocumentStream(format, bigEndian), int16_t(format), bigEndian), 0);
      ObjectHandle container = GetNodeFirstChild(Slot());
      ASSERT_NE(container, nullptr);
      EXPECT_EQ(GetNodeType(container), 78);
      EXPECT_EQ(GetNodeSize(container), 96);
      ObjectHandle inside = GetNodeFirstChild(container);
      ASSERT_NE(inside, nullptr);
      EXPECT_EQ(GetNodeType(inside), 67);
      ASSERT_NE(GetNodeNext(container), nullptr);
      EXPECT_EQ(GetNodeType(GetNodeNext(container)), 67);
      DisposeRecordList(Slot());
      Slot() = nullptr;
      DisposeConvertedPrintNode();
    }
  }
}

TEST_F(OldRecordStreamTest, StreamsOfEveryFormatValueReadTheirDrawingObjects) {
  struct Expected {
    int type;
    long size;
  } const expected[] = {{2, 92}, {3, 136}, {5, 124}, {6, 158}, {21, 92}, {67, 40}};
  for (int format : {61, 88, 101, 111, 122, 140, 146, 147, 153, 162}) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (bigEndian ? " big-endian" : ""));
      ASSERT_EQ(Read(filingtesting::OldDrawingStream(format, bigEndian), int16_t(format), bigEndian), 0);
      ObjectHandle container = GetNodeFirstChild(Slot());
      ASSERT_NE(container, nullptr);
      ObjectHandle member = GetNodeFirstChild(container);
      for (const Expected& e : expected) {
        ASSERT_NE(member, nullptr) << e.type;
        EXPECT_EQ(GetNodeType(member), e.type);
        EXPECT_EQ(GetNodeSize(member), e.size) << e.type;
        member = GetNodeNext(member);
      }
      DisposeRecordList(Slot());
      Slot() = nullptr;
      DisposeConvertedPrintNode();
    }
  }
}

TEST_F(OldRecordStreamTest, StreamsOfEveryFormatValueReadTheir3DObjects) {
  // Each record in its current size; the containers with their member.
  struct Expected {
    int type;
    long size;
  } const expected[] = {{95, 336}, {85, 104}, {111, 104}, {113, 124}, {81, 348}, {83, 154}, {84, 332},
                        {24, 264}, {34, 296}, {25, 148}, {40, 152}, {41, 146}, {51, 98}};
  for (int format : {61, 88, 101, 111, 122, 140, 146, 147, 153, 162}) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (bigEndian ? " big-endian" : ""));
      ASSERT_EQ(Read(filingtesting::Old3DStream(format, bigEndian), int16_t(format), bigEndian), 0);
      ObjectHandle container = GetNodeFirstChild(Slot());
      ASSERT_NE(container, nullptr);
      ObjectHandle member = GetNodeFirstChild(container);
      for (const Expected& e : expected) {
        if (filingtesting::Old3DRecord(e.type, format, bigEndian).empty()) continue;
        ASSERT_NE(member, nullptr) << e.type;
        EXPECT_EQ(GetNodeType(member), e.type);
        EXPECT_EQ(GetNodeSize(member), e.size) << e.type;
        if (HasChildList(member)) {
          EXPECT_NE(GetNodeFirstChild(member), nullptr) << e.type;
        }
        member = GetNodeNext(member);
      }
      ASSERT_NE(member, nullptr);
      EXPECT_EQ(GetNodeType(member), 67);
      DisposeRecordList(Slot());
      Slot() = nullptr;
      DisposeConvertedPrintNode();
    }
  }
}

TEST_F(OldRecordStreamTest, StreamsOfEveryFormatValueReadTheirContainers) {
  for (int format : {61, 88, 101, 111, 122, 140, 146, 147, 153, 162}) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (bigEndian ? " big-endian" : ""));
      ASSERT_EQ(Read(filingtesting::OldContainerStream(format, bigEndian), int16_t(format), bigEndian), 0);
      ObjectHandle layer = GetNodeFirstChild(Slot());
      ASSERT_NE(layer, nullptr);
      EXPECT_EQ(GetNodeType(layer), kLayerNode);
      EXPECT_EQ(GetNodeSize(layer), kLayerNodeSize);
      // The whole name, also where an older layout keeps it across the
      // current layout's child links.
      const std::string name = filingtesting::kOldLayerName;
      EXPECT_EQ(std::string(*layer + 149, *layer + 149 + name.size()), name);
      std::vector<int> types;
      for (ObjectHandle h = GetNodeFirstChild(layer); h; h = GetNodeNext(h)) {
        types.push_back(GetNodeType(h));
        if (HasChildList(h)) {
          EXPECT_NE(GetNodeFirstChild(h), nullptr) << GetNodeType(h);
        }
      }
      std::vector<int> want = {11, 82, 86, 16, 65, 87, 67, kEndNode};
      if (format < 88) want.erase(want.begin() + 2);
      EXPECT_EQ(types, want);
      DisposeRecordList(Slot());
      Slot() = nullptr;
      DisposeConvertedPrintNode();
    }
  }
}

TEST_F(OldRecordStreamTest, StreamsWithWallsClassesAndWallDataReadInEveryFormat) {
  for (int format : {61, 88, 101, 111, 122, 140, 146, 147, 153, 162}) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (bigEndian ? " big-endian" : ""));
      ASSERT_EQ(Read(filingtesting::OldWallStream(format, bigEndian), int16_t(format), bigEndian), 0);
      ObjectHandle container = GetNodeFirstChild(Slot());
      ASSERT_NE(container, nullptr);
      std::vector<std::pair<int, long>> expected = {{68, 334}, {89, 368}, {94, 108}};
      if (format <= 140) expected.push_back({35, format <= 61 ? 64 : 46});
      if (format >= 140) expected.push_back({127, 118});
      expected.push_back({67, 40});
      ObjectHandle member = GetNodeFirstChild(container);
      for (const auto& [type, size] : expected) {
        ASSERT_NE(member, nullptr) << type;
        EXPECT_EQ(GetNodeType(member), type);
        EXPECT_EQ(GetNodeSize(member), size) << type;
        member = GetNodeNext(member);
      }
      // The walls keep their list; the last converted wall is the default-wall
      // data where the layout has it, else the round wall.
      EXPECT_NE(GetNodeFirstChild(GetNodeFirstChild(container)), nullptr);
      EXPECT_EQ(GetNodeType(gLastConvertedWall), format >= 140 ? 127 : 89);
      DisposeRecordList(Slot());
      Slot() = nullptr;
      DisposeConvertedPrintNode();
      ClearReadConversionTables();
    }
  }
}

TEST_F(OldRecordStreamTest, AHeaderThatCannotConvertEndsTheRead) {
  std::vector<uint8_t> header = OldHeader(88, false, false);
  StoreAt<int32_t>(header.data(), 440, 0);  // no resolution
  std::vector<uint8_t> stream;
  Append(stream, header, false, false);
  EXPECT_EQ(Read(stream, 88, false), kReadEndOfFile);
  EXPECT_EQ(Slot(), nullptr);
}

}  // namespace
