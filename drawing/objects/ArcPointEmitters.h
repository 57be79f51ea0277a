// Circles, arcs and ovals as points: each emitter describes its shape as an
// ellipse frame and sends the points along the arc to a vertex stream,
// as many as the level (or the stream's segmentation) asks for.
//
// Angles are in degrees. A point of the frame at angle a is
//   centre + cosine radius cos a * cosine axis + sine radius sin a * sine axis;
// for circles, ovals and arc curves the cosine axis points along y and the
// sine axis along x, so angles run clockwise from the top of the circle.
#pragma once

#include "drawing/curves/Curves.h"
#include "drawing/curves/Segmentation.h"

#include <cstdint>

struct TEllipseFrame {
  double cosineRadius = 0;
  double sineRadius = 0;
  WorldPt centre{0, 0};
  TVertexStream* stream = nullptr;
  int16_t closeKind = 0;   // above 0: a partial arc is closed to the centre (a pie)
  WorldPt sineAxis{1, 0};
  WorldPt cosineAxis{0, 1};
  bool direct = false;     // the finer interior points go to the current pad's open path
};

// Sine and cosine of an angle in degrees, exact at multiples of 90.
double SinDegrees(double degrees);
double CosDegrees(double degrees);

// The core: the start point when includeEnds is set or the sweep is a
// whole turn, the interior points at the level (levels below 3 take the
// stream segmentation's), then with includeEnds the end point and, for a
// partial pie, the centre.
void SegmentEllipticalArc(const TEllipseFrame& frame, double start, double sweep, int16_t level, bool includeEnds);

// corners: the second neighbour B, the corner C, the first neighbour A.
void SegmentParallelogramArc(const WorldPt corners[3], double start, double sweep, int16_t closeKind,
                             TVertexStream& stream, int16_t level, bool includeEnds, bool direct);
void SegmentCircleArc(const WorldPt& centre, double radius, double start, double sweep, int16_t closeKind,
                      TVertexStream& stream, int16_t level, bool includeEnds, bool direct);
// The arc's clockwise start angle and sweep.
void SegmentArcCurve(const TArcCurve& arc, int16_t closeKind, TVertexStream& stream, int16_t level,
                     bool includeEnds, bool direct);
// The oval inscribed in the rectangle; an empty rectangle gives the origin.
void SegmentRectOvalArc(const WorldRect& rect, double start, double sweep, int16_t closeKind, TVertexStream& stream,
                        int16_t level, bool includeEnds, bool direct);
// The arc's start point, fSegmentsPerCurve - 1 points at equal angles
// counter-clockwise, and its end point.
void SegmentArcUniform(const TArcCurve& arc, TVertexStream& stream);
