#include "drawing/engine/PlanarReferences.h"

#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/PlaneTable.h"
#include "drawing/engine/ViewProjection.h"
#include "drawing/shapes/MoveSteps.h"
#include "model/bounds/BoundsServices.h"
#include "model/filing/DrawingRecord.h"
#include "model/mesh/ProfileGrids.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/Walkers.h"
#include "model/support/ObjectNames.h"
#include "model/support/ObjectRoutines.h"

#include <algorithm>
#include <cmath>

TPlanarRefHooks& PlanarRefHooks() {
  static TPlanarRefHooks hooks;
  return hooks;
}

namespace {

// Climbs and walks are bounded so that a damaged chain of owners ends.
constexpr int kMaxClimb = 4096;
constexpr int kMaxDepth = 64;
// Node type 77 stands for a transform record, which a reference may name.
constexpr int kTransformRecordType = 77;

ObjectHandle RefToHandle(int32_t ref) {
  auto lookUp = ObjectModelHooks().refNumberToHandle;
  return lookUp ? lookUp(ref) : nullptr;
}

int16_t LayerKindOf(ObjectHandle layer) {
  int16_t kind = 0;
  if (GetNodeType(layer) == kLayerNode) ReadNodeField(layer, kLayerKindOffset, &kind);
  return kind;
}

bool IsPlainPlanarType(int type) {
  switch (type) {
    case 2: case 3: case 4: case 5: case 6: case 8: case 10: case 13: case 14: case 17: case 21: case 22: case 56:
    case 63:
      return true;
    default:
      return false;
  }
}

// Lines, boxes, polygons, arcs and polylines: what containers set directly.
bool IsPlain2DMemberType(int type) {
  switch (type) {
    case 2: case 3: case 4: case 5: case 6: case 8: case 13: case 17: case 21: return true;
    default: return false;
  }
}

uint8_t InsertMode(ObjectHandle object) {
  auto flags = BoundsHooks().getInstanceInsertFlags;
  return flags ? uint8_t(flags(object) >> 8) : 0;
}

bool IsThreeDOnly(ObjectHandle object) {
  auto test = PlanarRefHooks().isThreeDOnly;
  return test && test(object);
}

int32_t HeaderRef(ObjectHandle object) {
  const NodeRecord* n = NodeOf(object);
  return n ? n->fPlanarRef : 0;
}

// The first non-group above the object.
ObjectHandle FirstNonGroupOwner(ObjectHandle object) {
  ObjectHandle h = GetParentObject(object);
  for (int depth = 0; GetNodeType(h) == kGroupNode && depth < kMaxClimb; ++depth) h = GetParentObject(h);
  return h;
}

// The first owner of one of the container kinds a planar object answers to.
ObjectHandle FirstPlaneOwner(ObjectHandle object) {
  ObjectHandle h = GetParentObject(object);
  for (int depth = 0; h && depth < kMaxClimb; ++depth, h = GetParentObject(h)) {
    const int type = GetNodeType(h);
    if (type == kSymbolNode || type == kPluginObjectNode || type == kTileFillNode || IsContainerNodeType(type))
      if (type != kGroupNode) return h;
  }
  return nullptr;
}

bool IsProfileContainer(int type) { return type == kExtrudeNode || type == kSweepNode || type == kMultiExtrudeNode; }

}  // namespace

bool GetObjectPlanarRef(ObjectHandle object, int32_t* out) {
  if (out) *out = 0;
  const int type = GetNodeType(object);
  const bool planar = IsPlainPlanarType(type) ||
                      ((type == kSymbolNode || type == kPluginObjectNode) && InsertMode(object) == 0);
  if (!planar || !NodeOf(object)) return false;
  if (out) *out = HeaderRef(object);
  return true;
}

int32_t GetObjectPlanarRefOrZero(ObjectHandle object) {
  int32_t ref = 0;
  GetObjectPlanarRef(object, &ref);
  return ref;
}

bool GetObjectValidPlanarRef(ObjectHandle object, int32_t* out) {
  int32_t ref = 0;
  if (!GetObjectPlanarRef(object, &ref)) return false;
  if (out) *out = ref;
  return IsValidPlanarRef(ref);
}

bool IsOnScreenPlane(ObjectHandle object) {
  int32_t ref = 0;
  return GetObjectPlanarRef(object, &ref) && ref == 0 && GetDefaultPlanarRef() == 0;
}

bool IsValidPlanarRef(int32_t ref) {
  if (ref == 0 || ref == -1 || IsWorkingPlane(ref)) return true;
  if (ref < 0) return false;
  ObjectHandle h = RefToHandle(ref);
  switch (GetNodeType(h)) {
    case kLayerNode: return LayerKindOf(h) == 1 || LayerKindOf(h) == 3;
    case kSymbolDefNode: case kTileFillNode: return true;
    default: return false;
  }
}

bool IsWorkingPlaneRef(int32_t ref) { return IsWorkingPlane(GetPlanarRefOrDefault(ref)); }

int ClassifyPlanarRef(ObjectHandle object) {
  if (!object) return 6;
  int32_t ref = 0;
  if (!GetObjectPlanarRef(object, &ref) || !IsValidPlanarRef(ref)) return 0;
  if (ref == -1) return 3;
  if (ref == 0) return 1;
  if (IsWorkingPlane(ref)) return 5;
  ObjectHandle target = RefToHandle(ref);
  if (GetNodeType(target) == kTransformRecordType) return 4;
  return GetNodeType(target) == kLayerNode ? 2 : 6;
}

int ClassifyObjectPlane(ObjectHandle object) {
  if (!object) return 6;
  const int type = GetNodeType(object);
  const bool twoD = NodeTypeHasFlag(type, kTypeHasPlanGraphics), threeD = NodeTypeHasFlag(type, kTypeIs3D);
  if (type == kSymbolNode) {
    ObjectHandle definition = RefToHandle(GetSymbolDefinitionRef(object));
    return IsThreeDOnly(definition) ? 0 : ClassifyPlanarRef(object);
  }
  if (twoD && threeD) {
    if (type == kPluginObjectNode && !IsThreeDOnly(object)) return ClassifyPlanarRef(object);
    return 0;
  }
  if (twoD) return ClassifyPlanarRef(object);
  return threeD ? 0 : 6;
}

void SetPlanarRefToGround(ObjectHandle object) {
  if (GetObjectPlanarRef(object, nullptr)) SetPlanarRefDeep(object, -1);
}

void SetPlanarRefDeepInList(ObjectHandle first, int32_t ref) {
  int guard = 0;
  for (ObjectHandle h = first; h && !IsEndNode(h) && guard < 1000000; h = GetNodeNext(h), ++guard) {
    if (GetNodeType(h) == kGroupNode)
      SetPlanarRefDeepInList(GetNodeFirstChild(h), ref);
    else if (NodeTypeHasFlag(GetNodeType(h), kTypeHasPlanGraphics))
      SetPlanarRefDeep(h, ref);
  }
}

void SetMembersPlanarRef(ObjectHandle container, int mode) {
  int guard = 0;
  for (ObjectHandle h = GetNodeFirstChild(container); h && !IsEndNode(h) && guard < 1000000;
       h = GetNodeNext(h), ++guard)
    if (IsPlain2DMemberType(GetNodeType(h))) SetPlanarRefDeep(h, mode == 0 ? -1 : 0);
}

bool IsLocalOrWorkingPlaneContainer(ObjectHandle object) {
  switch (GetNodeType(object)) {
    case 15: case 24: case 29: case 34: case 38: case 84: case 86: case 95: return true;
    default: break;
  }
  const int32_t ref = HeaderRef(object);
  return NodeOf(object) && (ref == -1 || IsWorkingPlane(ref));
}

bool GetPlanarContainerInfo(ObjectHandle object, TPlanarContainerInfo* out) {
  if (!out || !NodeOf(object)) return false;
  *out = TPlanarContainerInfo{};
  ObjectHandle container = nullptr;
  const int type = GetNodeType(object);
  if (type == kGroupNode) {
    ObjectHandle parent = GetParentObject(object);
    container = GetNodeType(parent) == kPluginObjectNode ? parent : FindPlanarContainer(object);
  } else if (type == kDimensionNode) {
    container = FindPlanarContainer(GetParentObject(object));
  } else {
    container = FindPlanarContainer(object);
  }
  if (!container) return false;
  out->container = container;
  out->localPlane = IsLocalPlaneContainer(container);
  out->localOrWorkingPlane = IsLocalOrWorkingPlaneContainer(container);
  const int ctype = GetNodeType(container);
  out->extrudeOrSlab = ctype == kExtrudeNode || ctype == kSlabNode;
  return true;
}

bool IsInLocalPlaneContainer(ObjectHandle object) {
  if (!IsPlain2DMemberType(GetNodeType(object))) return false;
  TPlanarContainerInfo info;
  return GetPlanarContainerInfo(object, &info) && info.localPlane;
}

namespace {

bool ContainsScreenPlaneMemberAt(ObjectHandle container, int depth) {
  if (depth > kMaxDepth) return false;
  int guard = 0;
  for (ObjectHandle h = GetNodeFirstChild(container); h && !IsEndNode(h) && guard < 1000000;
       h = GetNodeNext(h), ++guard) {
    const int type = GetNodeType(h);
    if (type == kSymbolNode || type == kPluginObjectNode) {
      if (!IsThreeDOnly(h) && HeaderRef(h) == 0) return true;
    } else if (NodeTypeHasFlag(type, kTypeHasPlanGraphics) && !NodeTypeHasFlag(type, kTypeIs3D)) {
      int32_t ref = 0;
      if (!GetObjectPlanarRef(h, &ref) || GetPlanarRefOrDefault(ref) == 0) {
        if (type != kGroupNode) return true;
      }
    }
    if (IsContainerNodeType(type) && ContainsScreenPlaneMemberAt(h, depth + 1)) return true;
  }
  return false;
}

}  // namespace

bool ContainsScreenPlaneMember(ObjectHandle container) { return ContainsScreenPlaneMemberAt(container, 0); }

bool IsNestedInEditedDefinition(ObjectHandle object, ObjectHandle* container) {
  int32_t ref = 0;
  if (!GetObjectPlanarRef(object, &ref) || GetPlanarRefOrDefault(ref) == 0) return false;
  ObjectHandle owner = FirstNonGroupOwner(object);
  const int type = GetNodeType(owner);
  if ((type != kSymbolDefNode && type != kPluginObjectNode) || owner == GetActiveContainer()) return false;
  if (container) *container = owner;
  return true;
}

void NormalizePlanarRefToLayer(ObjectHandle object) {
  int32_t ref = 0;
  if (!GetObjectPlanarRef(object, &ref) || ref == 0 || ref == -1) return;
  ObjectHandle h = GetParentObject(object);
  for (int depth = 0; h && depth < kMaxClimb; ++depth, h = GetParentObject(h)) {
    const int type = GetNodeType(h);
    if (type == kSymbolDefNode || IsProfileContainer(type)) {
      SetPlanarRefDeep(object, -1);
      return;
    }
    if (type == kLayerNode) {
      if (LayerKindOf(h) == 2) {
        SetPlanarRefDeep(object, 0);
      } else {
        const int32_t layerRef = GetObjectRefNumber(h);
        if (ref != layerRef || !IsValidPlanarRef(ref)) SetPlanarRefDeep(object, layerRef);
      }
      return;
    }
  }
}

bool NormalizeSheetLayerPlanarRef(ObjectHandle object) {
  if (LayerKindOf(GetObjectLayer(object)) == 2) SetPlanarRefDeep(object, 0);
  const int32_t ref = HeaderRef(object);
  if (ref == 0) return true;
  if (ref > 0) {
    ObjectHandle target = RefToHandle(ref);
    return (GetNodeType(target) == kLayerNode && LayerKindOf(target) == 1) || GetNodeType(target) == kSymbolDefNode;
  }
  ObjectHandle owner = FirstPlaneOwner(object);
  const int type = GetNodeType(owner);
  if (type == kSymbolDefNode || type == kPluginObjectNode || type == kSymbolNode) return ref == -1;
  return IsProfileContainer(type) || type == kSlabNode;
}

void ConvertGroundRefForOlderFile(ObjectHandle object) {
  if (HeaderRef(object) != -1) return;
  const int type = GetNodeType(FirstPlaneOwner(object));
  if (IsProfileContainer(type) || type == kSlabNode) SetPlanarRefDeep(object, 0);
}

bool HasPlanarRefTarget(ObjectHandle object, const TRefMap* map) {
  const int32_t ref = HeaderRef(object);
  if (!NodeOf(object) || ref <= 0) return false;
  ObjectHandle target = nullptr;
  if (map) {
    const auto found = map->find(ref);
    target = found == map->end() ? nullptr : found->second;
    if (GetNodeType(target) == kLayerNode) return true;
  } else {
    target = RefToHandle(ref);
    if (GetNodeType(target) == kLayerNode) return LayerKindOf(target) == 1;
  }
  return GetNodeType(target) == kSymbolDefNode || GetNodeType(target) == kTileFillNode;
}

bool IsPlanarMemberContainer(ObjectHandle object, ObjectHandle* container) {
  ObjectHandle c = FindPlanarContainer(object);
  if (container) *container = c;
  const int type = GetNodeType(c);
  if (type == kSymbolNode) return true;
  if (!c || !IsContainerNodeType(type)) return false;
  if (type == kGroupNode) return GetNodeType(GetParentObject(c)) == kPluginObjectNode;
  if (IsProfileContainer(type) || type == kSlabNode) {
    int guard = 0;
    for (ObjectHandle h = GetNodeFirstChild(c); h && !IsEndNode(h) && guard < 1000000; h = GetNodeNext(h), ++guard)
      if (GetNodeType(h) != kPlaceholderNode && HeaderRef(h) != -1) SetPlanarRefToGround(h);
    return true;
  }
  if (type == kSymbolDefNode) return GetNodeType(FindPlanarContainer(c)) == kSymbolDefNode;
  return !ContainsScreenPlaneMember(c);
}

namespace {

constexpr int32_t kPluginAcceptingOnlyPlanes = 388;

bool WritePlanarRef(ObjectHandle object, int32_t ref, const TRefMap* map) {
  if (!HasPlanarRefTarget(object, map)) return false;
  SetObjectPlanarRef(object, ref);
  const int type = GetNodeType(object);
  if (type == kPolylineNode || type == kOvalNode) {
    int guard = 0;
    for (ObjectHandle h = GetNodeAuxList(object); h && guard < 100000; h = GetNodeNext(h), ++guard) {
      const int t = GetNodeType(h);
      if (t == kPolylineNode || (t == kPolyNode && HeaderRef(h) != 0)) SetObjectPlanarRef(h, ref);
    }
  }
  return true;
}

bool PropagateToMembers(ObjectHandle container, int32_t ref, const TRefMap* map, int depth);

bool PropagateAt(ObjectHandle object, int32_t ref, const TRefMap* map, int depth) {
  if (depth > kMaxDepth || !NodeOf(object)) return false;
  ObjectHandle container = nullptr;
  if (IsPlanarMemberContainer(object, &container) && container) {
    const int ctype = GetNodeType(container);
    if (IsProfileContainer(ctype) && ref != -1) return false;
    auto number = PlanarRefHooks().pluginNumber;
    if (ctype == kPluginObjectNode && number && number(container) == kPluginAcceptingOnlyPlanes && ref == 0)
      return false;
  }
  const int type = GetNodeType(object);
  if (type == kGroupNode || IsProfileContainer(type) || type == kSlabNode)
    return PropagateToMembers(object, ref, map, depth);
  if (type == kSymbolDefNode || type == kTileFillNode || type == kPluginObjectNode) {
    int32_t own = 0;
    GetPlanarRefOfContainer(object, &own, false);
    bool wrote = PropagateToMembers(object, own, map, depth);
    if (type == kPluginObjectNode) wrote = WritePlanarRef(object, ref, map) || wrote;
    return wrote;
  }
  bool wrote = false;
  if (type == kDimensionNode) wrote = PropagateToMembers(object, ref, map, depth);
  return WritePlanarRef(object, ref, map) || wrote;
}

bool PropagateToMembers(ObjectHandle container, int32_t ref, const TRefMap* map, int depth) {
  bool wrote = false;
  int guard = 0;
  for (ObjectHandle h = GetNodeFirstChild(container); h && !IsEndNode(h) && guard < 1000000;
       h = GetNodeNext(h), ++guard)
    wrote = PropagateAt(h, ref, map, depth + 1) || wrote;
  return wrote;
}

bool gDocumentScreenPlaneMode = false;

}  // namespace

bool PropagatePlanarRef(ObjectHandle object, int32_t ref, const TRefMap* map) {
  return PropagateAt(object, ref, map, 0);
}

bool GetContainerBaseZ(ObjectHandle container, double* out) {
  double z = 0;
  const int type = GetNodeType(container);
  const bool read = (type == kExtrudeNode && ReadNodeField(container, kExtrudeFirstHeightOffset, &z)) ||
                    (type == kSlabNode && ReadNodeField(container, kSlabElevationOffset, &z));
  if (read && out) *out = z;
  return read;
}

bool SetContainerBaseZ(ObjectHandle container, double z) {
  const int type = GetNodeType(container);
  if (!std::isfinite(z)) return false;
  if (type == kExtrudeNode) return WriteNodeField(container, kExtrudeFirstHeightOffset, z);
  if (type == kSlabNode) return WriteNodeField(container, kSlabElevationOffset, z);
  return false;
}

bool GetActiveContainerPlane(double record[12]) {
  ObjectHandle container = GetActiveContainer();
  if (!record || !container) return false;
  TransformMatrix plane;
  if (GetNodeType(container) == kLayerNode)
    plane.m[11] = GetLayerElevationValue(container);
  else
    GetContainerBaseZ(container, &plane.m[11]);
  // Origin, normal, x axis, y axis.
  const double values[12] = {plane.m[9], plane.m[10], plane.m[11], 0, 0, 1, 1, 0, 0, 0, 1, 0};
  std::copy(values, values + 12, record);
  return true;
}

void SetDocumentScreenPlaneMode(bool on) { gDocumentScreenPlaneMode = on; }

bool GetDocumentScreenPlaneMode() { return gDocumentScreenPlaneMode; }

bool GroupObjectsByPlane(const std::vector<ObjectHandle>& objects, std::vector<ObjectHandle>* second) {
  if (second) second->clear();
  std::vector<std::vector<ObjectHandle>> groups;
  bool allPlanar = true;
  for (ObjectHandle object : objects) {
    int32_t ref = 0;
    if (!GetObjectPlanarRef(object, &ref)) {
      allPlanar = false;
      continue;
    }
    bool placed = false;
    for (auto& group : groups)
      if (HeaderRef(group.front()) == ref) {
        group.push_back(object);
        placed = true;
        break;
      }
    TransformMatrix plane;
    if (!placed && GetPlanarRefOrDefault(ref) != 0 && GetPlanarRefMatrix(ref, &plane)) {
      for (auto& group : groups) {
        const int32_t groupRef = HeaderRef(group.front());
        TransformMatrix groupPlane, carry;
        if (GetPlanarRefOrDefault(groupRef) == 0 || !GetPlanarRefMatrix(groupRef, &groupPlane)) continue;
        if (!PlanesAreCoplanar(groupPlane, plane, &carry)) continue;
        SetPlanarRefDeep(object, groupRef);
        MoveObjectInItsPlane(object, carry);
        group.push_back(object);
        placed = true;
        break;
      }
    }
    if (!placed) groups.push_back({object});
  }
  return allPlanar && groups.size() <= 1;
}

int GetWorkingPlaneMatrix(TransformMatrix* out) {
  if (!out) return 2;
  auto get = PlanarRefHooks().getWorkingPlane;
  return get && get(out) ? 0 : 1;
}

int SetWorkingPlaneFromPlaneRecord(const double record[12]) {
  auto set = PlanarRefHooks().setWorkingPlane;
  if (!set || !record) return 1;
  // Record: origin, normal, x axis, y axis; matrix: x, y, normal, origin.
  TransformMatrix m;
  for (int i = 0; i < 3; ++i) {
    m.m[i] = record[6 + i];
    m.m[3 + i] = record[9 + i];
    m.m[6 + i] = record[3 + i];
    m.m[9 + i] = record[i];
  }
  return set(m) ? 0 : 1;
}

void CountSameWorksheetUse(ObjectHandle object, TWorksheetUseCounter* counter) {
  if (!counter || GetNodeType(object) != kWorksheetNode) return;
  int32_t a = 0, b = 0;
  if (ReadNodeField(object, 88, &a) && ReadNodeField(counter->worksheetImage, 88, &b) && a == b) ++counter->count;
}

bool IsBitmapWithImageNumber(ObjectHandle object, int16_t number) {
  int16_t n = 0;
  return GetNodeType(object) == kBitmapNode && ReadNodeField(object, 236, &n) && n == number;
}

bool IsNode119WithNumber(ObjectHandle object, int16_t number) {
  int16_t n = 0;
  return GetNodeType(object) == kImageFillNode && ReadNodeField(object, 40, &n) && n == number;
}

void ClearKind7References(ObjectHandle object, int32_t id) {
  int16_t count = 0;
  if (GetNodeType(object) != kKeyedAssociationNode || !ReadNodeField(object, 40, &count)) return;
  for (int i = 0; i < count; ++i) {
    const long entry = 42 + long(i) * 8;
    int16_t kind = 0;
    int32_t value = 0;
    if (!ReadNodeField(object, entry, &kind) || !ReadNodeField(object, entry + 4, &value)) return;
    if (kind == 7 && value == id) WriteNodeField(object, entry + 4, int32_t(0));
  }
}

namespace {
bool gRotatePlanToolActive = false;
bool gPlanRotationChanged = false;
}  // namespace

bool IsRotatePlanToolActive() { return gRotatePlanToolActive; }
void SetRotatePlanToolActive(bool on) { gRotatePlanToolActive = on; }
bool HasPlanRotationChanged() { return gPlanRotationChanged; }
void SetPlanRotationChanged() { gPlanRotationChanged = true; }
void ClearPlanRotationChanged() { gPlanRotationChanged = false; }
