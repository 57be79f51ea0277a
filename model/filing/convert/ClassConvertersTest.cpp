#include "model/filing/convert/ClassConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/DocumentHeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SharedOldSteps.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/MarkerRecords.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/support/ObjectNames.h"
#include "model/undo/NameTable.h"
#include "model/undo/UndoSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kClass = 94;
constexpr int kIndexTable = 35;

using ClassConverters = filingtesting::OldRecordConversionTest;

// A class with the same values in every layout. Byte 45 of the packed value
// (0xF4) gives the marker styles -3.
const int16_t kSix[6] = {1, -2, 3, -4, 5, -6};

std::vector<uint8_t> ClassRecord(int format, bool bigEndian) {
  const long size = format <= 88 ? kClassSize88 : format <= 122 ? kClassSize101 : format == 140 ? kClassSize140
                                                                                                : kClassSizeCurrent;
  TLaidOutRecord r(size, bigEndian);
  NodeHeader(r, format, kClass);
  if (format <= 88) {
    for (int i = 0; i < 8; ++i) r.U8(18 + i, uint8_t(0x81 + i));
    r.I16(26, -7);
    r.U8(28, 0x44);
    r.U8(29, 0xF4);
    r.U16(30, 0x1234);
    r.U16(32, 0x5566);
    for (int i = 0; i < 6; ++i) r.I16(34 + 2 * i, kSix[i]);
    return r.Bytes();
  }
  if (format <= 122) {
    for (int i = 0; i < 8; ++i) r.U8(32 + i, uint8_t(0x81 + i));
    r.I32(40, -7);
    r.U8(44, 0x44);
    r.U8(45, 0xF4);
    r.U16(46, 0x1234);
    r.U16(48, 0x5566);
    for (int i = 0; i < 6; ++i) r.I32(50 + 4 * i, kSix[i]);
    r.U8(74, 0x91);
    r.U8(75, 0x92);
    return r.Bytes();
  }
  if (format == 140) {
    for (int i = 0; i < 8; ++i) r.U8(32 + i, uint8_t(0x81 + i));
    r.I32(40, -7);
    r.U8(44, 0x44);
    for (long at : {48L, 56L}) {
      r.I16(at, -3);
      r.U16(at + 2, 0x1234);
      r.U8(at + 4, 0x44);
    }
    r.U16(64, 0x5566);
    for (int i = 0; i < 6; ++i) r.I32(66 + 4 * i, kSix[i]);
    r.U8(90, 0x91);
    r.U8(91, 0x92);
    return r.Bytes();
  }
  r.U8(40, 0x81);
  r.U8(41, 0x82);
  for (int i = 0; i < 4; ++i) r.U16(42 + 2 * i, uint16_t(0x83 + i));
  r.U8(50, 0x87);
  r.U8(51, 0x88);
  r.I32(52, -7);
  r.U8(56, 0x44);
  r.U8(57, 100);
  r.U8(58, 100);
  // The marker records of the old descriptions (style -3 with 0x1234 above
  // it, size 0x44).
  TMarkerRecord marker;
  MarkerFromOldStyle(&marker, int32_t(0x1234FFFD), 0x44);
  for (long at : {60L, 70L}) {
    r.I16(at, marker.style);
    r.I16(at + 2, marker.markerSize);
    r.U8(at + 4, marker.markerAngle);
    r.U8(at + 5, marker.field1);
    r.U8(at + 6, marker.field2);
    r.U8(at + 7, marker.shown);
    r.I16(at + 8, marker.secondSize);
  }
  r.U16(80, 0x5566);
  for (int i = 0; i < 6; ++i) r.I32(82 + 4 * i, kSix[i]);
  r.U8(106, 0x91);
  r.U8(107, 0x92);
  return r.Bytes();
}

std::vector<uint8_t> ClassTwin(int format) {
  std::vector<uint8_t> bytes = ClassRecord(162, false);
  TLaidOutRecord header(40, false);
  TwinNodeHeader(header, format, kClass);
  std::memcpy(bytes.data(), header.Bytes().data(), 40);
  // Layout 88 had no bytes for 106 and 107.
  if (format <= 88) bytes[106] = bytes[107] = 0;
  return bytes;
}

// A class index table: entries {7, -1, 9, 12} (n = 3).
const int32_t kEntries[4] = {7, -1, 9, 12};

std::vector<uint8_t> IndexTable(int format, bool bigEndian) {
  const bool wide = format > 88;
  const long countAt = format <= 88 ? 18 : format <= 140 ? 32 : 40;
  const long first = countAt + 2;
  TLaidOutRecord r(first + (wide ? 16 : 8), bigEndian);
  NodeHeader(r, format, kIndexTable);
  r.I16(countAt, 3);
  for (int i = 0; i < 4; ++i) {
    if (wide)
      r.I32(first + 4 * i, kEntries[i]);
    else
      r.I16(first + 2 * i, int16_t(kEntries[i]));
  }
  return r.Bytes();
}

std::vector<uint8_t> IndexTableTwin(int format) {
  std::vector<uint8_t> bytes = IndexTable(162, false);
  TLaidOutRecord header(40, false);
  TwinNodeHeader(header, format, kIndexTable);
  std::memcpy(bytes.data(), header.Bytes().data(), 40);
  return bytes;
}

// A table of names of formats 46 and 61: n at 18, 22-byte names from 20.
std::vector<uint8_t> NameTable(int format, bool bigEndian, const std::vector<const char*>& names) {
  TLaidOutRecord r(20 + 22 * long(names.size()), bigEndian);
  NodeHeader(r, format, kIndexTable);
  r.I16(18, int16_t(names.size() - 1));
  for (size_t i = 0; i < names.size(); ++i) r.Text(20 + 22 * long(i), names[i]);
  return r.Bytes();
}

TEST_F(ClassConverters, ClassesOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : {46, 61, 88, 101, 111, 122, 140, 146, 147, 153, 162})
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (bigEndian ? " other order" : ""));
      Handle h = HandleOfBytes(ClassRecord(format, bigEndian));
      ASSERT_EQ(Convert(format, kClass, bigEndian, &h), 0);
      EXPECT_EQ(FirstDifference(BytesOfHandle(h), ClassTwin(format)), "");
      DisposeHandle(h);
    }
}

TEST_F(ClassConverters, ClassIndexTablesOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : {88, 101, 111, 122, 140, 146, 147, 153, 162})
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (bigEndian ? " other order" : ""));
      Handle h = HandleOfBytes(IndexTable(format, bigEndian));
      ASSERT_EQ(Convert(format, kIndexTable, bigEndian, &h), 0);
      EXPECT_EQ(FirstDifference(BytesOfHandle(h), IndexTableTwin(format)), "");
      DisposeHandle(h);
    }
}

TEST_F(ClassConverters, TablesOfNamesKeepTheirNamesForThePassAfterTheRead) {
  for (int format : {46, 61})
    for (bool bigEndian : {false, true}) {
      Handle h = HandleOfBytes(NameTable(format, bigEndian, {"", "Walls", "Roof"}));
      ASSERT_EQ(Convert(format, kIndexTable, bigEndian, &h), 0);
      ASSERT_EQ(GetHandleSize(h), 42 + 3 * 22);
      EXPECT_EQ(LoadAt<int16_t>(*h, 40), 2);
      EXPECT_EQ(LoadAt<int32_t>(*h, 14), -2);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(*h) + 42 + 22 + 1, 5), "Walls");
      EXPECT_EQ(std::string(reinterpret_cast<char*>(*h) + 42 + 44 + 1, 4), "Roof");
      DisposeHandle(h);
    }
}

TEST_F(ClassConverters, DamagedRecordsAreRefusedUnchanged) {
  struct Case {
    int type, format;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {kClass, 88, std::vector<uint8_t>(40, 0)},
      {kClass, 122, std::vector<uint8_t>(70, 0)},
      {kClass, 140, std::vector<uint8_t>(90, 0)},
      {kIndexTable, 88, IndexTable(88, false)},
      {kIndexTable, 140, IndexTable(140, false)},
      {kIndexTable, 61, NameTable(61, false, {"A", "B"})},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " format " << c.format);
    if (c.type == kIndexTable) {
      // A count that claims more entries than the table holds.
      const long countAt = c.format <= 88 ? 18 : c.format <= 140 ? 32 : 40;
      StoreAt<int16_t>(c.bytes.data(), countAt, 40);
    }
    Handle h = HandleOfBytes(c.bytes);
    EXPECT_EQ(Convert(c.format, c.type, false, &h), -50);
    EXPECT_EQ(BytesOfHandle(h), c.bytes);
    DisposeHandle(h);
  }
}

// A document whose header has the fields the class map uses, with the
// resource text that names classes read without a name.
class ClassMapTest : public filingtesting::OldRecordConversionTest {
 protected:
  void SetUp() override {
    OldRecordConversionTest::SetUp();
    DiscardUndoHistory();
    ASSERT_TRUE(ResizeRecordZeroed(doc.header, 2100));
    ClearReadConversionTables();
    for (int i = 0; i < 256; ++i) gHeaderByteTable[i] = uint8_t(i + 1);
    char dir[] = "/tmp/classmap-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    fDir = dir;
    FSSpec spec;
    FSMakeFSSpecFromPath((fDir + "/strings.ziv").c_str(), &spec);
    FSpCreateResFile(&spec, FourCharCode("PLAN"), FourCharCode("rsrc"), smSystemScript);
    fRef = FSpOpenResFile(&spec, fsRdWrPerm);
    ASSERT_GT(fRef, 0);
    // 101 items, the last "Class".
    std::vector<uint8_t> list = {0, 101};
    for (int i = 1; i < 101; ++i) list.push_back(0);
    list.insert(list.end(), {5, 'C', 'l', 'a', 's', 's'});
    Handle h = NewHandle(long(list.size()));
    std::memcpy(*h, list.data(), list.size());
    AddResource(h, kStringListType, kClassNameStrings, nullptr);
  }
  void TearDown() override {
    if (fRef > 0) CloseResFile(fRef);
    std::filesystem::remove_all(fDir);
    ClearReadConversionTables();
    std::memset(gHeaderByteTable, 0, sizeof gHeaderByteTable);
    DiscardUndoHistory();
    OldRecordConversionTest::TearDown();
  }

  ObjectHandle NewClass(const char* name) {
    ObjectHandle cls = objtest::Make(kClass, kClassSizeCurrent);
    InsertObject(cls, kInsertLastChild, GetDocumentAuxNode57());
    AssignObjectRefNumber(cls);
    if (*name) SetObjectName(PStr63(name), cls);
    return cls;
  }
  std::string NameOf(ObjectHandle h) {
    PStr63 out;
    GetObjectName(out, h);
    return std::string(reinterpret_cast<const char*>(out.Data()) + 1, out.Length());
  }
  int32_t Header(long at) { return LoadAt<int32_t>(*doc.header, at); }
  std::vector<ObjectHandle> ClassList() {
    std::vector<ObjectHandle> list;
    for (ObjectHandle h = GetFirstObjectInAuxNode57(); h; h = GetNodeNext(h))
      if (GetNodeType(h) == kClass) list.push_back(h);
    return list;
  }

  objtest::TestDocument doc;
  std::string fDir;
  int16_t fRef = -1;
};

TEST_F(ClassMapTest, NamesOfTheOldestFormatsBecomeClassesAndTheMap) {
  Handle table = HandleOfBytes(NameTable(61, false, {"", "Walls", "Roof"}));
  ASSERT_EQ(Convert(61, kIndexTable, false, &table), 0);
  ASSERT_EQ(FinishClassIndexTable(&table, 61), 0);
  ASSERT_EQ(GetHandleSize(table), 42 + 3 * 4);
  EXPECT_EQ(LoadAt<int32_t>(*table, 42), -1);
  const int32_t walls = LoadAt<int32_t>(*table, 46), roof = LoadAt<int32_t>(*table, 50);
  ObjectHandle wallsClass = RefNumberToHandle(walls), roofClass = RefNumberToHandle(roof);
  ASSERT_NE(wallsClass, nullptr);
  ASSERT_NE(roofClass, nullptr);
  EXPECT_EQ(NameOf(wallsClass), "Walls");
  EXPECT_EQ(NameOf(roofClass), "Roof");
  // The header's standard classes are entries 0 and 1; index 0 has none, so
  // the map gives -1 there and for every index past the table.
  EXPECT_EQ(Header(kHeaderNoClassOffset), -1);
  EXPECT_EQ(Header(kHeaderSecondClassOffset), walls);
  EXPECT_EQ(gClassIndexTable[0], -1);
  EXPECT_EQ(gClassIndexTable[1], walls);
  EXPECT_EQ(gClassIndexTable[2], roof);
  EXPECT_EQ(gClassIndexTable[255], -1);
  // New classes take the class attributes and the old header's bytes.
  const unsigned char* w = reinterpret_cast<unsigned char*>(*wallsClass);
  EXPECT_EQ(w[40] & 0xC0, 0x40);
  EXPECT_EQ(LoadAt<uint16_t>(w, 42), 255);
  EXPECT_EQ(LoadAt<uint16_t>(w, 46), 255);
  EXPECT_EQ(w[50], 2);
  EXPECT_EQ(w[51], 1);
  EXPECT_EQ(LoadAt<int16_t>(w, 62), 2048);
  EXPECT_EQ(w[74], 15);
  EXPECT_EQ(w[106], 2);
  EXPECT_EQ(w[107], 2);
  // The second standard class leads the list; the others follow in the
  // reverse order of their indices.
  const std::vector<ObjectHandle> list = ClassList();
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0], wallsClass);
  EXPECT_EQ(list[1], roofClass);
  DisposeHandle(table);
}

TEST_F(ClassMapTest, IndexTablesMapEveryIndexAndNameBlankClasses) {
  ObjectHandle none = NewClass("None");
  ObjectHandle dims = NewClass("Dimensions");
  ObjectHandle blank = NewClass("");
  const int32_t blankRef = LoadAt<int32_t>(*blank, 14);
  SetObjectName(PStr63("   "), blank);
  const int32_t refs[4] = {LoadAt<int32_t>(*none, 14), LoadAt<int32_t>(*dims, 14), -1, blankRef};
  TLaidOutRecord r(58, false);
  r.U8(13, kIndexTable);
  r.I16(40, 3);
  for (int i = 0; i < 4; ++i) r.I32(42 + 4 * i, refs[i]);
  Handle table = HandleOfBytes(r.Bytes());
  StoreAt<int32_t>(*doc.header, kHeaderActiveClassOffset, 3);
  ASSERT_EQ(FinishClassIndexTable(&table, 88), 0);
  EXPECT_EQ(Header(kHeaderNoClassOffset), refs[0]);
  EXPECT_EQ(Header(kHeaderSecondClassOffset), refs[1]);
  EXPECT_EQ(Header(kHeaderActiveClassOffset), blankRef);
  EXPECT_EQ(gClassIndexTable[1], refs[1]);
  EXPECT_EQ(gClassIndexTable[2], refs[0]);  // no class: the stand-in
  EXPECT_EQ(gClassIndexTable[3], blankRef);
  for (int i = 4; i < 256; ++i) ASSERT_EQ(gClassIndexTable[i], refs[0]) << i;
  EXPECT_EQ(NameOf(blank), "Class");
  EXPECT_EQ(reinterpret_cast<unsigned char*>(*blank)[106], 4);
  const std::vector<ObjectHandle> list = ClassList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], none);
  EXPECT_EQ(list[1], dims);
  // An active class index outside the table takes the stand-in; other
  // format values leave everything alone.
  StoreAt<int32_t>(*doc.header, kHeaderActiveClassOffset, 40);
  ASSERT_EQ(FinishClassIndexTable(&table, 88), 0);
  EXPECT_EQ(Header(kHeaderActiveClassOffset), refs[0]);
  ClearClassIndexTable();
  EXPECT_EQ(FinishClassIndexTable(&table, 140), 0);
  EXPECT_EQ(gClassIndexTable[1], 0);
  DisposeHandle(table);
}

TEST_F(ClassMapTest, ThePassAfterTheReadFinishesTheTablesAttachedToTheHeader) {
  ObjectHandle walls = NewClass("Walls");
  TLaidOutRecord r(46, false);
  r.U8(13, kIndexTable);
  r.I16(40, 0);
  r.I32(42, LoadAt<int32_t>(*walls, 14));
  ObjectHandle table = nullptr;
  NewObjectNode(46, kIndexTable, false, &table);
  ASSERT_NE(table, nullptr);
  std::memcpy(*table + 40, r.Bytes().data() + 40, 6);
  InsertObject(table, kInsertLastAttached, doc.header);
  PostTranslateClassIndexTables(doc.header, 140);
  EXPECT_EQ(gClassIndexTable[0], 0);
  PostTranslateClassIndexTables(doc.header, 88);
  EXPECT_EQ(gClassIndexTable[0], LoadAt<int32_t>(*walls, 14));
  EXPECT_EQ(gClassIndexTable[200], LoadAt<int32_t>(*walls, 14));
}

}  // namespace
