#include "model/filing/write/NativeWriter.h"

#include "app/windows/DocumentWindowRecord.h"
#include "foundation/files/StorageAccess.h"
#include "foundation/platform/UserLog.h"
#include "foundation/platform/testing/LogLines.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/read/RecordStream.h"
#include "model/filing/testing/DocumentFiles.h"
#include "model/filing/write/DocumentWriteBuffer.h"
#include "model/filing/write/NodeWriter.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A memory file that counts the writes reaching it.
class CountingStorage : public TXMemoryStorageAccess {
 public:
  using TXMemoryStorageAccess::Write;
  int16_t Write(uint64_t count, uint64_t& done, const void* buffer, bool allowed) override {
    writes.push_back(count);
    return TXMemoryStorageAccess::Write(count, done, buffer, allowed);
  }
  std::vector<uint64_t> writes;
};

TEST(DocumentWriteBuffer, BlocksStayInTheBufferUntilItIsFullAndLargeBlocksGoStraightOut) {
  const uint32_t kFull = kDocumentWriteBufferSize;
  const struct {
    uint32_t before;  // bytes already waiting
    uint32_t block;
    std::vector<uint64_t> writes;
    uint32_t waitingAfter;
  } cases[] = {
      {0, kFull, {}, kFull},                              // exactly full stays
      {0, kFull + 1, {kFull}, 1},                         // one byte more writes the buffer
      {kFull / 2, 3 * kFull, {kFull, 5 * kFull / 2}, 0},  // the rest goes straight to the file
      {10, 20, {}, 30},
  };
  for (const auto& c : cases) {
    CountingStorage file;
    file.Open(kStorageReadWrite);
    auto buffer = TDocumentWriteBuffer::Create(&file);
    ASSERT_TRUE(buffer);
    std::vector<uint8_t> bytes(c.before + c.block);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
    if (c.before) {
      ASSERT_TRUE(buffer->Append(bytes.data(), long(c.before)));
    }
    EXPECT_TRUE(buffer->Append(bytes.data() + c.before, long(c.block)));
    EXPECT_EQ(file.writes, c.writes) << c.block;
    EXPECT_EQ(buffer->BytesWaiting(), c.waitingAfter);
    EXPECT_TRUE(buffer->Flush());
    EXPECT_EQ(file.Bytes(), bytes) << c.block;
  }
  CountingStorage file;
  file.Open(kStorageReadWrite);
  TDocumentWriteBuffer buffer(&file);
  EXPECT_FALSE(buffer.Append("x", 0));
  EXPECT_FALSE(buffer.WriteOut("x", -1));
}

TEST(DocumentWriteBuffer, WritingAtAnOffsetFlushesAndReturnsToTheEnd) {
  TXMemoryStorageAccess file;
  file.Open(kStorageReadWrite);
  TDocumentWriteBuffer buffer(&file);
  ASSERT_TRUE(buffer.Append("abcdefgh", 8));
  ASSERT_TRUE(buffer.WriteAt("XY", 2, 2));
  ASSERT_TRUE(buffer.Append("ij", 2));
  ASSERT_TRUE(buffer.Flush());
  EXPECT_EQ(std::string(file.Bytes().begin(), file.Bytes().end()), "abXYefghij");
  // A write to a file that is not open fails and the failure is kept.
  TXMemoryStorageAccess closed;
  TDocumentWriteBuffer refused(&closed);
  EXPECT_TRUE(refused.Append("ab", 2));
  EXPECT_FALSE(refused.Flush());
  EXPECT_TRUE(refused.Failed());
}

using filingtesting::Node;

TEST(NodeRecordLength, ExtraDataCountsOnlyWhenItIsThere) {
  uint8_t entry[112] = {};
  NativeWriterHooks().findReferenceEntry = [&](int16_t id) -> const uint8_t* { return id == 5 ? entry : nullptr; };
  Handle textData = NewHandle(40), pict = NewHandle(300);
  ObjectHandle text = Node(kTextNode, 240), pictNode = Node(kPictNode, 200), bitmap = Node(kBitmapNode, 700),
               image = Node(kImageFillNode, 300), line = Node(kLineNode, 92), print = Node(112, 200);
  struct Case {
    const char* what;
    std::function<void()> setUp;
    ObjectHandle node;
    uint32_t length;
  } cases[] = {
      {"text without data", [&] { WriteNodeField<int16_t>(text, 194, 6); }, text, 240},
      {"text with data", [&] { WriteNodeField<uint32_t>(text, 196, HandleToId(textData)); }, text, 252},
      {"picture without data", [] {}, pictNode, 200},
      {"picture with data", [&] { WriteNodeField<uint32_t>(pictNode, 184, HandleToId(pict)); }, pictNode, 500},
      {"bitmap of no reference", [] {}, bitmap, 700},
      {"bitmap of a stored reference", [&] { WriteNodeField<int16_t>(bitmap, 236, 5), entry[94] = 1; }, bitmap, 700},
      {"bitmap of a reference not stored", [&] { entry[94] = 0; }, bitmap, 400},
      {"image of a reference not stored", [&] { WriteNodeField<int16_t>(image, 40, 5), entry[95] = 1; }, image, 108},
      {"print record with its data", [&] { WriteNodeField<uint32_t>(print, 118, 78); }, print, 200},
      {"print record with a count beyond its block", [&] { WriteNodeField<uint32_t>(print, 118, 0x7FFFFFF0); }, print,
       200},
      {"plain node", [] {}, line, 92},
  };
  for (auto& c : cases) {
    c.setUp();
    EXPECT_EQ(GetNodeRecordLength(c.node, kCurrentFormatValue), c.length) << c.what;
  }
  ResetNativeWriterHooks();
  for (ObjectHandle h : {text, pictNode, bitmap, image, line, print}) DisposeObjectNode(h);
  DisposeHandle(textData);
  DisposeHandle(pict);
}

// A document saved through the current window into a memory file.
class WrittenDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    savedIndex = gCurrentDocWindowIndex;
    gCurrentDocWindowIndex = 1;
    header = filingtesting::NewDocumentWithLayer(&layer);
    rect = Node(kRectNode, 144);
    InsertObject(rect, kInsertLastChild, layer);
    w().fDrawing.fDocumentHeader = header;
    file = new TXMemoryStorageAccess;
    file->Open(kStorageReadWrite);
  }
  void TearDown() override {
    w().fDrawing.fDocumentHeader = nullptr;
    DisposeObjectTree(header);
    delete file;
    gFileBeingSaved = nullptr;
    gCurrentDocWindowIndex = savedIndex;
    ResetNativeWriterHooks();
  }
  TDocumentWindowRecord& w() { return GetCurrentDocumentWindowRecord(); }

  // Writes through the window's open file, which is put in place only for the
  // write, as the save sequence does.
  bool Write(bool copy = false) { return filingtesting::WriteCurrentDocument(*file, copy); }

  struct Record {
    uint32_t length;
    uint32_t marker;
    int type;
    size_t offset;
  };
  std::vector<Record> Records() const {
    std::vector<Record> out;
    const auto& bytes = file->Bytes();
    size_t at = kFileHeaderSize;
    while (at + 16 <= bytes.size()) {
      Record r{};
      std::memcpy(&r.length, &bytes[at], 4);
      std::memcpy(&r.marker, &bytes[at + 4], 4);
      r.type = int8_t(bytes[at + 13]);
      r.offset = at;
      out.push_back(r);
      if (r.length < 8) break;
      at += r.length;
    }
    return out;
  }

  int16_t savedIndex = 0;
  ObjectHandle header = nullptr, layer = nullptr, rect = nullptr;
  TXMemoryStorageAccess* file = nullptr;
};

TEST_F(WrittenDocument, HeaderRecordsDepthFirstAndPatchedLength) {
  ObjectHandle tag = Node(kTagNode, 60);
  InsertObject(tag, kInsertFirstAttached, rect);
  ResetUserLogForTesting();
  gLoggingOn = 1;
  gBufferLogMessages = 1;
  gLoggingLevel = 10;
  ASSERT_TRUE(Write());
  EXPECT_TRUE(logtesting::Logged("FILING: Saving file in NATIVE Intel byte order."));
  ResetUserLogForTesting();
  const auto& bytes = file->Bytes();
  ASSERT_GT(bytes.size(), size_t(kFileHeaderSize));
  TFileHeader fileHeader;
  fileHeader.CopyFromBytes(bytes.data(), bytes.size());
  EXPECT_EQ(fileHeader.fFormatValue, kCurrentFormatValue);
  EXPECT_EQ(fileHeader.fRecordByteOrder, 1);
  EXPECT_EQ(fileHeader.fTotalLength, bytes.size());
  const std::vector<std::pair<int, uint32_t>> expected = {
      {kDocumentHeaderNode, kRecordEndsList},  // alone in the top list
      {kLayerNode, kRecordContinues},          // child list of the header
      {kRectNode, kRecordContinues},           // the layer's objects
      {kTagNode, kRecordEndsList},             // the rectangle's attached list
      {kEndNode, kRecordEndsList},             // end of the layer's list
      {kEndNode, kRecordEndsList},             // end of the header's list
  };
  const auto records = Records();
  ASSERT_EQ(records.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(records[i].type, expected[i].first) << i;
    EXPECT_EQ(records[i].marker, expected[i].second) << i;
  }
  EXPECT_EQ(records[0].length, uint32_t(DocumentHeaderNodeLength(kCurrentFormatValue)));
  // Handle ids never reach the file; the attached-list word only says that a
  // list follows.
  uint32_t word = 0;
  std::memcpy(&word, &bytes[records[2].offset + 8], 4);
  EXPECT_NE(word, 0u);
  std::memcpy(&word, &bytes[records[2].offset + 26], 4);
  EXPECT_EQ(word, 0u);
  std::memcpy(&word, &bytes[records[1].offset + 88], 4);
  EXPECT_EQ(word, 0u);
  // The document in memory is the same as before.
  EXPECT_EQ(GetNodeAuxList(rect), tag);
  EXPECT_EQ(GetNodeFirstChild(layer), rect);
}

TEST_F(WrittenDocument, NodesLeftOutAreSkippedOrReplacedByAPlaceholderAtTheEnd) {
  // Render polygons (67) and placeholders (90) are never written.
  ObjectHandle a = Node(kTagNode, 60), skipped = Node(kRenderPolygonNode, 100), b = Node(kTagNode, 60),
               last = Node(kPlaceholderNode, 60);
  InsertObject(a, kInsertLastAttached, rect);
  InsertObject(skipped, kInsertLastAttached, rect);
  InsertObject(b, kInsertLastAttached, rect);
  InsertObject(last, kInsertLastAttached, rect);
  ASSERT_TRUE(Write());
  std::vector<std::pair<int, uint32_t>> got;
  for (const auto& r : Records()) got.push_back({r.type, r.length});
  const std::vector<std::pair<int, uint32_t>> expected = {
      {kDocumentHeaderNode, uint32_t(DocumentHeaderNodeLength(kCurrentFormatValue))},
      {kLayerNode, 692},
      {kRectNode, 144},
      {kTagNode, 60},
      {kTagNode, 60},
      {kPlaceholderRecordType, uint32_t(kPlaceholderRecordSize)},
      {kEndNode, uint32_t(kEndNodeSize)},
      {kEndNode, uint32_t(kEndNodeSize)},
  };
  EXPECT_EQ(got, expected);
  const auto records = Records();
  EXPECT_EQ(records[4].marker, kRecordContinues);  // the filtered node still followed it
  EXPECT_EQ(records[5].marker, kRecordEndsList);
}

TEST_F(WrittenDocument, UnifiedViewIsOffWhileWritingAndTheHeaderStandsAlone) {
  bool on = true;
  std::vector<bool> switches;
  NativeWriterHooks().isUnifiedViewOn = [&] { return on; };
  NativeWriterHooks().setUnifiedView = [&](bool value) {
    on = value;
    switches.push_back(value);
  };
  ObjectHandle stray = Node(kLineNode, 92);
  SetNodeNext(header, stray);
  SetNodePrev(stray, header);
  ASSERT_TRUE(Write());
  EXPECT_EQ(switches, (std::vector<bool>{false, true}));
  uint16_t flags = 0;
  ReadNodeField(header, kHeaderFlagWordOffset, &flags);
  EXPECT_EQ(flags & 1, 1);
  EXPECT_EQ(GetNodeNext(header), nullptr);
  EXPECT_EQ(Records()[0].marker, kRecordEndsList);
}

// Lists are nested no deeper than a reader accepts: the top list, the
// layers, the layer's objects, then one list per nested group.
TEST_F(WrittenDocument, NoFileIsWrittenThatNestsDeeperThanAReaderAccepts) {
  ObjectHandle container = layer;
  const int groups = kMaxReadListDepth - 3;
  for (int i = 0; i < groups; ++i) {
    ObjectHandle group = Node(kGroupNode, 144);
    EnsureContainerEndNode(group);
    InsertObject(group, kInsertLastChild, container);
    container = group;
  }
  EXPECT_TRUE(Write());
  ObjectHandle deeper = Node(kGroupNode, 144);
  EnsureContainerEndNode(deeper);
  InsertObject(deeper, kInsertLastChild, container);
  EXPECT_FALSE(Write());
}

TEST_F(WrittenDocument, AFileOtherThanTheOneBeingSavedIsNotWritten) {
  bool failed = false;
  gFileBeingSaved = nullptr;
  WriteNativeFileInto(file, 0, false, false, failed);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(file->Bytes().empty());
}

}  // namespace
