// The current drawing record and the current document's units, as far as the
// object model reads them so far. Both are set when a document is opened,
// activated or closed; further fields join as the code that owns them grows.
#pragma once

#include <cstdint>

// The in-memory record of the drawing shown in the current document window.
struct TDrawingRecord {
  // View values of the drawing: stored by SetZoomAndScreenRect.
  double fZoom = 1.0;                   // magnification; 1 is actual size
  int32_t fScreenPixelsPerInch = 72;    // resolution of the screen in use
  int16_t fScreenRect[4] = {0, 0, 0, 0};  // the view's screen rectangle, in the order given
  // The active layer's scale factor.
  double fLayerScale = 1.0;
};

// The current drawing, null while no drawing is open.
extern TDrawingRecord* gCurrentDrawing;

// The current document's units record: 110 bytes, copied whole when units
// change or are saved and restored. Its first field is the unit factor by
// which page and point lengths are multiplied on their way to world lengths.
#pragma pack(push, 2)
struct TDocumentUnitsRecord {
  double fUnitFactor = 1.0;
  uint8_t fRest[102] = {};
};
#pragma pack(pop)
static_assert(sizeof(TDocumentUnitsRecord) == 110);

extern TDocumentUnitsRecord gCurrentUnits;
