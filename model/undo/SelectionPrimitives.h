// Undo of changes that leave the node records in place: the selected state
// of a set of objects, and the colour indices of one object after a colour
// index map was applied to it (the colour-index purge).
#pragma once

#include "model/undo/ObjectListPrimitive.h"

#include <cstdint>
#include <memory>
#include <vector>

// Sets the selected state of the recorded objects on undo and on redo. The
// two flags say whether undo and redo leave the objects deselected.
class TUndoSelectionPrimitive : public TUndoObjectListPrimitive {
 public:
  // Every selected object of the drawing.
  TUndoSelectionPrimitive(bool deselectOnUndo, bool deselectOnRedo);
  TUndoSelectionPrimitive(ObjectHandle object, bool deselectOnUndo, bool deselectOnRedo);
  TUndoSelectionPrimitive(const std::vector<ObjectHandle>& objects, bool deselectOnUndo, bool deselectOnRedo);

  void Swap() override;
  void ReplaceHandle(ObjectHandle oldHandle, ObjectHandle newHandle) override;

  uint8_t fUndoSelected = 1;
  uint8_t fRedoSelected = 1;
  int32_t fDone = 1;

 private:
  void Record(const std::vector<ObjectHandle>& objects, bool deselectOnUndo, bool deselectOnRedo);
};

// Puts back the colour indices of one object. With fMapsNotOwned set the
// lists belong to the caller, and undo and redo leave the object alone.
class TUndoSelectorPrimitive : public TUndoObjectListPrimitive {
 public:
  TUndoSelectorPrimitive(ObjectHandle object, int32_t mapsNotOwned, std::vector<int16_t> colorsBefore,
                         std::vector<int16_t> colorsAfter);

  void Swap() override;
  void ReplaceHandle(ObjectHandle oldHandle, ObjectHandle newHandle) override;

  int32_t fMapsNotOwned = 0;
  std::unique_ptr<std::vector<int16_t>> fColorsBefore;
  std::unique_ptr<std::vector<int16_t>> fColorsAfter;
  int32_t fDone = 1;
};

// Records the selection so that undo and redo both leave it selected
// (AddSelectionUndo) or both leave it deselected (AddDeselectionUndo).
bool AddSelectionUndo();
bool AddDeselectionUndo();
