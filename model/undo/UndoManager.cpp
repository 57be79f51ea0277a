#include "model/undo/UndoManager.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/UserLog.h"
#include "host/toolbox/MemoryManager.h"
#include "app/windows/DocumentWindowRecord.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/ObjectLists.h"
#include "model/requests/RequestDispatcher.h"
#include "model/support/Savers.h"
#include "model/undo/SwapPrimitive.h"
#include "model/undo/UndoHooks.h"

#include <algorithm>
#include <array>
#include <new>

// Events and primitives are held as pointer-sized entries.
static_assert(sizeof(std::unique_ptr<TUndoPrimitive>) == sizeof(void*));
static_assert(sizeof(std::unique_ptr<TUndoEvent>) == sizeof(void*));

namespace {

constexpr long kUndoReserveBytes = 2048;
constexpr int kMaxTrimRemovals = 5000;
constexpr long kLayerStateOffset = 214;
constexpr uint16_t kLayerStateClearedByBegin = 0x0001 | 0x0002 | 0x0004 | 0x4000;

struct WindowSlot {
  std::unique_ptr<TUndoManager> manager;
  // Set while the slot's manager is destroyed: nothing records into the slot
  // and no new manager is made for it meanwhile.
  bool destroying = false;
  ObjectHandle pendingView = nullptr;
};

std::array<WindowSlot, kUndoWindowSlots>& Slots() {
  // Never destroyed: closing a window destroys its manager, and at exit no
  // history is torn down after the rest of the program is gone.
  static auto* slots = new std::array<WindowSlot, kUndoWindowSlots>;
  return *slots;
}

WindowSlot* SlotOf(int windowIndex) {
  return windowIndex >= 1 && windowIndex <= kUndoWindowSlots ? &Slots()[size_t(windowIndex - 1)] : nullptr;
}

Ptr& Reserve() {
  static Ptr reserve = nullptr;
  return reserve;
}

const TUndoHooks& Hooks() { return UndoHooks(); }

ObjectHandle CaptureView() { return Hooks().captureSavedView ? Hooks().captureSavedView() : nullptr; }

void DisposeView(ObjectHandle& view) {
  if (!view) return;
  if (Hooks().disposeSavedView)
    Hooks().disposeSavedView(view);
  else
    DisposeObjectTree(view);
  view = nullptr;
}

// Disposes the window's pending view and, unless view changes are not
// recorded, captures a new one.
void ReplacePendingView(int windowIndex) {
  WindowSlot* slot = SlotOf(windowIndex);
  if (!slot) return;
  DisposeView(slot->pendingView);
  if (UndoPreferences().fViewChangeHandlingForUndo != 1) slot->pendingView = CaptureView();
}

void DropPendingView(int windowIndex) {
  if (WindowSlot* slot = SlotOf(windowIndex)) DisposeView(slot->pendingView);
}

void PendingBegin(int kind, int flag) {
  if (Hooks().pendingActionsBegin) Hooks().pendingActionsBegin(kind, flag);
}
void PendingFlush(int kind) {
  if (Hooks().pendingActionsFlush) Hooks().pendingActionsFlush(kind);
}

void ShowMessage(short item, ConstStr255Param suffix) {
  Str255 text;
  GetIndexedPString(text, kUndoMessagesList, item);
  PStr63 line(text);
  if (suffix)
    for (unsigned i = 1; i <= suffix[0]; ++i) line.AppendChar(char(suffix[i]));
  if (Hooks().showStatusMessage) Hooks().showStatusMessage(line.Data(), 1);
}

void Attention() {
  if (Hooks().attentionSignal) Hooks().attentionSignal();
}

void EventName(short nameIndex, Str255 out) {
  GetIndexedPString(out, kUndoEventNamesList, nameIndex == 0 ? 1 : nameIndex);
}

int NameLength(const PStr<31>& name) { return int(name.Length()); }
const char* NameChars(const PStr<31>& name) { return reinterpret_cast<const char*>(name.Data()) + 1; }

// Gives the event a new name and logs the change.
void RenameEvent(TUndoEvent& event, ConstStr255Param name) {
  const PStr<31> newName(name);
  LogMessage(5, "Event name changed from %.*s to %.*s.", NameLength(event.fName), NameChars(event.fName),
             NameLength(newName), NameChars(newName));
  event.fName = newName;
}

void ClearLayerStateBits() {
  if (!gCurrentDrawing) return;
  for (ObjectHandle h = GetDocumentLayerList(gCurrentDrawing); h; h = GetNodeNext(h)) {
    if (GetNodeType(h) != kLayerNode) continue;
    uint16_t state = 0;
    if (ReadNodeField(h, kLayerStateOffset, &state))
      WriteNodeField(h, kLayerStateOffset, uint16_t(state & ~kLayerStateClearedByBegin));
  }
}

}  // namespace


TUndoGlobalState& UndoState() {
  static TUndoGlobalState state;
  return state;
}

// ---------------------------------------------------------------------------
// Primitive base.

TUndoPrimitive::TUndoPrimitive(bool resetLastRecorded) {
  TUndoManager* m = CurrentUndoManager();
  fRecording = m && m->IsRecording() ? 1 : 0;
  if (fRecording && resetLastRecorded) UndoState().fLastRecordedObject = nullptr;
}

TUndoPrimitive::~TUndoPrimitive() = default;
void TUndoPrimitive::ReplaceHandle(ObjectHandle, ObjectHandle) {}
int32_t TUndoPrimitive::GetDebugWord() const { return fDebugWord; }
bool TUndoPrimitive::CheckHandles() { return false; }

TUndoInternalUndoBeginEventPrimitive::TUndoInternalUndoBeginEventPrimitive() {
  TUndoManager* m = CurrentUndoManager();
  fMarkLevel = m ? m->fNestingLevel : 0;
  fViewAtBegin = CaptureView();
}

TUndoInternalUndoBeginEventPrimitive::~TUndoInternalUndoBeginEventPrimitive() { DisposeView(fViewAtBegin); }

void TUndoInternalUndoBeginEventPrimitive::Swap() {
  TUndoManager* m = CurrentUndoManager();
  if (!m || m->fRollbackMarks.empty() || m->fRollbackMarks.back() != fMarkLevel || !fViewAtBegin) return;
  if (Hooks().restoreSavedView) Hooks().restoreSavedView(fViewAtBegin);
}

// ---------------------------------------------------------------------------
// Events.

TUndoEvent::TUndoEvent(ConstStr255Param name, int32_t kind, TUndoManager& manager)
    : fName(name), fKind(kind), fManager(manager) {
  WindowSlot* slot = SlotOf(manager.WindowIndex());
  if (slot && slot->pendingView) {
    fViewBefore = slot->pendingView;
    slot->pendingView = nullptr;
  } else {
    fViewBefore = CaptureView();
  }
  fNestingAtBegin = manager.fNestingLevel;
  fWindowStamp = slot ? WindowChangeCounter(manager.WindowIndex()) : 0;
}

TUndoEvent::~TUndoEvent() { Destroy(); }

bool TUndoEvent::ChangedNothing() const {
  // Without saved views there is no view to tell the two states apart.
  if (!fViewAfter && !fViewBefore) return true;
  if (!fViewAfter || !fViewBefore) return false;
  return !(Hooks().savedViewsDiffer && Hooks().savedViewsDiffer(fViewBefore, fViewAfter));
}

void TUndoEvent::Close() {
  if (!UndoState().fRollingBack) {
    // Callbacks may record further primitives into this event and register
    // further callbacks.
    for (size_t i = 0; i < fEndCallbacks.size(); ++i)
      if (fEndCallbacks[i]) fEndCallbacks[i]->Run();
    if (!fPrimitives.empty() && Hooks().refreshWindowObjectEditing) Hooks().refreshWindowObjectEditing();
  }
  fClosed = 1;
  ReplacePendingView(fManager.WindowIndex());
  DisposeView(fViewAfter);
  fViewAfter = CaptureView();
  for (const auto& p : fPrimitives) {
    auto* swap = dynamic_cast<TUndoSwapPrimitive*>(p.get());
    if (!swap) continue;
    for (const TSwapEntry& e : swap->Entries())
      for (ObjectHandle h : {e.currentObject, e.swapObject})
        if (NodeRecord* n = NodeOf(h)) n->fLink &= uint16_t(~kUndoMarkInEvent);
  }
  if (Hooks().solidTrim) Hooks().solidTrim();
}

void TUndoEvent::SwapAll(bool forward) {
  const size_t count = fPrimitives.size();
  // All or nothing: an event with a primitive that can no longer be swapped
  // leaves the drawing as it is, and the history is discarded.
  for (const auto& p : fPrimitives)
    if (p && !p->CanSwap()) {
      LogMessage(5, "Undo event %.*s names a disposed object and cannot be swapped.", NameLength(fName),
                 NameChars(fName));
      fManager.SetFailure(kUndoFailureInconsistent, true);
      return;
    }
  for (size_t k = 0; k < count; ++k) {
    const size_t i = forward ? k : count - 1 - k;
    TUndoPrimitive* p = fPrimitives[i].get();
    if (!p) {
      fManager.SetFailure(kUndoFailureInconsistent, false);
      continue;
    }
    if (Hooks().spinWaitCursor) Hooks().spinWaitCursor();
    p->Swap();
  }
}

// Swaps the primitives back (undo) or forward (redo) and puts the saved view
// of that side back. Only a user's undo or redo (`interactive`) updates the
// selection indication and leaves container editing; an undo that removes the
// event leaves both as they are.
void TUndoEvent::SwapEvent(bool redo, bool interactive) {
  const bool hasPrimitives = !fPrimitives.empty();
  if (hasPrimitives) {
    if (!fKeepSelectionShown && interactive && Hooks().updateSelectionIndication)
      Hooks().updateSelectionIndication();
    if (Hooks().notifyRenderPipeline) Hooks().notifyRenderPipeline();
  }
  ObjectHandle before = CaptureView();
  SwapAll(redo);
  ObjectHandle now = CaptureView();
  ObjectHandle target = redo ? fViewAfter : fViewBefore;
  if (target && now && Hooks().savedViewsDiffer && Hooks().savedViewsDiffer(now, target))
    if (Hooks().restoreSavedView && !Hooks().restoreSavedView(target))
      fManager.SetFailure(kUndoFailureView, false);
  // Without a copy of the edited container the swap leaves container editing.
  if (interactive && !fContainerCopy && IsEditingContainer() && Hooks().leaveContainerEditState)
    Hooks().leaveContainerEditState();
  if (Hooks().afterEventSwapped) Hooks().afterEventSwapped(redo, hasPrimitives);
  if (hasPrimitives) {
    gRequestDispatcher().PostRequest(RequestCodes::kSelection, 0);
    if (Hooks().resetSmartCursorState) Hooks().resetSmartCursorState();
  }
  DisposeView(now);
  DisposeView(before);
  DropPendingView(fManager.WindowIndex());
  if (Hooks().recalcDrawingPageLayout) Hooks().recalcDrawingPageLayout();
  fDone = redo ? 1 : 0;
}

void TUndoEvent::Undo(int mode) { SwapEvent(false, mode == 0); }

void TUndoEvent::Redo() { SwapEvent(true, true); }

void TUndoEvent::Destroy() {
  DisposeView(fViewAfter);
  DisposeView(fViewBefore);
  if (fContainerCopy) {
    DisposeObjectTree(fContainerCopy);
    fContainerCopy = nullptr;
  }
  // Each primitive is taken out of the array before it is destroyed, so that
  // work its destructor causes never meets it again.
  const size_t count = fPrimitives.size();
  for (size_t k = 0; k < count; ++k) {
    const size_t i = fDone == 1 ? k : count - 1 - k;
    std::unique_ptr<TUndoPrimitive> p = std::move(fPrimitives[i]);
    p.reset();
  }
  fPrimitives.clear();
  while (!fEndCallbacks.empty()) {
    std::unique_ptr<TUndoEndEventCallback> c = std::move(fEndCallbacks.back());
    fEndCallbacks.pop_back();
    c.reset();
  }
}

void TUndoEvent::DropPrimitivesFromMark() {
  const int16_t mark = GetTopRollbackMark();
  size_t from = 0;
  for (size_t i = fPrimitives.size(); i > 0; --i)
    if (fPrimitives[i - 1] && fPrimitives[i - 1]->fMarkLevel == mark) {
      from = i - 1;
      break;
    }
  while (fPrimitives.size() > from) {
    std::unique_ptr<TUndoPrimitive> p = std::move(fPrimitives.back());
    fPrimitives.pop_back();
    p.reset();
  }
  if (Hooks().recalcDrawingPageLayout) Hooks().recalcDrawingPageLayout();
}

void TUndoEvent::UndoToMark(int flag) {
  const int16_t mark = GetTopRollbackMark();
  while (!fPrimitives.empty()) {
    // Taken out first, so that work its swap causes never meets it again.
    std::unique_ptr<TUndoPrimitive> p = std::move(fPrimitives.back());
    fPrimitives.pop_back();
    if (!p) continue;
    const int16_t level = p->fMarkLevel;
    p->fRefreshResourceUse = uint8_t(flag);
    if (p->CanSwap())
      p->Swap();
    else
      fManager.SetFailure(kUndoFailureInconsistent, true);
    p.reset();
    if (level == mark) break;
  }
  if (Hooks().recalcDrawingPageLayout) Hooks().recalcDrawingPageLayout();
}

// ---------------------------------------------------------------------------
// Manager.

TUndoManager::TUndoManager(int windowIndex) : fWindowIndex(windowIndex) {
  if (!Reserve()) Reserve() = NewPtr(kUndoReserveBytes);
}

TUndoManager::~TUndoManager() { ClearAll(); }

bool TUndoManager::OnlyScopeOptions() const {
  if (fOptions.empty()) return false;
  return std::all_of(fOptions.begin(), fOptions.end(), [](int16_t id) { return id >= 0 && id <= 5; });
}

bool TUndoManager::IsRecording() const {
  return (fOptions.empty() && !fNoUndoForAction) || (!fRollbackMarks.empty() && OnlyScopeOptions());
}

TUndoEvent* TUndoManager::GetUndoEventAt(int index) {
  if (fEvents.empty()) return nullptr;
  const size_t i = static_cast<size_t>(static_cast<unsigned>(index));
  return i >= fEvents.size() ? fEvents.back().get() : fEvents[i].get();
}

void TUndoManager::SetFailure(int32_t code, bool quiet) {
  if (fFailureCode != kUndoFailureNone) {
    if (Reserve()) {
      DisposePtr(Reserve());
      Reserve() = nullptr;
    }
  } else if (!Reserve()) {
    Reserve() = NewPtr(kUndoReserveBytes);
    if (!Reserve()) SetMemErrorFlag();
  }
  if (code != kUndoFailureNone && fFailureCode == kUndoFailureNone)
    LogMessage(5, "Undo failure %d: the undo history will be discarded.", int(code));
  fFailureCode = code;
  fFailureQuiet = quiet ? 1 : 0;
}

void TUndoManager::ResetAfterFailure() {
  if (fFailureCode == kUndoFailureNone || UndoState().fDestroyingEvents) return;
  LogMessage(5, "Undo history discarded after failure %d; the drawing is unchanged.", int(fFailureCode));
  ClearAll();
  SetFailure(kUndoFailureNone, true);
  fCurrentIndex = -1;
  fSkipNextEnd = fViewEventSuppressed = fNoUndoForAction = fRenderModeReset = fFailureQuiet = 0;
  fNestingLevel = 0;
  try {
    fOptions.insert(kUndoOptionAfterFailure);
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
  }
}

void TUndoManager::CloseLastEvent() {
  if (IsEventOpen()) fEvents.back()->Close();
}

void TUndoManager::RemoveOldestEvent() {
  if (fEvents.empty()) return;
  TByteSaver destroying(&UndoState().fDestroyingEvents, 1);
  std::unique_ptr<TUndoEvent> ev = std::move(fEvents.front());
  fEvents.erase(fEvents.begin());
  if (fCurrentIndex >= 0) --fCurrentIndex;
  if (UndoPreferences().fMaxNumberOfUndos >= 0)
    LogMessage(5, "DestroyEvent: (MAX-%d) Deleting undo event (%.*s).", int(UndoPreferences().fMaxNumberOfUndos),
               NameLength(ev->fName), NameChars(ev->fName));
  ev.reset();
}

void TUndoManager::RemoveLastEvents(int count) {
  const int n = std::min<int>(count, int(fEvents.size()));
  for (int i = 0; i < n; ++i) {
    std::unique_ptr<TUndoEvent> ev = std::move(fEvents.back());
    fEvents.pop_back();
    LogMessage(5, "DestroyEvent: (MAX-%d) Deleting undo event (%.*s).", int(UndoPreferences().fMaxNumberOfUndos),
               NameLength(ev->fName), NameChars(ev->fName));
    ev.reset();
  }
  fCurrentIndex = int16_t(int(fEvents.size()) - 1);
}

void TUndoManager::DropRedoEvents() {
  TByteSaver destroying(&UndoState().fDestroyingEvents, 1);
  RemoveLastEvents(int(fEvents.size()) - fCurrentIndex - 1);
}

void TUndoManager::ClearAll() {
  CloseLastEvent();
  fRollbackMarks.clear();
  DropRedoEvents();
  while (!fEvents.empty()) RemoveOldestEvent();
  fCurrentIndex = -1;
  DropPendingView(fWindowIndex);
}

void TUndoManager::TrimToLimit() {
  CloseLastEvent();
  DropRedoEvents();
  for (int i = 0; i < kMaxTrimRemovals && int(fEvents.size()) > UndoPreferences().fMaxNumberOfUndos; ++i)
    RemoveOldestEvent();
}

void TUndoManager::AppendNewEvent(ConstStr255Param name, int32_t kind) {
  std::unique_ptr<TUndoEvent> ev(new (std::nothrow) TUndoEvent(name, kind, *this));
  if (!ev) {
    SetMemErrorFlag();
    SetFailure(kUndoFailureMemory, false);
    return;
  }
  try {
    fEvents.push_back(std::move(ev));
  } catch (const std::bad_alloc&) {
    SetFailure(kUndoFailureMemory, false);
  }
}

void TUndoManager::BeginEvent(ConstStr255Param name, int32_t kind, bool withMark) {
  const PStr<31> shortName(name);
  // The save and close commands read this flag of the window record to
  // know that the document has changed since it was last saved.
  if (SlotOf(fWindowIndex)) WindowDocumentChanged(fWindowIndex) = 1;
  if (withMark) PushMark();
  const TUndoPreferences& prefs = UndoPreferences();
  bool open = true;
  if (prefs.fViewChangeHandlingForUndo == 1 && IsViewChangeKind(kind)) {
    fViewEventSuppressed = 1;
    open = false;
  } else if (IsEventOpen()) {
    if (fNestingLevel > 0) {
      std::unique_ptr<TUndoPrimitive> marker(new (std::nothrow) TUndoInternalUndoBeginEventPrimitive);
      if (!marker) SetMemErrorFlag();
      AddPrimitive(std::move(marker));
      LogMessage(5, "Begin Internal Event: %.*s", NameLength(shortName), NameChars(shortName));
      if (withMark) UndoState().fInternalScope = 0;
      open = false;
    } else if (IsViewChangeKind(kind)) {
      fSkipNextEnd = 1;
      open = false;
    } else if (IsRecording()) {
      EndEvent();
    }
  }
  if (open) {
    LogMessage(5, "Event: (MAX-%d) %.*s", int(prefs.fMaxNumberOfUndos), NameLength(shortName), NameChars(shortName));
    const int actionKind = IsViewChangeKind(kind) ? 1 : 2;
    if (Hooks().pendingActionsCollecting && Hooks().pendingActionsCollecting()) {
      if (Hooks().pendingActionsMark) Hooks().pendingActionsMark(actionKind);
    } else {
      PendingBegin(actionKind, 1);
    }
    fNoUndoForAction = 0;
    fOptions.erase(kUndoOptionClearedByBegin);
    if (IsRecording()) {
      ClearLayerStateBits();
      UndoState().fLastRecordedObject = nullptr;
      DropRedoEvents();
      if (int(fEvents.size()) == prefs.fMaxNumberOfUndos) RemoveOldestEvent();
      if (int16_t(fEvents.size()) >= prefs.fMaxNumberOfUndos)
        SetFailure(kUndoFailureInconsistent, false);
      else
        AppendNewEvent(shortName, kind);
      if (Hooks().solidMakeMark) Hooks().solidMakeMark();
      fCurrentIndex = int16_t(int(fEvents.size()) - 1);
    }
  }
  ResetAfterFailure();
}

void TUndoManager::EndEvent() {
  if (Hooks().updateConstraintsAtEventEnd) Hooks().updateConstraintsAtEventEnd();
  if (Hooks().refreshEditedCropViewport) Hooks().refreshEditedCropViewport();
  bool close = true;
  if (fSkipNextEnd) {
    fSkipNextEnd = 0;
    close = false;
  } else if (fViewEventSuppressed) {
    fViewEventSuppressed = 0;
    close = false;
  } else if (fOptions.erase(kUndoOptionAfterFailure)) {
    close = false;
  }
  if (close) {
    const bool recording = IsRecording();
    if (!recording) {
      ReplacePendingView(fWindowIndex);
    } else if (!fEvents.empty() && !fEvents.back()->fClosed &&
               GetUndoEventAt(fCurrentIndex)->fNestingAtBegin != fNestingLevel) {
      // This end closes an inner scope of the open event.
      if (!fRollbackMarks.empty() && fRollbackMarks.back() == fNestingLevel) {
        if (!fOptions.empty() && fRollbackMarks.size() == 1) GetUndoEventAt(fCurrentIndex)->DropPrimitivesFromMark();
        PopMark();
      }
      close = false;
    }
    if (close) {
      if (recording) {
        if (fCurrentIndex >= 0 && fCurrentIndex < int(fEvents.size())) {
          const PStr<31>& name = fEvents[size_t(fCurrentIndex)]->fName;
          LogMessage(5, "End Event: %.*s", NameLength(name), NameChars(name));
        } else {
          LogMessage(5, "End Event.");
        }
        CloseLastEvent();
        TUndoEvent* last = LastEvent();
        PendingFlush(last && last->fPrimitives.empty() && last->ChangedNothing() ? 4 : 0);
        if (!fRollbackMarks.empty()) {
          if (!fOptions.empty()) RemoveLastEvents(1);
          PopMark();
        }
        if (!CancelLastEventIfEmpty(true)) MergeViewEvents();
      }
      PendingFlush(0);
    }
  }
  UpdateInternalScopeFlag();
  ResetAfterFailure();
}

bool TUndoManager::AddPrimitive(std::unique_ptr<TUndoPrimitive> primitive) {
  if (!IsRecording()) return false;  // the primitive is destroyed here
  if (!IsEventOpen()) {
    Str255 name;
    EventName(1, name);
    BeginUndoEventNamed(name, kUndoEventOrdinary, 0);
    if (IsEventOpen()) fEvents.back()->fBegunExplicitly = 0;
  }
  bool kept = false;
  TUndoEvent* last = LastEvent();
  if (last && primitive) {
    if (last->fClosed) {
      SetFailure(kUndoFailureInconsistent, true);
    } else if (!primitive->fRecording) {
      primitive.reset();
    } else {
      try {
        last->fPrimitives.push_back(std::move(primitive));
        kept = true;
      } catch (const std::bad_alloc&) {
        SetFailure(kUndoFailureMemory, false);
      }
    }
  } else {
    SetFailure(kUndoFailureInconsistent, false);
  }
  primitive.reset();
  ResetAfterFailure();
  return kept;
}

void TUndoManager::Rename(ConstStr255Param name) {
  if (!IsRecording() || fNestingLevel != 0) return;
  if (fCurrentIndex < 0 || fCurrentIndex >= int(fEvents.size())) return;
  TUndoEvent* ev = fEvents[size_t(fCurrentIndex)].get();
  if (ev->fClosed) return;
  RenameEvent(*ev, name);
}

void TUndoManager::CancelLastEvent() {
  if (!IsRecording() || fEvents.empty()) return;
  if (!fRollbackMarks.empty() && fRollbackMarks.back() == fNestingLevel) PopMark();
  CloseLastEvent();
  RemoveLastEvents(1);
  UpdateInternalScopeFlag();
  if (Hooks().solidGoBack) Hooks().solidGoBack();
  PendingFlush(0);
}

bool TUndoManager::CancelLastEventIfEmpty(bool test) {
  if (!IsRecording()) return false;
  TUndoEvent* last = LastEvent();
  if (!last || !last->fClosed || !last->fPrimitives.empty() || (test && !last->ChangedNothing())) return false;
  CancelLastEvent();
  return true;
}

void TUndoManager::MergeViewEvents() {
  if (!IsRecording() || fEvents.size() < 2) return;
  TUndoEvent* l = fEvents[fEvents.size() - 1].get();
  TUndoEvent* p = fEvents[fEvents.size() - 2].get();
  const uint8_t v = UndoPreferences().fViewChangeHandlingForUndo;
  const bool bothEmpty = l->fPrimitives.empty() && p->fPrimitives.empty();
  const bool rename = bothEmpty && IsViewChangeKind(l->fKind) &&
                      ((v == 2 && IsViewChangeKind(p->fKind)) || (v == 3 && p->fKind == l->fKind));
  if (rename) {
    Str255 name;
    EventName(8, name);
    RenameEvent(*p, name);
  } else {
    if (l->fKind != kUndoEventSelection || p->fKind != kUndoEventSelection || l->fWindowStamp != p->fWindowStamp)
      return;
    for (const auto& prim : l->fPrimitives) {
      auto* swap = dynamic_cast<TUndoSwapPrimitive*>(prim.get());
      if (!swap || swap->Kind() != TUndoSwapPrimitive::eBeforeChange) return;
    }
  }
  DisposeView(p->fViewAfter);
  p->fViewAfter = l->fViewAfter;
  l->fViewAfter = nullptr;
  DisposeView(l->fViewBefore);
  l->fViewBefore = CaptureView();
  if (l->fKind == kUndoEventSelection)
    --fCurrentIndex;
  else
    Undo(2);
  RemoveLastEvents(1);
}

void TUndoManager::PushMark() {
  if (!fOptions.empty() && !OnlyScopeOptions()) return;
  fRollbackMarks.push_back(fNestingLevel);
  if (fOptions.count(kUndoOptionUndoOff)) UndoPreferences().fMaxNumberOfUndos = 1;
}

void TUndoManager::PopMark() {
  if (!fRollbackMarks.empty()) fRollbackMarks.pop_back();
  if (UndoPreferences().fMaxNumberOfUndos != 0 && fOptions.count(kUndoOptionUndoOff) && fRollbackMarks.empty())
    UndoPreferences().fMaxNumberOfUndos = 0;
}

void TUndoManager::RollBackScope(int flag) {
  if (fEvents.empty()) return;
  TByteSaver rolling(&UndoState().fRollingBack, 1);
  if (fRollbackMarks.empty()) return;
  TUndoEvent* ev = GetUndoEventAt(fCurrentIndex);
  if (ev && ev->fNestingAtBegin == fNestingLevel) {
    // The whole event is the scope.
    CloseLastEvent();
    PendingFlush(2);
    Undo(2);
    RemoveLastEvents(1);
  } else if (fRollbackMarks.back() == fNestingLevel) {
    if (ev) ev->UndoToMark(flag);
  } else {
    return;
  }
  PopMark();
  UpdateInternalScopeFlag();
}

void TUndoManager::Undo(int mode) {
  const int cursor = Hooks().currentCursorId ? Hooks().currentCursorId() : 0;
  if (fEvents.empty() || fCurrentIndex < 0) {
    ShowMessage(fOptions.count(kUndoOptionUndoOff) ? 5 : (fEvents.empty() ? 6 : 7), nullptr);
    Attention();
  } else {
    if (Hooks().solidGoBack) Hooks().solidGoBack();
    TUndoEvent* ev = GetUndoEventAt(fCurrentIndex);
    LogMessage(5, mode == 0 ? "Undo Event: %.*s" : "Undo and Remove Action: %.*s", NameLength(ev->fName),
               NameChars(ev->fName));
    PendingBegin(IsViewChangeKind(ev->fKind) ? 1 : 2, 0);
    if (!ev->fClosed) ev->Close();
    ev->Undo(mode);
    if (mode == 0) ShowMessage(ev->fName.IsEmpty() ? 1 : 3, ev->fName.IsEmpty() ? nullptr : ev->fName.Data());
    --fCurrentIndex;
    PendingFlush(mode == 0 ? 1 : 2);
  }
  ResetAfterFailure();
  if (mode != 1) {
    if (Hooks().setToolCursor) Hooks().setToolCursor(cursor);
    if (Hooks().refreshSelectionSummary) Hooks().refreshSelectionSummary();
  }
}

void TUndoManager::Redo() {
  const int cursor = Hooks().currentCursorId ? Hooks().currentCursorId() : 0;
  if (fEvents.empty() || fCurrentIndex >= int(fEvents.size()) - 1) {
    ShowMessage(fOptions.count(kUndoOptionUndoOff) ? 5 : (fEvents.empty() ? 6 : 8), nullptr);
    Attention();
  } else {
    if (Hooks().solidMakeMark) Hooks().solidMakeMark();
    ++fCurrentIndex;
    TUndoEvent* ev = fEvents[size_t(fCurrentIndex)].get();
    LogMessage(5, "Redo Event: %.*s", NameLength(ev->fName), NameChars(ev->fName));
    PendingBegin(IsViewChangeKind(ev->fKind) ? 1 : 2, 1);
    ev->Redo();
    ShowMessage(ev->fName.IsEmpty() ? 2 : 4, ev->fName.IsEmpty() ? nullptr : ev->fName.Data());
    PendingFlush(3);
  }
  ResetAfterFailure();
  if (Hooks().setToolCursor) Hooks().setToolCursor(cursor);
  if (Hooks().refreshSelectionSummary) Hooks().refreshSelectionSummary();
}

// ---------------------------------------------------------------------------
// Window slots.

TUndoManager* GetWindowUndoManager(int windowIndex) {
  WindowSlot* slot = SlotOf(windowIndex);
  return slot ? slot->manager.get() : nullptr;
}

TUndoManager* CurrentUndoManager() {
  WindowSlot* slot = SlotOf(gCurrentDocWindowIndex);
  if (!slot || slot->destroying) return nullptr;
  // A window with a drawing gets its manager when it is first asked for.
  if (!slot->manager && gCurrentDrawing) slot->manager.reset(new (std::nothrow) TUndoManager(gCurrentDocWindowIndex));
  return slot->manager.get();
}

namespace {

void DestroySlotManager(WindowSlot& slot) {
  if (!slot.manager || slot.destroying) return;
  slot.destroying = true;
  std::unique_ptr<TUndoManager> old = std::move(slot.manager);
  old.reset();
  slot.destroying = false;
}

}  // namespace

bool ResetWindowUndoManager(int windowIndex) {
  WindowSlot* slot = SlotOf(windowIndex);
  if (!slot || slot->destroying) return false;
  DestroySlotManager(*slot);
  slot->manager.reset(new (std::nothrow) TUndoManager(windowIndex));
  if (!slot->manager) SetMemErrorFlag();
  return slot->manager != nullptr;
}

void DestroyWindowUndoManager(int windowIndex) {
  WindowSlot* slot = SlotOf(windowIndex);
  if (!slot) return;
  DestroySlotManager(*slot);
  DisposeView(slot->pendingView);
}

int32_t& WindowChangeCounter(int windowIndex) {
  static int32_t none = 0;
  return SlotOf(windowIndex) ? GetDocumentWindowRecord(windowIndex - 1).fChangeCount[0] : none;
}

uint8_t& WindowDocumentChanged(int windowIndex) {
  static uint8_t none = 0;
  return SlotOf(windowIndex) ? GetDocumentWindowRecord(windowIndex - 1).fChangeFlag[0] : none;
}

// ---------------------------------------------------------------------------
// Entry points.

void BeginUndoEvent(short nameIndex, short withMark) { BeginUndoEventWithKind(nameIndex, kUndoEventOrdinary, withMark); }

void BeginUndoEventWithKind(short nameIndex, int32_t kind, short withMark) {
  Str255 name;
  EventName(nameIndex, name);
  BeginUndoEventNamed(name, kind, withMark);
}

void BeginUndoEventNamed(ConstStr255Param name, int32_t kind, short withMark) {
  TUndoManager* m = CurrentUndoManager();
  if (!m) return;
  m->fRenderModeReset = 0;
  if (Hooks().resetToolSettingsActionRecord) Hooks().resetToolSettingsActionRecord(kind);
  m->BeginEvent(name, kind, withMark == 1);
}

void EndUndoEvent(int) {
  if (TUndoManager* m = CurrentUndoManager()) m->EndEvent();
}
void EndUndoEventAlt(int) { EndUndoEvent(0); }

void PushUndoNesting() {
  if (TUndoManager* m = CurrentUndoManager()) ++m->fNestingLevel;
}
void PopUndoNesting() {
  if (TUndoManager* m = CurrentUndoManager())
    if (m->fNestingLevel > 0) --m->fNestingLevel;
}

bool IsUndoEventOpen() {
  TUndoManager* m = CurrentUndoManager();
  return m && m->IsEventOpen();
}

int16_t GetUndoNestingLevel() {
  TUndoManager* m = CurrentUndoManager();
  return m ? m->fNestingLevel : 0;
}

void SetCurrentUndoEventFlag() {
  TUndoManager* m = CurrentUndoManager();
  if (!m || m->fCurrentIndex < 0 || m->fCurrentIndex >= int(m->fEvents.size())) return;
  TUndoEvent* ev = m->fEvents[size_t(m->fCurrentIndex)].get();
  if (!ev->fClosed) ev->fKeepSelectionShown = 1;
}

uint8_t GetUndoEventAutoFlag() {
  TUndoManager* m = CurrentUndoManager();
  TUndoEvent* ev = m ? m->GetUndoEventAt(m->fCurrentIndex) : nullptr;
  return ev ? ev->fBegunExplicitly : 0;
}

void SetUndoEventAutoFlag(uint8_t value) {
  TUndoManager* m = CurrentUndoManager();
  TUndoEvent* ev = m ? m->GetUndoEventAt(m->fCurrentIndex) : nullptr;
  if (ev && !ev->fClosed) ev->fBegunExplicitly = value;
}

void RenameUndoEvent(ConstStr255Param name) {
  if (TUndoManager* m = CurrentUndoManager()) m->Rename(name);
}

void RenameUndoEventByIndex(short nameIndex) {
  Str255 name;
  EventName(nameIndex, name);
  RenameUndoEvent(name);
}

void DiscardUndoHistory() {
  if (TUndoManager* m = CurrentUndoManager()) m->ClearAll();
}

void DiscardAllUndoHistories() {
  for (int w = 1; w <= std::min<int>(gOpenDocWindowCount, kUndoWindowSlots); ++w)
    if (TUndoManager* m = GetWindowUndoManager(w)) {
      m->ClearAll();
      DropPendingView(w);
    }
}

void TrimAllUndoHistories() {
  for (int w = 1; w <= std::min<int>(gOpenDocWindowCount, kUndoWindowSlots); ++w)
    if (TUndoManager* m = GetWindowUndoManager(w)) m->TrimToLimit();
}

void FinishUndoAction() {
  TUndoManager* m = CurrentUndoManager();
  if (!m) return;
  if (m->fOptions.erase(kUndoOptionFinishOnly)) return;
  if (m->fOptions.count(kUndoOptionHoldFinish) || m->fNestingLevel != 0) return;
  PendingFlush(0);
  m->CloseLastEvent();
}

void SetRenderModeResetFlag(uint8_t value) {
  if (TUndoManager* m = CurrentUndoManager()) m->fRenderModeReset = value;
}

uint8_t GetRenderModeResetFlag() {
  TUndoManager* m = CurrentUndoManager();
  return m ? m->fRenderModeReset : 0;
}

void SetUndoFailure(int32_t code, short quiet) {
  if (TUndoManager* m = CurrentUndoManager()) m->SetFailure(code, quiet == 1);
}

void UndoLastEvent(int mode) {
  TUndoManager* m = CurrentUndoManager();
  if (!m) return;
  const bool had = m->fOptions.count(kUndoOptionUndoing) != 0;
  SetUndoOption(kUndoOptionUndoing);
  m->Undo(mode);
  if (!had) ClearUndoOption(kUndoOptionUndoing);
}

void RedoNextEvent() {
  TUndoManager* m = CurrentUndoManager();
  if (!m) return;
  const bool had = m->fOptions.count(kUndoOptionUndoing) != 0;
  SetUndoOption(kUndoOptionUndoing);
  m->Redo();
  if (!had) ClearUndoOption(kUndoOptionUndoing);
}

void DisableUndoForAction() {
  if (Hooks().pendingActionsCollecting && Hooks().pendingActionsCollecting()) {
    if (Hooks().pendingActionsMark) Hooks().pendingActionsMark(2);
  } else {
    PendingBegin(2, 1);
    PendingFlush(0);
  }
  TUndoManager* m = CurrentUndoManager();
  if (!m || !m->IsRecording()) return;
  m->ClearAll();
  m->fNoUndoForAction = 1;
  ShowMessage(12, nullptr);
}

void PushRollbackMark() {
  if (TUndoManager* m = CurrentUndoManager()) m->PushMark();
}

bool RollBackUndoScope(int flag) {
  TUndoManager* m = CurrentUndoManager();
  if (!m) return false;
  if (!m->fOptions.empty() && !m->OnlyScopeOptions()) return m->fOptions.count(kUndoOptionRollbackAnswer) != 0;
  const bool had = m->fOptions.count(kUndoOptionUndoing) != 0;
  SetUndoOption(kUndoOptionUndoing);
  try {
    m->RollBackScope(flag);
  } catch (...) {
    if (!had) ClearUndoOption(kUndoOptionUndoing);
    throw;
  }
  if (!had) ClearUndoOption(kUndoOptionUndoing);
  return false;
}

bool HasRollbackMarks() {
  TUndoManager* m = CurrentUndoManager();
  return m && !m->fRollbackMarks.empty();
}

bool IsRollbackMarkAtLevel() {
  TUndoManager* m = CurrentUndoManager();
  return m && !m->fRollbackMarks.empty() && m->fRollbackMarks.back() == m->fNestingLevel;
}

int16_t GetTopRollbackMark() {
  TUndoManager* m = CurrentUndoManager();
  return m && !m->fRollbackMarks.empty() ? m->fRollbackMarks.back() : 0;
}

void UpdateInternalScopeFlag() {
  UndoState().fInternalScope = IsUndoEventOpen() && GetUndoNestingLevel() > 0 && IsRollbackMarkAtLevel() ? 0 : 1;
}

size_t CountUndoPrimitives() {
  TUndoManager* m = CurrentUndoManager();
  if (!m) return 0;
  size_t n = 0;
  for (const auto& ev : m->fEvents) n += ev->fPrimitives.size();
  return n;
}

// ---------------------------------------------------------------------------
// Recording entry and options.

bool AddUndoPrimitive(std::unique_ptr<TUndoPrimitive> primitive) {
  TUndoManager* m = CurrentUndoManager();
  if (!m) return false;
  return m->AddPrimitive(std::move(primitive));
}

bool AddUndoEndEventCallback(std::unique_ptr<TUndoEndEventCallback> callback) {
  TUndoManager* m = CurrentUndoManager();
  if (!m || !callback || m->fFailureCode != kUndoFailureNone) return false;
  if (!m->IsEventOpen()) {
    PStr<31> name("TUndoEndEventCallback");
    BeginUndoEventNamed(name, kUndoEventOrdinary, 1);
  }
  TUndoEvent* ev = m->GetUndoEventAt(m->fCurrentIndex);
  if (!ev) return false;
  try {
    ev->fEndCallbacks.push_back(std::move(callback));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool IsUndoRecordingSuspended() {
  TUndoManager* m = CurrentUndoManager();
  return !m || !m->IsRecording();
}

bool IsUndoNotRecording() {
  TUndoManager* m = CurrentUndoManager();
  return !m || !m->IsRecording() || !m->IsEventOpen();
}

void SetUndoRecordingSuspended(bool suspended) {
  if (!suspended)
    ClearUndoOption(kUndoOptionSuspended);
  else if (!IsUndoRecordingSuspended())
    SetUndoOption(kUndoOptionSuspended);
}

bool SetUndoOption(int option) {
  TUndoManager* m = CurrentUndoManager();
  if (!m) return false;
  if (option == kUndoOptionAfterFailure && m->fOptions.count(kUndoOptionAfterFailure)) return true;
  try {
    m->fOptions.insert(int16_t(option));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool ClearUndoOption(int option) {
  TUndoManager* m = CurrentUndoManager();
  return m && m->fOptions.erase(int16_t(option)) != 0;
}

bool HasUndoOption(int option) {
  TUndoManager* m = CurrentUndoManager();
  return !m || m->fOptions.count(int16_t(option)) != 0;
}

bool HasAnyUndoOption() {
  TUndoManager* m = CurrentUndoManager();
  return !m || !m->fOptions.empty();
}

bool OnlyScopeOptions() {
  TUndoManager* m = CurrentUndoManager();
  return !m || m->OnlyScopeOptions();
}

bool IsNoUndoForAction() {
  TUndoManager* m = CurrentUndoManager();
  return m && m->fNoUndoForAction;
}

void SetUndoOption52() { SetUndoOption(kUndoOptionPlugin); }
void ClearUndoOption52() { ClearUndoOption(kUndoOptionPlugin); }

int GetObjectUndoMarks(ObjectHandle object) {
  NodeRecord* n = NodeOf(object);
  return n ? (n->fLink & kUndoMarkBits) >> 12 : 0;
}

void SetObjectUndoMarks(ObjectHandle object, const int* value) {
  NodeRecord* n = NodeOf(object);
  if (!n || !value || *value < 0 || *value > 3) return;
  n->fLink = uint16_t((n->fLink & ~kUndoMarkBits) | (*value << 12));
}

TUndoHooks& UndoHooks() {
  static TUndoHooks hooks;
  return hooks;
}
