#include "model/objects/Walkers.h"

#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace objtest;

namespace {

class WalkersTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ObjectModelHooks() = TObjectModelHooks{};
    gWalkAllObjects = 0;
    gWalkPropertyFilter = 0;
  }
};

bool Collect(ObjectHandle h, void* data) {
  static_cast<std::vector<ObjectHandle>*>(data)->push_back(h);
  return false;
}

ObjectHandle AddChild(ObjectHandle container, ObjectHandle h) {
  InsertObject(h, kInsertLastChild, container);
  return h;
}

ObjectHandle Attach(ObjectHandle owner, int type = kTagNode) {
  ObjectHandle r = Make(type, 60);
  InsertObject(r, kInsertLastAttached, owner);
  return r;
}

TEST_F(WalkersTest, BackwardWalkIsTheExactReverseOfForward) {
  TestDocument doc(1);
  ObjectHandle layer = doc.layers[0];
  ObjectHandle a = AddChild(layer, MakeLine());
  ObjectHandle g = AddChild(layer, MakeGroup());
  ObjectHandle g1 = AddChild(g, MakeLine());
  ObjectHandle g2 = AddChild(g, MakeGroup());
  AddChild(g2, MakeLine());
  Attach(g1);
  Attach(g);
  Attach(Attach(a));  // an attached record with its own attached record
  AddChild(layer, MakeLine());

  for (bool children : {false, true}) {
    for (bool attached : {false, true}) {
      std::vector<ObjectHandle> fwd, bwd;
      WalkObjectList(GetNodeFirstChild(layer), 0, true, Collect, &fwd, children, attached);
      WalkObjectList(GetNodeLastChild(layer), 0, false, Collect, &bwd, children, attached);
      std::reverse(bwd.begin(), bwd.end());
      EXPECT_EQ(fwd, bwd);
      if (children && attached) {
        EXPECT_EQ(fwd.size(), 13u);  // 6 objects, 3 end nodes, 4 records
      }
    }
  }
  // Forward order: the node, its attached list, then its children.
  std::vector<ObjectHandle> fwd;
  WalkObjectList(g, 0, true, Collect, &fwd, true, true);
  ASSERT_GE(fwd.size(), 3u);
  EXPECT_EQ(fwd[0], g);
  EXPECT_EQ(fwd[1], GetNodeAuxList(g));
  EXPECT_EQ(fwd[2], g1);
}

TEST_F(WalkersTest, MaskAndStop) {
  TestDocument doc(1);
  ObjectHandle layer = doc.layers[0];
  ObjectHandle a = AddChild(layer, MakeLine(true));
  AddChild(layer, MakeLine(false));
  ObjectHandle c = AddChild(layer, MakeLine(true));
  std::vector<ObjectHandle> got;
  WalkObjectList(GetNodeFirstChild(layer), kNodeSelected | kNodeVisible, true, Collect, &got, false, false);
  EXPECT_EQ(got, (std::vector<ObjectHandle>{a, c}));
  auto stopAtSecond = [](ObjectHandle, void* p) { return ++*static_cast<int*>(p) == 2; };
  int n = 0;
  EXPECT_TRUE(WalkObjectList(GetNodeFirstChild(layer), 0, true, stopAtSecond, &n, false, false));
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(WalkObjectList(nullptr, 0, true, Collect, &got, true, true));
  EXPECT_FALSE(ApplyIfStateMatches(Collect, nullptr, &got, 0));
}

TEST_F(WalkersTest, SelectionQueries) {
  TestDocument doc(2);
  EXPECT_EQ(GetSoleSelectedObject(), nullptr);
  ObjectHandle a = AddChild(doc.layers[0], MakeLine(true));
  EXPECT_EQ(GetSoleSelectedObject(), a);
  ObjectHandle b = AddChild(doc.layers[1], MakeLine(true));
  EXPECT_EQ(FindFirstSelectedObject(nullptr), a);
  ObjectHandle last = nullptr;
  EXPECT_TRUE(FindLastSelectedObject(&last, nullptr));
  EXPECT_EQ(last, b);
  EXPECT_EQ(GetSoleSelectedObject(), nullptr);
  EXPECT_TRUE(SelectionHasType(kLineNode));
  EXPECT_FALSE(SelectionHasType(kRectNode));

  // A selected object in an invisible class is found only in all-objects mode.
  SetObjectSelected(a, false);
  SetObjectSelected(b, false);
  ObjectHandle hidden = AddChild(doc.layers[0], MakeLine(true));
  NodeOf(hidden)->fState &= uint16_t(~kNodeVisible);
  EXPECT_EQ(FindFirstSelectedObject(nullptr), nullptr);
  gWalkAllObjects = 1;
  EXPECT_EQ(FindFirstSelectedObject(nullptr), hidden);
  // All-objects mode also descends into groups.
  gWalkAllObjects = 0;
  NodeOf(hidden)->fState |= kNodeVisible;
  SetObjectSelected(hidden, false);
  ObjectHandle g = AddChild(doc.layers[1], MakeGroup());
  ObjectHandle inner = AddChild(g, MakeLine(true));
  EXPECT_EQ(FindFirstSelectedObject(nullptr), nullptr);
  gWalkAllObjects = 1;
  EXPECT_EQ(FindFirstSelectedObject(nullptr), inner);
  gWalkAllObjects = 0;

  // No current drawing: nothing.
  gCurrentDocWindowIndex = 0;
  EXPECT_EQ(FindFirstSelectedObject(nullptr), nullptr);
  EXPECT_FALSE(SelectionHasType(kLineNode));
  gCurrentDocWindowIndex = 1;
}

TEST_F(WalkersTest, LayerWalkSkipsLayersNotShownAndHonoursActiveContainer) {
  TestDocument doc(3);
  ObjectHandle a = AddChild(doc.layers[0], MakeLine(true));
  ObjectHandle b = AddChild(doc.layers[1], MakeLine(true));
  ObjectHandle c = AddChild(doc.layers[2], MakeLine(true));
  std::vector<ObjectHandle> got;
  ForEachObjectInLayers(Collect, nullptr, 0, true, &got, false, false);
  EXPECT_EQ(got.size(), 6u);  // three lines and three end nodes

  // Grayed other layers are not entered; an invisible own value neither.
  doc.record.fGrayOtherLayers = 1;
  got.clear();
  ForEachObjectInLayers(Collect, nullptr, kNodeSelected, true, &got, false, false);
  EXPECT_EQ(got, (std::vector<ObjectHandle>{a}));
  doc.record.fGrayOtherLayers = 0;
  WriteNodeField(doc.layers[2], kLayerVisibilityOffset, int16_t(-1));
  got.clear();
  ForEachObjectInLayers(Collect, nullptr, kNodeSelected, false, &got, false, false);
  EXPECT_EQ(got, (std::vector<ObjectHandle>{b, a}));
  gWalkAllObjects = 1;  // every layer counts as shown
  got.clear();
  ForEachObjectInLayers(Collect, nullptr, kNodeSelected, true, &got, false, false);
  EXPECT_EQ(got, (std::vector<ObjectHandle>{a, b, c}));
  gWalkAllObjects = 0;

  // Container editing limits walks to the edited container.
  ObjectHandle g = AddChild(doc.layers[1], MakeGroup());
  ObjectHandle inner = AddChild(g, MakeLine(true));
  doc.record.fContainerEditing = 1;
  doc.record.fEditedContainer = g;
  EXPECT_TRUE(IsActiveContainerOnly());
  got.clear();
  ForEachObjectInLayers(Collect, nullptr, kNodeSelected, true, &got, false, false);
  EXPECT_EQ(got, (std::vector<ObjectHandle>{inner}));
  doc.record.fContainerEditing = 0;
  // So does the layer option, and a view other than top/plan without unified view.
  doc.record.fLayerOptions = kLayerOptionActiveLayerOnly;
  EXPECT_TRUE(IsActiveContainerOnly());
  doc.record.fLayerOptions = 0;
  ObjectModelHooks().getCurrentViewKind = [] { return 0; };
  EXPECT_TRUE(IsActiveContainerOnly());
  ObjectModelHooks().isUnifiedViewOn = [] { return true; };
  EXPECT_FALSE(IsActiveContainerOnly());
}

TEST_F(WalkersTest, PropertyFilterMode) {
  // Property 21 (category 1) has registry index 3, property 31 index 4.
  ObjectModelHooks().getObjectPropertyIndex = [](int32_t id, int32_t cat) {
    return cat == 1 && id == 21 ? 3 : cat == 1 && id == 31 ? 4 : -1;
  };
  TestDocument doc(1);
  ObjectHandle layer = doc.layers[0];
  ObjectHandle a = AddChild(layer, MakeLine());
  ObjectHandle sym = AddChild(layer, Make(kSymbolDefNode, 144));
  EnsureContainerEndNode(sym);
  ObjectHandle inside = AddChild(sym, MakeLine());
  SetObjectBoolProperty(a, 21, true, 1);
  SetObjectBoolProperty(inside, 21, true, 1);
  gWalkPropertyFilter = 1;
  std::vector<ObjectHandle> got;
  WalkObjectList(GetNodeFirstChild(layer), 0, true, Collect, &got, true, false);
  EXPECT_EQ(got, (std::vector<ObjectHandle>{a}));  // the symbol definition is not entered
  SetObjectBoolProperty(sym, 31, true, 1);
  got.clear();
  WalkObjectList(GetNodeFirstChild(layer), 0, true, Collect, &got, true, false);
  EXPECT_EQ(got, (std::vector<ObjectHandle>{a, inside}));
}

TEST_F(WalkersTest, AncestryQueries) {
  TestDocument doc(2);
  WriteNodeField(doc.layers[1], kLayerKindOffset, int16_t(2));  // a sheet layer
  ObjectHandle g = AddChild(doc.layers[0], MakeGroup());
  ObjectHandle inner = AddChild(g, MakeLine());
  ObjectHandle rec = Attach(inner);
  ObjectHandle sheetObj = AddChild(doc.layers[1], MakeLine());
  ObjectHandle sheetRec = Attach(sheetObj);

  EXPECT_EQ(GetParentObject(inner), g);
  EXPECT_EQ(GetParentObject(rec), nullptr);
  EXPECT_EQ(GetObjectLayer(inner), doc.layers[0]);
  EXPECT_EQ(GetObjectLayer(doc.layers[0]), doc.layers[0]);
  EXPECT_EQ(GetObjectLayer(rec), nullptr);
  EXPECT_EQ(GetOwnerLayer(rec), doc.layers[0]);
  EXPECT_FALSE(IsInSheetLayer(rec));
  EXPECT_TRUE(IsInSheetLayer(sheetRec));
  EXPECT_EQ(FindAncestorOfTypeAny(kGroupNode, rec), g);
  EXPECT_EQ(FindEnclosingObjectOfType(kGroupNode, rec), nullptr);
  EXPECT_EQ(FindEnclosingObjectOfType(kLayerNode, inner), doc.layers[0]);
  EXPECT_EQ(GetTopLevelObjectInLayer(inner), g);
  EXPECT_EQ(GetTopLevelObjectInLayer(rec), rec);
  EXPECT_EQ(GetLastInList(inner), GetNodeLastChild(g));
  EXPECT_TRUE(IsEndNode(GetLastInList(inner)));
  EXPECT_EQ(GetLastInList(rec), rec);
  EXPECT_EQ(GetLastInList(nullptr), nullptr);
  EXPECT_TRUE(IsInAttachedTree(inner, rec));
  EXPECT_FALSE(IsInAttachedTree(g, rec));

  ObjectHandle def = AddChild(doc.layers[0], Make(kSymbolDefNode, 144));
  ObjectHandle plug = AddChild(def, Make(kPluginObjectNode, 300));
  EnsureContainerEndNode(plug);
  ObjectHandle deep = AddChild(plug, MakeLine());
  EXPECT_EQ(FindEnclosingSymbolDefOrPlugin(deep), def);
  EXPECT_EQ(FindEnclosingSymbolDefOrPlugin(plug), def);
  EXPECT_EQ(FindEnclosingSymbolDefOrPlugin(inner), nullptr);

  int16_t kind = 7;
  WriteNodeField(plug, kPluginKindOffset, kind);
  EXPECT_TRUE(IsPluginObjectOfKind(plug, &kind));
  int16_t other = 8;
  EXPECT_FALSE(IsPluginObjectOfKind(plug, &other));
  ObjectHandle shortPlug = Make(kPluginObjectNode, 200);  // too short to hold the kind word
  EXPECT_FALSE(IsPluginObjectOfKind(shortPlug, &kind));
  DisposeObjectNode(shortPlug);
}

TEST_F(WalkersTest, TypeSearchesAlongLists) {
  ObjectHandle head = nullptr;
  ObjectHandle p1 = Make(kPlaceholderNode, 40), p2 = Make(kPlaceholderNode, 40);
  ObjectHandle line = MakeLine(), rect = Make(kRectNode, 136);
  for (ObjectHandle h : {p1, p2, line, rect}) LinkIntoObjectList(h, true, &head);

  ObjectHandle cursor = line;
  EXPECT_TRUE(SeekObjectOfType(kLineNode, &cursor, false));  // already on one
  EXPECT_EQ(cursor, line);
  cursor = p1;
  EXPECT_TRUE(SeekObjectOfType(kRectNode, &cursor, false));
  EXPECT_EQ(cursor, rect);
  EXPECT_FALSE(SeekObjectOfType(kArcNode, &cursor, true));
  EXPECT_EQ(cursor, nullptr);
  cursor = p1;
  EXPECT_TRUE(SkipObjectsOfType(kPlaceholderNode, &cursor, false));
  EXPECT_EQ(cursor, line);
  cursor = rect;
  EXPECT_TRUE(SkipObjectsOfType(kRectNode, &cursor, true));
  EXPECT_EQ(cursor, line);
  ObjectHandle found = rect;
  EXPECT_FALSE(FindObjectOfTypeInList(head, &found, kArcNode));
  EXPECT_EQ(found, nullptr);
  EXPECT_TRUE(SeekHandleOfType(kRectNode, head, &found));
  EXPECT_EQ(found, rect);
  DeleteObjectList(&head);
}

}  // namespace
