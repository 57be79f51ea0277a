// Pixel measures of the current view that code outside the drawing engine
// asks for: the pixel width of each line-weight code at the current zoom,
// the size of a selection handle, and the view-plane extent of a 3D box.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/geometry/WorldGeometry.h"

#include <cstdint>

// Pixel widths of the current view, one per line-weight code (0..255);
// entry 255 is the width used for containers and 3D kinds. The drawing
// engine refills it whenever the zoom changes; until then every code is one
// pixel wide.
constexpr int kLineWeightPixelTableSize = 256;
extern int16_t LineWeightPixelTable[kLineWeightPixelTableSize];
void SetLineWeightPixelTable(const int16_t widths[kLineWeightPixelTableSize]);
// Every entry one pixel.
void ResetLineWeightPixelTable();

// The size of a selection handle in pixels (vertical, horizontal): the
// width and height of the handle rectangle about its point
// (GetSelectionHandleTemplate).
void GetSelectionHandleSize(Point16& out);

// The cube's extent in the current view's projection (gCurrentViewSettings);
// an empty cube gives the empty rectangle.
WorldRect ProjectWorldCubeToViewRect(const WorldCube& cube);
