// Helpers of the area fills (AreaFills.cpp) that the shape drawers share.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

class TDraw2DAreaType;

// Names the object in the log, once per object, for a fill that cannot be
// drawn; the object is left as it is.
void LogUndrawableFill(ObjectHandle object, int32_t fill);
// The shape's plain fill in one colour through the context's fill
// overrides (drawing mode 18 on meanwhile).
void DrawSolidSubstitute(TDraw2DAreaType& drawer, const PadColor& colour);
// The plain fill in the average of the gradient's colours; grey for a
// gradient without colours.
void DrawAverageColorSubstitute(TDraw2DAreaType& drawer, ObjectHandle gradient);
// The share of the area a hatch's lines cover at the current layer's scale
// and zoom, and its two dominant colours; false (all 0) when it is not a
// hatch.
bool EstimateHatchDensity(ObjectHandle hatch, double* density, uint16_t* colorA, uint16_t* colorB);
