// What the user sees of the undo system: the Undo and Redo commands with
// their recovery when an in-place reference edit could not be reversed, the
// question asked before an action that cannot be undone, cancelling the last
// event, and the alert primitive that shows a message when its event is
// undone or redone.
#pragma once

#include "model/undo/UndoPrimitive.h"

#include <cstdint>

// String list of the alert texts (items 15 and 16: the revert alert's text
// and advice).
constexpr short kUndoAlertTextsList = 999;

// Edit > Undo and Edit > Redo of the current document window. When the undo
// (redo) left the undo (redo) revert flag raised, the critical alert says so
// and the opposite command runs, so that the history stays as it was.
void UndoCommand();
void RedoCommand();
// Removes the last event while no inner scope is open.
void CancelLastUndoEvent();
// True when the action may go on: at once when undo warnings are off or undo
// is off (limit 0 or less), otherwise the user's answer to item 9 of list
// 280.
bool ConfirmNonUndoableAction();

// Shows one alert when its event is undone and another when it is redone
// (an id of 0 shows nothing).
class TUndoVanillaAlertPrimitive : public TUndoPrimitive {
 public:
  TUndoVanillaAlertPrimitive(int16_t undoAlertId, int16_t redoAlertId);
  void Swap() override;

  int16_t fUndoAlertId = 0;
  int16_t fRedoAlertId = 0;
  // 1 while the event's change is in the drawing.
  int32_t fAlertState = 0;
};
