#include "drawing/engine/ViewCubes.h"

#include "drawing/engine/LayerViewServices.h"
#include "model/geometry/ViewProjection.h"
#include "model/objects/CurrentDrawing.h"

#include <cfloat>

namespace {

constexpr int kMaxOwnerClimb = 4096;

}  // namespace

void GetBoxCorners(const TransformMatrix& m, const WorldCube& cube, WorldPt3 out[8]) {
  for (int i = 0; i < 8; ++i) {
    const WorldPt3 p((i & 1) ? cube.high.x : cube.low.x, (i & 2) ? cube.high.y : cube.low.y,
                     (i & 4) ? cube.high.z : cube.low.z);
    ApplyMatrixToWorldPt3(p, m, out[i]);
  }
}

void TransformWorldCube(WorldCube& out, const TransformMatrix& m, const WorldCube& cube) {
  if (cube.IsEmpty()) {
    out = cube;
    return;
  }
  WorldPt3 corners[8];
  GetBoxCorners(m, cube, corners);
  WorldCube box;
  for (const WorldPt3& p : corners) box.UniteWithPoint(p);
  out = box;
}

void UniteProjectedBoxEdges(WorldRect& r, const WorldPt3 corners[8], const ViewSettingsRecord& view) {
  for (const auto& e : kBoxEdges) {
    WorldPt a, b;
    if (!ProjectSegmentToView(corners[e[0]], corners[e[1]], a, b, view)) continue;
    r.UniteWithPoint(a);
    r.UniteWithPoint(b);
  }
}

void ProjectWorldCubeWithView(WorldRect& out, const WorldCube& cube, const ViewSettingsRecord& view) {
  WorldRect r;
  if (!cube.IsEmpty()) {
    WorldPt3 corners[8];
    GetBoxCorners(view.fViewMatrix, cube, corners);
    if (view.fProjection == kProjectionPerspective) {
      UniteProjectedBoxEdges(r, corners, view);
    } else {
      for (const WorldPt3& p : corners) {
        WorldPt q;
        ProjectPointByKind(q, p, view);
        r.UniteWithPoint(q);
      }
    }
  }
  out = r;
}

void FlatCubeFromRect(WorldCube& out, const WorldRect& rect) {
  out.SetEmpty();
  if (rect.IsEmpty()) return;
  out.high.Set(rect.right, rect.top, 0);
  out.low.Set(rect.left, rect.bottom, 0);
}

bool ProjectPoint3DToView(const WorldPt3& p, WorldPt& out) {
  const ViewSettingsRecord& view = gCurrentViewSettings;
  WorldPt3 v;
  ApplyMatrixToWorldPt3(p, view.fViewMatrix, v);
  if (view.fProjection == kProjectionPerspective && !(v.z < view.fNearZ)) return false;
  ProjectPointByKind(out, v, view);
  return std::isfinite(out.x) && std::isfinite(out.y);
}

bool IsRotatedPlanView(const ViewSettingsRecord& view) {
  const bool downward = view.fProjection == kProjectionTopPlan ||
                        (view.fProjection == kProjectionOrthogonal && IsPlanRotationActive());
  const double* m = view.fViewMatrix.m;
  return downward && m[8] == 1.0 && (m[0] != 1.0 || m[4] != 1.0);
}

bool IsPlanarObject(ObjectHandle object) {
  const int type = GetNodeType(object);
  if (type == kSymbolNode || type == kPluginObjectNode) return true;
  return NodeTypeHasFlag(type, kTypeHasPlanGraphics) && !NodeTypeHasFlag(type, kTypeIs3D);
}

int32_t GetEffectivePlanarRef(ObjectHandle object) {
  const NodeRecord* n = NodeOf(object);
  return n ? n->fPlanarRef : 0;
}

bool IsInsideSymbolOrPluginObject(ObjectHandle object, ObjectHandle* container) {
  if (!IsPlanarObject(object)) return false;
  ObjectHandle active = GetActiveContainer();
  ObjectHandle h = GetNodeOwner(object);
  for (int depth = 0; h && depth < kMaxOwnerClimb; ++depth, h = GetNodeOwner(h)) {
    const int type = GetNodeType(h);
    if (type == kGroupNode) continue;
    if ((type == kSymbolDefNode || type == kPluginObjectNode) && h != active) {
      if (container) *container = h;
      return true;
    }
    return false;
  }
  return false;
}
