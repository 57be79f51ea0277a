// The object-rotation engine: turns an object by an angle and moves it by an
// offset in one step. Undo and redo of moves run through it with a zero
// angle. Only that case is built so far: the object moves through the move
// engine without recording undo; a turn is refused until turning objects
// comes to the engine.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

// True when the object was moved. `use3D` takes the offset as a 3D vector
// (otherwise x and y in the plane); `engineFlag` is the move engine's
// in-object-plane option for a 2D offset and its layer-plane option for a
// 3D one.
bool RotateObjectEngine(ObjectHandle object, double angle, const WorldPt3& offset, bool use3D, bool engineFlag);
