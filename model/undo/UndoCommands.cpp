#include "model/undo/UndoCommands.h"

#include "foundation/platform/Alerts.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/strings/TXString.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/UndoHooks.h"
#include "model/undo/UndoManager.h"

namespace {

// The critical alert of a failed in-place edit step: item 15 of list 999
// with "^0" replaced by the command's own text (item 1 or 2 of list 280),
// and item 16 as advice.
void ShowRevertAlert(short commandItem) {
  TXString text, advice, command;
  GetIndexedString(text, kUndoAlertTextsList, 15);
  GetIndexedString(advice, kUndoAlertTextsList, 16);
  GetIndexedString(command, kUndoMessagesList, commandItem);
  char buffer[256];
  command.CopyToCString(buffer);
  text.ReplaceAll("^0", buffer);
  AlertCritical(text, advice);
}

}  // namespace

void UndoCommand() {
  if (!CurrentUndoManager()) return;
  UndoLastEvent(0);
  if (UndoState().fUndoRevert) {
    ShowRevertAlert(1);
    RedoCommand();
    UndoState().fUndoRevert = 0;
  }
}

void RedoCommand() {
  if (!CurrentUndoManager()) return;
  RedoNextEvent();
  if (UndoState().fRedoRevert) {
    ShowRevertAlert(2);
    UndoCommand();
    UndoState().fRedoRevert = 0;
  }
}

void CancelLastUndoEvent() {
  TUndoManager* m = CurrentUndoManager();
  if (m && m->fNestingLevel == 0) m->CancelLastEvent();
}

bool ConfirmNonUndoableAction() {
  const TUndoPreferences& prefs = UndoPreferences();
  if (prefs.fShowUndoWarnings == 0 || prefs.fMaxNumberOfUndos <= 0) return true;
  Str255 question;
  GetIndexedPString(question, kUndoMessagesList, 9);
  return !UndoHooks().askQuestion || UndoHooks().askQuestion(question);
}

TUndoVanillaAlertPrimitive::TUndoVanillaAlertPrimitive(int16_t undoAlertId, int16_t redoAlertId) {
  if (!IsRecording()) return;
  fUndoAlertId = undoAlertId;
  fRedoAlertId = redoAlertId;
  fAlertState = 1;
}

void TUndoVanillaAlertPrimitive::Swap() {
  const int16_t id = fAlertState == 1 ? fUndoAlertId : fRedoAlertId;
  fAlertState = fAlertState == 1 ? 0 : 1;
  if (id != 0 && UndoHooks().alertFromAlertList) UndoHooks().alertFromAlertList(id);
}
