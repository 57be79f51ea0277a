// The swap primitive: records creation, deletion, modification and moving of
// the drawing's objects. For each recorded object it keeps a second node
// beside the drawing's own; undo and redo are the same operation, which
// exchanges the kept node with the one in the drawing, in place.
//
// Swap kinds:
//   1 before change  current = the object, kept = a fresh copy (snapshot)
//   2 before move    a placeholder is linked right after the object and is
//                    current; kept = the object (linked elsewhere afterwards)
//   3 after move     current = the object; a placeholder is made at first undo
//   4 before delete  current = the caller's replacement node, or a new
//                    placeholder linked right after the object; kept = the object
//   5 after insert   current = the object; a placeholder is made at first undo
//   6 as 1, stored as 1 once recorded
//
// Ownership: the primitive holds every node of its entries (NodeHolds.h), so
// a node disposed elsewhere while the primitive still names it is only marked
// and freed at the primitive's last release. The primitive owns the kept
// nodes while they are out of the drawing and disposes of them with itself;
// the nodes in the drawing belong to the drawing. An entry whose node was
// disposed meanwhile is never swapped: the history is discarded instead
// (the drawing stays as it is, only undo is lost).
#pragma once

#include "model/objects/NodeRecord.h"
#include "model/undo/UndoPrimitive.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TSwapEntry {
  ObjectHandle currentObject = nullptr;  // the node in the drawing now
  ObjectHandle swapObject = nullptr;     // the node kept, put in its place by the next swap
  uint8_t recordedPlaceholder = 0;       // the recorded object was itself a placeholder
};

class TUndoSwapPrimitive : public TUndoPrimitive {
 public:
  enum : int32_t {
    eBeforeChange = 1,
    eBeforeMove = 2,
    eAfterMove = 3,
    eBeforeDelete = 4,
    eAfterInsert = 5,
    eBeforeChangeWithImages = 6,
  };
  // Names the object model used before the kinds were settled.
  enum : int32_t { kChanged = 1, kBeforeUnlink = 2, kAfterReinsert = 3, kDeleted = 4, kAfterInsert = 5 };

  // One object; for kind 4 an optional replacement node. A placeholder given
  // as replacement and not used is disposed of.
  TUndoSwapPrimitive(int32_t kind, ObjectHandle object, ObjectHandle replacement = nullptr);
  // Every selected object of the current drawing's active layer list (top
  // level objects of the layers).
  static std::unique_ptr<TUndoSwapPrimitive> ConstructForSelection(int32_t kind);
  // The run from first to last along the next links, both included.
  static std::unique_ptr<TUndoSwapPrimitive> ConstructForRun(int32_t kind, ObjectHandle first, ObjectHandle last);
  // Each non-null handle in order.
  static std::unique_ptr<TUndoSwapPrimitive> ConstructForHandles(int32_t kind, const std::vector<ObjectHandle>& handles);

  ~TUndoSwapPrimitive() override;

  void Swap() override;
  void ReplaceHandle(ObjectHandle oldHandle, ObjectHandle newHandle) override;
  // True when every entry names live nodes; every fault is logged.
  bool CheckHandles() override;
  bool CanSwap() const override;

  int32_t Kind() const { return fSwapKind; }
  int32_t Done() const { return fDone; }
  const std::vector<TSwapEntry>& Entries() const { return fSwapList; }
  // The first entry's nodes (null when nothing was recorded).
  ObjectHandle Object() const { return fSwapList.empty() ? nullptr : fSwapList.front().currentObject; }
  ObjectHandle Second() const { return fSwapList.empty() ? nullptr : fSwapList.front().swapObject; }
  // Bytes of the node records this primitive keeps out of the drawing.
  long KeptBytes() const;

 private:
  struct MultiTag {};
  TUndoSwapPrimitive(int32_t kind, MultiTag);
  void RecordMany(int32_t kind, const std::vector<ObjectHandle>& objects, bool checkLinked);
  bool Admit(ObjectHandle object, int32_t kind, bool checkLinked) const;
  bool AllocateLists(size_t expected);
  // Marks the recorded objects; answers those newly marked as in the event.
  std::vector<ObjectHandle> Finish(int32_t kind);
  bool RecordByKind(int32_t kind, ObjectHandle replacement, const std::vector<ObjectHandle>& marked);
  bool RecordKind(int32_t kind, ObjectHandle replacement);
  bool RecordCopies(int32_t kind);
  bool RecordBeforeMove();
  bool RecordAfterMove();
  bool RecordBeforeDelete(ObjectHandle replacement);
  bool RecordAfterInsert();
  void SetEntryHandle(ObjectHandle& slot, ObjectHandle h);
  // Clears an entry whose object a recorder refused, disposing of the
  // placeholder the recorder made for it.
  void DropEntry(TSwapEntry& e, ObjectHandle madePlaceholder);
  void SwapEntry(TSwapEntry& e, bool& fullRefresh);
  void DisposeKept(ObjectHandle h);

  std::vector<TSwapEntry> fSwapList;
  // (source, copy) pairs of the snapshot; the sources are named again by
  // earlier primitives after the first undo.
  std::vector<TSwapEntry> fReplacementList;
  bool fHasLists = false;
  uint8_t fReplacementsSent = 0;
  int32_t fSwapKind = 0;
  int32_t fDone = 0;
  uint8_t fFromHandleList = 0;
};

// True when a new entry of this kind for the object would break the order of
// the open event (the object was already recorded in it).
bool CheckUndoPrimitiveOrder(ObjectHandle object, int32_t kind, bool single);
// Checks the object's undo marks and stamps `mark` (0 to 3) on its whole
// tree when they allow it; false (logged) when they refuse.
bool StampUndoMarks(ObjectHandle object, int mark);
// A detached deep copy of an object tree, every node locked; null when memory
// is short. Pairs (source, copy) for the root and for placeholders in the
// tree are appended to `pairs` when given.
ObjectHandle CopyObjectForUndo(ObjectHandle object, std::vector<TSwapEntry>* pairs);

// Create-and-add functions: build the primitive for the object (or, with a
// null object, for the selection) and hand it to AddUndoPrimitive. A failed
// allocation raises the memory-error flag and hands null on, which discards
// the history.
bool AddBeforeChangeUndo(ObjectHandle object);
bool AddBeforeMoveUndo(ObjectHandle object);
bool AddAfterMoveUndo(ObjectHandle object);
bool AddBeforeDeleteUndo(ObjectHandle object);
bool AddAfterInsertUndo(ObjectHandle object);
