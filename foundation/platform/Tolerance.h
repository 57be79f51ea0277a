// The program-wide coordinate tolerance and the comparison of doubles with it.
#pragma once

#include "ui/ValueHelpers.h"

// Coordinates within this distance (or, for magnitudes above it, within this
// fraction of the larger magnitude) count as equal.
inline constexpr double kCoordTolerance = 1e-13;
// A coarser tolerance, 100 times the coordinate tolerance, for looser tests.
inline constexpr double kCoarseCoordTolerance = 100.0 * kCoordTolerance;

// True when a and b are equal within the coordinate tolerance: absolute when
// either magnitude is at most the tolerance, relative otherwise. A NaN operand
// gives false.
inline bool IsNearlyEqual(double a, double b) {
  return DoublesNearlyEqual(a, b, kCoordTolerance);
}
