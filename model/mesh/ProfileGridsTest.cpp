#include "model/mesh/ProfileGrids.h"

#include "model/attributes/ByClassAttributes.h"
#include "drawing/engine/LayerViewServices.h"
#include "model/mesh/MeshFaces.h"
#include "model/mesh/MeshServices.h"
#include "model/mesh/MeshTestSupport.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using objtest::Make;
using objtest::TestDocument;
using meshtest::MakeProfile;

ObjectHandle MakeSweep(double arc, double pitch, double start = 0) {
  ObjectHandle s = Make(kSweepNode, 296);
  EnsureContainerEndNode(s);
  WriteNodeField(s, kSweepArcAngleOffset, arc);
  WriteNodeField(s, kSweepPitchOffset, pitch);
  WriteNodeField(s, kSweepStartAngleOffset, start);
  WriteNodeField(s, kSweepAxialOffsetOffset, 0.0);
  return s;
}

ObjectHandle FirstGrid(ObjectHandle owner) {
  for (ObjectHandle r = GetNodeAuxList(owner); r; r = GetNodeNext(r))
    if (GetNodeType(r) == kProfileGridNode) return r;
  return nullptr;
}

struct Face {
  int corners = 0;
  std::vector<WorldPt3> points;
  std::vector<bool> edges;
};

std::vector<Face> FacesOf(ObjectHandle grid) {
  std::vector<Face> faces;
  GridFaceConsumers c;
  c.data = &faces;
  c.begin = [](int n, bool, void* d) {
    static_cast<std::vector<Face>*>(d)->push_back({n, {}, {}});
    return false;
  };
  c.vertex = [](const WorldPt3& p, bool edge, void* d) {
    auto& f = static_cast<std::vector<Face>*>(d)->back();
    f.points.push_back(p);
    f.edges.push_back(edge);
    return false;
  };
  c.end = [](void*) { return false; };
  EXPECT_EQ(ForEachGridFace(c, grid), 1);
  return faces;
}

class ProfileGridsTest : public ::testing::Test {
 protected:
  TestDocument doc;
};

TEST_F(ProfileGridsTest, SweepParametersColumnsAndCaps) {
  struct Case {
    double arc, pitch, step;
    int columns;
    bool capped;
  } cases[] = {
      {360, 0, 30, 13, false}, {359, 0, 30, 13, true}, {360, 10, 30, 13, true},
      {90, 0, 7, 14, true},    {90, 0, -7, 14, true},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.arc) + "/" + std::to_string(c.pitch) + "/" + std::to_string(c.step);
    ObjectHandle sweep = MakeSweep(c.arc, c.pitch, 10);
    ObjectHandle profile = MakeProfile({{5, 0}, {8, 0}, {8, 4}}, true);
    InsertObject(profile, kInsertLastChild, sweep);
    SweepGridParams params;
    ASSERT_TRUE(SetSweepGridParameters(params, sweep, c.step)) << name;
    EXPECT_EQ(params.columns, c.columns) << name;
    EXPECT_EQ(params.axisOffset, 5) << name;
    ASSERT_TRUE(BuildSweepGrid(params.columns, params, profile, profile, false)) << name;
    ObjectHandle grid = FirstGrid(profile);
    GridShape s;
    ASSERT_TRUE(GetGridShape(grid, s)) << name;
    EXPECT_EQ(s.rows, 3) << name;
    EXPECT_EQ(s.columns, c.columns) << name;
    EXPECT_EQ((s.flags & kGridCapped) != 0, c.capped) << name;
    EXPECT_TRUE(s.flags & kGridClosed) << name;
    // The last column lies exactly at start + arc; the rise is complete.
    const double last = 10 + (c.step < 0 ? -c.arc : c.arc);
    WorldPt3 p;
    ASSERT_TRUE(GetGridPoint(grid, 1, s.columns - 1, p)) << name;
    const double d = 3;  // the row's distance from the axis
    EXPECT_NEAR(p.x, 5 + std::sin(last * M_PI / 180) * d, 1e-3) << name;
    EXPECT_NEAR(p.z, std::cos(last * M_PI / 180) * d, 1e-3) << name;
    EXPECT_NEAR(p.y, std::copysign(c.arc * c.pitch / 360, c.step), 1e-9) << name;
    DisposeObjectTree(sweep);
  }
  SweepGridParams params;
  ObjectHandle sweep = MakeSweep(90, 0);
  EXPECT_FALSE(SetSweepGridParameters(params, sweep, 0));
  EXPECT_FALSE(SetSweepGridParameters(params, sweep, 0.01)) << "more than 3600 steps";
  DisposeObjectTree(sweep);
}

TEST_F(ProfileGridsTest, AxisFromALocusOrTheProfilesLeftEdge) {
  for (bool withLocus : {false, true}) {
    ObjectHandle sweep = MakeSweep(180, 0);
    InsertObject(MakeProfile({{5, 0}, {8, 0}, {8, 4}}, true), kInsertLastChild, sweep);
    if (withLocus) {
      ObjectHandle locus = nullptr;
      CreateLocusObject(&locus, false, WorldPt(-2, 1));
      InsertObject(locus, kInsertLastChild, sweep);
    }
    SweepGridParams params;
    ASSERT_TRUE(SetSweepGridParameters(params, sweep, 45));
    EXPECT_EQ(params.axisOffset, withLocus ? -2 : 5);
    DisposeObjectTree(sweep);
  }
}

TEST_F(ProfileGridsTest, ProfileBoundsAreTakenWithoutThePlanRotation) {
  const TMeshServices savedServices = MeshServices();
  const ViewSettingsRecord savedView = gCurrentViewSettings;
  const bool savedRotation = IsPlanRotationActive();
  // A turned plan; the bounds calculator stand-in stores bounds that tell
  // whether the view was turned when it ran.
  MakeAxisAngleRotation(3, 30, gCurrentViewSettings.fViewMatrix);
  SetPlanRotationActive(true);
  MeshServices().recalcObjectBounds = [](ObjectHandle h) {
    const bool turned = !IsIdentityTransform(gCurrentViewSettings.fViewMatrix);
    SetObjectBounds(h, turned ? WorldRect(99, 50, 0, 99) : WorldRect(4, 1, 0, 3), false);
  };
  ObjectHandle sweep = MakeSweep(90, 0);
  InsertObject(MakeProfile({{5, 0}, {8, 0}, {8, 4}}, true), kInsertLastChild, sweep);
  WorldRect r;
  double axis = 0;
  EXPECT_TRUE(GetProfileBounds(GetNodeFirstChild(sweep), r, axis));
  EXPECT_EQ(axis, 1);
  EXPECT_EQ(r.right, 3);
  EXPECT_FALSE(IsIdentityTransform(gCurrentViewSettings.fViewMatrix)) << "the view is put back";
  DisposeObjectTree(sweep);
  SetPlanRotationActive(savedRotation);
  gCurrentViewSettings = savedView;
  MeshServices() = savedServices;
}

TEST_F(ProfileGridsTest, ExtrudeGridsAndTheirSizeLimit) {
  ObjectHandle owner = objtest::MakeGroup();
  struct Case {
    std::vector<WorldPt> pts;
    bool closed;
    uint16_t flags;
  } cases[] = {
      {{{0, 0}, {4, 0}, {4, 3}}, true, kGridClosed | kGridCapped},
      {{{0, 0}, {4, 0}, {4, 3}}, false, 0},
      {{{0, 0}, {4, 0}}, true, 0},
  };
  for (const Case& c : cases) {
    ObjectHandle profile = MakeProfile(c.pts, c.closed);
    ASSERT_TRUE(BuildExtrudeGrid(1, 6, profile, owner, false));
    GridShape s;
    ASSERT_TRUE(GetGridShape(FirstGrid(owner), s));
    EXPECT_EQ(s.flags, c.flags);
    EXPECT_EQ(s.columns, 2);
    WorldPt3 p;
    GetGridPoint(FirstGrid(owner), 1, 1, p);
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.z, 6);
    DisposeObjectTree(profile);
  }
  // 14999 profile points fit; 15000 do not, unless forced.
  for (int points : {14999, 15000}) {
    std::vector<WorldPt> pts;
    for (int i = 0; i < points; ++i) pts.push_back(WorldPt(i, 0));
    ObjectHandle profile = MakeProfile(pts, false);
    ObjectHandle target = objtest::MakeGroup();
    EXPECT_EQ(BuildExtrudeGrid(0, 1, profile, target, false), points == 14999);
    EXPECT_EQ(FirstGrid(target) != nullptr, points == 14999);
    if (points == 15000) {
      EXPECT_TRUE(BuildExtrudeGrid(0, 1, profile, target, true));
    }
    DisposeObjectTree(target);
    DisposeObjectTree(profile);
  }
  DisposeObjectTree(owner);
}

TEST_F(ProfileGridsTest, DamagedGridCountsAreRefused) {
  ObjectHandle grid = NewGridRecord(2, 2);
  ASSERT_TRUE(grid);
  GridShape s;
  EXPECT_TRUE(GetGridShape(grid, s));
  for (int16_t rows : {int16_t(3), int16_t(-1), int16_t(0)}) {
    WriteNodeField(grid, kGridRowsOffset, rows);
    EXPECT_FALSE(GetGridShape(grid, s)) << rows;
    EXPECT_FALSE(ForEachGridPoint(grid, [](const WorldPt3&, void*) { return true; }, nullptr));
  }
  DisposeObjectTree(grid);
}

TEST_F(ProfileGridsTest, EdgesOfAClosedGrid) {
  ObjectHandle owner = objtest::MakeGroup();
  ObjectHandle profile = MakeProfile({{0, 0}, {1, 0}, {1, 1}}, true);
  ASSERT_TRUE(BuildExtrudeGrid(0, 2, profile, owner, false));
  std::vector<std::pair<WorldPt3, WorldPt3>> edges;
  ForEachGridEdge(
      FirstGrid(owner),
      [](const WorldPt3& a, const WorldPt3& b, void* d) {
        static_cast<std::vector<std::pair<WorldPt3, WorldPt3>>*>(d)->push_back({a, b});
        return false;
      },
      &edges);
  // Three along the rows, two down each of the two columns, and two closing.
  ASSERT_EQ(edges.size(), 3u + 4u + 2u);
  EXPECT_EQ(edges[0].first.z, 0);
  EXPECT_EQ(edges[0].second.z, 2);
  EXPECT_EQ(edges.back().first.x, 1);  // from the last row back to the first
  EXPECT_EQ(edges.back().second.x, 0);
  DisposeObjectTree(profile);
  DisposeObjectTree(owner);
}

TEST_F(ProfileGridsTest, FacesQuadsTrianglesAndCaps) {
  // A closed square profile extruded: four side quads and two caps.
  ObjectHandle owner = objtest::MakeGroup();
  ObjectHandle square = MakeProfile({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
  ASSERT_TRUE(BuildExtrudeGrid(0, 3, square, owner, false));
  auto faces = FacesOf(FirstGrid(owner));
  ASSERT_EQ(faces.size(), 6u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(faces[size_t(i)].corners, 4);
  EXPECT_EQ(faces[4].corners, 4);
  EXPECT_EQ(faces[4].points[0].z, 0);
  EXPECT_EQ(faces[5].points[0].z, 3);
  DisposeObjectTree(owner);
  DisposeObjectTree(square);

  // Hand-made 2 x 2 grids, one cell each.
  struct Case {
    const char* name;
    WorldPt3 a, b, d, c;  // (0, 0), (0, 1), (1, 0), (1, 1)
    std::vector<int> corners;
  } cases[] = {
      {"flat", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {4}},
      {"upper corners together", {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {3}},
      {"twisted", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {3, 3}},
  };
  for (const Case& c : cases) {
    ObjectHandle grid = NewGridRecord(2, 2);
    SetGridPoint(grid, 0, 0, c.a);
    SetGridPoint(grid, 0, 1, c.b);
    SetGridPoint(grid, 1, 0, c.d);
    SetGridPoint(grid, 1, 1, c.c);
    faces = FacesOf(grid);
    std::vector<int> got;
    for (const Face& f : faces) got.push_back(f.corners);
    EXPECT_EQ(got, c.corners) << c.name;
    DisposeObjectTree(grid);
  }

  // A twisted cell splits along its shorter diagonal.
  ObjectHandle grid = NewGridRecord(2, 2);
  SetGridPoint(grid, 0, 0, WorldPt3(0, 0, 0));
  SetGridPoint(grid, 0, 1, WorldPt3(10, 0, 0));
  SetGridPoint(grid, 1, 1, WorldPt3(10, 1, 5));
  SetGridPoint(grid, 1, 0, WorldPt3(1, 1, 0));
  faces = FacesOf(grid);
  ASSERT_EQ(faces.size(), 2u);
  // |D - B| = |(1,1,0) - (10,0,0)| is shorter than |C - A|: triangles ABD, BCD.
  EXPECT_EQ(faces[0].points[2].x, 1);
  EXPECT_EQ(faces[1].points[0].x, 10);
  DisposeObjectTree(grid);
}

TEST_F(ProfileGridsTest, GridFacesIntoAMeshShareVertices) {
  ObjectHandle owner = objtest::MakeGroup();
  ObjectHandle square = MakeProfile({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
  ASSERT_TRUE(BuildExtrudeGrid(0, 3, square, owner, false));
  ObjectHandle mesh = NewMeshObject();
  MeshFaceSink sink;
  sink.mesh = mesh;
  EXPECT_EQ(ForEachGridFace(MeshFaceConsumers(sink), FirstGrid(owner)), 1);
  EXPECT_EQ(GetMeshVertexCount(mesh), 8);
  int faces = 0;
  ForEachMeshFaceMember(
      mesh,
      [](ObjectHandle face, ObjectHandle, void* d) {
        ++*static_cast<int*>(d);
        EXPECT_EQ(GetFaceIndexCount(face), 4);
        return false;
      },
      &faces);
  EXPECT_EQ(faces, 6);
  EXPECT_TRUE(objtest::CheckTree(mesh).empty());
  DisposeObjectTree(mesh);
  DisposeObjectTree(square);
  DisposeObjectTree(owner);
}

TEST_F(ProfileGridsTest, AdjustingTheSegmentation) {
  struct Case {
    int16_t count;
    double step;
    bool answer;
    int16_t outCount;
    double outStep;
  } cases[] = {
      {4, 90, false, 4, 90},   {4, 45, true, 4, 60},     {8, 10, true, 8, 15},   {8, 60, true, 4, 60},
      {20, 45, true, 8, 45},   {600, 1, true, 256, 1},   {200, 3, true, 128, 4}, {32, -10, true, 16, -15},
      {7, 10, true, 7, 10},
  };
  for (const Case& c : cases) {
    int16_t count = c.count;
    double step = c.step;
    EXPECT_EQ(AdjustSweepSegmentation(&count, &step), c.answer) << c.count << "/" << c.step;
    EXPECT_EQ(count, c.outCount) << c.count << "/" << c.step;
    EXPECT_EQ(step, c.outStep) << c.count << "/" << c.step;
  }
}

TEST_F(ProfileGridsTest, ColumnsFilledFromShorterProfiles) {
  ObjectHandle grid = NewGridRecord(5, 2);
  const WorldPt pts[2] = {WorldPt(1, 1), WorldPt(2, 2)};
  int column = 0;
  FillGridColumnFromProfile(grid, GridProfilePoints{pts, 2}, &column, 10, 5);
  FillGridColumnFromProfile(grid, GridProfilePoints{pts, 2}, &column, 10, 5);
  EXPECT_EQ(column, 2);
  const double xs[5] = {1, 1, 1, 2, 2};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 2; ++c) {
      WorldPt3 p;
      GetGridPoint(grid, r, c, p);
      EXPECT_EQ(p.x, xs[r]) << r;
      EXPECT_EQ(p.z, 5 + 10 * c);
    }
  // Past the last column nothing is written.
  FillGridColumnFromProfile(grid, GridProfilePoints{pts, 2}, &column, 10, 5);
  DisposeObjectTree(grid);
}

TEST_F(ProfileGridsTest, BoundsPolygon) {
  ObjectHandle rect = MakeProfile({{1, 2}, {5, 2}, {5, 7}}, true);
  ObjectHandle p = MakeBoundsPolygon(rect);
  ASSERT_TRUE(p);
  const WorldPt expected[4] = {WorldPt(1, 7), WorldPt(5, 7), WorldPt(5, 2), WorldPt(1, 2)};
  for (int i = 0; i < 4; ++i) {
    WorldPt q;
    ReadNodeField(p, kPolygonVerticesOffset + i * kPolygonVertexSize, &q);
    EXPECT_EQ(q.x, expected[i].x);
    EXPECT_EQ(q.y, expected[i].y);
  }
  uint16_t flags = 0;
  ReadNodeField(p, kPolygonFlagsOffset, &flags);
  EXPECT_TRUE(flags & 0x0100);
  DisposeObjectTree(p);
  DisposeObjectTree(rect);
}

}  // namespace
