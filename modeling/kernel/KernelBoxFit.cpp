#include "modeling/kernel/KernelBoxFit.h"

#include "drawing/curves/CurveIntersections.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/shapes/MoveEngine.h"
#include "drawing/shapes/ScaleObject.h"
#include "model/bounds/Invalidation.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/TypedCreators.h"

#include <cmath>

namespace {

// The stored bounds, when the object has finite ones. An object whose bounds
// are damaged is neither measured nor moved: an offset taken from it could
// not be undone.
bool FiniteBounds(ObjectHandle object, WorldRect* bounds) {
  WorldPt start, end;
  if (GetNodeType(object) == kLineNode && ReadNodeField(object, kLineStartOffset, &start) &&
      ReadNodeField(object, kLineEndOffset, &end)) {
    // A line keeps its two points where other objects keep their bounds.
    *bounds = WorldRect();
    bounds->UniteWithPoint(start);
    bounds->UniteWithPoint(end);
  } else if (!GetNodeBounds(object, bounds)) {
    return false;
  }
  return std::isfinite(bounds->top) && std::isfinite(bounds->left) && std::isfinite(bounds->bottom) &&
         std::isfinite(bounds->right);
}

bool IsZeroOffset(const WorldPt& p) { return p.x == 0 && p.y == 0; }

void MoveBy(ObjectHandle object, const WorldPt& offset) {
  MoveObject2D(object, offset, 0, true, false, false);
}

}  // namespace

TKernelBoxFit& TKernelBoxFit::Apply(std::vector<ObjectHandle>* list) {
  offset = WorldPt(1e100, 1e100);
  objects = list;
  if (!objects) return *this;
  Compute();
  WorldRect bounds;
  if (scale != 1.0)
    for (ObjectHandle object : *objects)
      if (FiniteBounds(object, &bounds)) ScaleObject(object, scale);
  if (!IsZeroOffset(offset))
    for (ObjectHandle object : *objects)
      if (FiniteBounds(object, &bounds)) MoveBy(object, offset);
  return *this;
}

void TKernelBoxFit::Compute() {
  scale = 1.0;
  offset = WorldPt(0, 0);
  if (!objects) return;
  WorldRect united;
  WorldRect bounds;
  for (ObjectHandle object : *objects)
    if (FiniteBounds(object, &bounds)) united.Unite(bounds);
  scale = KernelBoxScaleForBounds(united);
  if (!united.IsEmpty()) {
    united.top *= scale;
    united.left *= scale;
    united.bottom *= scale;
    united.right *= scale;
  }
  const WorldRect box(kKernelBoxHalfSize, -kKernelBoxHalfSize, -kKernelBoxHalfSize, kKernelBoxHalfSize);
  if (box.Contains(united)) return;
  WorldPt centre = united.IsEmpty() ? WorldPt(0, 0)
                                    : WorldPt((united.left + united.right) / 2, (united.top + united.bottom) / 2);
  PlanRotationInverseTransformPoint(centre);
  offset = WorldPt(-centre.x, -centre.y);
}

void TKernelBoxFit::Restore() {
  if (!objects) return;
  WorldRect bounds;
  for (ObjectHandle object : *objects) {
    if (FiniteBounds(object, &bounds)) {
      if (!IsZeroOffset(offset)) MoveBy(object, WorldPt(-offset.x, -offset.y));
      if (scale != 1.0) ScaleObject(object, 1 / scale);
    }
    InvalidateObject(object);
  }
  objects->clear();
}
