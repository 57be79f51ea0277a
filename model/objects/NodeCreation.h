// The single allocation path of node records.
#pragma once

#include "model/objects/NodeRecord.h"

// Allocates a zero-filled, locked node of `size` bytes (at least the common
// header) with the type code; unless a text is being edited in place, sets the
// selection to `selected` and kNodeVisible; then InitObjectNodeDefaults.
// *out is null when memory is short (the memory-error flag is then raised).
void NewObjectNode(long size, int type, bool selected, ObjectHandle* out);

// Empty 2D bounds for types with 2D bounds or a child list, the empty cube for
// the types with 3D bounds; every other field stays as it is.
void InitObjectNodeDefaults(ObjectHandle h);

// The empty rectangle and cube stored by the defaults.
void SetNodeBoundsEmpty(ObjectHandle h);
void SetNodeBounds3DEmpty(ObjectHandle h);
