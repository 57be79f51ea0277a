// The object handler of roofs (node type 83), at its least: the handler
// factory makes it for a roof, it answers the roof's stored bounds, and its
// conversion of a record read from a file is the default one (the byte-order
// swap of the current layout when the file asks for it). The roof's plan
// drawing, its 3D body and the editing of its edges come with the roofs.
#pragma once

#include "model/handlers/HandlerClassTree.h"

class TRoofContainerHandler : public THybridObjectHandler {
 public:
  explicit TRoofContainerHandler(ObjectHandle object)
      : TGraphicObjectHandler(object), THybridObjectHandler(object) {}
  bool Reset(int16_t reason) override;
  void GetStoredBounds(WorldRect& bounds) override;
  void DrawPlan() override;
  void Get3DSegments(int16_t& status, T3DSegmentHandlerFunctions& consumer) override;
  void Get3DPoints(int16_t& status, T3DPointHandlerFunctions& consumer) override;
  bool Get3DFaces(T3DFaceHandlerFunctions& consumer) override;
};

// The factory's maker of roof handlers, and its installation at start-up.
TGraphicObjectHandler* MakeRoofContainerHandler(ObjectHandle object);
void InstallRoofContainerHandlerMaker();
