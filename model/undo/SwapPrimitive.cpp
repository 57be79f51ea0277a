#include "model/undo/SwapPrimitive.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/UserLog.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/NodeHolds.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectProperties.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/NameTable.h"
#include "model/undo/UndoHooks.h"
#include "model/undo/UndoManager.h"
#include "model/undo/UndoSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>

namespace {

constexpr int kUnrecordableNode = 91;
constexpr long kBlankNodeSize = 62;
// A text node's characters live in a block of their own: a snapshot gets its
// own copy, or a later edit of the text would reach the snapshot too.
constexpr long kTextBlockOffset = 196;

// Gives a copied text node its own text block; false when memory is short.
bool OwnTextBlock(ObjectHandle copy) {
  uint32_t id = 0;
  if (GetNodeType(copy) != kTextNode || !ReadNodeField(copy, kTextBlockOffset, &id) || id == 0) return true;
  Handle block = HandleFromId(id);
  if (!block) return WriteNodeField(copy, kTextBlockOffset, uint32_t(0));
  DuplicateHandleInPlace(&block);
  WriteNodeField(copy, kTextBlockOffset, block ? HandleToId(block) : uint32_t(0));
  return block != nullptr;
}

const char* const kDiscarded = "Invalid undo primitive detected and discarded. ";
const char* const kInsertFirst = "eAfterInsert undo primitives MUST precede any other primitives for the same object: ";
const char* const kDeleteLast = "eBeforeDelete undo primitives MUST come after any other primitives for the same object: ";
const char* const kImminent = "Invalid undo primitive detected: Imminent crash is possible. Object";

const TUndoHooks& Hooks() { return UndoHooks(); }

// True when the handle names no node any more, or a node whose disposal was
// asked for while a primitive still held it.
bool Gone(ObjectHandle h) { return h && (!IsLiveHandle(h) || IsObjectNodeDisposalPending(h)); }
bool Unusable(ObjectHandle h) { return !h || Gone(h) || GetNodeType(h) <= 0; }

void ShowBetaAlert(const char* text) {
  if (UndoState().fBetaAlerts && Hooks().alertInform) Hooks().alertInform(text);
}

void OrderAlert(const char* rule, ObjectHandle h) {
  char text[256];
  std::snprintf(text, sizeof text, "%s %s %08x", kDiscarded, rule, unsigned(HandleToId(h)));
  ShowBetaAlert(text);
}

std::vector<ObjectHandle> Tree(ObjectHandle root) {
  std::vector<ObjectHandle> nodes;
  if (NodeOf(root)) CollectObjectTree(root, nodes);
  return nodes;
}

// Calls fn for the node and every node below it; a node without members or
// attached records is visited without collecting.
template <class F>
void ForEachInTree(ObjectHandle root, F&& fn) {
  if (!NodeOf(root)) return;
  if (!GetNodeAuxList(root) && !GetNodeFirstChild(root)) {
    fn(root);
    return;
  }
  for (ObjectHandle x : Tree(root)) fn(x);
}

void SetTreeMarks(ObjectHandle root, int mark) {
  ForEachInTree(root, [mark](ObjectHandle x) {
    if (NodeRecord* n = NodeOf(x)) n->fLink = uint16_t((n->fLink & ~kUndoMarkBits) | (mark << 12));
  });
}

void ClearLinkBits(ObjectHandle root, uint16_t bits) {
  for (ObjectHandle x : Tree(root))
    if (NodeRecord* n = NodeOf(x)) n->fLink &= uint16_t(~bits);
}

void DisposePlaceholder(ObjectHandle h) {
  if (!h || Gone(h)) return;
  UnlinkObject(h);
  DisposeObjectNode(h);
}

}  // namespace

// ---------------------------------------------------------------------------
// Order check and undo marks.

bool CheckUndoPrimitiveOrder(ObjectHandle object, int32_t kind, bool single) {
  NodeRecord* n = NodeOf(object);
  if (!n || !(n->fLink & kUndoMarkInEvent)) return false;
  if (kind == TUndoSwapPrimitive::eAfterInsert) {
    OrderAlert(kInsertFirst, object);
    return true;
  }
  if ((n->fLink & kUndoMarkBits) == kUndoMarkDeleted) {
    OrderAlert(kDeleteLast, object);
    return true;
  }
  if (kind != TUndoSwapPrimitive::eBeforeChange && kind != TUndoSwapPrimitive::eBeforeChangeWithImages) return false;
  const TUndoGlobalState& s = UndoState();
  if (s.fInternalScope) return true;
  return single && object == s.fLastRecordedObject && s.fLastRecordedKind != TUndoSwapPrimitive::eBeforeMove &&
         s.fLastRecordedKind != TUndoSwapPrimitive::eAfterMove;
}

bool StampUndoMarks(ObjectHandle object, int mark) {
  NodeRecord* n = NodeOf(object);
  if (!n || mark < 0 || mark > 3) return false;
  const int found = GetObjectUndoMarks(object);
  const char* why = nullptr;
  int alert = 0;
  if (found == 3) {
    why = "is being operated on after it has been deleted.";
    alert = 1;
  } else if (found == 2 && mark != 2 && mark != 3) {
    why = "is being inserted after it has been modified or deleted.";
    alert = 2;
  } else if (found == 1 && mark != 2 && mark != 3) {
    why = "is being reinserted when it had been previously inserted.";
    alert = 3;
  }
  if (why) {
    LogMessage(5, "Beta Undo Alert %d - object type %d", alert, int(n->fType));
    char text[256];
    std::snprintf(text, sizeof text, "%s %08x %s", kImminent, unsigned(HandleToId(object)), why);
    ShowBetaAlert(text);
    return false;
  }
  SetTreeMarks(object, mark);
  return true;
}

// ---------------------------------------------------------------------------
// The snapshot copier.

ObjectHandle CopyObjectForUndo(ObjectHandle object, std::vector<TSwapEntry>* pairs) {
  std::vector<ObjectHandle> nodes = Tree(object);
  if (nodes.empty()) return nullptr;
  if (nodes.size() == 1 && GetNodeType(object) != kBlank62Node) {
    // A node without members or attached records: one block, no links.
    const long size = GetNodeSize(object);
    Handle copy = NewHandleVariantChecked(size);
    if (!copy) {
      SetMemErrorFlag();
      return nullptr;
    }
    LockHandle(copy);
    std::memcpy(*copy, *object, size_t(size));
    if (!OwnTextBlock(copy)) {
      DisposeHandle(copy);
      SetMemErrorFlag();
      return nullptr;
    }
    NodeRecord* n = NodeOf(copy);
    n->fNext = n->fPrev = n->fOwner = 0;
    n->fLink &= uint16_t(~kLinkOwnerMask);
    if (HasChildList(copy)) n->fFirstChild = n->fLastChild = 0;
    if (pairs) {
      const int type = GetNodeType(object);
      if (type != 42 && type != kBRepNode && type != kConstraintRecordNode && type != 116) {
        try {
          pairs->push_back({object, copy, 0});
        } catch (const std::bad_alloc&) {
          SetUndoFailure(kUndoFailureMemory, 0);
        }
      }
    }
    return copy;
  }
  std::unordered_map<ObjectHandle, ObjectHandle> copies;
  std::vector<ObjectHandle> made;
  try {
    copies.reserve(nodes.size());
    made.reserve(nodes.size());
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return nullptr;
  }
  auto fail = [&]() -> ObjectHandle {
    for (ObjectHandle h : made) DisposeHandle(h);
    SetMemErrorFlag();
    return nullptr;
  };
  for (ObjectHandle src : nodes) {
    const bool blank = GetNodeType(src) == kBlank62Node;
    const long size = blank ? kBlankNodeSize : GetNodeSize(src);
    Handle dst = NewHandleVariantChecked(size);
    if (!dst) return fail();
    LockHandle(dst);
    made.push_back(dst);
    if (blank) {
      // A blank node is copied empty; only its undo marks go with it.
      std::memset(*dst, 0, size_t(size));
      NodeOf(dst)->fType = kBlank62Node;
      NodeOf(dst)->fLink = uint16_t(NodeOf(src)->fLink & kUndoMarkBits);
    } else {
      std::memcpy(*dst, *src, size_t(size));
      if (!OwnTextBlock(dst)) return fail();
    }
    copies.emplace(src, dst);
  }
  auto map = [&](uint32_t id) -> uint32_t {
    auto it = copies.find(HandleFromId(id));
    return it == copies.end() ? 0 : HandleToId(it->second);
  };
  for (ObjectHandle src : nodes) {
    ObjectHandle dst = copies[src];
    NodeRecord* s = NodeOf(src);
    NodeRecord* d = NodeOf(dst);
    d->fNext = map(s->fNext);
    d->fPrev = map(s->fPrev);
    d->fAuxList = map(s->fAuxList);
    d->fOwner = map(s->fOwner);
    if (HasChildList(src) && HasChildList(dst)) {
      d->fFirstChild = map(s->fFirstChild);
      d->fLastChild = map(s->fLastChild);
    }
    if (IsEndNode(src) && GetNodeSize(dst) >= kEndNodeSize) {
      uint32_t owner = 0;
      ReadNodeField(src, offsetof(EndNodeRecord, fEndOwner), &owner);
      WriteNodeField(dst, offsetof(EndNodeRecord, fEndOwner), map(owner));
    }
  }
  ObjectHandle root = copies[object];
  NodeOf(root)->fLink &= uint16_t(~kLinkOwnerMask);
  if (pairs) {
    try {
      for (ObjectHandle src : nodes) {
        const int type = GetNodeType(src);
        const bool paired = src == object ? (type != 42 && type != kBRepNode && type != kConstraintRecordNode &&
                                             type != 116)
                                          : type == kPlaceholderNode;
        if (paired) pairs->push_back({src, copies[src], 0});
      }
    } catch (const std::bad_alloc&) {
      SetUndoFailure(kUndoFailureMemory, 0);
    }
  }
  return root;
}

// ---------------------------------------------------------------------------
// Construction and recording.

TUndoSwapPrimitive::TUndoSwapPrimitive(int32_t kind, ObjectHandle object, ObjectHandle replacement)
    : TUndoPrimitive(false) {
  if (NodeOf(object) && Hooks().beforeChangeNotice) Hooks().beforeChangeNotice(object, kind);
  if (Hooks().flushRenderCache) Hooks().flushRenderCache();
  bool replacementUsed = false;
  if (fRecording) {
    if (CheckUndoPrimitiveOrder(object, kind, true) || !AllocateLists(1)) {
      fRecording = 0;
    } else {
      if (Admit(object, kind, true)) {
        fSwapList.push_back({});
        SetEntryHandle(fSwapList.back().currentObject, object);
      }
      if (fSwapList.empty()) {
        fRecording = 0;
        fHasLists = false;
      } else {
        std::vector<ObjectHandle> marked = Finish(kind);
        UndoState().fLastRecordedObject = object;
        UndoState().fLastRecordedKind = kind;
        fSwapKind = kind;
        fDone = 1;
        const bool offered = kind == eBeforeDelete && replacement;
        if (!RecordByKind(kind, offered ? replacement : nullptr, marked))
          SetUndoFailure(kUndoFailureInconsistent, 1);
        replacementUsed = offered && std::any_of(fSwapList.begin(), fSwapList.end(), [replacement](const TSwapEntry& e) {
                            return e.currentObject == replacement || e.swapObject == replacement;
                          });
      }
    }
  }
  if (kind == eAfterInsert && Hooks().viewportAnnotationInsert && NodeOf(object))
    Hooks().viewportAnnotationInsert(object);
  if (replacement && !replacementUsed && IsPlaceholderNode(replacement)) DisposePlaceholder(replacement);
}

TUndoSwapPrimitive::TUndoSwapPrimitive(int32_t kind, MultiTag) : TUndoPrimitive(true) { fSwapKind = kind; }

std::unique_ptr<TUndoSwapPrimitive> TUndoSwapPrimitive::ConstructForSelection(int32_t kind) {
  std::unique_ptr<TUndoSwapPrimitive> p(new (std::nothrow) TUndoSwapPrimitive(kind, MultiTag{}));
  if (!p) return nullptr;
  std::vector<ObjectHandle> selected;
  if (gCurrentDrawing) {
    for (ObjectHandle layer = GetDocumentLayerList(gCurrentDrawing); layer; layer = GetNodeNext(layer)) {
      if (GetNodeType(layer) != kLayerNode) continue;
      for (ObjectHandle h = GetNodeFirstChild(layer); h; h = GetNodeNext(h)) {
        const int type = GetNodeType(h);
        if (type > 0 && type != kPlaceholderNode && NodeStateHas(h, kNodeSelected)) selected.push_back(h);
      }
    }
  }
  p->RecordMany(kind, selected, false);
  return p;
}

std::unique_ptr<TUndoSwapPrimitive> TUndoSwapPrimitive::ConstructForRun(int32_t kind, ObjectHandle first,
                                                                        ObjectHandle last) {
  std::unique_ptr<TUndoSwapPrimitive> p(new (std::nothrow) TUndoSwapPrimitive(kind, MultiTag{}));
  if (!p) return nullptr;
  std::vector<ObjectHandle> run;
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) {
    run.push_back(h);
    if (h == last) break;
  }
  p->RecordMany(kind, run, false);
  return p;
}

std::unique_ptr<TUndoSwapPrimitive> TUndoSwapPrimitive::ConstructForHandles(int32_t kind,
                                                                            const std::vector<ObjectHandle>& handles) {
  std::unique_ptr<TUndoSwapPrimitive> p(new (std::nothrow) TUndoSwapPrimitive(kind, MultiTag{}));
  if (!p) return nullptr;
  p->fFromHandleList = 1;
  std::vector<ObjectHandle> objects;
  for (ObjectHandle h : handles)
    if (h) objects.push_back(h);
  p->RecordMany(kind, objects, true);
  return p;
}

void TUndoSwapPrimitive::RecordMany(int32_t kind, const std::vector<ObjectHandle>& objects, bool checkLinked) {
  for (ObjectHandle h : objects)
    if (NodeOf(h) && Hooks().beforeChangeNotice) Hooks().beforeChangeNotice(h, kind);
  if (Hooks().flushRenderCache) Hooks().flushRenderCache();
  if (!fRecording) return;
  if (!AllocateLists(objects.size())) {
    fRecording = 0;
    return;
  }
  for (ObjectHandle h : objects) {
    if (!Admit(h, kind, checkLinked)) continue;
    if (std::any_of(fSwapList.begin(), fSwapList.end(), [h](const TSwapEntry& e) { return e.currentObject == h; }))
      continue;
    try {
      fSwapList.push_back({});
    } catch (const std::bad_alloc&) {
      SetUndoFailure(kUndoFailureMemory, 0);
      break;
    }
    SetEntryHandle(fSwapList.back().currentObject, h);
  }
  for (size_t i = fSwapList.size(); i > 0; --i) {
    TSwapEntry& e = fSwapList[i - 1];
    if (CheckUndoPrimitiveOrder(e.currentObject, kind, false)) {
      SetEntryHandle(e.currentObject, nullptr);
      fSwapList.erase(fSwapList.begin() + long(i - 1));
    }
  }
  if (fSwapList.empty()) {
    fRecording = 0;
    fHasLists = false;
    return;
  }
  std::vector<ObjectHandle> marked = Finish(kind);
  fSwapKind = kind;
  fDone = 1;
  if (!RecordByKind(kind, nullptr, marked)) SetUndoFailure(kUndoFailureInconsistent, 1);
}

bool TUndoSwapPrimitive::Admit(ObjectHandle object, int32_t kind, bool checkLinked) const {
  NodeRecord* n = NodeOf(object);
  if (!n || n->fType == kUnrecordableNode || n->fType == kEndNode) return false;
  if (GetTopContainerObject(object) != object) return false;
  if (Hooks().isInsideRegeneratingObject && Hooks().isInsideRegeneratingObject(object)) return false;
  if (checkLinked && kind == eAfterInsert && !(n->fLink & kLinkOwnerMask)) return false;
  return true;
}

bool TUndoSwapPrimitive::AllocateLists(size_t expected) {
  // Room for the objects given, so that the usual single-object primitive
  // keeps one entry; the replacement pairs grow as the copier adds them.
  try {
    fSwapList.reserve(expected);
  } catch (const std::bad_alloc&) {
    SetUndoFailure(kUndoFailureMemory, 0);
    return false;
  }
  fHasLists = true;
  return true;
}

std::vector<ObjectHandle> TUndoSwapPrimitive::Finish(int32_t kind) {
  std::vector<ObjectHandle> newlyMarked;
  for (const TSwapEntry& e : fSwapList) {
    NodeRecord* n = NodeOf(e.currentObject);
    if (!n) continue;
    if (kind != eBeforeMove && kind != eAfterMove && !(n->fLink & kUndoMarkInEvent)) {
      n->fLink |= kUndoMarkInEvent;
      try {
        newlyMarked.push_back(e.currentObject);
      } catch (const std::bad_alloc&) {
        SetMemErrorFlag();
      }
    }
    n->fLink |= kUndoMarkRecorded;
  }
  return newlyMarked;
}

void TUndoSwapPrimitive::SetEntryHandle(ObjectHandle& slot, ObjectHandle h) {
  if (slot == h) return;
  if (h) HoldObjectNode(h);
  ObjectHandle old = slot;
  slot = h;
  if (old) ReleaseObjectNode(old);
}

bool TUndoSwapPrimitive::RecordByKind(int32_t kind, ObjectHandle replacement,
                                      const std::vector<ObjectHandle>& marked) {
  fReplacementsSent = 0;
  const bool recorded = RecordKind(kind, replacement);
  // A snapshot's original that no other primitive holds is named by no
  // earlier primitive, and never needs to be replaced by the snapshot there.
  fReplacementList.erase(std::remove_if(fReplacementList.begin(), fReplacementList.end(),
                                        [](const TSwapEntry& pair) {
                                          return GetObjectNodeHoldCount(pair.currentObject) <= 1;
                                        }),
                         fReplacementList.end());
  fReplacementList.shrink_to_fit();
  // Objects whose entries a recorder dropped are not recorded in this event.
  for (ObjectHandle h : marked) {
    const bool kept = std::any_of(fSwapList.begin(), fSwapList.end(), [h](const TSwapEntry& e) {
      return e.currentObject == h || e.swapObject == h;
    });
    if (!kept)
      if (NodeRecord* n = NodeOf(h)) n->fLink &= uint16_t(~kUndoMarkInEvent);
  }
  // A primitive is valid only while it keeps at least one entry.
  if (std::none_of(fSwapList.begin(), fSwapList.end(),
                   [](const TSwapEntry& e) { return e.currentObject || e.swapObject; }))
    fRecording = 0;
  return recorded;
}

bool TUndoSwapPrimitive::RecordKind(int32_t kind, ObjectHandle replacement) {
  switch (kind) {
    case eBeforeChange:
    case eBeforeChangeWithImages:
      return RecordCopies(kind);
    case eBeforeMove:
      return RecordBeforeMove();
    case eAfterMove:
      return RecordAfterMove();
    case eBeforeDelete:
      return RecordBeforeDelete(replacement);
    case eAfterInsert:
      return RecordAfterInsert();
    default:
      return false;
  }
}

bool TUndoSwapPrimitive::RecordCopies(int32_t) {
  fSwapKind = eBeforeChange;
  for (size_t i = fSwapList.size(); i > 0; --i) {
    TSwapEntry& e = fSwapList[i - 1];
    ObjectHandle object = e.currentObject;
    if (Unusable(object)) return false;
    if (IsPlaceholderNode(object)) {
      // The entries before it get no copy, so the swap passes them over.
      SetEntryHandle(e.currentObject, nullptr);
      SetEntryHandle(e.swapObject, nullptr);
      break;
    }
    const size_t pairsBefore = fReplacementList.size();
    ObjectHandle copy = CopyObjectForUndo(object, &fReplacementList);
    if (!copy) {
      SetUndoFailure(kUndoFailureMemory, 0);
      return false;
    }
    SetEntryHandle(e.swapObject, copy);
    if (!StampUndoMarks(object, 2)) {
      fReplacementList.resize(pairsBefore);
      SetEntryHandle(e.currentObject, nullptr);
      SetEntryHandle(e.swapObject, nullptr);
      DisposeObjectTree(copy);
    }
  }
  return true;
}

bool TUndoSwapPrimitive::RecordBeforeMove() {
  for (size_t i = fSwapList.size(); i > 0; --i) {
    TSwapEntry& e = fSwapList[i - 1];
    ObjectHandle object = e.currentObject;
    if (Unusable(object)) return false;
    ObjectHandle placeholder = NewPlaceholderNode();
    if (!placeholder) return false;
    InsertObject(placeholder, kInsertAfter, object);
    SetEntryHandle(e.swapObject, object);
    SetEntryHandle(e.currentObject, placeholder);
    if (!StampUndoMarks(object, 2)) {
      // Refused: the entry is dropped and its placeholder goes with it.
      DropEntry(e, placeholder);
      continue;
    }
    e.recordedPlaceholder = IsPlaceholderNode(e.swapObject) ? 1 : 0;
  }
  return true;
}

bool TUndoSwapPrimitive::RecordAfterMove() {
  for (size_t i = fSwapList.size(); i > 0; --i) {
    TSwapEntry& e = fSwapList[i - 1];
    if (Unusable(e.currentObject)) return false;
    SetEntryHandle(e.swapObject, nullptr);
    if (!StampUndoMarks(e.currentObject, 2)) {
      DropEntry(e, nullptr);
      continue;
    }
    e.recordedPlaceholder = IsPlaceholderNode(e.currentObject) ? 1 : 0;
  }
  return true;
}

bool TUndoSwapPrimitive::RecordBeforeDelete(ObjectHandle replacement) {
  for (size_t i = fSwapList.size(); i > 0; --i) {
    TSwapEntry& e = fSwapList[i - 1];
    ObjectHandle object = e.currentObject;
    if (Unusable(object)) return false;
    ObjectHandle current = replacement;
    if (!current) {
      current = NewPlaceholderNode();
      if (!current) return false;
      InsertObject(current, kInsertAfter, object);
    }
    SetEntryHandle(e.swapObject, object);
    SetEntryHandle(e.currentObject, current);
    StampUndoMarks(current, GetObjectUndoMarks(object));
    if (!StampUndoMarks(object, 3)) {
      DropEntry(e, current == replacement ? nullptr : current);
      continue;
    }
    e.recordedPlaceholder = IsPlaceholderNode(e.swapObject) ? 1 : 0;
  }
  return true;
}

void TUndoSwapPrimitive::DropEntry(TSwapEntry& e, ObjectHandle madePlaceholder) {
  SetEntryHandle(e.currentObject, nullptr);
  SetEntryHandle(e.swapObject, nullptr);
  if (madePlaceholder) DisposePlaceholder(madePlaceholder);
}

bool TUndoSwapPrimitive::RecordAfterInsert() {
  for (size_t i = fSwapList.size(); i > 0; --i) {
    TSwapEntry& e = fSwapList[i - 1];
    if (Unusable(e.currentObject)) return false;
    SetEntryHandle(e.swapObject, nullptr);
    if (IsPlaceholderNode(e.currentObject) || !StampUndoMarks(e.currentObject, 1))
      SetEntryHandle(e.currentObject, nullptr);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Swapping.

void TUndoSwapPrimitive::SwapEntry(TSwapEntry& e, bool& fullRefresh) {
  if ((fSwapKind == eAfterMove || fSwapKind == eAfterInsert) && !e.swapObject && e.currentObject &&
      !Gone(e.currentObject)) {
    ObjectHandle placeholder = NewPlaceholderNode();
    if (!placeholder) return;
    SetEntryHandle(e.swapObject, placeholder);
  }
  if (!e.currentObject || !e.swapObject) return;
  if (GetNodeType(e.currentObject) <= 0 || GetNodeType(e.swapObject) <= 0) return;
  if (GetNodeNext(e.swapObject) == e.currentObject || GetNodePrev(e.swapObject) == e.currentObject) {
    SetEntryHandle(e.currentObject, nullptr);
    SetEntryHandle(e.swapObject, nullptr);
    SetUndoFailure(kUndoFailureInconsistent, 1);
    return;
  }
  ObjectHandle current = e.currentObject, kept = e.swapObject;

  // Reference numbers follow the nodes in the drawing.
  ForEachInTree(current, [](ObjectHandle x) { UnregisterObjectRef(x); });
  ForEachInTree(kept, [](ObjectHandle x) {
    NodeRecord* n = NodeOf(x);
    n->fLink &= uint16_t(~kUndoMarkInEvent);
    if (n->fRefNumber > 0) SetRefTableSlot(n->fRefNumber, x);
  });

  InsertObject(kept, kInsertAfter, current);
  UnlinkObject(current);
  std::swap(e.currentObject, e.swapObject);
  if (Hooks().flushRenderCache) Hooks().flushRenderCache();

  if (fSwapKind == eBeforeDelete || fSwapKind == eAfterInsert) {
    const int a = GetObjectUndoMarks(current), b = GetObjectUndoMarks(kept);
    SetTreeMarks(current, b);
    SetTreeMarks(kept, a);
  }
  if (!IsPlaceholderNode(kept)) SetObjectSelected(kept, true);
  if (Hooks().invalidateObjectArea) {
    if (!IsPlaceholderNode(kept)) Hooks().invalidateObjectArea(kept);
    if (!IsPlaceholderNode(current)) Hooks().invalidateObjectArea(current);
  }
  if (Hooks().afterSwapNotice && Hooks().afterSwapNotice(fSwapKind, kept, current, fRefreshResourceUse != 0)) fullRefresh = true;
}

bool TUndoSwapPrimitive::CanSwap() const {
  return std::none_of(fSwapList.begin(), fSwapList.end(),
                      [](const TSwapEntry& e) { return Gone(e.currentObject) || Gone(e.swapObject); });
}

void TUndoSwapPrimitive::Swap() {
  if (!fHasLists) return;
  // A node disposed while this primitive still named it cannot be exchanged:
  // the drawing is left exactly as it is and the history discarded.
  if (!CanSwap()) {
    LogMessage(5, "Undo entry names a disposed object (swap kind %d); the undo history is discarded.",
               int(fSwapKind));
    SetUndoFailure(kUndoFailureInconsistent, 1);
    return;
  }
  bool fullRefresh = false;
  for (size_t i = fSwapList.size(); i > 0; --i) SwapEntry(fSwapList[i - 1], fullRefresh);
  gRequestDispatcher().PostRequest(RequestCodes::kEdit, 0);
  if (fullRefresh && Hooks().refreshWholeWindow) Hooks().refreshWholeWindow();
  fDone = fDone ? 0 : 1;
  if (fReplacementsSent) return;
  // Earlier primitives that name a changed object now name the copy that
  // stands in the drawing in its place.
  if (TUndoManager* m = CurrentUndoManager()) {
    for (size_t k = fReplacementList.size(); k > 0; --k) {
      const TSwapEntry pair = fReplacementList[k - 1];
      // Primitives that name an object hold it: a source that nothing but
      // this primitive holds is named by no other primitive, and the walk
      // over the whole history is spared.
      if (GetObjectNodeHoldCount(pair.currentObject) <= 1) continue;
      const int top = std::min<int>(m->fCurrentIndex, int(m->fEvents.size()) - 1);
      for (int ev = top; ev >= 0; --ev) {
        auto& prims = m->fEvents[size_t(ev)]->fPrimitives;
        for (size_t j = prims.size(); j > 0; --j)
          if (prims[j - 1]) prims[j - 1]->ReplaceHandle(pair.currentObject, pair.swapObject);
      }
    }
  }
  fReplacementsSent = 1;
  fReplacementList.clear();
}

void TUndoSwapPrimitive::ReplaceHandle(ObjectHandle oldHandle, ObjectHandle newHandle) {
  if (fDone != 1 || !oldHandle) return;
  for (size_t i = fSwapList.size(); i > 0; --i) {
    TSwapEntry& e = fSwapList[i - 1];
    if (e.currentObject == oldHandle) {
      SetEntryHandle(e.currentObject, newHandle);
      break;
    }
    if (fSwapKind == eBeforeMove && e.swapObject == oldHandle) {
      SetEntryHandle(e.swapObject, newHandle);
      break;
    }
  }
  for (size_t k = fReplacementList.size(); k > 0; --k)
    if (fReplacementList[k - 1].currentObject == oldHandle) {
      fReplacementList[k - 1].currentObject = newHandle;
      break;
    }
}

bool TUndoSwapPrimitive::CheckHandles() {
  if (!fHasLists) {
    LogMessage(10, "FATAL: TUndoSwapPrimitive::fSwapList is NULL!");
    return false;
  }
  bool sound = true;
  const long last = long(fSwapList.size()) - 1;
  for (long i = last; i >= 0; --i) {
    const TSwapEntry& e = fSwapList[size_t(i)];
    bool entrySound = true;
    const std::pair<ObjectHandle, const char*> handles[] = {{e.currentObject, "TUndoSwapPrimitive currentObject"},
                                                            {e.swapObject, "TUndoSwapPrimitive swapObject"}};
    for (const auto& [h, what] : handles) {
      if (!h) continue;
      if (!IsLiveHandle(h) || HandleFromId(HandleToId(h)) != h || IsObjectNodeDisposalPending(h)) {
        LogMessage(10, "FATAL: master pointer of %s is not in the handle table!", what);
        entrySound = false;
      } else if (!*h) {
        LogMessage(10, "FATAL: master pointer of %s is NULL!", what);
        entrySound = false;
      }
    }
    if (!entrySound) {
      LogMessage(10, "FATAL: TUndoSwapPrimitive list corruption at array %ld of %ld!", i, last);
      sound = false;
    }
  }
  return sound;
}

long TUndoSwapPrimitive::KeptBytes() const {
  long bytes = 0;
  for (const TSwapEntry& e : fSwapList) {
    if (!e.swapObject || Gone(e.swapObject)) continue;
    for (ObjectHandle x : Tree(e.swapObject)) bytes += GetNodeSize(x);
  }
  return bytes;
}

// ---------------------------------------------------------------------------
// Destruction.

void TUndoSwapPrimitive::DisposeKept(ObjectHandle h) {
  if (!h || Gone(h)) return;  // already given up: the last release frees it
  if (IsPlaceholderNode(h)) {
    DisposePlaceholder(h);
    return;
  }
  // A number registered to another node (the snapshot's original, or the node
  // that replaced this one) is not this node's to free.
  for (ObjectHandle x : Tree(h)) {
    NodeRecord* n = NodeOf(x);
    if (n->fRefNumber && RefNumberToHandle(n->fRefNumber) != x) n->fRefNumber = 0;
  }
  ClearLinkBits(h, kUndoMarkInEvent | kUndoMarkRecorded);
  const bool had = HasUndoOption(kUndoOptionNoDeleteReset);
  if (!had) SetUndoOption(kUndoOptionNoDeleteReset);
  ObjectHandle victim = h;
  DeleteObjectEx(&victim, false);
  if (!had) ClearUndoOption(kUndoOptionNoDeleteReset);
}

TUndoSwapPrimitive::~TUndoSwapPrimitive() {
  fReplacementList.clear();
  if (fHasLists) {
    if (fFromHandleList) std::reverse(fSwapList.begin(), fSwapList.end());
    const int32_t k = fSwapKind;
    for (size_t i = fSwapList.size(); i > 0; --i) {
      TSwapEntry& e = fSwapList[i - 1];
      const bool rp = e.recordedPlaceholder != 0;
      ObjectHandle kept = e.swapObject, current = e.currentObject;
      const bool adjacent = kept && current && !Gone(kept) && !Gone(current) &&
                            (GetNodeNext(kept) == current || GetNodePrev(kept) == current);
      const bool keepKept = (fDone == 1 && k == eBeforeMove) || (fDone == 0 && k == eAfterMove) ||
                            (rp && fDone == 1 && (k == eBeforeMove || k == eBeforeDelete)) ||
                            (rp && fDone == 0 && k == eAfterMove) || adjacent;
      if (kept && !keepKept) DisposeKept(kept);
      const bool keepCurrent = (rp && fDone == 0 && (k == eBeforeMove || k == eBeforeDelete)) ||
                               (rp && fDone == 1 && k == eAfterMove);
      if (current && IsPlaceholderNode(current) && !keepCurrent) DisposePlaceholder(current);
    }
  }
  // Let go of every node last: a node given up above is freed by its last
  // release, never while this primitive still reads it.
  for (TSwapEntry& e : fSwapList) {
    SetEntryHandle(e.currentObject, nullptr);
    SetEntryHandle(e.swapObject, nullptr);
  }
}

// ---------------------------------------------------------------------------
// Create-and-add.

namespace {

bool AddSwap(int32_t kind, ObjectHandle object) {
  std::unique_ptr<TUndoPrimitive> p;
  if (object)
    p.reset(new (std::nothrow) TUndoSwapPrimitive(kind, object));
  else
    p = TUndoSwapPrimitive::ConstructForSelection(kind);
  if (!p) SetMemErrorFlag();
  return AddUndoPrimitive(std::move(p));
}

}  // namespace

bool AddBeforeChangeUndo(ObjectHandle object) { return AddSwap(TUndoSwapPrimitive::eBeforeChange, object); }
bool AddBeforeMoveUndo(ObjectHandle object) { return AddSwap(TUndoSwapPrimitive::eBeforeMove, object); }
bool AddAfterMoveUndo(ObjectHandle object) { return AddSwap(TUndoSwapPrimitive::eAfterMove, object); }
bool AddBeforeDeleteUndo(ObjectHandle object) { return AddSwap(TUndoSwapPrimitive::eBeforeDelete, object); }
bool AddAfterInsertUndo(ObjectHandle object) { return AddSwap(TUndoSwapPrimitive::eAfterInsert, object); }
