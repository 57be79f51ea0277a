#include "model/mesh/MeshFaces.h"

#include "model/mesh/MeshServices.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/undo/NameTable.h"
#include "model/undo/UndoSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using objtest::Make;
using objtest::TestDocument;

using Corners = std::vector<WorldPt3>;

ObjectHandle MakePoly3D(const Corners& points) {
  ObjectHandle h = Make(kPoly3DNode, kPoly3DHeaderSize + long(points.size()) * kPoly3DVertexSize);
  WriteNodeField(h, kFaceCountOffset, int16_t(points.size()));
  WriteNodeField(h, kFaceFlagsOffset, kFaceVisibleFlag);
  for (size_t i = 0; i < points.size(); ++i)
    WriteNodeField(h, kPoly3DVerticesOffset + long(i) * kPoly3DVertexSize, points[i]);
  return h;
}

Corners PolygonCorners(ObjectHandle h) {
  int16_t n = 0;
  ReadNodeField(h, kFaceCountOffset, &n);
  Corners out(static_cast<size_t>(std::max<int16_t>(n, 0)));
  for (int i = 0; i < n; ++i) ReadNodeField(h, kPoly3DVerticesOffset + long(i) * kPoly3DVertexSize, &out[size_t(i)]);
  return out;
}

// The corners of a face, read through its mesh.
Corners FaceCorners(ObjectHandle mesh, ObjectHandle face) {
  Corners out;
  for (int i = 0; i < GetFaceIndexCount(face); ++i) {
    WorldPt3 p;
    EXPECT_TRUE(GetMeshVertex(mesh, GetFaceIndex(face, i), p));
    out.push_back(p);
  }
  return out;
}

bool Same(const Corners& a, const Corners& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
  return true;
}

std::vector<ObjectHandle> MembersOfType(ObjectHandle container, int type) {
  std::vector<ObjectHandle> out;
  for (ObjectHandle m = GetNodeFirstChild(container); m; m = GetNodeNext(m))
    if (GetNodeType(m) == type) out.push_back(m);
  return out;
}

// A group of 3D polygons, as editing leaves an opened mesh.
ObjectHandle MakeGroupOf(const std::vector<Corners>& polygons) {
  ObjectHandle g = objtest::MakeGroup();
  for (const Corners& c : polygons) InsertObject(MakePoly3D(c), kInsertLastChild, g);
  return g;
}

// Grows a mesh to the most vertices, the new ones at (0, 0, -1).
bool FillMeshToLimit(ObjectHandle mesh) {
  const int n = GetMeshVertexCount(mesh);
  if (!ResizeObjectNode(mesh, kMeshVerticesOffset + long(kMaxMeshVertices) * kMeshVertexSize)) return false;
  for (int i = n; i < kMaxMeshVertices; ++i) {
    const long offset = kMeshVerticesOffset + long(i) * kMeshVertexSize;
    WriteNodeField(mesh, offset, WorldPt3(0, 0, -1));
    WriteNodeField(mesh, offset + kMeshVertexFlagOffset, uint32_t(0));
  }
  return WriteNodeField(mesh, kMeshVertexCountOffset, int16_t(kMaxMeshVertices));
}

class MeshFacesTest : public ::testing::Test {
 protected:
  TestDocument doc;
};

TEST_F(MeshFacesTest, JoiningMergesExactlyEqualCornersOnly) {
  const double tiny = 1e-15;  // below the coordinate tolerance, yet not equal
  struct Case {
    const char* name;
    std::vector<Corners> polygons;
    int vertices;
  } cases[] = {
      {"two triangles sharing an edge",
       {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}, 4},
      {"a corner off by less than the tolerance",
       {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1 + tiny, 0, 0}, {1, 1, 0}, {0, 1, 0}}}, 5},
      {"a polygon that repeats a corner", {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 5}}}, 3},
  };
  for (const Case& c : cases) {
    ObjectHandle g = MakeGroupOf(c.polygons);
    ASSERT_EQ(CloseMeshAfterEdit(g), 0) << c.name;
    EXPECT_EQ(GetNodeType(g), kMeshNode) << c.name;
    EXPECT_EQ(GetMeshVertexCount(g), c.vertices) << c.name;
    EXPECT_EQ(GetNodeSize(g), kMeshVerticesOffset + c.vertices * kMeshVertexSize) << c.name;
    const auto faces = MembersOfType(g, kMeshFaceNode);
    ASSERT_EQ(faces.size(), c.polygons.size()) << c.name;
    EXPECT_TRUE(MembersOfType(g, kPoly3DNode).empty()) << c.name;
    for (size_t i = 0; i < faces.size(); ++i) EXPECT_TRUE(Same(FaceCorners(g, faces[i]), c.polygons[i])) << c.name;
    for (int v = 1; v <= c.vertices; ++v) {
      WorldPt3 p;
      uint16_t flags = 0;
      GetMeshVertex(g, v, p, &flags);
      EXPECT_TRUE(flags & kMeshVertexJoinedFlag) << c.name;
    }
    EXPECT_TRUE(objtest::CheckTree(g).empty()) << c.name;
    DisposeObjectTree(g);
  }
}

TEST_F(MeshFacesTest, WithoutAMapPointsMergeByTolerance) {
  ObjectHandle mesh = NewMeshObject();
  ASSERT_TRUE(mesh);
  struct Step {
    WorldPt3 p;
    int16_t index;
  } steps[] = {{{0, 0, 0}, 1}, {{1, 0, 0}, 2}, {{1 + 1e-15, 0, 0}, 2}, {{0, 0, 1e-14}, 1}, {{0, 0, 1}, 3}};
  for (const Step& s : steps) {
    int16_t index = 0;
    EXPECT_EQ(AddMeshVertex(mesh, s.p, &index, nullptr), 0);
    EXPECT_EQ(index, s.index);
  }
  EXPECT_EQ(GetMeshVertexCount(mesh), 3);
  DisposeObjectTree(mesh);
}

TEST_F(MeshFacesTest, VertexLimit) {
  MeshPointMap map;
  for (int i = 0; i < kMaxMeshVertices; ++i) map.emplace(WorldPt3(i, 0, 0), int16_t(i));
  int16_t index = 0;
  EXPECT_EQ(AddMeshVertex(nullptr, WorldPt3(0, 0, 0), &index, &map), 0) << "a known point still answers";
  EXPECT_EQ(index, 1);
  EXPECT_EQ(AddMeshVertex(nullptr, WorldPt3(-1, 0, 0), &index, &map), kMeshErrVertexLimit);

  ObjectHandle mesh = NewMeshObject();
  ASSERT_TRUE(mesh);
  for (int i = 0; i < 3; ++i) AddMeshVertex(mesh, WorldPt3(i, 0, 0), &index, nullptr);
  // A mesh that already holds the most vertices refuses one more.
  ASSERT_TRUE(FillMeshToLimit(mesh));
  EXPECT_EQ(AddMeshVertex(mesh, WorldPt3(-1, -1, -1), &index, nullptr), kMeshErrVertexLimit);
  EXPECT_EQ(GetMeshVertexCount(mesh), kMaxMeshVertices);
  DisposeObjectTree(mesh);
}

TEST_F(MeshFacesTest, GroupWithOtherMembersIsNotJoined) {
  for (bool withLine : {true, false}) {
    ObjectHandle g = withLine ? MakeGroupOf({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}) : objtest::MakeGroup();
    if (withLine) InsertObject(objtest::MakeLine(), kInsertLastChild, g);
    const auto before = objtest::ListOf(GetNodeFirstChild(g));
    EXPECT_EQ(CloseMeshAfterEdit(g), kMeshErrContent);
    EXPECT_EQ(GetNodeType(g), kGroupNode);
    EXPECT_EQ(GetNodeSize(g), objtest::kGroupSize);
    EXPECT_EQ(objtest::ListOf(GetNodeFirstChild(g)), before);
    DisposeObjectTree(g);
  }
}

TEST_F(MeshFacesTest, OpenAndCloseKeepFacesAndReferenceNumbers) {
  ASSERT_TRUE(EnsureDocumentNameTables(&doc.record));
  const std::vector<Corners> polygons = {{{0, 0, 0}, {4, 0, 0}, {4, 4, 1}, {0, 4, 1}}, {{4, 0, 0}, {8, 0, 2}, {4, 4, 1}}};
  ObjectHandle mesh = MakeGroupOf(polygons);
  ASSERT_EQ(CloseMeshAfterEdit(mesh), 0);
  auto faces = MembersOfType(mesh, kMeshFaceNode);
  ASSERT_EQ(faces.size(), 2u);
  std::vector<int32_t> refs;
  for (ObjectHandle f : faces) {
    const int32_t r = FindFreeRefNumber();
    SetRefTableSlot(r, f);
    refs.push_back(r);
  }

  ASSERT_EQ(OpenMeshForEdit(mesh), 0);
  EXPECT_EQ(GetNodeType(mesh), kGroupNode);
  EXPECT_EQ(GetNodeSize(mesh), kOpenMeshSize) << "the vertex array goes";
  auto opened = MembersOfType(mesh, kPoly3DNode);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(MembersOfType(mesh, kMeshFaceNode).empty());
  for (size_t i = 0; i < opened.size(); ++i) {
    EXPECT_TRUE(Same(PolygonCorners(opened[i]), polygons[i]));
    EXPECT_EQ(int32_t(NodeOf(opened[i])->fRefNumber), refs[i]);
    EXPECT_EQ(RefNumberToHandle(refs[i]), opened[i]);
  }
  EXPECT_TRUE(objtest::CheckTree(mesh).empty());

  ASSERT_EQ(CloseMeshAfterEdit(mesh), 0);
  faces = MembersOfType(mesh, kMeshFaceNode);
  ASSERT_EQ(faces.size(), 2u);
  for (size_t i = 0; i < faces.size(); ++i) {
    EXPECT_TRUE(Same(FaceCorners(mesh, faces[i]), polygons[i]));
    EXPECT_EQ(int32_t(NodeOf(faces[i])->fRefNumber), refs[i]);
  }
  EXPECT_EQ(GetMeshVertexCount(mesh), 5);
  EXPECT_TRUE(objtest::CheckTree(mesh).empty());
  DisposeObjectTree(mesh);
}

// Opening happens as the mesh is entered for editing: its members are then
// top-level objects of the edit, recorded one by one.
TEST_F(MeshFacesTest, OpeningRecordsEachNewPolygonForUndo) {
  struct Case {
    bool temporaryCopy;
    size_t recorded;
  } cases[] = {{false, 4}, {true, 0}};
  for (const Case& c : cases) {
    ObjectHandle mesh = MakeGroupOf({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}});
    ASSERT_EQ(CloseMeshAfterEdit(mesh), 0);
    InsertObject(mesh, kInsertLastChild, doc.layers[0]);
    doc.record.fContainerEditing = 1;
    doc.record.fEditedContainer = mesh;
    if (c.temporaryCopy) SetUndoOption(58);
    DiscardUndoHistory();
    BeginUndoEvent(1, 0);
    const size_t before = CountUndoPrimitives();
    ASSERT_EQ(OpenMeshForEdit(mesh), 0);
    // Each polygon's insertion, before the faces' deletions record theirs; a
    // temporary copy records nothing.
    const size_t recorded = CountUndoPrimitives() - before;
    if (c.temporaryCopy) {
      EXPECT_EQ(recorded, 0u);
    } else {
      EXPECT_GE(recorded, c.recorded);
    }
    EndUndoEvent();
    ClearUndoOption(58);
    doc.record.fContainerEditing = 0;
    doc.record.fEditedContainer = nullptr;
    DiscardUndoHistory();
  }
}

TEST_F(MeshFacesTest, FaceNamingAMissingVertexIsRefused) {
  ObjectHandle mesh = MakeGroupOf({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
  ASSERT_EQ(CloseMeshAfterEdit(mesh), 0);
  ObjectHandle face = MembersOfType(mesh, kMeshFaceNode)[0];
  WriteNodeField(face, kFaceIndicesOffset + 2, int16_t(99));
  const long size = GetNodeSize(mesh);
  EXPECT_EQ(OpenMeshForEdit(mesh), kMeshErrContent);
  EXPECT_EQ(GetNodeType(mesh), kMeshNode);
  EXPECT_EQ(GetNodeSize(mesh), size);
  EXPECT_TRUE(MembersOfType(mesh, kPoly3DNode).empty());
  DisposeObjectTree(mesh);
}

TEST_F(MeshFacesTest, JoinThatRunsOutOfMemoryLeavesTheGroup) {
  std::vector<Corners> polygons;
  for (int i = 0; i < 50; ++i) polygons.push_back({{double(i), 0, 0}, {double(i), 1, 0}, {double(i), 1, 1}});
  ObjectHandle g = MakeGroupOf(polygons);
  const auto before = objtest::ListOf(GetNodeFirstChild(g));
  const long budget = GetMemoryBudget();
  SetMemoryBudget(GetBytesInUse() + 4000);
  const int16_t err = CloseMeshAfterEdit(g);
  SetMemoryBudget(budget);
  EXPECT_EQ(err, kMeshErrMemory);
  EXPECT_EQ(GetNodeType(g), kGroupNode);
  EXPECT_EQ(GetNodeSize(g), objtest::kGroupSize);
  EXPECT_EQ(objtest::ListOf(GetNodeFirstChild(g)), before);
  EXPECT_TRUE(objtest::CheckTree(g).empty());
  DisposeObjectTree(g);
}

TEST_F(MeshFacesTest, FacesBuiltVertexByVertex) {
  ObjectHandle mesh = NewMeshObject();
  ObjectHandle face = nullptr;
  CreateMeshFace(mesh, &face);
  ASSERT_TRUE(face);
  EXPECT_EQ(GetNodeOwner(face), mesh);
  for (WorldPt3 p : {WorldPt3(0, 0, 0), WorldPt3(3, 0, 1), WorldPt3(3, 2, 1)}) EXPECT_EQ(AddFaceVertex(mesh, p, face), 0);
  UpdateMeshFaceBounds(mesh, face);
  WorldCube cube;
  ReadNodeField(face, offsetof(NodeRecord, fBounds3D), &cube);
  EXPECT_EQ(cube.high.x, 3);
  EXPECT_EQ(cube.high.y, 2);
  EXPECT_EQ(cube.high.z, 1);
  EXPECT_EQ(cube.low.x, 0);
  EXPECT_EQ(GetFaceIndexCount(face), 3);
  EXPECT_EQ(GetFaceIndex(face, 2), 3);
  DisposeObjectTree(mesh);
}

}  // namespace
