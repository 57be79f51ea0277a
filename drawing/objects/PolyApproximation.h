// Polygon approximations of curved shapes: a polyline's curves, an arc and
// an oval cut into points by a segmentation, and the device polygons that
// the drawers frame and fill, clipped to the drawable part of the world
// when the shape reaches beyond it.
#pragma once

#include "drawing/curves/ArcGeometry.h"
#include "drawing/curves/Segmentation.h"
#include "drawing/drawpad/PadTypes.h"
#include "model/drawing/PolygonFilling.h"
#include "model/objects/NodeRecord.h"

#include <vector>

struct TPolyApproxList {
  std::vector<WorldPt> points;
  // visible[i]: the edge from point i to the next one is framed.
  std::vector<bool> visible;
  // The outline runs on from the last point back to the first.
  bool closed = false;

  bool IsEmpty() const { return points.size() < 2; }
  void Clear() { *this = TPolyApproxList(); }
  void Add(const WorldPt& p, bool edgeVisible);
};

// A polyline node's outline: every curve cut by the segmentation, each edge
// visible as its vertex's edge is. False (and an empty list) for anything
// else.
bool BuildPolylineApproxList(ObjectHandle polyline, TSegmentation& segmentation, TPolyApproxList* out);
// An arc: its points from start to end; closed through the centre (the two
// radii not framed) when it is filled.
bool BuildArcApproxList(const ArcGeometry& arc, TSegmentation& segmentation, bool filled, TPolyApproxList* out);
// The oval inscribed in the rectangle, closed.
bool BuildOvalApproxList(const WorldRect& rect, TSegmentation& segmentation, TPolyApproxList* out);
// The vertices of a polygon node (types 5 and 8), closed when its closed
// flag is set.
bool BuildPolygonApproxList(ObjectHandle polygon, TPolyApproxList* out);

// A device form of an approximation: the fill polygon and the frame polygon
// with its visible runs (empty runs: the whole frame polygon is framed).
struct TDevicePoly {
  TKVPoly fill;
  TKVPoly frame;
  std::vector<TPolyRun> runs;
  bool IsEmpty() const { return fill.Count() < 2 && frame.Count() < 2; }
};

// Maps the approximation onto the device; with `clip`, clipped to the
// drawable world rectangle first.
void ApproxToDevice(const TPolyApproxList& list, bool clip, TDevicePoly* out);

// Where a world rectangle lies for the drawing: 0 it is empty or misses the
// drawable part of the world, 2 it lies wholly inside it (or view clipping is
// off), 1 it reaches beyond it.
int ClassifyRectForView(const WorldRect& r);
// The same for a segment: 0 when it misses the drawable area or has a
// coordinate that is not a number.
int ClassifySegmentForView(const WorldPt& a, const WorldPt& b);
