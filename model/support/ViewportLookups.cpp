#include "model/support/ViewportLookups.h"

#include "exchange/documents/ReferencePaths.h"
#include "foundation/records/ReferenceLists.h"
#include "model/filing/DrawingRecord.h"
#include "sdk/callbacks/ProgramVariables.h"

void GetViewSettingsForViewport(TViewportViewSettings* settings) {
  if (!settings) return;
  CB_GetProgramVariable(kProgramVariableRenderAngle, &settings->fRenderAngle);
  CB_GetProgramVariable(kProgramVariableRenderOptionShort, &settings->fRenderOptionByte);
  CB_GetProgramVariable(kProgramVariableRenderOptionDouble, &settings->fRenderOptionLevel);
  CB_GetProgramVariable(kProgramVariableOptionBit14, &settings->fOptionBit14);
}

ObjectHandle FindReferenceNodeForViewport(const TViewportReferenceRecord* record, int16_t documentIndex) {
  if (!record || !gCurrentDrawing) return nullptr;
  if (record->fReferenceKind == kViewportOwnDocument) return gCurrentDrawing->fOwnReferenceContext;
  ObjectHandle list = FindDocumentReferenceList(kReferenceContextNode, documentIndex);
  for (ObjectHandle h = GetNodeAuxList(list); h; h = GetNodeNext(h))
    if (GetNodeType(h) == kReferenceContextNode && MatchesReferencePath(h, record->fPath)) return h;
  return nullptr;
}
