// Conversions between screen pixels, points (72 to the inch) and world
// lengths (millimetre-based), at the zoom and resolution of the current
// drawing, the active layer's scale and the document's unit factor.
#pragma once

#include <cstdint>

// The world length that a number of screen pixels covers:
// pixels / (zoom x pixels per inch) x (layer scale x unit factor x 25.4).
// Without a current drawing, or before its zoom and resolution are set, the
// answer is 0.
double PixelsToWorldLength(int16_t pixels);
void PixelsToWorldLengthInto(int16_t pixels, double& out);

// A world length in points, and back. Without a current drawing the layer
// scale counts as 1.
double WorldLengthToPoints(double length);
double PointsToWorldLength(double points);

// Stores the zoom, the second resolution as screen pixels per inch and the
// view's screen rectangle (four values, in the order given) into the current
// drawing; nothing without one. screenRect may be null to keep the rectangle.
void SetZoomAndScreenRect(int16_t resolution1, int16_t resolution2, double zoom, const int16_t* screenRect);
