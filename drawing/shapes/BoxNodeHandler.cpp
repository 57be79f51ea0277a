#include "drawing/shapes/BoxNodeHandler.h"

#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/objects/AreaShapeDrawers.h"
#include "drawing/engine/SelectionHandles.h"
#include "foundation/values/WorldToScreen.h"
#include "drawing/shapes/MoveEngine.h"
#include "drawing/shapes/OffsetFunctions.h"
#include "model/attributes/AttributeServices.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/geometry/SegmentDrawing.h"
#include "modeling/segmentation/HandlerFunctions.h"
#include "model/geometry/Transform.h"
#include "model/objects/ArcPolyline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TRectangularObjectHandler::TRectangularObjectHandler(ObjectHandle object, int ownType)
    : TGraphicObjectHandler(object) {
  const long end = ownType == kRoundRectNode ? kRoundRectEnd : kRotBoxEnd;
  if (GetNodeType(object) == ownType && NodeWithSize(object, end)) fBox = object;
}

double TRectangularObjectHandler::GetRotBoxWidth() const {
  double w = -1;
  return fBox && ReadNodeField(fBox, kRotBoxWidthOffset, &w) ? w : -1;
}

double TRectangularObjectHandler::GetRotBoxHeight() const {
  double h = -1;
  return fBox && ReadNodeField(fBox, kRotBoxHeightOffset, &h) ? h : -1;
}

bool TRectangularObjectHandler::SetRotBoxWidth(double width) {
  if (!fBox || !(std::fabs(width) > 0)) return false;
  fChanged = true;
  return WriteNodeField(fBox, kRotBoxWidthOffset, width);
}

bool TRectangularObjectHandler::SetRotBoxHeight(double height) {
  if (!fBox || !(std::fabs(height) > 0)) return false;
  fChanged = true;
  return WriteNodeField(fBox, kRotBoxHeightOffset, height);
}

bool TRectangularObjectHandler::GetRotBoxOrigin(WorldPt* out) const {
  return fBox && out && ReadNodeField(fBox, kRotBoxOriginOffset, out);
}

bool TRectangularObjectHandler::SetRotBoxOrigin(const WorldPt& origin) {
  if (!fBox) return false;
  fChanged = true;
  return WriteNodeField(fBox, kRotBoxOriginOffset, origin);
}

bool TRectangularObjectHandler::GetRotBoxDirection(WorldPt* out) const {
  if (!fBox || !out || !ReadNodeField(fBox, kRotBoxDirectionOffset, out)) return false;
  out->Normalize();
  return true;
}

bool TRectangularObjectHandler::SetRotBoxDirection(const WorldPt& direction) {
  if (!fBox || direction.IsNearlyZero()) return false;
  fChanged = true;
  return WriteNodeField(fBox, kRotBoxDirectionOffset, direction);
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

namespace {

// A box shown turned by the plan rotation or projected from its working plane
// has no edge along the view's axes, whatever its direction.
bool IsSeenTurnedOrProjected(ObjectHandle box) {
  return IsPlanRotationActive() || ObjectNeedsPlanarProjection(box);
}

// A point of the box's plane in the view plane when the plane is not
// projected: its plane's mapping, or the plan rotation alone for the screen
// plane (and for a plane that cannot be placed).
void MapUnprojectedPointToView(int32_t planarRef, WorldPt& p) {
  if (planarRef == 0 || !PlanarPointToScreenPoint(planarRef, p)) PlanRotationTransformPoint(p);
}

// The bounds of a circle of the reference's plane projected into the view,
// for the projections that map the plane affinely (orthogonal and top/plan):
// the circle becomes an ellipse whose half-extent along each view axis is the
// radius times the length of that axis's row of the mapping. False for the
// other projections or a plane that cannot be placed.
bool ProjectedCircleBounds(int32_t planarRef, const WorldPt& center, double radius, WorldRect* out) {
  const int16_t projection = gCurrentViewSettings.fProjection;
  if (projection != kProjectionOrthogonal && projection != kProjectionTopPlan) return false;
  WorldPt c = center, ex(center.x + 1, center.y), ey(center.x, center.y + 1);
  if (!PlanarPointToScreenPoint(planarRef, c) || !PlanarPointToScreenPoint(planarRef, ex) ||
      !PlanarPointToScreenPoint(planarRef, ey))
    return false;
  const WorldPt dx = ex - c, dy = ey - c;  // images of the plane's unit axes
  const double halfX = radius * std::hypot(dx.x, dy.x), halfY = radius * std::hypot(dx.y, dy.y);
  *out = WorldRect(c.y + halfY, c.x - halfX, c.y - halfY, c.x + halfX);
  return true;
}

}  // namespace

bool TRectangularObjectHandler::SeenDirection(const TransformMatrix* transform, WorldPt* d) const {
  if (!fBox || IsSeenTurnedOrProjected(fBox) || !GetRotBoxDirection(d)) return false;
  if (transform) RotationTimesVector2D(WorldPt(*d), *transform, *d);
  return true;
}

bool TRectangularObjectHandler::IsAxisAligned(const TransformMatrix* transform) const {
  WorldPt d;
  return SeenDirection(transform, &d) && std::fabs(d.y) <= 8.7e-11;
}

bool TRectangularObjectHandler::IsVerticallyAligned(const TransformMatrix* transform) const {
  WorldPt d;
  return SeenDirection(transform, &d) && std::fabs(d.x) <= 8.7e-11;
}

bool TRectangularObjectHandler::IsAxisParallel(const TransformMatrix* transform) const {
  WorldPt d;
  return SeenDirection(transform, &d) && (std::fabs(d.x) <= 8.7e-11 || std::fabs(d.y) <= 8.7e-11);
}

void TRectangularObjectHandler::RecalculateBounds() {
  if (!fBox) return;
  NodeRecord* n = NodeOf(fBox);
  const int32_t ref = n->fPlanarRef;
  // Unchanged boxes in the plain, unturned screen plane keep their bounds.
  if (!fChanged && !IsPlanRotationActive() && ref == 0) return;
  const bool projected = ObjectNeedsPlanarProjection(fBox);
  const bool circle = n->fType == kOvalNode && IsCircle(fBox);
  const double radius = std::fabs(GetRotBoxWidth()) / 2;
  WorldQuad quad;
  GetCorners(&quad);
  WorldRect r;
  if (circle && !projected) {
    // A circle stays a circle when turned: the square about its mapped centre.
    WorldPt c = quad.Center();
    MapUnprojectedPointToView(ref, c);
    r = WorldRect(c.y + radius, c.x - radius, c.y - radius, c.x + radius);
  } else if (circle && ProjectedCircleBounds(ref, quad.Center(), radius, &r)) {
    // The exact bounds of the ellipse the circle projects to.
  } else {
    if (projected)
      PlanarRectToScreenPoints(ref, quad.corner);
    else
      for (WorldPt& p : quad.corner) PlanRotationTransformPoint(p);
    for (const WorldPt& p : quad.corner) r.UniteWithPoint(p);
  }
  StoreNodeBounds(fBox, r);
}

bool TRectangularObjectHandler::GetCornerDiameters(double* alongHeight, double* alongWidth) const {
  if (!fBox || GetNodeType(fBox) != kRoundRectNode || !alongHeight || !alongWidth) return false;
  return ReadNodeField(fBox, kRoundRectDiameterAlongHeightOffset, alongHeight) &&
         ReadNodeField(fBox, kRoundRectDiameterAlongWidthOffset, alongWidth);
}

bool TRectangularObjectHandler::SetCornerDiameters(double* alongHeight, double* alongWidth) {
  if (!fBox || GetNodeType(fBox) != kRoundRectNode || !alongHeight || !alongWidth) return false;
  // NaN sizes become 0 rather than reaching the node.
  auto limit = [](double v, double extent) { return std::isnan(v) ? 0.0 : std::min(std::fabs(v), std::fabs(extent)); };
  *alongHeight = limit(*alongHeight, GetRotBoxHeight());
  *alongWidth = limit(*alongWidth, GetRotBoxWidth());
  fChanged = true;
  return WriteNodeField(fBox, kRoundRectDiameterAlongHeightOffset, *alongHeight) &&
         WriteNodeField(fBox, kRoundRectDiameterAlongWidthOffset, *alongWidth);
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

// ---------------------------------------------------------------------------
// Graphic object operations.

namespace {

constexpr int kOvalOutlineSides = 32;

// The box's fields in node order, handed one by one to handler functions.
struct TBoxFields {
  WorldPt origin, direction;
  double width = 0, height = 0;
  double diameters[2] = {0, 0};
};

bool ReadBoxFields(ObjectHandle box, bool rounded, TBoxFields& f) {
  bool ok = ReadNodeField(box, kRotBoxOriginOffset, &f.origin) &&
            ReadNodeField(box, kRotBoxDirectionOffset, &f.direction) &&
            ReadNodeField(box, kRotBoxWidthOffset, &f.width) && ReadNodeField(box, kRotBoxHeightOffset, &f.height);
  if (ok && rounded)
    ok = ReadNodeField(box, kRoundRectDiameterAlongHeightOffset, &f.diameters[0]) &&
         ReadNodeField(box, kRoundRectDiameterAlongWidthOffset, &f.diameters[1]);
  return ok;
}

void WriteBoxFields(ObjectHandle box, bool rounded, const TBoxFields& f) {
  WriteNodeField(box, kRotBoxOriginOffset, f.origin);
  WriteNodeField(box, kRotBoxDirectionOffset, f.direction);
  WriteNodeField(box, kRotBoxWidthOffset, f.width);
  WriteNodeField(box, kRotBoxHeightOffset, f.height);
  if (rounded) {
    WriteNodeField(box, kRoundRectDiameterAlongHeightOffset, f.diameters[0]);
    WriteNodeField(box, kRoundRectDiameterAlongWidthOffset, f.diameters[1]);
  }
}

}  // namespace

bool TRectangularObjectHandler::Reset(int16_t) { return false; }
bool TRectangularObjectHandler::PickTest(TPickWalkContext&, int16_t, int32_t*) { return false; }

std::vector<WorldPt> TRectangularObjectHandler::Outline() const {
  std::vector<WorldPt> points;
  WorldQuad q;
  WorldPt o, d;
  if (!fBox || !GetRotBoxOrigin(&o) || !GetRotBoxDirection(&d)) return points;
  GetCorners(&q);
  const int type = GetNodeType(fBox);
  if (type == kOvalNode) {
    const double w = GetRotBoxWidth(), h = GetRotBoxHeight();
    const WorldPt n(-d.y, d.x);
    const WorldPt c = o + d * (w / 2) + n * (h / 2);
    for (int i = 0; i < kOvalOutlineSides; ++i) {
      const double a = 2 * std::numbers::pi * i / kOvalOutlineSides;
      points.push_back(c + d * (std::cos(a) * w / 2) + n * (std::sin(a) * h / 2));
    }
  } else if (type == kRoundRectNode) {
    double alongHeight = 0, alongWidth = 0;
    GetCornerDiameters(&alongHeight, &alongWidth);
    WorldRect r;
    for (const WorldPt& p : q.corner) r.UniteWithPoint(p);
    // The iterator takes the horizontal diameter in x: along the width.
    RoundRectVertexIterator it;
    TRBoxNodeHandler::GetOutlineIterator(&it, r, WorldPt(alongWidth, alongHeight), fBox);
    for (; it.step < it.count; NextRoundRectVertex(&it)) points.push_back(GetRoundRectVertexPoint(it));
  } else {
    // Corners 0, 1 lie on one edge and 2, 3 on the other: walk 0, 1, 3, 2.
    points = {q.corner[0], q.corner[1], q.corner[3], q.corner[2]};
  }
  return points;
}

void TRectangularObjectHandler::Draw() {
  if (fBox) DrawRectangularObject(fBox, *this);
}

void TRectangularObjectHandler::ApplyFunctions(int32_t kind, THandlerFunctions& functions) {
  const bool rounded = fBox && GetNodeType(fBox) == kRoundRectNode;
  TBoxFields f;
  const bool haveBox = fBox && ReadBoxFields(fBox, rounded, f);
  switch (kind) {
    case kFunctionsLengths:
      if (haveBox) {
        functions.Coordinate(f.origin.x);
        functions.Coordinate(f.origin.y);
        functions.Length(f.width);
        functions.Length(f.height);
        if (rounded) {
          functions.Length(f.diameters[0]);
          functions.Length(f.diameters[1]);
        }
        WriteBoxFields(fBox, rounded, f);
      }
      TGraphicObjectHandler::ApplyFunctions(kind, functions);
      break;
    case kFunctionsPoints:
      if (haveBox) {
        // The height edge's direction goes through the transform too: when
        // the transform mirrors, it ends up on the other side of the width
        // edge and the height changes sign, so the box keeps its corners.
        WorldPt normal(-f.direction.y, f.direction.x);
        functions.Point(f.origin);
        functions.Direction(f.direction);
        functions.Direction(normal);
        if (f.direction.x * normal.y - f.direction.y * normal.x < 0) f.height = -f.height;
        WriteBoxFields(fBox, rounded, f);
        fChanged = true;
        RecalculateBounds();
      }
      break;
    case kFunctionsByteOrder:
      // The box fields are part of the record layout of boxes, which the
      // node swap of the base handler reverses; swapping them here as well
      // would undo it.
      TGraphicObjectHandler::ApplyFunctions(kind, functions);
      break;
    default:
      TGraphicObjectHandler::ApplyFunctions(kind, functions);
      break;
  }
}

void TRectangularObjectHandler::Offset(TOffsetHandlerFunctions& functions) {
  if (!fBox) return;
  if (dynamic_cast<T2DMoveFunctions*>(&functions)) {
    // A move in the box's own plane: only its origin changes.
    WorldPt o;
    if (GetRotBoxOrigin(&o)) {
      functions.OffsetPlanePoint(o);
      SetRotBoxOrigin(o);
    }
  } else {
    // A move out of its plane moves the box's placement in model space.
    TransformMatrix m;
    if (GetObjectEntityMatrix(fBox, &m)) {
      functions.OffsetTransform(m);
      SetObjectEntityMatrix(fBox, m);
    }
  }
  RecalculateBounds();
}

TRectangularObjectHandler::TCornerSnapshot TRectangularObjectHandler::TakeCornerSnapshot() const {
  TCornerSnapshot snapshot;
  if (!fBox || GetNodeType(fBox) != kRoundRectNode) return snapshot;
  snapshot.rounded = true;
  snapshot.width = GetRotBoxWidth();
  snapshot.height = GetRotBoxHeight();
  GetCornerDiameters(&snapshot.alongHeight, &snapshot.alongWidth);
  return snapshot;
}

void TRectangularObjectHandler::RescaleCorners(const TCornerSnapshot& before) {
  if (!before.rounded) return;
  const double w = GetRotBoxWidth(), h = GetRotBoxHeight();
  double alongWidth = IsNearlyEqual(before.width, 0.0) ? std::fabs(w) / 3
                                                       : std::fabs(w / before.width) * before.alongWidth;
  double alongHeight = IsNearlyEqual(before.height, 0.0) ? std::fabs(h) / 3
                                                         : std::fabs(h / before.height) * before.alongHeight;
  // Circular corners stay circular.
  if (IsNearlyEqual(before.alongWidth, before.alongHeight)) alongWidth = alongHeight = std::min(alongWidth, alongHeight);
  SetCornerDiameters(&alongHeight, &alongWidth);
}

bool TRectangularObjectHandler::GetRotBoxData(RotBoxData& out) {
  WorldPt o, d;
  if (!fBox || !GetRotBoxOrigin(&o) || !GetRotBoxDirection(&d)) return false;
  MakeAxisAngleRotation(3, std::atan2(d.y, d.x) * 57.29577951308232, out.transform);
  out.transform.m[9] = o.x;
  out.transform.m[10] = o.y;
  out.transform.m[11] = 0;
  out.width = GetRotBoxWidth();
  out.height = GetRotBoxHeight();
  return true;
}

bool TRectangularObjectHandler::SetRotBoxData(const RotBoxData& box) {
  if (!fBox) return false;
  struct TRescale {
    TRectangularObjectHandler* handler;
    TCornerSnapshot before;
    ~TRescale() { handler->RescaleCorners(before); }
  } rescale{this, TakeCornerSnapshot()};
  WorldQuad q;
  q.SetEmpty();
  GetRotBoxQuad(box, RectangleRuleLocalBounds(box), &q);
  const WorldPt origin = q.corner[2];
  WorldPt direction = q.corner[3] - q.corner[2];
  direction.Normalize();
  double height = box.height;
  SetRotBoxOrigin(origin);
  const WorldPt expected = origin + direction.Perpendicular(false) * height;
  if (!NearlyEqualWithTolerance(expected.x, q.corner[0].x, 1e-7) ||
      !NearlyEqualWithTolerance(expected.y, q.corner[0].y, 1e-7))
    height = -height;
  SetRotBoxDirection(direction);
  SetRotBoxWidth(box.width);
  SetRotBoxHeight(height);
  fChanged = true;
  RecalculateBounds();
  return true;
}

void TRectangularObjectHandler::ScaleAboutPoint(const WorldPt& centre, const WorldPt& factors,
                                                const TransformMatrix* transform) {
  if (!fBox) return;
  struct TRescale {
    TRectangularObjectHandler* handler;
    TCornerSnapshot before;
    ~TRescale() { handler->RescaleCorners(before); }
  } rescale{this, TakeCornerSnapshot()};
  const double fx = factors.x, fy = factors.y;
  NodeRecord* n = NodeOf(fBox);
  const int32_t savedRef = n->fPlanarRef;
  n->fPlanarRef = 0;  // sizes and bounds are worked out in the plain plane
  const double w = GetRotBoxWidth(), h = GetRotBoxHeight();
  if (DoublesNearlyEqual(std::fabs(fx), std::fabs(fy), 1e-13) || IsAxisAligned(transform)) {
    SetRotBoxWidth(w * fx);
    SetRotBoxHeight(h * fy);
  } else if (IsVerticallyAligned(transform)) {
    SetRotBoxWidth(w * fy);
    SetRotBoxHeight(h * fx);
  }
  WorldPt o;
  if (GetRotBoxOrigin(&o)) {
    if (transform) TransformPoint2D(WorldPt(o), *transform, o);
    ScalePointAboutCenter2D(o, WorldPt3(fx, fy, 1), WorldPt3(centre.x, centre.y, 0));
    if (transform) InverseTransformPoint2D(WorldPt(o), *transform, o);
    SetRotBoxOrigin(o);
  }
  fChanged = true;
  if (NodeRecord* again = NodeOf(fBox)) again->fPlanarRef = savedRef;
  RecalculateBounds();
}

bool TRectangularObjectHandler::GetBoxCenter(WorldPt* out) const {
  if (!fBox || !out) return false;
  WorldQuad q;
  GetCorners(&q);
  *out = (q.corner[0] + q.corner[3]) * 0.5;
  return true;
}

void TRectangularObjectHandler::GetStoredBounds(WorldRect& bounds) { ReadNodeStoredBounds(fObject, bounds); }

void TRectangularObjectHandler::Get3DBounds(WorldCube& cube) {
  if (!fBox) return;
  // A rectangle answers its own box; ovals and rounded rectangles add to
  // the cube they are given.
  if (GetNodeType(fBox) == kRectNode) cube.SetEmpty();
  WorldQuad q;
  GetCorners(&q);
  const int32_t ref = NodeOf(fBox)->fPlanarRef;
  for (const WorldPt& c : q.corner) {
    WorldPt3 p(c.x, c.y, 0);
    if (ref != 0) PlanarPointTo3DModelPoint(ref, c, &p);
    cube.UniteWithPoint(p);
  }
}

int16_t TRectangularObjectHandler::ConvertFromVersion(int16_t, uint8_t) { return kConvertNotSupported; }

int32_t TRectangularObjectHandler::GetMaterialPaneKind(TPaneFactoryFlags&) {
  const NodeRecord* n = NodeOf(fObject);
  return n && n->fPlanarRef != 0 && n->fPlanarRef != -1 ? kPlanarBoxMaterialPaneKind : kDefaultMaterialPaneKind;
}

TGraphicObjectHandler* MakeBoxNodeHandler(ObjectHandle object) {
  return NewGraphicObjectHandler<TBoxNodeHandler>(object);
}
TGraphicObjectHandler* MakeOvalNodeHandler(ObjectHandle object) {
  return NewGraphicObjectHandler<TOvalNodeHandler>(object);
}
TGraphicObjectHandler* MakeRBoxNodeHandler(ObjectHandle object) {
  return NewGraphicObjectHandler<TRBoxNodeHandler>(object);
}

void InstallBoxNodeHandlerMakers() {
  THandlerServices& services = HandlerServices();
  services.makers[kRectNode] = &MakeBoxNodeHandler;
  services.makers[kOvalNode] = &MakeOvalNodeHandler;
  services.makers[kRoundRectNode] = &MakeRBoxNodeHandler;
}

// ---------------------------------------------------------------------------
// Selection handles.

namespace {

constexpr int16_t kCornerDiameterHandle = 9;

// A point of the box's plane on the screen; false when it is not drawable.
bool BoxPointToScreen(ObjectHandle box, WorldPt p, Point16* out) {
  MapUnprojectedPointToView(NodeOf(box)->fPlanarRef, p);
  return WorldToScreenPointChecked(p, *out);
}

bool StrictlyInsideHandle(Point16 mouse, Point16 centre) {
  const Rect16 t = GetSelectionHandleTemplate();
  return mouse.h > centre.h + t.left + 1 && mouse.h < centre.h + t.right - 1 && mouse.v > centre.v + t.top + 1 &&
         mouse.v < centre.v + t.bottom - 1;
}

Rect16 HandleRectAt(Point16 c) {
  const Rect16 t = GetSelectionHandleTemplate();
  return Rect16{int16_t(c.v + t.top), int16_t(c.h + t.left), int16_t(c.v + t.bottom), int16_t(c.h + t.right)};
}

}  // namespace

bool TRectangularObjectHandler::GetCornerDiameterHandle(WorldPt* out) const {
  double alongHeight = 0, alongWidth = 0;
  if (!out || !GetCornerDiameters(&alongHeight, &alongWidth)) return false;
  WorldRect stored;
  if (IsAxisAligned() && ReadNodeStoredBounds(fBox, stored)) {
    const double top = stored.IsEmpty() ? 0 : stored.top, left = stored.IsEmpty() ? 0 : stored.left;
    *out = WorldPt(left + alongWidth, top - alongHeight);
    return true;
  }
  WorldQuad q;
  WorldPt d;
  GetCorners(&q);
  GetRotBoxDirection(&d);
  *out = q.corner[0] + d * alongWidth - d.Perpendicular(false) * alongHeight;
  return true;
}

bool TRectangularObjectHandler::CornerDiametersFromPoint(const WorldPt& p, double* alongHeight, double* alongWidth,
                                                         WorldPt* handle) const {
  if (!fBox || GetNodeType(fBox) != kRoundRectNode) return false;
  double w = 0, h = 0;
  WorldRect stored;
  WorldPt d(1, 0);
  if (IsAxisAligned() && ReadNodeStoredBounds(fBox, stored)) {
    const double top = stored.IsEmpty() ? 0 : stored.top, left = stored.IsEmpty() ? 0 : stored.left;
    w = p.x - left;
    h = top - p.y;
  } else {
    WorldQuad q;
    GetCorners(&q);
    GetRotBoxDirection(&d);
    const WorldPt rel = p - q.corner[0], n = d.Perpendicular(false);
    w = rel.x * d.x + rel.y * d.y;
    h = -(rel.x * n.x + rel.y * n.y);
  }
  w = std::clamp(w, 0.0, std::fabs(GetRotBoxWidth()));
  h = std::clamp(h, 0.0, std::fabs(GetRotBoxHeight()));
  if (alongWidth) *alongWidth = w;
  if (alongHeight) *alongHeight = h;
  if (handle) {
    if (IsAxisAligned() && !stored.IsEmpty()) {
      *handle = WorldPt(stored.left + w, stored.top - h);
    } else {
      WorldQuad q;
      GetCorners(&q);
      *handle = q.corner[0] + d * w - d.Perpendicular(false) * h;
    }
  }
  return true;
}

void TRectangularObjectHandler::DrawSelectionHandles() {
  if (!fBox) return;
  if (IsAxisAligned()) {
    TGraphicObjectHandler::DrawSelectionHandles();
  } else {
    WorldQuad q;
    GetCorners(&q);
    const WorldPt* c = q.corner;
    std::vector<WorldPt> points(c, c + 4);
    if (gEightSelectionHandles) {
      points.push_back((c[0] + c[1]) * 0.5);
      points.push_back((c[0] + c[2]) * 0.5);
      points.push_back((c[1] + c[3]) * 0.5);
      points.push_back((c[2] + c[3]) * 0.5);
    }
    for (const WorldPt& p : points) {
      Point16 s;
      if (BoxPointToScreen(fBox, p, &s)) DrawSelectionHandle(HandleRectAt(s), nullptr, false);
    }
  }
  WorldPt h;
  Point16 s;
  if (GetNodeType(fBox) == kRoundRectNode && GetCornerDiameterHandle(&h) && BoxPointToScreen(fBox, h, &s))
    DrawSelectionHandle(HandleRectAt(s), nullptr, false);
}

bool TRectangularObjectHandler::FindSelectionHandle(int32_t unused, Point16 where, int16_t* part, int16_t* cursor) {
  if (!fBox) return false;
  bool hit = false;
  if (IsAxisAligned()) {
    hit = TGraphicObjectHandler::FindSelectionHandle(unused, where, part, cursor);
  } else {
    WorldQuad q;
    GetCorners(&q);
    const WorldPt* c = q.corner;
    const WorldPt points[8] = {c[0], c[1], c[2], c[3], (c[0] + c[1]) * 0.5, (c[0] + c[2]) * 0.5,
                               (c[1] + c[3]) * 0.5, (c[2] + c[3]) * 0.5};
    const int count = gEightSelectionHandles ? 8 : 4;
    for (int i = count - 1; i >= 0 && !hit; --i) {
      Point16 s;
      if (BoxPointToScreen(fBox, points[i], &s) && StrictlyInsideHandle(where, s)) {
        if (part) *part = int16_t(i + 1);
        hit = true;
      }
    }
  }
  if (hit || GetNodeType(fBox) != kRoundRectNode) return hit;
  WorldPt h;
  Point16 s;
  if (GetCornerDiameterHandle(&h) && BoxPointToScreen(fBox, h, &s) && StrictlyInsideHandle(where, s)) {
    if (part) *part = kCornerDiameterHandle;
    return true;
  }
  return false;
}
