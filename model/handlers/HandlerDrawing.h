// The drawing engine's services to the object handlers: the selection
// handles around a handler's stored bounds and the wire frame of a 3D
// handler. They are what HandlerServices() offers unless something else is
// installed.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/geometry/WorldGeometry.h"

#include <cstdint>

class TGraphic3DObjectHandler;

// The handles of the rectangle (RectSelectionHandles): drawn, or with
// `hitTest` tested against `where`; `part` receives the index of the handle
// hit (1 to 8, 0 for none). `cursor` is left as it is: the handle's cursor is
// the tools' choice.
bool PlaceHandlerSelectionHandles(const WorldRect& bounds, bool hitTest, Point16 where, int16_t* part,
                                  int16_t* cursor);

// Draws the handler's segments, projected into the current view, on the
// current pad. Like every framed shape a wire frame needs a line style and a
// line weight (the object's effective ones); in render mode 18 it is drawn
// without that test. Objects handed out whole are left to the handler's Draw.
void DrawHandlerWireFrame(TGraphic3DObjectHandler& handler);
