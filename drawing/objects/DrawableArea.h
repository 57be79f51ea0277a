// The world area that the current redraw maps onto 16-bit screen
// coordinates at the current zoom, the world clip rectangle beside it, and
// the call that recomputes both from the current view state.
//
// Inline only, so that the object model's walks can save, restore and reset
// them without linking the drawing code. The redraw context installs the
// recomputation when it starts; until then a reset leaves both as they are.
#pragma once

#include "model/geometry/WorldGeometry.h"

inline WorldRect gDrawableWorldRect;
inline WorldRect gClipWorldRect;

// Whether shapes are classified against the drawable area before they are
// drawn (on normally). Off, every shape counts as lying inside it.
inline bool gViewClippingOn = true;

// Recomputes gDrawableWorldRect and gClipWorldRect for the current layer.
inline void (*gResetDrawingClipHook)() = nullptr;

inline void ResetDrawingClip() {
  if (gResetDrawingClipHook) gResetDrawingClipHook();
}
