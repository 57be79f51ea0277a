#include "model/objects/CurrentDrawing.h"

#include "foundation/memory/HandleMemory.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/Walkers.h"

#include <gtest/gtest.h>

using namespace objtest;

namespace {

class CurrentDrawingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ObjectModelHooks() = TObjectModelHooks{};
    gPrefDrawEditedSymbolContext = false;
    ClearMemErrorFlag();
  }
};

TEST_F(CurrentDrawingTest, NoDrawingOrWindowAnswersNull) {
  EXPECT_EQ(GetActiveLayer(), nullptr);
  EXPECT_EQ(GetActiveContainer(), nullptr);
  EXPECT_EQ(GetFirstLayer(), nullptr);
  EXPECT_EQ(GetDocumentAuxNode57(), nullptr);
  EXPECT_EQ(CreateDocumentHeaderNode(54), nullptr);
  TestDocument doc(1);
  for (int16_t bad : {0, 2, -1}) {
    gCurrentDocWindowIndex = bad;
    EXPECT_EQ(GetActiveLayer(), nullptr);
    EXPECT_EQ(GetDrawingContainer(), nullptr);
  }
  gCurrentDocWindowIndex = 1;
  EXPECT_EQ(GetActiveLayer(), doc.layers[0]);
}

TEST_F(CurrentDrawingTest, ActiveContainerAndLayers) {
  TestDocument doc(2);
  ObjectHandle g = MakeGroup();
  InsertObject(g, kInsertLastChild, doc.layers[1]);
  EXPECT_EQ(GetActiveContainer(), doc.layers[0]);
  doc.record.fContainerEditing = 1;
  doc.record.fEditedContainer = g;
  EXPECT_EQ(GetActiveContainer(), g);
  EXPECT_EQ(GetActiveLayer(), doc.layers[0]);

  // Leading placeholders are passed over; only placeholders give null.
  ObjectHandle p1 = Make(kPlaceholderNode, 40), p2 = Make(kPlaceholderNode, 40);
  InsertObject(p1, kInsertLastChild, g);
  InsertObject(p2, kInsertLastChild, g);
  EXPECT_EQ(GetFirstObjectInActiveContainer(), nullptr);
  ObjectHandle a = MakeLine();
  InsertObject(a, kInsertLastChild, g);
  EXPECT_EQ(GetFirstObjectInActiveContainer(), a);
  EXPECT_EQ(GetFirstChildSkipping90(g), a);
  EXPECT_TRUE(IsEndNode(GetLastObjectInActiveContainer()));

  // The first layer is the first type-31 node of the layer list.
  ObjectHandle odd = Make(kDocAuxNode54, 96);
  InsertObject(odd, kInsertFirstChild, doc.header);
  EXPECT_EQ(GetFirstLayer(), doc.layers[0]);
  EXPECT_EQ(CountListFrom(GetNodeFirstChild(doc.header)), 3);
  EXPECT_EQ(CountListFrom(nullptr), 0);
}

TEST_F(CurrentDrawingTest, HeaderNodesAreCreatedOnce) {
  TestDocument doc(1);
  ObjectHandle n57 = GetDocumentAuxNode57();
  ASSERT_NE(n57, nullptr);
  EXPECT_EQ(GetNodeSize(n57), 96);
  EXPECT_EQ(GetNodeOwner(n57), doc.header);
  EXPECT_EQ(GetNodeLink(n57) & kLinkOwnerMask, kLinkInAuxList);
  EXPECT_TRUE(IsEndNode(GetNodeLastChild(n57)));
  EXPECT_FALSE(NodeStateHas(n57, kNodeSelected));
  EXPECT_TRUE(NodeStateHas(n57, kNodeVisible));
  EXPECT_EQ(GetDocumentAuxNode57(), n57);
  ObjectHandle n54 = GetDocumentAuxNode54();
  EXPECT_NE(n54, n57);
  EXPECT_EQ(GetDocumentAuxNode54(), n54);

  ObjectHandle list78 = GetAuxNode57Child78();
  ASSERT_NE(list78, nullptr);
  EXPECT_EQ(GetParentObject(list78), n57);
  EXPECT_EQ(GetAuxNode57Child78(), list78);
  EXPECT_EQ(GetFirstObjectInAuxNode57(), list78);
  EXPECT_TRUE(IsEndNode(GetNodeLastChild(list78)));

  EXPECT_EQ(GetCurrentHeaderNode33(), nullptr);
  ObjectHandle n33 = CreateDocumentHeaderNode(33);
  EXPECT_EQ(GetCurrentHeaderNode33(), n33);
  EXPECT_EQ(FindHeaderNode33(&doc.record), n33);
  EXPECT_EQ(FindHeaderNode55(&doc.record), nullptr);
  EXPECT_EQ(FindHeaderNode33(nullptr), nullptr);
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

TEST_F(CurrentDrawingTest, CreationFailureInsertsNothing) {
  TestDocument doc(1);
  long budget = GetMemoryBudget();
  SetMemoryBudget(GetBytesInUse() + 100);
  EXPECT_EQ(GetDocumentAuxNode57(), nullptr);
  SetMemoryBudget(budget);
  EXPECT_EQ(GetNodeAuxList(doc.header), nullptr);
}

TEST_F(CurrentDrawingTest, DrawingContainerOfAnEditedGroup) {
  TestDocument doc(1);
  ObjectHandle def = Make(kSymbolDefNode, 144);
  InsertObject(def, kInsertLastChild, doc.layers[0]);
  ObjectHandle outer = MakeGroup(), g = MakeGroup();
  InsertObject(outer, kInsertLastChild, def);
  InsertObject(g, kInsertLastChild, outer);
  doc.record.fContainerEditing = 1;
  doc.record.fEditedContainer = g;
  EXPECT_EQ(GetDrawingContainer(), g);  // preference off
  gPrefDrawEditedSymbolContext = true;
  EXPECT_EQ(GetDrawingContainer(), def);
  ObjectModelHooks().editPathBeginsWithLayer = [] { return true; };
  EXPECT_EQ(GetDrawingContainer(), g);  // the active container
  ObjectModelHooks().editPathBeginsWithLayer = nullptr;
  ObjectModelHooks().isPathOrProfileGroup = [](ObjectHandle) { return true; };
  EXPECT_EQ(GetDrawingContainer(), g);
  ObjectModelHooks().isPathOrProfileGroup = nullptr;
  // A group outside any symbol definition is its own drawing container.
  UnlinkObject(outer);
  InsertObject(outer, kInsertLastChild, doc.layers[0]);
  EXPECT_EQ(GetDrawingContainer(), g);
}

}  // namespace
