#include "model/mesh/MeshFaces.h"

#include "foundation/memory/HandleMemory.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/mesh/MeshServices.h"
#include "model/objects/Copying.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/NameTable.h"
#include "model/undo/UndoSystem.h"

#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kMaxListSteps = 1 << 22;

long VertexOffset(int index1) { return kMeshVerticesOffset + long(index1 - 1) * kMeshVertexSize; }

int16_t ReadCount(ObjectHandle h) {
  int16_t n = 0;
  ReadNodeField(h, kFaceCountOffset, &n);
  return n;
}

ObjectHandle CloneNode(ObjectHandle source) { return CloneObject(source); }

// Undo option set while a temporary copy is worked on: nothing of it is
// recorded.
constexpr int kUndoOptionTemporaryCopy = 58;

// Records an insertion for undo. The primitive is made without the
// out-of-memory report; when it cannot be made, none is recorded and the
// memory-error flag is raised.
void RecordInsertion(ObjectHandle node) {
  if (IsUndoNotRecording() || HasUndoOption(kUndoOptionTemporaryCopy)) return;
  std::unique_ptr<TUndoSwapPrimitive> primitive(
      new (std::nothrow) TUndoSwapPrimitive(TUndoSwapPrimitive::kAfterInsert, node, nullptr));
  if (!primitive) {
    SetMemErrorFlag();
    return;
  }
  AddUndoPrimitive(std::move(primitive));
}

void SetNodeType(ObjectHandle h, int type) {
  if (NodeRecord* n = NodeOf(h)) n->fType = int8_t(type);
}

// Deletes the members of the type that a failed step made (the container
// holds no others of that type while it is opened or joined).
void DeleteMembersMadeSoFar(ObjectHandle container, int type) { DeleteMembersOfType(container, false, type); }

}  // namespace

// ---------------------------------------------------------------------------
// Reading

int GetMeshVertexCount(ObjectHandle mesh) {
  int16_t n = 0;
  if (GetNodeType(mesh) != kMeshNode || !ReadNodeField(mesh, kMeshVertexCountOffset, &n) || n <= 0) return 0;
  const long room = (GetNodeSize(mesh) - kMeshVerticesOffset) / kMeshVertexSize;
  return room <= 0 ? 0 : int(std::min<long>(n, room));
}

bool GetMeshVertex(ObjectHandle mesh, int index, WorldPt3& out, uint16_t* flags) {
  if (index < 1 || index > GetMeshVertexCount(mesh)) return false;
  if (!ReadNodeField(mesh, VertexOffset(index), &out)) return false;
  if (flags) ReadNodeField(mesh, VertexOffset(index) + kMeshVertexFlagOffset, flags);
  return true;
}

int GetFaceIndexCount(ObjectHandle face) {
  const int16_t n = ReadCount(face);
  if (n <= 0) return 0;
  const long room = (GetNodeSize(face) - kFaceIndicesOffset) / 2;
  return room <= 0 ? 0 : int(std::min<long>(n, room));
}

int GetFaceIndex(ObjectHandle face, int i) {
  int16_t index = 0;
  if (i < 0 || i >= GetFaceIndexCount(face)) return 0;
  ReadNodeField(face, kFaceIndicesOffset + 2L * i, &index);
  return index;
}

// ---------------------------------------------------------------------------
// Opening

int16_t FaceToPolygon3D(ObjectHandle mesh, ObjectHandle* inOutFace) {
  if (!inOutFace || !*inOutFace) return kMeshErrContent;
  ObjectHandle face = *inOutFace;
  const int n = GetFaceIndexCount(face);
  // Every index must name a vertex of the mesh.
  for (int i = 0; i < n; ++i)
    if (GetFaceIndex(face, i) < 1 || GetFaceIndex(face, i) > GetMeshVertexCount(mesh)) return kMeshErrContent;
  ObjectHandle polygon = CloneNode(face);
  if (!polygon) return kMeshErrMemory;
  if (!ResizeObjectNode(polygon, kPoly3DHeaderSize + long(n) * kPoly3DVertexSize)) {
    DisposeObjectTree(polygon);
    return kMeshErrMemory;
  }
  // From the last corner to the first: the 24-byte corners overlap the
  // 2-byte indices they replace.
  for (int i = n - 1; i >= 0; --i) {
    int16_t index = 0;
    ReadNodeField(polygon, kFaceIndicesOffset + 2L * i, &index);
    WorldPt3 p(0, 0, 0);
    GetMeshVertex(mesh, index, p);
    WriteNodeField(polygon, kPoly3DVerticesOffset + long(i) * kPoly3DVertexSize, p);
  }
  WriteNodeField(polygon, kFaceCountOffset, int16_t(n));
  SetNodeType(polygon, kPoly3DNode);
  WorldCube cube;
  ReadNodeField(polygon, offsetof(NodeRecord, fBounds3D), &cube);
  WorldRect r;
  if (!cube.IsEmpty()) r.SetCorners(WorldPt(cube.low.x, cube.low.y), WorldPt(cube.high.x, cube.high.y));
  SetObjectBounds(polygon, r, false);
  WriteNodeField(polygon, kMeshField144Offset, int32_t(0));
  *inOutFace = polygon;
  return 0;
}

void DeleteMembersOfType(ObjectHandle container, bool passOn, int type) {
  if (!HasChildList(container)) return;
  ObjectHandle m = GetNodeFirstChild(container);
  for (int steps = 0; m && steps < kMaxListSteps; ++steps) {
    ObjectHandle next = GetNodeNext(m);
    if (GetNodeType(m) == type) {
      const NodeRecord* n = NodeOf(m);
      if (passOn && n->fRefNumber != 0 && next && !IsEndNode(next) && GetNodeType(next) != type)
        TransferRefNumber(m, next);
      DeleteObject(&m);
    }
    m = next;
  }
}

int16_t OpenMeshForEdit(ObjectHandle mesh) {
  if (GetNodeType(mesh) != kMeshNode) return kMeshErrContent;
  ObjectHandle m = GetNodeFirstChild(mesh);
  for (int steps = 0; m && steps < kMaxListSteps; ++steps) {
    ObjectHandle next = GetNodeNext(m);
    if (GetNodeType(m) == kMeshFaceNode) {
      ObjectHandle polygon = m;
      const int16_t err = FaceToPolygon3D(mesh, &polygon);
      if (err != 0) {
        DeleteMembersMadeSoFar(mesh, kPoly3DNode);
        return err;
      }
      InsertObject(polygon, kInsertAfter, m);
      RecordInsertion(polygon);
    }
    m = next;
  }
  DeleteMembersOfType(mesh, true, kMeshFaceNode);
  gRequestDispatcher().PostRequest(RequestCodes::kSelection, 0);
  SetNodeType(mesh, kGroupNode);
  ResizeObjectNode(mesh, kOpenMeshSize);
  return 0;
}

// ---------------------------------------------------------------------------
// Closing

int16_t AddMeshVertex(ObjectHandle mesh, const WorldPt3& p, int16_t* outIndex, MeshPointMap* map) {
  int n = 0;
  if (map) {
    auto found = map->find(p);
    if (found != map->end()) {
      if (outIndex) *outIndex = int16_t(found->second + 1);
      return 0;
    }
    n = int(map->size());
  } else {
    n = GetMeshVertexCount(mesh);
    for (int i = 1; i <= n; ++i) {
      WorldPt3 v;
      if (GetMeshVertex(mesh, i, v) && WorldPt3::IsNearlyEqual(v, p)) {
        if (outIndex) *outIndex = int16_t(i);
        return 0;
      }
    }
  }
  if (n >= kMaxMeshVertices) return kMeshErrVertexLimit;
  if (outIndex) *outIndex = int16_t(n + 1);
  if (map) {
    map->emplace(p, int16_t(n));
    return 0;
  }
  if (!ResizeObjectNode(mesh, kMeshVerticesOffset + long(n + 1) * kMeshVertexSize)) return kMeshErrMemory;
  WriteNodeField(mesh, kMeshVertexCountOffset, int16_t(n + 1));
  WriteNodeField(mesh, VertexOffset(n + 1), p);
  WriteNodeField(mesh, VertexOffset(n + 1) + kMeshVertexFlagOffset, kMeshVertexJoinedFlag);
  WriteNodeField(mesh, VertexOffset(n + 1) + kMeshVertexFlagOffset + 2, int16_t(0));
  return 0;
}

int16_t PolygonToMeshFace(ObjectHandle mesh, ObjectHandle* inOutPolygon, MeshPointMap* map) {
  if (!inOutPolygon || GetNodeType(*inOutPolygon) != kPoly3DNode) return kMeshErrContent;
  ObjectHandle polygon = *inOutPolygon;
  int16_t count = ReadCount(polygon);
  const long room = (GetNodeSize(polygon) - kPoly3DVerticesOffset) / kPoly3DVertexSize;
  const int n = count <= 0 || room <= 0 ? 0 : int(std::min<long>(count, room));
  // The corners are read from the polygon before its copy shrinks.
  std::vector<WorldPt3> corners(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) ReadNodeField(polygon, kPoly3DVerticesOffset + long(i) * kPoly3DVertexSize, &corners[i]);
  ObjectHandle face = CloneNode(polygon);
  if (!face) return kMeshErrMemory;
  if (!ResizeObjectNode(face, kFaceHeaderSize + 2L * n)) {
    DisposeObjectTree(face);
    return kMeshErrMemory;
  }
  WriteNodeField(face, kFaceCountOffset, int16_t(n));
  SetNodeType(face, kMeshFaceNode);
  for (int i = 0; i < n; ++i) {
    int16_t index = 0;
    const int16_t err = AddMeshVertex(mesh, corners[size_t(i)], &index, map);
    if (err != 0) {
      DisposeObjectTree(face);
      return err;
    }
    WriteNodeField(face, kFaceIndicesOffset + 2L * i, index);
  }
  *inOutPolygon = face;
  return 0;
}

int16_t CloseMeshAfterEdit(ObjectHandle group) {
  if (GetNodeType(group) != kGroupNode && GetNodeType(group) != kMeshNode) return kMeshErrContent;
  ObjectHandle lastPolygon = nullptr;
  int steps = 0;
  for (ObjectHandle m = GetNodeFirstChild(group); m && steps < kMaxListSteps; m = GetNodeNext(m), ++steps) {
    const int type = GetNodeType(m);
    if (type == kEndNode || type == kPlaceholderNode) continue;
    if (type != kPoly3DNode) return kMeshErrContent;
    lastPolygon = m;
  }
  if (!lastPolygon) return kMeshErrContent;

  const long oldSize = GetNodeSize(group);
  const int oldType = GetNodeType(group);
  MeshPointMap map;
  if (!ResizeObjectNode(group, kMeshHeaderSize)) return kMeshErrMemory;
  // The node stays a group until the join is complete, so that a failed
  // join leaves it as it was; the vertices are kept in the map meanwhile.
  {
    auto* attrs = MeshServices().copyObjectAttributes;
    if (attrs) attrs(lastPolygon, group);
    else CopyNodeAttributes(lastPolygon, group);
  }
  WriteNodeField(group, kMeshVertexCountOffset, int16_t(0));

  auto undoJoin = [&](int16_t err) {
    DeleteMembersMadeSoFar(group, kMeshFaceNode);
    ResizeObjectNode(group, oldSize);
    SetNodeType(group, oldType);
    return err;
  };

  steps = 0;
  for (ObjectHandle m = GetNodeFirstChild(group); m && steps < kMaxListSteps; ++steps) {
    ObjectHandle next = GetNodeNext(m);
    if (GetNodeType(m) == kPoly3DNode) {
      ObjectHandle face = m;
      const int16_t err = PolygonToMeshFace(group, &face, &map);
      if (err != 0) return undoJoin(err);
      InsertObject(face, kInsertAfter, m);
      RecordInsertion(face);
    }
    m = next;
  }

  const long vertices = long(map.size());
  if (!ResizeObjectNode(group, kMeshVerticesOffset + vertices * kMeshVertexSize)) return undoJoin(kMeshErrMemory);
  WriteNodeField(group, kMeshVertexCountOffset, int16_t(vertices));
  for (const auto& [point, number] : map) {
    const long offset = VertexOffset(number + 1);
    WriteNodeField(group, offset, point);
    WriteNodeField(group, offset + kMeshVertexFlagOffset, kMeshVertexJoinedFlag);
    WriteNodeField(group, offset + kMeshVertexFlagOffset + 2, int16_t(0));
  }
  DeleteMembersOfType(group, true, kPoly3DNode);
  SetNodeType(group, kMeshNode);
  WriteNodeField(group, kMeshField144Offset, int32_t(0));
  return 0;
}

// ---------------------------------------------------------------------------
// Building

int16_t AddFaceVertex(ObjectHandle mesh, const WorldPt3& p, ObjectHandle face) {
  if (GetNodeType(face) != kMeshFaceNode) return kMeshErrContent;
  int16_t index = 0;
  const int16_t err = AddMeshVertex(mesh, p, &index, nullptr);
  if (err != 0) return err;
  const int count = GetFaceIndexCount(face);
  if (!ResizeObjectNode(face, kFaceHeaderSize + 2L * (count + 1))) return kMeshErrMemory;
  WriteNodeField(face, kFaceCountOffset, int16_t(count + 1));
  WriteNodeField(face, kFaceIndicesOffset + 2L * count, index);
  return 0;
}

void CreateMeshFace(ObjectHandle mesh, ObjectHandle* outFace) {
  if (!outFace) return;
  *outFace = nullptr;
  if (!HasChildList(mesh)) return;
  ObjectHandle face = nullptr;
  CreateObject(kFaceHeaderSize, kMeshFaceNode, false, &face, kActiveClass);
  if (!face) return;
  WriteNodeField(face, kFaceCountOffset, int16_t(0));
  uint16_t flags = 0;
  ReadNodeField(face, kFaceFlagsOffset, &flags);
  WriteNodeField(face, kFaceFlagsOffset, uint16_t(flags | kFaceVisibleFlag));
  if (!InsertObject(face, kInsertLastChild, mesh)) {
    DisposeObjectTree(face);
    return;
  }
  *outFace = face;
}

void UpdateMeshFaceBounds(ObjectHandle mesh, ObjectHandle face) {
  const int n = GetFaceIndexCount(face);
  WorldCube cube;
  bool first = true;
  for (int i = 0; i < n; ++i) {
    WorldPt3 p;
    if (!GetMeshVertex(mesh, GetFaceIndex(face, i), p)) continue;
    if (first) cube.SetCorners(p, p);
    else cube.UniteWithPoint(p);
    first = false;
  }
  if (first) return;
  WriteNodeField(face, offsetof(NodeRecord, fBounds3D), cube);
  WorldRect r;
  r.SetCorners(WorldPt(cube.low.x, cube.low.y), WorldPt(cube.high.x, cube.high.y));
  SetObjectBounds(face, r, false);
}

ObjectHandle NewMeshObject() {
  ObjectHandle mesh = nullptr;
  CreateObject(kMeshHeaderSize, kMeshNode, false, &mesh, kActiveClass);
  if (!mesh) return nullptr;
  if (!EnsureContainerEndNode(mesh)) {
    DisposeObjectTree(mesh);
    return nullptr;
  }
  return mesh;
}
