// The editing of a referenced object (an object that comes from another
// document through a workgroup reference): its context, the saving of the
// changes back to the source document and the end of the edit.
//
// Inline only, so that the undo system calls it without linking the
// references code. Until the workgroup references install their work, a
// begin only opens the context, saving has nothing to write and succeeds,
// and an end closes the context.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

// Who opened the context: the user, an undo step or a redo step.
enum : uint8_t { kReferencedEditByUser = 0, kReferencedEditByUndo = 1, kReferencedEditByRedo = 2 };

struct TReferencedEditContext {
  ObjectHandle fObject = nullptr;
  uint8_t fSaveOption = 0;
  uint8_t fOpenedBy = kReferencedEditByUser;
  int16_t fMode = 0;
};

struct TReferencedEditHooks {
  // Opens the source document for editing the object (false: refused).
  bool (*begin)(ObjectHandle object, uint8_t saveOption, int16_t mode) = nullptr;
  // Writes the changes back to the source document (false: failed).
  bool (*save)(const TReferencedEditContext& context) = nullptr;
  // Closes the source document.
  void (*end)(const TReferencedEditContext& context) = nullptr;
};

inline TReferencedEditHooks gReferencedEditHooks;
inline bool gReferencedEditOpen = false;
inline TReferencedEditContext gReferencedEditContext;

// The open context, or null.
inline TReferencedEditContext* GetReferencedEditContext() {
  return gReferencedEditOpen ? &gReferencedEditContext : nullptr;
}

inline bool BeginReferencedEdit(ObjectHandle object, uint8_t saveOption, int16_t mode, uint8_t openedBy) {
  if (!object || gReferencedEditOpen) return false;
  if (gReferencedEditHooks.begin && !gReferencedEditHooks.begin(object, saveOption, mode)) return false;
  gReferencedEditContext = TReferencedEditContext{object, saveOption, openedBy, mode};
  gReferencedEditOpen = true;
  return true;
}

inline bool SaveReferencedEdit() {
  if (!gReferencedEditOpen) return false;
  return !gReferencedEditHooks.save || gReferencedEditHooks.save(gReferencedEditContext);
}

inline void EndReferencedEdit() {
  if (!gReferencedEditOpen) return;
  if (gReferencedEditHooks.end) gReferencedEditHooks.end(gReferencedEditContext);
  gReferencedEditOpen = false;
  gReferencedEditContext = TReferencedEditContext{};
}
