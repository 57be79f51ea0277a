// Undo events and the per-window undo manager.
//
// Each document window (slots 1 to 18) has one manager. It keeps a bounded
// list of events, oldest first, with a current position: events up to the
// current index are done, those after it are undone and can be redone. The
// manager opens and closes events as the program's operations begin and end
// (with nesting), undoes and redoes one event at a time, and discards its
// whole history when recording fails: the failure code stays set until the
// end of the running begin, end, undo, redo or add, which then clears the
// history and sets undo option 19 so that the matching end is swallowed. The
// drawing itself is never touched by a failure; only undo is lost, and the
// user log says why.
//
// Every entry point acts on the current document window's manager and does
// nothing (answering false or 0) when the window index is outside 1 to 18 or
// the slot has no manager. A window that shows a drawing gets its manager
// when it is first asked for, as if it had been made when the window opened.
#pragma once

#include "model/objects/NodeRecord.h"
#include "model/support/GeneralPreferences.h"
#include "model/support/PStr.h"
#include "model/undo/UndoPrimitive.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <vector>

constexpr int kUndoWindowSlots = 18;

// String lists of the undo system's texts.
constexpr short kUndoEventNamesList = 270;
constexpr short kUndoMessagesList = 280;

// Event kinds: 0 ordinary, 1 to 3 view changes, 4 selection changes.
enum : int32_t { kUndoEventOrdinary = 0, kUndoEventSelection = 4 };
inline bool IsViewChangeKind(int32_t kind) { return kind >= 1 && kind <= 3; }

// Failure codes of a manager.
enum : int32_t {
  kUndoFailureNone = 0,
  kUndoFailureInconsistent = 1,
  kUndoFailureMemory = 2,
  kUndoFailureView = 3,
};

// The undo fields of the preferences record: the undo limit
// (fMaxNumberOfUndos), the undo warnings and the handling of view changes.
using TUndoPreferences = TGeneralPreferences;
inline TUndoPreferences& UndoPreferences() { return GeneralPreferences(); }

class TUndoManager;

class TUndoEvent : public TDebugObject {
 public:
  TUndoEvent(ConstStr255Param name, int32_t kind, TUndoManager& manager);
  ~TUndoEvent();
  TUndoEvent(const TUndoEvent&) = delete;
  TUndoEvent& operator=(const TUndoEvent&) = delete;

  void Close();
  void Undo(int mode);
  void Redo();
  // Destroys primitives (first to last while done, last to first otherwise)
  // and callbacks (last to first) and disposes the saved views.
  void Destroy();
  // Removes the primitives from the last one carrying the top rollback mark's
  // level on (all of them when none does), without undoing them.
  void DropPrimitivesFromMark();
  // Undoes and removes the primitives from the last one back to the one that
  // carries the top rollback mark's level (all of them when none does); each
  // gets `flag` as its resource-refresh switch before it swaps. The removed
  // primitives are destroyed.
  void UndoToMark(int flag);
  bool ChangedNothing() const;

  PStr<31> fName;
  int32_t fKind = 0;
  // Owned, in recording order. Entries are pointer-sized.
  std::vector<std::unique_ptr<TUndoPrimitive>> fPrimitives;
  std::vector<std::unique_ptr<TUndoEndEventCallback>> fEndCallbacks;
  ObjectHandle fViewAfter = nullptr;
  ObjectHandle fViewBefore = nullptr;
  ObjectHandle fContainerCopy = nullptr;
  uint8_t fClosed = 0;
  int32_t fDone = 1;
  int16_t fNestingAtBegin = 0;
  int32_t fWindowStamp = 0;
  uint8_t fKeepSelectionShown = 0;
  uint8_t fBegunExplicitly = 1;

 private:
  void SwapAll(bool forward);
  void SwapEvent(bool redo, bool interactive);
  TUndoManager& fManager;
};

class TUndoManager : public TDebugObject {
 public:
  explicit TUndoManager(int windowIndex);
  ~TUndoManager();
  TUndoManager(const TUndoManager&) = delete;
  TUndoManager& operator=(const TUndoManager&) = delete;

  void BeginEvent(ConstStr255Param name, int32_t kind, bool withMark);
  void EndEvent();
  bool AddPrimitive(std::unique_ptr<TUndoPrimitive> primitive);
  void Undo(int mode);
  void Redo();

  TUndoEvent* GetUndoEventAt(int index);
  TUndoEvent* LastEvent() { return fEvents.empty() ? nullptr : fEvents.back().get(); }
  void CloseLastEvent();
  void RemoveOldestEvent();
  void RemoveLastEvents(int count);
  void DropRedoEvents();
  void ClearAll();
  void TrimToLimit();
  void ResetAfterFailure();
  void Rename(ConstStr255Param name);
  void CancelLastEvent();
  bool CancelLastEventIfEmpty(bool test);
  void MergeViewEvents();
  void PushMark();
  void PopMark();
  // Takes back everything recorded since the top rollback mark: the whole
  // event when it began at the current nesting level, else the tail of the
  // open event down to the marker of the inner scope.
  void RollBackScope(int flag);
  void SetFailure(int32_t code, bool quiet);

  bool IsRecording() const;
  bool OnlyScopeOptions() const;
  bool IsEventOpen() const { return !fEvents.empty() && !fEvents.back()->fClosed; }
  int WindowIndex() const { return fWindowIndex; }
  size_t EventCount() const { return fEvents.size(); }

  // Owned events, oldest first. Entries are pointer-sized.
  std::vector<std::unique_ptr<TUndoEvent>> fEvents;
  int32_t fFailureCode = kUndoFailureNone;
  uint8_t fFailureQuiet = 0;
  int16_t fCurrentIndex = -1;
  uint8_t fRenderModeReset = 0;
  uint8_t fSkipNextEnd = 0;
  uint8_t fViewEventSuppressed = 0;
  int16_t fNestingLevel = 0;
  std::deque<int16_t> fRollbackMarks;
  std::set<int16_t> fOptions;
  uint8_t fNoUndoForAction = 0;

 private:
  void AppendNewEvent(ConstStr255Param name, int32_t kind);
  int fWindowIndex;
};

// ---------------------------------------------------------------------------
// Window slots.

// The manager of a window slot (1 to 18), null outside that range or when the
// slot has none; the manager of the current window.
TUndoManager* GetWindowUndoManager(int windowIndex);
TUndoManager* CurrentUndoManager();
// Replaces the slot's manager with a new, empty one (the old one's history is
// destroyed). False when the index is outside 1 to 18 or memory is short.
bool ResetWindowUndoManager(int windowIndex);
// Destroys the slot's manager and drops its pending view.
void DestroyWindowUndoManager(int windowIndex);
// The window record's change counter and document-changed flag (the save
// and close commands read them; every undo begin sets the flag).
int32_t& WindowChangeCounter(int windowIndex);
uint8_t& WindowDocumentChanged(int windowIndex);

// ---------------------------------------------------------------------------
// Entry points on the current window's manager.

// Name = item n of string list 270 (0 counts as 1), kind 0.
void BeginUndoEvent(short nameIndex, short withMark = 0);
void BeginUndoEventWithKind(short nameIndex, int32_t kind, short withMark = 0);
void BeginUndoEventNamed(ConstStr255Param name, int32_t kind, short withMark = 0);
void EndUndoEvent(int unused = 0);
void EndUndoEventAlt(int unused = 0);
void PushUndoNesting();
void PopUndoNesting();
bool IsUndoEventOpen();
int16_t GetUndoNestingLevel();
void SetCurrentUndoEventFlag();
uint8_t GetUndoEventAutoFlag();
void SetUndoEventAutoFlag(uint8_t value);
void RenameUndoEvent(ConstStr255Param name);
void RenameUndoEventByIndex(short nameIndex);
void DiscardUndoHistory();
void DiscardAllUndoHistories();
void TrimAllUndoHistories();
// End of a user action: closes the open event unless option 2 (only removed
// then) or 45 is set or an inner scope is open.
void FinishUndoAction();
void SetRenderModeResetFlag(uint8_t value);
uint8_t GetRenderModeResetFlag();
void SetUndoFailure(int32_t code, short quiet);
// The Undo and Redo commands of the current window (mode 0: a user undo;
// 2: undo and remove).
void UndoLastEvent(int mode = 0);
void RedoNextEvent();
// Declares the running action not undoable: while recording, the whole
// history of the current window is destroyed, recording stays off until the
// next begin and the message line says so (item 12 of list 280).
void DisableUndoForAction();

// Rollback marks (a stack of nesting levels).
void PushRollbackMark();
// Rolls the current window's changes back to the top rollback mark. While an
// option outside the scope options stops recording, nothing is rolled back
// and the answer is whether option 34 is set; otherwise the answer is false.
bool RollBackUndoScope(int flag = 1);
bool HasRollbackMarks();
bool IsRollbackMarkAtLevel();
int16_t GetTopRollbackMark();
void UpdateInternalScopeFlag();

// Number of primitives in every event of the current manager.
size_t CountUndoPrimitives();

// ---------------------------------------------------------------------------
// Program-wide undo state.
struct TUndoGlobalState {
  // 1 normally; 0 while an event is open at a nesting level above 0 that
  // carries a rollback mark. The swap primitive's order check reads it.
  uint8_t fInternalScope = 1;
  uint8_t fDestroyingEvents = 0;
  uint8_t fRollingBack = 0;
  // The swap primitive's order check: the object and kind recorded last.
  ObjectHandle fLastRecordedObject = nullptr;
  int32_t fLastRecordedKind = 0;
  // Raised by the object copier while it copies objects nested in a container.
  int32_t fCopyNesting = 0;
  // The beta-alerts switch: undo order faults are also shown as alerts.
  uint8_t fBetaAlerts = 0;
  // Raised by the edit-in-place primitive when a step of an undo (or a redo)
  // could not leave or enter in-place editing; the Undo and Redo commands
  // read, report and clear them.
  uint8_t fUndoRevert = 0;
  uint8_t fRedoRevert = 0;
};
TUndoGlobalState& UndoState();

// The marker that a begin inside an open event at a nesting level above 0
// adds to that event; it carries the nesting level in fMarkLevel. Its swap
// restores the view captured at its construction only while a rollback of its
// own scope runs.
class TUndoInternalUndoBeginEventPrimitive : public TUndoPrimitive {
 public:
  TUndoInternalUndoBeginEventPrimitive();
  ~TUndoInternalUndoBeginEventPrimitive() override;
  void Swap() override;

  ObjectHandle fViewAtBegin = nullptr;
};
