#include "model/mesh/Polygon3D.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/mesh/MeshFaces.h"
#include "model/mesh/ProfileGrids.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using objtest::TestDocument;
using Corners = std::vector<WorldPt3>;

class Polygon3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedView = gCurrentViewSettings;
    gCurrentViewSettings = ViewSettingsRecord();
  }
  void TearDown() override {
    gCurrentViewSettings = savedView;
    DeleteObjectList(&gGeneratedObjects);
  }
  ViewSettingsRecord savedView;
  TestDocument doc;
};

ObjectHandle MakePolygon(const Corners& corners, bool closed) {
  ObjectHandle h = nullptr;
  EXPECT_TRUE(New3DPolygon(&h, false, 0));
  for (const WorldPt3& p : corners) EXPECT_TRUE(Append3DPolygonVertex(h, p));
  Set3DPolygonClosed(h, closed);
  return h;
}

Corners CornersOf(ObjectHandle h) {
  Corners out;
  for (int i = 0; i < Get3DPolygonVertexCount(h); ++i) {
    WorldPt3 p;
    Get3DPolygonVertex(h, i, p);
    out.push_back(p);
  }
  return out;
}

void ExpectPoint(const WorldPt3& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

TEST_F(Polygon3DTest, AppendingGrowsTheNodeOrChangesNothing) {
  ObjectHandle h = MakePolygon({{1, 2, 3}, {4, 5, 6}}, false);
  EXPECT_EQ(GetNodeSize(h), kPoly3DHeaderSize + 2 * kPoly3DVertexSize);
  EXPECT_EQ(Get3DPolygonVertexCount(h), 2);
  EXPECT_FALSE(Is3DPolygonClosed(h));

  const long budget = GetMemoryBudget();
  SetMemoryBudget(GetBytesInUse() + 10);
  EXPECT_FALSE(Append3DPolygonVertex(h, WorldPt3(7, 8, 9)));
  SetMemoryBudget(budget);
  const Corners after = CornersOf(h);
  ASSERT_EQ(after.size(), 2u);
  ExpectPoint(after[1], 4, 5, 6);
  EXPECT_EQ(GetNodeSize(h), kPoly3DHeaderSize + 2 * kPoly3DVertexSize);

  EXPECT_FALSE(Append3DPolygonVertex(nullptr, WorldPt3(0, 0, 0)));
  ObjectHandle group = objtest::MakeGroup();
  EXPECT_FALSE(Append3DPolygonVertex(group, WorldPt3(0, 0, 0)));
  DisposeObjectTree(group);
  DisposeObjectTree(h);
}

TEST_F(Polygon3DTest, NewPolygonInsertedIntoTheActiveLayer) {
  ObjectHandle h = nullptr;
  ASSERT_TRUE(New3DPolygon(&h, true, 3));
  EXPECT_EQ(GetNodeOwner(h), doc.layers[0]);
  EXPECT_EQ(Get3DPolygonVertexCount(h), 3);
  EXPECT_EQ(GetNodeSize(h), kPoly3DHeaderSize + 3 * kPoly3DVertexSize);
}

// Each row: a polygon, whether it is closed, the view, and the edges the walk
// must report in order.
TEST_F(Polygon3DTest, ViewEdgeWalk) {
  using Edge = std::pair<WorldPt, WorldPt>;
  const Corners square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  struct Case {
    const char* name;
    bool closed;
    int16_t projection;
    size_t edges;
  } cases[] = {
      {"open in plan", false, kProjectionTopPlan, 3},
      {"closed in plan", true, kProjectionTopPlan, 4},
      {"open in perspective", false, kProjectionPerspective, 3},
      {"closed in perspective", true, kProjectionPerspective, 4},
  };
  gCurrentViewSettings.fPerspectiveDistance = 1000;
  gCurrentViewSettings.fNearZ = 900;
  gCurrentViewSettings.SetViewRect(WorldRect(1e6, -1e6, -1e6, 1e6));
  for (const Case& c : cases) {
    gCurrentViewSettings.fProjection = c.projection;
    ObjectHandle h = MakePolygon(square, c.closed);
    std::vector<Edge> edges;
    EXPECT_FALSE(ForEach3DPolygonViewEdge(
        [](const WorldPt& a, const WorldPt& b, void* data) {
          static_cast<std::vector<Edge>*>(data)->push_back({a, b});
          return false;
        },
        h, &edges))
        << c.name;
    ASSERT_EQ(edges.size(), c.edges) << c.name;
    // The last edge ends where the polygon started only when it is closed.
    EXPECT_EQ(edges.back().second.x == 0 && edges.back().second.y == 0, c.closed) << c.name;
    EXPECT_EQ(edges.back().first.x, c.closed ? 0 : 10) << c.name;
    EXPECT_EQ(edges.back().first.y, 10) << c.name;
    DisposeObjectTree(h);
  }

  // A callback that answers true stops the walk at once.
  ObjectHandle h = MakePolygon(square, true);
  int calls = 0;
  EXPECT_TRUE(ForEach3DPolygonViewEdge(
      [](const WorldPt&, const WorldPt&, void* data) { return ++*static_cast<int*>(data) == 2; }, h, &calls));
  EXPECT_EQ(calls, 2);
  DisposeObjectTree(h);
}

TEST_F(Polygon3DTest, FlatteningDropsPointsThatProjectOntoTheLastKept) {
  ObjectHandle h = MakePolygon({{0, 0, 0}, {0, 0, 5}, {3, 0, 1}, {3, 4, 0}, {3, 4, 9}}, true);
  Polygon3DTo2D(h);
  EXPECT_EQ(GetNodeType(h), kPolyNode);
  int16_t n = 0;
  ReadNodeField(h, kPolygonCountOffset, &n);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(GetNodeSize(h), kPolygonVerticesOffset + 3 * kPolygonVertexSize);
  const WorldPt expected[3] = {WorldPt(0, 0), WorldPt(3, 0), WorldPt(3, 4)};
  for (int i = 0; i < 3; ++i) {
    WorldPt p;
    ReadNodeField(h, kPolygonVerticesOffset + i * kPolygonVertexSize, &p);
    EXPECT_EQ(p.x, expected[i].x);
    EXPECT_EQ(p.y, expected[i].y);
  }
  WorldRect r;
  ReadNodeField(h, offsetof(NodeRecord, fBounds), &r);
  EXPECT_EQ(r.top, 4);
  EXPECT_EQ(r.right, 3);
  DisposeObjectTree(h);
}

TEST_F(Polygon3DTest, LiftingA2DPolygonThroughAPlane) {
  ObjectHandle poly = nullptr;
  CreatePolygonObject(&poly, 3, false, false, false, kActiveClass);
  const WorldPt pts[3] = {WorldPt(0, 0), WorldPt(10, 0), WorldPt(10, 5)};
  for (int i = 0; i < 3; ++i) WriteNodeField(poly, kPolygonVerticesOffset + i * kPolygonVertexSize, pts[i]);
  WriteNodeField(poly, kPolygonFlagsOffset, uint16_t(0x0100));
  // The plane maps model points to plane points; (x, y, 0) of the plane comes
  // back to the model through the inverse: here an upright plane moved to
  // height 100.
  TransformMatrix toPlane;
  MakeAxisAngleRotation(1, -90, toPlane);
  TranslateTransform(toPlane, 0, 0, -100);
  ASSERT_TRUE(Polygon2DTo3D(poly, toPlane));
  EXPECT_EQ(GetNodeType(poly), kPoly3DNode);
  EXPECT_TRUE(Is3DPolygonClosed(poly));
  const Corners c = CornersOf(poly);
  ASSERT_EQ(c.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    WorldPt3 back;
    TransformPoint(c[i], toPlane, back);
    ExpectPoint(back, pts[i].x, pts[i].y, 0);
  }
  WorldCube cube;
  ReadNodeField(poly, offsetof(NodeRecord, fBounds3D), &cube);
  EXPECT_FALSE(cube.IsEmpty());
  DisposeObjectTree(poly);
}

TEST_F(Polygon3DTest, DrawingFollowsTheLineStyle) {
  TRecordingScreen screen;
  struct Case {
    int8_t lineStyle;
    bool drawn;
    size_t lines;
  } cases[] = {{0, false, 0}, {2, true, 2}};
  for (const Case& c : cases) {
    ObjectHandle h = MakePolygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
    SetNodeLSByClass(h, false);
    NodeOf(h)->fLineStyle = c.lineStyle;
    screen.pad.calls.clear();
    EXPECT_EQ(Draw3DPolygonEdges(h), c.drawn);
    EXPECT_EQ(screen.pad.CallsOf(TRecordingDrawPad::Op::LineTo).size(), c.lines);
    DisposeObjectTree(h);
  }
}

TEST_F(Polygon3DTest, RenderPolygonCornersAndEdges) {
  for (bool closed : {false, true}) {
    ObjectHandle h = MakePolygon({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, closed);
    SetNodeLSByClass(h, false);
    NodeOf(h)->fLineWeight = 10;
    ASSERT_TRUE(Polygon3DToRenderPolygon(h));
    EXPECT_EQ(GetNodeType(h), kRenderPolygonNode);
    EXPECT_EQ(GetNodeSize(h), kRenderPolygonVerticesOffset + 3 * kRenderPolygonVertexSize);
    for (int i = 0; i < 3; ++i) {
      WorldPt3 p;
      uint8_t edge = 9;
      ReadNodeField(h, kRenderPolygonVerticesOffset + i * kRenderPolygonVertexSize, &p);
      ReadNodeField(h, kRenderPolygonVerticesOffset + i * kRenderPolygonVertexSize + 24, &edge);
      ExpectPoint(p, 1 + 3 * i, 2 + 3 * i, 3 + 3 * i);
      EXPECT_EQ(edge, i < 2 || closed ? 1 : 0) << closed << i;
    }
    EXPECT_TRUE(NodeStateHas(h, kNodeSelected));
    DisposeObjectTree(h);
  }
}

TEST_F(Polygon3DTest, SinksFillPolygonsInTheGeneratedList) {
  ObjectHandle source = objtest::MakeLine();
  NodeOf(source)->fPenFore = 77;
  Polygon3DSink sink;
  sink.source = source;
  ASSERT_FALSE(Begin3DPolygonInList(3, true, sink));
  for (WorldPt3 p : {WorldPt3(0, 0, 0), WorldPt3(1, 0, 0), WorldPt3(1, 1, 0)}) EXPECT_FALSE(Fill3DPolygonVertex(p, sink));
  EXPECT_TRUE(Fill3DPolygonVertex(WorldPt3(2, 2, 2), sink)) << "no room for a fourth corner";
  EXPECT_EQ(gGeneratedObjects, sink.current);
  EXPECT_TRUE(Is3DPolygonClosed(sink.current));
  EXPECT_EQ(uint16_t(NodeOf(sink.current)->fPenFore), 77);
  ExpectPoint(CornersOf(sink.current)[2], 1, 1, 0);

  ASSERT_FALSE(Begin3DPolygonInLayer(2, false, sink));
  EXPECT_EQ(GetNodeOwner(sink.current), doc.layers[0]);
  DisposeObjectTree(source);
}

}  // namespace
