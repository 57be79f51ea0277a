#include "drawing/engine/PlaneTable.h"

#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/ViewProjection.h"
#include "model/objects/NodeRecord.h"
#include "model/objects/ObjectModelHooks.h"

#include <map>

namespace {

std::map<int32_t, TransformMatrix>& WorkingPlanes() {
  static std::map<int32_t, TransformMatrix> planes;
  return planes;
}

}  // namespace

void SetWorkingPlane(int32_t id, const TransformMatrix& m) {
  if (id < -1) WorkingPlanes()[id] = m;
}

void RemoveWorkingPlane(int32_t id) { WorkingPlanes().erase(id); }

bool IsWorkingPlane(int32_t id) { return id < -1 && WorkingPlanes().count(id) != 0; }

int32_t FindOrAddWorkingPlane(const TransformMatrix& m) {
  for (const auto& [id, plane] : WorkingPlanes())
    if (IsSameMatrix(plane, m)) return id;
  // Ids grow downwards from -2; the map's first key is the lowest in use.
  const int32_t id = WorkingPlanes().empty() ? -2 : WorkingPlanes().begin()->first - 1;
  WorkingPlanes()[id] = m;
  return id;
}

bool GetPlanarRefMatrix(int32_t planarRef, TransformMatrix* out) {
  if (!out) return false;
  TransformMatrix m;
  *out = m;
  if (GetPlanarRefOrDefault(planarRef) == 0) return false;
  if (planarRef == 0 || planarRef == -1) return true;
  if (planarRef < -1) {
    const auto found = WorkingPlanes().find(planarRef);
    if (found == WorkingPlanes().end()) return false;
    *out = found->second;
    return true;
  }
  auto lookUp = ObjectModelHooks().refNumberToHandle;
  const ObjectHandle h = lookUp ? lookUp(planarRef) : nullptr;
  switch (GetNodeType(h)) {
    case kLayerNode: m.m[11] = GetLayerElevationValue(h); break;
    case kGroupNode: case kSymbolDefNode: case kPluginObjectNode: case kTileFillNode: break;
    default: return false;
  }
  *out = m;
  return true;
}

bool SetPlanarRefMatrix(int32_t planarRef, const TransformMatrix& m) {
  if (!IsWorkingPlane(planarRef)) return false;
  WorkingPlanes()[planarRef] = m;
  return true;
}
