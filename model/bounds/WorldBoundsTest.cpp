#include "model/bounds/WorldBounds.h"

#include "drawing/engine/CurrentLayerView.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/bounds/BoundsTestSupport.h"
#include "model/geometry/LengthConversions.h"
#include "model/walkers/ObjectWalkers.h"

using namespace boundstest;

namespace {

class WorldBoundsTest : public BoundsFixture {
 protected:
  void SetUp() override {
    BoundsFixture::SetUp();
    savedRecord = gCurrentLayerViewRecord;
  }
  void TearDown() override {
    gCurrentLayerViewRecord = savedRecord;
    BoundsFixture::TearDown();
  }
  // Puts the object in the first layer, selected, with its bounds computed.
  ObjectHandle Place(ObjectHandle h, bool selected = true) {
    if (selected) NodeOf(h)->fState |= kNodeSelected;
    InsertObject(h, kInsertLastChild, Layer());
    RecalcObjectBounds(h);
    return h;
  }
  void SetLayerScale(double scale) {
    gCurrentLayerViewRecord.fScale = scale;
    LayerViewRecord record;
    record.fScale = scale;
    WriteNodeField(Layer(), kLayerViewRecordOffset, record);
  }
  LayerViewRecord savedRecord;
};

}  // namespace

TEST_F(WorldBoundsTest, SelectionBoundsInTheWorldAndOnScreen) {
  WorldRect world(1, 2, 3, 4);
  Rect16 bounds{}, drawn{};
  // Nothing selected: false, the world rectangle untouched.
  Place(Rect(0, 0, 10, 10), false);
  EXPECT_FALSE(GetSelectionBounds(nullptr, world, bounds, drawn));
  EXPECT_TRUE(RectIs(world, 1, 2, 3, 4));

  Place(Polygon({{100, 100}, {120, 100}, {110, 130}}));
  Place(Line({-10, 50}, {0, 60}));
  ASSERT_TRUE(GetSelectionBounds(GetNodeFirstChild(Layer()), world, bounds, drawn));
  EXPECT_TRUE(RectIs(world, 130, -10, 50, 120));
  EXPECT_EQ(drawn.top, bounds.top - 4);
  EXPECT_EQ(drawn.right, bounds.right + 4);
}

// A selected locus in mode 1 is a square of 10 pixels round its point.
TEST_F(WorldBoundsTest, LociGetAPickMargin) {
  ObjectHandle locus = nullptr;
  CreateLocusObject(&locus, true, WorldPt(50, 60));
  Visible(locus);
  Place(locus);
  const double side = PixelsToWorldLength(10);
  ASSERT_GT(side, 0);
  WorldRect r;
  ASSERT_TRUE(CollectWorldBounds(GetNodeFirstChild(Layer()), kNodeSelected | kNodeVisible, 1, r, 0, 1));
  EXPECT_TRUE(RectIs(r, 60 + side / 2, 50 - side / 2, 60 - side / 2, 50 + side / 2));
  ASSERT_TRUE(CollectWorldBounds(GetNodeFirstChild(Layer()), kNodeSelected | kNodeVisible, 1, r, 0, 0));
  EXPECT_TRUE(RectIs(r, 60, 50, 60, 50));
}

TEST_F(WorldBoundsTest, PageUnitsDivideByTheLayerScale) {
  Place(Rect(0, 0, 4800, 960));
  struct Row {
    double scale;
    double width;
  };
  for (const Row& row : {Row{48, 100}, Row{0, 4800}, Row{1, 4800}}) {
    SetLayerScale(row.scale);
    WorldRect r;
    ASSERT_TRUE(CollectWorldBounds(GetNodeFirstChild(Layer()), kNodeVisible, 0, r, kWorldBoundsPageUnits, 1));
    EXPECT_NEAR(r.right - r.left, row.width, 1e-9) << row.scale;
  }
}

// A wall with two selected inserts stands for those inserts alone; without
// the option the wall counts.
TEST_F(WorldBoundsTest, WallWithSelectedInserts) {
  ObjectHandle wall = Make(kWallNode, 200);
  EnsureContainerEndNode(wall);
  Visible(wall);
  ObjectHandle def = Definition(901, {Rect(0, 0, 2, 2)});
  ObjectHandle first = Symbol(def, 10, 0);
  ObjectHandle second = Symbol(def, 30, 0);
  ObjectHandle third = Symbol(def, 60, 0);
  for (ObjectHandle s : {first, second, third}) {
    InsertObject(s, kInsertLastChild, wall);
    RecalcObjectBounds(s);
  }
  NodeOf(first)->fState |= kNodeSelected;
  NodeOf(second)->fState |= kNodeSelected;
  Place(wall);
  StoreNodeBounds(wall, WorldRect(5, 0, -5, 100));
  WorldRect r;
  ASSERT_TRUE(CollectWorldBounds(GetNodeFirstChild(Layer()), kNodeVisible, 0, r, kWorldBoundsSelectedInserts, 0));
  EXPECT_TRUE(RectIs(r, 2, 10, 0, 32));
  ASSERT_TRUE(CollectWorldBounds(GetNodeFirstChild(Layer()), kNodeVisible, 0, r, 0, 0));
  EXPECT_TRUE(RectIs(r, 5, 0, -5, 100));
  DisposeObjectTree(def);
}

// Groups are entered once: by the walk when it descends, else by the
// collection itself.
TEST_F(WorldBoundsTest, GroupsAreNotEnteredTwice) {
  ObjectHandle group = Group({Rect(0, 0, 10, 10), Rect(20, 0, 10, 10)});
  Place(group, false);
  StoreNodeBounds(group, WorldRect(1000, 0, 0, 1000));  // stale: shows only if used
  // The collection enters the group itself: its stale bounds do not show.
  WorldRect entered;
  ASSERT_TRUE(CollectWorldBounds(GetNodeFirstChild(Layer()), kNodeVisible, 0, entered, 0, 0));
  EXPECT_TRUE(RectIs(entered, 10, 0, 0, 30));
  // A walk that descends offers the members itself; the group adds only its
  // own bounds, which are up to date now.
  RecalcObjectBounds(group);
  WorldRect walked;
  ASSERT_TRUE(CollectWorldBounds(GetNodeFirstChild(Layer()), kNodeVisible, kWalkEnterGroupsLayers, walked, 0, 0));
  EXPECT_TRUE(RectIs(walked, 10, 0, 0, 30));
  StoreNodeBounds(group, WorldRect(1000, 0, 0, 1000));
  // A selection walk (mask with kNodeSelected) without contents takes the
  // group's own bounds.
  NodeOf(group)->fState |= kNodeSelected;
  WorldRect r;
  ASSERT_TRUE(CollectWorldBounds(GetNodeFirstChild(Layer()), kNodeSelected | kNodeVisible, 0, r, 0, 0));
  EXPECT_TRUE(RectIs(r, 1000, 0, 0, 1000));
}

// With contents asked for, a symbol adds its definition's contents as
// placed.
TEST_F(WorldBoundsTest, SymbolContentsThroughTheDefinition) {
  ObjectHandle def = Definition(902, {Visible(Rect(0, 0, 10, 20))});
  ObjectHandle symbol = Place(Symbol(def, 100, 0, 90), false);
  StoreNodeBounds(symbol, WorldRect(1, 99, 0, 100));  // smaller than what it shows
  WorldRect r;
  ASSERT_TRUE(CollectWorldBounds(GetNodeFirstChild(Layer()), kNodeVisible, 0, r, kWorldBoundsContents, 0));
  EXPECT_TRUE(RectIs(r, 10, 80, 0, 100));
  DisposeObjectTree(def);
}

// Without a list, a layer seen in perspective adds its crop area.
TEST_F(WorldBoundsTest, PerspectiveLayersAddTheirCropArea) {
  Place(Polygon({{0, 0}, {10, 0}, {10, 10}}), false);
  ViewSettingsRecord view;
  view.fProjection = kProjectionPerspective;
  view.SetViewRect(WorldRect(500, -500, -400, 600));
  WriteNodeField(Layer(1), kLayerViewSettingsOffset, view);
  WorldRect r;
  ASSERT_TRUE(CollectWorldBounds(nullptr, kNodeVisible, kWalkAllLayers, r, 0, 0));
  EXPECT_TRUE(RectIs(r, 500, -500, -400, 600));
  // A selection walk leaves the crop areas out.
  WorldRect s(1, 1, 1, 1);
  EXPECT_FALSE(CollectWorldBounds(nullptr, kNodeSelected | kNodeVisible, kWalkAllLayers, s, 0, 0));
  EXPECT_TRUE(RectIs(s, 1, 1, 1, 1));
}
