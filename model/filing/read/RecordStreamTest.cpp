#include "model/filing/read/RecordStream.h"

#include "app/windows/DocumentWindowRecord.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/read/ReadTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace readtest;

namespace {

class RecordStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedIndex = gCurrentDocWindowIndex;
    gCurrentDocWindowIndex = 1;
    Slot() = nullptr;
    ResetFilingCommandHooks();
    FilingCommandHooks().alert = [this](int number, bool) { alerts.push_back(number); };
    FilingCommandHooks().cautionError = [this](int error, int, bool) { cautions.push_back(error); };
  }
  void TearDown() override {
    DisposeRecordList(Slot());
    Slot() = nullptr;
    for (ObjectHandle h : sources) DisposeFixture(h);
    ResetFilingCommandHooks();
    gSwapOnRead = 0;
    gCurrentDocWindowIndex = savedIndex;
  }

  static ObjectHandle& Slot() { return GetCurrentDocumentWindowRecord().fDrawing.fDocumentHeader; }

  static void DisposeFixture(ObjectHandle header) { DisposeRecordList(header); }

  ObjectHandle Fixture() {
    sources.push_back(MakeFixtureDocument());
    return sources.back();
  }

  // Reads the record stream of a file in memory: the file header decides the
  // byte order, the stream starts at its length.
  int16_t Read(std::vector<uint8_t> bytes, ObjectHandle* first = nullptr, uint64_t* position = nullptr,
               int16_t format = kCurrentFormatValue) {
    MemoryRead file(std::move(bytes), format);
    TDocumentReadBuffer reader(&file.state);
    reader.fReportFailure = true;
    reader.Seek(0);
    TFileHeader header;
    header.Read(reader);
    gSwapOnRead = header.NeedsByteSwapping();
    reader.Seek(header.fHeaderLength);
    ObjectHandle f = nullptr, l = nullptr;
    const int16_t result = ReadRecordList(&f, &l, reader);
    if (first) *first = f;
    if (position) *position = reader.Position();
    damaged = file.state.fDamaged;
    return result;
  }

  int savedIndex = 0;
  std::vector<ObjectHandle> sources;
  std::vector<int> alerts;
  std::vector<int> cautions;
  bool damaged = false;
};

// Every node of a tree in file order: the node, its attached list, its
// children.
void Flatten(ObjectHandle first, std::vector<ObjectHandle>& out) {
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) {
    out.push_back(h);
    Flatten(GetNodeAuxList(h), out);
    if (HasChildList(h)) Flatten(GetNodeFirstChild(h), out);
  }
}

// The bytes of a node that are not handles or memory-only state.
std::vector<uint8_t> DataBytes(ObjectHandle h) {
  const long size = GetNodeSize(h);
  std::vector<uint8_t> b(*h, *h + size);
  const int type = int8_t(b[13]);
  for (const auto& fields : {HandleFields(type, size), ReadResetFields(type, size)})
    for (auto [offset, width] : fields)
      if (offset + width <= size) std::memset(b.data() + offset, 0, size_t(width));
  std::memset(b.data() + 30, 0, 4);  // link and property words
  b[12] = 0;
  if (type == kRefTableNode)
    for (long at = 44; at + 4 <= size; at += 8) std::memset(b.data() + at, 0, 4);
  return b;
}

std::string TextOf(ObjectHandle text) {
  uint32_t id = 0;
  ReadNodeField(text, 196, &id);
  Handle block = HandleFromId(id);
  return block ? std::string(*block, *block + GetHandleSize(block)) : std::string();
}

void ExpectSameDocument(ObjectHandle expected, ObjectHandle actual, const char* what) {
  std::vector<ObjectHandle> a, b;
  Flatten(expected, a);
  Flatten(actual, b);
  // Tagged data read in the other byte order is converted on first use.
  for (ObjectHandle h : b)
    if (GetNodeType(h) == kTagNode) GetTaggedDataRecordTag(h);
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t i = 0; i < a.size(); ++i) {
    const std::vector<uint8_t> x = DataBytes(a[i]), y = DataBytes(b[i]);
    size_t at = 0;
    while (at < std::min(x.size(), y.size()) && x[at] == y[at]) ++at;
    EXPECT_TRUE(x == y) << what << ": node " << i << " of type " << GetNodeType(a[i]) << " differs from byte " << at
                        << " (sizes " << x.size() << ", " << y.size() << ")";
    if (GetNodeType(a[i]) == kTextNode) {
      EXPECT_EQ(TextOf(a[i]), TextOf(b[i])) << what;
    }
  }
}

}  // namespace

TEST_F(RecordStreamTest, EveryNodeTypeReadsFromEitherByteOrder) {
  ObjectHandle source = Fixture();
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const std::vector<uint8_t> bytes = FileOf(source, bigEndian);
    ObjectHandle first = nullptr;
    uint64_t position = 0;
    const size_t size = bytes.size();
    ASSERT_EQ(Read(bytes, &first, &position), 0);
    EXPECT_EQ(position, size);
    EXPECT_FALSE(damaged);
    ASSERT_EQ(first, Slot());
    ExpectSameDocument(source, first, bigEndian ? "big-endian" : "little-endian");

    // Links: owners, owner kinds, end nodes, link flags of a read record.
    std::vector<ObjectHandle> nodes;
    Flatten(first, nodes);
    for (ObjectHandle h : nodes) {
      EXPECT_TRUE(NodeLinkHas(h, kLinkUndoDeleted));
      EXPECT_FALSE(NodeLinkHas(h, kLinkUndoInserted | kLinkUndoRecorded));
      if (HasChildList(h)) {
        ObjectHandle end = GetNodeLastChild(h);
        ASSERT_TRUE(IsEndNode(end));
        EXPECT_EQ(GetEndNodeOwner(end), h);
        for (ObjectHandle c = GetNodeFirstChild(h); c; c = GetNodeNext(c)) {
          EXPECT_EQ(GetNodeOwner(c), h);
          EXPECT_TRUE(NodeLinkHas(c, kLinkInContainer));
        }
      }
      for (ObjectHandle a = GetNodeAuxList(h); a; a = GetNodeNext(a)) {
        EXPECT_EQ(GetNodeOwner(a), h);
        EXPECT_TRUE(NodeLinkHas(a, kLinkInAuxList));
      }
    }
    EXPECT_EQ(GetNodeOwner(first), nullptr);
    // The tagged data of the inner line reads back.
    ObjectHandle inner = nullptr;
    for (ObjectHandle h : nodes)
      if (GetNodeType(h) == kLineNode && GetNodeAuxList(h)) inner = h;
    const void* doubles = GetTaggedDataEntry(inner, FourCharCode("TEST"), 1);
    ASSERT_TRUE(doubles);
    double values[2];
    std::memcpy(values, static_cast<const char*>(doubles) + kTaggedValueElementsOffset, sizeof values);
    EXPECT_EQ(values[0], 1.5);
    EXPECT_EQ(values[1], -2.25);
    DisposeRecordList(Slot());
    Slot() = nullptr;
  }
}

TEST_F(RecordStreamTest, DamagedStreamsGiveTheirErrorAndNoCrash) {
  ObjectHandle source = Fixture();
  const std::vector<uint8_t> good = FileOf(source);
  const long firstRecord = 148;
  const long secondRecord = firstRecord + 2164;  // the header node's first attached record

  auto patched = [&](long at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + at);
    return b;
  };
  auto word = [](uint32_t v) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int16_t result;
    bool headerKept;
  };
  const Case cases[] = {
      {"file ends inside the header node", std::vector<uint8_t>(good.begin(), good.begin() + 1000), kReadCorruptHead,
       false},
      {"file ends after the header node", std::vector<uint8_t>(good.begin(), good.begin() + secondRecord),
       kReadEndOfFile, true},
      {"file ends inside a later record", std::vector<uint8_t>(good.begin(), good.end() - 10), kReadCorruptHead,
       true},
      {"marker one bit off", patched(secondRecord + 4, word(kRecordContinues ^ 0x100)), kReadCorruptHead, true},
      {"length past the end", patched(secondRecord, word(0x7FFFFFF0)), kReadCorruptHead, true},
      {"length below the minimum", patched(secondRecord, word(39)), kReadCorruptHead, true},
      {"length of all ones", patched(firstRecord, word(0xFFFFFFFF)), kReadCorruptHead, false},
      {"a record before the document header", patched(firstRecord + 13, {kLineNode}), kReadEndOfFile, false},
      {"empty stream", std::vector<uint8_t>(good.begin(), good.begin() + firstRecord), kReadEndOfFile, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectHandle first = nullptr;
    EXPECT_EQ(Read(c.bytes, &first), c.result);
    EXPECT_EQ(Slot() != nullptr, c.headerKept);
    if (!c.headerKept) {
      EXPECT_EQ(first, nullptr);
    }
    DisposeRecordList(Slot());
    Slot() = nullptr;
  }
}

TEST_F(RecordStreamTest, ACorruptHeadLeavesTheReaderFourBytesIn) {
  ObjectHandle source = Fixture();
  std::vector<uint8_t> bytes = FileOf(source);
  const long secondRecord = 148 + 2164;
  uint32_t bad = 0x12345678;
  std::memcpy(bytes.data() + secondRecord + 4, &bad, 4);
  uint64_t position = 0;
  EXPECT_EQ(Read(bytes, nullptr, &position), kReadCorruptHead);
  EXPECT_EQ(position, uint64_t(secondRecord + 4));
  EXPECT_TRUE(damaged);
  EXPECT_EQ(alerts, std::vector<int>{kReadFailureAlert});
}

TEST_F(RecordStreamTest, FormatValuesThatAreNotReadRefuseTheHeaderNode) {
  // A file of format value 40: its document header node is refused, nothing
  // stays linked.
  ObjectHandle source = Fixture();
  const std::vector<uint8_t> bytes = FileOf(source);
  ObjectHandle first = nullptr;
  EXPECT_EQ(Read(bytes, &first, nullptr, int16_t(40)), kReadEndOfFile);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(Slot(), nullptr);
}

TEST_F(RecordStreamTest, AnOlderRecordWithoutItsConverterIsRefusedNotPassedOn) {
  // The same stream read as format 140: the document header converts, and
  // the first record whose type needs a converter of its own that is not
  // installed ends the read as damaged instead of being linked unconverted.
  ObjectHandle source = Fixture();
  const std::vector<uint8_t> bytes = FileOf(source);
  ObjectHandle first = nullptr;
  EXPECT_EQ(Read(bytes, &first, nullptr, int16_t(140)), kReadMalformed);
  ASSERT_NE(Slot(), nullptr);
  EXPECT_EQ(GetNodeSize(Slot()), kDocumentHeaderNodeSize);
  EXPECT_TRUE(damaged);
}

TEST_F(RecordStreamTest, NestingBeyondTheBoundIsDamage) {
  // Groups nested one in another, deeper than the reader goes.
  FileBuilder file(false);
  std::vector<uint8_t> header(2164 - 8, 0);
  header[13 - 8] = kDocumentHeaderNode;
  file.WriteRaw(2164, 0, header);
  for (int depth = 0; depth < kMaxReadListDepth + 5; ++depth) {
    std::vector<uint8_t> group(144 - 8, 0);
    group[13 - 8] = kGroupNode;
    file.WriteRaw(144, 0, group);
  }
  EXPECT_EQ(Read(file.Bytes()), kReadMalformed);
  EXPECT_TRUE(damaged);
  // What was read stays a sound tree.
  std::vector<ObjectHandle> nodes;
  Flatten(Slot(), nodes);
  EXPECT_GT(nodes.size(), size_t(kMaxReadListDepth));
  for (ObjectHandle h : nodes)
    if (HasChildList(h)) {
      EXPECT_TRUE(IsEndNode(GetNodeLastChild(h)));
    }
}

TEST_F(RecordStreamTest, ListShapes) {
  // The header node holds, as children: a group with no attached list whose
  // children lack their end node, a placeholder record, a plug-in object
  // with its state flag 0x200, and a record of the dropped type 64 with an
  // attached list that goes with it.
  FileBuilder file(false);
  auto record = [](int type, long size, uint8_t auxWord = 0) {
    std::vector<uint8_t> b(size_t(size - 8), 0);
    b[13 - 8] = uint8_t(type);
    b[8 - 8] = auxWord;
    return b;
  };
  file.WriteRaw(2164, 0, record(kDocumentHeaderNode, 2164));
  file.WriteRaw(144, kRecordContinues, record(kGroupNode, 144));
  file.WriteRaw(92, 0, record(kLineNode, 92));  // the group's only child, no end node
  file.WriteRaw(40, kRecordContinues, record(uint8_t(kPlaceholderRecordType), 40));
  std::vector<uint8_t> plugin = record(kPluginObjectNode, 300);
  plugin[18 - 8] = 0x01;
  plugin[19 - 8] = 0x02;  // state 0x0201
  file.WriteRaw(300, kRecordContinues, plugin);
  std::vector<uint8_t> pluginEnd = record(kEndNode, 44);
  file.WriteRaw(44, 0, pluginEnd);  // the plug-in's child list
  file.WriteRaw(60, kRecordContinues, record(64, 60, 1));
  file.WriteRaw(60, 0, record(kTagNode, 60));  // attached to the dropped record
  file.WriteRaw(92, 0, record(kLineNode, 92));
  ObjectHandle first = nullptr;
  ASSERT_EQ(Read(file.Bytes(), &first), 0);

  std::vector<int> types;
  for (ObjectHandle c = GetNodeFirstChild(first); c; c = GetNodeNext(c)) types.push_back(GetNodeType(c));
  EXPECT_EQ(types, (std::vector<int>{kGroupNode, kPlaceholderRecordType, kPluginObjectNode, kLineNode, kEndNode}));
  ObjectHandle group = GetNodeFirstChild(first);
  EXPECT_EQ(GetNodeType(GetNodeFirstChild(group)), kLineNode);
  EXPECT_TRUE(IsEndNode(GetNodeLastChild(group)));
  EXPECT_EQ(GetEndNodeOwner(GetNodeLastChild(group)), group);
  ObjectHandle plug = GetNodeNext(GetNodeNext(group));
  EXPECT_EQ(GetNodeState(plug), 0x0001);
  EXPECT_EQ(GetEndNodeOwner(GetNodeLastChild(plug)), plug);
}

TEST_F(RecordStreamTest, SalvageRehangsWhatFollowsACorruptRecord) {
  // A layer with two lines whose second record is corrupt, then a further
  // layer list and a list of drawing objects that the salvage finds.
  FileBuilder file(false);
  auto record = [](int type, long size) {
    std::vector<uint8_t> b(size_t(size - 8), 0);
    b[13 - 8] = uint8_t(type);
    return b;
  };
  file.WriteRaw(2164, 0, record(kDocumentHeaderNode, 2164));
  file.WriteRaw(692, kRecordContinues, record(kLayerNode, 692));
  file.WriteRaw(92, kRecordContinues, record(kLineNode, 92));
  file.WriteRaw(92, 0xBAD, record(kLineNode, 92));  // corrupt
  std::vector<uint8_t> found = record(kLayerNode, 692);
  found[kLayerNameOffset - 8] = 1;
  found[kLayerNameOffset - 7] = 'S';
  file.WriteRaw(692, kRecordContinues, found);
  file.WriteRaw(44, 0, record(kEndNode, 44));
  file.WriteRaw(692, 0, record(kLayerNode, 692));  // a second layer of that list is dropped
  file.WriteRaw(44, 0, record(kEndNode, 44));
  file.WriteRaw(136, kRecordContinues, record(kRectNode, 136));
  file.WriteRaw(136, 0, record(kOvalNode, 136));

  MemoryRead input(file.Bytes());
  TDocumentReadBuffer reader(&input.state);
  reader.Seek(148);
  ObjectHandle first = nullptr, last = nullptr;
  EXPECT_EQ(ReadRecordList(&first, &last, reader), kReadCorruptHead);
  ASSERT_TRUE(first);
  SalvageRecords(reader);

  std::vector<int> layerNames;
  std::vector<std::vector<int>> layerContents;
  for (ObjectHandle l = GetNodeFirstChild(first); l; l = GetNodeNext(l)) {
    if (GetNodeType(l) != kLayerNode) continue;
    layerNames.push_back((*l)[kLayerNameOffset] ? (*l)[kLayerNameOffset + 1] : '-');
    std::vector<int> contents;
    for (ObjectHandle c = GetNodeFirstChild(l); c; c = GetNodeNext(c)) contents.push_back(GetNodeType(c));
    layerContents.push_back(contents);
  }
  // The found layer goes before the first layer, the drawing objects into a
  // new layer with an empty name at the end.
  ASSERT_EQ(layerNames, (std::vector<int>{'S', '-', '-'}));
  EXPECT_EQ(layerContents[1], (std::vector<int>{kLineNode, kEndNode}));
  EXPECT_EQ(layerContents[2], (std::vector<int>{kRectNode, kOvalNode, kEndNode}));
}

TEST_F(RecordStreamTest, FixUpsGrowShortRecordsAndClearRunTimeWords) {
  struct Case {
    int type;
    long stored;
    long grown;
  };
  const Case cases[] = {{kLayerNode, 300, 692}, {kDocumentHeaderNode, 1000, 2164}, {kGroupNode, 60, 96},
                        {kEndNode, 40, 44}, {kLineNode, 60, 60}};
  for (const Case& c : cases) {
    ObjectHandle h = Node(c.type, c.stored);
    std::memset(*h + 40, 0, size_t(c.stored - 40));
    ASSERT_EQ(FixUpReadRecord(&h, kCurrentFormatValue), 0);
    EXPECT_EQ(GetNodeSize(h), c.grown) << c.type;
    for (long i = c.stored; i < c.grown; ++i) ASSERT_EQ((*h)[i], 0) << c.type;
    DisposeRecordList(h);
  }
  ObjectHandle header = Node(kDocumentHeaderNode, 2164);
  ASSERT_EQ(FixUpReadRecord(&header, kCurrentFormatValue), 0);
  for (long at : {444, 488, 1538}) {
    uint32_t word = 1;
    ReadNodeField(header, at, &word);
    EXPECT_EQ(word, 0u) << at;
  }
  std::memset(*header + 88, 0, 8);
  DisposeRecordList(header);
}

TEST_F(RecordStreamTest, BlockWordsFromTheFileAreNeverTakenForHandles) {
  // A text whose block word names a live block of this session, and which
  // then fails its conversion: the live block stays.
  Handle victim = NewHandle(16);
  FileBuilder file(false);
  std::vector<uint8_t> header(2164 - 8, 0);
  header[13 - 8] = kDocumentHeaderNode;
  file.WriteRaw(2164, 0, header);
  std::vector<uint8_t> text(252 - 8, 0);
  text[13 - 8] = kTextNode;
  const int16_t count = 30000;  // more characters than the record holds
  std::memcpy(&text[194 - 8], &count, 2);
  const uint32_t id = HandleToId(victim);
  std::memcpy(&text[196 - 8], &id, 4);
  file.WriteRaw(252, 0, text);
  EXPECT_EQ(Read(file.Bytes()), kReadMalformed);
  EXPECT_TRUE(IsLiveHandle(victim));
  EXPECT_EQ(GetHandleSize(victim), 16);
  DisposeHandle(victim);
}
