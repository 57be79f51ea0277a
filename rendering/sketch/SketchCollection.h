// Whether the drawing in progress collects its segments for a sketch style
// instead of drawing them: the sketch drawing turns this on while it gathers
// the segments (into gSketchSegmentList, drawing/objects/SketchSegments.h)
// that it then draws as if by hand.
//
// Inline only, so that the object model's segment drawers can ask without
// linking the rendering code.
#pragma once

inline bool gSketchCollecting = false;

inline bool IsSketchCollecting() { return gSketchCollecting; }
