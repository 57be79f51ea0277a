#include "model/undo/UndoSystem.h"

#include "foundation/memory/HandleMemory.h"
#include "model/objects/NodeHolds.h"
#include "model/objects/ObjectLists.h"

#include <set>

namespace {

struct UndoEvent {
  std::vector<std::unique_ptr<TUndoPrimitive>> primitives;
  std::vector<std::unique_ptr<TUndoEndEventCallback>> callbacks;
};

struct UndoState {
  std::vector<UndoEvent> closed;
  std::unique_ptr<UndoEvent> open;
  bool suspended = false;
  std::set<int> options;
};

UndoState& State() {
  static UndoState s;
  return s;
}

}  // namespace

TUndoSwapPrimitive::TUndoSwapPrimitive(short kind, ObjectHandle object, ObjectHandle second)
    : fKind(kind), fObject(object), fSecond(second) {
  for (ObjectHandle h : {fObject, fSecond}) {
    if (NodeRecord* n = NodeOf(h)) {
      HoldObjectNode(h);
      n->fLink |= kLinkUndoHeld | kLinkUndoRecorded;
    }
  }
}

TUndoSwapPrimitive::~TUndoSwapPrimitive() {
  for (ObjectHandle h : {fObject, fSecond}) {
    if (!h) continue;
    if (GetObjectNodeHoldCount(h) == 1)
      if (NodeRecord* n = NodeOf(h)) n->fLink &= uint16_t(~(kLinkUndoHeld | kLinkUndoRecorded));
  }
  if (fKind == kDeleted) {
    // The deleted object was never put back: it is ours to dispose. The
    // placeholder still marks its old place in the list.
    if (fSecond) {
      UnlinkObject(fSecond);
      DisposeObjectTree(fSecond);
    }
    if (fObject) DisposeObjectTree(fObject);
  }
  if (fObject) ReleaseObjectNode(fObject);
  if (fSecond) ReleaseObjectNode(fSecond);
}

bool IsUndoNotRecording() { return !State().open || State().suspended; }

void BeginUndoEvent(short, short) {
  if (!State().open) State().open = std::make_unique<UndoEvent>();
}

void EndUndoEvent() {
  UndoState& s = State();
  if (!s.open) return;
  // Callbacks may record further primitives into the ending event.
  for (size_t i = 0; i < s.open->callbacks.size(); ++i) s.open->callbacks[i]->EventEnding();
  std::unique_ptr<UndoEvent> ev = std::move(s.open);
  ev->callbacks.clear();
  if (!ev->primitives.empty()) s.closed.push_back(std::move(*ev));
}

void SetUndoRecordingSuspended(bool suspended) { State().suspended = suspended; }
bool IsUndoRecordingSuspended() { return State().suspended; }

void AddUndoPrimitive(std::unique_ptr<TUndoPrimitive> primitive) {
  if (!primitive) return;
  BeginUndoEvent(0, 0);
  State().open->primitives.push_back(std::move(primitive));
}

void RegisterUndoEndEventCallback(std::unique_ptr<TUndoEndEventCallback> callback) {
  if (!callback) return;
  BeginUndoEvent(0, 0);
  State().open->callbacks.push_back(std::move(callback));
}

void DiscardUndoHistory() {
  UndoState& s = State();
  // Newest first, so that later primitives let go before earlier ones.
  while (!s.closed.empty()) {
    auto& prims = s.closed.back().primitives;
    while (!prims.empty()) prims.pop_back();
    s.closed.pop_back();
  }
  if (s.open) {
    while (!s.open->primitives.empty()) s.open->primitives.pop_back();
    s.open.reset();
  }
}

size_t CountUndoPrimitives() {
  size_t n = State().open ? State().open->primitives.size() : 0;
  for (const UndoEvent& e : State().closed) n += e.primitives.size();
  return n;
}

void SetUndoOption(int option) { State().options.insert(option); }
void ClearUndoOption(int option) { State().options.erase(option); }
bool HasUndoOption(int option) { return State().options.count(option) != 0; }

ObjectHandle NewPlaceholderNode() {
  Handle h = NewHandleVariantChecked(kNodeHeaderSize);
  if (!h) return nullptr;
  LockHandle(h);
  NodeOf(h)->fType = kPlaceholderNode;
  return h;
}
