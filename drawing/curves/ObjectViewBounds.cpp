#include "drawing/curves/ObjectViewBounds.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/ViewCubes.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/TypedCreators.h"

#include <algorithm>
#include <cstring>

namespace {

// Vertex records the node's block really holds, at most the stored count.
int VertexCount(ObjectHandle object, long countOffset, long firstOffset, long recordSize) {
  int16_t count = 0;
  if (!ReadNodeField(object, countOffset, &count) || count <= 0) return 0;
  const long room = (GetNodeSize(object) - firstOffset) / recordSize;
  return int(std::min<long>(count, std::max<long>(room, 0)));
}

void MapPoint(ObjectHandle object, bool throughPlane, bool planRotation, WorldPt& p) {
  const int32_t ref = NodeOf(object)->fPlanarRef;
  if (throughPlane && ref != 0 && PlanarPointToScreenPoint(ref, p)) return;
  if (planRotation) PlanRotationTransformPoint(p);
}

bool VertexBounds(ObjectHandle object, long countOffset, long firstOffset, long recordSize, bool throughPlane,
                  bool planRotation, bool store, WorldRect& out) {
  out.SetEmpty();
  const int count = VertexCount(object, countOffset, firstOffset, recordSize);
  // The count is cut to the records the block holds, so one checked look
  // covers every vertex.
  const char* records = count > 0 ? reinterpret_cast<const char*>(
                                        NodeWithSize(object, firstOffset + long(count) * recordSize))
                                  : nullptr;
  for (int i = 0; records && i < count; ++i) {
    WorldPt p;
    std::memcpy(&p, records + firstOffset + long(i) * recordSize, sizeof p);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    MapPoint(object, throughPlane, planRotation, p);
    out.UniteWithPoint(p);
  }
  if (out.IsEmpty()) return false;
  if (store) StoreNodeBounds(object, out);
  return true;
}

}  // namespace

void ObjectPointToView(ObjectHandle object, WorldPt& p) {
  if (!NodeOf(object)) return;
  MapPoint(object, true, true, p);
}

bool GetPolyObjectBounds(ObjectHandle object, bool throughPlane, bool planRotation, bool store, WorldRect& out) {
  const int type = GetNodeType(object);
  if (type != kPolyNode && type != kFreehandNode) {
    out.SetEmpty();
    return false;
  }
  return VertexBounds(object, kPolygonCountOffset, kPolygonVerticesOffset, kPolygonVertexSize, throughPlane,
                      planRotation, store, out);
}

bool GetPolylineVertexBounds(ObjectHandle object, bool throughPlane, bool planRotation, bool store,
                             WorldRect& out) {
  if (!NodeOf(object)) {
    out.SetEmpty();
    return false;
  }
  return VertexBounds(object, kPolylineCountOffset, kPolylineVerticesOffset, kPolylineVertexSize, throughPlane,
                      planRotation, store, out);
}

bool GetArcViewBounds(ObjectHandle arc, WorldRect& out) {
  const WorldRect extent = GetArcObjectBounds(arc, true);
  out.SetEmpty();
  if (extent.IsEmpty()) return false;
  const NodeRecord* n = NodeOf(arc);
  if (n->fPlanarRef == 0 && !IsPlanRotationActive()) {
    out = extent;
    return true;
  }
  WorldPt corners[4] = {extent.TopLeft(), extent.GetCornerPoint(), extent.BotLeft(), extent.BotRight()};
  for (WorldPt& p : corners) {
    MapPoint(arc, true, true, p);
    out.UniteWithPoint(p);
  }
  return true;
}

bool GetObjectViewBounds(ObjectHandle object, WorldRect& out) {
  out.SetEmpty();
  // One checked look at the node serves the common case of a stored
  // rectangle; the small node kinds are read field by field.
  const NodeRecord* full = NodeWithSize(object, offsetof(NodeRecord, fFirstChild));
  const int type = full ? full->fType : GetNodeType(object);
  switch (type) {
    case kLineNode: {
      WorldPt a, b;
      if (!ReadNodeField(object, kLineStartOffset, &a) || !ReadNodeField(object, kLineEndOffset, &b)) return false;
      MapPoint(object, true, true, a);
      MapPoint(object, true, true, b);
      out.SetCorners(a, b);
      return true;
    }
    case kArcNode:
      return GetArcViewBounds(object, out);
    case kLocusNode: {
      WorldPt p;
      if (!ReadNodeField(object, kLocusPointOffset, &p)) return false;
      MapPoint(object, true, true, p);
      out.SetCorners(p, p);
      return true;
    }
    case kLocus3DNode: {
      WorldPt3 p;
      WorldPt q;
      if (!ReadNodeField(object, kLocus3DPointOffset, &p) || !ProjectPoint3DToView(p, q)) return false;
      out.SetCorners(q, q);
      return true;
    }
    default:
      break;
  }
  if (!full || !NodeTypeHasFlag(type, kTypeHas2DBounds)) return false;
  WorldRect stored;
  std::memcpy(&stored, full->fBounds, sizeof stored);
  if (stored.IsEmpty()) return false;
  out = stored;
  return true;
}

bool GetObjectExtraViewBounds(ObjectHandle object, WorldRect& first, WorldRect& second) {
  (void)object;
  first.SetEmpty();
  second.SetEmpty();
  return false;
}
