#include "model/mesh/ExtrudeGrids.h"

#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "foundation/memory/HandleMemory.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/bounds/Bounds3D.h"
#include "model/geometry/SegmentDrawing.h"
#include "model/mesh/MeshFaces.h"
#include "model/mesh/MeshServices.h"
#include "model/mesh/Polygon3D.h"
#include "model/objects/Copying.h"
#include "model/objects/LayerVisibility.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"
#include "model/undo/UndoSystem.h"

#include <vector>

namespace {

constexpr int kMaxNesting = 256;
constexpr int kMaxListSteps = 1 << 22;
constexpr int kMaxCoarsening = 64;
constexpr int kUndoOptionTemporaryCopy = 58;
constexpr int kDrawVisibleMode = 0x0b;

bool IsExtrudeType(int type) { return type == kExtrudeNode || type == kSweepNode || type == kMultiExtrudeNode; }
bool IsPlainProjection(int16_t kind) { return kind == kProjectionOrthogonal || kind == kProjectionTopPlan; }

double ReadDouble(ObjectHandle h, long offset) {
  double v = 0;
  ReadNodeField(h, offset, &v);
  return v;
}

bool IsFullRedrawPass() {
  auto full = MeshServices().isFullRedrawPass;
  return !full || full();
}

bool IsVisibleOnScreen(ObjectHandle h) {
  auto visible = MeshServices().isWorldRectVisible;
  if (!visible) return true;
  WorldRect r;
  ReadNodeField(h, offsetof(NodeRecord, fBounds), &r);
  return visible(r);
}

// A free 2D polygon (type 5) with the points, closed or open.
ObjectHandle PolygonFromPoints(const std::vector<WorldPt>& points, bool closed) {
  ObjectHandle p = nullptr;
  CreatePolygonObject(&p, int(points.size()), false, false, false, kActiveClass);
  if (!p) return nullptr;
  WriteNodeField(p, kPolygonCountOffset, int16_t(points.size()));
  uint16_t flags = 0;
  ReadNodeField(p, kPolygonFlagsOffset, &flags);
  flags = closed ? uint16_t(flags | 0x0100) : uint16_t(flags & ~0x0100);
  WriteNodeField(p, kPolygonFlagsOffset, flags);
  for (size_t i = 0; i < points.size(); ++i)
    WriteNodeField(p, kPolygonVerticesOffset + long(i) * kPolygonVertexSize, points[i]);
  return p;
}

// The object model's own conversion of the simplest profiles: polygons are
// copied, lines and rectangles become polygons of their corners. Other types
// need the segmentation pipeline.
ObjectHandle ConvertToPolygons(ObjectHandle member, int kind, int16_t segmentation) {
  if (auto convert = MeshServices().convertObjectToPolys) return convert(member, kind, segmentation);
  switch (GetNodeType(member)) {
    case kPolyNode:
      return CopyNodeAlone(member);
    case kLineNode: {
      WorldPt a, b;
      if (!ReadNodeField(member, kLineStartOffset, &a) || !ReadNodeField(member, kLineEndOffset, &b)) return nullptr;
      return PolygonFromPoints({a, b}, false);
    }
    case kRectNode: {
      TRectangularObjectHandler box(member, kRectNode);
      if (!box.Object()) return nullptr;
      WorldQuad q;
      box.GetCorners(&q);
      return PolygonFromPoints({q.corner[0], q.corner[1], q.corner[3], q.corner[2]}, true);
    }
    default:
      return nullptr;
  }
}

// The points of a converted polygon as the profile plane sees them.
std::vector<WorldPt> ProfilePointsOf(ObjectHandle polygon, bool* closed) {
  std::vector<WorldPt> out;
  const int type = GetNodeType(polygon);
  int16_t n = 0;
  uint16_t flags = 0;
  ReadNodeField(polygon, kPolygonCountOffset, &n);
  ReadNodeField(polygon, kPolygonFlagsOffset, &flags);
  if (closed) *closed = (flags & 0x0100) != 0;
  if (n <= 0) return out;
  if (type == kPolyNode) {
    const long room = (GetNodeSize(polygon) - kPolygonVerticesOffset) / kPolygonVertexSize;
    for (long i = 0; i < std::min<long>(n, room); ++i) {
      WorldPt p;
      ReadNodeField(polygon, kPolygonVerticesOffset + i * kPolygonVertexSize, &p);
      out.push_back(p);
    }
  } else if (type == kPoly3DNode) {
    for (int i = 0; i < Get3DPolygonVertexCount(polygon); ++i) {
      WorldPt3 p;
      Get3DPolygonVertex(polygon, i, p);
      out.push_back(WorldPt(p.x, p.y));
    }
  }
  return out;
}

void DeleteOwnGrids(ObjectHandle object) {
  ObjectHandle r = GetNodeAuxList(object);
  for (int steps = 0; r && steps < kMaxListSteps; ++steps) {
    ObjectHandle next = GetNodeNext(r);
    if (GetNodeType(r) == kProfileGridNode) DeleteObjectEx(&r, false);
    r = next;
  }
}

void DeleteGridsAt(ObjectHandle object, bool members, int depth) {
  if (depth > kMaxNesting) return;
  DeleteOwnGrids(object);
  if (!members || !HasChildList(object)) return;
  int steps = 0;
  for (ObjectHandle m = GetNodeFirstChild(object); m && steps < kMaxListSteps; m = GetNodeNext(m), ++steps)
    if (!IsEndNode(m)) DeleteGridsAt(m, true, depth + 1);
}

bool CarriesGrid(ObjectHandle object) {
  int steps = 0;
  for (ObjectHandle r = GetNodeAuxList(object); r && steps < kMaxListSteps; r = GetNodeNext(r), ++steps)
    if (GetNodeType(r) == kProfileGridNode) return true;
  return false;
}

// --- emitting faces -------------------------------------------------------------

ObjectHandle GeneratedMesh() {
  int steps = 0;
  for (ObjectHandle h = gGeneratedObjects; h && steps < kMaxListSteps; h = GetNodeNext(h), ++steps)
    if (GetNodeType(h) == kMeshNode) return h;
  ObjectHandle mesh = NewMeshObject();
  if (mesh) LinkIntoObjectList(mesh, true, &gGeneratedObjects);
  return mesh;
}

struct PolygonFaceSink {
  Polygon3DSink sink;
  bool inList = true;
};

GridFaceConsumers PolygonConsumers(PolygonFaceSink& s) {
  GridFaceConsumers c;
  c.data = &s;
  c.begin = [](int n, bool visible, void* data) {
    auto* p = static_cast<PolygonFaceSink*>(data);
    return p->inList ? Begin3DPolygonInList(n, visible, p->sink) : Begin3DPolygonInLayer(n, visible, p->sink);
  };
  c.vertex = [](const WorldPt3& pt, bool, void* data) {
    return Fill3DPolygonVertex(pt, static_cast<PolygonFaceSink*>(data)->sink);
  };
  c.end = [](void* data) {
    Recalc3DBounds(static_cast<PolygonFaceSink*>(data)->sink.current);
    return false;
  };
  return c;
}

int32_t RefNumberOf(ObjectHandle h) {
  const NodeRecord* n = NodeOf(h);
  return n ? n->fRefNumber : 0;
}

void EmitGridFaces(ObjectHandle grid, const ExtractionContext& ctx, ObjectHandle source) {
  switch (ctx.kind) {
    case kExtractPolygons:
    case kExtractPolygons3: {
      PolygonFaceSink s;
      s.sink.source = source;
      ForEachGridFace(PolygonConsumers(s), grid);
      break;
    }
    case kExtractMesh: {
      MeshFaceSink s;
      s.mesh = GeneratedMesh();
      if (s.mesh) ForEachGridFace(MeshFaceConsumers(s), grid);
      break;
    }
    case kExtractRender: {
      RenderPolygonSink s;
      s.list = &gGeneratedObjects;
      s.source = source;
      s.sourceRef = RefNumberOf(ctx.object);
      s.destRef = RefNumberOf(ctx.destination ? ctx.destination : ctx.object);
      ForEachGridFace(RenderPolygonConsumers(s), grid);
      break;
    }
    default: {
      PolygonFaceSink s;
      s.inList = false;
      ForEachGridFace(PolygonConsumers(s), grid);
      break;
    }
  }
}

void EmitTransformedGridFaces(ObjectHandle grid, const ExtractionContext& ctx) {
  TransformMatrix m;
  GetExtrudeTransform(ctx.object, m);
  ObjectHandle copy = TransformedGridCopy(m, grid);
  if (!copy) return;
  EmitGridFaces(copy, ctx, ctx.object);
  DisposeHandleAndClear(&copy);
}

void DrawOrRenderGrid(ObjectHandle grid, const ExtractionContext& ctx) {
  TransformMatrix object, toView;
  GetExtrudeTransform(ctx.object, object);
  MultiplyTransforms(toView, object, gCurrentViewSettings.fViewMatrix);
  ObjectHandle copy = TransformedGridCopy(toView, grid);
  if (!copy) return;
  if (ctx.kind == kExtractDraw) {
    if (IsPlainProjection(gCurrentViewSettings.fProjection)) {
      ForEachGridEdge(
          copy,
          [](const WorldPt3& a, const WorldPt3& b, void*) {
            return DrawSegment2DCallback(WorldPt(a.x, a.y), WorldPt(b.x, b.y), nullptr);
          },
          nullptr);
    } else {
      ForEachGridEdge(
          copy, [](const WorldPt3& a, const WorldPt3& b, void*) { return DrawSegment3DCallback(a, b, nullptr); },
          nullptr);
    }
  } else if (ctx.kind == kExtractRender) {
    EmitGridFaces(copy, ctx, ctx.destination ? ctx.destination : ctx.object);
  }
  DisposeHandleAndClear(&copy);
}

void ProcessGridRecord(ObjectHandle grid, const ExtractionContext& ctx) {
  switch (ctx.kind) {
    case kExtractDraw:
      if (ctx.highlight && MeshServices().setHighlightPen) {
        MeshServices().setHighlightPen();
      } else if (gRedrawContext) {
        gRedrawContext->SetFrameAttributes(uint8_t(GetEffectiveLineStyle(ctx.object)));
        gRedrawContext->MyPenSize(int16_t(GetEffectiveLineWeight(ctx.object)));
      }
      DrawOrRenderGrid(grid, ctx);
      break;
    case kExtractPolygons:
    case kExtractPolygons3:
    case kExtractMesh:
      EmitTransformedGridFaces(grid, ctx);
      break;
    case kExtractRender:
      DrawOrRenderGrid(grid, ctx);
      break;
    default:
      break;
  }
}

void ExtractPolygonOrFace(ObjectHandle polygon, ExtractionContext& ctx) {
  switch (ctx.kind) {
    case kExtractDraw:
      Draw3DPolygonEdges(polygon);
      break;
    case kExtractPolygons:
    case kExtractPolygons3: {
      ObjectHandle copy = CloneObject(polygon);
      if (copy) LinkIntoObjectList(copy, false, &gGeneratedObjects);
      break;
    }
    case kExtractMesh: {
      ObjectHandle mesh = GeneratedMesh();
      ObjectHandle face = polygon;
      if (mesh && PolygonToMeshFace(mesh, &face, nullptr) == 0) {
        if (!InsertObject(face, kInsertLastChild, mesh)) DisposeObjectTree(face);
      }
      break;
    }
    case kExtractRender: {
      ObjectHandle copy = CloneObject(polygon);
      if (!copy) break;
      Transform3DPolygonVertices(copy, gCurrentViewSettings.fViewMatrix);
      if (!Polygon3DToRenderPolygon(copy)) {
        DisposeObjectTree(copy);
        break;
      }
      LinkIntoObjectList(copy, false, &gGeneratedObjects);
      if (ctx.recordReferences) {
        WriteNodeField(copy, kRenderPolygonSourceRefOffset, RefNumberOf(ctx.object));
        WriteNodeField(copy, kRenderPolygonDestRefOffset,
                       RefNumberOf(ctx.destination ? ctx.destination : ctx.object));
      }
      break;
    }
    default:
      break;
  }
}

void ProcessGridsOf(ObjectHandle member, ExtractionContext& ctx) {
  int steps = 0;
  for (ObjectHandle r = GetNodeAuxList(member); r && steps < kMaxListSteps; ++steps) {
    ObjectHandle next = GetNodeNext(r);
    if (GetNodeType(r) == kProfileGridNode) ProcessGridRecord(r, ctx);
    r = next;
  }
}

void ProcessProfileMembers(ObjectHandle first, ExtractionContext& ctx) {
  if (GetNodeType(ctx.object) == kSweepNode &&
      !SetSweepGridParameters(ctx.sweep, ctx.object, ReadDouble(ctx.object, kSweepSegmentAngleOffset)))
    return;
  int steps = 0;
  for (ObjectHandle m = first; m && steps < kMaxListSteps; m = GetNodeNext(m), ++steps) {
    if (IsEndNode(m)) continue;
    // Outside drawing (no redraw context) every shown member takes part.
    const bool drawing = !gRedrawContext || gRedrawContext->IsInMode(kDrawVisibleMode);
    const bool takesPart = ctx.kind == kExtractGridsOnly || (NodeStateHas(m, kNodeVisible) && drawing);
    if (!takesPart || !IsBasic2DShapeType(GetNodeType(m))) continue;
    if (!CarriesGrid(m) && BuildProfileGrids(m, ctx)) ctx.gridsBuilt = true;
    ProcessGridsOf(m, ctx);
  }
}

void ExtractExtrudeGeometry(ObjectHandle h, ExtractionContext& ctx) {
  if (ctx.kind != kExtractDraw && ctx.kind != kExtractGridsOnly && !IsFullRedrawPass()) {
    // Interactive feedback: the projected cube only.
    WorldCube cube;
    TransformMatrix m;
    GetNodeCube(h, cube);
    GetExtrudeTransform(h, m);
    WorldRect r;
    ProjectTransformedCubeToView(r, cube, m, gCurrentViewSettings);
    if (auto frame = MeshServices().frameProjectedRect) frame(r);
    return;
  }
  if (gRedrawContext) gRedrawContext->BeginGroup();
  if (GetNodeType(h) == kMultiExtrudeNode) {
    bool built = false;
    ObjectHandle grid = BuildMultipleExtrudeGrid(h, &built);
    if (built && grid) ctx.gridsBuilt = true;
    if (grid) ProcessGridRecord(grid, ctx);
  } else {
    ProcessProfileMembers(GetNodeFirstChild(h), ctx);
  }
  if (gRedrawContext) gRedrawContext->EndGroup();
  if (ctx.gridsBuilt) CalcContainer3DBounds(h);
}

}  // namespace

// ---------------------------------------------------------------------------

void DeleteGridRecords(ObjectHandle object, bool members) { DeleteGridsAt(object, members, 0); }

bool HasAnyGrid(ObjectHandle object) {
  struct Found {
    bool any = false;
  } found;
  ForEachAttachedGrid(
      object,
      [](ObjectHandle, void* data) {
        static_cast<Found*>(data)->any = true;
        return true;
      },
      &found);
  return found.any;
}

bool BuildProfileGrids(ObjectHandle member, ExtractionContext& ctx) {
  const bool sweep = GetNodeType(ctx.object) == kSweepNode;
  auto segmentation = MeshServices().getConversionSegmentation;
  int16_t count = segmentation ? segmentation() : 16;
  double angleStep = sweep ? ReadDouble(ctx.object, kSweepSegmentAngleOffset) : 90;
  bool forced = false;
  for (int pass = 0; pass < kMaxCoarsening; ++pass) {
    const int memberType = GetNodeType(member);
    ObjectHandle polygons = forced && memberType != kLineNode && memberType != kRectNode
                                ? MakeBoundsPolygon(member)
                                : ConvertToPolygons(member, 0, count);
    bool all = polygons != nullptr;
    for (ObjectHandle p = polygons; p && all; p = GetNodeNext(p)) {
      if (GetNodeType(p) != kPolyNode) {
        all = false;
      } else if (sweep) {
        all = BuildSweepGrid(ctx.sweep.columns, ctx.sweep, p, member, forced);
      } else {
        all = BuildExtrudeGrid(ReadDouble(ctx.object, kExtrudeFirstHeightOffset),
                               ReadDouble(ctx.object, kExtrudeSecondHeightOffset), p, member, forced);
      }
    }
    DeleteObjectList(&polygons);
    if (all) return true;
    DeleteGridRecords(member, true);
    if (forced) return false;
    forced = !AdjustSweepSegmentation(&count, &angleStep);
    if (sweep && !SetSweepGridParameters(ctx.sweep, ctx.object, angleStep)) return false;
  }
  return false;
}

ObjectHandle BuildMultipleExtrudeGrid(ObjectHandle object, bool* built) {
  if (built) *built = false;
  if (GetNodeType(object) != kMultiExtrudeNode) return nullptr;
  int steps = 0;
  for (ObjectHandle r = GetNodeAuxList(object); r && steps < kMaxListSteps; r = GetNodeNext(r), ++steps)
    if (GetNodeType(r) == kProfileGridNode) return r;
  if (built) *built = true;

  auto segmentation = MeshServices().getConversionSegmentation;
  const int16_t count = segmentation ? segmentation() : 16;
  ObjectHandle temporary = nullptr;
  std::vector<std::vector<WorldPt>> profiles;
  bool anyClosed = false;
  int rows = 0;
  steps = 0;
  for (ObjectHandle m = GetNodeFirstChild(object); m && steps < kMaxListSteps; m = GetNodeNext(m), ++steps) {
    if (IsEndNode(m)) continue;
    ObjectHandle polygons = ConvertToPolygons(m, 4, count);
    for (ObjectHandle p = polygons; p; p = GetNodeNext(p)) {
      bool closed = false;
      std::vector<WorldPt> pts = ProfilePointsOf(p, &closed);
      if (pts.empty()) continue;
      anyClosed = anyClosed || closed;
      rows = std::max(rows, int(pts.size()));
      profiles.push_back(std::move(pts));
    }
    if (polygons) {
      ObjectHandle last = GetChainLast(polygons);
      SetNodeNext(last, temporary);
      if (temporary) SetNodePrev(temporary, last);
      temporary = polygons;
    }
  }
  ObjectHandle grid = nullptr;
  const int columns = int(profiles.size());
  const long size = GridByteSize(rows, columns);
  if (columns >= 2 && size >= 0 && size <= kMaxGridBytes) grid = NewGridRecord(rows, columns);
  if (grid) {
    WriteNodeField(grid, kGridFlagsOffset, uint16_t(anyClosed ? (kGridClosed | kGridCapped) : 0));
    const double first = ReadDouble(object, kExtrudeFirstHeightOffset);
    const double second = ReadDouble(object, kExtrudeSecondHeightOffset);
    const double step = -(first - second) / (columns - 1);
    int column = 0;
    for (const auto& pts : profiles)
      FillGridColumnFromProfile(grid, GridProfilePoints{pts.data(), int(pts.size())}, &column, step, first);
    DeleteOwnGrids(object);
    if (!InsertObjectList(grid, kInsertFirstAttached, object)) {
      DisposeObjectTree(grid);
      grid = nullptr;
    }
  }
  DeleteObjectList(&temporary);
  return grid;
}

void ExtractObjectGeometry(ObjectHandle object, ObjectHandle destination, bool anyPlace, int16_t kind, bool highlight,
                           bool recordReferences) {
  if (!object) return;
  if (!anyPlace && !IsVisibleOnScreen(object)) return;
  ExtractionContext ctx;
  ctx.object = object;
  ctx.destination = destination;
  ctx.kind = kind;
  ctx.highlight = highlight;
  ctx.recordReferences = recordReferences;
  const int type = GetNodeType(object);
  if (IsExtrudeType(type)) {
    ExtractExtrudeGeometry(object, ctx);
  } else if (type == kPoly3DNode) {
    ExtractPolygonOrFace(object, ctx);
  } else if (type == kMeshNode) {
    SetUndoOption(kUndoOptionTemporaryCopy);
    ObjectHandle copy = CopyObject(object);
    if (copy && OpenMeshForEdit(copy) == 0) {
      int steps = 0;
      for (ObjectHandle m = GetNodeFirstChild(copy); m && steps < kMaxListSteps; m = GetNodeNext(m), ++steps) {
        if (GetNodeType(m) != kPoly3DNode) continue;
        CalcContainer3DBounds(m);
        CalcObject3DBounds(m);
        ExtractPolygonOrFace(m, ctx);
      }
    }
    if (copy) DisposeObjectTree(copy);
    ClearUndoOption(kUndoOptionTemporaryCopy);
  }
}

void RebuildExtrudeGrids(ObjectHandle object) {
  DeleteGridRecords(object, true);
  ExtractObjectGeometry(object, nullptr, true, kExtractGridsOnly, false, false);
}

void EnsureExtrudeGrids(ObjectHandle object) {
  if (auto drop = MeshServices().dropCachedSurfaceData) drop(object);
  if (!HasAnyGrid(object)) RebuildExtrudeGrids(object);
}
