// Arithmetic on 16-bit and 32-bit device rectangles, four-corner shapes
// (quads) and 16-bit polygons.
#pragma once

#include "drawing/drawpad/DeviceTransform.h"
#include "drawing/drawpad/PadTypes.h"

#include <array>

void SetRect16(Rect16* r, int16_t left, int16_t top, int16_t right, int16_t bottom);
void OffsetRect16(Rect16* r, int16_t dh, int16_t dv);
// Smallest top and left, largest bottom and right (no emptiness test).
void UnionRect16(const Rect16& a, const Rect16& b, Rect16* out);
void ExtendRectToPoint16(const Rect16& r, Point16 p, Rect16* out);
// Both proper and overlapping with a positive area.
bool RectsIntersect32(const Rect32& a, const Rect32& b);
// The overlap; all zero when they do not intersect.
void IntersectRect32(Rect32* a, const Rect32& b);
void IntersectRect32(const Rect32& a, const Rect32& b, Rect32* out);
// Each coordinate becomes floor(factor * (c - o) + o + 0.5), clamped to 32
// bits; true when nothing was clamped.
bool ScalePoint32(Point32* p, double factor, const Point32* origin);
bool ScaleRect32(Rect32* r, double factor, const Point32* origin);
void PinRect32To16(const Rect32& r, Rect16* out);
void PinPoint32To16(const Point32& p, Point16* out);

// Four corners (h, v): top-left, top-right, bottom-right, bottom-left.
using Quad32 = std::array<Point32, 4>;
Quad32 QuadFromRect32(const Rect32& r);
void QuadBounds32(const Quad32& q, Rect32* out);
bool QuadIsAxisRect(const Quad32& q);

int32_t PolySizeForCount(int32_t n);
// The bounds over the points of 16-bit polygon data; all zero below one point.
Rect16 ComputePolyBounds16(const uint8_t* poly, long size);
int32_t VectorLength16(Point16 p);
double PointDistance16(Point16 a, Point16 b);
uint16_t TruncToU16(double value);
