#include "model/undo/SelectionPrimitives.h"

#include "model/objects/ObjectProperties.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/UndoHooks.h"
#include "model/undo/UndoManager.h"

#include <new>

TUndoSelectionPrimitive::TUndoSelectionPrimitive(bool deselectOnUndo, bool deselectOnRedo)
    : TUndoObjectListPrimitive("TUndoSelectionPrimitive") {
  Record(SelectedTopLevelObjects(), deselectOnUndo, deselectOnRedo);
}

TUndoSelectionPrimitive::TUndoSelectionPrimitive(ObjectHandle object, bool deselectOnUndo, bool deselectOnRedo)
    : TUndoObjectListPrimitive("TUndoSelectionPrimitive") {
  Record(std::vector<ObjectHandle>{object}, deselectOnUndo, deselectOnRedo);
}

TUndoSelectionPrimitive::TUndoSelectionPrimitive(const std::vector<ObjectHandle>& objects, bool deselectOnUndo,
                                                 bool deselectOnRedo)
    : TUndoObjectListPrimitive("TUndoSelectionPrimitive") {
  Record(objects, deselectOnUndo, deselectOnRedo);
}

void TUndoSelectionPrimitive::Record(const std::vector<ObjectHandle>& objects, bool deselectOnUndo,
                                     bool deselectOnRedo) {
  fUndoSelected = deselectOnUndo ? 0 : 1;
  fRedoSelected = deselectOnRedo ? 0 : 1;
  if (!IsRecording()) return;
  for (ObjectHandle h : objects)
    if (h && IsRecordableTopObject(h) && !Append(h)) break;
  if (fObjects.empty()) fRecording = 0;
}

void TUndoSelectionPrimitive::Swap() {
  const uint8_t wanted = fDone == 1 ? fUndoSelected : fRedoSelected;
  for (size_t i = fObjects.size(); i > 0; --i) {
    ObjectHandle h = fObjects[i - 1];
    if (NodeOf(h) && NodeStateHas(h, kNodeSelected) != (wanted != 0)) SetObjectSelected(h, wanted != 0);
  }
  fDone = fDone == 1 ? 0 : 1;
  if (UndoHooks().refreshMeshSelection)
    for (ObjectHandle h : fObjects)
      if (GetNodeType(h) == kMeshNode && NodeStateHas(h, kNodeSelected)) UndoHooks().refreshMeshSelection(h);
  gRequestDispatcher().PostRequest(RequestCodes::kEdit, 0);
}

void TUndoSelectionPrimitive::ReplaceHandle(ObjectHandle oldHandle, ObjectHandle newHandle) {
  if (fDone == 1) ReplaceLast(oldHandle, newHandle);
}

TUndoSelectorPrimitive::TUndoSelectorPrimitive(ObjectHandle object, int32_t mapsNotOwned,
                                               std::vector<int16_t> colorsBefore, std::vector<int16_t> colorsAfter)
    : TUndoObjectListPrimitive("TUndoSelectorPrimitive"), fMapsNotOwned(mapsNotOwned) {
  if (!IsRecording()) return;
  if (!object || !IsRecordableTopObject(object) || !Append(object)) {
    fRecording = 0;
    return;
  }
  fColorsBefore.reset(new (std::nothrow) std::vector<int16_t>(std::move(colorsBefore)));
  fColorsAfter.reset(new (std::nothrow) std::vector<int16_t>(std::move(colorsAfter)));
  if (!fColorsBefore || !fColorsAfter) SetUndoFailure(kUndoFailureMemory, 0);
}

void TUndoSelectorPrimitive::Swap() {
  if (fMapsNotOwned == 0 && fObjects.size() == 1 && fColorsBefore && fColorsAfter &&
      UndoHooks().applyColorIndices) {
    const std::vector<int16_t>& colors = fDone == 1 ? *fColorsBefore : *fColorsAfter;
    UndoHooks().applyColorIndices(fObjects[0], colors.data(), colors.size());
  }
  fDone = fDone == 1 ? 0 : 1;
}

void TUndoSelectorPrimitive::ReplaceHandle(ObjectHandle oldHandle, ObjectHandle newHandle) {
  if (fDone == 1) ReplaceLast(oldHandle, newHandle);
}

bool AddSelectionUndo() {
  std::unique_ptr<TUndoPrimitive> p(new (std::nothrow) TUndoSelectionPrimitive(false, false));
  return AddUndoPrimitive(std::move(p));
}

bool AddDeselectionUndo() {
  std::unique_ptr<TUndoPrimitive> p(new (std::nothrow) TUndoSelectionPrimitive(true, true));
  return AddUndoPrimitive(std::move(p));
}
