#include "drawing/engine/ContainerWalkers.h"

#include "drawing/engine/LayerDrawing.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/engine/TransformedDrawing.h"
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

bool StopAfterChild(bool drew) {
  if (!drew) return UserStopDrawingEveryNth(5);
  const auto stop = ContainerWalkHooks().userStopDrawing;
  return stop && stop();
}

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

namespace {

// The walk over a container's children from `first`: each shown child of
// the pass is drawn by `draw` (grey when its class is greyed), wall inserts
// are left out of previews and highlights, and the stop test runs after
// each child. Answers the last child reached; `result` is the last drawing
// child's answer.
template <typename DrawChild>
ObjectHandle WalkChildren(int containerType, ObjectHandle first, DrawChild draw, bool* result) {
  const TContainerWalkHooks& hooks = ContainerWalkHooks();
  const bool wall = IsWall(containerType);
  ObjectHandle child = first;
  for (; child; child = GetNodeNext(child)) {
    if (GetNodeType(child) == kEndNode) break;
    bool drew = false;
    if (NodeStateHas(child, kNodeVisible) && InMode(11) && !(InMode(34) && !IsContainerOrWallType(child))) {
      const bool insertSkipped =
          (InMode(14) || InMode(17)) && wall && hooks.isWallInsertType && hooks.isWallInsertType(child);
      if (!insertSkipped) {
        TClassGreyScope grey(child, false);
        drew = *result = draw(child);
      }
    }
    if (StopAfterChild(drew)) break;
  }
  return child;
}

// The lines and arcs of a wall that are not hidden (bit 13 of the state
// word), each drawn by `draw`.
template <typename DrawMember>
bool WalkWallMembers(ObjectHandle wall, DrawMember draw) {
  if (!IsWall(GetNodeType(wall))) return false;
  bool result = false;
  for (ObjectHandle child = GetNodeFirstChild(wall); child; child = GetNodeNext(child)) {
    const int type = GetNodeType(child);
    if (type == kEndNode) break;
    if (NodeStateHas(child, 0x2000)) continue;
    if (type == kLineNode || type == kArcNode) result = draw(child);
  }
  return result;
}

}  // namespace

bool DrawContainerChildren(ObjectHandle container, const Rect16* clip) {
  const NodeRecord* node = NodeWithSize(container, 88 + 8);
  if (!node || !NodeTypeHasFlag(node->fType, kTypeIsContainer)) return false;
  const TContainerWalkHooks& hooks = ContainerWalkHooks();
  if (hooks.isCullableRectVisible && NodeTypeHasFlag(node->fType, kTypeHas2DBounds)) {
    const WorldRect bounds(node->fBounds[0], node->fBounds[1], node->fBounds[2], node->fBounds[3]);
    if (!hooks.isCullableRectVisible(bounds)) return false;
  }
  if (gRedrawContext) gRedrawContext->BeginGroup();
  bool result = false;
  WalkChildren(node->fType, GetNodeFirstChild(container), [clip](ObjectHandle child) { return LLDrwObject(child, clip); },
               &result);
  if (gRedrawContext) gRedrawContext->EndGroup();
  return result;
}

ObjectHandle DrawContainerChildrenTransformed(ObjectHandle first, const TransformMatrix& transform,
                                              const TTransformedPass& pass, const Rect16* clip,
                                              int containerType) {
  // The list clip is the walk's for its duration.
  const Rect16 savedClip = gListClip;
  const bool savedSet = gListClipSet;
  gListClipSet = clip != nullptr;
  if (clip) gListClip = *clip;
  const TContainerWalkHooks& hooks = ContainerWalkHooks();
  if (gRedrawContext) gRedrawContext->BeginGroup();
  bool result = false;
  ObjectHandle last = WalkChildren(
      containerType, first,
      [&](ObjectHandle child) {
        if (hooks.beforeTransformedChild) hooks.beforeTransformedChild(child);
        const bool drew = LLDrwTransformedObject(child, transform, pass, clip);
        if (hooks.afterTransformedChild) hooks.afterTransformedChild(child);
        return drew;
      },
      &result);
  if (gRedrawContext) gRedrawContext->EndGroup();
  gListClip = savedClip;
  gListClipSet = savedSet;
  return last;
}

ObjectHandle DrawContainerChildrenTransformedFrom(ObjectHandle container, const TransformMatrix& transform,
                                                  TTransformedPass pass, const Rect16* clip, bool raiseThird,
                                                  ObjectHandle* firstChild) {
  ObjectHandle first = GetNodeFirstChild(container);
  if (firstChild) *firstChild = first;
  const int type = GetNodeType(container);
  if (raiseThird || type == kDimensionNode) ++pass.identityView;
  return DrawContainerChildrenTransformed(first, transform, pass, clip, type);
}

bool DrawWallMembers(ObjectHandle wall, const Rect16* clip) {
  return WalkWallMembers(wall, [clip](ObjectHandle member) { return LLDrwObject(member, clip); });
}

bool DrawWallMembersTransformed(ObjectHandle wall, const TransformMatrix& transform, const TTransformedPass& pass) {
  return WalkWallMembers(
      wall, [&](ObjectHandle member) { return LLDrwTransformedObject(member, transform, pass, nullptr); });
}

void DrawObjectListWithTransform(const TransformMatrix& transform, ObjectHandle list, ObjectHandle container) {
  if (!gRedrawContext) return;
  gRedrawContext->PushTransform(transform, false);
  if (auto draw3D = ContainerWalkHooks().drawObjectList3D) {
    draw3D(list, container);
  } else {
    TTransformedPass pass;
    pass.projection = gCurrentViewProjection;
    DrawContainerChildrenTransformed(list, transform, pass, nullptr, GetNodeType(container));
  }
  gRedrawContext->PopTransform();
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

TDrawnObjectRecord::TDrawnObjectRecord(ObjectHandle o) : object(o) {
  if (auto lookup = ContainerWalkHooks().drawReferences) references = lookup(o, &referenceCount);
  if (!references) referenceCount = 0;
}

void ReorientForTransformedDraw(ObjectHandle object, TReorientParams* params) {
  const TContainerWalkHooks& hooks = ContainerWalkHooks();
  if (!params || !hooks.rotateObjectsAroundPoint) return;
  bool useB = false;
  switch (GetNodeType(object)) {
    case kRectNode:
    case kPolyNode: {
      const bool first = params->firstCount > 0, second = params->secondCount > 0;
      if (first && second) {
        useB = params->oneShot != 0;
        params->oneShot = 0;
      } else if (first && params->secondCount == 0) {
        useB = false;
      } else if (second && params->firstCount == 0) {
        useB = true;
      } else {
        return;
      }
      break;
    }
    case kArcNode:
    case kTextNode: {
      const uint16_t flags = hooks.textFlags ? hooks.textFlags(object) : 0;
      useB = GetNodeType(object) == kTextNode && (flags & 0x1000) != 0;
      const WorldPt& point = useB ? params->pointB : params->pointA;
      hooks.rotateObjectsAroundPoint(object, useB ? params->offsetB : params->offsetA, point, 0.0);
      if (hooks.rotateObjectAboutVerticalAxis) hooks.rotateObjectAboutVerticalAxis(object, 180.0, point);
      return;
    }
    default: return;
  }
  hooks.rotateObjectsAroundPoint(object, useB ? params->offsetB : params->offsetA,
                                 useB ? params->pointB : params->pointA, 0.0);
}

void ForwardSetFillAttributes(ObjectHandle object) {
  if (gRedrawContext) gRedrawContext->SetFillAttributes(object);
}

bool ForwardNeedToAdjustImageAlignment() { return gRedrawContext && gRedrawContext->NeedToAdjustImageAlignment(); }

bool ForwardDrawingRotatedObjWithDuplicate(ObjectHandle object) {
  return gRedrawContext && gRedrawContext->DrawingRotatedObjWithDuplicate(object);
}

bool ForwardDrawingRotatedObjWithVectorFill(ObjectHandle object) {
  return gRedrawContext && gRedrawContext->DrawingRotatedObjWithVectorFill(object);
}
