#include "model/objects/PolylineVertices.h"

#include "foundation/memory/HandleMemory.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/Walkers.h"
#include "model/undo/UndoSystem.h"

#include <cfloat>
#include <cmath>

TPolylineServices& PolylineServices() {
  static TPolylineServices services;
  return services;
}

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int16_t kPathPluginKind = 30;
constexpr int kPointGridNode = 42;

long VertexAt(int index) { return kPolylineVerticesOffset + kPolylineVertexSize * index; }

uint8_t VertexFlags(ObjectHandle p, int i) {
  uint8_t f = 0;
  ReadNodeField(p, VertexAt(i) + 16, &f);
  return f;
}
uint8_t VertexKind(ObjectHandle p, int i) {
  uint8_t k = 0;
  ReadNodeField(p, VertexAt(i) + 17, &k);
  return k;
}
void SetVertexFlagBit(ObjectHandle p, int i, bool set) {
  uint8_t f = VertexFlags(p, i);
  f = set ? uint8_t(f | kPolylineVertexFlag) : uint8_t(f & ~kPolylineVertexFlag);
  WriteNodeField(p, VertexAt(i) + 16, f);
}
WorldPt ReadPoint(ObjectHandle h, long offset) {
  WorldPt p;
  ReadNodeField(h, offset, &p.y);
  ReadNodeField(h, offset + 8, &p.x);
  return p;
}
void WritePoint(ObjectHandle h, long offset, const WorldPt& p) {
  WriteNodeField(h, offset, p.y);
  WriteNodeField(h, offset + 8, p.x);
}

double Distance(const WorldPt& a, const WorldPt& b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool PointsNearlyEqual(const WorldPt& a, const WorldPt& b) {
  return IsNearlyEqual(a.y, b.y) && IsNearlyEqual(a.x, b.x);
}

// Angle of the direction from the marker's base point to its end point, in
// degrees with y upward.
double MarkerAngle(const WorldPt& end, const WorldPt& base) {
  if (base.x == end.x) {
    if (base.y == end.y) return 0;
    return base.y < end.y ? 90 : -90;
  }
  return std::atan2(end.y - base.y, base.x - end.x) * kDegreesPerRadian;
}

// The polygon count of types 5, 8, 21 and 25, cut to what the node holds.
int CountAt90(ObjectHandle h, long recordSize) {
  int16_t count = 0;
  if (!ReadNodeField(h, kPolylineCountOffset, &count) || count < 0) return 0;
  const long room = (GetNodeSize(h) - kPolylineVerticesOffset) / recordSize;
  return count > room ? int(room) : count;
}

}  // namespace

int WrapVertexIndex(int count, int index) {
  if (count <= 0) return 0;
  const int r = index % count;
  return r < 0 ? r + count : r;
}

int FindCornerAtOrBefore(ObjectHandle polyline, int index) {
  const int n = GetPolylineVertexCount(polyline);
  if (index < 0 || index >= n) return 0;
  int i = index;
  for (int step = 0; step < n; ++step) {
    if (VertexKind(polyline, i) == kCornerVertex) return i;
    i = WrapVertexIndex(n, i - 1);
  }
  return index;
}

void SetVertexSpanFlag(ObjectHandle polyline, int index, bool set) {
  const int n = GetPolylineVertexCount(polyline);
  if (n == 0) return;
  const int corner = FindCornerAtOrBefore(polyline, index);
  SetVertexFlagBit(polyline, corner, set);
  for (int step = 1, i = WrapVertexIndex(n, corner + 1); step < n; ++step, i = WrapVertexIndex(n, i + 1)) {
    if (VertexKind(polyline, i) == kCornerVertex) break;
    SetVertexFlagBit(polyline, i, set);
  }
}

void SetLastVertexFlag(ObjectHandle polyline, bool set) {
  const int n = GetPolylineVertexCount(polyline);
  if (n == 0) return;
  SetVertexFlagBit(polyline, n - 1, set);
  if (!set) {
    WriteNodeField(polyline, VertexAt(0) + 17, uint8_t(kCornerVertex));
    WriteNodeField(polyline, VertexAt(n - 1) + 17, uint8_t(kCornerVertex));
  }
}

bool HasCurveVertices(ObjectHandle polyline) {
  const int n = GetPolylineVertexCount(polyline);
  for (int i = 0; i < n; ++i) {
    const uint8_t k = VertexKind(polyline, i);
    if (k == 1 || k == 2) return true;
  }
  for (ObjectHandle a = GetNodeAuxList(polyline); a; a = GetNodeNext(a))
    if (GetNodeType(a) == kPolylineNode && a != polyline) {
      const int m = GetPolylineVertexCount(a);
      for (int i = 0; i < m; ++i) {
        const uint8_t k = VertexKind(a, i);
        if (k == 1 || k == 2) return true;
      }
    }
  return false;
}

bool HasAttachedPolyline(ObjectHandle node) {
  for (ObjectHandle a = GetNodeAuxList(node); a; a = GetNodeNext(a))
    if (GetNodeType(a) == kPolylineNode) return true;
  return false;
}

WorldPt GetVertexPoint(ObjectHandle polyline, int index) {
  if (index < 0 || index >= GetPolylineVertexCount(polyline)) return WorldPt();
  return ReadPoint(polyline, VertexAt(index) + (VertexKind(polyline, index) == 2 ? kPolylineSecondPointOffset : 0));
}

bool IsPolylineClosed(ObjectHandle polyline) {
  const int n = GetPolylineVertexCount(polyline);
  if (n < 1) return false;
  return VertexKind(polyline, 0) != kCornerVertex || VertexKind(polyline, n - 1) != kCornerVertex ||
         (VertexFlags(polyline, n - 1) & kPolylineVertexFlag) != 0;
}

int GetEffectiveVertexKind(ObjectHandle polyline, int index) {
  const int n = GetPolylineVertexCount(polyline);
  if (index < 0 || index >= n) return kCornerVertex;
  if ((index == 0 || index == n - 1) && !IsPolylineClosed(polyline)) return kCornerVertex;
  return VertexKind(polyline, index);
}

void SwapKind2VertexPoints(ObjectHandle polyline) {
  const int n = GetPolylineVertexCount(polyline);
  for (int i = 0; i < n; ++i) {
    if (VertexKind(polyline, i) != 2) continue;
    const WorldPt a = ReadPoint(polyline, VertexAt(i));
    const WorldPt b = ReadPoint(polyline, VertexAt(i) + kPolylineSecondPointOffset);
    WritePoint(polyline, VertexAt(i), b);
    WritePoint(polyline, VertexAt(i) + kPolylineSecondPointOffset, a);
  }
}

bool GetPolylineMarkerGeometry(ObjectHandle polyline, double* startAngle, double* endAngle, WorldPt* startPoint,
                               WorldPt* endPoint, int16_t* firstIndex, int16_t* lastIndex,
                               const TransformMatrix* matrix) {
  const int n = GetPolylineVertexCount(polyline);
  if (n < 1) return false;
  TMarkerRecord begin, end;
  if (auto markers = PolylineServices().getEffectiveMarkers)
    if (!markers(polyline, &begin, &end)) begin = end = TMarkerRecord{};

  WorldPt s = ReadPoint(polyline, VertexAt(0));
  WorldPt e = ReadPoint(polyline, VertexAt(n - 1));
  int first = 0, last = n - 1;
  if (IsPolylineClosed(polyline)) {
    e = s;
    last = 0;
  }
  // Spans before the first marked one and after the last carry no markers.
  for (int i = 0; i < n - 1; ++i) {
    if (VertexFlags(polyline, FindCornerAtOrBefore(polyline, i)) & kPolylineVertexFlag) break;
    s = ReadPoint(polyline, VertexAt(i + 1));
    first = i + 1;
  }
  for (int k = n - 1; k > 0; --k) {
    if (VertexFlags(polyline, FindCornerAtOrBefore(polyline, k)) & kPolylineVertexFlag) break;
    e = ReadPoint(polyline, VertexAt(k));
    last = k;
  }

  const double scale = gCurrentDrawing ? gCurrentDrawing->fLayerScale * gCurrentUnits.fUnitFactor : 1.0;
  const double startDistance = 0.5 * begin.markerSize / 16384.0 * (scale * 25.4);
  const double endDistance = 0.5 * end.markerSize / 16384.0 * (scale * 25.4);
  WorldPt f1 = FindPointAlongPath(polyline, startDistance, false, s);
  WorldPt f2 = FindPointAlongPath(polyline, endDistance, true, e);
  if (matrix) {
    TransformPoint2D(WorldPt(s), *matrix, s);
    TransformPoint2D(WorldPt(e), *matrix, e);
    TransformPoint2D(WorldPt(f1), *matrix, f1);
    TransformPoint2D(WorldPt(f2), *matrix, f2);
  }
  if (startPoint) *startPoint = s;
  if (endPoint) *endPoint = e;
  if (firstIndex) *firstIndex = int16_t(first);
  if (lastIndex) *lastIndex = int16_t(last);
  if (startAngle) *startAngle = MarkerAngle(s, f1);
  if (endAngle) *endAngle = MarkerAngle(e, f2);
  return true;
}

std::vector<WorldPt> PolylinePathPoints(ObjectHandle polyline) {
  std::vector<WorldPt> v;
  auto convert = PolylineServices().convertToPolygon;
  if (!convert || !convert(polyline, v)) {
    v.clear();
    const int n = GetPolylineVertexCount(polyline);
    for (int i = 0; i < n; ++i) v.push_back(ReadPoint(polyline, VertexAt(i)));
  }
  return v;
}

WorldPt FindPointAlongPath(ObjectHandle polyline, double distance, bool fromEnd, const WorldPt& reference) {
  if (GetNodeType(polyline) != kPolylineNode) return WorldPt();
  const std::vector<WorldPt> v = PolylinePathPoints(polyline);
  const int m = int(v.size());
  if (m == 0) return WorldPt();

  double d = 0, length = 0;
  WorldPt p(DBL_MAX, DBL_MAX), q;
  if (!fromEnd) {
    int k = m - 1;
    for (int i = 0; i < m - 1; ++i)
      if (PointsNearlyEqual(v[size_t(i)], reference)) {
        k = i;
        break;
      }
    while (k < m - 1 && d < distance) {
      p = v[size_t(k)];
      q = v[size_t(k + 1)];
      length = Distance(q, p);
      d = Distance(q, reference);
      ++k;
    }
  } else {
    int k = 0;
    if (!PointsNearlyEqual(reference, v[0])) {
      for (int i = m - 1; i >= 1; --i)
        if (PointsNearlyEqual(v[size_t(i)], reference)) {
          k = i;
          break;
        }
    } else {
      // The path ends where it starts: its last segment runs back to V[0].
      p = v[0];
      q = v[size_t(m - 1)];
      length = Distance(p, q);
      d = Distance(q, reference);
      k = m - 1;
    }
    while (k > 0 && d < distance) {
      p = v[size_t(k)];
      q = v[size_t(k - 1)];
      length = Distance(p, q);
      d = Distance(q, reference);
      --k;
    }
  }

  if (IsNearlyEqual(d, distance)) return q;
  if (distance < d && length > 0) {
    const double t = distance - (d - length);
    return WorldPt(p.x + t * (q.x - p.x) / length, p.y + t * (q.y - p.y) / length);
  }
  return WorldPt();
}

int GetObjectVertexCount(ObjectHandle object) {
  switch (GetNodeType(object)) {
    case kPolyNode:
    case kFreehandNode:
      return CountAt90(object, kPolygonPointSize);
    case kPolylineNode:
      return GetPolylineVertexCount(object);
    case kPoly3DNode: {
      int16_t count = 0;
      return ReadNodeField(object, kPolylineCountOffset, &count) && count > 0 ? count : 0;
    }
    case kRoofEdgeNode: {
      int16_t count = 0;
      return ReadNodeField(object, kRoofEdgeCountOffset, &count) && count > 0 ? count : 0;
    }
    case kRoofNode: {
      auto path = PolylineServices().getRoofPath;
      ObjectHandle p = path ? path(object) : nullptr;
      int16_t count = 0;
      return p && p != object && ReadNodeField(p, kRoofEdgeCountOffset, &count) && count > 0 ? count : 0;
    }
    case kPluginObjectNode: {
      int16_t kind = -1;
      auto path = PolylineServices().getPluginPath;
      if (!ReadNodeField(object, kPluginKindOffset, &kind) || kind != kPathPluginKind || !path) return 0;
      ObjectHandle p = path(object);
      if (p == object) return 0;
      int16_t count = 0;
      return ReadNodeField(p, kPolylineCountOffset, &count) && count > 0 ? count : 0;
    }
    default:
      return 0;
  }
}

bool AppendPolygonVertex(ObjectHandle polygon, const WorldPt& point) {
  const int type = GetNodeType(polygon);
  if (type != kPolyNode && type != kFreehandNode) return false;
  int16_t count = 0;
  if (!ReadNodeField(polygon, kPolylineCountOffset, &count) || count < 0 || count == INT16_MAX) return false;
  // The new point goes after the points the count names; a block longer than
  // that keeps its extra bytes behind the new end.
  const long at = kPolylineVerticesOffset + kPolygonPointSize * count;
  const long size = GetNodeSize(polygon);
  if (size < at) return false;  // a count the node does not hold
  if (!ResizeLockedHandle(polygon, size + kPolygonPointSize)) return false;
  WritePoint(polygon, at, point);
  WriteNodeField(polygon, kPolylineCountOffset, int16_t(count + 1));
  return true;
}

void CountVertexKinds(TProfileStatistics& stats, ObjectHandle polyline) {
  const int n = GetPolylineVertexCount(polyline);
  for (int i = 0; i < n; ++i) switch (VertexKind(polyline, i)) {
      case 0: ++stats.corners; break;
      case 1: ++stats.kind1; break;
      case 2: ++stats.kind2; break;
      case 3: ++stats.kind3; break;
      default: break;
    }
}

namespace {

void CollectMembers(TProfileStatistics& stats, ObjectHandle first, int depth) {
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) {
    const int type = GetNodeType(h);
    if (type == kEndNode || type == kPlaceholderNode) continue;
    if (type == kPolyNode || type == kFreehandNode) {
      ++stats.polygons;
      stats.polygonVertices += GetObjectVertexCount(h);
    } else if (type == kPolylineNode) {
      ++stats.polylines;
      CountVertexKinds(stats, h);
      // Polylines nested in it (its holes) count as well.
      for (ObjectHandle a = GetNodeAuxList(h); a && depth < 16; a = GetNodeNext(a))
        if (GetNodeType(a) == kPolylineNode) {
          ++stats.polylines;
          CountVertexKinds(stats, a);
        }
    } else {
      ++stats.others;
    }
  }
}

}  // namespace

void CollectProfileStatistics(TProfileStatistics& stats, ObjectHandle object) {
  const int type = GetNodeType(object);
  if (type != kExtrudeNode && type != kSweepNode) return;
  if (HasChildList(object)) CollectMembers(stats, GetNodeFirstChild(object), 0);
}

int32_t ProfileWeightA(const TProfileStatistics& s) {
  return (s.kind2 + 2 * s.kind3 + s.kind1) * 3 + 5 * s.others + s.polygonVertices + s.corners;
}

int32_t ProfileWeightB(const TProfileStatistics& s) {
  return 5 * s.others + s.polygonVertices + s.corners + s.kind3 + s.kind2 + s.kind1;
}

int HasContainerFlag(ObjectHandle node) {
  NodeRecord* n = NodeOf(node);
  if (!n) return 0;
  if (n->fType < 0) return 0xFF00 | (NodeTypeHasFlag(n->fType & 0x7F, kTypeIsContainer) ? 1 : 0);
  return NodeTypeHasFlag(n->fType, kTypeIsContainer) ? 1 : 0;
}

long KeyedEntryOffset(int index) { return index < 0 ? kKeyedEntriesOffset : kKeyedEntriesOffset + 8L * index; }

int32_t CountObjects(ObjectHandle first, uint16_t options) {
  int32_t count = 0;
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) {
    const int type = GetNodeType(h);
    if (type == kEndNode || type == kPlaceholderNode) continue;
    if ((options & 0x0100) && (type == kWallNode || type == kRoundWallNode)) {
      int inserts = 0;
      if (auto countInserts = PolylineServices().countSelectedWallInserts) {
        inserts = countInserts(h);
      } else {
        for (ObjectHandle c = GetNodeFirstChild(h); c && !IsEndNode(c); c = GetNodeNext(c))
          if (NodeStateHas(c, kNodeSelected)) ++inserts;
      }
      if (inserts > 0) {
        count += inserts;
        continue;
      }
    }
    ++count;
  }
  return count;
}

void DeleteType42AuxNodes(ObjectHandle object, int32_t* counter) {
  std::vector<ObjectHandle> owners{object};
  while (!owners.empty()) {
    ObjectHandle owner = owners.back();
    owners.pop_back();
    for (ObjectHandle a = GetNodeAuxList(owner); a;) {
      ObjectHandle next = GetNodeNext(a);
      if (GetNodeType(a) == kPointGridNode) {
        DeleteObjectEx(&a, false);
        if (counter) *counter += 4;
      }
      a = next;
    }
    if (HasChildList(owner))
      for (ObjectHandle c = GetNodeFirstChild(owner); c; c = GetNodeNext(c)) owners.push_back(c);
  }
}

void CollectSelectedObjects(ObjectHandle first, int32_t* count, bool* hasLocked, bool* samePlane,
                            ObjectHandle* lastSelected) {
  int32_t n = 0;
  bool locked = false, same = true, havePlane = false;
  int32_t plane = 0;
  ObjectHandle last = nullptr;
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) {
    const int type = GetNodeType(h);
    if (type == kEndNode || type == kPlaceholderNode) continue;
    ++n;
    const uint16_t state = GetNodeState(h);
    if (!(state & kNodeSelected)) continue;
    if (state & kNodeLocked)
      locked = true;
    else
      last = h;
    if (NodeTypeHasFlag(type, kTypeHasPlanGraphics)) {
      int32_t p = NodeOf(h)->fPlanarRef;
      if (p == -1) p = 0;
      if (!havePlane) {
        plane = p;
        havePlane = true;
      } else if (p != plane) {
        same = false;
      }
    }
  }
  if (count) *count = n;
  if (hasLocked) *hasLocked = locked;
  if (samePlane) *samePlane = same;
  if (lastSelected) *lastSelected = last;
}

void SetUndoLevels(int levels) {
  const int16_t n = int16_t(levels < 0 ? 0 : levels > kMaxUndoLevels ? kMaxUndoLevels : levels);
  TPolylineServices& s = PolylineServices();
  const int16_t old = s.getUndoLevels ? s.getUndoLevels() : 0;
  if (s.storeUndoLevels) s.storeUndoLevels(n);
  if (n < old && s.trimUndoList) s.trimUndoList();
  if (old > 0 && n == 0) {
    SetUndoOption(0);
  } else if (old == 0 && n > 0) {
    ClearUndoOption(0);
    SetUndoOption(3);
  }
}

unsigned char* GetPaletteRecord(int index) {
  constexpr long kHeader = 58, kRecord = 180;
  if (index > 0 || !gCurrentDrawing) return nullptr;
  ObjectHandle node = nullptr;
  for (ObjectHandle a = GetNodeAuxList(gCurrentDrawing->fDocumentHeader); a; a = GetNodeNext(a))
    if (GetNodeType(a) == kDimStandardsListNode) {
      node = a;
      break;
    }
  const long at = kHeader + kRecord * long(-index);
  if (!NodeWithSize(node, at + kRecord)) return nullptr;
  return reinterpret_cast<unsigned char*>(*node) + at;
}

void SetPaletteNodeMark(ObjectHandle node, bool on) {
  if (GetNodeType(node) == kColorTableNode) NodeOf(node)->fClass = on ? 255 : 0;
}

bool IsPaletteNodeMarked(ObjectHandle node) {
  return GetNodeType(node) == kColorTableNode && NodeOf(node)->fClass == 255;
}

void SetOrderSlot(uint8_t order[4], int slot, int value) {
  if (!order || slot < 1 || slot > 4 || value < 1 || value > 4) return;
  const uint8_t old = order[slot - 1];
  for (int i = 0; i < 4; ++i)
    if (order[i] == value) order[i] = old;
  order[slot - 1] = uint8_t(value);
}

int16_t SetCurveField332(ObjectHandle node, int16_t value) {
  if (value >= 0) WriteNodeField(node, 332, value);
  return value;
}

int16_t SetCurveField334(ObjectHandle node, int16_t value) {
  if (value >= 0) WriteNodeField(node, 334, value);
  return value;
}

bool IsInWall(ObjectHandle object) {
  const int type = GetNodeType(GetParentObject(object));
  return type == kWallNode || type == kRoundWallNode;
}
