#include "model/filing/write/NodeWriter.h"

#include "foundation/files/StorageAccess.h"
#include "foundation/records/TaggedData.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/testing/DocumentFiles.h"
#include "model/filing/write/DocumentWriteBuffer.h"
#include "model/filing/write/NativeWriter.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using filingtesting::Node;

ObjectHandle Tag(uint32_t tag, uint32_t dataTag = 0) {
  ObjectHandle h = Node(kTagNode, 64);
  WriteNodeField(h, 40, tag);
  WriteNodeField(h, kTaggedRecordTagOffset, dataTag);
  return h;
}

struct WriterHooks : ::testing::Test {
  void TearDown() override { ResetNativeWriterHooks(); }

  // Writes the node's records into a memory file through a write buffer and
  // flushes it; false when either failed. `records` counts from -1 as
  // WriteNodeRecord counts.
  static bool WriteToFile(ObjectHandle node, TXMemoryStorageAccess& file, int32_t& records) {
    file.Open(kStorageReadWrite);
    TDocumentWriteBuffer buffer(&file);
    records = -1;
    return WriteNodeRecord(node, records, buffer, 0, false) && buffer.Flush();
  }
};

TEST_F(WriterHooks, WhichNodesAreWritten) {
  bool keepCaches = false;
  int viewportKind = 0, linkKind = 0;
  NativeWriterHooks().keepCaches = [&] { return keepCaches; };
  NativeWriterHooks().viewportGroupKind = [&](ObjectHandle) { return viewportKind; };
  NativeWriterHooks().layerLinkGroupKind = [&](ObjectHandle) { return linkKind; };
  ObjectHandle extrude = Node(kExtrudeNode, 144), viewport = Node(kViewportNode, 600), csg = Node(kSolidCSGNode, 400);
  ObjectHandle extrudeCache = Tag(FourCharCode("EXCS")), otherTag = Tag(FourCharCode("ABCD")),
               renderCache = Tag(kTaggedDataAuxType, FourCharCode("rwrs")), surface = Node(kCompositeSurfaceNode, 60),
               group = Node(kGroupNode, 144), line = Node(kLineNode, 92);
  InsertObject(extrudeCache, kInsertLastAttached, extrude);
  InsertObject(otherTag, kInsertLastAttached, extrude);
  InsertObject(renderCache, kInsertLastAttached, viewport);
  InsertObject(surface, kInsertLastAttached, csg);
  const struct {
    const char* what;
    std::function<void()> setUp;
    ObjectHandle node;
    bool copy;
    bool written;
  } cases[] = {
      {"plain object", [] {}, line, false, true},
      {"geometry cache of its owner", [] {}, extrudeCache, false, false},
      {"other tag of the owner", [] {}, otherTag, false, true},
      {"render data of a viewport, caches dropped", [] {}, renderCache, false, false},
      {"render data of a viewport, caches kept", [&] { keepCaches = true; }, renderCache, false, true},
      {"render data in a copy", [] {}, renderCache, true, false},
      {"viewport render cache, caches kept", [&] { viewportKind = 3; }, group, false, true},
      {"viewport render cache in a copy", [] {}, group, true, false},
      {"viewport section cache", [&] { viewportKind = 7; }, group, false, false},
      {"layer-link cache", [&] { viewportKind = 0, linkKind = 2; }, group, false, false},
      {"composite surface of a plain solid in a copy", [] {}, surface, true, false},
      {"composite surface of a kind-26 solid in a copy", [&] { WriteNodeField(csg, 321, uint8_t(26)); }, surface,
       true, true},
      {"composite surface outside copies", [] {}, surface, false, true},
  };
  for (const auto& c : cases) {
    c.setUp();
    EXPECT_EQ(ShouldWriteNode(c.node, c.copy, false), c.written) << c.what;
  }
  const struct {
    int type;
    bool copy;
    bool written;
  } types[] = {{67, false, false}, {90, false, false}, {64, false, false}, {72, false, false},
               {42, false, true},  {42, true, false},  {kBRepNode, true, false}, {kBRepNode, false, true}};
  for (const auto& t : types) {
    ObjectHandle h = Node(t.type, 60);
    EXPECT_EQ(ShouldWriteNode(h, t.copy, false), t.written) << t.type << (t.copy ? " copy" : "");
    DisposeObjectNode(h);
  }
  for (ObjectHandle h : {extrude, viewport, csg, group, line}) DisposeObjectTree(h);
}

// Derived data taken out of a node is put back after the write, and the
// node's bytes are the same as before.
TEST_F(WriterHooks, TakenOutDataIsPutBackAfterTheRecord) {
  ObjectHandle viewport = Node(kViewportNode, 600);
  WriteNodeField(viewport, 30, uint16_t(0x0001));
  ObjectHandle cache = Node(kGroupNode, 144);
  EnsureContainerEndNode(cache);
  InsertObject(cache, kInsertLastAttached, viewport);
  int seenInFile = -1;
  NativeWriterHooks().takeOutDerivedData = [&](ObjectHandle node, bool) -> std::function<void()> {
    UnlinkObject(cache);
    WriteNodeField(node, 500, uint8_t(1));  // marked out of date in the file
    return [node, cache] {
      WriteNodeField(node, 500, uint8_t(0));
      InsertObject(cache, kInsertLastAttached, node);
    };
  };
  TXMemoryStorageAccess file;
  int32_t records = 0;
  ASSERT_TRUE(WriteToFile(viewport, file, records));
  EXPECT_EQ(records, 0);  // the cache group was not written
  const auto& bytes = file.Bytes();
  ASSERT_EQ(bytes.size(), 600u);
  seenInFile = bytes[500];
  EXPECT_EQ(seenInFile, 1);
  EXPECT_EQ(bytes[30] & 1, 0);  // bit 0 of the link word is clear in the file
  uint32_t attached = 1;
  std::memcpy(&attached, &bytes[8], 4);
  EXPECT_EQ(attached, 0u);
  uint16_t link = 0;
  uint8_t mark = 9;
  ReadNodeField(viewport, 30, &link);
  ReadNodeField(viewport, 500, &mark);
  EXPECT_EQ(link & 1, 1);
  EXPECT_EQ(mark, 0);
  EXPECT_EQ(GetNodeAuxList(viewport), cache);
  DisposeObjectTree(viewport);
}

// A layer of a workgroup reference whose objects are not stored is written
// with its end node only, and keeps its objects in memory.
TEST_F(WriterHooks, AReferencedLayerIsWrittenEmptyUnlessItsReferenceIsStored) {
  uint8_t entry[112] = {};
  NativeWriterHooks().findReferenceEntry = [&](int16_t id) -> const uint8_t* { return id == 4 ? entry : nullptr; };
  for (uint8_t stored : {0, 1}) {
    entry[kReferenceEntrySaveCacheOffset] = stored;
    ObjectHandle layer = Node(kLayerNode, 692);
    EnsureContainerEndNode(layer);
    WriteNodeField(layer, kLayerReferenceIdOffset, int16_t(4));
    ObjectHandle a = Node(kLineNode, 92), b = Node(kRectNode, 136);
    InsertObject(a, kInsertLastChild, layer);
    InsertObject(b, kInsertLastChild, layer);
    TXMemoryStorageAccess file;
    int32_t records = 0;
    ASSERT_TRUE(WriteToFile(layer, file, records));
    EXPECT_EQ(records, stored ? 3 : 1) << int(stored);  // the layer, its objects, its end node
    EXPECT_EQ(GetNodeFirstChild(layer), a);
    EXPECT_EQ(GetNodeNext(a), b);
    EXPECT_TRUE(IsEndNode(GetNodeNext(b)));
    DisposeObjectTree(layer);
  }
}

TEST_F(WriterHooks, SessionHandlesOfTheReferenceTableAreNotStored) {
  ObjectHandle table = Node(33, 44 + 8 * 3);
  WriteNodeField(table, 40, int32_t(2));
  for (int r = 0; r <= 2; ++r) {
    WriteNodeField(table, 44 + 8 * r, uint32_t(0x1234 + r));
    WriteNodeField(table, 48 + 8 * r, int32_t(r));
  }
  TXMemoryStorageAccess file;
  int32_t records = 0;
  ASSERT_TRUE(WriteToFile(table, file, records));
  const auto& bytes = file.Bytes();
  for (int r = 0; r <= 2; ++r) {
    uint32_t object = 1;
    int32_t index = -1;
    std::memcpy(&object, &bytes[44 + 8 * r], 4);
    std::memcpy(&index, &bytes[48 + 8 * r], 4);
    EXPECT_EQ(object, 0u);
    EXPECT_EQ(index, r);
  }
  DisposeObjectNode(table);
}

// The data blocks of a workgroup reference list follow its record, each
// with its size; the record length says how many bytes that is.
TEST_F(WriterHooks, AReferenceListStoresTheBlocksItsEntriesHold) {
  ObjectHandle list = Node(88, 122 + 2 * 112);
  WriteNodeField(list, 40, int16_t(2));
  Handle a = NewHandle(3), b = NewHandle(5);
  std::memcpy(*a, "abc", 3);
  std::memcpy(*b, "defgh", 5);
  WriteNodeField(list, 122 + 4, HandleToId(a));
  WriteNodeField(list, 122 + 112 + 12, HandleToId(b));
  const uint32_t length = GetNodeRecordLength(list, kCurrentFormatValue);
  EXPECT_EQ(length, uint32_t(122 + 2 * 112 + 3 + 5 + 2 * (4 + 4 * 4)));
  TXMemoryStorageAccess file;
  int32_t records = 0;
  ASSERT_TRUE(WriteToFile(list, file, records));
  const auto& bytes = file.Bytes();
  ASSERT_EQ(bytes.size(), length);
  uint32_t word = 1;
  std::memcpy(&word, &bytes[122 + 4], 4);
  EXPECT_EQ(word, 0u);  // no handle reaches the file
  const std::string tail(bytes.begin() + 122 + 2 * 112, bytes.end());
  const std::string expected = std::string("\x04\0\0\0" "\0\0\0\0" "\x03\0\0\0abc" "\0\0\0\0" "\0\0\0\0", 23) +
                               std::string("\x04\0\0\0" "\0\0\0\0" "\0\0\0\0" "\0\0\0\0" "\x05\0\0\0defgh", 25);
  EXPECT_EQ(tail, expected);
  DisposeObjectNode(list);
  DisposeHandle(a);
  DisposeHandle(b);
}

}  // namespace
