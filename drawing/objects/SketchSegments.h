// The sketch segment list: while a sketch style is drawn, the segment
// drawers hand their segments here instead of drawing them, and the sketch
// drawing strokes them afterwards.
#pragma once

#include "model/geometry/WorldGeometry.h"

#include <cstdint>
#include <vector>

// One collected segment in world coordinates, with the two flags its
// producer gives it (the segment drawers give 1, 1).
struct TSketchSegment {
  WorldPt start;
  WorldPt end;
  uint8_t flags[2] = {0, 0};
};

struct TSketchSegmentList {
  std::vector<TSketchSegment> segments;
};

// The list segments are collected into; null when none is installed.
extern TSketchSegmentList* gSketchSegmentList;

// Adds a segment to the installed list; false when there is none.
bool AddSketchSegment(const TSketchSegment& segment);
