#include "drawing/shapes/BoxNodeHandler.h"

#include "model/attributes/AttributeServices.h"
#include "model/geometry/Transform.h"
#include "model/objects/ArcPolyline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

bool TRectangularObjectHandler::IsAxisAligned(const TransformMatrix* transform) const {
  WorldPt d;
  if (!GetRotBoxDirection(&d)) return false;
  if (transform) RotationTimesVector2D(WorldPt(d), *transform, d);
  return std::fabs(d.y) <= 8.7e-11;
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

void InstallBoxShapeHooks() {
  TAttributeHooks& hooks = AttributeHooks();
  hooks.isBoxAxisAligned = [](ObjectHandle box) {
    return TRectangularObjectHandler(box, GetNodeType(box)).IsAxisAligned();
  };
  hooks.setRotBox = [](ObjectHandle box, const WorldPt& origin, const WorldPt& direction, double width,
                       double height) {
    TRectangularObjectHandler handler(box, GetNodeType(box));
    handler.SetRotBoxOrigin(origin);
    handler.SetRotBoxDirection(direction);
    handler.SetRotBoxWidth(width);
    handler.SetRotBoxHeight(height);
  };
}

// ---------------------------------------------------------------------------
// Rounded-rectangle outline.

void TRBoxNodeHandler::GetOutlineIterator(RoundRectVertexIterator* it, const WorldRect& rect,
                                          const WorldPt& diameters, ObjectHandle object) {
  if (!it) return;
  *it = RoundRectVertexIterator{};
  it->corners.SetEmpty();
  it->rect = rect;
  it->radii = WorldPt(diameters.x / 2, diameters.y / 2);
  it->arcStep = std::numbers::pi / 6;
  it->arcScale = std::cos(std::numbers::pi / 12);
  it->angle = std::numbers::pi / 2 + std::numbers::pi / 12;
  TRBoxNodeHandler handler(object);
  it->axisAligned = handler.IsAxisAligned();
  WorldPt tl, tr, bl, br;
  if (it->axisAligned || !handler.Object()) {
    const double t = rect.Top(), l = rect.Left(), b = rect.Bottom(), r = rect.Right();
    tl = WorldPt(l, t), tr = WorldPt(r, t), bl = WorldPt(l, b), br = WorldPt(r, b);
    it->d = WorldPt(1, 0);
    it->corners.corner[0] = tl, it->corners.corner[1] = tr, it->corners.corner[2] = bl, it->corners.corner[3] = br;
  } else {
    handler.GetCorners(&it->corners);
    handler.GetRotBoxDirection(&it->d);
    tl = it->corners.corner[0], tr = it->corners.corner[1], bl = it->corners.corner[2], br = it->corners.corner[3];
  }
  it->n = WorldPt(-it->d.y, it->d.x);
  const WorldPt rxd = it->d * it->radii.x, ryn = it->n * it->radii.y;
  it->centers[0] = tr - rxd - ryn;
  it->centers[1] = br - rxd + ryn;
  it->centers[2] = bl + rxd + ryn;
  it->centers[3] = tl + rxd - ryn;
  const bool square = it->radii.x == 0 || it->radii.y == 0;
  it->count = square ? 4 : 20;
  it->current = square ? tr : tr - rxd;
  it->kind = 0;
}

void NextRoundRectVertex(RoundRectVertexIterator* it) {
  if (!it) return;
  ++it->step;
  const WorldQuad& q = it->corners;
  const WorldPt &tl = q.corner[0], &tr = q.corner[1], &bl = q.corner[2], &br = q.corner[3];
  if (it->count == 4) {
    switch (it->step) {
      case 1: it->current = br; break;
      case 2: it->current = bl; break;
      case 3: it->current = tl; break;
      default: return;
    }
    it->kind = 0;
    return;
  }
  if (it->step > 19) return;
  const WorldPt rxd = it->d * it->radii.x, ryn = it->n * it->radii.y;
  // Steps 1-3, 6-8, 11-13 and 16-18 are arc vertices about the corner
  // centres; the others are the tangent points on the straight edges.
  const int s = it->step;
  const int phase = (s - 1) % 5;  // 0..2 arc, 3 and 4 tangent points
  if (phase <= 2) {
    it->angle -= it->arcStep;
    const WorldPt& c = it->centers[(s - 1) / 5];
    const WorldPt offset = (it->d * (std::cos(it->angle) * it->radii.x) + it->n * (std::sin(it->angle) * it->radii.y));
    it->current = c + offset * (1 / it->arcScale);
  } else {
    switch (s) {
      case 4: it->current = tr - ryn; break;
      case 5: it->current = br + ryn; break;
      case 9: it->current = br - rxd; break;
      case 10: it->current = bl + rxd; break;
      case 14: it->current = bl + ryn; break;
      case 15: it->current = tl - ryn; break;
      case 19: it->current = tl + rxd; break;
      default: break;
    }
  }
  it->kind = 1;
}
