#include "model/mesh/ExtrudeGrids.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/bounds/Bounds3D.h"
#include "model/mesh/MeshFaces.h"
#include "model/mesh/MeshServices.h"
#include "model/mesh/MeshTestSupport.h"
#include "model/mesh/Polygon3D.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using objtest::Make;
using objtest::TestDocument;
using meshtest::MakeProfile;

const std::vector<WorldPt> kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

ObjectHandle MakeExtrudeOf(int type, const std::vector<std::vector<WorldPt>>& profiles, double first, double second) {
  ObjectHandle x = Make(type, type == kSweepNode ? 296 : 264);
  EnsureContainerEndNode(x);
  WriteNodeField(x, kExtrudeTransformOffset, TransformMatrix());
  WriteNodeField(x, kExtrudeFirstHeightOffset, first);
  WriteNodeField(x, kExtrudeSecondHeightOffset, second);
  for (const auto& p : profiles) InsertObject(MakeProfile(p, true), kInsertLastChild, x);
  return x;
}

int CountGrids(ObjectHandle object) {
  int n = 0;
  ForEachAttachedGrid(
      object,
      [](ObjectHandle, void* d) {
        ++*static_cast<int*>(d);
        return false;
      },
      &n);
  return n;
}

std::vector<ObjectHandle> Generated() { return objtest::ListOf(gGeneratedObjects); }

class ExtrudeGridsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = MeshServices();
    savedView = gCurrentViewSettings;
    gCurrentViewSettings = ViewSettingsRecord();
  }
  void TearDown() override {
    DeleteObjectList(&gGeneratedObjects);
    MeshServices() = saved;
    gCurrentViewSettings = savedView;
  }
  TMeshServices saved;
  ViewSettingsRecord savedView;
  TestDocument doc;
};

TEST_F(ExtrudeGridsTest, MultipleExtrudeGrid) {
  // Two members: a square and a triangle, stacked from height 10 down to 4.
  ObjectHandle x = MakeExtrudeOf(kMultiExtrudeNode, {kSquare, {{0, 0}, {1, 0}, {1, 1}}}, 10, 4);
  bool built = false;
  ObjectHandle grid = BuildMultipleExtrudeGrid(x, &built);
  ASSERT_TRUE(grid);
  EXPECT_TRUE(built);
  GridShape s;
  ASSERT_TRUE(GetGridShape(grid, s));
  EXPECT_EQ(s.rows, 4);
  EXPECT_EQ(s.columns, 2);
  EXPECT_EQ(s.flags, kGridClosed | kGridCapped);
  WorldPt3 p;
  GetGridPoint(grid, 0, 0, p);
  EXPECT_EQ(p.z, 10);
  GetGridPoint(grid, 3, 1, p);  // the triangle's last point, repeated
  EXPECT_EQ(p.z, 4);
  EXPECT_EQ(p.x, 1);
  // A second call answers the grid it carries.
  EXPECT_EQ(BuildMultipleExtrudeGrid(x, &built), grid);
  EXPECT_FALSE(built);
  DisposeObjectTree(x);
}

TEST_F(ExtrudeGridsTest, MultipleExtrudeWithoutAGridLeavesNothingBehind) {
  std::vector<WorldPt> many;
  for (int i = 0; i < 20000; ++i) many.push_back(WorldPt(i, i % 2));
  struct Case {
    const char* name;
    std::vector<std::vector<WorldPt>> profiles;
  } cases[] = {{"one member", {kSquare}}, {"too large", {many, many}}};
  for (const Case& c : cases) {
    ObjectHandle x = MakeExtrudeOf(kMultiExtrudeNode, c.profiles, 1, 0);
    const long before = GetBytesInUse();
    bool built = false;
    EXPECT_FALSE(BuildMultipleExtrudeGrid(x, &built)) << c.name;
    EXPECT_EQ(GetBytesInUse(), before) << c.name << ": a temporary polygon was left";
    EXPECT_EQ(CountGrids(x), 0) << c.name;
    DisposeObjectTree(x);
  }
}

// The conversion that the tests install: a polygon of `segmentation` x 100
// points, or a huge one that no coarsening makes small enough.
bool gHugeProfiles = false;
ObjectHandle ConvertBySegmentation(ObjectHandle, int, int16_t segmentation) {
  const int n = gHugeProfiles ? 30000 : segmentation * 100;
  std::vector<WorldPt> pts;
  for (int i = 0; i < n; ++i) pts.push_back(WorldPt(5 + (i % 7), i));
  return MakeProfile(pts, false);
}

TEST_F(ExtrudeGridsTest, SweepGridsAreCoarsenedUntilTheyFit) {
  MeshServices().convertObjectToPolys = &ConvertBySegmentation;
  struct Case {
    bool huge;
    int rows;  // of the grid finally built
    int columns;
  } cases[] = {{false, 1600, 13}, {true, 4, 5}};
  for (const Case& c : cases) {
    gHugeProfiles = c.huge;
    ObjectHandle sweep = MakeExtrudeOf(kSweepNode, {kSquare}, 0, 0);
    WriteNodeField(sweep, kSweepArcAngleOffset, 360.0);
    WriteNodeField(sweep, kSweepSegmentAngleOffset, 2.0);
    RebuildExtrudeGrids(sweep);
    ASSERT_EQ(CountGrids(sweep), 1) << c.huge;
    ObjectHandle member = GetNodeFirstChild(sweep);
    GridShape s;
    ASSERT_TRUE(GetGridShape(GetNodeAuxList(member), s));
    EXPECT_EQ(s.rows, c.rows) << c.huge;
    EXPECT_EQ(s.columns, c.columns) << c.huge;
    WorldCube cube;
    GetNodeCube(sweep, cube);
    EXPECT_FALSE(cube.IsEmpty()) << "the cube follows the new grid";
    DisposeObjectTree(sweep);
  }
  gHugeProfiles = false;
}

TEST_F(ExtrudeGridsTest, ExtractingPolygonsMeshesAndRenderPolygons) {
  TransformMatrix m;
  MakeAxisAngleRotation(3, 90, m);
  TranslateTransform(m, 100, 0, 0);
  struct Case {
    int16_t kind;
    size_t generated;
    int type;
  } cases[] = {{kExtractPolygons, 6, kPoly3DNode}, {kExtractMesh, 1, kMeshNode}, {kExtractRender, 6, kRenderPolygonNode}};
  for (const Case& c : cases) {
    ObjectHandle x = MakeExtrudeOf(kExtrudeNode, {kSquare}, 0, 3);
    WriteNodeField(x, kExtrudeTransformOffset, m);
    ExtractObjectGeometry(x, nullptr, true, c.kind, false, false);
    const auto out = Generated();
    ASSERT_EQ(out.size(), c.generated) << c.kind;
    for (ObjectHandle h : out) EXPECT_EQ(GetNodeType(h), c.type) << c.kind;
    if (c.kind == kExtractPolygons) {
      // The faces are placed by the extrude's transform: x from 98 to 100.
      WorldCube all;
      for (ObjectHandle h : out) {
        WorldCube cube;
        GetNodeCube(h, cube);
        all.Unite(cube);
      }
      EXPECT_NEAR(all.low.x, 98, 1e-9);
      EXPECT_NEAR(all.high.x, 100, 1e-9);
      EXPECT_NEAR(all.high.z, 3, 1e-9);
    }
    if (c.kind == kExtractMesh) {
      EXPECT_EQ(GetMeshVertexCount(out[0]), 8);
    }
    // Extraction built the grids and the local cube.
    EXPECT_EQ(CountGrids(x), 1);
    WorldCube cube;
    GetNodeCube(x, cube);
    EXPECT_EQ(cube.high.z, 3);
    DeleteObjectList(&gGeneratedObjects);
    DisposeObjectTree(x);
  }
}

TEST_F(ExtrudeGridsTest, InteractiveFeedbackOnlyFramesTheCube) {
  static std::vector<WorldRect> framed;
  framed.clear();
  MeshServices().isFullRedrawPass = [] { return false; };
  MeshServices().frameProjectedRect = [](const WorldRect& r) { framed.push_back(r); };
  ObjectHandle x = MakeExtrudeOf(kExtrudeNode, {kSquare}, 0, 3);
  RebuildExtrudeGrids(x);  // grids only: not held back by the feedback rule
  ASSERT_EQ(CountGrids(x), 1);
  ExtractObjectGeometry(x, nullptr, true, kExtractRender, false, false);
  EXPECT_TRUE(Generated().empty());
  ASSERT_EQ(framed.size(), 1u);
  EXPECT_EQ(framed[0].right, 2);
  EXPECT_EQ(framed[0].top, 2);
  DisposeObjectTree(x);
}

TEST_F(ExtrudeGridsTest, EnsureBuildsOnlyWhenNoGridExists) {
  ObjectHandle x = MakeExtrudeOf(kExtrudeNode, {kSquare, {{5, 5}, {6, 5}, {6, 6}}}, 0, 3);
  EnsureExtrudeGrids(x);
  EXPECT_EQ(CountGrids(x), 2);
  // With one member's grid gone, the other still counts: nothing is rebuilt.
  ObjectHandle first = GetNodeFirstChild(x);
  ObjectHandle second = GetNodeNext(first);
  ObjectHandle kept = GetNodeAuxList(second);
  DeleteGridRecords(first, false);
  EnsureExtrudeGrids(x);
  EXPECT_EQ(CountGrids(x), 1);
  EXPECT_EQ(GetNodeAuxList(second), kept);
  DisposeObjectTree(x);
}

TEST_F(ExtrudeGridsTest, WireFrameIsDrawn) {
  TRecordingScreen screen;
  screen.context.SetMode(0x0b, true);
  ObjectHandle x = MakeExtrudeOf(kExtrudeNode, {kSquare}, 0, 3);
  ExtractObjectGeometry(x, nullptr, true, kExtractDraw, false, false);
  EXPECT_FALSE(screen.pad.CallsOf(TRecordingDrawPad::Op::LineTo).empty());
  // Without the drawing mode of visible members nothing takes part.
  screen.pad.calls.clear();
  screen.context.SetMode(0x0b, false);
  ExtractObjectGeometry(x, nullptr, true, kExtractDraw, false, false);
  EXPECT_TRUE(screen.pad.CallsOf(TRecordingDrawPad::Op::LineTo).empty());
  DisposeObjectTree(x);
}

TEST_F(ExtrudeGridsTest, MeshesAndPolygonsAreExtractedAsTheyAre) {
  ObjectHandle mesh = NewMeshObject();
  ObjectHandle face = nullptr;
  CreateMeshFace(mesh, &face);
  for (WorldPt3 p : {WorldPt3(0, 0, 0), WorldPt3(1, 0, 0), WorldPt3(1, 1, 1)}) AddFaceVertex(mesh, p, face);
  ExtractObjectGeometry(mesh, nullptr, true, kExtractPolygons, false, false);
  auto out = Generated();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(GetNodeType(out[0]), kPoly3DNode);
  EXPECT_EQ(Get3DPolygonVertexCount(out[0]), 3);
  EXPECT_EQ(GetNodeType(mesh), kMeshNode) << "the mesh itself is not opened";
  EXPECT_EQ(GetMeshVertexCount(mesh), 3);
  DeleteObjectList(&gGeneratedObjects);

  // A render polygon records its source's reference number when asked.
  ObjectHandle poly = nullptr;
  New3DPolygon(&poly, false, 0);
  for (WorldPt3 p : {WorldPt3(0, 0, 0), WorldPt3(1, 0, 0), WorldPt3(1, 1, 1)}) Append3DPolygonVertex(poly, p);
  NodeOf(poly)->fRefNumber = 42;
  ExtractObjectGeometry(poly, nullptr, true, kExtractRender, false, true);
  out = Generated();
  ASSERT_EQ(out.size(), 1u);
  int32_t source = 0, destination = 0;
  ReadNodeField(out[0], kRenderPolygonSourceRefOffset, &source);
  ReadNodeField(out[0], kRenderPolygonDestRefOffset, &destination);
  EXPECT_EQ(source, 42);
  EXPECT_EQ(destination, 42);
  DisposeObjectTree(poly);
  DisposeObjectTree(mesh);
}

}  // namespace
