// A document with a node of every type the program makes, written by the
// native writer and read back by the record stream reader, has the same
// nodes in the same lists, byte for byte apart from the session's handles.
#include "app/windows/DocumentWindowRecord.h"
#include "foundation/files/StorageAccess.h"
#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/DocumentTableConverters.h"
#include "model/filing/convert/SlabDimensionConverters.h"
#include "model/filing/convert/ViewConverters.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/read/ReadTestSupport.h"
#include "model/filing/read/RecordStream.h"
#include "model/filing/testing/DocumentFiles.h"
#include "model/filing/write/NativeWriter.h"
#include "model/objects/ObjectLists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr long kViewSwitchWordInHeader = kFileViewSwitchWordOffset - kFileHeaderSize;

// A node's bytes with the words that hold handles of the session cleared.
std::vector<uint8_t> Comparable(ObjectHandle h) {
  const long size = GetNodeSize(h);
  std::vector<uint8_t> bytes(*h, *h + size);
  for (const auto& fields : {readtest::HandleFields(GetNodeType(h), size), readtest::ReadResetFields(GetNodeType(h), size)})
    for (auto [offset, width] : fields)
      if (offset + width <= size) std::memset(bytes.data() + offset, 0, size_t(width));
  if (GetNodeType(h) == kDocumentHeaderNode) {
    for (long offset : {444L, 488L, 1538L}) std::memset(bytes.data() + offset, 0, 4);
    // The window's view switches are patched into the file after the records.
    std::memset(bytes.data() + kViewSwitchWordInHeader, 0, 4);
  }
  if (GetNodeType(h) == 33) {
    int32_t count = 0;
    std::memcpy(&count, bytes.data() + 40, 4);
    for (long r = 0; r <= count && 48 + 8 * r <= size; ++r) std::memset(bytes.data() + 44 + 8 * r, 0, 4);
  }
  if (GetNodeType(h) == kPictNode && size >= 188) std::memset(bytes.data() + 184, 0, 4);
  // The block slots of a workgroup reference list's entries.
  if (GetNodeType(h) == kBlockListNode)
    for (long slot = 122; slot + 16 <= size; slot += 112) std::memset(bytes.data() + slot, 0, 16);
  bytes[31] &= 0x0F;  // undo marks of the link word
  return bytes;
}

// Every node depth first, as the file holds them: the node, its attached
// list, its child list; with the list each node belongs to.
void Collect(ObjectHandle first, int depth, std::vector<std::pair<int, ObjectHandle>>& out) {
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) {
    out.push_back({depth, h});
    Collect(GetNodeAuxList(h), depth + 1, out);
    if (HasChildList(h)) Collect(GetNodeFirstChild(h), depth + 1, out);
  }
}

std::vector<uint8_t> Save(ObjectHandle header) {
  bool ok = false;
  std::vector<uint8_t> bytes = filingtesting::SaveDocumentBytes(header, &ok);
  EXPECT_TRUE(ok);
  return bytes;
}

TEST(NativeRoundTrip, EveryNodeTypeReadsBackAsWritten) {
  const int16_t savedIndex = gCurrentDocWindowIndex;
  gCurrentDocWindowIndex = 1;
  ObjectHandle header = readtest::MakeFixtureDocument();
  // Node types the fixture does not hold yet: a picture with its data, a
  // bitmap, a symbol definition with a member, gradients and image fills.
  ObjectHandle layer = GetNodeFirstChild(header);
  ObjectHandle pict = readtest::Node(kPictNode, 208, 40);
  Handle pictData = NewHandle(10);
  std::memcpy(*pictData, "0123456789", 10);
  readtest::Put<uint32_t>(pict, 184, HandleToId(pictData));
  ObjectHandle bitmap = readtest::Node(kBitmapNode, 400, 41);
  ObjectHandle gradient = readtest::Node(kGradientFillNode, 120, 42);
  // A workgroup reference list of two entries with data blocks in two slots.
  ObjectHandle references = readtest::Node(kBlockListNode, 52 + 2 * 112, 43);
  readtest::Put<int16_t>(references, 40, 2);
  Handle referenceData[2] = {NewHandle(3), NewHandle(4)};
  std::memcpy(*referenceData[0], "abc", 3);
  std::memcpy(*referenceData[1], "\x02\x00xy", 4);
  readtest::Put<uint32_t>(references, 52 + 70, HandleToId(referenceData[0]));
  readtest::Put<uint32_t>(references, 52 + 112 + 82, HandleToId(referenceData[1]));
  for (ObjectHandle h : {pict, bitmap, gradient, references}) InsertObject(h, kInsertLastChild, layer);
  // And one node of every other type the object model names, containers with
  // a member; the derived records that are never written (render polygons,
  // placeholders) are left out.
  const int more[] = {kFreehandNode,     kSymbolNode,       kSymbolDefNode,     kWorksheetDefNode,  kPolylineNode,
                      kExtrudeNode,      kPoly3DNode,       kSweepNode,         kMultiExtrudeNode,  kDimStandardsListNode,
                      kMeshNode,         kBlank62Node,      kWorksheetNode,     kDimensionNode,     kWallNode,
                      kSlabNode,         kTransformRecordNode, kTransformRecordListNode, kLightNode, kRoofEdgeNode,
                      kRoofNode,         kSolidCSGNode,     kBRepNode,          kPluginObjectNode,  kRoofElementNode,
                      kRoundWallNode,    kSolidNode,        kTileFillNode,      kConstraintRecordNode, kNurbsCurveNode,
                      kNurbsSurfaceNode, kCompositeSurfaceNode, kImageFillNode, kFillSpaceNode,     kViewportNode,
                      kKeyedAssociationNode, kMarkerRecordNode};
  int seed = 60;
  for (int type : more) {
    // Symbol instances, viewports, dimensions and worksheet definitions are
    // read in their full current size.
    const long size = type == kSymbolNode     ? 228
                      : type == kViewportNode ? kViewportSizeCurrent
                      : type == kDimensionNode ? kDimensionSizeCurrent
                      : type == kDimStandardsListNode ? 58 + 180
                      : type == kWorksheetDefNode ? 326 + 8
                                               : 200;
    ObjectHandle h = NodeTypeHasFlag(type, kTypeIsContainer) ? readtest::Container(type, size, seed)
                                                              : readtest::Node(type, size, seed);
    if (NodeTypeHasFlag(type, kTypeIsContainer)) InsertObject(readtest::Node(kLineNode, 92, seed + 1), kInsertLastChild, h);
    // A list of dimension standards holds the one standard it counts.
    if (type == kDimStandardsListNode) StoreAt<int16_t>(*h, 56, 1);
    // A worksheet definition of one cell and no data, without the value at
    // 98 and the flag 0x4 at 138 that every read clears.
    if (type == kWorksheetDefNode) {
      std::memset(*h + 326, 0, 8);
      StoreAt<int32_t>(*h, 140, 0);
      StoreAt<uint32_t>(*h, 98, 0);
      (*h)[138] = char((*h)[138] & ~0x4);
    }
    // A constraint's byte 57 tells whether its value at 64 is negative.
    if (type == kConstraintRecordNode) (*h)[57] = char(LoadAt<int32_t>(*h, 64) < 0);
    InsertObject(h, kInsertLastChild, layer);
    ++seed;
  }

  // The save itself brings the document header into the shape the file
  // expects (window place, order of its attached list): the document after
  // the save is what must read back.
  const std::vector<uint8_t> bytes = Save(header);
  std::vector<std::pair<int, ObjectHandle>> written;
  Collect(header, 0, written);
  std::vector<std::vector<uint8_t>> before;
  for (auto& [depth, h] : written) before.push_back(Comparable(h));

  TFileHeader fileHeader;
  fileHeader.CopyFromBytes(bytes.data(), bytes.size());
  EXPECT_EQ(fileHeader.fTotalLength, bytes.size());

  uint32_t switches = 1;
  std::memcpy(&switches, bytes.data() + kFileViewSwitchWordOffset, 4);
  EXPECT_EQ(switches, 0u);  // the window of the test has none set
  int16_t result = -1;
  ObjectHandle readHeader = filingtesting::ReadSavedDocument(bytes, result);
  ASSERT_EQ(result, 0);
  ASSERT_NE(readHeader, nullptr);
  std::vector<std::pair<int, ObjectHandle>> readBack;
  Collect(readHeader, 0, readBack);
  ASSERT_EQ(readBack.size(), written.size());
  for (size_t i = 0; i < readBack.size(); ++i) {
    EXPECT_EQ(readBack[i].first, written[i].first) << "node " << i;
    const std::vector<uint8_t> after = Comparable(readBack[i].second);
    ASSERT_EQ(after.size(), before[i].size()) << "node " << i << " of type " << GetNodeType(written[i].second);
    size_t differs = 0;
    while (differs < after.size() && after[differs] == before[i][differs]) ++differs;
    EXPECT_EQ(differs, after.size()) << "node " << i << " of type " << GetNodeType(written[i].second)
                                     << " differs from byte " << differs;
  }
  // The picture's data came along.
  for (auto& [depth, h] : readBack) {
    if (GetNodeType(h) != kPictNode) continue;
    uint32_t id = 0;
    ReadNodeField(h, 184, &id);
    Handle data = HandleFromId(id);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(*data, *data + GetHandleSize(data)), "0123456789");
  }
  // So did the reference list's blocks, each in its slot.
  for (auto& [depth, h] : readBack) {
    if (GetNodeType(h) != kBlockListNode) continue;
    const long slots[] = {52 + 70, 52 + 74, 52 + 78, 52 + 82, 164 + 70, 164 + 74, 164 + 78, 164 + 82};
    std::vector<std::string> blocks;
    for (long at : slots) {
      uint32_t id = 0;
      ReadNodeField(h, at, &id);
      Handle data = id ? HandleFromId(id) : nullptr;
      blocks.push_back(data ? std::string(*data, *data + GetHandleSize(data)) : "-");
      if (data) DisposeHandle(data);
    }
    EXPECT_EQ(blocks, std::vector<std::string>({"abc", "-", "-", "-", "-", "-", "-", std::string("\x02\0xy", 4)}));
  }
  DisposeRecordList(readHeader);
  // The blocks of texts and pictures belong to their records.
  for (auto& [depth, h] : written) ReleaseReadNodeData(h);
  for (Handle data : referenceData) DisposeHandle(data);
  DisposeObjectTree(header);
  gCurrentDocWindowIndex = savedIndex;
}

}  // namespace
