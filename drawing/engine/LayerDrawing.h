// Object lists and layers: the layer loop of a redraw pass draws each layer
// through DrawOneLayer, which walks its objects with DrawTDList and hands
// each shown object to LLDrwObject.
#pragma once

#include "drawing/drawpad/PadTypes.h"

class TDrawPad;
#include "model/objects/NodeRecord.h"

// The clip of the list being drawn: a rectangle and whether it is set.
extern Rect16 gListClip;
extern bool gListClipSet;

// Draws an object list from its first object to the end node, while drawing
// mode 11 (the objects of a pass) is set; objects that are not shown are
// passed over.
void DrawTDList(ObjectHandle first, const Rect16* clip);
// Draws one layer's objects into the screen rectangle (grown by a pixel).
void DrawOneLayer(ObjectHandle layer, const Rect16& r);
// Calls DrawOneLayer for every visible layer of the current drawing, in
// list order.
void DrawVisibleLayers(const Rect16& r);

// Draws every visible layer of the current drawing into a pad that a
// plug-in hands over (its port): the rectangle's top-left corner at the
// pad's origin, erased in the canvas colour (black with `blackBackground`)
// first. gDrawPad and the redraw context are put back afterwards. False,
// drawing nothing, without a pad, a drawing or an area.
bool DrawDrawingIntoPort(TDrawPad* pad, const Rect16& r, bool blackBackground);
