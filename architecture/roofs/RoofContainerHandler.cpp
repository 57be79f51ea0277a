#include "architecture/roofs/RoofContainerHandler.h"

#include "model/objects/NodeRecord.h"

bool TRoofContainerHandler::Reset(int16_t) { return true; }

void TRoofContainerHandler::GetStoredBounds(WorldRect& bounds) { ReadNodeStoredBounds(fObject, bounds); }

// The roof's plan and body are not built yet: nothing is drawn, no segments,
// points or faces.
void TRoofContainerHandler::DrawPlan() {}
void TRoofContainerHandler::Get3DSegments(int16_t&, T3DSegmentHandlerFunctions&) {}
void TRoofContainerHandler::Get3DPoints(int16_t&, T3DPointHandlerFunctions&) {}
bool TRoofContainerHandler::Get3DFaces(T3DFaceHandlerFunctions&) { return false; }

TGraphicObjectHandler* MakeRoofContainerHandler(ObjectHandle object) {
  return NewGraphicObjectHandler<TRoofContainerHandler>(object);
}

void InstallRoofContainerHandlerMaker() { HandlerServices().makers[kRoofNode] = &MakeRoofContainerHandler; }
