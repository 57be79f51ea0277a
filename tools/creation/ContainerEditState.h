// Editing a container (a group, symbol or similar) in place: entering makes
// it the container that the current drawing edits, leaving ends that.
//
// Inline only, so that the undo system can leave and enter the edit state
// without linking the tool code; the creation tools add their own work
// (palettes, redraw) around these calls.
#pragma once

#include "model/filing/DrawingRecord.h"
#include "model/objects/NodeRecord.h"

inline bool IsEditingContainer() {
  return gCurrentDrawing && gCurrentDrawing->fContainerEditing && gCurrentDrawing->fEditedContainer;
}

inline ObjectHandle GetEditedContainer() { return IsEditingContainer() ? gCurrentDrawing->fEditedContainer : nullptr; }

inline void LeaveContainerEditState() {
  if (!gCurrentDrawing) return;
  gCurrentDrawing->fContainerEditing = 0;
  gCurrentDrawing->fEditedContainer = nullptr;
}

inline void EnterContainerEditState(ObjectHandle container) {
  if (!gCurrentDrawing || !NodeOf(container)) return;
  gCurrentDrawing->fContainerEditing = 1;
  gCurrentDrawing->fEditedContainer = container;
}
