// Scaling one object about the world origin by a single factor: every
// coordinate and size of its geometry is multiplied, angles and directions
// stay. Covers lines, rectangles, ovals, rounded rectangles, polygons,
// freehand shapes and arcs; other kinds of object are left as they are
// (false). The stored bounds follow and the object's screen area is
// invalidated.
#pragma once

#include "model/objects/NodeRecord.h"

bool ScaleObject(ObjectHandle object, double factor);
