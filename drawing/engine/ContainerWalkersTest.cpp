// The container walk, the stop test's count, the thresholds and the cost
// model of the symbol cache.
#include "drawing/engine/ContainerWalkers.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/engine/RenderState.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Op = TRecordingDrawPad::Op;

std::vector<int> gDrawnTypes;
bool RecordType(ObjectHandle, int type, const Rect16*) {
  gDrawnTypes.push_back(type);
  return true;
}

int gStops = 0;
bool CountStop() {
  ++gStops;
  return false;
}

class ContainerWalkersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDrawnTypes.clear();
    gStops = 0;
    ObjectDrawingHooks().drawObjectOfType = &RecordType;
    ContainerWalkHooks().userStopDrawing = &CountStop;
    ResetUserStopCount();
    screen.context.SetMode(11, true);
    NewObjectNode(kGroupNodeSize, kGroupNode, false, &fGroup);
    EnsureContainerEndNode(fGroup);
  }
  void TearDown() override {
    ObjectDrawingHooks() = TObjectDrawingHooks{};
    ContainerWalkHooks() = TContainerWalkHooks{};
    DisposeObjectTree(fGroup);
  }
  ObjectHandle AddChild(int type, long size = 200) {
    ObjectHandle h = nullptr;
    NewObjectNode(size, type, false, &h);
    NodeOf(h)->fState |= kNodeVisible;
    InsertObject(h, kInsertLastChild, fGroup);
    return h;
  }

  TRecordingScreen screen;
  ObjectHandle fGroup = nullptr;
};

TEST_F(ContainerWalkersTest, AnEmptyContainerStillOpensAndClosesAGroup) {
  EXPECT_FALSE(DrawContainerChildren(fGroup, nullptr));
  EXPECT_EQ(screen.pad.CallsOf(Op::BeginGroup).size(), 1u);
  EXPECT_EQ(screen.pad.CallsOf(Op::EndGroup).size(), 1u);
}

TEST_F(ContainerWalkersTest, ThePrePassDrawsOnlyContainersAndWalls) {
  AddChild(kTextNode);
  AddChild(kWallNode, kGroupNodeSize);
  ObjectHandle hidden = AddChild(kLocusNode);
  NodeOf(hidden)->fState &= uint16_t(~kNodeVisible);
  screen.context.SetMode(34, true);
  DrawContainerChildren(fGroup, nullptr);
  EXPECT_EQ(gDrawnTypes, (std::vector<int>{kWallNode}));
  gDrawnTypes.clear();
  screen.context.SetMode(34, false);
  DrawContainerChildren(fGroup, nullptr);
  EXPECT_EQ(gDrawnTypes, (std::vector<int>{kTextNode, kWallNode}));
  // Without the objects of the pass nothing is drawn.
  gDrawnTypes.clear();
  screen.context.SetMode(11, false);
  DrawContainerChildren(fGroup, nullptr);
  EXPECT_TRUE(gDrawnTypes.empty());
}

TEST_F(ContainerWalkersTest, TheStopTestRunsOnEverySixthChildThatDrewNothing) {
  for (int i = 0; i < 5; ++i) UserStopDrawingEveryNth(5);
  EXPECT_EQ(gStops, 0);
  UserStopDrawingEveryNth(5);
  EXPECT_EQ(gStops, 1);
  // A child that drew runs the test every time.
  AddChild(kRectNode);
  AddChild(kRectNode);
  DrawContainerChildren(fGroup, nullptr);
  EXPECT_EQ(gStops, 3);
}

TEST_F(ContainerWalkersTest, ThresholdsAndTests) {
  static int32_t faces;
  ContainerWalkHooks().meshFaceCount = [](ObjectHandle) { return faces; };
  ContainerWalkHooks().facetCount = [](ObjectHandle) { return faces; };
  ObjectHandle mesh = AddChild(kMeshNode);
  faces = 300;
  EXPECT_TRUE(IsComplexMesh(mesh));
  faces = 299;
  EXPECT_FALSE(IsComplexMesh(mesh));
  faces = 3000;
  EXPECT_FALSE(IsComplexFacetObject(mesh));
  faces = 3001;
  EXPECT_TRUE(IsComplexFacetObject(mesh));

  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Within the program's coordinate tolerance (1e-13) and beyond it.
  const double nearly[9] = {1 + 1e-14, 0, 0, 0, 1, 0, 0, 0, 1};
  const double off[9] = {1.0000000001, 0, 0, 0, 1, 0, 0, 0, 1};
  const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  EXPECT_TRUE(IsIdentityMatrix3(identity));
  EXPECT_TRUE(IsIdentityMatrix3(nearly));
  EXPECT_FALSE(IsIdentityMatrix3(off));
  EXPECT_FALSE(IsIdentityMatrix3(turned));

  EXPECT_TRUE(IsContainerOrWallType(fGroup));
  EXPECT_FALSE(IsContainerOrWallType(mesh));

  EXPECT_TRUE(AreWireFramesDrawn());
  screen.context.SetMode(9, true);
  EXPECT_FALSE(AreWireFramesDrawn());
  screen.context.SetMode(14, true);
  EXPECT_TRUE(AreWireFramesDrawn());
}

TEST(SymbolCacheCosts, TheModelLearnsFromMeasuredTimes) {
  SymbolDrawCosts.directBase = 1;
  ResetSymbolCacheCostModel();
  EXPECT_EQ(SymbolDrawCosts.directBase, 300.0);
  EXPECT_EQ(SymbolDrawCosts.directPerPixel, 0.0026);
  EXPECT_EQ(SymbolDrawCosts.cachedPerPixel, 0.015);

  double cost = 0.01;
  UpdateCachedDrawCost(Rect16{0, 0, 10, 10}, &cost, 4.0);  // 0.04 a pixel
  EXPECT_DOUBLE_EQ(cost, (0.04 + 3 * 0.01) / 4);
  UpdateCachedDrawCost(Rect16{}, &cost, 4.0);  // no area: unchanged
  EXPECT_DOUBLE_EQ(cost, (0.04 + 3 * 0.01) / 4);

  double direct = 0.002, overhead = 100;
  UpdateDirectDrawCost(Rect16{0, 0, 200, 320}, &direct, &overhead, 500);  // exactly 64,000
  EXPECT_DOUBLE_EQ(direct, 0.002);
  EXPECT_DOUBLE_EQ(overhead, (500 + 300) / 4.0);
  overhead = 100;
  UpdateDirectDrawCost(Rect16{0, 0, 200, 400}, &direct, &overhead, 900);  // 80,000
  EXPECT_DOUBLE_EQ(direct, ((900 - 100) / 80000.0 + 3 * 0.002) / 4);
  EXPECT_DOUBLE_EQ(overhead, 100);
}

TEST(CurrentTransformScope, TheFirstScopeMakesTheHolderAndFreesIt) {
  ObjectHandle symbol = nullptr, rect = nullptr;
  NewObjectNode(200, kSymbolNode, false, &symbol);
  NewObjectNode(200, kRectNode, false, &rect);
  TransformMatrix t;
  EXPECT_FALSE(GetCurrentTransform(&t));
  {
    TCurrentTransformScope outer(symbol);
    ASSERT_TRUE(GetCurrentTransform(&t));
    TransformMatrix moved;
    moved.m[9] = 5;
    SetCurrentTransform(moved);
    {
      TCurrentTransformScope inner(symbol);
      TransformMatrix other;
      other.m[9] = 7;
      SetCurrentTransform(other);
      TCurrentTransformScope none(rect);  // not a symbol: nothing
    }
    ASSERT_TRUE(GetCurrentTransform(&t));
    EXPECT_EQ(t.m[9], 5);
  }
  EXPECT_FALSE(GetCurrentTransform(&t));
  DisposeObjectTree(symbol);
  DisposeObjectTree(rect);
}

}  // namespace

namespace {

TEST(ContainerWalkDecisions, TextBoundsGoToTheirAccumulator) {
  ObjectHandle a = nullptr, b = nullptr, c = nullptr;
  for (ObjectHandle* h : {&a, &b, &c}) NewObjectNode(200, kTextNode, false, h);
  NodeOf(a)->fBounds[0] = 10, NodeOf(a)->fBounds[1] = 0, NodeOf(a)->fBounds[2] = 0, NodeOf(a)->fBounds[3] = 10;
  NodeOf(b)->fBounds[0] = 30, NodeOf(b)->fBounds[1] = 5, NodeOf(b)->fBounds[2] = 20, NodeOf(b)->fBounds[3] = 15;
  NodeOf(c)->fBounds[0] = 1, NodeOf(c)->fBounds[1] = 1, NodeOf(c)->fBounds[2] = 0, NodeOf(c)->fBounds[3] = 2;
  static ObjectHandle marked;
  marked = c;
  ContainerWalkHooks().textFlags = [](ObjectHandle h) { return uint16_t(h == marked ? 0x1000 : 0); };
  TTextBoundsAccumulator acc;
  for (ObjectHandle h : {a, b, c}) AccumulateTextBounds(h, &acc);
  ContainerWalkHooks() = TContainerWalkHooks{};
  EXPECT_EQ(acc.count[0], 2);
  EXPECT_EQ(acc.count[1], 1);
  EXPECT_EQ(acc.bounds[0].top, 30);
  EXPECT_EQ(acc.bounds[0].left, 0);
  EXPECT_EQ(acc.bounds[0].right, 15);
  EXPECT_EQ(acc.bounds[1].right, 2);
  for (ObjectHandle h : {a, b, c}) DisposeObjectTree(h);
}

TEST(ContainerWalkDecisions, ObjectsOutsideTheEditedContainerAreFadedForTheirDrawing) {
  TRecordingScreen screen;
  screen.pad.features |= 1u << kPadFeatureOpacity;
  ObjectHandle container = nullptr, inside = nullptr, outside = nullptr;
  NewObjectNode(kGroupNodeSize, kGroupNode, false, &container);
  EnsureContainerEndNode(container);
  NewObjectNode(200, kRectNode, false, &inside);
  NewObjectNode(200, kRectNode, false, &outside);
  InsertObject(inside, kInsertLastChild, container);
  TDrawingRecord record;
  record.fContainerEditing = 1;
  record.fEditedContainer = container;
  TDrawingRecord* saved = gCurrentDrawing;
  gCurrentDrawing = &record;
  gDrawPad = &screen.pad;
  ContainerWalkHooks().inPlaceFadePercent = [] { return 50; };
  SetObjectOpacity(outside, 80, 0);
  SetObjectOpacity(inside, 80, 0);
  const uint8_t before = GetObjectOpacity(outside);
  ASSERT_EQ(before, 80) << "rectangles keep an opacity of their own";
  {
    TInPlaceEditFadeScope fadeInside(inside);
    TInPlaceEditFadeScope fadeOutside(outside);
    EXPECT_EQ(GetObjectOpacity(inside), 80);
    EXPECT_EQ(GetObjectOpacity(outside), NodeTypeHasFlag(kRectNode, kTypeHasOpacity) ? 40 : 13);
  }
  EXPECT_EQ(GetObjectOpacity(outside), before);
  ContainerWalkHooks() = TContainerWalkHooks{};
  gDrawPad = nullptr;
  gCurrentDrawing = saved;
  DisposeObjectTree(container);
  DisposeObjectTree(outside);
}

TEST(ContainerWalkDecisions, AnnotationsOfARenderedViewportAreHidden) {
  ObjectHandle viewport = nullptr, note = nullptr;
  NewObjectNode(300, kViewportNode, false, &viewport);
  NewObjectNode(200, kTextNode, false, &note);
  EXPECT_FALSE(IsHiddenInRenderedViewport(note));
  gViewportBeingRendered = viewport;
  ContainerWalkHooks().viewportAnnotationsHidden = [] { return true; };
  ContainerWalkHooks().isViewportAnnotation = [](ObjectHandle) { return true; };
  EXPECT_TRUE(IsHiddenInRenderedViewport(note));
  ContainerWalkHooks().isDrawnInViewport = [](ObjectHandle) { return true; };
  EXPECT_FALSE(IsHiddenInRenderedViewport(note));
  ContainerWalkHooks() = TContainerWalkHooks{};
  gViewportBeingRendered = nullptr;
  DisposeObjectTree(viewport);
  DisposeObjectTree(note);
}

}  // namespace

namespace {

TEST(ContainerWalkDecisions, AWallsDirectionHoldsWhileItsPartsAreDrawn) {
  TRecordingScreen screen;
  ObjectHandle wall = nullptr;
  NewObjectNode(kGroupNodeSize, kWallNode, false, &wall);
  WriteNodeField(wall, 96, WorldPt(0, 0));
  WriteNodeField(wall, 112, WorldPt(3, 4));
  TWallDirectionRecord record;
  record.set = GetWallDirection(wall, &record.direction);
  ASSERT_TRUE(record.set);
  EXPECT_DOUBLE_EQ(record.direction.x, 0.6);
  EXPECT_DOUBLE_EQ(record.direction.y, 0.8);
  WorldPt seen;
  {
    TWallDirectionScope scope(record);
    // The context keeps the direction as 16 bytes: y, then x.
    const uint8_t* bytes = screen.context.WallDirection();
    ASSERT_NE(bytes, nullptr);
    std::memcpy(static_cast<void*>(&seen), bytes, sizeof seen);
    EXPECT_DOUBLE_EQ(seen.y, 0.8);
    EXPECT_DOUBLE_EQ(seen.x, 0.6);
  }
  EXPECT_EQ(screen.context.WallDirection(), nullptr);
  // A wall of no length has no direction; other nodes neither.
  WriteNodeField(wall, 112, WorldPt(0, 0));
  EXPECT_FALSE(GetWallDirection(wall, &seen));
  NodeOf(wall)->fType = kGroupNode;
  EXPECT_FALSE(GetWallDirection(wall, &seen));
  DisposeObjectTree(wall);
}

}  // namespace

namespace {

TEST(ContainerWalkDecisions, ScreenBoundsForThePass) {
  TRecordingScreen screen;
  ObjectHandle rect = nullptr;
  NewObjectNode(200, kRectNode, false, &rect);
  WriteNodeField(rect, offsetof(NodeRecord, fBounds), WorldRect(20, -10, 0, 30));
  Rect32 r;
  ASSERT_TRUE(GetScreenBoundsForPass(rect, &r));
  EXPECT_EQ(r, (Rect32{-20, -10, 0, 30}));
  // Beyond the drawable area it cannot be placed.
  WriteNodeField(rect, offsetof(NodeRecord, fBounds), WorldRect(500, -10, 0, 30));
  EXPECT_FALSE(GetScreenBoundsForPass(rect, &r));
  EXPECT_EQ(r, (Rect32{}));
  DisposeObjectTree(rect);
}

}  // namespace
