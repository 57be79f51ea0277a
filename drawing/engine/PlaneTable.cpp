#include "drawing/engine/PlaneTable.h"

#include "drawing/engine/LayerViewServices.h"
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
  if (id > 0) WorkingPlanes()[id] = m;
}

void RemoveWorkingPlane(int32_t id) { WorkingPlanes().erase(id); }

bool IsWorkingPlane(int32_t id) { return id > 0 && WorkingPlanes().count(id) != 0; }

bool GetPlanarRefMatrix(int32_t planarRef, TransformMatrix* out) {
  if (!out) return false;
  TransformMatrix m;
  if (planarRef == 0 || planarRef == -1) {
    *out = m;
    return true;
  }
  if (planarRef < 0) return false;
  const auto found = WorkingPlanes().find(planarRef);
  if (found != WorkingPlanes().end()) {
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
