#include "drawing/printing/SymbolScaling.h"

#include "model/objects/ObjectModelHooks.h"

#include <cmath>

bool GetSymbolInstanceScaling(ObjectHandle instance, ObjectHandle* definition, SymbolScaling* scaling) {
  if (definition) *definition = nullptr;
  if (scaling) *scaling = SymbolScaling();
  int32_t ref = 0;
  if (GetNodeType(instance) != kSymbolNode || !ReadNodeField(instance, kSymbolDefRefOffset, &ref)) return false;
  auto lookUp = ObjectModelHooks().refNumberToHandle;
  ObjectHandle def = lookUp && ref > 0 ? lookUp(ref) : nullptr;
  if (GetNodeType(def) != kSymbolDefNode) return false;
  if (definition) *definition = def;
  double f[3] = {1, 1, 1};
  if (ReadNodeField(instance, kSymbolScaleXOffset, &f))
    for (double& v : f)
      if (!std::isfinite(v)) v = 1;
  bool scaled = false;
  for (double v : f) scaled = scaled || std::fabs(v - 1) > 1e-6;
  if (scaling) {
    for (int i = 0; i < 3; ++i) scaling->factors[i] = f[i];
    const bool uniform = std::fabs(f[0] - f[1]) <= 1e-6 && std::fabs(f[0] - f[2]) <= 1e-6;
    scaling->mode = !scaled ? kSymbolNotScaled : uniform ? kSymbolScaledUniformly : kSymbolScaledPerAxis;
  }
  return scaled;
}

bool GetSymbolPlacement(ObjectHandle instance, TransformMatrix& out) {
  out = TransformMatrix();
  if (GetNodeType(instance) != kSymbolNode) return false;
  TransformMatrix m;
  if (!ReadNodeField(instance, kSymbolTransformOffset, &m.m)) return false;
  out = m;
  return true;
}
