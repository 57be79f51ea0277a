#include "drawing/engine/ContainerWalkers.h"

#include "drawing/engine/ObjectDrawing.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/drawpad/DrawPad.h"
#include "drawing/engine/PredrawState.h"
#include "drawing/engine/ViewMetrics.h"
#include "drawing/engine/ViewSupport.h"
#include "foundation/values/ScreenRects.h"
#include "foundation/platform/Tolerance.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/bounds/Bounds3D.h"
#include "model/filing/DrawingRecord.h"
#include "model/handlers/GraphicObjectHandler.h"

#include <cmath>
#include <cstring>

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
      if (!insertSkipped) drew = result = DrawListObject(child, clip);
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

bool IsHiddenInRenderedViewport(ObjectHandle object) {
  const TContainerWalkHooks& hooks = ContainerWalkHooks();
  if (!GetCheckedViewportBeingRendered() || !hooks.viewportAnnotationsHidden || !hooks.viewportAnnotationsHidden())
    return false;
  const bool annotation = hooks.isViewportAnnotation && hooks.isViewportAnnotation(object);
  const bool drawn = hooks.isDrawnInViewport && hooks.isDrawnInViewport(object);
  return annotation && !drawn;
}

void DrawThroughHandler(ObjectHandle object) {
  NodeRecord* node = NodeOf(object);
  if (!node || !NodeTypeHasFlag(node->fType, kTypeHas2DBounds)) return;
  if (!InMode(3)) {
    // Without mode 3 the preview shows the object's bounds.
    const NodeRecord* n = NodeWithSize(object, 88);
    if (!n || !gDrawPad) return;
    Rect16 r;
    if (WorldRectToScreenRectChecked(WorldRect(n->fBounds[0], n->fBounds[1], n->fBounds[2], n->fBounds[3]), r))
      gDrawPad->FrameRect(r);
    return;
  }
  std::unique_ptr<TGraphicObjectHandler> handler(CreateGraphicObjectHandler(object));
  if (!handler) return;
  TNodeStateBit10Restorer restore(object, (node->fState & 0x0400) != 0);
  node->fState &= uint16_t(~0x0400);
  handler->Draw();
}

bool GetObjectDrawBounds3D(ObjectHandle object, bool inViewport, int16_t projection, WorldRect* out) {
  if (!out) return false;
  out->SetEmpty();
  const TContainerWalkHooks& hooks = ContainerWalkHooks();
  const int type = GetNodeType(object);
  switch (type) {
    case kSymbolNode:
    case kPluginObjectNode:
      if (hooks.hasOnly2DParts && hooks.hasOnly2DParts(object)) return false;
      if (inViewport && projection == 6 && hooks.hasOnly3DParts && hooks.hasOnly3DParts(object)) return false;
      break;
    case kExtrudeNode: case kPoly3DNode: case kSweepNode: case kMultiExtrudeNode: case kMeshNode: case kSlabNode:
    case kLightNode: case kRoofNode: case kSolidCSGNode: case kSolidNode:
      break;
    case kWallNode:
    case kRoundWallNode:
      if (inViewport && projection == 6) {
        bool any3D = false;
        for (ObjectHandle c = GetNodeFirstChild(object); c && GetNodeType(c) != kEndNode; c = GetNodeNext(c))
          if (NodeStateHas(c, kNodeVisible) && hooks.isInsert3D && hooks.isInsert3D(c)) any3D = true;
        if (!any3D) return false;
      }
      break;
    default: return false;
  }
  WorldCube cube;
  if (!GetObjectWorldCube(object, cube)) return false;
  *out = ProjectWorldCubeToViewRect(cube);
  return !out->IsEmpty();
}

void DrawChainDimensionConstraints(ObjectHandle object, const Rect16*) {
  const TContainerWalkHooks& hooks = ContainerWalkHooks();
  if (!hooks.isChainDimension || !hooks.isChainDimension(object) || !hooks.profileGroup || !hooks.drawConstraintMarks)
    return;
  if (!hooks.showConstraints || !hooks.showConstraints()) return;
  ObjectHandle group = hooks.profileGroup(object);
  for (ObjectHandle h = GetNodeFirstChild(group); h && GetNodeType(h) != kEndNode; h = GetNodeNext(h))
    if (GetNodeType(h) == kDimensionNode && GetNodeAuxList(h)) hooks.drawConstraintMarks(h);
}

void AccumulateTextBounds(ObjectHandle object, TTextBoundsAccumulator* accumulator) {
  const NodeRecord* n = NodeWithSize(object, 88);
  if (!n || n->fType != kTextNode || !accumulator) return;
  const uint16_t flags = ContainerWalkHooks().textFlags ? ContainerWalkHooks().textFlags(object) : 0;
  const int which = (flags & 0x1000) ? 1 : 0;
  const WorldRect b(n->fBounds[0], n->fBounds[1], n->fBounds[2], n->fBounds[3]);
  WorldRect& into = accumulator->bounds[which];
  if (accumulator->count[which] == 0) {
    into = b;
  } else {
    into = WorldRect(std::max(into.top, b.top), std::min(into.left, b.left), std::min(into.bottom, b.bottom),
                     std::max(into.right, b.right));
  }
  ++accumulator->count[which];
}

TInPlaceEditFadeScope::TInPlaceEditFadeScope(ObjectHandle object) {
  const TDrawingRecord* doc = gCurrentDrawing;
  if (!doc || !doc->fContainerEditing || !doc->fEditedContainer || !object) return;
  // Objects inside the edited container keep their look.
  for (ObjectHandle h = object; h; h = GetNodeOwner(h))
    if (h == doc->fEditedContainer) return;
  const auto fade = ContainerWalkHooks().inPlaceFadePercent;
  if (!fade || !gDrawPad || !gDrawPad->SupportsFeature(kPadFeatureOpacity)) return;
  fObject = object;
  fSavedOpacity = GetObjectOpacity(object);
  int o = fSavedOpacity;
  if (o > 3) o = o * fade() / 100;
  if (!NodeTypeHasFlag(GetNodeType(object), kTypeHasOpacity)) o /= 3;
  SetObjectOpacity(object, uint8_t(std::clamp(o, 0, 100)), 0);
  fChanged = true;
}

TInPlaceEditFadeScope::~TInPlaceEditFadeScope() {
  if (fChanged) SetObjectOpacity(fObject, fSavedOpacity, 0);
}

bool GetWallDirection(ObjectHandle wall, WorldPt* out) {
  constexpr long kStart = 96, kEnd = 112;  // two WorldPt, y before x
  const int type = GetNodeType(wall);
  const NodeRecord* n = NodeWithSize(wall, kEnd + long(sizeof(WorldPt)));
  if (!n || (type != kWallNode && type != kRoundWallNode) || !out) return false;
  WorldPt a, b;
  std::memcpy(static_cast<void*>(&a), reinterpret_cast<const uint8_t*>(n) + kStart, sizeof a);
  std::memcpy(static_cast<void*>(&b), reinterpret_cast<const uint8_t*>(n) + kEnd, sizeof b);
  const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0) || !std::isfinite(length)) return false;
  *out = WorldPt(dx / length, dy / length);
  return true;
}

bool GetScreenBoundsForPass(ObjectHandle object, Rect32* out) {
  if (!out) return false;
  *out = Rect32{};
  const NodeRecord* n = NodeWithSize(object, 88);
  if (!n || !NodeTypeHasFlag(n->fType, kTypeHas2DBounds)) return false;
  WorldRect r(n->fBounds[0], n->fBounds[1], n->fBounds[2], n->fBounds[3]);
  if (InMode(0) && !InMode(1) && !InMode(3) && gCurrentViewProjection != 6) {
    WorldCube cube;
    if (GetObjectWorldCube(object, cube)) r = ProjectWorldCubeToViewRect(cube);
  }
  Rect16 s;
  if (!WorldRectToScreenRectChecked(r, s)) return false;
  *out = Rect32{s.top, s.left, s.bottom, s.right};
  return true;
}
