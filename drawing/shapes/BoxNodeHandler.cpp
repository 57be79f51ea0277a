#include "drawing/shapes/BoxNodeHandler.h"

#include "model/geometry/Transform.h"
#include "model/objects/ArcPolyline.h"

#include <algorithm>
#include <cmath>

TRectangularObjectHandler::TRectangularObjectHandler(ObjectHandle object, int ownType) {
  const long end = ownType == kRoundRectNode ? kRoundRectEnd : kRotBoxEnd;
  if (GetNodeType(object) == ownType && NodeWithSize(object, end)) fObject = object;
}

double TRectangularObjectHandler::GetRotBoxWidth() const {
  double w = -1;
  return fObject && ReadNodeField(fObject, kRotBoxWidthOffset, &w) ? w : -1;
}

double TRectangularObjectHandler::GetRotBoxHeight() const {
  double h = -1;
  return fObject && ReadNodeField(fObject, kRotBoxHeightOffset, &h) ? h : -1;
}

bool TRectangularObjectHandler::SetRotBoxWidth(double width) {
  if (!fObject || !(std::fabs(width) > 0)) return false;
  fChanged = true;
  return WriteNodeField(fObject, kRotBoxWidthOffset, width);
}

bool TRectangularObjectHandler::SetRotBoxHeight(double height) {
  if (!fObject || !(std::fabs(height) > 0)) return false;
  fChanged = true;
  return WriteNodeField(fObject, kRotBoxHeightOffset, height);
}

bool TRectangularObjectHandler::GetRotBoxOrigin(WorldPt* out) const {
  return fObject && out && ReadNodeField(fObject, kRotBoxOriginOffset, out);
}

bool TRectangularObjectHandler::SetRotBoxOrigin(const WorldPt& origin) {
  if (!fObject) return false;
  fChanged = true;
  return WriteNodeField(fObject, kRotBoxOriginOffset, origin);
}

bool TRectangularObjectHandler::GetRotBoxDirection(WorldPt* out) const {
  if (!fObject || !out || !ReadNodeField(fObject, kRotBoxDirectionOffset, out)) return false;
  out->Normalize();
  return true;
}

bool TRectangularObjectHandler::SetRotBoxDirection(const WorldPt& direction) {
  if (!fObject || direction.IsNearlyZero()) return false;
  fChanged = true;
  return WriteNodeField(fObject, kRotBoxDirectionOffset, direction);
}

void TRectangularObjectHandler::GetCorners(WorldQuad* out, const TransformMatrix* transform) const {
  WorldPt o, d;
  if (!out || !GetRotBoxOrigin(&o) || !GetRotBoxDirection(&d)) return;
  const double w = GetRotBoxWidth();
  const double h = GetRotBoxHeight();
  const WorldPt n(-d.y, d.x);
  const WorldPt a = o + n * h, b = o + d * w + n * h, c = o, e = o + d * w;
  if (h > 0) {
    out->corner[0] = a, out->corner[1] = b, out->corner[2] = c, out->corner[3] = e;
  } else {
    out->corner[0] = c, out->corner[1] = e, out->corner[2] = a, out->corner[3] = b;
  }
  if (transform)
    for (WorldPt& p : out->corner) TransformPoint2D(WorldPt(p), *transform, p);
}

void TRectangularObjectHandler::RecalculateBounds() {
  if (!fObject) return;
  NodeRecord* n = NodeOf(fObject);
  if (!fChanged && n->fPlanarRef == 0) return;
  WorldQuad quad;
  GetCorners(&quad);
  WorldRect r;
  if (n->fType == kOvalNode && IsCircle(fObject)) {
    const WorldPt c = quad.Center();
    const double radius = std::fabs(GetRotBoxWidth()) / 2;
    r = WorldRect(c.y + radius, c.x - radius, c.y - radius, c.x + radius);
  } else {
    for (const WorldPt& p : quad.corner) r.UniteWithPoint(p);
  }
  StoreNodeBounds(fObject, r);
}

bool TRectangularObjectHandler::GetCornerDiameters(double* alongHeight, double* alongWidth) const {
  if (!fObject || GetNodeType(fObject) != kRoundRectNode || !alongHeight || !alongWidth) return false;
  return ReadNodeField(fObject, kRoundRectDiameterAlongHeightOffset, alongHeight) &&
         ReadNodeField(fObject, kRoundRectDiameterAlongWidthOffset, alongWidth);
}

bool TRectangularObjectHandler::SetCornerDiameters(double* alongHeight, double* alongWidth) {
  if (!fObject || GetNodeType(fObject) != kRoundRectNode || !alongHeight || !alongWidth) return false;
  // NaN sizes become 0 rather than reaching the node.
  auto limit = [](double v, double extent) { return std::isnan(v) ? 0.0 : std::min(std::fabs(v), std::fabs(extent)); };
  *alongHeight = limit(*alongHeight, GetRotBoxHeight());
  *alongWidth = limit(*alongWidth, GetRotBoxWidth());
  fChanged = true;
  return WriteNodeField(fObject, kRoundRectDiameterAlongHeightOffset, *alongHeight) &&
         WriteNodeField(fObject, kRoundRectDiameterAlongWidthOffset, *alongWidth);
}

bool IsCircle(ObjectHandle oval) {
  double w = 0, h = 0;
  if (!ReadNodeField(oval, kRotBoxWidthOffset, &w) || !ReadNodeField(oval, kRotBoxHeightOffset, &h)) return false;
  return IsNearlyEqual(std::fabs(w), std::fabs(h));
}
