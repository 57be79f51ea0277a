#include "model/filing/LayerValues.h"

#include <cmath>

double GetLayerElevation(ObjectHandle layer) {
  double e = 0;
  if (GetNodeType(layer) != kLayerNode || !ReadNodeField(layer, kLayerValueElevationOffset, &e) || !std::isfinite(e))
    return 0;
  return e;
}

bool SetLayerElevation(ObjectHandle layer, double elevation) {
  if (GetNodeType(layer) != kLayerNode || !std::isfinite(elevation)) return false;
  return WriteNodeField(layer, kLayerValueElevationOffset, elevation);
}

int16_t GetLayerDrawingMode(ObjectHandle layer) {
  int16_t mode = 0;
  if (GetNodeType(layer) != kLayerNode || !ReadNodeField(layer, kLayerValueDrawingModeOffset, &mode)) return 0;
  return mode;
}

double GetLayerPercentage(ObjectHandle layer) {
  double p = 0;
  if (GetNodeType(layer) != kLayerNode || !ReadNodeField(layer, kLayerValuePercentageOffset, &p) || !std::isfinite(p))
    return 0;
  return p;
}
