#include "model/mesh/ProfileGrids.h"

#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "foundation/memory/HandleMemory.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/geometry/ViewProjection.h"
#include "model/mesh/MeshFaces.h"
#include "model/mesh/MeshServices.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"
#include "modeling/kernel/PolygonPlane.h"
#include "modeling/primitives/SineTable.h"

#include <cmath>
#include <cstring>
#include <vector>

uint8_t gShowAllGridEdges = 0;

namespace {

constexpr int kMaxNesting = 256;
constexpr int kMaxListSteps = 1 << 22;

long PointOffset(const GridShape& s, int row, int column) {
  return kGridPointsOffset + (long(row) * s.columns + column) * kGridPointSize;
}

// The points of a 2D polygon (type 5) as stored: y first, then x.
int PolygonPoints(ObjectHandle polygon, std::vector<WorldPt>& out) {
  out.clear();
  int16_t n = 0;
  if (GetNodeType(polygon) != kPolyNode || !ReadNodeField(polygon, kPolygonCountOffset, &n) || n <= 0) return 0;
  const long room = (GetNodeSize(polygon) - kPolygonVerticesOffset) / kPolygonVertexSize;
  const int count = room <= 0 ? 0 : int(std::min<long>(n, room));
  out.resize(size_t(count));
  for (int i = 0; i < count; ++i)
    ReadNodeField(polygon, kPolygonVerticesOffset + long(i) * kPolygonVertexSize, &out[size_t(i)]);
  return count;
}

bool PolygonClosed(ObjectHandle polygon) {
  uint16_t flags = 0;
  ReadNodeField(polygon, kPolygonFlagsOffset, &flags);
  return (flags & 0x0100) != 0;
}

void SetGridHeader(ObjectHandle grid, int rows, int columns, uint16_t flags) {
  WriteNodeField(grid, kGridFlagsOffset, flags);
  WriteNodeField(grid, kGridRowsOffset, int16_t(rows));
  WriteNodeField(grid, kGridColumnsOffset, int16_t(columns));
}

double ReadDouble(ObjectHandle h, long offset) {
  double v = 0;
  ReadNodeField(h, offset, &v);
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Records

long GridByteSize(long rows, long columns) {
  if (rows < 0 || columns < 0 || rows > 32767 || columns > 32767) return -1;
  return kGridPointsOffset + rows * columns * kGridPointSize;
}

bool GetGridShape(ObjectHandle grid, GridShape& shape) {
  shape = GridShape();
  if (GetNodeType(grid) != kProfileGridNode) return false;
  int16_t rows = 0, columns = 0;
  uint16_t flags = 0;
  if (!ReadNodeField(grid, kGridFlagsOffset, &flags) || !ReadNodeField(grid, kGridRowsOffset, &rows) ||
      !ReadNodeField(grid, kGridColumnsOffset, &columns))
    return false;
  if (rows <= 0 || columns <= 0) return false;
  // A damaged count that claims more points than the record holds is refused.
  if (GridByteSize(rows, columns) > GetNodeSize(grid)) return false;
  shape.rows = rows;
  shape.columns = columns;
  shape.flags = flags;
  return true;
}

bool GetGridPoint(ObjectHandle grid, int row, int column, WorldPt3& out) {
  GridShape s;
  if (!GetGridShape(grid, s) || row < 0 || column < 0 || row >= s.rows || column >= s.columns) return false;
  return ReadNodeField(grid, PointOffset(s, row, column), &out);
}

bool SetGridPoint(ObjectHandle grid, int row, int column, const WorldPt3& p) {
  GridShape s;
  if (!GetGridShape(grid, s) || row < 0 || column < 0 || row >= s.rows || column >= s.columns) return false;
  return WriteNodeField(grid, PointOffset(s, row, column), p);
}

ObjectHandle NewGridRecord(int rows, int columns) {
  const long size = GridByteSize(rows, columns);
  if (size < 0) return nullptr;
  ObjectHandle grid = nullptr;
  NewObjectNode(size, kProfileGridNode, false, &grid);
  if (!grid) return nullptr;
  SetGridHeader(grid, rows, columns, 0);
  return grid;
}

// ---------------------------------------------------------------------------
// Sweep parameters and builders

bool IsBasic2DShapeType(int type) {
  switch (type) {
    case 2: case 3: case 4: case 5: case 6: case 8: case 13: case 21:
      return true;
    default:
      return false;
  }
}

namespace {

void RecalcListBounds(ObjectHandle list) {
  auto recalc = MeshServices().recalcObjectBounds;
  if (!recalc) return;
  int steps = 0;
  for (ObjectHandle h = list; h && steps < kMaxListSteps; h = GetNodeNext(h), ++steps) {
    if (IsEndNode(h)) continue;
    SetObjectBounds(h, WorldRect(), false);
    recalc(h);
  }
}

// The bounds a profile object contributes: its planar quad's bounds while
// its plane needs the projection, else its stored bounds.
bool ProfileObjectBounds(ObjectHandle h, WorldRect& out) {
  if (ObjectNeedsPlanarProjection(h)) {
    WorldQuad quad;
    auto get = MeshServices().getObjectPlanarQuad;
    if (get && get(h, quad) && !quad.IsEmpty()) {
      GetQuadBounds(quad, out);
      return true;
    }
  }
  return ReadNodeField(h, offsetof(NodeRecord, fBounds), &out);
}

}  // namespace

bool GetProfileBounds(ObjectHandle list, WorldRect& rect, double& offset) {
  rect.SetEmpty();
  bool any = false;
  bool locus = false;
  const bool planRotation = IsPlanRotationActive();
  {
    TViewMatrixSaver saver;
    if (planRotation) {
      InitIdentityTransform(gCurrentViewSettings.fViewMatrix);
      RecalcListBounds(list);
    }
    int steps = 0;
    for (ObjectHandle h = list; h && steps < kMaxListSteps; h = GetNodeNext(h), ++steps) {
      const int type = GetNodeType(h);
      if (type == kLocusNode) {
        WorldPt p;
        if (ReadNodeField(h, kLocusPointOffset, &p)) {
          offset = p.x;
          locus = true;
        }
        continue;
      }
      if (!IsBasic2DShapeType(type) && type != kGroupNode) continue;
      WorldRect r;
      if (!ProfileObjectBounds(h, r)) continue;
      if (!any) rect = r;
      else rect.Unite(r);
      any = true;
    }
  }
  if (!locus && !rect.IsEmpty()) offset = rect.left;
  // Objects of the container being edited are shown with the plan rotation:
  // their bounds are brought back to the rotated view.
  if (planRotation && gCurrentDrawing && gCurrentDrawing->fEditedContainer &&
      GetNodeOwner(list) == gCurrentDrawing->fEditedContainer)
    RecalcListBounds(list);
  return any;
}

bool SetSweepGridParameters(SweepGridParams& params, ObjectHandle sweep, double angleStep) {
  params.angleStep = angleStep;
  params.stepValue = angleStep;
  params.currentRise = 0;
  double arc = std::fabs(ReadDouble(sweep, kSweepArcAngleOffset));
  const double pitch = ReadDouble(sweep, kSweepPitchOffset);
  params.totalRise = std::copysign(arc * pitch / 360.0, angleStep);
  if (!(std::fabs(angleStep) > 0)) return false;
  const double steps = std::fabs(arc / angleStep);
  if (!(steps >= 0 && steps <= 3600)) return false;
  params.columns = RoundToLong(steps + 1.5 - 2.220446e-12);
  if (angleStep < 0) arc = -arc;
  params.arcAngle = arc;
  params.startAngle = ReadDouble(sweep, kSweepStartAngleOffset);
  params.zOffset = ReadDouble(sweep, kSweepAxialOffsetOffset);
  WorldRect bounds;
  double axis = 0;
  const bool found = GetProfileBounds(GetNodeFirstChild(sweep), bounds, axis);
  params.axisOffset = axis;
  return found;
}

namespace {

bool AttachGrid(ObjectHandle grid, ObjectHandle owner) {
  if (InsertObjectList(grid, kInsertFirstAttached, owner)) return true;
  DisposeObjectTree(grid);
  return false;
}

}  // namespace

bool BuildSweepGrid(int32_t columns, const SweepGridParams& params, ObjectHandle profile, ObjectHandle owner,
                    bool force) {
  std::vector<WorldPt> points;
  const int rows = PolygonPoints(profile, points);
  if (rows <= 0 || columns <= 0 || !owner) return false;
  const long size = GridByteSize(rows, columns);
  if (size < 0 || (size > kMaxGridBytes && !force)) return false;
  ObjectHandle grid = NewGridRecord(rows, columns);
  if (!grid) return false;
  uint16_t flags = 0;
  if (PolygonClosed(profile)) flags |= kGridClosed;
  if (std::fabs(params.arcAngle) < 360.0 || params.totalRise != 0) flags |= kGridCapped;
  WriteNodeField(grid, kGridFlagsOffset, flags);
  GridShape s;
  GetGridShape(grid, s);
  for (int i = 0; i < columns; ++i) {
    double a = i * params.angleStep + params.startAngle;
    double rise = 0;
    if (params.totalRise != 0 && params.arcAngle != 0) rise = params.totalRise * (i * params.angleStep / params.arcAngle);
    if (i == columns - 1) {
      a = params.arcAngle + params.startAngle;
      rise = params.totalRise;
    }
    const double sine = SineDegrees(a);
    const double cosine = SineDegrees(a + 90.0);
    for (int r = 0; r < rows; ++r) {
      const WorldPt& v = points[size_t(r)];
      const double d = v.x - params.axisOffset;
      WriteNodeField(grid, PointOffset(s, r, i),
                     WorldPt3(params.axisOffset + sine * d, v.y + rise, params.zOffset + cosine * d));
    }
  }
  return AttachGrid(grid, owner);
}

bool BuildExtrudeGrid(double firstHeight, double secondHeight, ObjectHandle profile, ObjectHandle owner, bool force) {
  std::vector<WorldPt> points;
  const int rows = PolygonPoints(profile, points);
  if (rows <= 0 || !owner) return false;
  const long size = GridByteSize(rows, 2);
  if (size < 0 || (size > kMaxGridBytes && !force)) return false;
  ObjectHandle grid = NewGridRecord(rows, 2);
  if (!grid) return false;
  const bool closed = PolygonClosed(profile) && rows > 2;
  WriteNodeField(grid, kGridFlagsOffset, uint16_t(closed ? (kGridClosed | kGridCapped) : 0));
  GridShape s;
  GetGridShape(grid, s);
  for (int r = 0; r < rows; ++r) {
    const WorldPt& v = points[size_t(r)];
    WriteNodeField(grid, PointOffset(s, r, 0), WorldPt3(v.x, v.y, firstHeight));
    WriteNodeField(grid, PointOffset(s, r, 1), WorldPt3(v.x, v.y, secondHeight));
  }
  return AttachGrid(grid, owner);
}

void FillGridColumnFromProfile(ObjectHandle grid, const GridProfilePoints& profile, int* columnCounter, double step,
                               double base) {
  GridShape s;
  if (!columnCounter || !GetGridShape(grid, s) || !profile.points || profile.count <= 0) return;
  const int column = *columnCounter;
  ++*columnCounter;
  if (column < 0 || column >= s.columns) return;
  const int q = s.rows / profile.count;
  const int m = s.rows % profile.count;
  int row = 0;
  const double z = column * step + base;
  for (int k = 0; k < profile.count && row < s.rows; ++k) {
    const int repeat = q + (k < m ? 1 : 0);
    for (int j = 0; j < repeat && row < s.rows; ++j, ++row) {
      const WorldPt& p = profile.points[k];
      WriteNodeField(grid, PointOffset(s, row, column), WorldPt3(p.x, p.y, z));
    }
  }
}

ObjectHandle MakeBoundsPolygon(ObjectHandle object) {
  ObjectHandle polygon = nullptr;
  CreatePolygonObject(&polygon, 4, false, false, false, kActiveClass);
  if (!polygon) return nullptr;
  WriteNodeField(polygon, kPolygonCountOffset, int16_t(4));
  uint16_t flags = 0;
  ReadNodeField(polygon, kPolygonFlagsOffset, &flags);
  WriteNodeField(polygon, kPolygonFlagsOffset, uint16_t(flags | 0x0100));
  WorldRect r;
  WorldPt corners[4] = {WorldPt(0, 0), WorldPt(0, 0), WorldPt(0, 0), WorldPt(0, 0)};
  if (ReadNodeField(object, offsetof(NodeRecord, fBounds), &r) && !r.IsEmpty()) {
    corners[0].Set(r.left, r.top);
    corners[1].Set(r.right, r.top);
    corners[2].Set(r.right, r.bottom);
    corners[3].Set(r.left, r.bottom);
  }
  for (int i = 0; i < 4; ++i) WriteNodeField(polygon, kPolygonVerticesOffset + i * kPolygonVertexSize, corners[i]);
  return polygon;
}

namespace {

void HalveSegmentCount(int16_t* count) {
  if (*count >= 5) *count = int16_t(*count / 2);
}

void RoundUpAngleStep(double* step) {
  static const double kSteps[] = {2, 4, 8, 15, 30, 60, 90};
  if (*step >= 90) return;
  for (double s : kSteps)
    if (*step < s) {
      *step = s;
      return;
    }
}

}  // namespace

bool AdjustSweepSegmentation(int16_t* count, double* angleStep) {
  if (!count || !angleStep) return false;
  const double sign = *angleStep < 0 ? -1.0 : 1.0;
  double step = std::fabs(*angleStep);
  int16_t n = *count;
  if (n >= 512) n = 512;
  else if (n >= 128) n = 128;
  else if (n >= 64) n = 64;
  else if (n >= 16) n = 16;
  struct Row {
    int16_t count;
    double limit;
  };
  static const Row kRows[] = {{4, 90}, {8, 60}, {16, 30}, {32, 15}, {64, 8}, {128, 4}, {256, 2}, {512, -1}};
  bool answer = true;
  for (const Row& row : kRows) {
    if (row.count != n) continue;
    if (step < row.limit) RoundUpAngleStep(&step);
    else if (n == 4) answer = false;
    else HalveSegmentCount(&n);
    break;
  }
  if (!answer) return false;
  *count = n;
  *angleStep = sign * step;
  return true;
}

// ---------------------------------------------------------------------------
// Walkers

ObjectHandle TransformedGridCopy(const TransformMatrix& m, ObjectHandle grid) {
  GridShape s;
  if (!GetGridShape(grid, s)) return nullptr;
  Handle copy = grid;
  DuplicateHandleInPlace(&copy);
  if (!copy || copy == grid) return nullptr;
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.columns; ++c) {
      WorldPt3 p;
      ReadNodeField(copy, PointOffset(s, r, c), &p);
      TransformPoint(p, m, p);
      WriteNodeField(copy, PointOffset(s, r, c), p);
    }
  return copy;
}

bool ForEachGridPoint(ObjectHandle grid, GridPointConsumer consumer, void* data) {
  GridShape s;
  if (!consumer || !GetGridShape(grid, s)) return false;
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.columns; ++c) {
      WorldPt3 p;
      ReadNodeField(grid, PointOffset(s, r, c), &p);
      if (consumer(p, data)) return true;
    }
  return false;
}

bool ForEachGridEdge(ObjectHandle grid, GridSegmentConsumer consumer, void* data) {
  GridShape s;
  if (!consumer || !GetGridShape(grid, s)) return false;
  auto point = [&](int r, int c) {
    WorldPt3 p;
    ReadNodeField(grid, PointOffset(s, r, c), &p);
    return p;
  };
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c + 1 < s.columns; ++c)
      if (consumer(point(r, c), point(r, c + 1), data)) return true;
  for (int c = 0; c < s.columns; ++c)
    for (int r = 0; r + 1 < s.rows; ++r)
      if (consumer(point(r, c), point(r + 1, c), data)) return true;
  if (s.flags & kGridClosed)
    for (int c = 0; c < s.columns; ++c)
      if (consumer(point(s.rows - 1, c), point(0, c), data)) return true;
  return false;
}

bool ForEachProjectedGridEdge(const TransformMatrix& m, ObjectHandle grid, Grid2DSegmentConsumer consumer,
                              void* data) {
  ObjectHandle copy = TransformedGridCopy(m, grid);
  if (!copy) return false;
  TProjectSegmentForward forward{consumer, data};
  const bool stopped = ForEachGridEdge(
      copy, [](const WorldPt3& a, const WorldPt3& b, void* f) { return ProjectSegmentCallback(a, b, f); }, &forward);
  DisposeHandleAndClear(&copy);
  return stopped;
}

namespace {

struct FaceEmitter {
  const GridFaceConsumers& consumers;
  ObjectHandle grid;
  GridShape shape;

  WorldPt3 Point(int r, int c) const {
    WorldPt3 p;
    ReadNodeField(grid, PointOffset(shape, r, c), &p);
    return p;
  }
  bool Begin(int n, bool visible) { return consumers.begin && consumers.begin(n, visible, consumers.data); }
  bool Vertex(const WorldPt3& p, bool edge) { return consumers.vertex && consumers.vertex(p, edge, consumers.data); }
  bool End() { return consumers.end && consumers.end(consumers.data); }

  bool Triangle(const WorldPt3& a, const WorldPt3& b, const WorldPt3& c, bool hidden) {
    return Begin(3, true) || Vertex(a, true) || Vertex(b, true) || Vertex(c, hidden) || End();
  }

  // One cell: A = (r, c), B = (r, c + 1), C = (r + 1, c + 1), D = (r + 1, c).
  bool Quad(const WorldPt3& A, const WorldPt3& B, const WorldPt3& C, const WorldPt3& D, bool hidden) {
    auto same = [](const WorldPt3& p, const WorldPt3& q) { return WorldPt3::IsNearlyEqual(p, q); };
    if (same(A, B)) return Triangle(A, C, D, hidden);
    if (same(B, C)) return Triangle(A, B, D, hidden);
    if (same(C, D) || same(A, D)) return Triangle(A, B, C, hidden);
    const WorldPt3 corners[4] = {A, B, C, D};
    WorldPt3 normal, point;
    if (GetPolygonPlane(corners, 4, normal, point))
      return Begin(4, true) || Vertex(A, true) || Vertex(B, true) || Vertex(C, hidden) || Vertex(D, hidden) || End();
    // A twisted cell: two triangles split along the shorter diagonal.
    if ((D - B).Length() < (C - A).Length())
      return Triangle(A, B, D, true) || Triangle(B, C, D, true);
    return Triangle(A, B, C, true) || Triangle(A, C, D, true);
  }

  bool Cap(int column) {
    if (shape.rows < 3) return false;
    if (Begin(shape.rows, true)) return true;
    for (int r = 0; r < shape.rows; ++r)
      if (Vertex(Point(r, column), true)) return true;
    return End();
  }
};

}  // namespace

int ForEachGridFace(const GridFaceConsumers& consumers, ObjectHandle grid) {
  FaceEmitter e{consumers, grid, {}};
  if (!GetGridShape(grid, e.shape)) return 1;
  const GridShape& s = e.shape;
  const bool closed = (s.flags & kGridClosed) != 0;
  for (int r = 0; r + 1 < s.rows; ++r) {
    const bool hidden = gShowAllGridEdges != 0 || (r + 1 == s.rows - 1 && !closed);
    for (int c = 0; c + 1 < s.columns; ++c)
      if (e.Quad(e.Point(r, c), e.Point(r, c + 1), e.Point(r + 1, c + 1), e.Point(r + 1, c), hidden)) return 0;
  }
  if (closed && s.rows > 1) {
    const int last = s.rows - 1;
    for (int c = 0; c + 1 < s.columns; ++c)
      if (e.Quad(e.Point(last, c), e.Point(last, c + 1), e.Point(0, c + 1), e.Point(0, c), gShowAllGridEdges != 0))
        return 0;
  }
  if (s.flags & kGridCapped) {
    if (e.Cap(0) || e.Cap(s.columns - 1)) return 0;
  }
  return 1;
}

namespace {

bool GridsOf(ObjectHandle object, GridRecordConsumer consumer, void* data, int depth) {
  if (depth > kMaxNesting) return false;
  int steps = 0;
  for (ObjectHandle r = GetNodeAuxList(object); r && steps < kMaxListSteps; r = GetNodeNext(r), ++steps)
    if (GetNodeType(r) == kProfileGridNode && consumer(r, data)) return true;
  if (!HasChildList(object)) return false;
  steps = 0;
  for (ObjectHandle m = GetNodeFirstChild(object); m && steps < kMaxListSteps; m = GetNodeNext(m), ++steps)
    if (!IsEndNode(m) && GridsOf(m, consumer, data, depth + 1)) return true;
  return false;
}

}  // namespace

bool ForEachAttachedGrid(ObjectHandle object, GridRecordConsumer consumer, void* data) {
  if (!consumer || !object) return false;
  return GridsOf(object, consumer, data, 0);
}

bool ForEachMeshFaceMember(ObjectHandle mesh, MeshFaceConsumer consumer, void* data) {
  if (!consumer || !HasChildList(mesh)) return false;
  int steps = 0;
  for (ObjectHandle m = GetNodeFirstChild(mesh); m && steps < kMaxListSteps; ++steps) {
    ObjectHandle next = GetNodeNext(m);
    if (GetNodeType(m) == kMeshFaceNode && consumer(m, mesh, data)) return true;
    m = next;
  }
  return false;
}

bool ForEachMeshVertex(GridPointConsumer consumer, ObjectHandle mesh, bool all, void* data) {
  if (!consumer) return false;
  const int n = GetMeshVertexCount(mesh);
  for (int i = 1; i <= n; ++i) {
    WorldPt3 p;
    uint16_t flags = 0;
    if (!GetMeshVertex(mesh, i, p, &flags)) break;
    if (!all && !(flags & kMeshVertexJoinedFlag)) continue;
    if (consumer(p, data)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Face consumers into objects

GridFaceConsumers MeshFaceConsumers(MeshFaceSink& sink) {
  GridFaceConsumers c;
  c.data = &sink;
  c.begin = [](int n, bool visible, void* data) {
    auto* s = static_cast<MeshFaceSink*>(data);
    CreateMeshFace(s->mesh, &s->face);
    if (!s->face) return true;
    uint16_t flags = 0;
    ReadNodeField(s->face, kFaceFlagsOffset, &flags);
    flags = visible ? uint16_t(flags | kFaceVisibleFlag) : uint16_t(flags & ~kFaceVisibleFlag);
    WriteNodeField(s->face, kFaceFlagsOffset, flags);
    // Room for the corners up front; the count grows as they are added.
    return n < 0 || !ResizeObjectNode(s->face, kFaceHeaderSize + 2L * n);
  };
  c.vertex = [](const WorldPt3& p, bool, void* data) {
    auto* s = static_cast<MeshFaceSink*>(data);
    return AddFaceVertex(s->mesh, p, s->face) != 0;
  };
  c.end = [](void* data) {
    auto* s = static_cast<MeshFaceSink*>(data);
    UpdateMeshFaceBounds(s->mesh, s->face);
    return false;
  };
  return c;
}

ObjectHandle CreateRenderPolygon(int cornerCount) {
  if (cornerCount < 0 || cornerCount > 32767) return nullptr;
  ObjectHandle h = nullptr;
  NewObjectNode(kRenderPolygonVerticesOffset + long(cornerCount) * kRenderPolygonVertexSize, kRenderPolygonNode,
                false, &h);
  if (!h) return nullptr;
  WriteNodeField(h, kFaceCountOffset, int16_t(0));
  if (auto fill = MeshServices().fillRenderPolygonResources) fill(h);
  return h;
}

GridFaceConsumers RenderPolygonConsumers(RenderPolygonSink& sink) {
  GridFaceConsumers c;
  c.data = &sink;
  c.begin = [](int n, bool, void* data) {
    auto* s = static_cast<RenderPolygonSink*>(data);
    s->current = CreateRenderPolygon(n);
    if (!s->current) return true;
    if (s->list) LinkIntoObjectList(s->current, true, s->list);
    if (auto copy = MeshServices().copyAttributesAndRecords) copy(s->source, s->current);
    else CopyNodeAttributes(s->source, s->current);
    WriteNodeField(s->current, kRenderPolygonSourceRefOffset, s->sourceRef);
    WriteNodeField(s->current, kRenderPolygonDestRefOffset, s->destRef);
    return false;
  };
  c.vertex = [](const WorldPt3& p, bool edge, void* data) {
    auto* s = static_cast<RenderPolygonSink*>(data);
    int16_t n = 0;
    ReadNodeField(s->current, kFaceCountOffset, &n);
    const long offset = kRenderPolygonVerticesOffset + long(n) * kRenderPolygonVertexSize;
    if (!WriteNodeField(s->current, offset, p)) return true;
    const uint8_t visible = edge && GetEffectiveLineWeight(s->current) != 0 ? 1 : 0;
    WriteNodeField(s->current, offset + 24, visible);
    WriteNodeField(s->current, kFaceCountOffset, int16_t(n + 1));
    return false;
  };
  c.end = [](void* data) {
    auto* s = static_cast<RenderPolygonSink*>(data);
    if (auto reg = MeshServices().registerRenderPolygon) reg(s->current);
    s->current = nullptr;
    return false;
  };
  return c;
}
