#include "model/undo/NameTable.h"

#include "foundation/memory/HandleMemory.h"
#include "host/toolbox/MemoryManager.h"

#include <algorithm>
#include <new>
#include <vector>

struct TDocumentNameTables {
  struct Slot {
    ObjectHandle object = nullptr;  // null: free
    bool named = false;
    PStr63 name;
  };
  struct Entry {
    PStr63 name;
    int32_t refNumber = 0;
  };
  std::vector<Slot> slots;     // slot r at index r - 1
  std::vector<Entry> entries;  // sorted by name
  // No slot below this index is free, so that numbers are given out without
  // scanning the whole table each time.
  size_t firstMaybeFree = 0;
};

namespace {

unsigned char FoldCase(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// A name as the tables keep it: cut to 63 characters.
PStr63 TableName(ConstStr255Param name) { return PStr63(name); }

using Entries = std::vector<TDocumentNameTables::Entry>;

Entries::iterator LowerBound(Entries& entries, ConstStr255Param name) {
  return std::lower_bound(entries.begin(), entries.end(), name,
                          [](const TDocumentNameTables::Entry& e, ConstStr255Param n) {
                            return CompareTableNames(e.name, n) < 0;
                          });
}

const TDocumentNameTables::Entry* FindEntry(TDocumentNameTables* t, ConstStr255Param name) {
  if (!t) return nullptr;
  PStr63 key = TableName(name);
  auto it = LowerBound(t->entries, key);
  if (it == t->entries.end() || CompareTableNames(it->name, key) != 0) return nullptr;
  return &*it;
}

TDocumentNameTables::Slot* SlotOf(TDocumentNameTables* t, int32_t r) {
  if (!t || r < 1 || size_t(r) > t->slots.size()) return nullptr;
  return &t->slots[size_t(r) - 1];
}

// The slot's object while it is alive and still carries the number.
ObjectHandle LiveSlotObject(const TDocumentNameTables::Slot& slot, int32_t r) {
  ObjectHandle h = slot.object;
  if (!h || !IsLiveHandle(h)) return nullptr;
  NodeRecord* n = NodeOf(h);
  return n && n->fRefNumber == r ? h : nullptr;
}

void RecordNameUndo(ConstStr255Param name, int32_t r, short flag) {
  // A primitive that cannot be made leaves the change without undo.
  std::unique_ptr<TUndoPrimitive> p(new (std::nothrow) TUndoRefNamePrimitive(name, r, flag));
  if (!p) SetMemErrorFlag();
  AddUndoPrimitive(std::move(p));
}

}  // namespace

int CompareTableNames(ConstStr255Param a, ConstStr255Param b) {
  unsigned la = a ? a[0] : 0, lb = b ? b[0] : 0;
  for (unsigned i = 1; i <= la && i <= lb; ++i) {
    unsigned char ca = FoldCase(a[i]), cb = FoldCase(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return la == lb ? 0 : (la < lb ? -1 : 1);
}

TDocumentNameTables* EnsureDocumentNameTables(TDrawingRecord* doc) {
  if (!doc) return nullptr;
  if (!doc->fNameTables) {
    TDocumentNameTables* t = new (std::nothrow) TDocumentNameTables;
    if (!t) {
      SetMemErrorFlag();
      return nullptr;
    }
    doc->fNameTables.reset(t);
  }
  return doc->fNameTables.get();
}

TDocumentNameTables* CurrentNameTables() { return gCurrentDrawing ? gCurrentDrawing->fNameTables.get() : nullptr; }

ObjectHandle RefNumberToHandle(int32_t refNumber) {
  TDocumentNameTables::Slot* slot = SlotOf(CurrentNameTables(), refNumber);
  return slot ? LiveSlotObject(*slot, refNumber) : nullptr;
}

int32_t GetRefTableCount() {
  TDocumentNameTables* t = CurrentNameTables();
  return t ? int32_t(t->slots.size()) : 0;
}

int32_t FindRefNumberByName(ConstStr255Param name) {
  const TDocumentNameTables::Entry* e = FindEntry(CurrentNameTables(), name);
  return e ? e->refNumber : 0;
}

ObjectHandle FindObjectByName(ConstStr255Param name) { return RefNumberToHandle(FindRefNumberByName(name)); }

bool NameTableContains(ConstStr255Param name) {
  const TDocumentNameTables::Entry* e = FindEntry(CurrentNameTables(), name);
  return e && e->refNumber != 0;
}

void GetRefNumberName(PStr63& out, int32_t refNumber) {
  TDocumentNameTables::Slot* slot = SlotOf(CurrentNameTables(), refNumber);
  if (slot && slot->named)
    out = slot->name;
  else
    out.Clear();
}

int32_t GetNameTableCount() {
  TDocumentNameTables* t = CurrentNameTables();
  return t ? int32_t(t->entries.size()) : 0;
}

ObjectHandle FindLayerByName(ConstStr255Param name) {
  if (!gCurrentDrawing) return nullptr;
  PStr63 key = TableName(name);
  for (ObjectHandle h = GetDocumentLayerList(gCurrentDrawing); h; h = GetNodeNext(h)) {
    const int type = GetNodeType(h);
    if (type == kEndNode) break;
    if (type != kLayerNode) continue;
    // The stored name, read within the node: a damaged length is cut to
    // what the node holds and to 63 characters.
    const long size = GetNodeSize(h);
    if (size <= kLayerNameOffset) continue;
    const unsigned char* stored = reinterpret_cast<const unsigned char*>(*h) + kLayerNameOffset;
    unsigned len = std::min<unsigned>({stored[0], 63u, unsigned(size - kLayerNameOffset - 1)});
    PStr63 layerName;
    for (unsigned i = 1; i <= len; ++i) layerName.AppendChar(char(stored[i]));
    if (CompareTableNames(layerName, key) == 0) return h;
  }
  return nullptr;
}

int32_t FindFreeRefNumber() {
  TDocumentNameTables* t = CurrentNameTables();
  if (!t) return 0;
  for (size_t i = t->firstMaybeFree; i < t->slots.size(); ++i) {
    t->firstMaybeFree = i;
    if (!t->slots[i].object) return int32_t(i + 1);
  }
  t->firstMaybeFree = t->slots.size();
  if (t->slots.size() >= size_t(kMaxRefNumber)) return 0;
  try {
    t->slots.emplace_back();
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return 0;
  }
  return int32_t(t->slots.size());
}

void SetRefTableSlot(int32_t refNumber, ObjectHandle object) {
  TDocumentNameTables::Slot* slot = SlotOf(CurrentNameTables(), refNumber);
  NodeRecord* n = NodeOf(object);
  if (!slot || !n) return;
  slot->object = object;
  n->fRefNumber = refNumber;
}

bool AddNameTableEntry(ConstStr255Param name, int32_t refNumber) {
  TDocumentNameTables* t = CurrentNameTables();
  TDocumentNameTables::Slot* slot = SlotOf(t, refNumber);
  PStr63 key = TableName(name);
  if (!slot || slot->named || key.IsEmpty()) return false;
  if (t->entries.size() >= size_t(kMaxNameEntries)) return false;
  auto it = LowerBound(t->entries, key);
  if (it != t->entries.end() && CompareTableNames(it->name, key) == 0) return false;
  try {
    t->entries.insert(it, TDocumentNameTables::Entry{key, refNumber});
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return false;
  }
  slot->named = true;
  slot->name = key;
  return true;
}

bool RemoveNameTableEntry(int32_t refNumber) {
  TDocumentNameTables* t = CurrentNameTables();
  TDocumentNameTables::Slot* slot = SlotOf(t, refNumber);
  if (!slot || !slot->named) return false;
  auto it = LowerBound(t->entries, slot->name);
  if (it != t->entries.end() && it->refNumber == refNumber) t->entries.erase(it);
  slot->named = false;
  slot->name.Clear();
  return true;
}

void RemoveObjectName(int32_t refNumber) {
  TDocumentNameTables::Slot* slot = SlotOf(CurrentNameTables(), refNumber);
  if (!slot) return;
  if (slot->named) {
    PStr63 old = slot->name;
    RecordNameUndo(old, refNumber, 1);
    RemoveNameTableEntry(refNumber);
  }
  slot->object = nullptr;
  TDocumentNameTables* t = CurrentNameTables();
  t->firstMaybeFree = std::min(t->firstMaybeFree, size_t(refNumber - 1));
}

void FreeRefNumber(int32_t refNumber) { RemoveObjectName(refNumber); }

bool TransferRefNumber(ObjectHandle from, ObjectHandle to) {
  TDocumentNameTables* t = CurrentNameTables();
  NodeRecord* a = NodeOf(from);
  NodeRecord* b = NodeOf(to);
  if (!t || !a || !b || from == to || b->fRefNumber != 0) return false;
  const int32_t r = a->fRefNumber;
  TDocumentNameTables::Slot* slot = SlotOf(t, r);
  if (!slot || slot->object != from) return false;
  SetRefTableSlot(r, to);
  NodeOf(from)->fRefNumber = 0;
  return true;
}
