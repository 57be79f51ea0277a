// Records that the edit of a referenced object was begun or ended, so that
// undo ends or begins that edit again. A step that fails raises the undo (or
// redo) revert flag of the undo state, which the Undo and Redo commands
// report and clear.
#pragma once

#include "model/undo/UndoPrimitive.h"

class TUndoEditInPlacePrimitive : public TUndoPrimitive {
 public:
  TUndoEditInPlacePrimitive(ObjectHandle object, bool wasBegin, uint8_t saveOption);
  ~TUndoEditInPlacePrimitive() override;
  void Swap() override;
  void ReplaceHandle(ObjectHandle oldHandle, ObjectHandle newHandle) override;

  ObjectHandle fObject = nullptr;
  uint8_t fWasBegin = 0;
  uint8_t fSaveOption = 0;
  uint8_t fDone = 0;
};
