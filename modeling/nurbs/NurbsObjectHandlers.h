// The object handlers of NURBS curves (node type 111) and NURBS surfaces
// (113), at their least: the handler factory makes them, they answer the
// object's stored bounds, and their conversion of a record read from a file
// is the default one (the byte-order swap of the current layout, whose
// fields the node swapping knows, when the file asks for it). Drawing, the
// 3D output and editing come with the NURBS objects.
#pragma once

#include "model/handlers/GraphicObjectHandler.h"

class TNurbsCurveHandler : public TGraphic3DObjectHandler {
 public:
  explicit TNurbsCurveHandler(ObjectHandle object) : TGraphicObjectHandler(object), TGraphic3DObjectHandler(object) {}
  bool Reset(int16_t reason) override;
  void GetStoredBounds(WorldRect& bounds) override;
  void Get3DSegments(int16_t& status, T3DSegmentHandlerFunctions& consumer) override;
  void Get3DPoints(int16_t& status, T3DPointHandlerFunctions& consumer) override;
  bool Get3DFaces(T3DFaceHandlerFunctions& consumer) override;
};

class TNurbsSurfaceHandler : public TGraphic3DObjectHandler {
 public:
  explicit TNurbsSurfaceHandler(ObjectHandle object)
      : TGraphicObjectHandler(object), TGraphic3DObjectHandler(object) {}
  bool Reset(int16_t reason) override;
  void GetStoredBounds(WorldRect& bounds) override;
  void Get3DSegments(int16_t& status, T3DSegmentHandlerFunctions& consumer) override;
  void Get3DPoints(int16_t& status, T3DPointHandlerFunctions& consumer) override;
  bool Get3DFaces(T3DFaceHandlerFunctions& consumer) override;
};

// The factory's makers of the two handlers, and their installation at
// start-up.
TGraphicObjectHandler* MakeNurbsCurveHandler(ObjectHandle object);
TGraphicObjectHandler* MakeNurbsSurfaceHandler(ObjectHandle object);
void InstallNurbsObjectHandlerMakers();
