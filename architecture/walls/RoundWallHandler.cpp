#include "architecture/walls/RoundWallHandler.h"

#include "model/objects/NodeRecord.h"

bool TRoundWallHandler::Reset(int16_t) { return true; }

void TRoundWallHandler::GetStoredBounds(WorldRect& bounds) { ReadNodeStoredBounds(fObject, bounds); }

// The wall's body is not built yet: no segments, points or faces.
void TRoundWallHandler::Get3DSegments(int16_t&, T3DSegmentHandlerFunctions&) {}
void TRoundWallHandler::Get3DPoints(int16_t&, T3DPointHandlerFunctions&) {}
bool TRoundWallHandler::Get3DFaces(T3DFaceHandlerFunctions&) { return false; }

TGraphicObjectHandler* MakeRoundWallHandler(ObjectHandle object) {
  return NewGraphicObjectHandler<TRoundWallHandler>(object);
}

void InstallRoundWallHandlerMaker() { HandlerServices().makers[kRoundWallNode] = &MakeRoundWallHandler; }
