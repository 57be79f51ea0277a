#include "model/mesh/Polygon3D.h"

#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/objects/RedrawContext.h"
#include "foundation/memory/HandleMemory.h"
#include "model/attributes/AttributeServices.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/bounds/Bounds3D.h"
#include "model/geometry/SegmentDrawing.h"
#include "model/geometry/ViewProjection.h"
#include "model/mesh/MeshFaces.h"
#include "model/mesh/MeshServices.h"
#include "model/mesh/ProfileGrids.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/TypedCreators.h"

#include <vector>

ObjectHandle gGeneratedObjects = nullptr;

namespace {

constexpr int kMaxVertices = 32767;
constexpr long kRenderPolygonField194Offset = 194;
constexpr long kRenderPolygonClearedOffset = 172;
constexpr long kRenderPolygonClearedBytes = 21;

long VertexOffset(int i) { return kPoly3DVerticesOffset + long(i) * kPoly3DVertexSize; }

bool IsPlainProjection(int16_t kind) { return kind == kProjectionOrthogonal || kind == kProjectionTopPlan; }

void SetPartTextureOfNew(ObjectHandle h) {
  auto set = MeshServices().setPartTexture;
  if (!set) return;
  const NodeRecord* n = NodeOf(h);
  TClassAttributes attrs;
  const bool byClass = n && ReadClassAttributes(ResolveClassRecord(n->fClass), &attrs) &&
                       (attrs.options & kClassUseTextures);
  set(h, 3, byClass ? -1 : 0);
}

void CopyAttributesAndRecordsOf(ObjectHandle source, ObjectHandle target) {
  if (!source) return;
  if (auto copy = MeshServices().copyAttributesAndRecords) copy(source, target);
  else CopyNodeAttributes(source, target);
}

bool BeginPolygon(int n, bool closed, Polygon3DSink& sink, bool inList) {
  sink.current = nullptr;
  ObjectHandle h = nullptr;
  if (!New3DPolygon(&h, !inList, 0)) return true;
  if (inList) LinkIntoObjectList(h, false, &gGeneratedObjects);
  if (n < 0 || n > kMaxVertices || !ResizeObjectNode(h, kPoly3DHeaderSize + long(n) * kPoly3DVertexSize)) {
    // The polygon is kept, empty, where it went; the walk stops.
    return true;
  }
  if (inList) CopyAttributesAndRecordsOf(sink.source, h);
  WriteNodeField(h, kFaceCountOffset, int16_t(n));
  Set3DPolygonClosed(h, closed);
  WriteNodeField(h, kMeshField144Offset, int32_t(0));
  sink.vertexIndex = 0;
  sink.current = h;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------

bool New3DPolygon(ObjectHandle* out, bool insert, int n) {
  if (!out) return false;
  *out = nullptr;
  if (n < 0) n = 0;
  if (n > kMaxVertices) return false;
  ObjectHandle h = nullptr;
  CreateObject(kPoly3DHeaderSize + long(n) * kPoly3DVertexSize, kPoly3DNode, false, &h, kActiveClass);
  if (!h) return false;
  WriteNodeField(h, kFaceCountOffset, int16_t(n));
  Set3DPolygonClosed(h, false);
  if (insert) InsertObject(h, kInsertActiveContainer, nullptr);
  SetPartTextureOfNew(h);
  *out = h;
  return true;
}

int Get3DPolygonVertexCount(ObjectHandle h) {
  int16_t n = 0;
  if (GetNodeType(h) != kPoly3DNode || !ReadNodeField(h, kFaceCountOffset, &n) || n <= 0) return 0;
  const long room = (GetNodeSize(h) - kPoly3DVerticesOffset) / kPoly3DVertexSize;
  return room <= 0 ? 0 : int(std::min<long>(n, room));
}

bool Get3DPolygonVertex(ObjectHandle h, int i, WorldPt3& out) {
  if (i < 0 || i >= Get3DPolygonVertexCount(h)) return false;
  return ReadNodeField(h, VertexOffset(i), &out);
}

bool Is3DPolygonClosed(ObjectHandle h) {
  uint16_t flags = 0;
  ReadNodeField(h, kFaceFlagsOffset, &flags);
  return (flags & kFaceVisibleFlag) != 0;
}

void Set3DPolygonClosed(ObjectHandle h, bool closed) {
  uint16_t flags = 0;
  if (!ReadNodeField(h, kFaceFlagsOffset, &flags)) return;
  flags = closed ? uint16_t(flags | kFaceVisibleFlag) : uint16_t(flags & ~kFaceVisibleFlag);
  WriteNodeField(h, kFaceFlagsOffset, flags);
}

bool Append3DPolygonVertex(ObjectHandle h, const WorldPt3& p) {
  if (GetNodeType(h) != kPoly3DNode) return false;
  const int n = Get3DPolygonVertexCount(h);
  if (n >= kMaxVertices) return false;
  if (!ResizeObjectNode(h, kPoly3DHeaderSize + long(n + 1) * kPoly3DVertexSize)) return false;
  WriteNodeField(h, VertexOffset(n), p);
  WriteNodeField(h, kFaceCountOffset, int16_t(n + 1));
  return true;
}

void Transform3DPolygonVertices(ObjectHandle h, const TransformMatrix& m) {
  const int n = Get3DPolygonVertexCount(h);
  for (int i = 0; i < n; ++i) {
    WorldPt3 p;
    ReadNodeField(h, VertexOffset(i), &p);
    TransformPoint(p, m, p);
    WriteNodeField(h, VertexOffset(i), p);
  }
}

bool Polygon2DTo3D(ObjectHandle h, const TransformMatrix& planeTransform) {
  if (GetNodeType(h) != kPolyNode) return false;
  int16_t count = 0;
  ReadNodeField(h, kPolygonCountOffset, &count);
  const long room = (GetNodeSize(h) - kPolygonVerticesOffset) / kPolygonVertexSize;
  const int n = count <= 0 || room <= 0 ? 0 : int(std::min<long>(count, room));
  if (!ResizeObjectNode(h, kPoly3DHeaderSize + long(n) * kPoly3DVertexSize)) return false;
  NodeOf(h)->fType = kPoly3DNode;
  SetObjectPlanarRef(h, 0);
  WriteNodeField(h, kFaceCountOffset, int16_t(n));
  // From the last vertex to the first: the 24-byte records overlap the
  // 16-byte ones they replace.
  for (int i = n - 1; i >= 0; --i) {
    WorldPt p;
    ReadNodeField(h, kPolygonVerticesOffset + long(i) * kPolygonVertexSize, &p);
    WorldPt3 q;
    InverseTransformPoint(WorldPt3(p.x, p.y, 0), planeTransform, q);
    WriteNodeField(h, VertexOffset(i), q);
  }
  WorldCube empty;
  SetNodeCube(h, empty);
  WriteNodeField(h, kMeshField144Offset, int32_t(0));
  Recalc3DBounds(h);
  return true;
}

void Polygon3DTo2D(ObjectHandle h) {
  if (GetNodeType(h) != kPoly3DNode) return;
  TViewMatrixSaver saver;
  if (IsPlanRotationActive()) InitIdentityTransform(gCurrentViewSettings.fViewMatrix);
  const ViewSettingsRecord& view = gCurrentViewSettings;
  const int n = Get3DPolygonVertexCount(h);
  std::vector<WorldPt> kept;
  kept.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    WorldPt3 p, v;
    ReadNodeField(h, VertexOffset(i), &p);
    TransformPoint(p, view.fViewMatrix, v);
    WorldPt q;
    ProjectPointByKind(q, v, view);
    if (kept.empty() || WorldPtsDiffer(q, kept.back())) kept.push_back(q);
  }
  WorldRect bounds;
  for (size_t i = 0; i < kept.size(); ++i) {
    WriteNodeField(h, kPolygonVerticesOffset + long(i) * kPolygonVertexSize, kept[i]);
    if (i == 0) bounds.SetCorners(kept[i], kept[i]);
    else bounds.UniteWithPoint(kept[i]);
  }
  WriteNodeField(h, kPolygonCountOffset, int16_t(kept.size()));
  NodeOf(h)->fType = kPolyNode;
  SetObjectBounds(h, bounds, false);
  ResizeObjectNode(h, kPolygonVerticesOffset + long(kept.size()) * kPolygonVertexSize);
}

bool ForEach3DPolygonViewEdge(ViewEdgeCallback callback, ObjectHandle h, void* data) {
  const int n = Get3DPolygonVertexCount(h);
  if (!callback || n <= 0) return false;
  const ViewSettingsRecord& view = gCurrentViewSettings;
  const bool closed = Is3DPolygonClosed(h);
  std::vector<WorldPt3> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    WorldPt3 p;
    ReadNodeField(h, VertexOffset(i), &p);
    TransformPoint(p, view.fViewMatrix, v[size_t(i)]);
  }
  auto edge = [&](const WorldPt3& a, const WorldPt3& b) {
    if (IsPlainProjection(view.fProjection)) return callback(WorldPt(a.x, a.y), WorldPt(b.x, b.y), data);
    WorldPt pa, pb;
    return ProjectSegmentToView(a, b, pa, pb, view) && callback(pa, pb, data);
  };
  for (int i = 1; i < n; ++i)
    if (edge(v[size_t(i - 1)], v[size_t(i)])) return true;
  return closed && edge(v[size_t(n - 1)], v[0]);
}

bool Draw3DPolygonEdges(ObjectHandle h) {
  if (GetNodeType(h) != kPoly3DNode || !gRedrawContext) return false;
  WorldRect bounds;
  ReadNodeField(h, offsetof(NodeRecord, fBounds), &bounds);
  if (auto visible = MeshServices().isWorldRectVisible; visible && !visible(bounds)) return false;
  const int8_t lineStyle = GetEffectiveLineStyle(h);
  if (lineStyle <= 0) return false;
  gRedrawContext->SetFrameAttributes(uint8_t(lineStyle));
  gRedrawContext->MyPenSize(int16_t(GetEffectiveLineWeight(h)));
  ForEach3DPolygonViewEdge(&DrawScreenSegmentCallback, h, nullptr);
  return true;
}

bool Begin3DPolygonInList(int n, bool closed, Polygon3DSink& sink) { return BeginPolygon(n, closed, sink, true); }
bool Begin3DPolygonInLayer(int n, bool closed, Polygon3DSink& sink) { return BeginPolygon(n, closed, sink, false); }

bool Fill3DPolygonVertex(const WorldPt3& p, Polygon3DSink& sink) {
  if (!sink.current || sink.vertexIndex < 0 || sink.vertexIndex >= Get3DPolygonVertexCount(sink.current)) return true;
  WriteNodeField(sink.current, VertexOffset(sink.vertexIndex), p);
  ++sink.vertexIndex;
  return false;
}

bool Polygon3DToRenderPolygon(ObjectHandle h) {
  if (GetNodeType(h) != kPoly3DNode) return false;
  const int n = Get3DPolygonVertexCount(h);
  const bool closed = Is3DPolygonClosed(h);
  const bool hasLine = GetEffectiveLineWeight(h) != 0;
  if (!ResizeObjectNode(h, kRenderPolygonVerticesOffset + long(n) * kRenderPolygonVertexSize)) return false;
  for (int i = n - 1; i >= 0; --i) {
    WorldPt3 p;
    ReadNodeField(h, VertexOffset(i), &p);
    const long offset = kRenderPolygonVerticesOffset + long(i) * kRenderPolygonVertexSize;
    WriteNodeField(h, offset, p);
    const uint8_t record[4] = {uint8_t(hasLine ? 1 : 0), 0, 0, 0};
    WriteNodeField(h, offset + 24, record);
  }
  // The edge from the last corner back to the first is drawn only when the
  // polygon is closed.
  if (n > 0) {
    const long last = kRenderPolygonVerticesOffset + long(n - 1) * kRenderPolygonVertexSize + 24;
    WriteNodeField(h, last, uint8_t(hasLine && closed ? 1 : 0));
  }
  uint16_t flags = 0;
  ReadNodeField(h, kFaceFlagsOffset, &flags);
  WriteNodeField(h, kFaceFlagsOffset, uint16_t(flags & ~uint16_t(0x0004 | 0x1000)));
  SetObjectSelected(h, true);
  WriteNodeField(h, kRenderPolygonField194Offset, int32_t(0));
  NodeOf(h)->fType = kRenderPolygonNode;
  const uint8_t zeros[kRenderPolygonClearedBytes] = {};
  WriteNodeField(h, kRenderPolygonClearedOffset, zeros);
  ObjectHandle aux = GetNodeAuxList(h);
  DeleteObjectList(&aux);
  SetNodeAuxList(h, nullptr);
  if (auto reg = MeshServices().registerRenderPolygon) reg(h);
  return true;
}
