// Helpers for the mesh tests: profile polygons to extrude and sweep.
#pragma once

#include "model/attributes/ByClassAttributes.h"
#include "model/objects/NodeRecord.h"
#include "model/objects/TypedCreators.h"

#include <vector>

namespace meshtest {

// A polygon through the points, closed or open, with its bounds set.
inline ObjectHandle MakeProfile(const std::vector<WorldPt>& pts, bool closed) {
  ObjectHandle p = nullptr;
  CreatePolygonObject(&p, int(pts.size()), false, false, false, kActiveClass);
  WriteNodeField(p, kPolygonCountOffset, int16_t(pts.size()));
  WriteNodeField(p, kPolygonFlagsOffset, uint16_t(closed ? 0x0100 : 0));
  WorldRect r;
  for (size_t i = 0; i < pts.size(); ++i) {
    WriteNodeField(p, kPolygonVerticesOffset + long(i) * kPolygonVertexSize, pts[i]);
    if (i == 0) r.SetCorners(pts[i], pts[i]);
    else r.UniteWithPoint(pts[i]);
  }
  SetObjectBounds(p, r, false);
  return p;
}

}  // namespace meshtest
