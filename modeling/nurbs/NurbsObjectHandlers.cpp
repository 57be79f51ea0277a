#include "modeling/nurbs/NurbsObjectHandlers.h"

#include "model/objects/NodeRecord.h"

bool TNurbsCurveHandler::Reset(int16_t) { return true; }
void TNurbsCurveHandler::GetStoredBounds(WorldRect& bounds) { ReadNodeStoredBounds(fObject, bounds); }

// The curve's and the surface's geometry is not built yet: no segments,
// points or faces.
void TNurbsCurveHandler::Get3DSegments(int16_t&, T3DSegmentHandlerFunctions&) {}
void TNurbsCurveHandler::Get3DPoints(int16_t&, T3DPointHandlerFunctions&) {}
bool TNurbsCurveHandler::Get3DFaces(T3DFaceHandlerFunctions&) { return false; }

bool TNurbsSurfaceHandler::Reset(int16_t) { return true; }
void TNurbsSurfaceHandler::GetStoredBounds(WorldRect& bounds) { ReadNodeStoredBounds(fObject, bounds); }
void TNurbsSurfaceHandler::Get3DSegments(int16_t&, T3DSegmentHandlerFunctions&) {}
void TNurbsSurfaceHandler::Get3DPoints(int16_t&, T3DPointHandlerFunctions&) {}
bool TNurbsSurfaceHandler::Get3DFaces(T3DFaceHandlerFunctions&) { return false; }

TGraphicObjectHandler* MakeNurbsCurveHandler(ObjectHandle object) {
  return NewGraphicObjectHandler<TNurbsCurveHandler>(object);
}

TGraphicObjectHandler* MakeNurbsSurfaceHandler(ObjectHandle object) {
  return NewGraphicObjectHandler<TNurbsSurfaceHandler>(object);
}

void InstallNurbsObjectHandlerMakers() {
  HandlerServices().makers[kNurbsCurveNode] = &MakeNurbsCurveHandler;
  HandlerServices().makers[kNurbsSurfaceNode] = &MakeNurbsSurfaceHandler;
}
