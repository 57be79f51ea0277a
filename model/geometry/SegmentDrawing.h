// Drawing segments given in view coordinates on the current draw pad: 3D
// segments projected into a view and clipped, and the segment consumers that
// the segment walkers and handlers are given to draw what they produce.
//
// Every drawn segment ends in one of three ways, chosen in this order:
//  1. a pad that takes world coordinates gets the world segment (world
//     move-to and line-to), where a caller allows it;
//  2. a redraw context that supplies its own dashes (both own-dash modes on)
//     gets the segment in screen pixels as a dashed line (line style 2,
//     weight 1, not following the zoom, frame option 1, not fixed-scale);
//  3. otherwise the world segment drawer draws it, with the plan rotation
//     switched off for the call, since projected segments are already in the
//     view plane.
// Without a redraw context or pad nothing is drawn.
#pragma once

#include "drawing/engine/ViewSettingsRecord.h"
#include "model/geometry/ViewProjection.h"
#include "model/geometry/WorldGeometry.h"

// Clips the segment to the box of +-1e100 (cutting away what lies beyond
// unset coordinates), projects it with the current view and draws it through
// ways 2 or 3 (never a world pad). False when nothing was visible or drawn.
bool DrawSegment3DClipped(const WorldPt3& p, const WorldPt3& q);

// Projects the segment with the view (the current one without it) and, when
// some of it is visible and it reaches the screen range, draws it through
// ways 1 to 3. True when it was drawn.
bool DrawSegment3DInView(const WorldPt3& p, const WorldPt3& q, const ViewSettingsRecord& view);
bool DrawSegment3DInView(const WorldPt3& p, const WorldPt3& q);

// Projects the segment with the view (the current one without it) and draws
// what is visible through ways 1 to 3, converting each end to screen pixels
// for way 2 without a range test. Always false.
bool DrawProjectedSegment(const WorldPt3& p, const WorldPt3& q, const ViewSettingsRecord& view);
bool DrawProjectedSegment(const WorldPt3& p, const WorldPt3& q);

// Segment consumers (Segment2DConsumer and the 3D form ProjectSegmentCallback
// has); each answers false, so it never stops a walk, and ignores its user
// data.
//
// A 2D segment in the view plane: collected for the sketch style while sketch
// collection is on (flags 1, 1), else drawn through way 1, or converted to
// screen pixels and drawn through ways 2 or 3.
bool DrawSegment2DCallback(const WorldPt& a, const WorldPt& b, void* userData);
// A 3D segment in view coordinates: projected with the current view; when it
// is visible and reaches the screen range, handled as DrawSegment2DCallback
// handles its projection.
bool DrawSegment3DCallback(const WorldPt3& p, const WorldPt3& q, void* userData);
// A 2D segment converted to screen pixels and drawn through way 2, or with
// the pad's MoveTo and LineTo in pixels.
bool DrawScreenSegmentCallback(const WorldPt& a, const WorldPt& b, void* userData);
