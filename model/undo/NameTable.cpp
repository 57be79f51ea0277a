#include "model/undo/NameTable.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/toolbox/MemoryManager.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectProperties.h"
#include "model/undo/UndoHooks.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

uint8_t gNameIndexCacheSuspended = 0;

namespace {

constexpr short kNameStringsList = 2103;
constexpr short kNoNameTableItem = 3;

// ---------------------------------------------------------------------------
// Raw access to the table nodes. Every reader first bounds the count by what
// the node's block holds, so a damaged count read from a file never reaches
// beyond the block.

unsigned char* Bytes(ObjectHandle h) { return reinterpret_cast<unsigned char*>(*h); }

int32_t Read32(ObjectHandle h, long offset) {
  int32_t v;
  std::memcpy(&v, Bytes(h) + offset, 4);
  return v;
}
void Write32(ObjectHandle h, long offset, int32_t v) { std::memcpy(Bytes(h) + offset, &v, 4); }

bool IsTableNode(ObjectHandle h, int type) {
  return h && IsLiveHandle(h) && GetLiveHandleSize(h) >= kNodeHeaderSize && GetNodeType(h) == type;
}

// Reference table: usable slots 1 .. RefCount.
long RefSlotOffset(int32_t r) { return kRefTableSlotsOffset + kRefTableSlotSize * long(r); }
int32_t RefCapacity(ObjectHandle t) {
  const long size = GetLiveHandleSize(t);
  return size < RefSlotOffset(1) ? 0 : int32_t((size - kRefTableSlotsOffset) / kRefTableSlotSize) - 1;
}
int32_t RefCount(ObjectHandle t) {
  if (!t) return 0;
  return std::clamp(Read32(t, kRefTableCountOffset), 0, RefCapacity(t));
}
ObjectHandle SlotHandle(ObjectHandle t, int32_t r) { return HandleFromId(uint32_t(Read32(t, RefSlotOffset(r)))); }
int32_t SlotCache(ObjectHandle t, int32_t r) { return Read32(t, RefSlotOffset(r) + 4); }
void SetSlot(ObjectHandle t, int32_t r, ObjectHandle h, int32_t cache) {
  Write32(t, RefSlotOffset(r), int32_t(HandleToId(h)));
  Write32(t, RefSlotOffset(r) + 4, cache);
}
void SetSlotCache(ObjectHandle t, int32_t r, int32_t cache) { Write32(t, RefSlotOffset(r) + 4, cache); }

// Name table: entries 0 .. NameCount.
long EntryOffset(int32_t i) { return kNameTableEntriesOffset + kNameTableEntrySize * long(i); }
int32_t NameCapacity(ObjectHandle t) {
  const long size = GetLiveHandleSize(t);
  return size < EntryOffset(1) ? -1 : int32_t((size - kNameTableEntriesOffset) / kNameTableEntrySize) - 1;
}
int32_t NameCount(ObjectHandle t) {
  if (!t) return 0;
  return std::clamp(Read32(t, kNameTableCountOffset), 0, std::max(NameCapacity(t), 0));
}
int32_t EntryRef(ObjectHandle t, int32_t i) { return Read32(t, EntryOffset(i)); }
// The entry's name, its length byte cut to 63.
PStr63 EntryName(ObjectHandle t, int32_t i) {
  unsigned char buffer[64];
  std::memcpy(buffer, Bytes(t) + EntryOffset(i) + 4, 64);
  if (buffer[0] > 63) buffer[0] = 63;
  return PStr63(buffer);
}
int CompareWithEntry(ObjectHandle t, int32_t i, ConstStr255Param name) {
  return CompareTableNames(EntryName(t, i), name);
}
void WriteEntry(ObjectHandle t, int32_t i, int32_t r, const PStr63& name) {
  unsigned char* p = Bytes(t) + EntryOffset(i);
  std::memcpy(p, &r, 4);
  std::memset(p + 4, 0, 64);
  std::memcpy(p + 4, name.Data(), name.Length() + 1);
}

// Grows a table node to at least `bytes`, by half again of its size so that
// appending one slot or entry at a time stays cheap.
bool GrowTable(ObjectHandle t, long bytes) {
  const long size = GetLiveHandleSize(t);
  if (size >= bytes) return true;
  const long target = std::max(bytes, size + size / 2);
  if (!ResizeLockedHandle(t, target) && !ResizeLockedHandle(t, bytes)) {
    SetMemErrorFlag();
    return false;
  }
  std::memset(Bytes(t) + size, 0, size_t(GetLiveHandleSize(t) - size));
  return true;
}

// ---------------------------------------------------------------------------
// Current-table context.

struct Context {
  ObjectHandle refTable = nullptr;
  ObjectHandle nameTable = nullptr;
  void* third = nullptr;
  bool followsDocument = true;
};
Context& Ctx() {
  static Context c;
  return c;
}

ObjectHandle FindAttached(ObjectHandle header, int type) {
  for (ObjectHandle a = GetNodeAuxList(header); a; a = GetNodeNext(a))
    if (GetNodeType(a) == type) return a;
  return nullptr;
}

bool IsTableOf(ObjectHandle t, int type, ObjectHandle header) {
  return IsTableNode(t, type) && GetNodeOwner(t) == header;
}

// The document's cached tables, looked up again when the cache is stale.
TDocumentNameTables* DocumentTables(TDrawingRecord* doc) {
  if (!doc || !doc->fDocumentHeader) return nullptr;
  ObjectHandle header = doc->fDocumentHeader;
  TDocumentNameTables* cache = doc->fNameTables.get();
  if (cache && IsTableOf(cache->refTable, kRefTableNode, header) &&
      IsTableOf(cache->nameTable, kNameTableNode, header))
    return cache;
  ObjectHandle ref = FindAttached(header, kRefTableNode);
  ObjectHandle name = FindAttached(header, kNameTableNode);
  if (!ref || !name) return nullptr;
  if (!cache) {
    cache = new (std::nothrow) TDocumentNameTables;
    if (!cache) {
      SetMemErrorFlag();
      return nullptr;
    }
    doc->fNameTables.reset(cache);
  }
  cache->refTable = ref;
  cache->nameTable = name;
  cache->firstMaybeFree = 0;
  return cache;
}

// The free-slot hint of the current reference table, when it is a document's.
int32_t* FreeHint() {
  if (!Ctx().followsDocument) return nullptr;
  TDocumentNameTables* t = DocumentTables(gCurrentDrawing);
  return t ? &t->firstMaybeFree : nullptr;
}

ObjectHandle NewTableNode(int type, long size) {
  ObjectHandle h = nullptr;
  NewObjectNode(size, type, false, &h);
  if (!h) return nullptr;
  NodeOf(h)->fState = 0;
  std::memset(Bytes(h) + kNodeHeaderSize, 0, size_t(size - kNodeHeaderSize));
  return h;
}

// Binary search of entries 0 .. count: the index of an equal entry or -1.
int32_t FindEqualEntry(ObjectHandle t, ConstStr255Param name) {
  if (!t) return -1;
  const PStr63 key(name);
  int32_t lo = 0, hi = NameCount(t);
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int c = CompareWithEntry(t, mid, key);
    if (c == 0) return mid;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

// FindNameSlot on a given table.
int32_t NameSlotIn(ObjectHandle t, ConstStr255Param name) {
  const int32_t count = NameCount(t);
  if (count < 1) return 0;
  const PStr63 key(name);
  int32_t lo = 1, hi = count;
  while (hi - lo > 1) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int c = CompareTableNames(key, EntryName(t, mid));
    if (c == 0) return mid;
    if (c < 0)
      hi = mid;
    else
      lo = mid;
  }
  if (CompareTableNames(key, EntryName(t, lo)) < 0) return lo - 1;
  if (CompareTableNames(key, EntryName(t, hi)) < 0) return lo;
  return hi;
}

void RecacheFrom(ObjectHandle nameTable, ObjectHandle refTable, int32_t from) {
  if (!refTable || gNameIndexCacheSuspended) return;
  const int32_t count = NameCount(nameTable), refCount = RefCount(refTable);
  for (int32_t j = std::max(from, 1); j <= count; ++j) {
    const int32_t r = EntryRef(nameTable, j);
    if (r >= 1 && r <= refCount) SetSlotCache(refTable, r, j);
  }
}

unsigned char FoldCase(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// A layer's stored name, read within the node and cut to 63 characters.
bool LayerName(ObjectHandle layer, PStr63& out) {
  const long size = GetNodeSize(layer);
  if (size <= kLayerNameOffset) return false;
  const unsigned char* stored = reinterpret_cast<const unsigned char*>(*layer) + kLayerNameOffset;
  const unsigned len = std::min<unsigned>({stored[0], 63u, unsigned(size - kLayerNameOffset - 1)});
  out.Clear();
  for (unsigned i = 1; i <= len; ++i) out.AppendChar(char(stored[i]));
  return true;
}

}  // namespace

int CompareTableNames(ConstStr255Param a, ConstStr255Param b) {
  const unsigned la = a ? a[0] : 0, lb = b ? b[0] : 0;
  for (unsigned i = 1; i <= la && i <= lb; ++i) {
    const unsigned char ca = FoldCase(a[i]), cb = FoldCase(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return la == lb ? 0 : (la < lb ? -1 : 1);
}

TDocumentNameTables* EnsureDocumentNameTables(TDrawingRecord* doc) {
  if (!doc || !doc->fDocumentHeader) return nullptr;
  if (TDocumentNameTables* t = DocumentTables(doc)) return t;
  ObjectHandle header = doc->fDocumentHeader;
  if (!FindAttached(header, kRefTableNode)) {
    ObjectHandle ref = NewTableNode(kRefTableNode, RefSlotOffset(1));
    if (!ref) return nullptr;
    InsertObject(ref, kInsertLastAttached, header);
  }
  if (!FindAttached(header, kNameTableNode)) {
    ObjectHandle name = NewTableNode(kNameTableNode, EntryOffset(1));
    if (!name) return nullptr;
    InsertObject(name, kInsertLastAttached, header);
  }
  return DocumentTables(doc);
}

TDocumentNameTables* CurrentNameTables() { return DocumentTables(gCurrentDrawing); }

void SetObjectListContext(ObjectHandle refTable, ObjectHandle nameTable, void* third) {
  Context& c = Ctx();
  c.followsDocument = false;
  c.refTable = IsTableNode(refTable, kRefTableNode) ? refTable : nullptr;
  c.nameTable = IsTableNode(nameTable, kNameTableNode) ? nameTable : nullptr;
  c.third = third;
}

bool SelectDocumentTables(ObjectHandle documentHeader) {
  if (!NodeOf(documentHeader)) return false;
  ObjectHandle ref = FindAttached(documentHeader, kRefTableNode);
  ObjectHandle name = FindAttached(documentHeader, kNameTableNode);
  if (!ref || !name) return false;
  SetObjectListContext(ref, name, nullptr);
  return true;
}

bool SelectWindowDocumentTables(int windowIndex) {
  if (windowIndex < 0 || windowIndex > 17) return false;
  ObjectHandle header = nullptr;
  if (auto hook = UndoHooks().windowDocumentHeader)
    header = hook(windowIndex + 1);
  else if (gCurrentDrawing && windowIndex + 1 == gCurrentDocWindowIndex)
    header = gCurrentDrawing->fDocumentHeader;
  return header && SelectDocumentTables(header);
}

void SelectDocumentListContext() { Ctx() = Context{}; }

ObjectHandle CurrentRefTable() {
  const Context& c = Ctx();
  if (!c.followsDocument) return IsTableNode(c.refTable, kRefTableNode) ? c.refTable : nullptr;
  TDocumentNameTables* t = DocumentTables(gCurrentDrawing);
  return t ? t->refTable : nullptr;
}

ObjectHandle CurrentNameTable() {
  const Context& c = Ctx();
  if (!c.followsDocument) return IsTableNode(c.nameTable, kNameTableNode) ? c.nameTable : nullptr;
  TDocumentNameTables* t = DocumentTables(gCurrentDrawing);
  return t ? t->nameTable : nullptr;
}

ObjectHandle RefNumberToHandle(int32_t refNumber) {
  ObjectHandle t = CurrentRefTable();
  if (!t || refNumber < 1 || refNumber > RefCount(t)) return nullptr;
  ObjectHandle h = SlotHandle(t, refNumber);
  NodeRecord* n = NodeOf(h);
  return n && n->fRefNumber == refNumber ? h : nullptr;
}

int32_t GetRefTableCount() { return RefCount(CurrentRefTable()); }

void GetRefNumberName(PStr63& out, int32_t refNumber) {
  ObjectHandle names = CurrentNameTable();
  if (!names) {
    Str255 text;
    GetIndexedPString(text, kNameStringsList, kNoNameTableItem);
    out.Assign(text);
    return;
  }
  const int32_t i = FindNameIndex(names, CurrentRefTable(), refNumber);
  if (i > 0)
    out = EntryName(names, i);
  else
    out.Clear();
}

void GetRefNumberNameInWindow(PStr63& out, int32_t refNumber, int windowIndex) {
  out.Clear();
  if (!SelectWindowDocumentTables(windowIndex)) return;
  if (CurrentNameTable()) GetRefNumberName(out, refNumber);
  SelectDocumentListContext();
}

int32_t FindNameIndex(ObjectHandle nameTable, ObjectHandle refTable, int32_t refNumber) {
  if (!IsTableNode(nameTable, kNameTableNode) || refNumber < 1) return 0;
  if (refTable && !IsTableNode(refTable, kRefTableNode)) refTable = nullptr;
  const int32_t count = NameCount(nameTable);
  const bool inTable = refTable && refNumber <= RefCount(refTable);
  if (inTable) {
    const int32_t c = SlotCache(refTable, refNumber);
    if (c >= 1 && c <= count && EntryRef(nameTable, c) == refNumber) return c;
  }
  for (int32_t i = 1; i <= count; ++i) {
    if (EntryRef(nameTable, i) != refNumber) continue;
    if (inTable) SetSlotCache(refTable, refNumber, i);
    return i;
  }
  return 0;
}

int32_t FindRefNumberByName(ConstStr255Param name) {
  ObjectHandle t = CurrentNameTable();
  const int32_t i = FindEqualEntry(t, name);
  return i < 0 ? 0 : EntryRef(t, i);
}

ObjectHandle FindObjectByName(ConstStr255Param name) { return RefNumberToHandle(FindRefNumberByName(name)); }

bool NameTableContains(ConstStr255Param name) { return FindRefNumberByName(name) != 0; }

bool TableHoldsName(ObjectHandle nameTable, ConstStr255Param name) {
  return IsTableNode(nameTable, kNameTableNode) && FindEqualEntry(nameTable, name) >= 0;
}

int32_t FindNameSlot(ConstStr255Param name) { return NameSlotIn(CurrentNameTable(), name); }

bool IsNameTableSorted(ObjectHandle nameTable) {
  if (!IsTableNode(nameTable, kNameTableNode)) return false;
  const int32_t count = NameCount(nameTable);
  for (int32_t i = 0; i < count; ++i)
    if (CompareTableNames(EntryName(nameTable, i), EntryName(nameTable, i + 1)) >= 0) return false;
  return true;
}

void SortNameTable(ObjectHandle nameTable) {
  if (!IsTableNode(nameTable, kNameTableNode)) return;
  const int32_t count = NameCount(nameTable);
  struct Entry {
    int32_t ref;
    PStr63 name;
  };
  std::vector<Entry> entries;
  try {
    entries.reserve(size_t(count) + 1);
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return;
  }
  for (int32_t i = 0; i <= count; ++i) entries.push_back({EntryRef(nameTable, i), EntryName(nameTable, i)});
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return CompareTableNames(a.name, b.name) < 0; });
  if (auto spin = UndoHooks().spinWaitCursor) spin();
  for (int32_t i = 0; i <= count; ++i) WriteEntry(nameTable, i, entries[size_t(i)].ref, entries[size_t(i)].name);
}

void RebuildNameIndexCache(ObjectHandle nameTable, ObjectHandle refTable) {
  if (!IsTableNode(nameTable, kNameTableNode) || !IsTableNode(refTable, kRefTableNode)) return;
  const int32_t count = NameCount(nameTable), refCount = RefCount(refTable);
  for (int32_t i = 0; i <= count; ++i) {
    const int32_t r = EntryRef(nameTable, i);
    if (r >= 0 && r <= refCount) SetSlotCache(refTable, r, i);
  }
}

int32_t GetNameTableCount() { return NameCount(CurrentNameTable()); }

bool GetNameTableEntry(int32_t index, PStr63& name, int32_t* refNumber) {
  ObjectHandle t = CurrentNameTable();
  if (!t || index < 1 || index > NameCount(t)) return false;
  name = EntryName(t, index);
  if (refNumber) *refNumber = EntryRef(t, index);
  return true;
}

ObjectHandle FindLayerByName(ConstStr255Param name) {
  if (!gCurrentDrawing) return nullptr;
  const PStr63 key(name);
  for (ObjectHandle h = GetDocumentLayerList(gCurrentDrawing); h; h = GetNodeNext(h)) {
    const int type = GetNodeType(h);
    if (type == kEndNode) break;
    PStr63 layerName;
    if (type == kLayerNode && LayerName(h, layerName) && CompareTableNames(layerName, key) == 0) return h;
  }
  return nullptr;
}

bool IsLayerNameTaken(ConstStr255Param name, ObjectHandle skip, const TDrawingRecord* doc) {
  if (!doc) return false;
  const PStr63 key(name);
  for (ObjectHandle h = GetDocumentLayerList(doc); h; h = GetNodeNext(h)) {
    const int type = GetNodeType(h);
    if (type == kEndNode) break;
    PStr63 layerName;
    if (h != skip && type == kLayerNode && LayerName(h, layerName) && CompareTableNames(layerName, key) == 0)
      return true;
  }
  return false;
}

void RemoveNameEntry(ObjectHandle nameTable, ObjectHandle refTable, int32_t index) {
  if (!IsTableNode(nameTable, kNameTableNode) || index < 1) return;
  const int32_t count = NameCount(nameTable);
  if (index > count) return;
  if (refTable && !IsTableNode(refTable, kRefTableNode)) refTable = nullptr;
  const int32_t r = EntryRef(nameTable, index);
  unsigned char* base = Bytes(nameTable);
  std::memmove(base + EntryOffset(index), base + EntryOffset(index + 1),
               size_t(kNameTableEntrySize) * size_t(count - index));
  std::memset(base + EntryOffset(count), 0, size_t(kNameTableEntrySize));
  Write32(nameTable, kNameTableCountOffset, count - 1);
  if (!refTable) return;
  if (r >= 1 && r <= RefCount(refTable)) SetSlotCache(refTable, r, 0);
  RecacheFrom(nameTable, refTable, index);
}

void RemoveNameAt(int32_t index) { RemoveNameEntry(CurrentNameTable(), CurrentRefTable(), index); }

void RemoveObjectName(int32_t refNumber) {
  ObjectHandle names = CurrentNameTable(), refs = CurrentRefTable();
  if (names && refs) {
    const int32_t i = FindNameIndex(names, refs, refNumber);
    if (i > 0) {
      const PStr63 old = EntryName(names, i);
      // A primitive that cannot be made reaches the manager as null, which
      // discards the history: the name is gone and so is undo.
      std::unique_ptr<TUndoPrimitive> p(new (std::nothrow) TUndoRefNamePrimitive(old, refNumber, 1));
      if (!p) SetMemErrorFlag();
      AddUndoPrimitive(std::move(p));
      RemoveNameEntry(names, refs, i);
    }
  }
  ClearRefTableSlot(refNumber);
}

void FreeRefNumber(int32_t refNumber) { RemoveObjectName(refNumber); }

void SetRefTableSlot(int32_t refNumber, ObjectHandle object) {
  ObjectHandle t = CurrentRefTable();
  NodeRecord* n = NodeOf(object);
  if (!t || !n || refNumber < 1 || refNumber > RefCount(t)) return;
  SetSlot(t, refNumber, object, 0);
  n->fRefNumber = refNumber;
  if (n->fType == kRefMirrorOwnerNode) {
    for (ObjectHandle a = GetNodeAuxList(object); a; a = GetNodeNext(a))
      if (GetNodeType(a) == kRefMirrorRecordNode) {
        WriteNodeField(a, kRefMirrorOffset, refNumber);
        break;
      }
  }
}

void ClearRefTableSlot(int32_t refNumber) {
  ObjectHandle t = CurrentRefTable();
  if (!t || refNumber < 1 || refNumber > RefCount(t)) return;
  SetSlot(t, refNumber, nullptr, 0);
  if (int32_t* hint = FreeHint()) *hint = std::min(*hint, refNumber - 1);
}

bool TransferRefNumber(ObjectHandle from, ObjectHandle to) {
  ObjectHandle t = CurrentRefTable();
  NodeRecord* a = NodeOf(from);
  NodeRecord* b = NodeOf(to);
  if (!t || !a || !b || b->fRefNumber != 0) return false;
  const int32_t r = a->fRefNumber;
  if (r < 1 || r > RefCount(t) || SlotHandle(t, r) != from) return false;
  const int32_t cache = SlotCache(t, r);
  SetRefTableSlot(r, to);
  SetSlotCache(t, r, cache);
  a->fRefNumber = 0;
  return true;
}

int32_t UnregisterObjectRef(ObjectHandle object) {
  ObjectHandle t = CurrentRefTable();
  NodeRecord* n = NodeOf(object);
  if (!t || !n) return 0;
  const int32_t r = n->fRefNumber;
  if (r < 1 || r > RefCount(t) || SlotHandle(t, r) != object) return 0;
  ClearRefTableSlot(r);
  return r;
}

int32_t FindFreeRefNumber() {
  ObjectHandle t = CurrentRefTable();
  if (!t) return 0;
  const int32_t count = RefCount(t);
  int32_t* hint = FreeHint();
  for (int32_t r = (hint ? *hint : 0) + 1; r <= count; ++r) {
    if (hint) *hint = r - 1;
    if (Read32(t, RefSlotOffset(r)) == 0) return r;
  }
  if (hint) *hint = count;
  if (count >= kMaxRefNumber) return 0;
  if (!GrowTable(t, RefSlotOffset(count + 2))) return 0;
  SetSlot(t, count + 1, nullptr, 0);
  Write32(t, kRefTableCountOffset, count + 1);
  return count + 1;
}

bool AddNameTableEntry(ConstStr255Param name, int32_t refNumber) {
  ObjectHandle names = CurrentNameTable(), refs = CurrentRefTable();
  const PStr63 key(name);
  if (!names || !refs || key.IsEmpty() || refNumber < 1 || refNumber > RefCount(refs)) return false;
  if (FindNameIndex(names, refs, refNumber) > 0) return false;
  const int32_t count = NameCount(names);
  if (count >= kMaxNameEntries - 1) return false;
  const int32_t slot = NameSlotIn(names, key);
  if (slot > 0 && CompareWithEntry(names, slot, key) == 0) return false;
  if (!GrowTable(names, EntryOffset(count + 2))) return false;
  unsigned char* base = Bytes(names);
  const int32_t at = slot + 1;
  std::memmove(base + EntryOffset(at + 1), base + EntryOffset(at), size_t(kNameTableEntrySize) * size_t(count + 1 - at));
  WriteEntry(names, at, refNumber, key);
  Write32(names, kNameTableCountOffset, count + 1);
  SetSlotCache(refs, refNumber, at);
  RecacheFrom(names, refs, at + 1);
  return true;
}

bool RemoveNameTableEntry(int32_t refNumber) {
  ObjectHandle names = CurrentNameTable(), refs = CurrentRefTable();
  const int32_t i = FindNameIndex(names, refs, refNumber);
  if (i <= 0) return false;
  RemoveNameEntry(names, refs, i);
  return true;
}

// ---------------------------------------------------------------------------

TUndoRefNamePrimitive::TUndoRefNamePrimitive(ConstStr255Param name, int32_t refNumber, short mode)
    : fRefNumber(refNumber), fName(name), fNameRemoved(mode == 1 ? 0 : 1) {}

void TUndoRefNamePrimitive::Swap() {
  if (fNameRemoved == 1) {
    RemoveNameTableEntry(fRefNumber);
    fNameRemoved = 0;
  } else {
    RemoveNameTableEntry(fRefNumber);
    AddNameTableEntry(fName, fRefNumber);
    fNameRemoved = 1;
  }
  if (ObjectHandle h = RefNumberToHandle(fRefNumber)) SetObjectSelected(h, true);
}
