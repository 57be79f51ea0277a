// The current drawing record and the current document's units, as far as the
// object model reads them so far. Both are set when a document is opened,
// activated or closed; further fields join as the code that owns them grows.
#pragma once

#include "drawing/printing/PageSetupRecord.h"
#include "model/attributes/CurrentAttributes.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <memory>

struct TDocumentNameTables;  // model/undo/NameTable.h

// The in-memory record of the drawing shown in the current document window.
struct TDrawingRecord {
  // View values of the drawing: stored by SetZoomAndScreenRect.
  double fZoom = 1.0;                   // magnification; 1 is actual size
  int32_t fScreenPixelsPerInch = 72;    // resolution of the screen in use
  double fFontScale = 1.0;  // font scale of the redraw, set by the redraw context by the kind of redraw
  int16_t fScreenRect[4] = {0, 0, 0, 0};  // the view's screen rectangle, in the order given
  // The page coordinates (inches, horizontal first) at the middle of the view.
  double fViewCenterH = 0.0;
  double fViewCenterV = 0.0;
  // The active layer's scale factor.
  double fLayerScale = 1.0;
  // The page scale factor, 144 / (zoom x pixels per inch) x unit factor x
  // layer scale x 25.4: recomputed whenever a layer's view state is loaded.
  double fPageScaleFactor = 1.0;
  // The document's current page setup; its page size block is the page that
  // sheet layers show.
  PageSetupRecord fPageSetup;
  // The page rectangle in the output device's pixels (top, left, bottom,
  // right), the document's output scale, and the page-map factors the
  // redraw pass derives from them (page inches across and down).
  int32_t fPagePixelRect[4] = {0, 0, 0, 0};
  double fOutputScaleFactor = 1.0;
  double fPageMapFactors[2] = {1.0, 1.0};

  // Object model: the document header node (type 32), whose child list holds
  // the layers and whose attached list is the document's header list.
  ObjectHandle fDocumentHeader = nullptr;
  uint8_t fContainerEditing = 0;  // non-zero while a container is edited in place
  ObjectHandle fActiveLayer = nullptr;
  int32_t fActiveClass = 0;  // class that new objects get
  ObjectHandle fEditedContainer = nullptr;
  int32_t fDefaultClass = 0;  // class used when a reference names no class
  // Layer and class options.
  uint8_t fGrayOtherLayers = 0;
  uint8_t fShowOtherLayers = 1;
  uint8_t fShowOtherClasses = 1;
  uint8_t fGrayOtherClasses = 0;
  uint8_t fShowOtherClasses2 = 1;
  uint8_t fGrayOtherClasses2 = 0;
  int32_t fActiveClass2 = 0;   // class that the second visibility treats as active
  uint16_t fLayerOptions = 0;  // kLayerOptionActiveLayerOnly: work in the active layer only
  // Attributes that new objects get (fActiveClass is the class they get).
  TCurrentAttributes fAttributes;

  // Document options that plug-ins and scripts read as program variables:
  // the option word (bits 3, 4, 6, 9, 12 and 14 in use), the option short
  // and option double re-applied to the view in render mode 7, and the angle
  // (0 to 90 degrees) re-applied in render modes 5 to 7.
  uint16_t fDocumentOptions = 0;
  // The document's view flags; bit 0 while its window shows unified view.
  uint16_t fViewFlags = 0;
  int16_t fRenderOptionShort = 0;
  double fRenderOptionDouble = 0.0;  // 0, 0.25, 0.5 or 0.75
  double fRenderAngle = 0.0;
  // The document's own reference context (node type 30), which viewports
  // that show this document's own layers refer to.
  ObjectHandle fOwnReferenceContext = nullptr;
  // The reference table and the name table, made on first use and released
  // with the record.
  std::shared_ptr<TDocumentNameTables> fNameTables;
};

constexpr uint16_t kLayerOptionActiveLayerOnly = 0x8000;

// The current drawing, null while no drawing is open.
extern TDrawingRecord* gCurrentDrawing;

// The current document window (1 to 18) and the number of open document
// windows. A window index outside 1 to the number of open windows counts as
// no current window.
extern int16_t gCurrentDocWindowIndex;
extern int16_t gOpenDocWindowCount;

// A current drawing exists and the current window index is valid.
bool HasCurrentDrawingWindow();

// The document's header list (the header node's attached list) and layer list
// (its child list).
ObjectHandle GetDocumentHeaderList(const TDrawingRecord* doc);
ObjectHandle GetDocumentLayerList(const TDrawingRecord* doc);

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
