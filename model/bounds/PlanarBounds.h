// Bounds of a planar object measured in its own plane, as a possibly rotated
// rectangle, and the walker callback that unites them over many objects.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

// The object's bounds in its plane. False, with the quad empty, for a null
// handle or an object without its own planar reference; true otherwise (a
// bitmap or picture without an image handler, and a type without 2D bounds,
// leave the quad as the caller passed it). A symbol whose definition's stored
// bounds are not valid, or depend on the instance, has them recomputed first.
bool GetObjectPlanarQuad(ObjectHandle h, WorldQuad& quad);

// A per-object callback of the object walkers.
class TForEachObjectHandler {
 public:
  virtual ~TForEachObjectHandler() = default;
  virtual void Handle(ObjectHandle h) = 0;

  // The walker procedure form: userData is the handler.
  static void Proc(ObjectHandle h, void* userData) {
    if (userData) static_cast<TForEachObjectHandler*>(userData)->Handle(h);
  }
};

// Unites the planar quads of the objects it is given (groups themselves add
// nothing; their members count when the walk enters them).
class TAddPlanarBoundsForEachObjectHandler : public TForEachObjectHandler {
 public:
  TAddPlanarBoundsForEachObjectHandler() { fQuad.SetEmpty(); }
  void Handle(ObjectHandle h) override;
  const WorldQuad& Quad() const { return fQuad; }

 private:
  WorldQuad fQuad;
};
