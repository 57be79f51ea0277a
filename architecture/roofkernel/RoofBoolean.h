// Union, intersection and difference of planar faces with holes that lie in
// one plane (the roof kernel's face-set combination). Faces come in and go
// out as PGON point sets: loop 0 the outer boundary, further loops holes.
#pragma once

#include "architecture/roofkernel/RoofFaces.h"

namespace roofkernel {

inline constexpr int kBopUnion = 0;
inline constexpr int kBopIntersection = 1;
inline constexpr int kBopDifference = 2;

// Receives every allocation failure of the combination; none by default.
using BopErrorReporter = void (*)(const char* message);
void RCbop_set_error_reporter(BopErrorReporter reporter);

// Combines two faces. On success (0) `results` holds `count` new point sets
// that the caller deletes with delete[]. -1 for a null argument, a face
// without a normal, faces that are not parallel or a result that cannot be
// converted; 2 when a pair boolean failed; 3 when more faces were to be
// combined after a pair gave several.
int RCbop_combine(const PGON* first, const PGON* second, int operation, int32_t& count, PGON*& results);

// Conversions between faces and point sets.
bool face_to_geom(const FACE* face, PGON& out);
// Appends one loop per point chain to the face; false when memory runs out.
bool geom_to_face(const PGON& geom, FACE& face);

}  // namespace roofkernel
