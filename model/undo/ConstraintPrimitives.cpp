#include "model/undo/ConstraintPrimitives.h"

#include "foundation/memory/HandleMemory.h"
#include "model/filing/DrawingRecord.h"

#include <new>

namespace {

WindowConstraintManager* Manager() { return GetWindowConstraintManager(gCurrentDocWindowIndex); }

}  // namespace

TUndoAddGeometryToDCMPrimitive::TUndoAddGeometryToDCMPrimitive(const geometry& g) {
  if (!IsRecording()) return;
  try {
    fCopy = g.Copy();
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
  }
}

void TUndoAddGeometryToDCMPrimitive::SwapDirection(bool removeWhenInModel) {
  WindowConstraintManager* m = Manager();
  if (!fCopy || !m) return;
  if ((fInModel == 1) == removeWhenInModel) {
    m->RemoveGeometry(*fCopy);
  } else {
    m->AddGeometry(fCopy->Copy());
  }
  fInModel = fInModel == 1 ? 0 : 1;
}

void TUndoAddGeometryToDCMPrimitive::Swap() { SwapDirection(true); }
void TUndoRemoveGeometryFromDCMPrimitive::Swap() { SwapDirection(false); }

TUndoAddDimensionToDCMPrimitive::TUndoAddDimensionToDCMPrimitive(const TDCMDimension& d) {
  if (!IsRecording()) return;
  try {
    fCopy = d.Copy(true);
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
  }
}

void TUndoAddDimensionToDCMPrimitive::SwapDirection(bool removeWhenInModel) {
  WindowConstraintManager* m = Manager();
  if (!fCopy || !m) return;
  if ((fInModel == 1) == removeWhenInModel) {
    m->RemoveDimension(*fCopy);
  } else {
    m->AddDimension(fCopy->Copy(true));
  }
  fInModel = fInModel == 1 ? 0 : 1;
}

void TUndoAddDimensionToDCMPrimitive::Swap() { SwapDirection(true); }
void TUndoRemoveDimensionFromDCMPrimitive::Swap() { SwapDirection(false); }

TUndoBeforeEditDCMDimensionValuePrimitive::TUndoBeforeEditDCMDimensionValuePrimitive(const TDCMDimension& d,
                                                                                     double valueBefore) {
  if (!IsRecording()) return;
  try {
    fCopy = d.Copy(false);
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
  }
  fValue = valueBefore;
}

void TUndoBeforeEditDCMDimensionValuePrimitive::Swap() {
  if (WindowConstraintManager* m = Manager(); m && fCopy) m->ExchangeDimensionValue(*fCopy, fValue);
}

TUndoEditDCMDimensionVertexPrimitive::TUndoEditDCMDimensionVertexPrimitive(int32_t id, int16_t vertexIndex,
                                                                           int32_t mode, int32_t value) {
  if (!IsRecording() || id <= 0) return;
  fId = id;
  fVertexIndex = vertexIndex;
  fMode = mode;
  fValue = value;
}

TUndoEditDCMDimensionVertexPrimitive::~TUndoEditDCMDimensionVertexPrimitive() {
  fId = 0;
  fVertexIndex = -1;
}

void TUndoEditDCMDimensionVertexPrimitive::Swap() {
  if (WindowConstraintManager* m = Manager()) Edit(*m);
}

void TUndoEditDCMDimensionVertexPrimitive::Edit(WindowConstraintManager& manager) {
  manager.EditDimensionVertex(fId, fVertexIndex, fMode, fValue);
}

void TUndoEditDCMGeometryPrimitive::Edit(WindowConstraintManager& manager) {
  manager.EditGeometryVertex(fId, fVertexIndex, fMode, fValue);
}
