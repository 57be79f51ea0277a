// Drawing single objects and containers in the current drawing pass, and the
// portal interface through which output pads draw what a portal (a layer
// link) shows.
#pragma once

#include "drawing/objects/RedrawContext.h"
#include "model/objects/NodeRecord.h"

// Draws one object of the current pass in the given redraw context (made the
// current context for the call): by default through the object walk
// (LLDrwObject); a pass may install its own drawer.
using TPassObjectDrawer = void (*)(ObjectHandle object, TRedrawContext* context);
extern TPassObjectDrawer gPassObjectDrawer;  // null: LLDrwObject draws it
void DrawObjectInPass(ObjectHandle object, TRedrawContext* context);

// Draws the visible children of a container (kNodeVisible set; end nodes and
// placeholders passed over) in the current pass: a layer link's cache group,
// or the content of a tile.
void DrawLayerLinkCache(ObjectHandle container, TRedrawContext* context);

// A portal: something that draws another part of the drawing into the pass
// (slot 1 of its operations). Answers 0.
class TDrawPortal {
 public:
  virtual ~TDrawPortal() = default;
  virtual int Draw(TRedrawContext* context) = 0;
};
