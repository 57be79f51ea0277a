#include "modeling/segmentation/PolylineNodes.h"

#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlanarMapping.h"
#include "foundation/memory/HandleMemory.h"
#include "host/toolbox/MemoryManager.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/objects/ArcPolyline.h"

double gDefaultFilletRadius = 0;

namespace {

int16_t StoredCount(ObjectHandle polyline) {
  int16_t count = 0;
  ReadNodeField(polyline, kPolylineCountOffset, &count);
  return count;
}

// A point of the plane of new objects as seen in the view plane: projected
// when that plane needs it, else turned by the plan rotation.
WorldPt SeenInView(const WorldPt& point) {
  int32_t ref = 0;
  GetPlanarRefForNewObject(nullptr, &ref);
  WorldPt seen = point;
  if (ref == 0 || !PlanarPointToScreenPoint(ref, seen)) PlanRotationTransformPoint(seen);
  return seen;
}

}  // namespace

bool SetPolylineVertex(ObjectHandle polyline, int index, const WorldPt& point, uint8_t kind, bool visible) {
  if (GetNodeType(polyline) != kPolylineNode || index < 0 || index >= StoredCount(polyline)) return false;
  const long at = kPolylineVerticesOffset + long(index) * kPolylineVertexSize;
  if (!NodeWithSize(polyline, at + kPolylineVertexSize)) return false;
  WriteNodeField(polyline, at, point);
  WriteNodeField(polyline, at + 16, uint8_t(visible ? kPolylineVertexFlag : 0));
  WriteNodeField(polyline, at + 17, kind);
  WriteNodeField(polyline, at + kPolylineVertexRadiusOffset, gDefaultFilletRadius);
  return true;
}

bool AddPolylineVertex(ObjectHandle polyline, const WorldPt& point, uint8_t kind, bool visible) {
  if (GetNodeType(polyline) != kPolylineNode) return false;
  const int16_t count = StoredCount(polyline);
  if (count < 0 || count >= kMaxAddedPolylineVertices) return false;
  if (!ResizeLockedHandle(polyline, kPolylineVerticesOffset + (long(count) + 1) * kPolylineVertexSize)) return false;
  // The new record starts zeroed, so that no stale bytes reach a document.
  const uint8_t zeros[kPolylineVertexSize] = {};
  WriteNodeField(polyline, kPolylineVerticesOffset + long(count) * kPolylineVertexSize, zeros);
  WriteNodeField(polyline, kPolylineCountOffset, int16_t(count + 1));
  SetPolylineVertex(polyline, count, point, kind, visible);
  // The stored bounds are already in the view plane: only the new point is
  // mapped there, so that earlier vertices are not mapped a second time.
  WorldRect bounds;
  GetNodeBounds(polyline, &bounds);
  bounds.UniteWithPoint(SeenInView(point));
  SetObjectBounds(polyline, bounds, true);
  return true;
}
