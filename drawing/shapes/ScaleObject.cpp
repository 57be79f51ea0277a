#include "drawing/shapes/ScaleObject.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/bounds/Invalidation.h"
#include "model/objects/TypedCreators.h"

#include <cmath>

namespace {

bool ScaleBox(ObjectHandle object, int type, double factor) {
  TRectangularObjectHandler box(object, type);
  WorldPt origin;
  if (!box.Object() || !box.GetRotBoxOrigin(&origin)) return false;
  double alongHeight = 0, alongWidth = 0;
  const bool rounded = type == kRoundRectNode && box.GetCornerDiameters(&alongHeight, &alongWidth);
  box.SetRotBoxOrigin(WorldPt(origin.x * factor, origin.y * factor));
  box.SetRotBoxWidth(box.GetRotBoxWidth() * factor);
  box.SetRotBoxHeight(box.GetRotBoxHeight() * factor);
  if (rounded) {
    alongHeight *= factor;
    alongWidth *= factor;
    box.SetCornerDiameters(&alongHeight, &alongWidth);
  }
  return true;
}

bool ScalePoint(ObjectHandle object, long offset, double factor) {
  WorldPt p;
  if (!ReadNodeField(object, offset, &p)) return false;
  return WriteNodeField(object, offset, WorldPt(p.x * factor, p.y * factor));
}

bool ScaleGeometry(ObjectHandle object, double factor) {
  switch (GetNodeType(object)) {
    case kLineNode:
      return ScalePoint(object, kLineStartOffset, factor) && ScalePoint(object, kLineEndOffset, factor);
    case kRectNode:
    case kOvalNode:
    case kRoundRectNode:
      return ScaleBox(object, GetNodeType(object), factor);
    case kPolyNode:
    case kFreehandNode: {
      int16_t count = 0;
      if (!ReadNodeField(object, kPolygonCountOffset, &count)) return false;
      for (int16_t i = 0; i < count; ++i)
        if (!ScalePoint(object, kPolygonVerticesOffset + long(i) * kPolygonVertexSize, factor)) return false;
      return true;
    }
    case kArcNode:
      return ScaleArcObject(object, WorldPt(0, 0), factor, factor);
    default:
      return false;
  }
}

}  // namespace

bool ScaleObject(ObjectHandle object, double factor) {
  if (!object || !std::isfinite(factor) || factor == 0) return false;
  const bool scaled = ScaleGeometry(object, factor);
  if (scaled) RecalcObjectBounds(object);
  InvalidateObject(object);
  return scaled;
}
