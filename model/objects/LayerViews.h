// A layer's view state made the drawing state, and the services of other
// subsystems that the layer code calls.
//
// Each layer keeps a scale record (110 bytes, the layer scale first) and view
// settings (148 bytes). Making a layer's view state current copies both into
// the drawing state and recomputes the document's page scale factor:
//   144 / (zoom x screen pixels per inch) x unit factor x layer scale x 25.4
// with the layer scale taken from the current scale record.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

// Calls into subsystems above the object model. A null entry means the
// subsystem is not present; the answer used then is noted beside it.
struct TLayerServiceHooks {
  // Plug-in interface, program variable 90: sheet layers keep page setups of
  // their own.
  bool (*separateSheetLayerPageSetups)() = nullptr;  // null: off
  // References: whether the active sheet layer's view may be loaded.
  bool (*canLoadSheetLayerView)() = nullptr;  // null: it may
  // Tool settings: sets the zoom and recomputes the drawing globals (mode 3
  // after a sheet layer's page changed). Null: the zoom is stored in the
  // drawing record and the page scale factor recomputed.
  void (*setZoomFactorAndUpdateDrawingGlobals)(double zoom, int mode) = nullptr;
  // References: whether a plug-in object is a design-layer viewport.
  bool (*isDesignLayerViewport)(ObjectHandle object) = nullptr;  // null: false
  // Viewports: deletes a design-layer viewport's cache group, without undo.
  void (*deleteDLViewportCache)(ObjectHandle viewport) = nullptr;  // null: nothing
};

TLayerServiceHooks& LayerServiceHooks();

// Recomputes the current drawing's page scale factor from its zoom and
// resolution, the unit factor and the current layer scale. Left as it is
// without a current drawing, or when zoom x resolution is not a positive
// finite number.
void RecomputePageScaleFactor();

// Copies the layer's scale record and view settings into the current ones
// (a part the layer does not hold is left as it is), recomputes the page
// scale factor and, with `apply`, applies the view settings to the window.
// Nothing for anything that is not a layer.
void LoadLayerViewState(ObjectHandle layer, bool apply);
void LoadActiveLayerViewState(bool apply);

// Brings the current scale record and view settings up to date from the
// active layer, recomputes the page scale factor and, with `apply`, applies
// the settings. For a sheet layer the references subsystem's check is asked
// first when the current view is not top/plan or its matrix is not the
// identity; when it refuses nothing happens.
void RefreshActiveLayerViewState(bool apply);
