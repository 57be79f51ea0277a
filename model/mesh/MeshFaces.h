// Meshes, mesh faces and 3D polygons.
//
// A mesh (node type 40) keeps its vertices once, in its own node, and holds
// its faces (node type 41) as members that name the vertices by 1-based
// index. To edit a mesh in place it is opened: every face becomes an ordinary
// 3D polygon (type 25) with its own corners and the mesh node becomes a group
// (11). When editing ends the polygons are joined back into a mesh, equal
// corners merged into shared vertices. The same join builds meshes from the
// faces of swept and extruded grids and from groups of 3D polygons.
//
// Every operation answers an integer code: 0 success, kMeshErrMemory,
// kMeshErrVertexLimit or kMeshErrContent. A failed step leaves the group or
// mesh as it was before it: what was made so far is deleted and the node's
// size restored.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <map>
#include <tuple>

// Record layouts (file-format offsets).
constexpr long kMeshField144Offset = 144;     // mesh and 3D polygon: 32-bit, cleared on every change here
constexpr long kMeshVertexCountOffset = 148;  // mesh: 16-bit vertex count
constexpr long kMeshVerticesOffset = 152;     // mesh: vertex array
constexpr long kMeshVertexSize = 28;          // x, y, z, a 16-bit flag word, 2 bytes
constexpr long kMeshVertexFlagOffset = 24;    // within a vertex record
constexpr long kMeshHeaderSize = 152;         // a mesh with no vertex
constexpr long kOpenMeshSize = 144;           // the group an opened mesh becomes

constexpr long kFaceFlagsOffset = 88;         // mesh face and 3D polygon: 16-bit flags
constexpr long kFaceCountOffset = 90;         // 16-bit index or corner count
constexpr long kFaceIndicesOffset = 144;      // mesh face: 16-bit 1-based vertex indices
constexpr long kFaceHeaderSize = 144;

constexpr long kPoly3DVerticesOffset = 148;   // 3D polygon: WorldPt3 corners
constexpr long kPoly3DVertexSize = 24;
constexpr long kPoly3DHeaderSize = 148;

// Node type of a mesh face.
constexpr int kMeshFaceNode = 41;

// Face flag: the face (or its polygon) is visible / closed; set on creation.
constexpr uint16_t kFaceVisibleFlag = 0x0100;
// Vertex flag written on every vertex the join stores.
constexpr uint16_t kMeshVertexJoinedFlag = 0x0100;
// State bit of a group that is an opened mesh.
constexpr uint16_t kOpenMeshStateBit = 0x0200;

// At most this many vertices per mesh.
constexpr int kMaxMeshVertices = 30000;

enum : int16_t {
  kMeshErrMemory = -1,
  kMeshErrVertexLimit = -2,
  kMeshErrContent = -3,
};

// Exact ordering of points by x, then y, then z, for the join's point map.
struct WorldPt3ExactLess {
  bool operator()(const WorldPt3& a, const WorldPt3& b) const {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
  }
};
// Point to 0-based vertex number, for one join.
using MeshPointMap = std::map<WorldPt3, int16_t, WorldPt3ExactLess>;

// --- reading ---------------------------------------------------------------

// The vertex count of a mesh, cut to the vertices its node really holds.
int GetMeshVertexCount(ObjectHandle mesh);
// Vertex `index` (1-based) of a mesh; false when there is no such vertex.
bool GetMeshVertex(ObjectHandle mesh, int index, WorldPt3& out, uint16_t* flags = nullptr);
// The index count of a face, cut to the indices its node holds (0 when
// negative).
int GetFaceIndexCount(ObjectHandle face);
// Index `i` (0-based position) of a face; 0 when there is none.
int GetFaceIndex(ObjectHandle face, int i);

// --- opening and closing -----------------------------------------------------

// Turns every face member into a 3D polygon inserted after it (each insertion
// recorded for undo), deletes the faces (a face's reference number passes to
// its polygon), posts 'SELC', and makes the node a group of 144 bytes.
// kMeshErrContent for a null handle or a node that is no mesh.
int16_t OpenMeshForEdit(ObjectHandle mesh);
// A free 3D polygon with the face's corners read from the mesh. The face
// handle is replaced by the polygon. An index that names no vertex is
// refused (kMeshErrContent) instead of reading outside the mesh.
int16_t FaceToPolygon3D(ObjectHandle mesh, ObjectHandle* inOutFace);
// Deletes every member of the type; with passOn a member's reference number
// first goes to the member after it when that one exists, is no end node
// and is of another type.
void DeleteMembersOfType(ObjectHandle container, bool passOn, int type);

// Joins the 3D polygons of a group (placeholders passed over) into a mesh:
// equal corners (exactly) become one vertex. kMeshErrContent when the group
// holds no polygon or any other member type; the group then stays as it was.
int16_t CloseMeshAfterEdit(ObjectHandle group);
// A free face made from a polygon's corners, each added to the mesh (through
// the map when given). The polygon handle is replaced by the face.
int16_t PolygonToMeshFace(ObjectHandle mesh, ObjectHandle* inOutPolygon, MeshPointMap* map);

// --- building ------------------------------------------------------------------

// The 1-based index of the point among the mesh's vertices; a new vertex
// when none matches (the map compares exactly, the mesh's own vertices by
// tolerance). With a map the vertex is only recorded in it.
int16_t AddMeshVertex(ObjectHandle mesh, const WorldPt3& p, int16_t* outIndex, MeshPointMap* map);
// Adds the point to the mesh and its index to the face's end.
int16_t AddFaceVertex(ObjectHandle mesh, const WorldPt3& p, ObjectHandle face);
// An empty visible face appended to the mesh's members; null when memory is
// short.
void CreateMeshFace(ObjectHandle mesh, ObjectHandle* outFace);
// The face's cube from its vertices, and its 2D bounds from that cube.
void UpdateMeshFaceBounds(ObjectHandle mesh, ObjectHandle face);

// A new empty mesh (152 bytes, with its end node), not inserted; null when
// memory is short.
ObjectHandle NewMeshObject();
