// The two tables by which a document finds its objects again.
//
// The reference table (node type 33) maps a reference number r (1 .. count)
// to the object's current handle; the name table (node type 55) holds the
// names of named objects with their reference numbers, sorted by name so that
// a name is found by binary search. Both are attached records of the
// document's header node, so they are kept and filed with the document:
//
//   reference table: count at offset 40 (32-bit); slot r at 44 + 8r: the
//     object's handle id (0 when free) and at 48 + 8r the cached index of the
//     object's entry in the name table (0 when not cached). Slot 0 is unused.
//   name table: count at offset 48 (32-bit); entry i (0 .. count) at
//     52 + 68i: reference number (32-bit) and a 64-byte length-prefixed name.
//     Entry 0 is a sentinel with number 0 and an empty name, so it stays
//     first; scans start at entry 1.
//
// Lookups run on the current-table context. By default it follows the
// current drawing; SetObjectListContext and SelectDocumentTables make other
// tables current until SelectDocumentListContext returns to the drawing.
// Without tables every lookup answers "none".
//
// Names are at most 63 characters. Two names are the same when they have the
// same length and the same characters, ASCII letters compared without regard
// to case; the table is ordered by the case-folded characters, then length.
#pragma once

#include "host/toolbox/MacTypes.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/NodeRecord.h"
#include "model/support/PStr.h"
#include "model/undo/UndoPrimitive.h"

#include <cstdint>

constexpr int kRefTableNode = 33;
constexpr int kNameTableNode = 55;
constexpr long kRefTableCountOffset = 40;
constexpr long kRefTableSlotsOffset = 44;  // slot r at 44 + 8r
constexpr long kRefTableSlotSize = 8;
constexpr long kNameTableCountOffset = 48;
constexpr long kNameTableEntriesOffset = 52;  // entry i at 52 + 68i
constexpr long kNameTableEntrySize = 68;
// The type-47 resource's attached record of type 48 mirrors its reference
// number at this offset.
constexpr int kRefMirrorOwnerNode = 47;
constexpr int kRefMirrorRecordNode = 48;
constexpr long kRefMirrorOffset = 40;

// Limits: reference numbers run from 1 to kMaxRefNumber; the name table takes
// a new entry only while it holds fewer than kMaxNameEntries names.
constexpr int32_t kMaxRefNumber = 100000000;
constexpr int32_t kMaxNameEntries = 10000000;

// While set, removing a name entry does not re-cache the later entries'
// indices (a bulk removal rebuilds them once at its end).
extern uint8_t gNameIndexCacheSuspended;

// Orders two names: negative, 0 or positive. Null counts as empty.
int CompareTableNames(ConstStr255Param a, ConstStr255Param b);

// The tables of a document as the drawing record caches them; the nodes
// themselves hang in the header's attached list.
struct TDocumentNameTables {
  ObjectHandle refTable = nullptr;
  ObjectHandle nameTable = nullptr;
  // No slot below this index (0-based) is free.
  int32_t firstMaybeFree = 0;
};

// The tables of a document, found among the header's attached records or
// made there when missing; null without a document header or when memory is
// short.
TDocumentNameTables* EnsureDocumentNameTables(TDrawingRecord* doc);
// The tables of the current drawing, null when it has none.
TDocumentNameTables* CurrentNameTables();

// ---------------------------------------------------------------------------
// Current-table context.

void SetObjectListContext(ObjectHandle refTable, ObjectHandle nameTable, void* third);
// The header's records of types 33 and 55 made current; false (and no
// change) when either is missing.
bool SelectDocumentTables(ObjectHandle documentHeader);
// SelectDocumentTables on the document of window 0..17; false for an index
// above 17 or a window without document.
bool SelectWindowDocumentTables(int windowIndex);
// The context follows the current drawing again.
void SelectDocumentListContext();
ObjectHandle CurrentRefTable();
ObjectHandle CurrentNameTable();

// ---------------------------------------------------------------------------
// Lookups.

// Slot r's handle; null for 0, a negative number, a number above the count,
// a free slot, and a slot whose object is gone or no longer carries r.
ObjectHandle RefNumberToHandle(int32_t refNumber);
// Highest reference number that has a slot (0 without tables).
int32_t GetRefTableCount();
// The name of a reference number; empty when it has none; item 3 of string
// list 2103 without a name table.
void GetRefNumberName(PStr63& out, int32_t refNumber);
// As GetRefNumberName on the tables of window 0..17, the current document's
// tables made current again afterwards; empty when the window has none.
void GetRefNumberNameInWindow(PStr63& out, int32_t refNumber, int windowIndex);
// Index of the entry that carries r (cached in slot r when the reference
// table is given and valid), 0 when none.
int32_t FindNameIndex(ObjectHandle nameTable, ObjectHandle refTable, int32_t refNumber);
// The reference number registered under a name, 0 when none.
int32_t FindRefNumberByName(ConstStr255Param name);
ObjectHandle FindObjectByName(ConstStr255Param name);
// True when the current name table holds the name with a non-zero number.
bool NameTableContains(ConstStr255Param name);
// Binary search of the given table; the sentinel counts.
bool TableHoldsName(ObjectHandle nameTable, ConstStr255Param name);
// Index of an equal entry, or of the entry after which the name belongs
// (0 before every entry, the count after every entry).
int32_t FindNameSlot(ConstStr255Param name);
bool IsNameTableSorted(ObjectHandle nameTable);
void SortNameTable(ObjectHandle nameTable);
void RebuildNameIndexCache(ObjectHandle nameTable, ObjectHandle refTable);
// Number of names in the current name table (the sentinel not counted).
int32_t GetNameTableCount();
// The name and number of entry i (1 .. count) of the current name table.
bool GetNameTableEntry(int32_t index, PStr63& name, int32_t* refNumber);
// The first layer (node type 31) of the current document whose name (node
// offset 148) is the name; the walk stops at an end node. Null when none.
ObjectHandle FindLayerByName(ConstStr255Param name);
// True when another layer of the document than `skip` has the name.
bool IsLayerNameTaken(ConstStr255Param name, ObjectHandle skip, const TDrawingRecord* doc);

// ---------------------------------------------------------------------------
// Maintenance.

// Removes entry i (>= 1), shifting the later ones down; clears slot r's cache
// and, unless gNameIndexCacheSuspended, re-caches the shifted entries.
void RemoveNameEntry(ObjectHandle nameTable, ObjectHandle refTable, int32_t index);
void RemoveNameAt(int32_t index);
// Records the number's name for undo (when it has one) and removes it, then
// empties slot r. The object keeps its number.
void RemoveObjectName(int32_t refNumber);
// Frees a reference number when its object is disposed: as RemoveObjectName.
void FreeRefNumber(int32_t refNumber);
// Slot r = the object (cache 0); the object's number = r, mirrored into the
// type-48 record of a type-47 node. Nothing for a number outside 1 .. count.
void SetRefTableSlot(int32_t refNumber, ObjectHandle object);
// Empties slot r (handle and cache) without touching the object.
void ClearRefTableSlot(int32_t refNumber);
// When `from` has a registered number and `to` has none, the number (and its
// name) pass to `to` and `from` loses its number; false otherwise.
bool TransferRefNumber(ObjectHandle from, ObjectHandle to);
// Empties the slot of the object's own number when it maps to the object;
// answers that number (0 otherwise). The object keeps its number.
int32_t UnregisterObjectRef(ObjectHandle object);
// The lowest free reference number, appending a slot when every slot is
// taken; 0 without tables, when the table is full or memory is short. The
// slot stays free until SetRefTableSlot binds it.
int32_t FindFreeRefNumber();
// Enters a name for a reference number at its sorted place. False (nothing
// entered) without tables, for an empty name, a number without a slot, a name
// that is already taken, a number that already has a name, or a full table.
bool AddNameTableEntry(ConstStr255Param name, int32_t refNumber);
// Removes the name of a reference number without recording undo; false when
// it had none.
bool RemoveNameTableEntry(int32_t refNumber);

// Records a name given to (mode 0) or taken from (mode 1) a reference number.
// Its swap alternates between removing the name and entering it again, and
// selects the number's object.
class TUndoRefNamePrimitive : public TUndoPrimitive {
 public:
  TUndoRefNamePrimitive(ConstStr255Param name, int32_t refNumber, short mode);
  void Swap() override;

  const PStr63& Name() const { return fName; }
  int32_t RefNumber() const { return fRefNumber; }
  // 1 while the name stands in the table (the next swap removes it).
  int32_t NameRemoved() const { return fNameRemoved; }

 private:
  int32_t fRefNumber;
  PStr63 fName;
  int32_t fNameRemoved;
};
