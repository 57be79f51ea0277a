#include "drawing/shapes/MoveEngine.h"

#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/PlaneTable.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/ViewCubes.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/shapes/MoveSteps.h"
#include "drawing/shapes/OffsetFunctions.h"
#include "foundation/memory/HandleMemory.h"
#include "host/toolbox/MemoryManager.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/bounds/Invalidation.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/Walkers.h"
#include "model/requests/RequestDispatcher.h"
#include "model/support/ObjectNames.h"
#include "model/undo/MovePrimitive.h"
#include "model/undo/SwapPrimitive.h"
#include "model/undo/UndoPrimitive.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

bool gEditNotificationsSuppressed = false;

namespace {

// Undo options the move sets or reads: undo is running; the handler's own
// recording is kept out of the move.
constexpr int kUndoOptionInMove = 53;

// Puts the node's lock state back on every exit.
class THandleLockGuard {
 public:
  explicit THandleLockGuard(ObjectHandle h) : fHandle(h), fState(HGetState(h)) { HLock(h); }
  ~THandleLockGuard() { HSetState(fHandle, fState); }
  THandleLockGuard(const THandleLockGuard&) = delete;
  THandleLockGuard& operator=(const THandleLockGuard&) = delete;

 private:
  ObjectHandle fHandle;
  int8_t fState;
};

bool IsPlanar(ObjectHandle object) { return GetEffectivePlanarRef(object) != 0; }

void TakeViewMatrix(MoveState& state) { state.viewMatrix = gCurrentViewSettings.fViewMatrix; }

bool IsInsideRoof(ObjectHandle object) { return FindAncestorOfTypeAny(kRoofNode, object) != nullptr; }

// The object-state event record: the 3D flag, one unused byte, and the move
// as a transform whose rotation is the identity.
void SendMoveObjectState(ObjectHandle object, const MoveState& state) {
  auto send = MoveEngineHooks().sendObjectState;
  if (!send) return;
  unsigned char record[kMoveObjectStateRecordSize] = {};
  record[0] = state.use3D;
  TransformMatrix m;
  if (state.use3D) {
    m.m[9] = state.offset3D.x, m.m[10] = state.offset3D.y, m.m[11] = state.offset3D.z;
  } else {
    m.m[9] = state.offset2D.x, m.m[10] = state.offset2D.y, m.m[11] = state.zOffset;
  }
  std::memcpy(record + 2, &m, sizeof m);
  send(object, 1, record, sizeof record);
}

// Fits the 2D offset to the object's own plane. Sets *leavesPlane when the
// offset cannot stay in that plane and the plane itself has to move. False
// when the object is on the current layer plane and such objects are left out.
bool FitOffsetToObjectPlane(ObjectHandle object, MoveState& state, bool* leavesPlane) {
  if (state.use3D) {
    if (IsOnCurrentLayerPlane(object) && !state.includeLayerPlaneObjects) return false;
    WorldPt projected;
    if (ProjectOffsetOntoObjectPlane(object, state.offset3D, &projected)) {
      state.offset2D = projected;
    } else {
      TakeViewMatrix(state);
      ComputeMoveOffsets(state);
      if (IsPlanar(object))
        *leavesPlane = true;
      else
        state.offset2D = state.viewOffset2D;
    }
  } else if (IsPlanar(object) && !state.inObjectPlane) {
    TakeViewMatrix(state);
    ComputeMoveOffsets(state);
    WorldPt projected;
    if (ProjectOffsetOntoObjectPlane(object, state.worldOffset3D, &projected)) {
      state.inObjectPlane = 1;
      state.offset2D = projected;
    } else {
      *leavesPlane = true;
    }
  }
  return true;
}

int16_t ResetReason(ObjectHandle object) {
  if (GetNodeType(object) != kPluginObjectNode) return 1;
  auto isFeature = MoveEngineHooks().isWallFeatureObject;
  if (!isFeature || !isFeature(object)) return 1;
  const ObjectHandle parent = GetParentObject(object);
  const int parentType = GetNodeType(parent);
  return parent && parentType != kWallNode && parentType != kRoundWallNode ? 6 : 1;
}

// The handler path: types with an object handler, viewports excepted.
// False when nothing was moved and completion must not run.
bool MoveThroughHandler(ObjectHandle object, MoveState& state) {
  const int type = GetNodeType(object);
  bool use3DFunctions = false;
  const bool is3DType = NodeTypeHasFlag(type, kTypeIs3D);
  bool treatedAsPlanar = !is3DType;
  if (type == kPluginObjectNode) {
    auto kindOf = MoveEngineHooks().instanceInsertKind;
    const int kind = kindOf ? kindOf(object) : 0;
    treatedAsPlanar = kind != 1 && kind != 2;
  }
  if (!treatedAsPlanar) {
    TakeViewMatrix(state);
    ComputeMoveOffsets(state);
    use3DFunctions = true;
  } else if (!FitOffsetToObjectPlane(object, state, &use3DFunctions)) {
    return false;
  }

  std::unique_ptr<TOffsetHandlerFunctions> functions;
  if (use3DFunctions)
    functions.reset(new (std::nothrow) T3DMoveFunctions(&state));
  else
    functions.reset(new (std::nothrow) T2DMoveFunctions(&state));
  if (!functions) SetMemErrorFlag();
  std::unique_ptr<TGraphicObjectHandler> handler(functions ? CreateGraphicObjectHandler(object) : nullptr);
  // Nothing can be moved: the move did not happen and nothing may say it did.
  if (!functions || !handler) return false;

  InvalidateObject(object);
  if (auto fill = MoveEngineHooks().offsetObjectFillSpace) fill(object, state.offset2D);
  if (type == kMeshNode && !state.noUndo) AddUndoPrimitive(std::make_unique<TUndoSwapPrimitive>(1, object));
  bool optionSet = false;
  switch (type) {
    case kPluginObjectNode: case kWallNode: case kRoundWallNode: case kRoofNode: case kDimensionNode:
    case kRoofEdgeNode:
      break;
    default:
      if (!IsInsideRoof(object)) optionSet = SetUndoOption(kUndoOptionInMove);
      break;
  }
  handler->Offset(*functions);
  if (optionSet) ClearUndoOption(kUndoOptionInMove);
  if (HasUndoOption(kUndoOptionUndoing) && (type == kPluginObjectNode || type == kRoofNode)) {
    handler->RecalculateBounds();
  } else {
    SendMoveObjectState(object, state);
    handler->Reset(ResetReason(object));
  }
  return true;
}

// The node path: every other type, and viewports. False when the move stops
// early without completion.
bool MoveThroughNode(ObjectHandle object, MoveState& state) {
  const int type = GetNodeType(object);
  const bool deriving = type != kGroupNode && type != kSymbolDefNode && type != kSymbolNode && type != kLightNode;
  if (deriving) {
    bool matrixBranch = false;
    if (!FitOffsetToObjectPlane(object, state, &matrixBranch)) return false;
    if (matrixBranch) {
      // The offset leaves the object's plane: its plane moves instead.
      TransformMatrix m;
      if (!GetObjectEntityMatrix(object, &m)) return false;
      m.m[9] += state.worldOffset3D.x;
      m.m[10] += state.worldOffset3D.y;
      m.m[11] += state.worldOffset3D.z;
      if (!SetObjectEntityMatrix(object, m)) return false;
      InvalidateObject(object);
      RecalcObjectBounds(object);
      return true;
    }
    if (NodeTypeHasFlag(type, kTypeIs3D)) {
      TakeViewMatrix(state);
      ComputeMoveOffsets(state);
    }
  }
  InvalidateObject(object);
  if (auto fill = MoveEngineHooks().offsetObjectFillSpace) fill(object, state.offset2D);
  RunMoveStep(object, state);
  return true;
}

}  // namespace

TMoveEngineHooks& MoveEngineHooks() {
  static TMoveEngineHooks hooks;
  return hooks;
}

bool GetObjectEntityMatrix(ObjectHandle object, TransformMatrix* out) {
  if (auto get = MoveEngineHooks().getEntityMatrix) return get(object, out);
  return out && GetPlanarRefMatrix(GetEffectivePlanarRef(object), out);
}

bool SetObjectEntityMatrix(ObjectHandle object, const TransformMatrix& m) {
  if (auto set = MoveEngineHooks().setEntityMatrix) return set(object, m);
  return SetPlanarRefMatrix(GetEffectivePlanarRef(object), m);
}

void ComputeMoveOffsets(MoveState& state) {
  if (state.use3D) {
    state.worldOffset3D = state.offset3D;
    Vector seen;
    VectorTimesRotation(state.offset3D, state.viewMatrix, seen);
    state.viewOffset2D = WorldPt(seen.x, seen.y);
    state.offset2D = WorldPt(state.offset3D.x, state.offset3D.y);
    return;
  }
  state.worldOffset3D = WorldPt3(state.offset2D.x, state.offset2D.y, state.zOffset);
  if (!IsPlanRotationActive()) {
    Vector world;
    RotationTimesVector(state.worldOffset3D, state.viewMatrix, world);
    state.worldOffset3D = world;
  }
  state.viewOffset2D = state.offset2D;
  state.offset2D = WorldPt(state.worldOffset3D.x, state.worldOffset3D.y);
}

bool ProjectOffsetOntoObjectPlane(ObjectHandle object, const WorldPt3& v, WorldPt* out) {
  if (!IsPlanarObject(object)) return false;
  const int32_t ref = GetEffectivePlanarRef(object);
  TransformMatrix plane;
  if (ref == 0 || !GetPlanarRefMatrix(ref, &plane)) return false;
  const double* m = plane.m;
  const double normal = v.x * m[6] + v.y * m[7] + v.z * m[8];
  if (!IsNearlyEqual(normal, 0.0)) return false;
  if (out) *out = WorldPt(v.x * m[0] + v.y * m[1] + v.z * m[2], v.x * m[3] + v.y * m[4] + v.z * m[5]);
  return true;
}

bool IsOnCurrentLayerPlane(ObjectHandle object) {
  // There is no working plane to make current yet: the layer plane is.
  return IsPlanarObject(object) && GetEffectivePlanarRef(object) == 0;
}

bool MoveObjectEngineChecked(ObjectHandle object, const WorldPt& offset2D, double zOffset, bool noUndo, bool use3D,
                             const WorldPt3& offset3D, bool inObjectPlane, bool includeLayerPlaneObjects,
                             const WorldPt3* anchor3D) {
  if (!object || GetNodeType(object) < 0) return false;
  MoveState state;
  state.offset3D = offset3D;
  state.offset2D = offset2D;
  state.zOffset = zOffset;
  state.noUndo = noUndo;
  state.use3D = use3D;
  state.inObjectPlane = inObjectPlane;
  state.includeLayerPlaneObjects = includeLayerPlaneObjects;
  state.anchor3D = anchor3D;
  // Derived fields that no step computes read as zero.
  state.viewMatrix = TransformMatrix();
  for (double& v : state.viewMatrix.m) v = 0;
  THandleLockGuard lock(object);
  const int type = GetNodeType(object);
  const bool handlerPath = type >= 0 && type <= 127 && NodeTypeHasFlag(type, kTypeHasNodeHandler) &&
                           type != kViewportNode;
  const bool moved = handlerPath ? MoveThroughHandler(object, state) : MoveThroughNode(object, state);
  if (!moved) return false;
  if (auto refresh = MoveEngineHooks().refreshBoundWallHeight) refresh(object);
  if (!gEditNotificationsSuppressed) gRequestDispatcher().PostRequest(RequestCodes::kEdit, 0);
  return true;
}

void MoveObjectEngine(ObjectHandle object, const WorldPt& offset2D, double zOffset, bool noUndo, bool use3D,
                      const WorldPt3& offset3D, bool inObjectPlane, bool includeLayerPlaneObjects,
                      const WorldPt3* anchor3D) {
  MoveObjectEngineChecked(object, offset2D, zOffset, noUndo, use3D, offset3D, inObjectPlane,
                          includeLayerPlaneObjects, anchor3D);
}

void MoveObject2D(ObjectHandle object, const WorldPt& offset, double zOffset, bool noUndo, bool inObjectPlane,
                  bool includeLayerPlaneObjects) {
  MoveObjectEngine(object, offset, zOffset, noUndo, false, WorldPt3(0, 0, 0), inObjectPlane,
                   includeLayerPlaneObjects, nullptr);
}

void MoveObject3D(ObjectHandle object, const WorldPt3& offset, bool noUndo, bool includeLayerPlaneObjects) {
  MoveObjectEngine(object, WorldPt(0, 0), 0, noUndo, true, offset, false, includeLayerPlaneObjects, nullptr);
}

namespace {

constexpr long kMaxListWalk = 1L << 22;

// The top-level objects of the lists a selection move works on: the active
// container's, or every layer's.
std::vector<ObjectHandle> CollectMoveTargets(bool allLayers, bool allObjects, bool testViewports) {
  std::vector<ObjectHandle> lists;
  if (allLayers) {
    long guard = 0;
    for (ObjectHandle layer = GetFirstLayer(); layer && guard < kMaxListWalk; layer = GetNodeNext(layer), ++guard)
      if (GetNodeType(layer) == kLayerNode) lists.push_back(layer);
  } else if (ObjectHandle container = GetActiveContainer()) {
    lists.push_back(container);
  }
  std::vector<ObjectHandle> targets;
  for (ObjectHandle list : lists) {
    long guard = 0;
    for (ObjectHandle h = GetNodeFirstChild(list); h && guard < kMaxListWalk; h = GetNodeNext(h), ++guard) {
      const int type = GetNodeType(h);
      if (type == kEndNode) break;
      if (type == kPlaceholderNode) continue;
      const uint16_t state = GetNodeState(h);
      if (!allObjects && ((state & 0x4100) != 0x4100 || (state & 0x8000))) continue;
      auto excluded = MoveEngineHooks().isExcludedDesignLayerViewport;
      if (testViewports && excluded && excluded(h)) continue;
      targets.push_back(h);
    }
  }
  return targets;
}

}  // namespace

void MoveObjects2D(const WorldPt& offset, bool allLayers, bool allObjects, bool noUndo, int undoMode,
                   bool inObjectPlane) {
  for (ObjectHandle object : CollectMoveTargets(allLayers, allObjects, true)) {
    std::unique_ptr<TUndoMovePrimitive> undo;
    if (undoMode == 1) undo.reset(new (std::nothrow) TUndoMovePrimitive(offset, object, true, inObjectPlane));
    const bool moved = MoveObjectEngineChecked(object, offset, 0, noUndo, false, WorldPt3(kUnsetCoord, kUnsetCoord, kUnsetCoord),
                                               inObjectPlane, false, nullptr);
    // Only a move that happened is recorded: undo would otherwise move an
    // object that never moved.
    if (moved && undo && undo->HasObjects()) AddUndoPrimitive(std::move(undo));
  }
}

void MoveObjects3D(const WorldPt3& offset, bool allLayers, bool allObjects, bool noUndo, bool inObjectPlane,
                   bool includeLayerPlaneObjects, const WorldPt3* anchor3D) {
  for (ObjectHandle object : CollectMoveTargets(allLayers, allObjects, false))
    MoveObjectEngine(object, WorldPt(0, 0), 0, noUndo, true, offset, inObjectPlane, includeLayerPlaneObjects,
                     anchor3D);
}

void CollectSelectedRefNumbers(ObjectHandle container, bool only3D, std::vector<int32_t>* out) {
  if (!out) return;
  long guard = 0;
  for (ObjectHandle h = GetNodeFirstChild(container); h && guard < kMaxListWalk; h = GetNodeNext(h), ++guard) {
    const int type = GetNodeType(h);
    if (type == kEndNode || type < 0) break;
    const uint16_t state = GetNodeState(h);
    if ((state & 0x4100) != 0x4100 || (state & 0x8000)) continue;
    if (type == kGroupNode) {
      out->push_back(GetObjectRefNumber(h));
      continue;
    }
    const int32_t ref = NodeOf(h)->fRefNumber;
    if (ref != 0 && (!only3D || NodeTypeHasFlag(type, kTypeIs3D))) out->push_back(ref);
  }
}
