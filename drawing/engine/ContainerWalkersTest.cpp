// The container walk, the stop test's count, the thresholds and the cost
// model of the symbol cache.
#include "drawing/engine/ContainerWalkers.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/engine/ObjectDrawing.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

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
