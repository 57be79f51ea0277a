// The object handler of round walls (node type 89), at its least: the
// handler factory makes it for a round wall, it answers the wall's stored
// bounds, and its conversion of a record read from a file is the default one
// (the byte-order swap of the current layout when the file asks for it). The
// wall's geometry, drawing, 3D output and editing come with the walls'
// subsystem.
#pragma once

#include "model/handlers/HandlerClassTree.h"

class TRoundWallHandler : public THybridContainerObjectHandler, public TGraphic3DObjectHandler {
 public:
  explicit TRoundWallHandler(ObjectHandle object)
      : TGraphicObjectHandler(object), THybridContainerObjectHandler(object), TGraphic3DObjectHandler(object) {}
  bool Reset(int16_t reason) override;
  void GetStoredBounds(WorldRect& bounds) override;
  void Get3DSegments(int16_t& status, T3DSegmentHandlerFunctions& consumer) override;
  void Get3DPoints(int16_t& status, T3DPointHandlerFunctions& consumer) override;
  bool Get3DFaces(T3DFaceHandlerFunctions& consumer) override;
};

// The factory's maker of round wall handlers, and its installation at
// start-up.
TGraphicObjectHandler* MakeRoundWallHandler(ObjectHandle object);
void InstallRoundWallHandlerMaker();
