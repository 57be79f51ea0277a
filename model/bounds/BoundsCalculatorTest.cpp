#include "model/bounds/BoundsCalculator.h"

#include "drawing/engine/PlanRotation.h"
#include "drawing/curves/ObjectViewBounds.h"
#include "exchange/older/OlderVersionExport.h"
#include "model/bounds/BoundsTestSupport.h"
#include "model/bounds/ContainerBounds.h"
#include "model/bounds/PlanarBounds.h"
#include "model/objects/LayerLinkCrop.h"
#include "presentation/viewports/ViewportGroups.h"
#include "ui/palettes/UserInputPending.h"
#include "model/objects/Walkers.h"

#include <functional>
#include <stdexcept>

using namespace boundstest;

namespace {

class BoundsCalculatorTest;

struct Case {
  std::string name;
  std::function<ObjectHandle(BoundsCalculatorTest&)> make;
  WorldRect bounds;  // top, left, bottom, right
};

class BoundsCalculatorTest : public BoundsFixture {
 protected:
  // Places each case's object last in the first layer, recomputes its bounds
  // and checks the extent the view shows; answers the definitions of the
  // symbols placed, for the test to dispose of.
  std::vector<ObjectHandle> PlaceAndCheck(const std::vector<Case>& cases) {
    std::vector<ObjectHandle> definitions;
    for (const Case& c : cases) {
      ObjectHandle h = c.make(*this);
      InsertObject(h, kInsertLastChild, Layer());
      RecalcObjectBounds(h);
      // Lines keep no bounds field: their extent is read from their points.
      WorldRect shown;
      GetObjectViewBounds(h, shown);
      EXPECT_TRUE(RectIs(shown, c.bounds.top, c.bounds.left, c.bounds.bottom, c.bounds.right)) << c.name;
      if (GetNodeType(h) == kSymbolNode) {
        int32_t ref = 0;
        ReadNodeField(h, kSymbolDefRefOffset, &ref);
        definitions.push_back(LookUpRef(ref));
      }
    }
    return definitions;
  }
};

bool WallGeometry(ObjectHandle, WorldPt* start, WorldPt* end, double heights[4]) {
  *start = WorldPt(0, 0);
  *end = WorldPt(100, 0);
  heights[0] = 3000;  // top at start and end
  heights[1] = 2800;
  heights[2] = 0;  // bottom at start and end
  heights[3] = 100;
  return true;
}

ObjectHandle Wall() {
  ObjectHandle w = Make(kWallNode, 200);
  EnsureContainerEndNode(w);
  StoreNodeBounds(w, WorldRect(5, 10, -5, 90));
  return Visible(w);
}

}  // namespace

// The objects users see, each recomputed where it lies in a layer of a plan
// view; then the layer, which must hold them all.
TEST_F(BoundsCalculatorTest, ObjectsUsersSeeGetTheirBounds) {
  const double r2 = std::sqrt(2.0);
  BoundsHooks().getWallPlanGeometry = &WallGeometry;
  const std::vector<Case> cases = {
      {"rectangle", [](auto&) { return Rect(0, 0, 10, 20); }, WorldRect(20, 0, 0, 10)},
      {"rectangle turned by 45 degrees", [](auto&) { return Rect(0, 0, 10, 10, 45); },
       WorldRect(10 * r2, -5 * r2, 0, 5 * r2)},
      {"polygon", [](auto&) { return Polygon({{0, 0}, {30, 0}, {15, 40}}); }, WorldRect(40, 0, 0, 30)},
      {"line", [](auto&) { return Line({5, 5}, {-5, 15}); }, WorldRect(15, -5, 5, 5)},
      {"group", [](auto&) { return Group({Rect(0, 0, 10, 20), Line({50, -5}, {60, 5})}); },
       WorldRect(20, 0, -5, 60)},
      {"group in a group",
       [](auto&) { return Group({Group({Rect(0, 0, 10, 10)}), Polygon({{20, 20}, {30, 25}, {25, 30}})}); },
       WorldRect(30, 0, 0, 30)},
      {"symbol", [](auto&) { return Symbol(Definition(501, {Rect(0, 0, 10, 20)}), 100, 50); },
       WorldRect(70, 100, 50, 110)},
      {"symbol turned by 90 degrees",
       [](auto&) { return Symbol(Definition(502, {Rect(0, 0, 10, 20)}), 100, 50, 90); }, WorldRect(60, 80, 50, 100)},
      {"symbol turned by 45 degrees",
       [](auto&) { return Symbol(Definition(503, {Rect(0, 0, 10, 10)}), 0, 0, 45); },
       WorldRect(10 * r2, -5 * r2, 0, 5 * r2)},
      {"symbol holding a group",
       [](auto&) { return Symbol(Definition(504, {Group({Line({0, 0}, {4, 2}), Line({-4, 0}, {0, -2})})}), 10, 10); },
       WorldRect(12, 6, 8, 14)},
      {"3D polygon", [](auto&) { return Poly3D({{0, 0, 0}, {10, 0, 5}, {10, 20, 0}}); }, WorldRect(20, 0, 0, 10)},
      {"extrude", [](auto&) { return Extrude(10, 20, 0, 30, 100, 0); }, WorldRect(20, 100, 0, 110)},
      {"wall in plan", [](auto&) { return Wall(); }, WorldRect(5, 0, -5, 100)},
      {"layer link",
       [](BoundsCalculatorTest& t) {
         ObjectHandle other = t.Layer(1);
         GiveRef(other, 900);
         InsertObject(Rect(0, 0, 10, 20), kInsertLastChild, other);
         RecalcObjectBounds(other);
         ObjectHandle link = CreateLayerLinkObject(other);
         WriteNodeField(link, kLayerLinkLayerOffset, int32_t(900));
         WriteNodeField(link, kLayerLinkWordOffset, uint16_t(0x80));
         TransformMatrix m;
         TranslateTransform(m, 1000, 500, 0);
         WriteNodeField(link, kLayerLinkTransformOffset, m);
         return Visible(link);
       },
       WorldRect(520, 1000, 500, 1010)},
  };
  const std::vector<ObjectHandle> definitions = PlaceAndCheck(cases);
  WorldRect all;
  for (const Case& c : cases) all.Unite(c.bounds);
  RecalcObjectBounds(Layer());
  EXPECT_TRUE(RectIs(StoredBounds(Layer()), all.top, all.left, all.bottom, all.right));
  // Bounding again changes nothing: what is stored is not taken as new input.
  RecalcAllBounds();
  RecalcAllBounds();
  size_t i = 0;
  for (ObjectHandle h = GetNodeFirstChild(Layer()); h && GetNodeType(h) != kEndNode; h = GetNodeNext(h), ++i) {
    WorldRect shown;
    GetObjectViewBounds(h, shown);
    const WorldRect& want = cases[i].bounds;
    EXPECT_TRUE(RectIs(shown, want.top, want.left, want.bottom, want.right)) << "again: " << cases[i].name;
  }
  EXPECT_TRUE(RectIs(StoredBounds(Layer()), all.top, all.left, all.bottom, all.right));
  EXPECT_TRUE(CheckTree(doc.header).empty());
  for (ObjectHandle d : definitions) DisposeObjectTree(d);
}

// The 3D parts of the same kinds: a 2D-only definition is flat at height 0,
// a 3D definition takes its members' cube, a wall in plan spans its heights.
TEST_F(BoundsCalculatorTest, CubesOfDefinitionsWallsAnd3DObjects) {
  ObjectHandle flat = Definition(601, {Rect(0, 0, 10, 20)});
  RecalcObjectBounds(flat);
  EXPECT_TRUE(CubeIs(StoredCube(flat), {0, 0, 0}, {10, 20, 0}));

  ObjectHandle solid = Definition(602, {Extrude(10, 20, 0, 30, 0, 0)}, 1);
  RecalcObjectBounds(solid);
  EXPECT_TRUE(CubeIs(StoredCube(solid), {0, 0, 0}, {10, 20, 30}));
  // A 3D symbol of it, moved: its cube follows the placement.
  ObjectHandle symbol = Symbol(solid, 5, 5);
  InsertObject(symbol, kInsertLastChild, Layer());
  bool cubeValid = false;
  WorldRect r;
  WorldCube c;
  ASSERT_TRUE(GetObjectBoundsWithChildren(symbol, cubeValid, r, c));
  EXPECT_TRUE(cubeValid);
  EXPECT_TRUE(CubeIs(c, {5, 5, 0}, {15, 25, 30}));
  EXPECT_TRUE(RectIs(r, 25, 5, 5, 15));

  BoundsHooks().getWallPlanGeometry = &WallGeometry;
  ObjectHandle wall = Wall();
  InsertObject(wall, kInsertLastChild, Layer());
  cubeValid = false;
  ASSERT_TRUE(GetObjectBoundsWithChildren(wall, cubeValid, r, c));
  EXPECT_TRUE(cubeValid);
  // Lowest top 2800, lowest bottom 0.
  EXPECT_TRUE(CubeIs(c, {0, -5, 0}, {100, 5, 2800}));
  // With the wall code's outline the wall can also become smaller.
  BoundsHooks().getWallPlanOutline = [](ObjectHandle, WorldRect* out) {
    *out = WorldRect(2, 0, -2, 100);
    return true;
  };
  ASSERT_TRUE(GetObjectBoundsWithChildren(wall, cubeValid, r, c));
  EXPECT_TRUE(RectIs(r, 2, 0, -2, 100));
  DisposeObjectTree(flat);
  DisposeObjectTree(solid);
}

// A wall polyline is bounded under the polyline type and must get its own
// type back on every way out, also when its vertices cannot be bounded.
TEST_F(BoundsCalculatorTest, WallPolylineKeepsItsTypeOnEveryExit) {
  struct Row {
    std::string name;
    int16_t count;
    bool answers;
  };
  for (const Row& row : {Row{"two vertices", 2, true}, Row{"no vertices", 0, false},
                         Row{"count beyond the block", 500, true}}) {
    ObjectHandle h = Make(116, kPolylineVerticesOffset + 2 * kPolylineVertexSize);
    WriteNodeField(h, kPolylineCountOffset, row.count);
    WriteNodeField(h, kPolylineVerticesOffset, WorldPt(1, 2));
    WriteNodeField(h, kPolylineVerticesOffset + kPolylineVertexSize, WorldPt(5, 8));
    SetPlanRotationActive(true);
    bool cubeValid = false;
    WorldRect r;
    WorldCube c;
    EXPECT_EQ(GetObjectBoundsWithChildren(h, cubeValid, r, c), row.answers) << row.name;
    EXPECT_EQ(GetNodeType(h), 116) << row.name;
    EXPECT_TRUE(IsPlanRotationActive()) << row.name;
    EXPECT_FALSE(gBoundingWallPolyline) << row.name;
    if (row.answers) {
      EXPECT_TRUE(RectIs(r, 8, 1, 2, 5)) << row.name;
    }
    DisposeObjectNode(h);
  }
}

TEST_F(BoundsCalculatorTest, NothingIsWrittenWhileSuspendedOrForNodesWithoutBounds) {
  ObjectHandle rect = Rect(0, 0, 10, 20);
  InsertObject(rect, kInsertLastChild, Layer());
  StoreNodeBounds(rect, WorldRect(1, 1, 1, 1));
  BoundsHooks().isBoundsWorkSuspended = [] { return true; };
  bool cubeValid = true;
  WorldRect r(7, 7, 7, 7);
  WorldCube c;
  EXPECT_FALSE(GetObjectBoundsWithChildren(rect, cubeValid, r, c));
  RecalcObjectBounds(rect);
  EXPECT_TRUE(RectIs(StoredBounds(rect), 1, 1, 1, 1));
  EXPECT_TRUE(RectIs(r, 7, 7, 7, 7));
  EXPECT_FALSE(RecalcLayerBounds(Layer()));
  BoundsHooks().isBoundsWorkSuspended = nullptr;

  ObjectHandle placeholder = NewPlaceholderNode();
  for (ObjectHandle h : {GetNodeLastChild(Layer()), placeholder}) {
    WorldRect before(3, 3, 3, 3);
    EXPECT_FALSE(GetObjectBoundsWithChildren(h, cubeValid, before, c));
    EXPECT_TRUE(RectIs(before, 3, 3, 3, 3));
  }
  DisposeObjectNode(placeholder);
  EXPECT_FALSE(GetObjectBoundsWithChildren(nullptr, cubeValid, r, c));
}

// A 3D locus grows what the caller passed.
TEST_F(BoundsCalculatorTest, Locus3DGrowsTheCallersBounds) {
  ObjectHandle locus = CreateLocus3DObject(WorldPt3(5, 6, 7), false);
  bool cubeValid = false;
  WorldRect r(10, 0, 0, 1);
  WorldCube c(WorldPt3(1, 1, 1), WorldPt3(0, 0, 0));
  ASSERT_TRUE(GetObjectBoundsWithChildren(locus, cubeValid, r, c));
  EXPECT_TRUE(cubeValid);
  EXPECT_TRUE(RectIs(r, 10, 0, 0, 5));
  EXPECT_TRUE(CubeIs(c, {0, 0, 0}, {5, 6, 7}));
  DisposeObjectNode(locus);
}

TEST_F(BoundsCalculatorTest, UpwardRecalculationGrowsGroupsThenTheLayer) {
  ObjectHandle rect = Polygon({{0, 0}, {10, 0}, {10, 10}});
  ObjectHandle inner = Group({rect});
  ObjectHandle outer = Group({inner});
  InsertObject(outer, kInsertLastChild, Layer());
  RecalcObjectBounds(outer);
  RecalcObjectBounds(Layer());
  // The polygon moves out of everything.
  auto moveTo = [&](std::vector<WorldPt> points) {
    for (size_t i = 0; i < points.size(); ++i)
      WriteNodeField(rect, kPolygonVerticesOffset + long(i) * kPolygonVertexSize, points[i]);
  };
  moveTo({{40, 30}, {60, 30}, {60, 50}});
  RecalcBoundsUpward(rect, true);
  EXPECT_TRUE(RectIs(StoredBounds(inner), 50, 0, 0, 60));
  EXPECT_TRUE(RectIs(StoredBounds(outer), 50, 0, 0, 60));
  EXPECT_TRUE(RectIs(StoredBounds(Layer()), 50, 0, 0, 60));
  // A move inside the bounds leaves them, and the climb stops there.
  StoreNodeBounds(Layer(), WorldRect(1, 1, 1, 1));
  moveTo({{5, 0}, {10, 0}, {10, 5}});
  RecalcBoundsUpward(rect, true);
  EXPECT_TRUE(RectIs(StoredBounds(Layer()), 1, 1, 1, 1));
}

TEST_F(BoundsCalculatorTest, HiddenObjectsLeaveTheLayerEmpty) {
  ObjectHandle rect = Rect(0, 0, 10, 10);
  NodeOf(rect)->fState &= uint16_t(~kNodeVisible);
  InsertObject(rect, kInsertLastChild, Layer());
  ASSERT_TRUE(RecalcLayerBounds(Layer()));
  EXPECT_TRUE(StoredBounds(Layer()).IsEmpty());
  gExportingToOlderVersion = true;  // every object counts then
  ASSERT_TRUE(RecalcLayerBounds(Layer()));
  gExportingToOlderVersion = false;
  EXPECT_TRUE(RectIs(StoredBounds(Layer()), 10, 0, 0, 10));
}

// All bounds after opening: every object, the layers, and the drawing extent
// scaled from each layer's scale.
TEST_F(BoundsCalculatorTest, WholeDocumentAndDrawingExtent) {
  ObjectHandle a = Polygon({{0, 0}, {10, 0}, {10, 10}});
  ObjectHandle b = Group({Line({100, 100}, {120, 90})});
  InsertObject(a, kInsertLastChild, Layer(0));
  InsertObject(b, kInsertLastChild, Layer(1));
  RecalcAllBounds();
  EXPECT_TRUE(RectIs(StoredBounds(a), 10, 0, 0, 10));
  EXPECT_TRUE(RectIs(StoredBounds(b), 100, 100, 90, 120));
  EXPECT_TRUE(RectIs(StoredBounds(Layer(1)), 100, 100, 90, 120));
  EXPECT_TRUE(RecalcDrawingExtent());
  EXPECT_TRUE(RectIs(GetDrawingExtent(), 100, 0, 0, 120));
}

TEST_F(BoundsCalculatorTest, RenderPipelineIsToldOnlyWhenItExists) {
  EXPECT_EQ(NotifyRenderPipeline(kRenderChangeObject, 5), 0);
  static int seen = 0;
  BoundsHooks().renderPipelineChange = [](int kind, intptr_t arg) {
    seen = kind * 100 + int(arg);
    return 7;
  };
  EXPECT_EQ(NotifyRenderPipeline(kRenderChangeObject, 5), 7);
  EXPECT_EQ(seen, 405);
}

TEST_F(BoundsCalculatorTest, SmallGeometry) {
  WorldCube c;
  UniteWithRect(c, WorldRect(20, 0, 0, 10), 0);
  EXPECT_TRUE(CubeIs(c, {0, 0, 0}, {10, 20, 0}));
  UniteWithRect(c, WorldRect(), 50);  // empty: nothing
  EXPECT_TRUE(CubeIs(c, {0, 0, 0}, {10, 20, 0}));
  UniteWithRect(c, WorldRect(5, -5, 1, 1), 3);
  EXPECT_TRUE(CubeIs(c, {-5, 0, 0}, {10, 20, 3}));

  // A cube wholly behind the near plane of a perspective view shows nothing.
  ViewSettingsRecord view;
  view.fProjection = kProjectionPerspective;
  view.fPerspectiveDistance = 100;
  view.fNearZ = 50;
  view.SetViewRect(WorldRect(1000, -1000, -1000, 1000));
  WorldRect r(1, 1, 1, 1);
  ProjectWorldCubeThroughView(r, TransformMatrix(), WorldCube(WorldPt3(10, 10, 90), WorldPt3(0, 0, 60)), view);
  EXPECT_TRUE(r.IsEmpty());
  ProjectWorldCubeThroughView(r, TransformMatrix(), WorldCube(WorldPt3(10, 10, 0), WorldPt3(0, 0, -10)), view);
  EXPECT_FALSE(r.IsEmpty());
}

// The same kinds in a plan turned by 90 degrees: (x, y) shows at (-y, x).
TEST_F(BoundsCalculatorTest, ObjectsInATurnedPlan) {
  TransformMatrix turn;
  MakeAxisAngleRotation(3, 90, turn);
  gCurrentViewSettings.fViewMatrix = turn;
  SetPlanRotationActive(true);
  ASSERT_TRUE(IsPlanRotationActive());
  const std::vector<Case> cases = {
      {"rectangle", [](auto&) { return Rect(0, 0, 10, 20); }, WorldRect(10, -20, 0, 0)},
      {"polygon", [](auto&) { return Polygon({{0, 0}, {30, 0}, {15, 40}}); }, WorldRect(30, -40, 0, 0)},
      {"line", [](auto&) { return Line({5, 5}, {-5, 15}); }, WorldRect(5, -15, -5, -5)},
      {"group", [](auto&) { return Group({Rect(0, 0, 10, 20), Line({50, -5}, {60, 5})}); },
       WorldRect(60, -20, 0, 5)},
      {"symbol", [](auto&) { return Symbol(Definition(511, {Rect(0, 0, 10, 20)}), 100, 50); },
       WorldRect(110, -70, 100, -50)},
  };
  const std::vector<ObjectHandle> definitions = PlaceAndCheck(cases);
  // The definition itself is measured in its own, unturned frame.
  EXPECT_TRUE(RectIs(StoredBounds(definitions[0]), 20, 0, 0, 10));
  EXPECT_TRUE(IsPlanRotationActive());
  for (ObjectHandle d : definitions) DisposeObjectTree(d);
}

// While the drawing is exported for the previous version, bounds carry a cube
// at height 0 and the rectangle is that cube's plan extent.
TEST_F(BoundsCalculatorTest, ExportKeepsPlanBoundsInTheCube) {
  ObjectHandle poly = Polygon({{0, 0}, {30, 0}, {15, 40}});
  InsertObject(poly, kInsertLastChild, Layer());
  gExportingToOlderVersion = true;
  bool cubeValid = false;
  WorldRect r;
  WorldCube c;
  const bool ok = GetObjectBoundsWithChildren(poly, cubeValid, r, c);
  gExportingToOlderVersion = false;
  ASSERT_TRUE(ok);
  EXPECT_TRUE(CubeIs(c, {0, 0, 0}, {30, 40, 0}));
  EXPECT_TRUE(RectIs(r, 40, 0, 0, 30));
}

TEST_F(BoundsCalculatorTest, SymbolWithoutItsDefinitionHasNoBounds) {
  ObjectHandle def = Definition(521, {Rect(0, 0, 10, 20)});
  ObjectHandle symbol = Symbol(def, 0, 0);
  InsertObject(symbol, kInsertLastChild, Layer());
  RefTable().erase(521);
  bool cubeValid = false;
  WorldRect r;
  WorldCube c;
  EXPECT_FALSE(GetObjectBoundsWithChildren(symbol, cubeValid, r, c));
  DisposeObjectTree(def);
}

// A layer link with a crop shows the crop's extent; the crop keeps its fill.
TEST_F(BoundsCalculatorTest, CroppedLayerLinkShowsItsCrop) {
  ObjectHandle other = Layer(1);
  GiveRef(other, 910);
  InsertObject(Rect(0, 0, 500, 500), kInsertLastChild, other);
  RecalcObjectBounds(other);
  ObjectHandle link = CreateLayerLinkObject(other);
  Visible(link);
  WriteNodeField(link, kLayerLinkLayerOffset, int32_t(910));
  GiveRef(link, 911);
  InsertObject(link, kInsertLastChild, Layer());
  ObjectHandle crop = Rect(10, 10, 20, 30);
  NodeOf(crop)->fFill = 7;
  ASSERT_TRUE(SetLayerLinkGroupContents(crop, link, kLayerLinkCropGroup));
  RecalcObjectBounds(crop);
  WorldRect r;
  WorldCube c;
  ASSERT_TRUE(CalcLayerLinkBounds(link, r, c));
  EXPECT_TRUE(RectIs(r, 40, 10, 10, 30));
  EXPECT_EQ(+NodeOf(crop)->fFill, 7);
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

// What a view rectangle shows in 3D: only the members whose projection meets
// it, and the cube limited to the rectangle.
TEST_F(BoundsCalculatorTest, CubeOfWhatAViewRectangleShows) {
  ObjectHandle near = Poly3D({{0, 0, 0}, {10, 10, 10}});
  ObjectHandle far = Poly3D({{500, 500, 0}, {510, 510, 10}});
  for (ObjectHandle h : {near, far}) {
    InsertObject(h, kInsertLastChild, Layer());
    RecalcObjectBounds(h);
  }
  ViewSettingsRecord view;
  view.fProjection = kProjectionTopPlan;
  struct Row {
    std::string name;
    WorldRect q;
    bool found;
    WorldPt3 low, high;
  };
  for (const Row& row : {Row{"meets the near one, partly", WorldRect(20, 5, -20, 20), true, {5, 0, 0}, {10, 10, 10}},
                         Row{"meets nothing", WorldRect(300, 300, 200, 400), false, {}, {}}}) {
    bool found = false;
    WorldCube c;
    CollectViewRect3DBounds(Layer(), TransformMatrix(), view, TransformMatrix(), row.q, found, c);
    EXPECT_EQ(found, row.found) << row.name;
    if (row.found) {
      EXPECT_TRUE(CubeIs(c, row.low, row.high)) << row.name;
    }
  }
}

// Layers that show themselves or each other through links are looked into
// once per path, so the questions that follow links end.
TEST_F(BoundsCalculatorTest, LinksThatLeadBackToTheirLayerEnd) {
  GiveRef(Layer(0), 920);
  GiveRef(Layer(1), 921);
  auto link = [&](ObjectHandle into, int32_t target) {
    ObjectHandle l = CreateLayerLinkObject(nullptr);
    Visible(l);
    WriteNodeField(l, kLayerLinkLayerOffset, target);
    InsertObject(l, kInsertLastChild, into);
    return l;
  };
  ObjectHandle poly = Poly3D({{0, 0, 0}, {10, 10, 10}});
  InsertObject(poly, kInsertLastChild, Layer(1));
  RecalcObjectBounds(poly);
  for (int i = 0; i < 40; ++i) link(Layer(0), 920);
  for (int i = 0; i < 40; ++i) link(Layer(1), 920);
  ObjectHandle toOther = link(Layer(0), 921);
  EXPECT_TRUE(ObjectHas3DPart(toOther, true));
  bool found = false;
  WorldCube c;
  ViewSettingsRecord view;
  CollectViewRect3DBounds(Layer(0), TransformMatrix(), view, TransformMatrix(), WorldRect(100, -100, -100, 100), found,
                          c);
  EXPECT_TRUE(found);
  EXPECT_TRUE(CubeIs(c, {0, 0, 0}, {10, 10, 10}));
  RecalcAllBounds();
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

// The layers that viewports show are bounded under their own view; the
// viewports and the groups that hold them are bounded too.
TEST_F(BoundsCalculatorTest, LayersShownByViewportsGetTheirBounds) {
  GiveRef(Layer(1), 930);
  ObjectHandle shown = Polygon({{0, 0}, {10, 0}, {10, 10}});
  InsertObject(shown, kInsertLastChild, Layer(1));
  ObjectHandle viewport = Visible(Make(kViewportNode, 300));
  ObjectHandle holder = Group({viewport});
  InsertObject(holder, kInsertLastChild, Layer(0));
  static int updates = 0;
  updates = 0;
  BoundsHooks().updateViewportLayers = [](ObjectHandle, bool designLayer, void (*report)(int32_t, void*),
                                           void* data) {
    if (designLayer) return false;
    ++updates;
    report(930, data);
    report(930, data);  // a layer shown twice is bounded once
    return true;
  };
  RecalcSheetViewportLayerBounds(Layer(0));
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(RectIs(StoredBounds(shown), 10, 0, 0, 10));
  EXPECT_TRUE(RectIs(StoredBounds(Layer(1)), 10, 0, 0, 10));
  // Design-layer viewports are plug-in objects: none here.
  updates = 0;
  RecalcViewportLayerBounds(Layer(0));
  EXPECT_EQ(updates, 0);
}

TEST_F(BoundsCalculatorTest, DocumentExtentInThePlan) {
  ObjectHandle a = Polygon({{0, 0}, {10, 0}, {10, 10}});
  ObjectHandle b = Polygon({{-50, 20}, {-40, 20}, {-40, 30}});
  InsertObject(a, kInsertLastChild, Layer(0));
  InsertObject(b, kInsertLastChild, Layer(0));
  RecalcAllBounds();
  WorldRect r;
  Rect16 screen;
  GetDocumentScreenExtent(nullptr, r, screen);
  EXPECT_TRUE(RectIs(r, 30, -50, 0, 10));
  EXPECT_EQ(screen.bottom - screen.top >= 8, true);
}

// A layer walk stopped by the user keeps the layer's old bounds and answers
// false.
TEST_F(BoundsCalculatorTest, InterruptedLayerKeepsItsBounds) {
  ObjectHandle a = Polygon({{0, 0}, {10, 0}, {10, 10}});
  InsertObject(a, kInsertLastChild, Layer(0));
  RecalcObjectBounds(a);
  StoreNodeBounds(Layer(0), WorldRect(1, 1, 1, 1));
  BoundsHooks().checkUserAbort = [] { return true; };
  EXPECT_FALSE(RecalcLayerBounds(Layer(0), 1));
  EXPECT_TRUE(RectIs(StoredBounds(Layer(0)), 1, 1, 1, 1));
  EXPECT_TRUE(RecalcLayerBounds(Layer(0), 0));  // no abort check asked
  EXPECT_TRUE(RectIs(StoredBounds(Layer(0)), 10, 0, 0, 10));

  // Inside groups a waiting mouse or key event stops the walk.
  BoundsHooks().checkUserAbort = nullptr;
  InsertObject(Group({Polygon({{50, 50}, {60, 50}, {60, 60}})}), kInsertLastChild, Layer(0));
  StoreNodeBounds(Layer(0), WorldRect(2, 2, 2, 2));
  SetUserInputPendingProbe([] { return true; });
  const bool stopped = !RecalcLayerBounds(Layer(0), 1);
  SetUserInputPendingProbe(nullptr);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(RectIs(StoredBounds(Layer(0)), 2, 2, 2, 2));
}

// A dimension spans its parts and its measure points, the third one for kind
// 5 as well.
TEST_F(BoundsCalculatorTest, DimensionSpansItsMeasurePoints) {
  BoundsHooks().getDimensionPoints = [](ObjectHandle, WorldPt* a, WorldPt* b, WorldPt* third, uint8_t* kind,
                                        uint8_t* options) {
    *a = WorldPt(0, 0);
    *b = WorldPt(100, 0);
    *third = WorldPt(50, 30);
    *kind = 5;
    *options = 0;
    return true;
  };
  ObjectHandle dim = Visible(Make(kDimensionNode, 200));
  EnsureContainerEndNode(dim);
  InsertObject(Line({0, -10}, {100, -10}), kInsertLastChild, dim);
  InsertObject(dim, kInsertLastChild, Layer());
  RecalcObjectBounds(dim);
  EXPECT_TRUE(RectIs(StoredBounds(dim), 30, 0, -10, 100));
}

// A symbol on the layer's plane: its rectangle as in the plan, and a cube.
TEST_F(BoundsCalculatorTest, SymbolOnAPlaneHasACube) {
  GiveRef(Layer(), 940);
  ObjectHandle def = Definition(941, {Rect(0, 0, 10, 20)});
  ObjectHandle symbol = Symbol(def, 100, 50);
  NodeOf(symbol)->fPlanarRef = 940;
  InsertObject(symbol, kInsertLastChild, Layer());
  bool cubeValid = false;
  WorldRect r;
  WorldCube c;
  ASSERT_TRUE(GetObjectBoundsWithChildren(symbol, cubeValid, r, c));
  EXPECT_TRUE(cubeValid);
  EXPECT_TRUE(RectIs(r, 70, 100, 50, 110));
  EXPECT_TRUE(CubeIs(c, {100, 50, 0}, {110, 70, 0}));
  DisposeObjectTree(def);
}

// Nesting from a damaged file and a definition holding an instance of itself
// end without exhausting the stack.
TEST_F(BoundsCalculatorTest, DeepNestingAndSelfHoldingDefinitionsEnd) {
  ObjectHandle inner = Polygon({{0, 0}, {10, 0}, {10, 10}});
  ObjectHandle top = inner;
  for (int i = 0; i < 5000; ++i) top = Group({top});
  InsertObject(top, kInsertLastChild, Layer());
  RecalcObjectBounds(top);
  RecalcAllBounds();

  ObjectHandle def = Definition(950, {Rect(0, 0, 10, 10)});
  ObjectHandle self = Symbol(def, 50, 0);
  InsertObject(self, kInsertLastChild, def);
  StoreNodeBounds(def, WorldRect());
  ObjectHandle placed = Symbol(def, 0, 0);
  InsertObject(placed, kInsertLastChild, Layer());
  RecalcObjectBounds(placed);
  EXPECT_TRUE(CheckTree(doc.header).empty());
  DisposeObjectTree(def);
}

// Texts that show the instance's record values widen the instance's bounds.
TEST_F(BoundsCalculatorTest, LinkedTextsWidenASymbol) {
  ObjectHandle def = Definition(960, {Rect(0, 0, 10, 10)});
  ObjectHandle symbol = Symbol(def, 100, 0, 90);
  InsertObject(symbol, kInsertLastChild, Layer());
  RecalcObjectBounds(symbol);
  EXPECT_TRUE(RectIs(StoredBounds(symbol), 10, 90, 0, 100));
  BoundsHooks().getLinkedTextBounds = [](ObjectHandle, ObjectHandle, WorldRect* out) {
    *out = WorldRect(10, 10, 5, 40);  // to the right of the definition's rectangle
    return true;
  };
  RecalcObjectBounds(symbol);
  EXPECT_TRUE(RectIs(StoredBounds(symbol), 40, 90, 0, 100));
  DisposeObjectTree(def);
}

// A design-layer section viewport adds its section groups to the layer.
TEST_F(BoundsCalculatorTest, SectionViewportAddsItsGroups) {
  static ObjectHandle sub6 = nullptr, sub5 = nullptr;
  sub6 = Group({Polygon({{0, 0}, {10, 0}, {10, 10}})});
  sub5 = Group({Polygon({{100, 100}, {110, 100}, {110, 120}})});
  RecalcObjectBounds(sub5);
  ObjectHandle viewport = Visible(Make(kViewportNode, 300));
  InsertObject(viewport, kInsertLastChild, Layer());
  const TViewportGroupHooks savedGroups = gViewportGroupHooks;
  gViewportGroupHooks.getSubGroup = [](ObjectHandle, short kind) { return kind == 6 ? sub6 : kind == 5 ? sub5 : nullptr; };
  BoundsHooks().isDesignLayerSection = [](ObjectHandle) { return true; };
  ASSERT_TRUE(RecalcLayerBounds(Layer()));
  EXPECT_TRUE(RectIs(StoredBounds(Layer()), 120, 0, 0, 110));
  EXPECT_TRUE(RectIs(StoredBounds(sub6), 10, 0, 0, 10));  // reset on the way
  gViewportGroupHooks = savedGroups;
  DisposeObjectTree(sub6);
  DisposeObjectTree(sub5);
}

// A symbol with both parts shows its 2D part in plan: the definition's
// rectangle is that of its plan members (in the definition's own plane),
// its cube that of its 3D members.
TEST_F(BoundsCalculatorTest, HybridDefinitionKeepsItsPartsApart) {
  ObjectHandle plan = Rect(0, 0, 10, 10);
  NodeOf(plan)->fPlanarRef = -1;
  ObjectHandle def = Definition(970, {plan, Extrude(5, 5, 0, 30, 100, 100)}, 2);
  RecalcObjectBounds(def);
  EXPECT_TRUE(RectIs(StoredBounds(def), 10, 0, 0, 10));
  EXPECT_TRUE(CubeIs(StoredCube(def), {100, 100, 0}, {105, 105, 30}));
  ObjectHandle symbol = Symbol(def, 0, 0);
  InsertObject(symbol, kInsertLastChild, Layer());
  RecalcObjectBounds(symbol);
  EXPECT_TRUE(RectIs(StoredBounds(symbol), 10, 0, 0, 10));
  DisposeObjectTree(def);
}

// After one object changed, the layer's bounds come out as a full gathering
// gives them, whether the object moved inside, outward, or away from an edge.
TEST_F(BoundsCalculatorTest, UpdateAfterAChangeMatchesAFullGathering) {
  ObjectHandle loose = Polygon({{0, 0}, {10, 0}, {10, 10}});
  ObjectHandle member = Polygon({{50, 50}, {60, 50}, {60, 60}});
  ObjectHandle line = Line({20, 20}, {30, 30});
  ObjectHandle group = Group({member, line, Rect(40, 40, 5, 5)});
  ObjectHandle extrude = Extrude(10, 10, 0, 30, 200, 0);
  ObjectHandle topLine = Line({-10, 5}, {-5, 5});
  for (ObjectHandle h : {loose, group, extrude, topLine}) InsertObject(h, kInsertLastChild, Layer());
  RecalcAllBounds();
  auto movePoly = [](ObjectHandle h, double dx, double dy) {
    for (int i = 0; i < 3; ++i) {
      WorldPt p;
      ReadNodeField(h, kPolygonVerticesOffset + i * kPolygonVertexSize, &p);
      WriteNodeField(h, kPolygonVerticesOffset + i * kPolygonVertexSize, WorldPt(p.x + dx, p.y + dy));
    }
  };
  auto moveLine = [](ObjectHandle h, double dx) {
    WorldPt a, b;
    ReadNodeField(h, kLineStartOffset, &a);
    ReadNodeField(h, kLineEndOffset, &b);
    WriteNodeField(h, kLineStartOffset, WorldPt(a.x + dx, a.y));
    WriteNodeField(h, kLineEndOffset, WorldPt(b.x + dx, b.y));
  };
  auto moveExtrude = [](ObjectHandle h, double dx) {
    TransformMatrix m;
    ReadNodeField(h, kExtrudeTransformOffset, &m);
    TranslateTransform(m, dx, 0, 0);
    WriteNodeField(h, kExtrudeTransformOffset, m);
  };
  struct Step {
    std::string name;
    std::function<ObjectHandle()> change;
  };
  const std::vector<Step> steps = {
      {"inside", [&] { movePoly(loose, 5, 5); return loose; }},
      {"outward", [&] { movePoly(loose, 0, 500); return loose; }},
      {"back from the edge", [&] { movePoly(loose, 0, -500); return loose; }},
      {"a group member outward", [&] { movePoly(member, 0, 1000); return member; }},
      {"a group member back", [&] { movePoly(member, 0, -1000); return member; }},
      {"a line in a group to the far left", [&] { moveLine(line, -900); return line; }},
      {"that line back", [&] { moveLine(line, 900); return line; }},
      {"a top-level line back from the edge", [&] { moveLine(topLine, 40); return topLine; }},
      {"the extrude along its top and bottom", [&] { moveExtrude(extrude, -100); return extrude; }},
      {"the extrude back to the edge", [&] { moveExtrude(extrude, 100); return extrude; }},
      {"the extrude away from the edge", [&] { moveExtrude(extrude, -150); return extrude; }},
  };
  for (const Step& step : steps) {
    ObjectHandle changed = step.change();
    RecalcBoundsAfterChange(changed);
    const WorldRect incremental = StoredBounds(Layer());
    const WorldCube incrementalCube = StoredCube(Layer());
    RecalcLayerBounds(Layer());
    const WorldRect full = StoredBounds(Layer());
    EXPECT_TRUE(RectIs(incremental, full.top, full.left, full.bottom, full.right)) << step.name;
    EXPECT_TRUE(CubeIs(incrementalCube, StoredCube(Layer()).low, StoredCube(Layer()).high)) << step.name;
  }
}
