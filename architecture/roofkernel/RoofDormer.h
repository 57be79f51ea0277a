// Dormer outlines across slope sections: the dormer's outline is computed
// section by section with the outline step of its kind, and the per-section
// loops are merged into one set of loops.
#pragma once

#include "architecture/roofkernel/RoofFaces.h"
#include "architecture/roofkernel/RoofOpenings.h"

#include <vector>

namespace roofkernel {

// One slope section behind the dormer's front: its horizontal run and angle.
struct DORMERSECTION {
    double run = 0;
    double angle = 0;
};

struct DORMERSECTIONS {
    int32_t capacity = 0;
    std::vector<DORMERSECTION> pairs;
    int32_t count = 0;
};

// The outline step of one dormer kind for one section: fills `out` with that
// section's loops and may update the parameter block.
using DormerOutlineStep = void (*)(DORMERPARAMS& params, double angle, const POINT& start, const VECTOR& direction,
                                   const VECTOR& side, PGON& out);

// The steps per kind (1 trapezium, 2 saddle, 3 shed, 4 slope, 5 bat) and the
// front step of the slope kind. The dormer face solvers are not built yet:
// until they are, every step leaves its set empty, so dormers get no faces.
DormerOutlineStep DormerKindOutline(int32_t kind);
DormerOutlineStep DormerSlopeFrontOutline();

void DormerOutline(DORMERPARAMS& params, double angle, const POINT& start, const VECTOR& direction,
                   DORMERSECTIONS& sections, PGON& result);

int PointsWithin(const POINT& a, const POINT& b, double tol);
// Splices `other` into `chain` between its two points that `other` shares;
// 0, or -1 (out unchanged) unless exactly two neighbouring points are shared.
int SpliceChain(const std::vector<POINT>& chain, const std::vector<POINT>& other, std::vector<POINT>& out);
void DropCollinearPoints(const std::vector<POINT>& chain, std::vector<POINT>& out);

}  // namespace roofkernel
