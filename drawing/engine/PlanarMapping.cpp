#include "drawing/engine/PlanarMapping.h"

#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlaneTable.h"
#include "drawing/engine/PlanarReferences.h"
#include "drawing/engine/RenderState.h"
#include "drawing/engine/ViewCubes.h"
#include "drawing/engine/ViewProjection.h"
#include "drawing/shapes/MoveEngine.h"
#include "model/filing/DrawingRecord.h"
#include "model/geometry/Transform.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/Walkers.h"
#include "model/support/ObjectNames.h"

#include <algorithm>
#include <cmath>

namespace {

// Climbs are bounded so that a damaged chain of owners ends.
constexpr int kMaxClimb = 4096;

ObjectHandle RefToHandle(int32_t ref) {
  auto lookUp = ObjectModelHooks().refNumberToHandle;
  return lookUp ? lookUp(ref) : nullptr;
}

int16_t LayerKindOf(ObjectHandle layer) {
  int16_t kind = 0;
  if (GetNodeType(layer) != kLayerNode || !ReadNodeField(layer, kLayerKindOffset, &kind)) return 0;
  return kind;
}

bool IsPlanarContainerType(int type) {
  switch (type) {
    case kLayerNode: case kSymbolDefNode: case kPluginObjectNode: case kExtrudeNode: case kMultiExtrudeNode:
    case kSweepNode: case kTileFillNode:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool PlanarRefNeedsProjection(int32_t planarRef) {
  const int32_t r = GetPlanarRefOrDefault(planarRef);
  if (r == 0) return false;
  // A working plane may be tilted: it is never seen flat.
  if (r == -1 || IsWorkingPlane(r)) return true;
  return gCurrentViewSettings.fProjection != kProjectionTopPlan;
}

bool ObjectNeedsPlanarProjection(ObjectHandle object) {
  const NodeRecord* n = NodeOf(object);
  return n && IsPlanarObject(object) && PlanarRefNeedsProjection(n->fPlanarRef);
}

int32_t GetObjectPlanarRefID(ObjectHandle object) {
  const NodeRecord* n = NodeOf(object);
  return n && IsPlanarObject(object) ? n->fPlanarRef : 0;
}

bool PlanarPointTo3DModelPoint(int32_t planarRef, const WorldPt& p, WorldPt3* out) {
  if (!out) return false;
  *out = WorldPt3(p.x, p.y, 0);
  if (GetPlanarRefOrDefault(planarRef) == 0) return false;
  if (planarRef == 0 || planarRef == -1) return true;
  if (planarRef < -1) {
    TransformMatrix plane;
    if (GetPlanarRefMatrix(planarRef, &plane)) TransformPoint(WorldPt3(*out), plane, *out);
    return true;
  }
  ObjectHandle h = RefToHandle(planarRef);
  switch (GetNodeType(h)) {
    case kLayerNode: out->z = GetLayerElevationValue(h); return true;
    case kGroupNode: case kSymbolDefNode: case kPluginObjectNode: case kTileFillNode: return true;
    default: return false;
  }
}

bool PlanarPointToScreenPoint(int32_t planarRef, WorldPt& p) {
  if (GetPlanarRefOrDefault(planarRef) == 0) return false;
  if (!PlanarRefNeedsProjection(planarRef)) {
    PlanRotationTransformPoint(p);
    return true;
  }
  WorldPt3 model;
  if (!PlanarPointTo3DModelPoint(planarRef, p, &model)) return false;
  const ViewSettingsRecord& view = gCurrentViewSettings;
  if (view.fProjection != kProjectionPerspective) return ProjectPoint3DWithView(model, p, view);
  WorldPt3 v;
  TransformPoint(model, view.fViewMatrix, v);
  ProjectPerspective(p, v, view.fPerspectiveDistance);
  return view.fNearZ > v.z && view.ViewRect().ContainsPoint(p);
}

bool PlanarRectToScreenPoints(int32_t planarRef, WorldPt corners[4]) {
  if (!corners || GetPlanarRefOrDefault(planarRef) == 0) return false;
  for (int i = 0; i < 4; ++i) PlanarPointToScreenPoint(planarRef, corners[i]);
  return true;
}

namespace {

WorldPt3 RowOf(const TransformMatrix& m, int row) { return WorldPt3(m.m[row * 3], m.m[row * 3 + 1], m.m[row * 3 + 2]); }
WorldPt3 TranslationOf(const TransformMatrix& m) { return WorldPt3(m.m[9], m.m[10], m.m[11]); }

WorldPt3 Unit(const WorldPt3& v) {
  WorldPt3 u;
  NormalizeVector(v, u);
  return u;
}

void SetApproximate(bool* approximate, bool value) {
  if (approximate) *approximate = value;
}

}  // namespace

bool PlanarRectToScreenBounds(int32_t planarRef, WorldRect& rect) {
  if (GetPlanarRefOrDefault(planarRef) == 0 || rect.IsEmpty()) return false;
  WorldQuad q = WorldQuad::FromRect(rect);
  PlanarRectToScreenPoints(planarRef, q.corner);
  GetQuadBounds(q, rect);
  return true;
}

bool ScreenPointToPlanarPoint(int32_t planarRef, WorldPt& p, bool* approximate) {
  SetApproximate(approximate, false);
  if (GetPlanarRefOrDefault(planarRef) == 0) return false;
  WorldPt out;
  const bool ok = ProjectScreenPointOntoPlane(out, WorldPt3(p.x, p.y, 0), planarRef, approximate);
  p = out;
  return ok;
}

bool ScreenQuadToPlanarPoints(int32_t planarRef, WorldQuad& quad, bool* approximate) {
  bool any = false, ok = false;
  for (WorldPt& c : quad.corner) {
    bool one = false;
    ok = ScreenPointToPlanarPoint(planarRef, c, &one);
    any = any || one;
  }
  SetApproximate(approximate, any);
  return ok;
}

bool ScreenRectToPlanarBounds(int32_t planarRef, WorldRect& rect, bool* approximate) {
  SetApproximate(approximate, false);
  if (GetPlanarRefOrDefault(planarRef) == 0 || rect.IsEmpty()) return false;
  WorldQuad q = WorldQuad::FromRect(rect);
  ScreenQuadToPlanarPoints(planarRef, q, approximate);
  GetQuadBounds(q, rect);
  return true;
}

bool ProjectScreenPointOntoPlane(WorldPt& out, const WorldPt3& screen, int32_t planarRef, bool* approximate) {
  SetApproximate(approximate, false);
  const ViewSettingsRecord& view = gCurrentViewSettings;
  // The model point under the screen point and the view ray through it.
  WorldPt3 q;
  InverseTransformPoint(screen, view.fViewMatrix, q);
  TPointDirection ray;
  if (view.fProjection == kProjectionPerspective) {
    InverseTransformPoint(WorldPt3(0, 0, view.fPerspectiveDistance), view.fViewMatrix, ray.point);
    ray.direction = Unit(q - ray.point);
  } else {
    ray.point = q;
    RotationTimesVector(WorldPt3(0, 0, 1), view.fViewMatrix, ray.direction);
    ray.direction = Unit(ray.direction);
  }
  out = WorldPt(screen.x, screen.y);
  if (GetPlanarRefOrDefault(planarRef) == 0) return false;
  if (planarRef < -1) {
    TransformMatrix plane;
    return GetPlanarRefMatrix(planarRef, &plane) && IntersectRayWithPlaneMatrix(ray, plane, out, approximate);
  }
  double z = 0;
  if (planarRef > 0) {
    ObjectHandle h = RefToHandle(planarRef);
    switch (GetNodeType(h)) {
      case kLayerNode: z = GetLayerElevationValue(h); break;
      case kGroupNode: case kSymbolDefNode: case kPluginObjectNode: case kTileFillNode: break;
      default: return false;
    }
  }
  WorldPt3 hit;
  if (IntersectRayWithPlane(ray, WorldPt3(0, 0, z), WorldPt3(0, 0, 1), hit, approximate)) out = WorldPt(hit.x, hit.y);
  return true;
}

bool IntersectRayWithPlane(const TPointDirection& ray, const WorldPt3& planePoint, const WorldPt3& normal,
                           WorldPt3& out, bool* approximate) {
  const double denominator = DotProduct(normal, ray.direction);
  if (std::fabs(denominator) > 1e-13) {
    const double t = -DotProduct(normal, ray.point - planePoint) / denominator;
    out = ray.point + ray.direction * t;
    SetApproximate(approximate, false);
    return true;
  }
  // Parallel: the ray's point nearest to the plane's line across it.
  SetApproximate(approximate, true);
  WorldPt3 across;
  CrossProduct(normal, ray.direction, across);
  return ClosestPointLineToLine(ray, TPointDirection{planePoint, Unit(across)}, out);
}

bool IntersectRayWithPlaneMatrix(const TPointDirection& ray, const TransformMatrix& plane, WorldPt& out,
                                 bool* approximate) {
  WorldPt3 hit;
  const WorldPt3 origin = TranslationOf(plane);
  if (!IntersectRayWithPlane(ray, origin, RowOf(plane, 2), hit, approximate)) return false;
  const WorldPt3 d = hit - origin;
  out = WorldPt(DotProduct(d, RowOf(plane, 0)), DotProduct(d, RowOf(plane, 1)));
  return true;
}

bool ProjectModelPointToPlanarRef(int32_t planarRef, const WorldPt3& p, WorldPt& out, bool* approximate) {
  SetApproximate(approximate, false);
  TransformMatrix plane;
  if (!GetPlanarRefMatrix(planarRef, &plane)) return false;
  return IntersectRayWithPlaneMatrix(TPointDirection{p, RowOf(plane, 2)}, plane, out, approximate);
}

bool ConvertPointBetweenPlanarRefs(int32_t from, int32_t to, const WorldPt& p, bool alongTarget, WorldPt& out,
                                   bool* approximate) {
  SetApproximate(approximate, false);
  out = p;
  if (from == to) return true;
  if (from == 0) {
    if (!alongTarget) return ProjectScreenPointOntoPlane(out, WorldPt3(p.x, p.y, 0), to, approximate);
    WorldPt3 model;
    InverseTransformPoint(WorldPt3(p.x, p.y, 0), gCurrentViewSettings.fViewMatrix, model);
    return ProjectModelPointToPlanarRef(to, model, out, approximate);
  }
  WorldPt3 model;
  if (!PlanarPointTo3DModelPoint(from, p, &model)) return false;
  TransformMatrix target, source;
  if (!GetPlanarRefMatrix(to, &target)) return false;
  if (!alongTarget && !GetPlanarRefMatrix(from, &source)) return false;
  const WorldPt3 normal = RowOf(alongTarget ? target : source, 2);
  return IntersectRayWithPlaneMatrix(TPointDirection{model, normal}, target, out, approximate);
}

void CopyInvertRigidTransform(const TransformMatrix& in, TransformMatrix& out) {
  const WorldPt3 t = TranslationOf(in);
  TransformMatrix r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i * 3 + j] = in.m[j * 3 + i];
  r.m[9] = -DotProduct(t, RowOf(in, 0));
  r.m[10] = -DotProduct(t, RowOf(in, 1));
  r.m[11] = -DotProduct(t, RowOf(in, 2));
  out = r;
}

void InvertRigidTransform(TransformMatrix& m) { CopyInvertRigidTransform(m, m); }

bool PlanesAreCoplanar(const TransformMatrix& a, const TransformMatrix& b, TransformMatrix* out) {
  const WorldPt3 na = RowOf(a, 2), nb = RowOf(b, 2);
  auto componentsMatch = [](const WorldPt3& u, const WorldPt3& v) {
    return NearlyEqualWithTolerance(u.x, v.x, 1e-7) && NearlyEqualWithTolerance(u.y, v.y, 1e-7) &&
           NearlyEqualWithTolerance(u.z, v.z, 1e-7);
  };
  if (!componentsMatch(na, nb.Negated()) && !componentsMatch(na, nb)) return false;
  const WorldPt3 d = Unit(TranslationOf(b) - TranslationOf(a));
  if (std::fabs(DotProduct(d, nb)) > 1e-10) return false;
  if (out) {
    TransformMatrix inverse;
    CopyInvertRigidTransform(a, inverse);
    MultiplyTransforms(*out, b, inverse);
  }
  return true;
}

bool TransformBetweenPlanarRefs(const TPlanarRefTransform& request) {
  if (request.from == 0 && request.to == 0) {
    if (!request.out) return true;
    TransformMatrix inverseTo;
    if (request.extraTo) InvertTransform(*request.extraTo, inverseTo);
    if (request.extraFrom && request.extraTo)
      MultiplyTransforms(*request.out, *request.extraFrom, inverseTo);
    else if (request.extraFrom)
      *request.out = *request.extraFrom;
    else
      *request.out = request.extraTo ? inverseTo : TransformMatrix();
    return true;
  }
  // Each side's plane in model space; the screen plane is the current view's.
  auto side = [](int32_t ref, const TransformMatrix* extra, TransformMatrix& m) {
    if (ref == 0)
      CopyInvertRigidTransform(gCurrentViewSettings.fViewMatrix, m);
    else if (!GetPlanarRefMatrix(ref, &m))
      return false;
    if (extra) MultiplyTransforms(m, *extra, m);
    return true;
  };
  TransformMatrix from, to;
  if (!side(request.from, request.extraFrom, from) || !side(request.to, request.extraTo, to)) return false;
  if ((request.from != 0 && request.to != 0) || gCurrentViewSettings.fProjection == kProjectionPerspective)
    return PlanesAreCoplanar(from, to, request.out);
  // The screen plane in a parallel projection: parallel planes are enough.
  if (!NearlyEqualRelative(std::fabs(DotProduct(RowOf(from, 2), RowOf(to, 2))), 1.0)) return false;
  if (request.out) {
    TransformMatrix inverse;
    CopyInvertRigidTransform(from, inverse);
    MultiplyTransforms(*request.out, to, inverse);
  }
  return true;
}

bool IsLayerGroundPlane(const TransformMatrix& plane) {
  if (!NearlyEqualRelative(plane.m[0], 1.0) || !NearlyEqualRelative(plane.m[8], 1.0)) return false;
  double z = 0;
  const TDrawingRecord* doc = gCurrentDrawing;
  if (doc && GetNodeType(doc->fActiveLayer) == kLayerNode && !IsEditingDefinitionOrProfile())
    z = GetLayerElevationValue(doc->fActiveLayer);
  const WorldPt3 d = TranslationOf(plane) - WorldPt3(0, 0, z);
  return DotProduct(d, d) <= 1e-13;
}

bool GetPlanarRefForPlane(const TransformMatrix& plane, int32_t* out, bool isDefinition) {
  if (!out) return false;
  const TDrawingRecord* doc = gCurrentDrawing;
  if (!isDefinition && doc && IsLayerGroundPlane(plane)) {
    GetPlanarRefOfContainer(doc->fActiveLayer, out, true);
    return true;
  }
  *out = FindOrAddWorkingPlane(plane);
  return true;
}

bool gForceScreenPlane = false;

namespace {

// The container being edited is a tile, or lies in one (a group of a tile
// included): editing it goes on in the screen plane.
bool IsEditingInTile(const TDrawingRecord* doc) {
  if (!doc->fContainerEditing || !doc->fEditedContainer) return false;
  int depth = 0;
  for (ObjectHandle h = doc->fEditedContainer; h && depth < kMaxClimb; h = GetNodeOwner(h), ++depth) {
    const int type = GetNodeType(h);
    if (type == kTileFillNode) return true;
    if (type == kLayerNode || type == kDocumentHeaderNode) break;
  }
  return false;
}

}  // namespace

bool IsScreenPlaneForced() {
  const TDrawingRecord* doc = gCurrentDrawing;
  if (!doc || GetDocumentScreenPlaneMode() || gForceScreenPlane) return true;
  if (auto tool = PlanarRefHooks().currentToolForcesScreenPlane; tool && tool()) return true;
  if (GetNodeType(doc->fActiveLayer) != kLayerNode || LayerKindOf(doc->fActiveLayer) == 2) return true;
  return IsEditingInTile(doc);
}

bool GetPlanarRefOfContainer(ObjectHandle object, int32_t* out, bool honourScreenMode) {
  if (!out) return false;
  *out = 0;
  if (honourScreenMode && IsScreenPlaneForced()) return true;
  ObjectHandle h = object;
  for (int depth = 0; h && depth < kMaxClimb && !IsPlanarContainerType(GetNodeType(h)); ++depth)
    h = GetParentObject(h);
  switch (GetNodeType(h)) {
    case kLayerNode: *out = GetObjectRefNumber(h); return true;
    case kSymbolDefNode: case kExtrudeNode: case kSweepNode: case kMultiExtrudeNode: case kPluginObjectNode:
      *out = -1;
      return true;
    case kTileFillNode: return true;
    default: return false;
  }
}

bool GetPlanarRefForNewObject(ObjectHandle container, int32_t* out) {
  if (!out) return false;
  // Outside a plan-aligned view a working plane other than the layer's
  // ground plane gives new objects its own reference.
  const bool planAligned = (gCurrentDocWindowIndex >= 1 && IsScreenPlaneForced()) || IsPlanRotationActive() ||
                           gCurrentViewSettings.fProjection == kProjectionTopPlan;
  TransformMatrix workingPlane;
  const bool groundPlane = GetWorkingPlaneMatrix(&workingPlane) != 0 || IsLayerGroundPlane(workingPlane);
  if (!planAligned && !groundPlane) {
    *out = FindOrAddWorkingPlane(workingPlane);
    return true;
  }
  if (!(GetNodeLink(container) & kLinkOwnerMask)) container = GetActiveContainer();
  if (!GetPlanarRefOfContainer(container, out, true)) *out = 0;
  return true;
}

namespace {

bool IsIdentityRotation(const TransformMatrix& m) {
  const TransformMatrix identity;
  for (int i = 0; i < 9; ++i)
    if (!IsNearlyEqual(m.m[i], identity.m[i])) return false;
  return true;
}

}  // namespace

void SetPlanarRefDeep(ObjectHandle object, int32_t planarRef) {
  if (!NodeOf(object)) return;
  SetObjectPlanarRef(object, planarRef);
  if (GetNodeType(object) != kGroupNode) return;
  // Members at any depth, without recursion: a stack of group cursors.
  ObjectHandle stack[256];
  int top = 0;
  stack[top++] = GetNodeFirstChild(object);
  while (top > 0) {
    ObjectHandle h = stack[--top];
    if (!h) continue;
    stack[top++] = GetNodeNext(h);
    if (IsEndNode(h)) continue;
    SetObjectPlanarRef(h, planarRef);
    if (GetNodeType(h) == kGroupNode && top < 256) stack[top++] = GetNodeFirstChild(h);
  }
}

void AssignPlanarRefForInsertedObject(ObjectHandle object) {
  // New objects are made on the screen plane (0), which the program still
  // draws as the layer plane: those are left as they are.
  int32_t own = 0;
  if (!GetObjectPlanarRef(object, &own) || own == 0) return;
  const int type = GetNodeType(object);
  const bool instance = type == kSymbolNode || type == kPluginObjectNode;
  // The object that decides, and where the search for its container starts.
  ObjectHandle candidate = object;
  if (instance) candidate = (GetNodeLink(object) & kLinkOwnerMask) ? GetParentObject(object) : nullptr;
  const int candidateType = GetNodeType(candidate);
  const bool candidateInstance = candidateType == kSymbolNode || candidateType == kPluginObjectNode;
  ObjectHandle start =
      candidate && GetObjectPlanarRef(candidate, nullptr) && !candidateInstance ? GetParentObject(candidate) : candidate;
  ObjectHandle container = nullptr;
  if (candidateType == kGroupNode) {
    ObjectHandle parent = GetParentObject(candidate);
    container = GetNodeType(parent) == kPluginObjectNode ? parent : candidate;
  } else if (candidateType == kDimensionNode) {
    container = FindPlanarContainer(GetParentObject(candidate));
  } else if (start) {
    container = FindPlanarContainer(start);
  }
  if (IsLocalPlaneContainer(container)) {
    // Into the container's own plane, turned there from the working plane.
    TransformMatrix workingPlane, carry;
    if (GetWorkingPlaneMatrix(&workingPlane) == 0 && !IsIdentityRotation(workingPlane) &&
        PlanesAreCoplanar(TransformMatrix(), workingPlane, &carry))
      MoveObjectInItsPlane(object, carry);
    SetPlanarRefDeep(object, -1);
    return;
  }
  int32_t ref = 0;
  const bool ownPlanePlugin = [&] {
    if (GetNodeType(container) != kPluginObjectNode || container == object) return false;
    auto number = PlanarRefHooks().pluginNumber;
    const int32_t n = number ? number(container) : 0;
    return n != 134 && n != 396 && n != 108 && n != 388;
  }();
  if (gCurrentDrawing && !IsScreenPlaneForced() && !ownPlanePlugin) GetPlanarRefForNewObject(container, &ref);
  SetPlanarRefDeep(object, ref);
}

bool IsLocalPlaneContainer(ObjectHandle object) {
  const int type = GetNodeType(object);
  return type == kExtrudeNode || type == kSweepNode || type == kSlabNode;
}

ObjectHandle FindPlanarContainer(ObjectHandle object) {
  ObjectHandle h = object ? GetParentObject(object) : nullptr;
  for (int depth = 0; h && depth < kMaxClimb; ++depth, h = GetParentObject(h)) {
    const int type = GetNodeType(h);
    if (type == kGroupNode) continue;
    if (type == kSymbolNode || type == kPluginObjectNode || type == kTileFillNode || IsContainerNodeType(type))
      return h;
  }
  return nullptr;
}

bool IsContainerNodeType(int type) {
  switch (type) {
    case 11: case 16: case 24: case 31: case 32: case 34: case 38: case 40: case 51: case 54: case 57: case 63:
    case 65: case 68: case 71: case 78: case 83: case 84: case 89: case 92: case 100: case 101: case 102: case 103:
      return true;
    default:
      return false;
  }
}

// The object engine moves objects but does not turn them yet, so a
// transform with a turn or a mirror is refused.
bool MoveObjectInItsPlane(ObjectHandle object, const TransformMatrix& m) {
  const bool turns = !IsNearlyEqual(m.m[0], 1.0) || !IsNearlyZero(m.m[1]) || !IsNearlyZero(m.m[3]) ||
                     !IsNearlyEqual(m.m[4], 1.0);
  if (turns) return false;
  if (IsNearlyZero(m.m[9]) && IsNearlyZero(m.m[10])) return true;
  return MoveObjectEngineChecked(object, WorldPt(m.m[9], m.m[10]), 0, true, false, WorldPt3(0, 0, 0), true, true,
                                 nullptr);
}

namespace {

bool KeepsZAxis(const TransformMatrix& m) { return NearlyEqualWithTolerance(m.m[8], 1.0, 1e-13); }

}  // namespace

namespace {

// The drawing keeps its place on screen while its plane moves.
void ContainerPlaneMoved() {
  if (auto moved = PlanarRefHooks().containerPlaneMoved) {
    moved();
  } else if (gCurrentDrawing) {
    const int16_t* r = gCurrentDrawing->fScreenRect;
    InvalidateDrawingArea(Rect16{r[0], r[1], r[2], r[3]}, 0);
  }
}

// An object inside an extrude, sweep, slab or another container with a
// plane of its own. A move along the container's z axis raises the base
// of an extrude or slab; a turn in its plane turns the object; any other
// transform moves the container itself (the view follows, so that the
// drawing keeps its place).
bool TransformObjectInContainerPlane(ObjectHandle object, ObjectHandle container, const TransformMatrix& m) {
  const TPlanarRefHooks& hooks = PlanarRefHooks();
  TransformMatrix inPlane = m;
  inPlane.m[11] = 0;
  double base = 0;
  const bool accepted = !hooks.containerAcceptsPlaneChange || hooks.containerAcceptsPlaneChange(container);
  if (IsLocalPlaneContainer(container) && accepted && KeepsZAxis(m) && GetContainerBaseZ(container, &base)) {
    if (!SetContainerBaseZ(container, base + m.m[11])) return false;
    MoveObjectInItsPlane(object, inPlane);
    TransformMatrix& view = gCurrentViewSettings.fViewMatrix;
    for (int i = 0; i < 3; ++i) view.m[9 + i] -= m.m[11] * view.m[6 + i];
    ContainerPlaneMoved();
    return true;
  }
  if (!IsLocalOrWorkingPlaneContainer(container)) return false;
  if (KeepsZAxis(m) && NearlyEqualWithTolerance(m.m[11], 0.0, 1e-13)) return MoveObjectInItsPlane(object, inPlane);
  TransformMatrix placed;
  if (!hooks.getContainerMatrix || !hooks.setContainerMatrix || !hooks.getContainerMatrix(container, &placed))
    return false;
  TransformMatrix moved, back, view;
  MultiplyTransforms(moved, placed, m);
  if (!hooks.setContainerMatrix(container, moved)) return false;
  CopyInvertRigidTransform(m, back);
  MultiplyTransforms(view, back, gCurrentViewSettings.fViewMatrix);
  gCurrentViewSettings.fViewMatrix = view;
  ContainerPlaneMoved();
  return true;
}

}  // namespace

bool TransformPlanarObject(const TPlanarObjectTransform& request) {
  ObjectHandle object = request.object;
  const NodeRecord* n = NodeOf(object);
  if (!n || !IsPlanarObject(object)) return false;
  const int32_t ref = n->fPlanarRef;
  if (ref == 0 && !request.allowScreenPlane) return false;
  if (ref < -1 && !IsWorkingPlane(ref)) return false;
  const int type = GetNodeType(object);
  ObjectHandle start = object;
  if ((type == kSymbolNode || type == kPluginObjectNode) && GetParentObject(object)) start = GetParentObject(object);
  ObjectHandle container = start == object ? FindPlanarContainer(object) : start;
  const TransformMatrix& m = request.transform;
  if (IsLocalPlaneContainer(container) || IsLocalOrWorkingPlaneContainer(container))
    return TransformObjectInContainerPlane(object, container, m);
  if (GetNodeType(container) == kLayerNode) {
    TransformMatrix layerPlane;
    layerPlane.m[11] = GetLayerElevationValue(container);
    TransformMatrix carry;
    if (PlanesAreCoplanar(layerPlane, m, &carry)) {
      SetPlanarRefDeep(object, GetObjectRefNumber(container));
      MoveObjectInItsPlane(object, carry);
      return true;
    }
  }
  int32_t newRef = 0;
  GetPlanarRefForPlane(m, &newRef, GetNodeType(container) == kSymbolDefNode);
  SetPlanarRefDeep(object, newRef);
  return true;
}
