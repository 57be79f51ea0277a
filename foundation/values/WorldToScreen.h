// Conversion of world coordinates (doubles) into the 16-bit pixel
// coordinates of the current view, with the tests of whether a point or a
// segment lies in the part of the world that can be drawn at the current zoom.
//
// The mapping is read from the current layer's view record
// (gCurrentLayerViewRecord): after the layer scale come the zoom Z (screen
// pixels per world unit) and the screen origin OH, OV. A world point maps to
// h = Z x + OH, v = OV - Z y; the vertical axis is inverted.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/geometry/WorldGeometry.h"

#include <cstdint>

// When above 0, converted coordinates are clamped to [1 - limit, limit]
// (printing sets it while it rasterises page tiles); 0 or below: no clamp
// beyond the 16-bit range.
extern int16_t gScreenCoordLimit;

// When 1, world points are given the current window's plan rotation before
// they are converted. The checked conversions clear it while they run, so that
// a conversion nested inside them does not rotate a second time.
extern int32_t gPlanRotationPending;

// The screen value of one coordinate, rounded half away from zero (with a
// bias of 0.5000000001, so values a hair below a half still round away) and
// clamped to the 16-bit range and to gScreenCoordLimit. A value that is not a
// number gives 0.
int16_t WorldXToScreen(double x);
int16_t WorldYToScreen(double y);

// A world length in pixels of the current mapping, rounded and clamped as
// the coordinates are.
int16_t WorldToClampedShort(double length);

// Converts a point; rotated first when gPlanRotationPending is 1.
void WorldToScreenPoint(const WorldPt& p, Point16& out);

// Converts the point when it lies in gDrawableWorldRect (edges included);
// else out = (0, 0) and false.
bool WorldToScreenPointChecked(const WorldPt& p, Point16& out);

// Converts a segment, clipped to gDrawableWorldRect: true with the screen
// points of the part inside; false, and both outputs (0, 0), when the segment
// misses the rectangle or has a coordinate that is not finite.
bool WorldSegmentToScreenChecked(const WorldPt& a, const WorldPt& b, Point16& outA, Point16& outB);

// The world rectangle whose points map into the 16-bit screen range under the
// current mapping; empty while the zoom is not a positive number.
WorldRect DrawableWorldRectForCurrentMapping();
