#include "model/undo/EditInPlacePrimitive.h"

#include "model/objects/NodeHolds.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/UndoManager.h"
#include "presentation/references/ReferencedEdit.h"

TUndoEditInPlacePrimitive::TUndoEditInPlacePrimitive(ObjectHandle object, bool wasBegin, uint8_t saveOption) {
  if (!IsRecording() || !object) {
    fRecording = 0;
    return;
  }
  fObject = object;
  HoldObjectNode(fObject);
  fWasBegin = wasBegin ? 1 : 0;
  fSaveOption = saveOption;
  fDone = 1;
}

TUndoEditInPlacePrimitive::~TUndoEditInPlacePrimitive() {
  if (fObject) ReleaseObjectNode(fObject);
}

namespace {

// Ends the open edit; an edit opened by the step of this direction saves its
// changes back first. False when the save failed.
bool EndOpenEdit(uint8_t openedBy, ObjectHandle object, uint8_t saveOption) {
  TReferencedEditContext* context = GetReferencedEditContext();
  if (!context) return true;
  bool saved = true;
  if (context->fOpenedBy == openedBy) {
    context->fSaveOption = saveOption;
    context->fObject = object;
    saved = SaveReferencedEdit();
  }
  EndReferencedEdit();
  return saved;
}

}  // namespace

void TUndoEditInPlacePrimitive::Swap() {
  TUndoGlobalState& state = UndoState();
  if (fDone == 1) {
    if (!state.fRedoRevert) {
      if (fWasBegin) {
        if (GetReferencedEditContext() && !state.fUndoRevert &&
            !EndOpenEdit(kReferencedEditByUndo, fObject, fSaveOption))
          state.fUndoRevert = 1;
      } else if (!BeginReferencedEdit(fObject, fSaveOption, 1, kReferencedEditByUndo)) {
        state.fUndoRevert = 1;
      }
    }
    fDone = 0;
  } else {
    if (!state.fUndoRevert) {
      if (!fWasBegin) {
        if (GetReferencedEditContext() && !state.fRedoRevert &&
            !EndOpenEdit(kReferencedEditByRedo, fObject, fSaveOption))
          state.fRedoRevert = 1;
      } else if (!BeginReferencedEdit(fObject, fSaveOption, 0, kReferencedEditByRedo)) {
        state.fRedoRevert = 1;
      }
    }
    fDone = 1;
  }
  gRequestDispatcher().PostRequest(RequestCodes::kEdit, 0);
}

void TUndoEditInPlacePrimitive::ReplaceHandle(ObjectHandle oldHandle, ObjectHandle newHandle) {
  if (fDone != 1 || fObject != oldHandle || oldHandle == newHandle) return;
  if (newHandle) HoldObjectNode(newHandle);
  ReleaseObjectNode(oldHandle);
  fObject = newHandle;
}
