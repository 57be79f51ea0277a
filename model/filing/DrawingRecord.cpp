#include "model/filing/DrawingRecord.h"

TDrawingRecord* gCurrentDrawing = nullptr;
TDocumentUnitsRecord gCurrentUnits;
int16_t gCurrentDocWindowIndex = 0;
int16_t gOpenDocWindowCount = 0;

bool HasCurrentDrawingWindow() {
  return gCurrentDrawing && gCurrentDocWindowIndex >= 1 && gCurrentDocWindowIndex <= gOpenDocWindowCount;
}

ObjectHandle GetDocumentHeaderList(const TDrawingRecord* doc) {
  return doc ? GetNodeAuxList(doc->fDocumentHeader) : nullptr;
}

ObjectHandle GetDocumentLayerList(const TDrawingRecord* doc) {
  return doc ? GetNodeFirstChild(doc->fDocumentHeader) : nullptr;
}
