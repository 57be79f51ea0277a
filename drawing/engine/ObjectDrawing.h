// Low-level object drawing: LLDrwObject draws one object of the drawing on
// gDrawPad. Every walk over the object tree ends here. It decides whether
// the object is drawn at all (filters, class visibility, bounds against the
// area being redrawn), sets up the per-object state (clip, sketch seed) and
// dispatches on the node type.
//
// The per-type drawers are, for now, the least ones that show the drawing
// (LeastObjectDrawers.cpp): rectangles, ovals and rounded rectangles through
// their handlers, polygons, polylines and lines through the polygon framing
// and filling, in the objects' colours; containers walk their children. The
// full object drawing replaces them.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Draws the object, clipped to `clip` when given. True when its type drew
// (or a handler drew it); false when it was filtered out, culled, or its
// type draws nothing.
bool LLDrwObject(ObjectHandle object, const Rect16* clip);

// Called after each drawn object: lets the current window's manager show
// what is drawn so far while the pass draws to the document window.
void AfterObjectDrawn();

// Switches of the object walk.
extern uint8_t gBoundsCullingOn;   // cull objects by their screen bounds
extern uint8_t gCullWithMargin;    // set for the time of each LLDrwObject
extern uint8_t gInObjectDraw;      // set around the per-type dispatch
extern uint8_t gLayerLinkSeen;     // a layer link was met (drawn or culled)
extern int16_t gCurrentViewProjection;  // 6 top/plan, 1 perspective
// The redraw context draws to the document window (progressive refresh
// runs after each object).
extern bool gDrawingToDocumentWindow;

// Services of subsystems above the drawing engine; a null entry is the
// answer noted beside it.
struct TObjectDrawingHooks {
  bool (*isObjectInWindowFilter)(ObjectHandle object) = nullptr;   // null: true
  bool (*passesWindowDrawFilter)(ObjectHandle object) = nullptr;   // null: true
  bool (*isObjectVisibleAtCurrentScale)(ObjectHandle object) = nullptr;  // null: true
  bool (*hasSketchStyle)(ObjectHandle object) = nullptr;           // null: no sketch
  void (*drawObjectSketched)(ObjectHandle object) = nullptr;       // null: drawn normally
  // The per-type drawer; null: the least drawers. Answers whether it drew.
  bool (*drawObjectOfType)(ObjectHandle object, int type, const Rect16* clip) = nullptr;
};
TObjectDrawingHooks& ObjectDrawingHooks();

// Whether drawing mode 34 (the layer loop's pre-pass) lets the type
// through.
bool IsTypeDrawnInPrePass(int type);

// Draws a child of a list or container: objects of a greyed class are drawn
// grey (unless the redraw context refuses it).
bool DrawListObject(ObjectHandle object, const Rect16* clip);

// The least drawers (LeastObjectDrawers.cpp): the drawing of one object by
// its type; false when the type draws nothing.
bool DrawObjectOfTypeLeast(ObjectHandle object, int type, const Rect16* clip);
// The pad colour of a colour index of the program's palette (0 the
// background, 255 the foreground; 256 white and 257 black in the extended
// palette mode).
PadColor ColorOfIndex(uint16_t index);
