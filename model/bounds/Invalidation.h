// Redraw after a change: the entry points the whole program calls once an
// object has changed. They hand the drawn area of the object (or of the
// selection) to the regeneration manager through InvalidateDrawingArea, and
// tell the render pipeline and the palettes that an object changed.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Screen updates of the drawing are on. Plug-ins set it; scripts, the render
// engine bridge and the reading of other documents turn it off around their
// work and restore it afterwards.
extern bool gDrawingUpdatesOn;
// No invalidation at all (on while a parametric object is reset for a state
// sent to it).
extern bool gSuppressInvalidation;
// On while a script runs with its redraw deferred.
extern bool gScriptDefersRedraw;

// Tool id whose changes post no 'Edit' request, and the tool named
// "Plant Tool", which posts none either.
constexpr int16_t kToolIdWithoutEditRequest = -341;

// Services of the subsystems above the object model, installed when they
// start. An entry left null means the subsystem is not present; the
// invalidation then goes on with the answer noted beside it.
struct TInvalidationHooks {
  // Scripts: adds the object's drawn area to the running script's pending
  // redraw rectangle. Null: nothing is added.
  void (*addToScriptRedrawArea)(ObjectHandle object) = nullptr;
  // Container editing: the tile on the current window's edit path. Null: none.
  ObjectHandle (*getEditPathTile)() = nullptr;
  // Fill resources: the screen rectangle of a tile resource (type 108).
  // Null: the tile is invalidated as any other object.
  bool (*getTileScreenRect)(ObjectHandle tile, Rect16* out) = nullptr;
  // Viewports: the viewport's contents need an update. Null: false.
  bool (*viewportNeedsUpdate)(ObjectHandle viewport) = nullptr;
  // Rendering: the current view is in a raster render mode. Null: false.
  bool (*isCurrentRenderModeRaster)() = nullptr;
  // Tool framework: the current tool's id and name (length-prefixed). False,
  // or null, when there is no current tool.
  bool (*getCurrentTool)(int16_t* id, unsigned char name[256]) = nullptr;
};

TInvalidationHooks& InvalidationHooks();

// Marks the object's drawn area for redraw: the whole window for a layer,
// the tile's rectangle while a tile is edited, otherwise the drawn area cut
// to the window. Nothing while invalidation is suppressed or updates are
// off, without a current window and for a null object.
void InvalidateObject(ObjectHandle object);
// Marks the drawn area of the visible selected objects (locked ones skipped
// when flag is 0), grown by 4, for redraw; in a raster render mode the
// rulers are refreshed instead.
void InvalidateSelectionArea(uint8_t flag);
// InvalidateSelectionArea(0), then posts 'Edit'.
void RefreshSelection();
// Tells the render pipeline of the change (the object, or the current
// window without one) while updates are on, and posts 'Edit' unless the
// current tool is one that edits without it.
void NotifyObjectChanged(ObjectHandle object);
