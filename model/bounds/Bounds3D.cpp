#include "model/bounds/Bounds3D.h"

#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/ViewCubes.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/geometry/ViewProjection.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/mesh/MeshFaces.h"
#include "model/mesh/ProfileGrids.h"
#include "model/objects/LayerVisibility.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/SymbolInstances.h"
#include "model/objects/TypedCreators.h"
#include "model/walkers/ObjectWalkers.h"

#include <cstring>
#include <memory>

TBounds3DServices& Bounds3DServices() {
  static TBounds3DServices services;
  return services;
}

namespace {

constexpr int kMaxNesting = 256;
constexpr int kMaxListSteps = 1 << 22;

bool IsExtrudeType(int type) { return type == kExtrudeNode || type == kSweepNode || type == kMultiExtrudeNode; }

bool IsPlainProjection(int16_t kind) { return kind == kProjectionOrthogonal || kind == kProjectionTopPlan; }

void StoreBounds(ObjectHandle h, const ViewRectAccumulator& acc) {
  SetObjectBounds(h, acc.first ? WorldRect() : acc.rect, true);
}

bool ReadPoly3DVertex(ObjectHandle h, int i, WorldPt3& out) {
  return ReadNodeField(h, kPoly3DVerticesOffset + long(i) * kPoly3DVertexSize, &out);
}

// The vertex count of a 3D polygon, cut to what its node holds.
int Poly3DCount(ObjectHandle h) {
  int16_t n = 0;
  if (!ReadNodeField(h, kFaceCountOffset, &n) || n <= 0) return 0;
  const long room = (GetNodeSize(h) - kPoly3DVerticesOffset) / kPoly3DVertexSize;
  return room <= 0 ? 0 : int(std::min<long>(n, room));
}

bool Poly3DClosed(ObjectHandle h) {
  uint16_t flags = 0;
  ReadNodeField(h, kFaceFlagsOffset, &flags);
  return (flags & kFaceVisibleFlag) != 0;
}

bool AddGridPointToCube(const WorldPt3& p, void* data) {
  static_cast<CubeAccumulator*>(data)->AddPoint(p);
  return false;
}
bool AddGridToCube(ObjectHandle grid, void* data) { return ForEachGridPoint(grid, &AddGridPointToCube, data); }

void AddPoint3DToRect(const WorldPt3& p, void* data) { static_cast<ViewRectAccumulator*>(data)->AddPoint3D(p); }
void AddPoint2DToRect(const WorldPt& p, void* data) { static_cast<ViewRectAccumulator*>(data)->AddPoint(p); }

// The grid records in an object's own attached list.
void AddOwnGrids(ObjectHandle object, CubeAccumulator& acc) {
  int steps = 0;
  for (ObjectHandle r = GetNodeAuxList(object); r && steps < kMaxListSteps; r = GetNodeNext(r), ++steps)
    if (GetNodeType(r) == kProfileGridNode) AddGridToCube(r, &acc);
}

// The grids of every member below a container, at any depth; members of
// invisible classes add nothing.
void AddMemberGrids(ObjectHandle container, CubeAccumulator& acc, int depth) {
  if (depth > kMaxNesting || !HasChildList(container)) return;
  int steps = 0;
  for (ObjectHandle m = GetNodeFirstChild(container); m && steps < kMaxListSteps; m = GetNodeNext(m), ++steps) {
    if (IsEndNode(m)) continue;
    if (GetObjectClassVisibility(m, -1, false) == -1) continue;
    AddOwnGrids(m, acc);
    AddMemberGrids(m, acc, depth + 1);
  }
}

// The 2D bounds of a mesh from its vertices as the view shows them: points in
// the plain projections, the edges of its faces in the others.
void StoreMeshViewBounds(ObjectHandle mesh) {
  ViewRectAccumulator acc;
  if (IsPlainProjection(gCurrentViewSettings.fProjection)) {
    ForEachMeshVertex(
        [](const WorldPt3& p, void* data) {
          static_cast<ViewRectAccumulator*>(data)->AddPoint3D(p);
          return false;
        },
        mesh, true, &acc);
  } else {
    struct Walk {
      ViewRectAccumulator* acc;
    } walk{&acc};
    ForEachMeshFaceMember(
        mesh,
        [](ObjectHandle face, ObjectHandle m, void* data) {
          auto* w = static_cast<Walk*>(data);
          const int n = GetFaceIndexCount(face);
          for (int i = 0; i < n; ++i) {
            WorldPt3 a, b;
            if (GetMeshVertex(m, GetFaceIndex(face, i), a) && GetMeshVertex(m, GetFaceIndex(face, (i + 1) % n), b))
              w->acc->AddModelEdge(a, b);
          }
          return false;
        },
        &walk);
  }
  StoreBounds(mesh, acc);
  int steps = 0;
  for (ObjectHandle r = GetNodeAuxList(mesh); r && steps < kMaxListSteps; r = GetNodeNext(r), ++steps)
    if (GetNodeType(r) == kMeshFaceNode) SetObjectBounds(r, WorldRect(), false);
}

ObjectHandle InstanceDefinition(ObjectHandle instance) {
  if (auto get = Bounds3DServices().getInstanceDefinition) return get(instance);
  int32_t ref = 0;
  if (!ReadNodeField(instance, kSymbolDefRefOffset, &ref) || ref == 0) return nullptr;
  ObjectHandle def = ObjectModelHooks().refNumberToHandle ? ObjectModelHooks().refNumberToHandle(ref) : nullptr;
  return GetNodeType(def) == kSymbolDefNode ? def : nullptr;
}

bool Has3DPart(ObjectHandle h, bool include) {
  if (auto has = Bounds3DServices().objectHas3DPart) return has(h, include);
  return ObjectHas3DPartDefault(h, include);
}

bool Has3DPartAt(ObjectHandle h, bool include, int depth) {
  const int type = GetNodeType(h);
  if (type < 0 || depth > kMaxNesting) return false;
  switch (type) {
    case kGroupNode: {
      int steps = 0;
      for (ObjectHandle m = GetNodeFirstChild(h); m && steps < kMaxListSteps; m = GetNodeNext(m), ++steps)
        if (!IsEndNode(m) && Has3DPartAt(m, include, depth + 1)) return true;
      return false;
    }
    case kSymbolNode: {
      uint8_t kind = 0;
      ObjectHandle def = InstanceDefinition(h);
      if (!def || !ReadNodeField(def, kSymbolDefKindOffset, &kind)) return false;
      return kind == 1 || kind == 2;
    }
    case kPluginObjectNode:
      return true;
    case kWallNode: case kSlabNode: case kRoofNode: case kRoundWallNode:
      return include || gCurrentViewSettings.fProjection != kProjectionTopPlan;
    default:
      return NodeTypeHasFlag(type, kTypeIs3D);
  }
}

bool PlanarPointToModel(int32_t planarRef, const WorldPt& p, WorldPt3* out) {
  if (auto map = Bounds3DServices().planarPointTo3DModelPoint) return map(planarRef, p, out);
  return PlanarPointTo3DModelPoint(planarRef, p, out);
}

bool PlanarQuadOf(ObjectHandle h, WorldQuad& quad) {
  if (auto get = Bounds3DServices().getObjectPlanarQuad) return get(h, quad);
  const int type = GetNodeType(h);
  if (type == kRectNode || type == kOvalNode || type == kRoundRectNode) {
    TRectangularObjectHandler box(h, type);
    if (!box.Object()) return false;
    box.GetCorners(&quad);
    return true;
  }
  WorldRect r;
  if (!ReadNodeStoredBounds(h, r) || r.IsEmpty()) return false;
  quad.SetFromRect(r);
  return true;
}

void TransformCube(WorldCube& out, const TransformMatrix& m, const WorldCube& cube) {
  if (cube.IsEmpty()) {
    out = cube;
    return;
  }
  TransformWorldCubeCorners(cube, m, out);
}

}  // namespace

// ---------------------------------------------------------------------------
// Accumulators

ViewRectAccumulator::ViewRectAccumulator() : view(gCurrentViewSettings.fViewMatrix) {}

void ViewRectAccumulator::AddPoint(const WorldPt& p) {
  if (first) {
    first = false;
    rect.SetCorners(p, p);
  } else {
    rect.UniteWithPoint(p);
  }
}

void ViewRectAccumulator::AddPoint3D(const WorldPt3& p) {
  WorldPt q;
  TransformPointTo2D(p, view, q);
  AddPoint(q);
}

void ViewRectAccumulator::AddEdge3D(const WorldPt3& p, const WorldPt3& q) {
  WorldPt a, b;
  if (ProjectSegmentToView(p, q, a, b, gCurrentViewSettings)) {
    AddPoint(a);
    AddPoint(b);
  }
}

void ViewRectAccumulator::AddModelEdge(const WorldPt3& p, const WorldPt3& q) {
  WorldPt3 a, b;
  TransformPoint(p, view, a);
  TransformPoint(q, view, b);
  AddEdge3D(a, b);
}

void CubeAccumulator::AddPoint(const WorldPt3& p) {
  if (first) {
    first = false;
    cube.high = p;
    cube.low = p;
  } else {
    cube.UniteWithPoint(p);
  }
}

void CubeAccumulator::AddCube(const WorldCube& c) {
  if (first) {
    first = false;
    cube = c;
  } else {
    cube = WorldCube::United(cube, c);
  }
}

// ---------------------------------------------------------------------------
// Geometry helpers

void ProjectTransformedCubeToView(WorldRect& out, const WorldCube& cube, const TransformMatrix& objectTransform,
                                  const ViewSettingsRecord& view) {
  out.SetEmpty();
  if (cube.IsEmpty()) return;
  TransformMatrix toView;
  MultiplyTransforms(toView, objectTransform, view.fViewMatrix);
  WorldPt3 corners[8];
  GetBoxCorners(toView, cube, corners);
  if (IsPlainProjection(view.fProjection)) {
    for (const WorldPt3& c : corners) out.UniteWithPoint(WorldPt(c.x, c.y));
    return;
  }
  UniteProjectedBoxEdges(out, corners, view);
}

bool GetExtrudeTransform(ObjectHandle h, TransformMatrix& out) {
  InitIdentityTransform(out);
  if (!IsExtrudeType(GetNodeType(h))) return false;
  TransformMatrix m;
  if (!ReadNodeField(h, kExtrudeTransformOffset, &m)) return false;
  out = m;
  return true;
}

bool GetNodeCube(ObjectHandle h, WorldCube& out) {
  if (!NodeTypeHas3DBounds(GetNodeType(h))) return false;
  return ReadNodeField(h, offsetof(NodeRecord, fBounds3D), &out);
}

bool SetNodeCube(ObjectHandle h, const WorldCube& cube) {
  if (!NodeTypeHas3DBounds(GetNodeType(h))) return false;
  return WriteNodeField(h, offsetof(NodeRecord, fBounds3D), cube);
}

// ---------------------------------------------------------------------------
// The operations

void CalcObject3DBounds(ObjectHandle h) {
  const int type = GetNodeType(h);
  if (type < 0) return;
  TBounds3DServices& services = Bounds3DServices();
  const ViewSettingsRecord& view = gCurrentViewSettings;
  const bool plain = IsPlainProjection(view.fProjection);
  ViewRectAccumulator acc;

  switch (type) {
    case kExtrudeNode:
    case kSweepNode:
    case kMultiExtrudeNode: {
      WorldCube cube;
      TransformMatrix m;
      if (!GetNodeCube(h, cube) || cube.IsEmpty()) {
        SetObjectBounds(h, WorldRect(), true);
        return;
      }
      GetExtrudeTransform(h, m);
      WorldRect r;
      ProjectTransformedCubeToView(r, cube, m, view);
      SetObjectBounds(h, r, true);
      return;
    }
    case kPoly3DNode: {
      CalcContainer3DBounds(h);
      const int n = Poly3DCount(h);
      WorldPt3 prev, p, first;
      for (int i = 0; i < n; ++i) {
        if (!ReadPoly3DVertex(h, i, p)) break;
        if (plain) acc.AddPoint3D(p);
        else if (i > 0) acc.AddModelEdge(prev, p);
        if (i == 0) first = p;
        prev = p;
      }
      if (!plain && n > 0 && Poly3DClosed(h)) acc.AddModelEdge(prev, first);
      break;
    }
    case kMeshNode:
      StoreMeshViewBounds(h);
      return;
    case kWallNode: {
      if (plain) {
        if (services.forEachWall3DPoint) services.forEachWall3DPoint(h, &AddPoint3DToRect, &acc);
      } else if (services.forEachWall3DEdge) {
        services.forEachWall3DEdge(h, &AddPoint2DToRect, &acc);
      }
      int steps = 0;
      for (ObjectHandle m = GetNodeFirstChild(h); m && steps < kMaxListSteps; m = GetNodeNext(m), ++steps) {
        if (IsEndNode(m) || !IsWallInsertType(m, true)) continue;
        if (GetNodeType(m) != kPlaceholderNode) {
          if (services.isPurgeScanActive && services.isPurgeScanActive()) {
            if (services.setPurgeScanMark) services.setPurgeScanMark(m, true);
          } else if (services.recalcObjectBounds) {
            services.recalcObjectBounds(m);
          }
        }
        WorldRect r;
        if (!ReadNodeStoredBounds(m, r) || r.top < r.bottom || r.right < r.left) continue;
        acc.AddPoint(r.TopLeft());
        acc.AddPoint(r.BotRight());
      }
      break;
    }
    case kSlabNode: {
      if (plain) {
        if (services.forEachSlab3DPoint) services.forEachSlab3DPoint(h, &AddPoint3DToRect, &acc);
      } else if (services.forEachSlab3DEdge) {
        services.forEachSlab3DEdge(h, &AddPoint2DToRect, &acc);
      }
      WorldPt3 outline[4];
      if (services.isInteractive3DReshape && services.isInteractive3DReshape() && services.getSlabReshapeOutline &&
          services.getSlabReshapeOutline(outline)) {
        for (const WorldPt3& p : outline) acc.AddPoint3D(p);
      }
      break;
    }
    case kSolidCSGNode:
      if (services.calcCSGBounds) services.calcCSGBounds(h);
      return;
    default:
      // Other types keep the bounds their own code stored: replacing them
      // with an empty rectangle would lose a 2D object's bounds.
      return;
  }
  StoreBounds(h, acc);
}

void CalcContainer3DBounds(ObjectHandle h) {
  const int type = GetNodeType(h);
  CubeAccumulator acc;
  switch (type) {
    case kSymbolDefNode: {
      int steps = 0;
      for (ObjectHandle m = GetNodeFirstChild(h); m && steps < kMaxListSteps; m = GetNodeNext(m), ++steps) {
        const int memberType = GetNodeType(m);
        WorldCube c;
        if (IsExtrudeType(memberType)) {
          TransformMatrix t;
          if (!GetNodeCube(m, c) || c.IsEmpty()) continue;
          GetExtrudeTransform(m, t);
          WorldCube placed;
          TransformCube(placed, t, c);
          acc.AddCube(placed);
        } else if (memberType == kPoly3DNode || memberType == kMeshNode) {
          if (GetNodeCube(m, c) && !c.IsEmpty()) acc.AddCube(c);
        }
      }
      break;
    }
    case kExtrudeNode:
    case kSweepNode:
    case kMultiExtrudeNode:
      AddOwnGrids(h, acc);
      AddMemberGrids(h, acc, 0);
      break;
    case kPoly3DNode: {
      const int n = Poly3DCount(h);
      WorldPt3 p;
      for (int i = 0; i < n && ReadPoly3DVertex(h, i, p); ++i) acc.AddPoint(p);
      break;
    }
    case kMeshNode:
      ForEachMeshVertex(&AddGridPointToCube, h, true, &acc);
      break;
    default:
      return;
  }
  if (!acc.first) SetNodeCube(h, acc.cube);
}

void Recalc3DBounds(ObjectHandle h) {
  CalcContainer3DBounds(h);
  CalcObject3DBounds(h);
}

bool Recalc3DBoundsCallback(ObjectHandle h, void*) {
  Recalc3DBounds(h);
  return false;
}

bool ObjectHas3DPartDefault(ObjectHandle object, bool include) { return Has3DPartAt(object, include, 0); }

bool GetObjectWorldCube(ObjectHandle h, WorldCube& cube) {
  const int type = GetNodeType(h);
  if (type < 0) return false;
  TBounds3DServices& services = Bounds3DServices();
  switch (type) {
    case kLocus3DNode: {
      WorldPt3 p;
      if (!ReadNodeField(h, kLocus3DPointOffset, &p)) return false;
      cube.high = p;
      cube.low = p;
      return true;
    }
    case kGroupNode:
    case kSymbolDefNode:
    case kLayerNode:
    case kPoly3DNode:
      return GetNodeCube(h, cube);
    case kSymbolNode: {
      if (!Has3DPart(h, true)) return false;
      ObjectHandle def = InstanceDefinition(h);
      WorldCube defCube;
      TransformMatrix placement;
      if (!def || !GetNodeCube(def, defCube) || defCube.IsEmpty()) return false;
      if (!ReadNodeField(h, kSymbolTransformOffset, &placement)) return false;
      TransformCube(cube, placement, defCube);
      return true;
    }
    case kExtrudeNode:
    case kSweepNode:
    case kMultiExtrudeNode: {
      WorldCube local;
      TransformMatrix m;
      if (!GetNodeCube(h, local)) return false;
      GetExtrudeTransform(h, m);
      TransformCube(cube, m, local);
      return true;
    }
    case kLayerLinkNode:
      return services.calcLayerLinkCube && services.calcLayerLinkCube(h, cube);
    case kWallNode:
      return services.getWallCube && services.getWallCube(h, cube);
    case kSlabNode:
      return services.getSlabCube && services.getSlabCube(h, cube);
    case kLightNode:
      return services.getLightCube && services.getLightCube(h, cube);
    case kPluginObjectNode: {
      WorldCube c;
      if (!services.getParametricCube || !services.getParametricCube(h, c) || c.IsEmpty()) return false;
      cube = c;
      return true;
    }
    default:
      break;
  }

  const NodeRecord* n = NodeOf(h);
  const int32_t planarRef = n ? n->fPlanarRef : 0;
  const bool is3D = NodeTypeHasFlag(type, kTypeIs3D);
  if (!is3D && planarRef != 0) {
    // A planar object: its points are taken from its plane into model space.
    auto unite = [&](const WorldPt& p) {
      WorldPt3 q;
      if (PlanarPointToModel(planarRef, p, &q)) cube.UniteWithPoint(q);
    };
    if (type == kLineNode) {
      WorldPt a, b;
      if (ReadNodeField(h, kLineStartOffset, &a) && ReadNodeField(h, kLineEndOffset, &b)) {
        unite(a);
        unite(b);
      }
      return true;
    }
    if (type == kLocusNode) {
      WorldPt p;
      if (ReadNodeField(h, kLocusPointOffset, &p)) unite(p);
      return true;
    }
    if (NodeTypeHasFlag(type, kTypeHas2DBounds)) {
      WorldQuad quad;
      if (PlanarQuadOf(h, quad) && !quad.IsEmpty())
        for (const WorldPt& c : quad.corner) unite(c);
      return true;
    }
  }
  if (is3D && NodeTypeHasFlag(type, kTypeHasNodeHandler)) {
    std::unique_ptr<TGraphicObjectHandler> handler(CreateGraphicObjectHandler(h, kCurrentNativeFormat));
    if (!handler) return false;
    WorldCube c;
    handler->Get3DBounds(c);
    if (c.IsEmpty()) return false;
    cube = c;
    return true;
  }
  if (services.isDesignLayerSectionViewport && services.isDesignLayerSectionViewport(h) && services.getViewportCube) {
    WorldCube c;
    if (services.getViewportCube(h, c) && !c.IsEmpty()) {
      cube = c;
      return true;
    }
  }
  return false;
}

namespace {

struct DocumentCubeWalk {
  WorldCube* result;
  long count = 0;
  int depth = 0;
};

void AddObjectToDocumentCube(ObjectHandle h, void* data) {
  auto* walk = static_cast<DocumentCubeWalk*>(data);
  if (GetNodeType(h) == kGroupNode && walk->depth < kMaxNesting) {
    ++walk->depth;
    ForEachInObjectList(&AddObjectToDocumentCube, GetNodeFirstChild(h), data);
    --walk->depth;
  }
  if (IsEndNode(h)) return;
  if (!Has3DPart(h, true) && GetNodeType(h) != kSymbolNode) return;
  if (walk->count == 0) {
    GetObjectWorldCube(h, *walk->result);
  } else {
    WorldCube c;
    if (GetObjectWorldCube(h, c)) *walk->result = WorldCube::United(*walk->result, c);
  }
  ++walk->count;
}

}  // namespace

long CalcDocumentWorldCube(WorldCube& cube) {
  DocumentCubeWalk walk{&cube};
  ForEachObject(&AddObjectToDocumentCube, nullptr, kNodeVisible, kWalkAllLayers, &walk);
  if (cube.IsEmpty()) {
    cube.high.Set(0, 0, 0);
    cube.low.Set(0, 0, 0);
  }
  return walk.count;
}
