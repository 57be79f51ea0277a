// The drawing aids the redraw pass shows under the objects, answered from the
// current document: its reference grid with the interactive settings' show
// and print switches, and its page unless the preferences hide it.
#pragma once

#include "drawing/engine/RedrawPass.h"

// The current document's grid: the reference grid of design layers, or the
// sheet layers' own when the active layer is a sheet layer. False without a
// document.
bool GetDocumentDrawingGrid(TDrawingGrid* out);
// The current page in world coordinates. False without a document, and on
// design layers while the preferences hide the page boundary or unified
// view is on.
bool GetShownPageWorldRect(WorldRect* out);

// Fills the redraw pass's grid and page entries, the bounds code's page and
// the preferences the page and the background follow.
void InstallDrawingAidHooks();
