#include "drawing/engine/ContainerWalkers.h"

#include "drawing/engine/ObjectDrawing.h"
#include "drawing/objects/RedrawContext.h"
#include "foundation/platform/Tolerance.h"

#include <memory>

TSymbolDrawCosts SymbolDrawCosts;

namespace {

int gStopCount = 0;
std::unique_ptr<TransformMatrix> gCurrentTransform;

bool InMode(int mode) { return gRedrawContext && gRedrawContext->IsInMode(mode); }

bool IsWall(int type) { return type == kWallNode || type == kRoundWallNode; }

int32_t Ask(int32_t (*f)(ObjectHandle), ObjectHandle h) { return f ? f(h) : 0; }

int32_t AreaOf(const Rect16& r) { return int32_t(int16_t(r.right - r.left)) * int16_t(r.bottom - r.top); }

}  // namespace

TContainerWalkHooks& ContainerWalkHooks() {
  static TContainerWalkHooks hooks;
  return hooks;
}

bool UserStopDrawingEveryNth(int n) {
  if (++gStopCount <= n) return false;
  gStopCount = 0;
  return ContainerWalkHooks().userStopDrawing && ContainerWalkHooks().userStopDrawing();
}

void ResetUserStopCount() { gStopCount = 0; }

bool IsContainerOrWallType(ObjectHandle object) {
  switch (GetNodeType(object)) {
    case kGroupNode:
    case kSymbolNode:
    case kLayerLinkNode:
    case kLayerNode:
    case kWallNode:
    case kPluginObjectNode:
    case kRoundWallNode: return true;
    default: return false;
  }
}

bool DrawContainerChildren(ObjectHandle container, const Rect16* clip) {
  const NodeRecord* node = NodeWithSize(container, 88 + 8);
  if (!node || !NodeTypeHasFlag(node->fType, kTypeIsContainer)) return false;
  const TContainerWalkHooks& hooks = ContainerWalkHooks();
  if (hooks.isCullableRectVisible && NodeTypeHasFlag(node->fType, kTypeHas2DBounds)) {
    const WorldRect bounds(node->fBounds[0], node->fBounds[1], node->fBounds[2], node->fBounds[3]);
    if (!hooks.isCullableRectVisible(bounds)) return false;
  }
  if (gRedrawContext) gRedrawContext->BeginGroup();
  const bool wall = IsWall(node->fType);
  bool result = false;
  for (ObjectHandle child = GetNodeFirstChild(container); child; child = GetNodeNext(child)) {
    if (GetNodeType(child) == kEndNode) break;
    bool drew = false;
    if (NodeStateHas(child, kNodeVisible) && InMode(11) && !(InMode(34) && !IsContainerOrWallType(child))) {
      const bool insertSkipped =
          (InMode(14) || InMode(17)) && wall && hooks.isWallInsertType && hooks.isWallInsertType(child);
      if (!insertSkipped) drew = result = LLDrwObject(child, clip);
    }
    const bool stop = drew ? (hooks.userStopDrawing && hooks.userStopDrawing()) : UserStopDrawingEveryNth(5);
    if (stop) break;
  }
  if (gRedrawContext) gRedrawContext->EndGroup();
  return result;
}

bool DrawWallMembers(ObjectHandle wall, const Rect16* clip) {
  if (!IsWall(GetNodeType(wall))) return false;
  bool result = false;
  for (ObjectHandle child = GetNodeFirstChild(wall); child; child = GetNodeNext(child)) {
    const int type = GetNodeType(child);
    if (type == kEndNode) break;
    // Bit 13 of the state word hides a member.
    if (NodeStateHas(child, 0x2000)) continue;
    if (type == kLineNode || type == kArcNode) result = LLDrwObject(child, clip);
  }
  return result;
}

bool IsIdentityMatrix3(const double m[9]) {
  for (int i = 0; i < 9; ++i)
    if (!IsNearlyEqual(m[i], (i % 4 == 0) ? 1.0 : 0.0)) return false;
  return true;
}

bool IsComplexProfileObject(ObjectHandle object) {
  const int type = GetNodeType(object);
  if (type != kExtrudeNode && type != kSweepNode) return false;
  return Ask(ContainerWalkHooks().profileMeasure, object) >= 500;
}

bool IsComplexMesh(ObjectHandle mesh) { return Ask(ContainerWalkHooks().meshFaceCount, mesh) >= 300; }

bool IsComplexFacetObject(ObjectHandle object) { return Ask(ContainerWalkHooks().facetCount, object) > 3000; }

bool AreWireFramesDrawn() { return !(InMode(9) && !InMode(12) && !InMode(14) && !InMode(17)); }

bool PassesObjectTypeFilter(ObjectHandle object) {
  const TContainerWalkHooks& hooks = ContainerWalkHooks();
  if (!(hooks.isFilteredKind && hooks.isFilteredKind(object)) || !InMode(30)) return true;
  return GetNodeType(object) == kLocusNode && InMode(9) && hooks.canRender && hooks.canRender() && !InMode(12);
}

void ResetSymbolCacheCostModel() { SymbolDrawCosts = TSymbolDrawCosts{}; }

void UpdateCachedDrawCost(const Rect16& r, double* cost, double time) {
  const int32_t area = AreaOf(r);
  if (cost && area > 0) *cost = (time / area + 3 * *cost) / 4;
}

void UpdateDirectDrawCost(const Rect16& r, double* cost, double* overhead, double time) {
  if (!cost || !overhead) return;
  const int32_t area = AreaOf(r);
  if (area > 64000 && time > *overhead) {
    *cost = ((time - *overhead) / area + 3 * *cost) / 4;
  } else {
    *overhead = (time + 3 * *overhead) / 4;
  }
}

TCurrentTransformScope::TCurrentTransformScope(ObjectHandle object) {
  const int type = GetNodeType(object);
  if (type != kSymbolNode && type != kPluginObjectNode) return;
  fActive = true;
  if (!gCurrentTransform) {
    gCurrentTransform = std::make_unique<TransformMatrix>();
    fCreated = true;
  }
  fSaved = *gCurrentTransform;
}

TCurrentTransformScope::~TCurrentTransformScope() {
  if (!fActive) return;
  if (fCreated) {
    gCurrentTransform.reset();
  } else if (gCurrentTransform) {
    *gCurrentTransform = fSaved;
  }
}

bool GetCurrentTransform(TransformMatrix* out) {
  if (!gCurrentTransform || !out) return false;
  *out = *gCurrentTransform;
  return true;
}

void SetCurrentTransform(const TransformMatrix& t) {
  if (gCurrentTransform) *gCurrentTransform = t;
}
