// The unit of undo and the single entry through which the program hands its
// recorded changes to the undo history.
//
// A primitive is one recorded change that can be reversed and re-applied:
// `Swap` undoes it while the change is in the drawing and redoes it while it
// is not. Undo events hold primitives in recording order. Whoever holds a
// primitive owns it: the caller until AddUndoPrimitive, then the event, or
// nobody when AddUndoPrimitive refuses it (it is destroyed at once).
//
// Recording is on for the current document window exactly when its undo
// manager has no undo option set and undo is not disabled for the running
// action, or when a rollback mark exists and every option set is a scope
// option (ids 0 to 5). Without a manager nothing is recorded.
#pragma once

#include "foundation/platform/DebugObject.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <memory>

class TUndoPrimitive : public TDebugObject {
 public:
  // `resetLastRecorded`: while recording, the swap primitive's record of the
  // last recorded object is cleared (every primitive but the swap
  // primitive's single-object constructor asks for it).
  explicit TUndoPrimitive(bool resetLastRecorded = true);
  virtual ~TUndoPrimitive();
  TUndoPrimitive(const TUndoPrimitive&) = delete;
  TUndoPrimitive& operator=(const TUndoPrimitive&) = delete;

  // Undo when the change is in the drawing, redo when it is not.
  virtual void Swap() = 0;
  // Replaces every reference to an object handle. A primitive that names
  // object handles holds those nodes (NodeHolds.h): the undo of a snapshot
  // sends its replacements only when another holder of the object exists.
  virtual void ReplaceHandle(ObjectHandle oldHandle, ObjectHandle newHandle);
  virtual int32_t GetDebugWord() const;
  // Consistency check of the recorded handles.
  virtual bool CheckHandles();
  // False when the primitive can no longer be swapped (a node it names was
  // disposed meanwhile). An event swaps none of its primitives then.
  virtual bool CanSwap() const { return true; }

  // Set when recording was on at construction. A subclass constructor that
  // finds it clear stores nothing; AddUndoPrimitive destroys such a
  // primitive instead of keeping it.
  bool IsRecording() const { return fRecording != 0; }

  int32_t fDebugWord = 0;
  uint8_t fRecording = 0;
  // Nesting level carried by the internal begin marker; rollbacks compare it.
  int16_t fMarkLevel = 0;
  // Cleared by a rollback that asks the swap primitive not to refresh
  // resource use.
  uint8_t fRefreshResourceUse = 1;
};

// Run when the event that owns it closes (not during a rollback). The event
// owns the callback and destroys it, last registered first.
class TUndoEndEventCallback : public TDebugObject {
 public:
  virtual ~TUndoEndEventCallback() = default;
  virtual void Run() { EventEnding(); }
  // The older name of Run, kept for the object model's callbacks.
  virtual void EventEnding() {}
};

// Hands a primitive (null when its allocation failed) to the current
// window's undo manager. True when the primitive was kept. Refused, it is
// destroyed; a null primitive, or one that arrives when no event can be
// opened, makes the manager discard its history at the end of the call.
// An event is opened (unnamed, not begun explicitly) when none is open.
bool AddUndoPrimitive(std::unique_ptr<TUndoPrimitive> primitive);
// The event of the current undo position receives the callback; an event
// named "TUndoEndEventCallback" is begun when none is open. Without a
// manager, or after a failure was reported, the callback is destroyed and
// the answer is false.
bool AddUndoEndEventCallback(std::unique_ptr<TUndoEndEventCallback> callback);
inline void RegisterUndoEndEventCallback(std::unique_ptr<TUndoEndEventCallback> callback) {
  AddUndoEndEventCallback(std::move(callback));
}

// ---------------------------------------------------------------------------
// Recording state and undo options.

// True when recording is off for the current window (also without a manager).
bool IsUndoRecordingSuspended();
// True when nothing would be recorded now: no manager, recording off, or no
// event open.
bool IsUndoNotRecording();
// Turns recording off for a stretch of work (undo option kUndoOptionSuspended)
// or back on. Turning it off while it is already off changes nothing, so a
// caller that restores the state it found leaves no option behind.
void SetUndoRecordingSuspended(bool suspended);

// Ids 0 to 5 are scope options: recording goes on inside rollback scopes.
// Every other id stops recording outright.
enum : int16_t {
  kUndoOptionUndoOff = 0,
  kUndoOptionFinishOnly = 2,
  kUndoOptionClearedByBegin = 3,
  kUndoOptionNoDeleteReset = 16,
  kUndoOptionAfterFailure = 19,
  kUndoOptionUndoing = 20,
  kUndoOptionRollbackAnswer = 34,
  kUndoOptionHoldFinish = 45,
  kUndoOptionPlugin = 52,
  // Set by SetUndoRecordingSuspended; chosen outside the ids the program's
  // subsystems use.
  kUndoOptionSuspended = 99,
};

// Inserts the id into the current manager's option set; false without a
// manager or when the set cannot grow.
bool SetUndoOption(int option);
// Erases the id; true when it was set.
bool ClearUndoOption(int option);
// True when the id is set, and without a manager.
bool HasUndoOption(int option);
bool HasAnyUndoOption();
// True when options are set and every one is a scope option (0 to 5); true
// without a manager.
bool OnlyScopeOptions();
bool IsNoUndoForAction();
void SetUndoOption52();
void ClearUndoOption52();

// ---------------------------------------------------------------------------
// Undo marks of an object node (bits 0x1000 and 0x2000 of the link word),
// read and written as one value 0 to 3: 0 none, 1 inserted, 2 moved or
// modified, 3 deleted. Bit 0x4000 marks an object recorded in the open event,
// bit 0x8000 an object that a primitive has recorded.
enum : uint16_t {
  kUndoMarkInserted = 0x1000,
  kUndoMarkModified = 0x2000,
  kUndoMarkDeleted = 0x3000,
  kUndoMarkBits = 0x3000,
  kUndoMarkInEvent = 0x4000,
  kUndoMarkRecorded = 0x8000,
};
int GetObjectUndoMarks(ObjectHandle object);
// Values outside 0 to 3 and null arguments change nothing.
void SetObjectUndoMarks(ObjectHandle object, const int* value);
