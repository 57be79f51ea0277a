#include "drawing/objects/SketchSegments.h"

TSketchSegmentList* gSketchSegmentList = nullptr;

bool AddSketchSegment(const TSketchSegment& segment) {
  if (!gSketchSegmentList) return false;
  gSketchSegmentList->segments.push_back(segment);
  return true;
}
