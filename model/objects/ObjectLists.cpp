#include "model/objects/ObjectLists.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/UserLog.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/NodeHolds.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectProperties.h"
#include "model/undo/UndoSystem.h"

#include <new>

namespace {

bool IsOwned(ObjectHandle h) { return NodeLinkHas(h, kLinkOwnerMask); }

ObjectHandle ContainerOwner(ObjectHandle h) {
  return NodeLinkHas(h, kLinkInContainer) ? GetNodeOwner(h) : nullptr;
}
ObjectHandle AuxOwner(ObjectHandle h) { return NodeLinkHas(h, kLinkInAuxList) ? GetNodeOwner(h) : nullptr; }

bool RangeContains(ObjectHandle first, ObjectHandle last, ObjectHandle x) {
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) {
    if (h == x) return true;
    if (h == last) break;
  }
  return false;
}

// True when the target is a node of first..last or lies inside one of them
// (a child or attached record at any depth): linking there would make a cycle.
bool RangeContainsOrEncloses(ObjectHandle first, ObjectHandle last, ObjectHandle target) {
  for (ObjectHandle t = target; t; t = GetNodeOwner(t))
    if (RangeContains(first, last, t)) return true;
  return false;
}

// Makes a free chain the whole child list of a container (used when the
// container's end node cannot be made).
void LinkAsWholeChildList(ObjectHandle chain, ObjectHandle chainLast, ObjectHandle container) {
  SetNodePrev(chain, nullptr);
  SetNodeNext(chainLast, nullptr);
  SetChainOwnerContainer(chain, container);
  SetNodeFirstChild(container, chain);
  SetNodeLastChild(container, chainLast);
}

// Whether the position can name a place relative to the target at all; tested
// before a linked node is taken out, so that a refused move leaves it in place.
bool PositionFitsTarget(short position, ObjectHandle target) {
  if (!NodeOf(target)) return false;
  switch (position) {
    case kInsertFirstChild:
    case kInsertLastChild:
      return HasChildList(target);
    case kInsertBefore:
    case kInsertAfter:
    case kInsertFirstAttached:
    case kInsertLastAttached:
    case kInsertActiveContainer:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool InsertObjectAt(ObjectHandle chain, short position, ObjectHandle target) {
  if (!NodeOf(chain) || !NodeOf(target) || chain == target) return false;
  if (IsOwned(chain)) return false;  // callers unlink first (InsertObjectList, InsertObject)
  ObjectHandle chainLast = GetChainLast(chain);
  if (RangeContainsOrEncloses(chain, chainLast, target)) return false;

  for (;;) {
    if (position == kInsertFirstChild || position == kInsertLastChild) {
      if (!HasChildList(target)) return false;
      if (!EnsureContainerEndNode(target)) {
        // No end node: the chain still goes first or last in the child list.
        ObjectHandle first = GetNodeFirstChild(target);
        if (!first) {
          LinkAsWholeChildList(chain, chainLast, target);
          return true;
        }
        if (position == kInsertFirstChild) {
          target = first;
          position = kInsertBefore;
        } else {
          target = GetChainLast(first);
          position = kInsertAfter;
        }
        break;
      }
      target = position == kInsertFirstChild ? GetNodeFirstChild(target) : GetNodeLastChild(target);
      position = kInsertBefore;
      continue;
    }
    if (position == kInsertFirstAttached || position == kInsertLastAttached) {
      ObjectHandle aux = GetNodeAuxList(target);
      if (!aux) {
        SetNodePrev(chain, nullptr);
        SetNodeAuxList(target, chain);
        SetChainOwnerAuxList(chain, target);
        return true;
      }
      if (position == kInsertFirstAttached) {
        target = aux;
        position = kInsertBefore;
      } else {
        target = GetChainLast(aux);
        position = kInsertAfter;
      }
      continue;
    }
    break;
  }
  if (position == kInsertActiveContainer) position = kInsertBefore;
  if (position != kInsertBefore && position != kInsertAfter) return false;
  if (!target) return false;

  ObjectHandle containerOwner = ContainerOwner(target);
  ObjectHandle auxOwner = AuxOwner(target);
  CopyChainOwnership(chain, target);

  ObjectHandle pred, succ;
  if (position == kInsertAfter && !IsEndNode(target)) {
    pred = target;
    succ = GetNodeNext(target);
  } else {
    pred = GetNodePrev(target);
    succ = target;
  }

  SetNodePrev(chain, pred);
  if (pred)
    SetNodeNext(pred, chain);
  else if (containerOwner)
    SetNodeFirstChild(containerOwner, chain);
  else if (auxOwner)
    SetNodeAuxList(auxOwner, chain);

  SetNodeNext(chainLast, succ);
  if (succ)
    SetNodePrev(succ, chainLast);
  else if (containerOwner)
    SetNodeLastChild(containerOwner, chainLast);
  return true;
}

bool InsertObjectList(ObjectHandle chain, short position, ObjectHandle target) {
  if (!NodeOf(chain)) return false;
  if (position == kInsertActiveContainer && !target) {
    target = GetActiveContainer();
    if (!target) return false;
    position = kInsertLastChild;  // before its end node, ensured first
  }
  if (!PositionFitsTarget(position, target) || chain == target) return false;
  if (IsOwned(chain)) {
    // A container child moves alone: taking the rest of the list would take
    // the container's end node too and leave its fLastChild behind.
    ObjectHandle last = NodeLinkHas(chain, kLinkInContainer) ? chain : GetChainLast(chain);
    if (RangeContainsOrEncloses(chain, last, target)) return false;
    UnlinkObjectRange(chain, last);
  }
  return InsertObjectAt(chain, position, target);
}

bool InsertObject(ObjectHandle node, short position, ObjectHandle target) {
  NodeRecord* n = NodeOf(node);
  if (!n) return false;
  if (position == kInsertActiveContainer && !target) {
    target = GetActiveContainer();
    if (!target) return false;
    position = kInsertLastChild;
  }
  if (!PositionFitsTarget(position, target) || RangeContainsOrEncloses(node, node, target)) return false;
  if (IsOwned(node) || n->fPrev || n->fNext) UnlinkObject(node);
  return InsertObjectList(node, position, target);
}

void LinkIntoObjectList(ObjectHandle node, bool append, ObjectHandle* head) {
  if (!head || !NodeOf(node)) return;
  if (!*head) {
    *head = node;
    return;
  }
  if (append) {
    ObjectHandle last = GetChainLast(*head);
    SetNodeNext(last, node);
    SetNodePrev(node, last);
  } else {
    SetNodePrev(node, nullptr);
    SetNodeNext(node, *head);
    SetNodePrev(*head, node);
    *head = node;
  }
}

ObjectHandle UnlinkObjectRange(ObjectHandle first, ObjectHandle last) {
  if (!NodeOf(first)) return nullptr;
  if (!NodeOf(last)) last = first;
  ObjectHandle pred = GetNodePrev(first);
  ObjectHandle succ = GetNodeNext(last);
  ObjectHandle containerOwner = ContainerOwner(first);
  ObjectHandle auxOwner = AuxOwner(first);

  if (pred)
    SetNodeNext(pred, succ);
  else if (containerOwner && GetNodeFirstChild(containerOwner) == first)
    SetNodeFirstChild(containerOwner, succ);
  else if (auxOwner && GetNodeAuxList(auxOwner) == first)
    SetNodeAuxList(auxOwner, succ);

  if (succ)
    SetNodePrev(succ, pred);
  else if (containerOwner && GetNodeLastChild(containerOwner) == last)
    SetNodeLastChild(containerOwner, pred);

  SetNodePrev(first, nullptr);
  SetNodeNext(last, nullptr);
  if (containerOwner || auxOwner || IsOwned(first)) ClearChainOwner(first);
  return first;
}

ObjectHandle UnlinkObject(ObjectHandle node) { return UnlinkObjectRange(node, nullptr); }

ObjectHandle UnlinkObjectAdvancing(ObjectHandle node, long, ObjectHandle* cursor) {
  if (cursor && *cursor == node) *cursor = GetNodeNext(node);
  return UnlinkObject(node);
}

ObjectHandle UnlinkToEndOfList(ObjectHandle first, ObjectHandle last) {
  if (!NodeOf(first)) return nullptr;
  if (!last) last = GetChainLast(first);
  return UnlinkObjectRange(first, last);
}

ObjectHandle NewEndNode(ObjectHandle container) {
  Handle h = NewHandleVariantChecked(kEndNodeSize);
  if (!h) return nullptr;
  LockHandle(h);
  NodeOf(h)->fType = kEndNode;
  SetEndNodeOwner(h, container);
  return h;
}

bool EnsureContainerEndNode(ObjectHandle container) {
  if (!HasChildList(container)) return false;
  ObjectHandle last = GetNodeLastChild(container);
  if (last && IsEndNode(last)) return true;
  ObjectHandle end = NewEndNode(container);
  if (!end) return false;
  NodeOf(end)->fOwner = HandleToId(container);
  NodeOf(end)->fLink = kLinkInContainer;
  if (!last) last = GetChainLast(GetNodeFirstChild(container));
  if (last) {
    SetNodeNext(last, end);
    SetNodePrev(end, last);
  } else {
    SetNodeFirstChild(container, end);
  }
  SetNodeLastChild(container, end);
  return true;
}

ObjectHandle GetTopContainerObject(ObjectHandle h) {
  if (!NodeOf(h)) return nullptr;
  if (auto hook = ObjectModelHooks().getTopContainerObject) return hook(h);
  ObjectHandle edited = gCurrentDrawing && gCurrentDrawing->fContainerEditing ? gCurrentDrawing->fEditedContainer
                                                                               : nullptr;
  ObjectHandle top = h;
  for (ObjectHandle owner = GetNodeOwner(h); owner; owner = GetNodeOwner(owner)) {
    int type = GetNodeType(owner);
    if (type == kLayerNode || type == kDocumentHeaderNode || type == kDocAuxNode54 || owner == edited) break;
    top = owner;
  }
  return top;
}

void DeleteObject(ObjectHandle* h) { DeleteObjectEx(h, true); }

void DeleteObjectEx(ObjectHandle* var, bool withUndo) {
  if (!var) return;
  ObjectHandle h = *var;
  NodeRecord* n = NodeOf(h);
  if (!n) {
    *var = nullptr;
    return;
  }
  const TObjectModelHooks& hooks = ObjectModelHooks();
  bool recording = false;
  if (withUndo) {
    if ((n->fState & kNodeSelected) && hooks.markSelectionChanged) hooks.markSelectionChanged();
    recording = !IsUndoNotRecording();
  }

  // A deleted top-level object is kept by a deletion primitive, with a
  // placeholder marking its place. The primitive is made before the node is
  // taken out, so that a failed allocation leaves a plain deletion.
  std::unique_ptr<TUndoSwapPrimitive> primitive;
  if (recording && GetTopContainerObject(h) == h) {
    ObjectHandle placeholder = NewPlaceholderNode();
    if (placeholder) {
      InsertObjectAt(placeholder, kInsertAfter, h);
      auto* p = new (std::nothrow) TUndoSwapPrimitive(TUndoSwapPrimitive::kDeleted, h, placeholder);
      if (!p) {
        UnlinkObject(placeholder);
        DisposeObjectNode(placeholder);
        SetMemErrorFlag();
      } else if (!p->IsRecording()) {
        // Refused (the object was already recorded as deleted, or is not
        // recordable): the primitive gave up the placeholder, and the object
        // is disposed as without undo.
        delete p;
      } else {
        primitive.reset(p);
      }
    } else {
      SetMemErrorFlag();
    }
  }

  if (withUndo) {
    if (hooks.dropObjectFromViewportCaches) hooks.dropObjectFromViewportCaches(h);
    if (hooks.notifyRegenerationOfDelete) hooks.notifyRegenerationOfDelete(h);
  }

  uint16_t linkBit = n->fLink & kLinkDisposeBit;
  UnlinkObject(h);
  // Without a primitive of its own the node is disposed now; a primitive
  // recorded earlier that still holds it keeps it alive (DisposeObjectNode).
  ObjectHandle tmp = h;
  DisposeDeletedObject(&tmp, !primitive, linkBit);

  if (primitive) {
    if (!IsUndoNotRecording())
      AddUndoPrimitive(std::move(primitive));
    else
      primitive.reset();  // disposes the object and the placeholder
  }
  *var = nullptr;
}

void DeleteObjectAndRefNumber(ObjectHandle* var) {
  if (!var) return;
  NodeRecord* n = NodeOf(*var);
  if (n && n->fRefNumber) {
    bool hadOption = HasUndoOption(61);
    SetUndoOption(61);
    if (auto freeRef = ObjectModelHooks().freeRefNumber) freeRef(n->fRefNumber);
    if (!hadOption) ClearUndoOption(61);
    n->fRefNumber = 0;
  }
  DeleteObjectEx(var, false);
}

void DeleteObjectList(ObjectHandle* head) {
  if (!head) return;
  ObjectHandle h = *head;
  if (!NodeOf(h)) {
    *head = nullptr;
    return;
  }
  UnlinkToEndOfList(h, nullptr);
  while (h) {
    ObjectHandle next = GetNodeNext(h);
    *head = next;
    ObjectHandle tmp = h;
    DeleteObjectEx(&tmp, false);
    h = next;
  }
  *head = nullptr;
}

void DisposeDeletedObject(ObjectHandle* var, bool disposeNow, uint16_t) {
  if (!var) return;
  ObjectHandle h = *var;
  *var = nullptr;
  if (!NodeOf(h)) return;
  // Children and attached records first, then the node itself.
  std::vector<ObjectHandle> nodes;
  CollectObjectTree(h, nodes);
  const TObjectModelHooks& hooks = ObjectModelHooks();
  // Held while this runs: the clean-up may delete records of the same tree,
  // and a held node is only marked, never freed under this loop.
  for (ObjectHandle x : nodes) HoldObjectNode(x);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    ObjectHandle x = *it;
    if (IsObjectNodeDisposalPending(x)) continue;
    CleanUpKeyedReferencesOnDelete(x);
    if (hooks.releaseObjectReferences) hooks.releaseObjectReferences(x);
    int32_t ref = NodeOf(x)->fRefNumber;
    if (ref && hooks.freeRefNumber) hooks.freeRefNumber(ref);
    if (disposeNow) DisposeObjectNode(x);
  }
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) ReleaseObjectNode(*it);
}

void DisposeObjectListEx(ObjectHandle first, bool disposeNow, uint16_t extra) {
  if (!NodeOf(first)) return;
  if (disposeNow) UnlinkToEndOfList(first, nullptr);
  for (ObjectHandle h = first; h;) {
    ObjectHandle next = GetNodeNext(h);
    if (disposeNow) UnlinkObject(h);
    ObjectHandle tmp = h;
    DisposeDeletedObject(&tmp, disposeNow, extra);
    h = next;
  }
}

void DisposeObjectNode(ObjectHandle h) {
  NodeRecord* n = NodeOf(h);
  if (!n) {
    if (h && IsLiveHandle(h)) DisposeHandle(h);
    return;
  }
  if (IsObjectNodeDisposalPending(h)) return;  // already asked; the last hold frees it
  // A node disposed in place is taken out first, so that its neighbours and
  // owner keep no id of a freed node (ids are reused).
  if ((n->fLink & kLinkOwnerMask) || n->fPrev || n->fNext) UnlinkObject(h);
  const TObjectModelHooks& hooks = ObjectModelHooks();
  bool held = GetObjectNodeHoldCount(h) > 0;
  if ((n->fLink & kLinkUndoHeld) &&
      !(hooks.isFilingClosingOrReading && hooks.isFilingClosingOrReading()))
    LogMessage(7, "Beta Undo Alert 6 - object type %d", int(n->fType));
  if (held) {
    // Still referred to: take it out of every list so that nothing reaches
    // freed nodes through it, and free it at the last release.
    ResetNodeLinks(h);
    DeferObjectNodeDisposal(h);
    return;
  }
  if (hooks.releaseObjectReferences) hooks.releaseObjectReferences(h);
  if (hooks.forgetObjectInTools) hooks.forgetObjectInTools(h);
  DisposeHandle(h);
}

void DeleteObjectRef(ObjectHandle& object) {
  if (object) DisposeObjectTree(object);
  object = nullptr;
}

void DisposeObjectTree(ObjectHandle h) {
  std::vector<ObjectHandle> nodes;
  CollectObjectTree(h, nodes);
  // Descendants before their owners; each is taken out of its list as it goes.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) DisposeObjectNode(*it);
}

void CollectObjectTree(ObjectHandle root, std::vector<ObjectHandle>& out) {
  std::vector<ObjectHandle> pending{root};
  while (!pending.empty()) {
    ObjectHandle h = pending.back();
    pending.pop_back();
    if (!NodeOf(h)) continue;
    out.push_back(h);
    for (ObjectHandle c = GetNodeFirstChild(h); c; c = GetNodeNext(c)) pending.push_back(c);
    for (ObjectHandle a = GetNodeAuxList(h); a; a = GetNodeNext(a)) pending.push_back(a);
  }
}

void DisposeHandleIfSet(Handle* h) {
  if (!h || !*h) return;
  DisposeHandle(*h);
  *h = nullptr;
}

ObjectHandle MergeSortedObjectLists(ObjectHandle a, ObjectHandle b, ObjectOrder first, void* data) {
  ObjectHandle head = nullptr, tail = nullptr;
  auto take = [&](ObjectHandle& from) {
    ObjectHandle node = from;
    from = GetNodeNext(node);
    UnlinkObject(node);
    if (tail) {
      SetNodeNext(tail, node);
      SetNodePrev(node, tail);
    } else {
      head = node;
    }
    tail = node;
  };
  while (a && b) {
    if (!first || first(a, b, data) || !first(b, a, data))
      take(a);
    else
      take(b);
  }
  while (a) take(a);
  while (b) take(b);
  return head;
}

void DeferredDelete::EventEnding() {
  const TObjectModelHooks& hooks = ObjectModelHooks();
  auto lookup = [&](int32_t ref) { return hooks.refNumberToHandle ? hooks.refNumberToHandle(ref) : nullptr; };
  for (const auto& [ref, value] : fEntryRemovals) {
    ObjectHandle h = lookup(ref);
    int type = GetNodeType(h);
    if (type < 0 || type == kEndNode || type == kPlaceholderNode) continue;
    if (!IsUndoNotRecording()) {
      std::unique_ptr<TUndoPrimitive> p(new (std::nothrow)
                                            TUndoSwapPrimitive(TUndoSwapPrimitive::kChanged, h, nullptr));
      if (p)
        AddUndoPrimitive(std::move(p));
      else
        SetMemErrorFlag();
    }
    RemoveObjectKeyedEntry(h, 5, value);
    RemoveObjectKeyedEntry(h, 4, value);
  }
  for (int32_t ref : fDeletions) {
    ObjectHandle h = lookup(ref);
    if (!NodeOf(h)) continue;
    if (hooks.deleteObjectWithUndo)
      hooks.deleteObjectWithUndo(h);
    else
      DeleteObject(&h);
  }
}

bool CleanUpKeyedReferencesOnDelete(ObjectHandle object) {
  NodeRecord* n = NodeOf(object);
  if (!n || n->fType == kKeyedAssociationNode) return false;
  ObjectHandle record = FindKeyedAssociationRecord(object);
  if (!record) return false;
  const TObjectModelHooks& hooks = ObjectModelHooks();
  auto lookup = [&](int32_t ref) { return hooks.refNumberToHandle ? hooks.refNumberToHandle(ref) : nullptr; };

  // Copy the entries first: resetting or unbinding may change the record.
  std::vector<std::pair<int16_t, int32_t>> entries;
  for (int i = 0, count = GetKeyedEntryCount(record); i < count; ++i) {
    int16_t key = 0;
    int32_t value = 0;
    if (GetKeyedEntry(record, i, &key, &value)) entries.emplace_back(key, value);
  }

  bool hasDependants = false;
  for (const auto& [key, value] : entries) {
    if (key == 4 || key == 6) hasDependants = true;
    if (key == 5 && !HasUndoOption(16) && hooks.resetObjectViaPlugin)
      if (ObjectHandle target = lookup(value)) hooks.resetObjectViaPlugin(target);
  }

  const int32_t selfRef = n->fRefNumber;
  if (n->fType == kPluginObjectNode && selfRef && hooks.isSlabLikePluginObject && hooks.isSlabLikePluginObject(object)) {
    bool globalOption = hooks.isConstraintGlobalOptionOn && hooks.isConstraintGlobalOptionOn();
    for (const auto& [key, value] : entries) {
      if (key != 8) continue;
      ObjectHandle wall = lookup(value);
      int type = GetNodeType(wall);
      if (type != kWallNode && type != kRoundWallNode) continue;
      uint16_t state = GetNodeState(wall);
      if ((state & kNodeSelected) && !(state & kNodeLocked) && !globalOption) continue;
      if (!IsUndoNotRecording()) {
        std::unique_ptr<TUndoPrimitive> p(new (std::nothrow) TUndoSwapPrimitive(
            TUndoSwapPrimitive::kChanged, GetTopContainerObject(wall), nullptr));
        if (p)
          AddUndoPrimitive(std::move(p));
        else
          SetMemErrorFlag();
      }
      ObjectHandle wallRecord = FindKeyedAssociationRecord(wall);
      RemoveKeyedEntry(8, selfRef, wallRecord);
      if (wallRecord && GetKeyedEntryCount(wallRecord) == 0) DeleteObjectEx(&wallRecord, false);
    }
  }
  return hasDependants;
}
