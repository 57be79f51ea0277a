#include "model/bounds/Bounds3D.h"

#include "model/attributes/ByClassAttributes.h"
#include "model/mesh/MeshFaces.h"
#include "model/mesh/ProfileGrids.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/SymbolInstances.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using objtest::Make;
using objtest::TestDocument;

// Saves the current view and the services, and puts both back.
class Bounds3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedView = gCurrentViewSettings;
    savedServices = Bounds3DServices();
    gCurrentViewSettings = ViewSettingsRecord();
  }
  void TearDown() override {
    gCurrentViewSettings = savedView;
    Bounds3DServices() = savedServices;
  }
  ViewSettingsRecord savedView;
  TBounds3DServices savedServices;
  TestDocument doc;
};

ObjectHandle MakePoly3D(const std::vector<WorldPt3>& points, bool closed) {
  ObjectHandle h = Make(kPoly3DNode, kPoly3DHeaderSize + long(points.size()) * kPoly3DVertexSize);
  WriteNodeField(h, kFaceCountOffset, int16_t(points.size()));
  WriteNodeField(h, kFaceFlagsOffset, uint16_t(closed ? kFaceVisibleFlag : 0));
  for (size_t i = 0; i < points.size(); ++i)
    WriteNodeField(h, kPoly3DVerticesOffset + long(i) * kPoly3DVertexSize, points[i]);
  return h;
}

ObjectHandle MakeRectProfile(double w, double h) {
  ObjectHandle p = nullptr;
  CreatePolygonObject(&p, 4, false, false, false, kActiveClass);
  WriteNodeField(p, kPolygonCountOffset, int16_t(4));
  WriteNodeField(p, kPolygonFlagsOffset, uint16_t(0x0100));
  const WorldPt corners[4] = {WorldPt(0, 0), WorldPt(w, 0), WorldPt(w, h), WorldPt(0, h)};
  for (int i = 0; i < 4; ++i) WriteNodeField(p, kPolygonVerticesOffset + i * kPolygonVertexSize, corners[i]);
  return p;
}

// An extrude of a w x h rectangle between two heights, placed by m, with its
// grid attached and its local cube computed.
ObjectHandle MakeExtrude(double w, double h, double z0, double z1, const TransformMatrix& m) {
  ObjectHandle x = Make(kExtrudeNode, 264);
  EnsureContainerEndNode(x);
  WriteNodeField(x, kExtrudeTransformOffset, m);
  ObjectHandle profile = MakeRectProfile(w, h);
  EXPECT_TRUE(BuildExtrudeGrid(z0, z1, profile, x, false));
  DisposeObjectTree(profile);
  CalcContainer3DBounds(x);
  return x;
}

TransformMatrix Placement(double angleAboutZ, double dx, double dy, double dz) {
  TransformMatrix m;
  MakeAxisAngleRotation(3, angleAboutZ, m);
  TranslateTransform(m, dx, dy, dz);
  return m;
}

WorldRect Bounds(ObjectHandle h) {
  WorldRect r;
  ReadNodeField(h, offsetof(NodeRecord, fBounds), &r);
  return r;
}

WorldCube Cube(ObjectHandle h) {
  WorldCube c;
  GetNodeCube(h, c);
  return c;
}

void ExpectRect(const WorldRect& r, double top, double left, double bottom, double right, const std::string& what) {
  EXPECT_NEAR(r.top, top, 1e-9) << what;
  EXPECT_NEAR(r.left, left, 1e-9) << what;
  EXPECT_NEAR(r.bottom, bottom, 1e-9) << what;
  EXPECT_NEAR(r.right, right, 1e-9) << what;
}

void ExpectCube(const WorldCube& c, WorldPt3 low, WorldPt3 high, const std::string& what) {
  EXPECT_NEAR(c.low.x, low.x, 1e-9) << what;
  EXPECT_NEAR(c.low.y, low.y, 1e-9) << what;
  EXPECT_NEAR(c.low.z, low.z, 1e-9) << what;
  EXPECT_NEAR(c.high.x, high.x, 1e-9) << what;
  EXPECT_NEAR(c.high.y, high.y, 1e-9) << what;
  EXPECT_NEAR(c.high.z, high.z, 1e-9) << what;
}

// The view as it looks from the front: model y goes into the screen, model z
// up.
TransformMatrix FrontView() {
  TransformMatrix m;
  MakeAxisAngleRotation(1, -90, m);
  return m;
}

// ---------------------------------------------------------------------------

// What users see: 3D polygons and extrudes, plain and transformed, in the plan
// and in turned views. Each row builds an object and names the 2D bounds and
// the model-space cube it must get.
TEST_F(Bounds3DTest, ViewBoundsAndWorldCubesOfPolygonsAndExtrudes) {
  struct Case {
    std::string name;
    ObjectHandle (*make)();
    TransformMatrix view;
    WorldRect bounds;  // top, left, bottom, right
    WorldPt3 low, high;
    int16_t projection = kProjectionTopPlan;
  };
  const double s45 = std::sin(45 * M_PI / 180);
  const std::vector<Case> cases = {
      {"3D polygon in plan",
       [] { return MakePoly3D({{0, 0, 0}, {10, 0, 5}, {10, 20, 0}}, false); },
       TransformMatrix(), WorldRect(20, 0, 0, 10), {0, 0, 0}, {10, 20, 5}},
      {"3D polygon from the front",
       [] { return MakePoly3D({{0, 0, 0}, {10, 0, 5}, {10, 20, 0}}, false); },
       FrontView(), WorldRect(5, 0, 0, 10), {0, 0, 0}, {10, 20, 5}},
      {"3D polygon in a plan turned by 90 degrees",
       [] { return MakePoly3D({{0, 0, 0}, {10, 0, 5}, {10, 20, 0}}, false); },
       Placement(90, 0, 0, 0), WorldRect(10, -20, 0, 0), {0, 0, 0}, {10, 20, 5}},
      {"extrude in plan",
       [] { return MakeExtrude(10, 20, 0, 30, TransformMatrix()); },
       TransformMatrix(), WorldRect(20, 0, 0, 10), {0, 0, 0}, {10, 20, 30}},
      {"extrude turned by 90 degrees and moved",
       [] { return MakeExtrude(10, 20, 0, 30, Placement(90, 100, 0, 0)); },
       TransformMatrix(), WorldRect(10, 80, 0, 100), {80, 0, 0}, {100, 10, 30}},
      {"extrude turned by 45 degrees",
       [] { return MakeExtrude(10, 10, 0, 30, Placement(45, 0, 0, 0)); },
       TransformMatrix(), WorldRect(10 * std::sqrt(2.0), -5 * std::sqrt(2.0), 0, 5 * std::sqrt(2.0)),
       {-5 * std::sqrt(2.0), 0, 0}, {5 * std::sqrt(2.0), 10 * std::sqrt(2.0), 30}},
      {"extrude lifted, from the front",
       [] { return MakeExtrude(10, 20, 5, 30, Placement(0, 0, 0, 100)); },
       FrontView(), WorldRect(130, 0, 105, 10), {0, 0, 105}, {10, 20, 130}},
      {"extrude between heights given downwards",
       [] { return MakeExtrude(10, 20, 30, -10, TransformMatrix()); },
       FrontView(), WorldRect(30, 0, -10, 10), {0, 0, -10}, {10, 20, 30}},
      {"extrude in an oblique view",
       [] { return MakeExtrude(10, 20, 0, 30, TransformMatrix()); },
       TransformMatrix(), WorldRect(20, -30 * s45, -30 * s45, 10), {0, 0, 0}, {10, 20, 30},
       kProjectionObliqueFull45},
      {"closed 3D polygon in an oblique view",
       [] { return MakePoly3D({{0, 0, 0}, {10, 0, 10}, {10, 20, 0}}, true); },
       TransformMatrix(), WorldRect(20, 0, -10 * s45, 10), {0, 0, 0}, {10, 20, 10}, kProjectionObliqueFull45},
  };
  for (const Case& c : cases) {
    gCurrentViewSettings.fViewMatrix = c.view;
    gCurrentViewSettings.fProjection = c.projection;
    ObjectHandle h = c.make();
    Recalc3DBounds(h);
    ExpectRect(Bounds(h), c.bounds.top, c.bounds.left, c.bounds.bottom, c.bounds.right, c.name);
    WorldCube world;
    EXPECT_TRUE(GetObjectWorldCube(h, world)) << c.name;
    ExpectCube(world, c.low, c.high, c.name);
    DisposeObjectTree(h);
  }
}

TEST_F(Bounds3DTest, ExtrudeWithoutGridGetsEmptyBounds) {
  ObjectHandle x = Make(kExtrudeNode, 264);
  EnsureContainerEndNode(x);
  SetObjectBounds(x, WorldRect(5, 0, 0, 5), false);
  Recalc3DBounds(x);
  EXPECT_TRUE(Bounds(x).IsEmpty());
  DisposeObjectTree(x);
}

// In perspective the edges are clipped at the eye, so the closing edge of a
// closed polygon adds a point of its own; an open polygon never has it.
TEST_F(Bounds3DTest, PerspectiveUsesTheClosingEdgeOnlyWhenClosed) {
  gCurrentViewSettings.fProjection = kProjectionPerspective;
  gCurrentViewSettings.fPerspectiveDistance = 1000;
  gCurrentViewSettings.fNearZ = 900;
  gCurrentViewSettings.SetViewRect(WorldRect(1e6, -1e6, -1e6, 1e6));
  const std::vector<WorldPt3> points = {{0, 0, 2000}, {100, 0, 0}, {0, 100, 0}};
  struct Case {
    bool closed;
    int16_t projection;
    double top;
  } cases[] = {{false, kProjectionPerspective, 100}, {true, kProjectionPerspective, 550}};
  for (const Case& c : cases) {
    gCurrentViewSettings.fProjection = c.projection;
    ObjectHandle h = MakePoly3D(points, c.closed);
    CalcObject3DBounds(h);
    EXPECT_NEAR(Bounds(h).top, c.top, 1e-6) << c.closed;
    EXPECT_NEAR(Bounds(h).right, 550, 1e-6) << c.closed;
    DisposeObjectTree(h);
  }
  // In plan the vertices alone count, closed or not.
  gCurrentViewSettings.fProjection = kProjectionTopPlan;
  for (bool closed : {false, true}) {
    ObjectHandle h = MakePoly3D(points, closed);
    CalcObject3DBounds(h);
    ExpectRect(Bounds(h), 100, 0, 0, 100, closed ? "closed" : "open");
    DisposeObjectTree(h);
  }
}

TEST_F(Bounds3DTest, PolygonWithoutVerticesKeepsItsCube) {
  ObjectHandle h = MakePoly3D({}, false);
  const WorldCube before(WorldPt3(1, 2, 3), WorldPt3(0, 0, 0));
  SetNodeCube(h, before);
  CalcContainer3DBounds(h);
  ExpectCube(Cube(h), before.low, before.high, "unchanged");
  DisposeObjectTree(h);
}

TEST_F(Bounds3DTest, OtherTypesKeepTheirBounds) {
  ObjectHandle polygon = MakeRectProfile(2, 3);
  SetObjectBounds(polygon, WorldRect(4, 1, 2, 3), false);
  CalcObject3DBounds(polygon);
  ExpectRect(Bounds(polygon), 4, 1, 2, 3, "polygon");
  DisposeObjectTree(polygon);
  CalcObject3DBounds(nullptr);
  CalcContainer3DBounds(nullptr);
}

TEST_F(Bounds3DTest, WallInsertsAddTheirStoredBoundsUnlessInverted) {
  ObjectHandle wall = Make(kWallNode, 300);
  EnsureContainerEndNode(wall);
  ObjectHandle good = Make(kSymbolNode, kSymbolNodeSize);
  ObjectHandle inverted = Make(kSymbolNode, kSymbolNodeSize);
  SetObjectBounds(good, WorldRect(10, 0, 5, 4), false);
  SetObjectBounds(inverted, WorldRect(-100, 100, 100, -100), false);
  InsertObject(good, kInsertLastChild, wall);
  InsertObject(inverted, kInsertLastChild, wall);
  CalcObject3DBounds(wall);
  ExpectRect(Bounds(wall), 10, 0, 5, 4, "wall");
  DisposeObjectTree(wall);
}

TEST_F(Bounds3DTest, MeshBoundsFromItsVertices) {
  ObjectHandle mesh = NewMeshObject();
  ASSERT_TRUE(mesh);
  ObjectHandle face = nullptr;
  CreateMeshFace(mesh, &face);
  for (WorldPt3 p : {WorldPt3(0, 0, 0), WorldPt3(4, 0, 1), WorldPt3(4, 6, 2)}) AddFaceVertex(mesh, p, face);
  Recalc3DBounds(mesh);
  ExpectRect(Bounds(mesh), 6, 0, 0, 4, "mesh");
  ExpectCube(Cube(mesh), {0, 0, 0}, {4, 6, 2}, "mesh");
  WorldCube world;
  EXPECT_TRUE(GetObjectWorldCube(mesh, world));
  ExpectCube(world, {0, 0, 0}, {4, 6, 2}, "mesh in the model");
  DisposeObjectTree(mesh);
}

TEST_F(Bounds3DTest, WorldCubesOfOtherKinds) {
  // A 3D locus is its point.
  ObjectHandle locus = CreateLocus3DObject(WorldPt3(1, 2, 3), false);
  WorldCube c;
  EXPECT_TRUE(GetObjectWorldCube(locus, c));
  ExpectCube(c, {1, 2, 3}, {1, 2, 3}, "locus");
  DisposeObjectTree(locus);

  // A symbol with 3D content: the definition's cube through the placement.
  ObjectHandle def = Make(kSymbolDefNode, 200);
  EnsureContainerEndNode(def);
  WriteNodeField(def, kSymbolDefKindOffset, uint8_t(1));
  SetNodeCube(def, WorldCube(WorldPt3(10, 5, 2), WorldPt3(0, 0, 0)));
  static ObjectHandle sDef;
  sDef = def;
  Bounds3DServices().getInstanceDefinition = [](ObjectHandle) { return sDef; };
  const TransformMatrix placement = Placement(90, 100, 0, 50);
  ObjectHandle sym = NewSymbolInstanceWithTransform(&placement, def);
  ASSERT_TRUE(sym);
  EXPECT_TRUE(GetObjectWorldCube(sym, c));
  ExpectCube(c, {95, 0, 50}, {100, 10, 52}, "symbol");
  // A definition without 3D content gives none.
  WriteNodeField(def, kSymbolDefKindOffset, uint8_t(0));
  EXPECT_FALSE(GetObjectWorldCube(sym, c));
  DisposeObjectTree(sym);
  DisposeObjectTree(def);

  // A rectangle on an upright working plane: its corners in model space,
  // united with what the caller passed.
  Bounds3DServices().planarPointTo3DModelPoint = [](int32_t, const WorldPt& p, WorldPt3* out) {
    *out = WorldPt3(p.x, 7, p.y);
    return true;
  };
  ObjectHandle rect = nullptr;
  CreateRectObject(&rect, WorldPt(0, 0), WorldPt(1, 0), 10, 5, kActiveClass, false, false, false);
  ASSERT_TRUE(rect);
  NodeOf(rect)->fPlanarRef = 12;
  WorldCube united(WorldPt3(-1, -1, -1), WorldPt3(-1, -1, -1));
  EXPECT_TRUE(GetObjectWorldCube(rect, united));
  ExpectCube(united, {-1, -1, -1}, {10, 7, 5}, "planar rectangle");
  // In the layer plane a 2D object has no 3D extent.
  NodeOf(rect)->fPlanarRef = 0;
  EXPECT_FALSE(GetObjectWorldCube(rect, c));
  DisposeObjectTree(rect);

  EXPECT_FALSE(GetObjectWorldCube(nullptr, c));
}

TEST_F(Bounds3DTest, DocumentCubeUnitesThe3DObjects) {
  WorldCube cube;
  EXPECT_EQ(CalcDocumentWorldCube(cube), 0);
  ExpectCube(cube, {0, 0, 0}, {0, 0, 0}, "empty document");

  ObjectHandle poly = MakePoly3D({{0, 0, 0}, {10, 0, 5}}, false);
  CalcContainer3DBounds(poly);
  InsertObject(poly, kInsertLastChild, doc.layers[0]);
  ObjectHandle x = MakeExtrude(10, 20, 0, 30, Placement(0, -50, 0, 0));
  InsertObject(x, kInsertLastChild, doc.layers[1]);
  ObjectHandle line = objtest::MakeLine();
  InsertObject(line, kInsertLastChild, doc.layers[0]);

  cube.SetEmpty();
  EXPECT_EQ(CalcDocumentWorldCube(cube), 2);
  ExpectCube(cube, {-50, 0, 0}, {10, 20, 30}, "two objects");
}

}  // namespace
