// Where the drawing view meets the regeneration manager: each document
// window's view gets its manager when the view is made and loses it with
// the view; the view's paint, resize, scroll and zoom run the manager with
// the world-to-screen mapping of the view's visible rectangle.
//
// The manager presents into the view's off-screen image through the window
// pad, whose surface is the view, and asks the view to repaint what it
// showed.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/geometry/WorldGeometry.h"

class CPlanoraView;
struct TDocumentWindowRecord;

// Takes over the view's paint, resize, scroll and zoom entries. Once.
void InstallViewRegeneration();

// Makes the record's manager for its view (replacing one it had) and makes
// it the current manager when the record is the current window.
void AttachRegenerationManager(CPlanoraView& view, TDocumentWindowRecord& record);
// Destroys the record's manager (clearing the globals that point at it).
void DetachRegenerationManager(TDocumentWindowRecord& record);
// Destroys what the view holds for its regeneration; the view calls it as
// it goes, so a manager never outlives its view.
void ReleaseViewRegeneration(const CPlanoraView* view);

// Makes the view's visible rectangle the world-to-screen mapping of the
// current view (zoom, screen origin, drawable area, the drawing's screen
// rectangle and the line-weight pixel widths). A view without a visible
// rectangle first gets one that shows the whole drawing.
void ApplyViewMapping(CPlanoraView& view);
// The world rectangle that shows every object of the drawing with a margin
// of a tenth on each side; 0,0 at the centre of a 400-unit square when the
// drawing is empty.
WorldRect DrawingExtent(const TDocumentWindowRecord& record);
