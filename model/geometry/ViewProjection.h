// Projection of 3D segments given in view coordinates into the 2D plane of a
// view, with clipping at the near plane of a perspective view and at the
// view's rectangle, and the clipping steps they are made of.
#pragma once

#include "drawing/engine/ViewSettingsRecord.h"
#include "model/geometry/WorldGeometry.h"

// Projects the segment p-q into the view plane; true when some part of it is
// visible, the outs then hold the projected (and clipped) ends. Orthogonal
// views take x and y; perspective views cut the segment at the near plane,
// project it and clip it to the view rectangle; the other kinds project each
// end.
bool ProjectSegmentToView(const WorldPt3& p, const WorldPt3& q, WorldPt& outP, WorldPt& outQ,
                          const ViewSettingsRecord& view);
// The same with the current window's view.
bool ProjectSegmentToCurrentView(const WorldPt3& p, const WorldPt3& q, WorldPt& outP, WorldPt& outQ);

// Clips the segment p-q to a box, in place; false when nothing is left.
bool ClipSegmentToCube(WorldPt3& p, WorldPt3& q, const WorldCube& box);
// Clips the segment p-q to a rectangle, in place; false when nothing is left
// or the segment lies along an edge. An empty rectangle clips against the
// point (0, 0).
bool ClipSegmentToRect(WorldPt& p, WorldPt& q, const WorldRect& rect);

// Moves `moved` along the segment from `anchor` onto the plane (line) where
// the named coordinate is c; false, leaving it, when both points have the same
// coordinate there.
bool ClipSegmentEndAtX(double c, const WorldPt3& anchor, WorldPt3& moved);
bool ClipSegmentEndAtY(double c, const WorldPt3& anchor, WorldPt3& moved);
bool ClipSegmentEndAtZ(double c, const WorldPt3& anchor, WorldPt3& moved);
bool ClipSegmentEnd2DAtX(double c, const WorldPt& anchor, WorldPt& moved);
bool ClipSegmentEnd2DAtY(double c, const WorldPt& anchor, WorldPt& moved);
// The same on points given as three doubles (x, y, z); axis 1 x, 2 y, 3 z.
// False for any other axis.
bool ClipSegmentEndAtAxis(int16_t axis, double value, const double anchor[3], double moved[3]);

// A consumer of 2D segments: answers true to stop the walk that feeds it.
using Segment2DConsumer = bool (*)(const WorldPt& a, const WorldPt& b, void* userData);

// What ProjectSegmentCallback forwards the projected segments to.
struct TProjectSegmentForward {
  Segment2DConsumer consumer = nullptr;
  void* userData = nullptr;
};

// A consumer of 3D segments that projects each with the current view and hands
// the visible ones to the forwarded 2D consumer (forward is a
// TProjectSegmentForward). Answers the consumer's answer, or false when
// nothing was visible.
bool ProjectSegmentCallback(const WorldPt3& p, const WorldPt3& q, void* forward);
