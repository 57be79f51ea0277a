// A document made through the file commands, saved to a file, closed and
// opened again reads back into the same nodes.
#include "model/filing/commands/FileCommands.h"

#include "model/filing/commands/FilingTestSupport.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"

#include <cstring>
#include <filesystem>

namespace {

using filingtest::FilingTest;

class DocumentRoundTripTest : public FilingTest {
 protected:
  bool Run(int16_t kind, const TFileIdentifier& file = TFileIdentifier()) {
    uint8_t out = 0;
    return DoFileCommand(kind, file, &out, false, false);
  }
};

// A node's bytes with the fields that hold handle ids of the session (links,
// owner, child list ends, an end node's owner) and the undo marks cleared.
std::vector<uint8_t> Comparable(ObjectHandle h) {
  const long size = GetNodeSize(h);
  std::vector<uint8_t> bytes(size_t(size), 0);
  std::memcpy(bytes.data(), NodeOf(h), size_t(size));
  auto clear = [&bytes](size_t at, size_t n) {
    for (size_t i = at; i < at + n && i < bytes.size(); ++i) bytes[i] = 0;
  };
  clear(0, 12);   // next, previous, attached list
  clear(26, 4);   // owner
  bytes[31] &= 0x0F;  // undo marks of the link word
  if (HasChildList(h)) clear(88, 8);
  if (IsEndNode(h)) clear(40, 4);
  if (GetNodeType(h) == kDocumentHeaderNode) {
    clear(156, 8);  // the window rectangle, which follows the window that shows the document
    clear(444, 4);   // the active layer's handle id
    clear(1538, 4);  // the reference list's handle id
  }
  return bytes;
}

// Every node of the tree, depth first: the node, its attached list, then its
// child list.
void Collect(ObjectHandle first, std::vector<ObjectHandle>& out) {
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) {
    out.push_back(h);
    Collect(GetNodeAuxList(h), out);
    if (HasChildList(h)) Collect(GetNodeFirstChild(h), out);
  }
}

std::vector<std::vector<uint8_t>> Snapshot(ObjectHandle header) {
  std::vector<ObjectHandle> nodes;
  Collect(header, nodes);
  std::vector<std::vector<uint8_t>> out;
  for (ObjectHandle h : nodes) out.push_back(Comparable(h));
  return out;
}

TEST_F(DocumentRoundTripTest, SavedDocumentReopensWithTheSameNodes) {
  ASSERT_TRUE(Run(kFileNewUntitled));
  ObjectHandle line = nullptr, rect = nullptr, oval = nullptr, poly = nullptr;
  ASSERT_TRUE(CreateLineObjectInserted(&line, WorldPt{0, 0}, WorldPt{100, 50}));
  CreateRectObjectInserted(&rect, WorldPt{10, 10}, WorldPt{1, 0}, 40, 20, 0, false, false);
  CreateOvalObjectInserted(&oval, WorldPt{-30, 5}, WorldPt{0, 1}, 12, 8, 0, false, true);
  CreatePolygonObject(&poly, 5, true, false, false, 0);
  ASSERT_TRUE(line && rect && oval && poly);
  const auto before = Snapshot(gCurrentDrawing->fDocumentHeader);

  const std::string path = PathOf("plan.pnx");
  const TFileIdentifier file(path.c_str());
  ASSERT_TRUE(Run(kFileQuietSaveAs, file));
  ASSERT_TRUE(std::filesystem::exists(path));
  TOpenFileRecord sniffed;
  InitOpenFileRecord(sniffed);
  sniffed.fFile = file;
  ASSERT_EQ(SniffDocumentFile(sniffed), 0);
  EXPECT_EQ(sniffed.fRecognition, kNativeDocument);
  EXPECT_EQ(sniffed.fFormatValue, 162);
  const auto saved = Snapshot(gCurrentDrawing->fDocumentHeader);
  ASSERT_TRUE(Run(kFileClose));
  ASSERT_EQ(CountOpenDocumentWindows(), 0);
  const auto bytesOnDisk = std::filesystem::file_size(path);

  ASSERT_TRUE(Run(kFileOpen, file));
  TDocumentWindowRecord* w = CurrentDocumentWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->fHasFile, 1);
  EXPECT_TRUE(FileIdentifiersEqual(w->fFile, file));
  EXPECT_TRUE(objtest::CheckTree(w->fDrawing.fDocumentHeader).empty());
  const auto after = Snapshot(w->fDrawing.fDocumentHeader);
  // Node types and sizes, to tell what went missing.
  auto types = [](const std::vector<std::vector<uint8_t>>& nodes) {
    std::string t;
    for (const auto& n : nodes) t += std::to_string(int(int8_t(n[13]))) + "/" + std::to_string(n.size()) + " ";
    return t;
  };
  ASSERT_EQ(after.size(), saved.size()) << types(saved) << "\n" << types(after);
  for (size_t i = 0; i < after.size(); ++i) {
    // The offsets that differ, with the saved and the read byte.
    std::string diffs;
    for (size_t b = 0; b < after[i].size() && b < saved[i].size(); ++b)
      if (after[i][b] != saved[i][b])
        diffs += std::to_string(b) + ":" + std::to_string(saved[i][b]) + ">" + std::to_string(after[i][b]) + " ";
    EXPECT_TRUE(diffs.empty()) << "node " << i << ": " << diffs;
  }
  EXPECT_GE(saved.size(), before.size());
  EXPECT_EQ(std::filesystem::file_size(path), bytesOnDisk) << "opening never changes the file";

  // Opening it again brings its window to the top and opens nothing.
  int raised = 0;
  FilingCommandHooks().bringWindowToTop = [&raised](TDocumentWindowRecord&) { ++raised; };
  EXPECT_FALSE(Run(kFileOpen, file));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(CountOpenDocumentWindows(), 1);
}

}  // namespace

namespace {

int CountLines(ObjectHandle layer) {
  int lines = 0;
  for (ObjectHandle h = GetNodeFirstChild(layer); h; h = GetNodeNext(h)) lines += GetNodeType(h) == kLineNode;
  return lines;
}

TEST_F(DocumentRoundTripTest, RevertGoesBackToTheSavedFile) {
  ASSERT_TRUE(Run(kFileNewUntitled));
  ObjectHandle line = nullptr;
  ASSERT_TRUE(CreateLineObjectInserted(&line, WorldPt{0, 0}, WorldPt{10, 10}));
  const TFileIdentifier file(PathOf("revert.pnx").c_str());
  ASSERT_TRUE(Run(kFileQuietSaveAs, file));
  ASSERT_TRUE(CreateLineObjectInserted(&line, WorldPt{5, 0}, WorldPt{10, 20}));
  ASSERT_EQ(CountLines(gCurrentDrawing->fActiveLayer), 2);
  ASSERT_TRUE(Run(kFileRevert));
  EXPECT_EQ(CountOpenDocumentWindows(), 1);
  ASSERT_NE(CurrentDocumentWindow(), nullptr);
  EXPECT_EQ(CountLines(gCurrentDrawing->fActiveLayer), 1);
  EXPECT_TRUE(FileIdentifiersEqual(CurrentDocumentWindow()->fFile, file));
  EXPECT_EQ(CurrentDocumentWindow()->fHasFile, 1);
}

TEST_F(DocumentRoundTripTest, BatchConversionWritesIntoTheTargetFolderAndClosesTheDocument) {
  ASSERT_TRUE(Run(kFileNewUntitled));
  ObjectHandle line = nullptr;
  ASSERT_TRUE(CreateLineObjectInserted(&line, WorldPt{0, 0}, WorldPt{10, 10}));
  const TFileIdentifier source(PathOf("plan.dlt").c_str());
  ASSERT_TRUE(Run(kFileQuietSaveAs, source));
  ASSERT_TRUE(Run(kFileClose));
  std::filesystem::create_directory(PathOf("out"));
  const TFolderIdentifier target((PathOf("out") + "/").c_str());
  EXPECT_TRUE(BatchConvertDocument(source, true, &target, false));
  EXPECT_TRUE(std::filesystem::exists(PathOf("out/plan.pnx")));
  EXPECT_EQ(CountOpenDocumentWindows(), 0);
  // The converted file opens with the same object.
  ASSERT_TRUE(Run(kFileOpen, TFileIdentifier(PathOf("out/plan.pnx").c_str())));
  EXPECT_EQ(CountLines(gCurrentDrawing->fActiveLayer), 1);
  // The open-and-close test leaves no window behind.
  ASSERT_TRUE(Run(kFileClose));
  EXPECT_TRUE(TestOpenCloseResources());
  EXPECT_EQ(CountOpenDocumentWindows(), 0);
}

}  // namespace
