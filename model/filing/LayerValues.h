// Accessors of a layer's values that much of the program reads: its
// elevation, its drawing mode and the mode's percentage (layer node fields
// 504, 226 and 620). Non-layers and unreadable fields answer 0.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

constexpr long kLayerValueElevationOffset = 504;
constexpr long kLayerValueDrawingModeOffset = 226;
constexpr long kLayerValuePercentageOffset = 620;

double GetLayerElevation(ObjectHandle layer);
// Stores the elevation; false for a non-layer or a non-finite value.
bool SetLayerElevation(ObjectHandle layer, double elevation);
int16_t GetLayerDrawingMode(ObjectHandle layer);
double GetLayerPercentage(ObjectHandle layer);
