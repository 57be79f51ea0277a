#include "model/bounds/Bounds3DSeam.h"

#include "model/bounds/Bounds3D.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/bounds/ContainerBounds.h"
#include "model/bounds/PlanarBounds.h"
#include "model/objects/SymbolInstances.h"

namespace {

bool LayerLinkCube(ObjectHandle link, WorldCube& cube) {
  WorldRect r;
  WorldCube c;
  if (!CalcLayerLinkBounds(link, r, c) || c.IsEmpty()) return false;
  cube = c;
  return true;
}

// The 3D bounds code and symbol creation ask the planar quad, the layer-link
// cube and the bounds refresh of this code; they are handed over once, where
// those entries are still unset.
bool InstallServices() {
  TBounds3DServices& s = Bounds3DServices();
  if (!s.getObjectPlanarQuad) s.getObjectPlanarQuad = &GetObjectPlanarQuad;
  if (!s.calcLayerLinkCube) s.calcLayerLinkCube = &LayerLinkCube;
  if (!s.recalcObjectBounds) s.recalcObjectBounds = &RecalcObjectBounds;
  TSymbolInstanceServices& symbols = SymbolInstanceServices();
  if (!symbols.recalcObjectBounds) symbols.recalcObjectBounds = &RecalcObjectBounds;
  return true;
}

}  // namespace

TBounds3DOperations& Bounds3DOperations() {
  static TBounds3DOperations ops{&GetObjectWorldCube, &CalcObject3DBounds, &CalcContainer3DBounds, nullptr};
  static const bool installed = InstallServices();
  (void)installed;
  return ops;
}

bool ObjectWorldCube(ObjectHandle object, WorldCube& cube) {
  auto f = Bounds3DOperations().getObjectWorldCube;
  return f && f(object, cube);
}

void CalcObject3DBoundsOf(ObjectHandle object) {
  if (auto f = Bounds3DOperations().calcObject3DBounds) f(object);
}

void CalcContainer3DBoundsOf(ObjectHandle object) {
  if (auto f = Bounds3DOperations().calcContainer3DBounds) f(object);
}

void EnsureExtrudeGridsOf(ObjectHandle object) {
  if (auto f = Bounds3DOperations().ensureExtrudeGrids) f(object);
}

namespace {
// Hands the services over when the program starts, before the first bounds
// are asked.
const bool gServicesInstalled = (Bounds3DOperations(), true);
}  // namespace
