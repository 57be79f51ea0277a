#include "model/bounds/BoundsGeometry.h"

#include "drawing/engine/ViewCubes.h"
#include "model/bounds/BoundsServices.h"
#include "model/geometry/ViewProjection.h"
#include "model/objects/NodeRecord.h"

#include <algorithm>
#include <cmath>

void UniteWithRect(WorldCube& cube, const WorldRect& rect, double z) {
  if (rect.IsEmpty()) return;
  if (cube.IsEmpty()) {
    cube.high.Set(rect.right, rect.top, z);
    cube.low.Set(rect.left, rect.bottom, z);
    return;
  }
  cube.high.x = std::max(cube.high.x, rect.right);
  cube.high.y = std::max(cube.high.y, rect.top);
  cube.high.z = std::max(cube.high.z, z);
  cube.low.x = std::min(cube.low.x, rect.left);
  cube.low.y = std::min(cube.low.y, rect.bottom);
  cube.low.z = std::min(cube.low.z, z);
}

void TransformWorldRectBounds(WorldRect& out, const TransformMatrix& m, const WorldRect& rect) {
  WorldRect r;
  if (!rect.IsEmpty()) {
    const WorldPt corners[4] = {WorldPt(rect.left, rect.top), WorldPt(rect.right, rect.top),
                                WorldPt(rect.left, rect.bottom), WorldPt(rect.right, rect.bottom)};
    for (const WorldPt& c : corners) {
      WorldPt p;
      TransformPoint2D(c, m, p);
      r.UniteWithPoint(p);
    }
  }
  out = r;
}

void ProjectWorldCubeThroughView(WorldRect& out, const TransformMatrix& m, const WorldCube& cube,
                                 const ViewSettingsRecord& view) {
  WorldRect r;
  if (!cube.IsEmpty()) {
    TransformMatrix toView;
    MultiplyTransforms(toView, m, view.fViewMatrix);
    WorldPt3 corners[8];
    GetBoxCorners(toView, cube, corners);
    UniteProjectedBoxEdges(r, corners, view);
  }
  out = r;
}

void ProjectWorldCubeThroughView(WorldRect& out, const TransformMatrix& m, const WorldCube& cube) {
  ProjectWorldCubeThroughView(out, m, cube, gCurrentViewSettings);
}

void DefaultLayerCube(WorldCube& out) {
  WorldRect page(500, -500, -500, 500);
  if (auto get = BoundsHooks().getPageBoundsInWorld) {
    WorldRect r;
    if (get(&r) && IsValidBounds(r)) page = r;
  }
  page.UniteWithPoint(WorldPt(0, 0));
  const double half = std::max(page.right - page.left, page.top - page.bottom) / 200;
  out.high.Set(half, half, half);
  out.low.Set(-half, -half, -half);
}

bool IsValidBounds(const WorldRect& r) {
  return !r.IsEmpty() && std::isfinite(r.top) && std::isfinite(r.left) && std::isfinite(r.bottom) &&
         std::isfinite(r.right);
}

bool IsValidCube(const WorldCube& c) {
  return !c.IsEmpty() && std::isfinite(c.high.x) && std::isfinite(c.high.y) && std::isfinite(c.high.z) &&
         std::isfinite(c.low.x) && std::isfinite(c.low.y) && std::isfinite(c.low.z);
}

WorldRect StoredBounds(ObjectHandle h) {
  WorldRect r;
  if (!NodeTypeHasFlag(GetNodeType(h), kTypeHas2DBounds) || !ReadNodeField(h, offsetof(NodeRecord, fBounds), &r))
    r.SetEmpty();
  return r;
}

WorldCube StoredCube(ObjectHandle h) {
  WorldCube c;
  if (!NodeTypeHas3DBounds(GetNodeType(h)) || !ReadNodeField(h, offsetof(NodeRecord, fBounds3D), &c)) c.SetEmpty();
  return c;
}

bool StoreCube(ObjectHandle h, const WorldCube& cube) {
  return NodeTypeHas3DBounds(GetNodeType(h)) && WriteNodeField(h, offsetof(NodeRecord, fBounds3D), cube);
}
