#include "drawing/engine/PlanarMapping.h"

#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlaneTable.h"
#include "model/filing/DrawingRecord.h"
#include "model/geometry/Transform.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/Walkers.h"
#include "model/support/ObjectNames.h"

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
  // A working plane may be tilted: it is never seen flat.
  if (planarRef == -1 || IsWorkingPlane(planarRef)) return true;
  return planarRef != 0 && gCurrentViewSettings.fProjection != kProjectionTopPlan;
}

bool ObjectNeedsPlanarProjection(ObjectHandle object) {
  const NodeRecord* n = NodeOf(object);
  return n && n->fPlanarRef != 0 && PlanarRefNeedsProjection(n->fPlanarRef);
}

bool PlanarPointTo3DModelPoint(int32_t planarRef, const WorldPt& p, WorldPt3* out) {
  if (!out || planarRef == 0) return false;
  WorldPt3 q(p.x, p.y, 0);
  if (IsWorkingPlane(planarRef)) {
    TransformMatrix plane;
    GetPlanarRefMatrix(planarRef, &plane);
    TransformPoint(WorldPt3(q), plane, *out);
    return true;
  }
  if (planarRef > 0) {
    ObjectHandle h = RefToHandle(planarRef);
    switch (GetNodeType(h)) {
      case kLayerNode: q.z = GetLayerElevationValue(h); break;
      case kGroupNode: case kSymbolDefNode: case kPluginObjectNode: case kTileFillNode: break;
      default: return false;
    }
  }
  *out = q;
  return true;
}

bool PlanarPointToScreenPoint(int32_t planarRef, WorldPt& p) {
  if (planarRef == 0) return false;
  if (!PlanarRefNeedsProjection(planarRef)) {
    PlanRotationTransformPoint(p);
    return true;
  }
  WorldPt3 model;
  if (!PlanarPointTo3DModelPoint(planarRef, p, &model)) return false;
  WorldPt3 view;
  TransformPoint(model, gCurrentViewSettings.fViewMatrix, view);
  ProjectPointByKind(p, view, gCurrentViewSettings);
  return true;
}

bool PlanarRectToScreenPoints(int32_t planarRef, WorldPt corners[4]) {
  if (!corners) return false;
  bool all = true;
  for (int i = 0; i < 4; ++i) all = PlanarPointToScreenPoint(planarRef, corners[i]) && all;
  return all;
}

bool IsScreenPlaneForced() {
  const TDrawingRecord* doc = gCurrentDrawing;
  if (!doc) return true;
  return GetNodeType(doc->fActiveLayer) != kLayerNode || LayerKindOf(doc->fActiveLayer) == 2;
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
  if (!(GetNodeLink(container) & kLinkOwnerMask)) container = GetActiveContainer();
  if (!GetPlanarRefOfContainer(container, out, true)) *out = 0;
  return true;
}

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
  const NodeRecord* n = NodeOf(object);
  if (!n || n->fPlanarRef == 0) return;
  // The plane the object now lies in: groups are passed over.
  ObjectHandle container = GetParentObject(object);
  for (int depth = 0; GetNodeType(container) == kGroupNode && depth < kMaxClimb; ++depth)
    container = GetParentObject(container);
  const int type = GetNodeType(container);
  if (type == kExtrudeNode || type == kSweepNode || type == kMultiExtrudeNode) {
    SetPlanarRefDeep(object, -1);
    return;
  }
  int32_t ref = 0;
  if (!IsScreenPlaneForced()) GetPlanarRefForNewObject(container ? container : GetActiveContainer(), &ref);
  SetPlanarRefDeep(object, ref);
}
