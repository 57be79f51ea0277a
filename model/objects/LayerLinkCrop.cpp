#include "model/objects/LayerLinkCrop.h"

#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/ViewCubes.h"
#include "model/objects/Walkers.h"
#include "drawing/objects/DrawingModeSaver.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/LayerViews.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/TypedCreators.h"
#include "model/undo/UndoSystem.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Deep enough for any real nesting; a deeper chain of owners is damaged.
constexpr int kMaxOwnerDepth = 100000;

OSType TagOfKind(int kind) {
  return kind == kLayerLinkCropGroup ? kLayerLinkCropTag : kind == kLayerLinkCacheGroup ? kLayerLinkCacheTag : 0;
}

bool IsLayerLink(ObjectHandle h) { return GetNodeType(h) == kLayerLinkNode; }

bool HasTagRecord(ObjectHandle group, OSType tag) {
  for (ObjectHandle h = GetNodeAuxList(group); h; h = GetNodeNext(h)) {
    uint32_t stored = 0;
    if (GetNodeType(h) == kTagNode && ReadNodeField(h, 40, &stored) && stored == tag) return true;
  }
  return false;
}

ObjectHandle FirstCropChild(ObjectHandle group) {
  if (!HasChildList(group)) return nullptr;
  for (ObjectHandle h = GetNodeFirstChild(group); h; h = GetNodeNext(h)) {
    int type = GetNodeType(h);
    if (type == kEndNode) return nullptr;
    if (type != kPlaceholderNode) return h;
  }
  return nullptr;
}

void DeleteWithPluginUndo(ObjectHandle h) {
  if (auto del = ObjectModelHooks().deleteObjectWithUndo)
    del(h);
  else
    DeleteObject(&h);
}

// Turns undo recording off for a scope, as the plug-in interface's undo
// switch does, and puts the previous state back.
class TUndoOffScope {
 public:
  TUndoOffScope() : fWas(IsUndoRecordingSuspended()) { SetUndoRecordingSuspended(true); }
  ~TUndoOffScope() { SetUndoRecordingSuspended(fWas); }
  TUndoOffScope(const TUndoOffScope&) = delete;
  TUndoOffScope& operator=(const TUndoOffScope&) = delete;

 private:
  bool fWas;
};

// True when `node` is `target` or one of the owners above it.
bool Encloses(ObjectHandle node, ObjectHandle target) {
  int depth = 0;
  for (ObjectHandle h = target; h && depth < kMaxOwnerDepth; h = GetNodeOwner(h), ++depth)
    if (h == node) return true;
  return false;
}

void RecalcGroupBounds(ObjectHandle group) {
  WorldRect bounds;
  for (ObjectHandle h = GetNodeFirstChild(group); h && GetNodeType(h) != kEndNode; h = GetNodeNext(h)) {
    WorldRect r;
    if (GetNodeType(h) != kPlaceholderNode && GetNodeBounds(h, &r)) bounds.Unite(r);
  }
  StoreNodeBounds(group, bounds);
}

// Keeps the crop object's fill, its four colours and the fill and colour
// by-class bits, and puts them back when it ends.
class TCropAttributeSaver {
 public:
  explicit TCropAttributeSaver(ObjectHandle h) : fObject(h) {
    NodeRecord* n = NodeWithSize(h, kNodeAttributesEnd);
    if (!n) return;
    fSaved = true;
    fFill = n->fFill;
    fFillFore = n->fFillFore;
    fFillBack = n->fFillBack;
    fPenFore = n->fPenFore;
    fPenBack = n->fPenBack;
    fByClass = n->fByClass & (kFPatByClass | kFillColorByClass);
  }
  ~TCropAttributeSaver() {
    NodeRecord* n = NodeWithSize(fObject, kNodeAttributesEnd);
    if (!fSaved || !n) return;
    n->fFill = fFill;
    n->fFillFore = fFillFore;
    n->fFillBack = fFillBack;
    n->fPenFore = fPenFore;
    n->fPenBack = fPenBack;
    n->fByClass = uint16_t((n->fByClass & ~(kFPatByClass | kFillColorByClass)) | fByClass);
  }
  TCropAttributeSaver(const TCropAttributeSaver&) = delete;
  TCropAttributeSaver& operator=(const TCropAttributeSaver&) = delete;

 private:
  ObjectHandle fObject;
  bool fSaved = false;
  int32_t fFill = 0;
  uint16_t fFillFore = 0, fFillBack = 0, fPenFore = 0, fPenBack = 0, fByClass = 0;
};

// Makes the crop object the link's drawn area for a scope: visible, filled
// with the link, line style 0 not by class; puts everything back after.
class TCropAreaSetter {
 public:
  TCropAreaSetter(ObjectHandle crop, int32_t linkRef) : fCrop(crop) {
    NodeRecord* n = NodeWithSize(crop, kNodeAttributesEnd);
    if (!n) return;
    fSet = true;
    fVisible = (n->fState & kNodeVisible) != 0;
    fFill = n->fFill;
    fFillByClass = (n->fByClass & kFPatByClass) != 0;
    fLineStyle = n->fLineStyle;
    fLSByClass = (n->fByClass & kLSByClass) != 0;
    n->fState |= kNodeVisible;
    SetNodeFillRaw(crop, -linkRef, false);
    SetNodeLSByClass(crop, false);
    if (NodeRecord* m = NodeWithSize(crop, kNodeAttributesEnd)) m->fLineStyle = 0;
  }
  ~TCropAreaSetter() {
    if (!fSet || !NodeWithSize(fCrop, kNodeAttributesEnd)) return;
    // Setting line-style-by-class resets the own style, so the style follows.
    SetNodeLSByClass(fCrop, fLSByClass);
    NodeWithSize(fCrop, kNodeAttributesEnd)->fLineStyle = fLineStyle;
    SetNodeFillRaw(fCrop, fFill, false);
    if (fFillByClass) SyncFillFromClass(fCrop, true);
    NodeRecord* n = NodeOf(fCrop);
    n->fState = uint16_t(fVisible ? (n->fState | kNodeVisible) : (n->fState & ~kNodeVisible));
  }
  TCropAreaSetter(const TCropAreaSetter&) = delete;
  TCropAreaSetter& operator=(const TCropAreaSetter&) = delete;

 private:
  ObjectHandle fCrop;
  bool fSet = false;
  bool fVisible = false;
  int32_t fFill = 0;
  bool fFillByClass = false;
  int8_t fLineStyle = 0;
  bool fLSByClass = false;
};

void ResetCachesUnder(ObjectHandle layer) {
  const TLayerServiceHooks& hooks = LayerServiceHooks();
  // Explicit stack: nesting read from a document must not exhaust the call stack.
  std::vector<ObjectHandle> pending;
  auto pushChildren = [&](ObjectHandle container) {
    for (ObjectHandle h = GetNodeFirstChild(container); h && GetNodeType(h) != kEndNode; h = GetNodeNext(h))
      pending.push_back(h);
  };
  pushChildren(layer);
  while (!pending.empty()) {
    ObjectHandle h = pending.back();
    pending.pop_back();
    switch (GetNodeType(h)) {
      case kLayerLinkNode:
        if (FirstCropChild(FindLayerLinkGroup(h, kLayerLinkCropGroup)))
          if (ObjectHandle cache = FindLayerLinkGroup(h, kLayerLinkCacheGroup)) DeleteWithPluginUndo(cache);
        break;
      case kPluginObjectNode:
        if (hooks.isDesignLayerViewport && hooks.isDesignLayerViewport(h) && hooks.deleteDLViewportCache)
          hooks.deleteDLViewportCache(h);
        break;
      case kGroupNode:
        pushChildren(h);
        break;
      default:
        break;
    }
  }
}

}  // namespace

ObjectHandle FindLayerLinkGroup(ObjectHandle link, int kind) {
  OSType tag = TagOfKind(kind);
  if (!IsLayerLink(link) || !tag) return nullptr;
  for (ObjectHandle h = GetNodeAuxList(link); h; h = GetNodeNext(h)) {
    int type = GetNodeType(h);
    if (type == kEndNode) break;
    if (type == kGroupNode && HasTagRecord(h, tag)) return h;
  }
  return nullptr;
}

ObjectHandle GetOrCreateLayerLinkGroup(ObjectHandle link, int kind) {
  OSType tag = TagOfKind(kind);
  if (!IsLayerLink(link) || !tag) return nullptr;
  TUndoOffScope undoOff;
  if (ObjectHandle group = FindLayerLinkGroup(link, kind)) return group;
  ObjectHandle group = nullptr;
  NewObjectNode(kGroupNodeSize, kGroupNode, false, &group);
  if (!group) return nullptr;
  ObjectHandle record = nullptr;
  NewObjectNode(kLayerLinkGroupTagSize, kTagNode, false, &record);
  if (!record || !EnsureContainerEndNode(group) || !WriteNodeField(record, 40, tag) ||
      !InsertObject(record, kInsertLastAttached, group) || !InsertObject(group, kInsertLastAttached, link)) {
    if (record && !GetNodeOwner(record)) DisposeObjectNode(record);
    DisposeObjectTree(group);
    return nullptr;
  }
  return group;
}

ObjectHandle GetLayerLinkCropObject(ObjectHandle link) {
  ObjectHandle crop = FirstCropChild(FindLayerLinkGroup(link, kLayerLinkCropGroup));
  if (crop) SetObjectPlanarRef(crop, 0);
  return crop;
}

void DrawLayerLinkCropOrCache(ObjectHandle link, int kind, TRedrawContext* context) {
  if (!IsLayerLink(link)) return;
  if (kind == kLayerLinkCropGroup) {
    ObjectHandle crop = GetLayerLinkCropObject(link);
    if (!crop) return;
    TCropAttributeSaver saver(crop);
    SetNodeFillRaw(crop, 0, false);
    DrawObjectInPass(crop, context);
  } else if (kind == kLayerLinkCacheGroup) {
    if (ObjectHandle cache = FindLayerLinkGroup(link, kLayerLinkCacheGroup)) DrawLayerLinkCache(cache, context);
  }
}

void DrawLayerLinkCropFilled(ObjectHandle link, TRedrawContext* context) {
  ObjectHandle crop = GetLayerLinkCropObject(link);
  if (!crop) return;
  TCropAreaSetter area(crop, NodeOf(link)->fRefNumber);
  TDrawingModeSaver planRotation(15, IsPlanRotationActive(), context ? context : gRedrawContext);
  DrawObjectInPass(crop, context);
}

bool SetLayerLinkGroupContents(ObjectHandle chain, ObjectHandle link, int kind) {
  if (!NodeOf(chain) || !IsLayerLink(link) || !TagOfKind(kind)) return false;
  TUndoOffScope undoOff;
  ObjectHandle group = GetOrCreateLayerLinkGroup(link, kind);
  if (!group) return false;
  if (Encloses(chain, group)) return false;
  if (kind == kLayerLinkCropGroup) {
    ObjectHandle old = FirstCropChild(group);
    if (old && old != chain) DeleteWithPluginUndo(old);
    SetObjectPlanarRef(chain, 0);
    return InsertObject(chain, kInsertLastChild, group);
  }
  ObjectHandle cursor = chain;
  while (cursor && GetNodeType(cursor) != kEndNode) {
    ObjectHandle node = cursor;
    if (Encloses(node, group)) {
      cursor = GetNodeNext(node);
      continue;
    }
    UnlinkObjectAdvancing(node, 0, &cursor);
    InsertObject(node, kInsertLastChild, group);
  }
  RecalcGroupBounds(group);
  return true;
}

void ResetLayerLinkCaches() {
  for (ObjectHandle layer = GetDocumentLayerList(gCurrentDrawing); layer; layer = GetNodeNext(layer)) {
    if (GetNodeType(layer) == kEndNode) break;
    int16_t kind = 0;
    if (GetNodeType(layer) == kLayerNode && ReadNodeField(layer, kLayerKindOffset, &kind) && kind == 1)
      ResetCachesUnder(layer);
  }
}

void DrawPortalWithSavedRects(TDrawPortal* portal, TRedrawContext* context, const Rect16& screenRect) {
  if (!portal) return;
  TDrawingRectsSaver rects;
  SetViewRectsFromScreenRect(screenRect);
  portal->Draw(context);
}

namespace {

// Makes a context current for a scope and puts the previous one back.
class TCurrentRedrawContextSwap {
 public:
  explicit TCurrentRedrawContextSwap(TRedrawContext* context) : fSaved(gRedrawContext) { gRedrawContext = context; }
  ~TCurrentRedrawContextSwap() { gRedrawContext = fSaved; }
  TCurrentRedrawContextSwap(const TCurrentRedrawContextSwap&) = delete;
  TCurrentRedrawContextSwap& operator=(const TCurrentRedrawContextSwap&) = delete;

 private:
  TRedrawContext* fSaved;
};

// Keeps the current view's screen origin and puts it back.
class TScreenOriginSaver {
 public:
  TScreenOriginSaver() : fH(gCurrentLayerViewRecord.fValues[1]), fV(gCurrentLayerViewRecord.fValues[2]) {}
  ~TScreenOriginSaver() {
    gCurrentLayerViewRecord.fValues[1] = fH;
    gCurrentLayerViewRecord.fValues[2] = fV;
  }
  TScreenOriginSaver(const TScreenOriginSaver&) = delete;
  TScreenOriginSaver& operator=(const TScreenOriginSaver&) = delete;

 private:
  double fH, fV;
};

int16_t ShiftPixel(int16_t value, int16_t by) {
  return int16_t(std::clamp(int32_t(value) - int32_t(by), int32_t(INT16_MIN), int32_t(INT16_MAX)));
}

}  // namespace

void LayerLinkDrawFixerUpper::Paint(TDrawPad* pad, const Rect16& deviceRect) {
  if (!fPortal || !pad) return;
  TRedrawContext context(pad);
  TCurrentRedrawContextSwap current(&context);
  DrawPortalWithSavedRects(fPortal, &context, deviceRect);
}

void LayerLinkDrawFixerUpper::PaintAtOffset(TDrawPad* offscreen, Point16 offset, const Rect16& deviceRect) {
  if (!fPortal || !offscreen) return;
  TScreenOriginSaver origin;
  gCurrentLayerViewRecord.fValues[1] -= offset.h;
  gCurrentLayerViewRecord.fValues[2] -= offset.v;
  const Rect16 local{ShiftPixel(deviceRect.top, offset.v), ShiftPixel(deviceRect.left, offset.h),
                     ShiftPixel(deviceRect.bottom, offset.v), ShiftPixel(deviceRect.right, offset.h)};
  Paint(offscreen, local);
}

// ---------------------------------------------------------------------------
// Finding, counting and checking the groups; the portal.

bool gDrawingLayerLinkPortal = false;

TLayerLinkPortalHooks& LayerLinkPortalHooks() {
  static TLayerLinkPortalHooks hooks;
  return hooks;
}

bool IsLayerLinkCropType(int type) {
  switch (type) {
    case kRectNode: case kOvalNode: case kPolyNode: case kArcNode: case kFreehandNode: case kRoundRectNode:
    case kPolylineNode:
      return true;
    default:
      return false;
  }
}

bool IsLayerLinkCacheType(int type) {
  return type == kLineNode || type == kPolyNode || type == kBitmapNode || type == kPolylineNode;
}

namespace {

constexpr long kMaxGroupSteps = 10'000'000;

template <class F>
bool AllChildren(ObjectHandle group, F&& f) {
  long steps = 0;
  for (ObjectHandle h = GetNodeFirstChild(group); h && steps < kMaxGroupSteps; h = GetNodeNext(h), ++steps) {
    const int type = GetNodeType(h);
    if (type == kEndNode) break;
    if (type != kPlaceholderNode && !f(h)) return false;
  }
  return true;
}

bool BelongsToLayerLink(ObjectHandle group) {
  return GetNodeType(group) == kGroupNode && NodeLinkHas(group, kLinkInAuxList) &&
         GetNodeType(GetNodeOwner(group)) == kLayerLinkNode;
}

bool IsShapeInLinkGroup(ObjectHandle object, bool (*accepts)(int)) {
  if (!accepts(GetNodeType(object))) return false;
  ObjectHandle parent = GetParentObject(object);
  return BelongsToLayerLink(parent);
}

// Takes the crop group out of the link's attached list for a scope and puts
// it back where it was.
class TCropGroupOut {
 public:
  TCropGroupOut(ObjectHandle link, ObjectHandle group) : fLink(link), fGroup(group) {
    if (!group) return;
    fPrev = GetNodePrev(group);
    UnlinkObject(group);
  }
  ~TCropGroupOut() {
    if (!fGroup) return;
    if (fPrev && GetNodeOwner(fPrev) == fLink && NodeLinkHas(fPrev, kLinkInAuxList))
      InsertObject(fGroup, kInsertAfter, fPrev);
    else
      InsertObject(fGroup, kInsertFirstAttached, fLink);
  }
  TCropGroupOut(const TCropGroupOut&) = delete;
  TCropGroupOut& operator=(const TCropGroupOut&) = delete;

 private:
  ObjectHandle fLink;
  ObjectHandle fGroup;
  ObjectHandle fPrev = nullptr;
};

class TPortalFlag {
 public:
  TPortalFlag() { gDrawingLayerLinkPortal = true; }
  ~TPortalFlag() { gDrawingLayerLinkPortal = false; }
  TPortalFlag(const TPortalFlag&) = delete;
  TPortalFlag& operator=(const TPortalFlag&) = delete;
};

}  // namespace

int CountLayerLinkGroupObjects(ObjectHandle link, int kind) {
  if (!IsLayerLink(link) || !TagOfKind(kind)) return -1;
  ObjectHandle group = FindLayerLinkGroup(link, kind);
  if (!group) return 0;
  int count = 0;
  AllChildren(group, [&](ObjectHandle) {
    ++count;
    return true;
  });
  return count;
}

bool DeleteLayerLinkGroup(ObjectHandle link, int kind) {
  ObjectHandle group = FindLayerLinkGroup(link, kind);
  if (!group) return false;
  DeleteWithPluginUndo(group);
  return true;
}

int GetLayerLinkGroupKind(ObjectHandle group) {
  if (GetNodeType(group) != kGroupNode) return 0;
  if (HasTagRecord(group, kLayerLinkCropTag)) return kLayerLinkCropGroup;
  if (HasTagRecord(group, kLayerLinkCacheTag)) return kLayerLinkCacheGroup;
  return 0;
}

bool LayerLinkGroupHoldsOnlyAcceptedTypes(ObjectHandle link, int kind) {
  ObjectHandle group = FindLayerLinkGroup(link, kind);
  if (!group) return false;
  bool (*accepts)(int) = kind == kLayerLinkCropGroup ? &IsLayerLinkCropType : &IsLayerLinkCacheType;
  return AllChildren(group, [&](ObjectHandle h) { return accepts(GetNodeType(h)); });
}

ObjectHandle GetGroupLayerLink(ObjectHandle group) {
  return BelongsToLayerLink(group) ? GetNodeOwner(group) : nullptr;
}

ObjectHandle GetEditedLayerLink() {
  if (!gCurrentDrawing || !gCurrentDrawing->fContainerEditing) return nullptr;
  return GetGroupLayerLink(gCurrentDrawing->fEditedContainer);
}

bool IsLayerLinkCropShape(ObjectHandle object) { return IsShapeInLinkGroup(object, &IsLayerLinkCropType); }

bool IsLayerLinkCacheShape(ObjectHandle object) { return IsShapeInLinkGroup(object, &IsLayerLinkCacheType); }

bool MoveToLayerLinkGroup(ObjectHandle object, ObjectHandle link, int kind) {
  ObjectHandle group = FindLayerLinkGroup(link, kind);
  if (!group || !NodeOf(object) || GetNodeType(group) != kGroupNode || Encloses(object, group)) return false;
  // Unlinking after the group took the object would take it out of the group
  // again: it leaves its former list first.
  ObjectHandle prev = GetNodePrev(object);
  ObjectHandle owner = GetNodeOwner(object);
  const bool attached = NodeLinkHas(object, kLinkInAuxList);
  if (owner) UnlinkObject(object);
  if (InsertObject(object, kInsertLastChild, group)) return true;
  if (prev) InsertObject(object, kInsertAfter, prev);
  else if (owner) InsertObject(object, attached ? kInsertFirstAttached : kInsertFirstChild, owner);
  return false;
}

bool IsGeneratedGroup(ObjectHandle group) {
  if (GetNodeType(group) != kGroupNode) return false;
  const TLayerLinkPortalHooks& hooks = LayerLinkPortalHooks();
  const int kind = hooks.getViewportGroupKind ? hooks.getViewportGroupKind(group) : 0;
  if (kind == 3 || (kind >= 5 && kind <= 9)) return true;
  if (hooks.getDLViewportGroupKind && hooks.getDLViewportGroupKind(group) == 3) return true;
  return GetLayerLinkGroupKind(group) == kLayerLinkCropGroup && BelongsToLayerLink(group);
}

int TDrawLLPortal::Draw(TRedrawContext* context) {
  TPortalFlag drawing;
  if (!IsLayerLink(fLink)) return 0;
  const int16_t renderMode = gCurrentViewSettings.fRenderMode;
  if (renderMode == 0 || renderMode == 18) DeleteLayerLinkGroup(fLink, kLayerLinkCacheGroup);
  ObjectHandle cache = FindLayerLinkGroup(fLink, kLayerLinkCacheGroup);
  if (cache) {
    DrawLayerLinkCache(cache, context);
    int8_t cacheState = 0;
    ReadNodeField(fLink, 188, &cacheState);
    if (cacheState >= 0) return 0;
  }
  TCropGroupOut cropOut(fLink, FindLayerLinkGroup(fLink, kLayerLinkCropGroup));
  TPlanRotationSwitchSaver rotation(IsRotatedPlanView(gCurrentViewSettings));
  TDrawingModeSaver cacheMode(9, cache != nullptr, context ? context : gRedrawContext);
  if (auto draw = LayerLinkPortalHooks().drawLinkedContents) draw(fLink, context);
  return 0;
}
