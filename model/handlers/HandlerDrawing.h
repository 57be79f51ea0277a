// The drawing engine's services to the object handlers: the selection
// handles around a handler's stored bounds and the wire frame of a 3D
// handler. They are what HandlerServices() offers unless something else is
// installed.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "drawing/objects/ShapeDrawers.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

class TGraphic3DObjectHandler;

// The handles of the rectangle (RectSelectionHandles): drawn, or with
// `hitTest` tested against `where`; `part` receives the index of the handle
// hit (1 to 8, 0 for none). `cursor` is left as it is: the handle's cursor is
// the tools' choice.
bool PlaceHandlerSelectionHandles(const WorldRect& bounds, bool hitTest, Point16 where, int16_t* part,
                                  int16_t* cursor);

// The wire frame of one 3D handler: its own segments, projected into the
// current view, with the object's pen; objects it hands out whole are not
// its part.
class TDraw3DGraphicObjectWireFrame : public TDraw3DWireframeType {
 public:
  explicit TDraw3DGraphicObjectWireFrame(TGraphic3DObjectHandler& handler);
  void DrawBitmapFrame() override;

 private:
  TGraphic3DObjectHandler& fHandler;
};

// A draw-pad polygon kept between calls (the screen feedback of the 3D
// modelling tools); the holder kills it when it goes.
struct TScreenPolyHolder {
  TScreenPolyHolder() = default;
  TScreenPolyHolder(const TScreenPolyHolder&) = delete;
  TScreenPolyHolder& operator=(const TScreenPolyHolder&) = delete;
  ~TScreenPolyHolder();
  PolyHandle poly = nullptr;
  class TDrawPad* pad = nullptr;  // the pad that made it
};

// Replaces the polygon held by one through the three screen points (and
// back to the first) and fills it on the current pad.
void DrawFilledScreenTriangle(TScreenPolyHolder& holder, Point16 a, Point16 b, Point16 c);

// Draws the handler's segments, projected into the current view, on the
// current pad, through its wire-frame unit.
void DrawHandlerWireFrame(TGraphic3DObjectHandler& handler);

// The draw of every 3D handler: the wire frame (through the handler
// services), then the objects its segments hand out whole, each through its
// own drawing. Answers the status of the second pass.
int16_t DrawGraphic3DObject(TGraphic3DObjectHandler& handler);
