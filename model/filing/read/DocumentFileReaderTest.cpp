#include "model/filing/read/DocumentFileReader.h"

#include "app/windows/DocumentWindowRecord.h"
#include "foundation/files/testing/TempFolder.h"
#include "model/filing/commands/DocumentNames.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/commands/FilingModes.h"
#include "model/filing/commands/OpenFileRecord.h"
#include "model/filing/convert/DocumentHeaderConversion.h"
#include "model/filing/convert/DocumentTableConverters.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/read/ReadTestSupport.h"
#include "model/filing/BufferedWriter.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/testing/OldDocuments.h"
#include "model/undo/NameTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <string>
#include <vector>

using namespace readtest;

namespace {

std::string Text(const TXString& s) {
  std::vector<char> b(s.GetLength() + 1, 0);
  s.CopyToCString(b.data());
  return b.data();
}

std::string LayerName(ObjectHandle layer) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(*layer) + kLayerNameOffset;
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

class DocumentFileReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedIndex = gCurrentDocWindowIndex;
    savedDrawing = gCurrentDrawing;
    gCurrentDocWindowIndex = 1;
    gCurrentDrawing = &Window().fDrawing;
    Window().fFile = TFileIdentifier("/tmp/Plan.pnx");
    Window().fHasFile = 1;
    ResetFilingCommandHooks();
    FilingCommandHooks().alert = [this](int number, bool) { alerts.push_back(number); };
    source = MakeFixtureDocument();
  }
  void TearDown() override {
    DisposeRecordList(Window().fDrawing.fDocumentHeader);
    Window().Reset();
    DisposeRecordList(source);
    SelectDocumentListContext();
    ResetFilingCommandHooks();
    gSwapOnRead = 0;
    gCurrentDrawing = savedDrawing;
    gCurrentDocWindowIndex = savedIndex;
  }

  static TDocumentWindowRecord& Window() { return GetCurrentDocumentWindowRecord(); }

  bool Read(std::vector<uint8_t> bytes, uint8_t* damaged, int format = kCurrentFormatValue) {
    input = std::make_unique<MemoryRead>(std::move(bytes), int16_t(format));
    record.fFormatValue = format;
    record.fRead = input->state;
    return ReadEntireFile(record, damaged);
  }

  ObjectHandle Header() { return Window().fDrawing.fDocumentHeader; }
  std::vector<ObjectHandle> Layers() {
    std::vector<ObjectHandle> out;
    for (ObjectHandle h = GetNodeFirstChild(Header()); h; h = GetNodeNext(h))
      if (GetNodeType(h) == kLayerNode) out.push_back(h);
    return out;
  }
  std::string WindowName() {
    TXString name;
    Window().fFile.GetNameWithExtension(name);
    return Text(name);
  }

  int savedIndex = 0;
  TDrawingRecord* savedDrawing = nullptr;
  ObjectHandle source = nullptr;
  std::unique_ptr<MemoryRead> input;
  TOpenFileRecord record;
  std::vector<int> alerts;
};

}  // namespace

TEST_F(DocumentFileReaderTest, ASoundFileStaysTheWindowsFile) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian);
    uint8_t damaged = 9;
    ASSERT_TRUE(Read(FileOf(source, bigEndian), &damaged));
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(WindowName(), "Plan.pnx");
    EXPECT_EQ(Window().fHasFile, 1);
    EXPECT_EQ(Text(gFileVersionText), "0.1.0");
    EXPECT_EQ(Text(Window().fCreatorText).rfind("PN0.1.0 PN0.1.0", 0), 0u);
    EXPECT_EQ(gCurrentHeaderNode, Header());
    EXPECT_EQ(gSwapOnRead, bigEndian ? 1 : 0);
    // The reference table names the objects read, the tables are current.
    std::vector<ObjectHandle> layers = Layers();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(RefNumberToHandle(5), layers[0]);
    EXPECT_EQ(GetNodeType(RefNumberToHandle(1)), kLineNode);
    EXPECT_EQ(GetNodeType(RefNumberToHandle(4)), kTextNode);
    EXPECT_EQ(RefNumberToHandle(9), nullptr);
    EXPECT_EQ(Window().fDrawing.fActiveLayer, layers[0]);
    uint32_t active = 0;
    ReadNodeField(Header(), 444, &active);
    EXPECT_EQ(HandleFromId(active), layers[0]);
    EXPECT_TRUE(alerts.empty());
  }
}

TEST_F(DocumentFileReaderTest, LayerNamesAndTheActiveLayer) {
  // Three layers named "Floor"; the second is selected.
  ObjectHandle first = GetNodeFirstChild(source);
  for (int i = 0; i < 2; ++i) {
    ObjectHandle layer = Container(kLayerNode, 692, 20 + i);
    std::memset(*layer + kLayerNameOffset, 0, 64);
    std::memcpy(*layer + kLayerNameOffset, "\x05" "Floor", 6);
    NodeOf(layer)->fState = i == 0 ? kNodeSelected : 0;
    InsertObject(layer, kInsertAfter, first);
    first = layer;
  }
  uint8_t damaged = 0;
  ASSERT_TRUE(Read(FileOf(source), &damaged));
  std::vector<ObjectHandle> layers = Layers();
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(LayerName(layers[0]), "Floor");
  EXPECT_NE(LayerName(layers[1]), "Floor");
  EXPECT_NE(LayerName(layers[2]), "Floor");
  EXPECT_NE(LayerName(layers[1]), LayerName(layers[2]));
  EXPECT_EQ(Window().fDrawing.fActiveLayer, layers[1]);
}

TEST_F(DocumentFileReaderTest, ADocumentWithoutLayersGetsOne) {
  ObjectHandle layer = GetNodeFirstChild(source);
  UnlinkObject(layer);
  DisposeRecordList(layer);
  uint8_t damaged = 0;
  ASSERT_TRUE(Read(FileOf(source), &damaged));
  std::vector<ObjectHandle> layers = Layers();
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_EQ(LayerName(layers[0]), "");
  EXPECT_EQ(Window().fDrawing.fActiveLayer, layers[0]);
}

TEST_F(DocumentFileReaderTest, DamagedFilesGoOnUnderAnotherName) {
  const std::vector<uint8_t> good = FileOf(source);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint8_t damaged;
    const char* windowName;  // null: an untitled name
  };
  // The marker of the layer's second object (the 12th record of the stream).
  std::vector<uint8_t> corrupt = good;
  long at = 148;
  for (int i = 0; i < 11; ++i) at += Get<uint32_t>(good, at);
  corrupt[size_t(at) + 4] ^= 1;
  std::vector<uint8_t> noHeader = good;
  noHeader[148 + 4] ^= 1;        // the document header node's marker
  const Case cases[] = {
      // After the header node and its two tables.
      {"ends early", std::vector<uint8_t>(good.begin(), good.begin() + 148 + 2164 + 148 + 188), 1,
       "Plan.recover.pnx"},
      {"corrupt record", corrupt, 0, "Plan.recover.pnx"},
      {"nothing read", noHeader, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window holds a document before the read (as a new window does).
    Window().fDrawing.fDocumentHeader = MakeFixtureDocument();
    Window().fFile = TFileIdentifier("/tmp/Plan.pnx");
    Window().fHasFile = 1;
    uint8_t damaged = 9;
    ASSERT_TRUE(Read(c.bytes, &damaged)) << alerts.size();
    EXPECT_EQ(damaged, c.damaged);
    EXPECT_EQ(Window().fHasFile, 0);
    if (c.windowName)
      EXPECT_EQ(WindowName(), c.windowName);
    else
      EXPECT_EQ(WindowName().rfind("Untitled", 0), 0u) << WindowName();
    EXPECT_FALSE(Layers().empty());
    if (c.bytes == corrupt) {
      // What follows the corrupt record went into a layer of its own.
      ASSERT_EQ(Layers().size(), 2u);
      EXPECT_EQ(GetNodeType(GetNodeFirstChild(Layers()[1])), kOvalNode);  // the corrupt rectangle is lost
    }
    DisposeRecordList(Window().fDrawing.fDocumentHeader);
    Window().fDrawing.fDocumentHeader = nullptr;
  }
}

TEST_F(DocumentFileReaderTest, ADocumentWithoutAReferenceTableGetsAnEmptyOne) {
  ObjectHandle refs = GetNodeAuxList(source);
  ASSERT_EQ(GetNodeType(refs), kRefTableNode);
  UnlinkObject(refs);
  DisposeRecordList(refs);
  uint8_t damaged = 0;
  ASSERT_TRUE(Read(FileOf(source), &damaged));
  ObjectHandle table = GetNodeAuxList(Header());
  ASSERT_EQ(GetNodeType(table), kRefTableNode);
  // The objects' numbers are beyond the empty table: they lose them.
  const int32_t layerNumber = NodeOf(Layers()[0])->fRefNumber;
  EXPECT_EQ(layerNumber, 0);
  EXPECT_EQ(RefNumberToHandle(5), nullptr);
}

// The header's attached workgroup reference lists and the list it keeps.
std::vector<ObjectHandle> ReferenceLists(ObjectHandle header) {
  std::vector<ObjectHandle> out;
  for (ObjectHandle h = GetNodeAuxList(header); h; h = GetNodeNext(h))
    if (GetNodeType(h) == kBlockListNode) out.push_back(h);
  return out;
}

ObjectHandle KeptReferenceList(ObjectHandle header) {
  uint32_t id = 0;
  ReadNodeField(header, kHeaderReferenceListOffset, &id);
  return id ? HandleFromId(id) : nullptr;
}

TEST_F(DocumentFileReaderTest, EveryDocumentReadKeepsOneReferenceList) {
  // Without a list the document gets an empty one.
  uint8_t damaged = 0;
  ASSERT_TRUE(Read(FileOf(source), &damaged));
  std::vector<ObjectHandle> lists = ReferenceLists(Header());
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(KeptReferenceList(Header()), lists[0]);
  EXPECT_EQ(GetNodeSize(lists[0]), 52);
  int16_t count = -1, word42 = 0;
  ReadNodeField(lists[0], 40, &count);
  ReadNodeField(lists[0], 42, &word42);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(word42, 15);
  const std::vector<uint8_t> rest(reinterpret_cast<const uint8_t*>(NodeOf(lists[0])) + 44,
                                  reinterpret_cast<const uint8_t*>(NodeOf(lists[0])) + 52);
  EXPECT_EQ(rest, std::vector<uint8_t>(8, 0));
  DisposeRecordList(Header());
  Window().fDrawing.fDocumentHeader = nullptr;

  // The document's own list is kept and no second one is made.
  ObjectHandle own = Node(kBlockListNode, 52, 30);
  Put<int16_t>(own, 40, 0);
  Put<int16_t>(own, 42, 7);
  InsertObject(own, kInsertLastAttached, source);
  ASSERT_TRUE(Read(FileOf(source), &damaged));
  lists = ReferenceLists(Header());
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(KeptReferenceList(Header()), lists[0]);
  word42 = 0;
  ReadNodeField(lists[0], 42, &word42);
  EXPECT_EQ(word42, 7);
}

TEST_F(DocumentFileReaderTest, RefusedFilesChangeNothing) {
  // A document header without its tables; and a file of an older format
  // value, which is not converted.
  ObjectHandle names = GetNodeNext(GetNodeAuxList(source));
  ASSERT_EQ(GetNodeType(names), 55);
  UnlinkObject(names);
  DisposeRecordList(names);
  uint8_t damaged = 0;
  EXPECT_FALSE(Read(FileOf(source), &damaged));
  EXPECT_EQ(alerts, std::vector<int>{kAlertMissingTables});

  gBatchRunActive = 1;
  alerts.clear();
  EXPECT_FALSE(Read(FileOf(source), &damaged));
  EXPECT_TRUE(alerts.empty());
  gBatchRunActive = 0;

  // A file without a file header whose header node has no tables: its
  // records are read from the start, the version texts say it has no
  // header, and the file stays as it was.
  alerts.clear();
  gSwapOnRead = 1;
  const std::vector<uint8_t> bytes = filingtesting::OldDocumentStream(kFormatValue61, true);
  EXPECT_FALSE(Read(bytes, &damaged, kFormatValue61));
  EXPECT_EQ(alerts, std::vector<int>{kAlertMissingTables});
  EXPECT_EQ(Text(gFileVersionText), kNoHeaderVersionText);
  EXPECT_EQ(Text(Window().fCreatorText), kNoHeaderVersionText);
  EXPECT_EQ(input->access.Bytes(), bytes);
  EXPECT_EQ(WindowName(), "Plan.pnx");
}

namespace {

// A document file of an older format value: a file header from 101 on, the document
// header node with its reference table (no objects) and a name table with
// one name as its attached list, then a header-only container holding one
// record and another record as its child list.
std::vector<uint8_t> OlderDocumentFile(int format, bool bigEndian) {
  using namespace filingtesting;
  std::vector<uint8_t> bytes;
  if (FormatHasFileHeader(format)) {
    TFileHeader fileHeader;
    fileHeader.Build(0, 0, bigEndian, 3, format, std::to_string(format).c_str());
    TMemoryBufferedWriter out;
    uint32_t counter = 0;
    fileHeader.Write(out, counter);
    bytes = out.Bytes();
  }
  const std::vector<uint8_t> stream = OldDocumentWithTablesStream(format, bigEndian);
  bytes.insert(bytes.end(), stream.begin(), stream.end());
  return bytes;
}

}  // namespace

TEST_F(DocumentFileReaderTest, AnOlderDocumentGoesOnUnderTheCurrentVersionedName) {
  for (int format : {61, 88, 101, 111, 122, 140, 146, 147, 153})
    for (bool bigEndian : {false, true}) {
      // Files without a file header are read high byte first.
      if (!FormatHasFileHeader(format) && !bigEndian) continue;
      gSwapOnRead = bigEndian ? 1 : 0;
      SCOPED_TRACE(format * 10 + bigEndian);
      Window().fDrawing.fDocumentHeader = MakeFixtureDocument();
      Window().fFile = TFileIdentifier("/tmp/Plan.pnx");
      Window().fHasFile = 1;
      alerts.clear();
      const std::vector<uint8_t> bytes = OlderDocumentFile(format, bigEndian);
      uint8_t damaged = 9;
      ASSERT_TRUE(Read(bytes, &damaged, format));
      EXPECT_EQ(damaged, 0);
      EXPECT_TRUE(alerts.empty());
      EXPECT_EQ(Window().fHasFile, 0);
      EXPECT_EQ(WindowName(), Text(VersionedFileName(TXString("Plan.pnx"), kCurrentFormatValue)));
      EXPECT_EQ(input->access.Bytes(), bytes);
      EXPECT_EQ(gSwapOnRead, bigEndian ? 1 : 0);
      EXPECT_EQ(GetNodeType(GetNodeFirstChild(Header())), 78);
      EXPECT_EQ(GetNameTableCount(), 1);
      // The print record of the oldest headers waits for the fix-ups.
      EXPECT_EQ(gConvertedPrintNode != nullptr, format <= kFormatValue88);
      DisposeConvertedPrintNode();
      DisposeRecordList(Window().fDrawing.fDocumentHeader);
      Window().fDrawing.fDocumentHeader = nullptr;
    }
}

TEST(DocumentFileReader, RecoveryNames) {
  struct Case {
    const char* name;
    const char* expected;
  };
  const std::string sixty(56, 'a');  // 60 characters with the extension
  const std::string kept = std::string(51, 'a') + ".recover.pnx";
  const Case cases[] = {{"Plan.pnx", "Plan.recover.pnx"},
                        {"NoDot", "NoDot.recover"},
                        {"Plan.v2.dlt", "Plan.v2.recover.dlt"},
                        {"Plan.longext", "Plan.longext.recover"}};
  for (const Case& c : cases) {
    TXString out;
    MakeRecoveryName(TXString(c.name), out);
    EXPECT_EQ(Text(out), c.expected);
  }
  TXString out;
  MakeRecoveryName(TXString((sixty + ".pnx").c_str()), out);
  EXPECT_EQ(Text(out), kept);
}

TEST_F(DocumentFileReaderTest, ANameTableWhoseFirstEntryCarriesANameStaysInItsBlock) {
  // The sentinel entry of a full name table holds a name and a number.
  ObjectHandle names = GetNodeNext(GetNodeAuxList(source));
  ASSERT_EQ(GetNodeType(names), 55);
  Put<int32_t>(names, 52, 7);
  std::memcpy(*names + 56, "\x01" "X", 2);
  uint8_t damaged = 0;
  ASSERT_TRUE(Read(FileOf(source), &damaged));
  int32_t count = -1;
  ObjectHandle read = GetNodeNext(GetNodeAuxList(Header()));
  ReadNodeField(read, 48, &count);
  EXPECT_EQ(count, 1);
}

namespace {

// A folder of real files for the naming of older documents.
class OlderFileNamingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFilingCommandHooks();
    FilingCommandHooks().alert = [this](int number, bool) { alerts.push_back(number); };
  }
  void TearDown() override {
    ResetFilingCommandHooks();
    gConvertedDocumentGetsNewName = 1;
    gBatchConvertingFile = 0;
  }
  std::string PathOf(const char* name) const { return folder / name; }
  std::string Content(const char* name) const {
    std::ifstream in(PathOf(name));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder;
  std::vector<int> alerts;
};

}  // namespace

TEST_F(OlderFileNamingTest, TheConvertedDocumentTakesTheCurrentVersionedName) {
  folder.MakeFile("House.dlt", "older");
  gConvertedDocumentGetsNewName = 1;
  TFileIdentifier file(PathOf("House.dlt").c_str());
  EXPECT_EQ(NameDocumentOfOlderFile(file, kFormatValue122), 0);
  TXString name;
  file.GetNameWithExtension(name);
  EXPECT_EQ(Text(name), Text(VersionedFileName(TXString("House.dlt"), kCurrentFormatValue)));
  EXPECT_EQ(Files(), std::vector<std::string>{"House.dlt"});
  EXPECT_EQ(Content("House.dlt"), "older");
  EXPECT_TRUE(alerts.empty());
}

TEST_F(OlderFileNamingTest, TheOlderFileMovesAsideUnlessItCannot) {
  struct Case {
    const char* what;
    bool batch;
    bool taken;
    bool gone;
    bool readOnly;
    std::vector<std::string> files;
    int alert;  // 0: none
  };
  const Case cases[] = {
      {"moved", false, false, false, false, {"House_v11.dlt"}, 0},
      {"batch conversion", true, false, false, false, {"House.dlt"}, 0},
      {"name taken", false, true, false, false, {"House.dlt", "House_v11.dlt"}, kAlertVersionedNameTaken},
      {"file gone", false, false, true, false, {}, kAlertOlderFileGone},
      {"read-only file", false, false, false, true, {"House.dlt"}, 0},
  };
  gConvertedDocumentGetsNewName = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    for (const std::string& leftover : Files()) std::filesystem::remove(PathOf(leftover.c_str()), ignored);
    alerts.clear();
    if (!c.gone) folder.MakeFile("House.dlt", "older");
    if (c.taken) folder.MakeFile("House_v11.dlt", "other");
    gBatchConvertingFile = c.batch ? 1 : 0;
    TFileIdentifier file(PathOf("House.dlt").c_str());
    {
      // Read-only for a user without privileges, as a user sees it.
      std::optional<ScopedUnprivilegedUser> user;
      if (c.readOnly) {
        user.emplace(folder);
        ASSERT_EQ(::chmod(PathOf("House.dlt").c_str(), 0444), 0);
      }
      EXPECT_EQ(NameDocumentOfOlderFile(file, kFormatValue122), c.alert ? kOlderFileNotMoved : 0);
    }
    TXString name;
    file.GetNameWithExtension(name);
    EXPECT_EQ(Text(name), "House.dlt");
    EXPECT_EQ(Files(), c.files);
    EXPECT_EQ(alerts, c.alert ? std::vector<int>{c.alert} : std::vector<int>{});
    if (c.taken) {
      EXPECT_EQ(Content("House_v11.dlt"), "other");
    } else if (!c.files.empty()) {
      EXPECT_EQ(Content(c.files[0].c_str()), "older");
    }
    ::chmod(PathOf("House.dlt").c_str(), 0644);
  }
}
