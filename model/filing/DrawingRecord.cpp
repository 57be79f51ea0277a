#include "model/filing/DrawingRecord.h"

TDrawingRecord* gCurrentDrawing = nullptr;
TDocumentUnitsRecord gCurrentUnits;
