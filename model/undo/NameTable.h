// The two tables by which a document finds its objects again: the reference
// table, which maps a reference number (1, 2, ...) to the object's current
// handle, and the name table, which maps the names of named objects to their
// reference numbers, kept sorted by name so that a name is found by binary
// search.
//
// Each document owns its tables (TDrawingRecord::fNameTables); they live in
// memory and are made when the document first needs them. Every lookup runs
// on the tables of the current drawing and answers "none" while there is no
// current drawing or it has no tables yet.
//
// Names are length-prefixed texts of at most 63 characters. Two names are the
// same when they have the same length and the same characters, ASCII letters
// compared without regard to case; the table is ordered the same way (the
// case-folded characters, then the length).
#pragma once

#include "host/toolbox/MacTypes.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/NodeRecord.h"
#include "model/support/PStr.h"
#include "model/undo/UndoSystem.h"

#include <cstdint>

// Limits: reference numbers run from 1 to kMaxRefNumber; the name table takes
// a new entry only while it holds at most kMaxNameEntries - 1 names.
constexpr int32_t kMaxRefNumber = 100000000;
constexpr int32_t kMaxNameEntries = 10000000;

// Orders two names: negative, 0 or positive. Null counts as empty.
int CompareTableNames(ConstStr255Param a, ConstStr255Param b);

// The tables of a document, made when missing; null without a document or
// when memory is short.
TDocumentNameTables* EnsureDocumentNameTables(TDrawingRecord* doc);
// The tables of the current drawing, null when it has none.
TDocumentNameTables* CurrentNameTables();

// ---------------------------------------------------------------------------
// Lookups on the current tables.

// The handle registered under a reference number; null for 0, a negative
// number, a number above the table's count, a free slot, or a slot whose
// object is gone or no longer carries that number.
ObjectHandle RefNumberToHandle(int32_t refNumber);
// Highest reference number that has a slot (0 without tables).
int32_t GetRefTableCount();
// The reference number registered under a name, 0 when none.
int32_t FindRefNumberByName(ConstStr255Param name);
// The object registered under a name, null when none.
ObjectHandle FindObjectByName(ConstStr255Param name);
// True when the name table holds the name (with a reference number).
bool NameTableContains(ConstStr255Param name);
// The name registered for a reference number; empty when it has none or
// there are no tables.
void GetRefNumberName(PStr63& out, int32_t refNumber);
// Number of names in the name table.
int32_t GetNameTableCount();

// The first layer (node type 31) of the current document whose name (node
// offset 148) is the name; the walk stops at an end node. Null when none.
ObjectHandle FindLayerByName(ConstStr255Param name);

// ---------------------------------------------------------------------------
// Maintenance (the object model's reference numbers and names use these).

// The lowest free reference number of the current tables, appending a slot
// when every slot is taken; 0 without tables, when the table is full or
// memory is short. The slot stays free until SetRefTableSlot binds it.
int32_t FindFreeRefNumber();
// Binds slot r to the object and gives the object the number r. Nothing for
// a number outside 1 .. count or without tables.
void SetRefTableSlot(int32_t refNumber, ObjectHandle object);
// Enters a name for a reference number at its sorted place. False (nothing
// entered) without tables, for an empty name, a number without a slot, a
// name that is already taken, a number that already has a name, or a full
// table. The caller makes the name unique first.
bool AddNameTableEntry(ConstStr255Param name, int32_t refNumber);
// Removes the name of a reference number without recording undo; false when
// it had none.
bool RemoveNameTableEntry(int32_t refNumber);
// Removes the name of a reference number, recording its old name for undo,
// then frees the number's slot (the object keeps its number).
void RemoveObjectName(int32_t refNumber);
// Frees a reference number when its object is disposed: as RemoveObjectName.
void FreeRefNumber(int32_t refNumber);
// When `from` has a registered number and `to` has none, the number (and
// its name) pass to `to` and `from` loses its number; false otherwise.
bool TransferRefNumber(ObjectHandle from, ObjectHandle to);

// Records a name given to (flag 0) or taken from (flag 1) a reference number,
// so that undo can take it back or restore it.
class TUndoRefNamePrimitive : public TUndoPrimitive {
 public:
  TUndoRefNamePrimitive(ConstStr255Param name, int32_t refNumber, short flag)
      : fName(name), fRefNumber(refNumber), fFlag(flag) {}

  const PStr63& Name() const { return fName; }
  int32_t RefNumber() const { return fRefNumber; }
  short Flag() const { return fFlag; }

 private:
  PStr63 fName;
  int32_t fRefNumber;
  short fFlag;
};
