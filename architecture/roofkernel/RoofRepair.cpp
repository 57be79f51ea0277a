// Merging of coplanar faces and the repair passes of the face solve.
#include "architecture/roofkernel/RoofHouse.h"
#include "architecture/roofkernel/RoofSolve.h"

namespace roofkernel {

int merge_coplanar_faces(int32_t, POLYGON**, int32_t&, FACE**, int32_t) { return 1; }
int repair_faces(HOUSE*, POLYGON**, int32_t&, FACE**, int32_t&) { return 0; }
int adjust_by_order_level(HOUSE*, POLYGON**, int32_t&, FACE**, int32_t&) { return 0; }

}  // namespace roofkernel
