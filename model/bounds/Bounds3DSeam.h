// The 3D bounds operations that the bounds calculator calls, reached through
// one table so that the calculator does not depend on where they are built.
// The entries start as the 3D bounds code's own operations (Bounds3D.h); the
// first use of the table also hands that code, and symbol creation, the
// planar quad, the layer-link cube and the bounds refresh of this code.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

struct TBounds3DOperations {
  // The object's 3D extent in model coordinates; planar objects unite their
  // points into what the caller passed. True when a cube was produced.
  bool (*getObjectWorldCube)(ObjectHandle object, WorldCube& cube) = nullptr;
  // Recomputes and stores the object's 2D bounds for the current view.
  void (*calcObject3DBounds)(ObjectHandle object) = nullptr;
  // Recomputes and stores the local 3D cube of the types that keep one.
  void (*calcContainer3DBounds)(ObjectHandle object) = nullptr;
  // Rebuilds the profile grids of an extrude or sweep when they are missing.
  void (*ensureExtrudeGrids)(ObjectHandle object) = nullptr;
};

TBounds3DOperations& Bounds3DOperations();

// Each calls its entry; a null entry does nothing and answers false.
bool ObjectWorldCube(ObjectHandle object, WorldCube& cube);
void CalcObject3DBoundsOf(ObjectHandle object);
void CalcContainer3DBoundsOf(ObjectHandle object);
void EnsureExtrudeGridsOf(ObjectHandle object);
