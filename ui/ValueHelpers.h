// Small value helpers shared by the data bar, the document windows and the
// comparison code of the whole program.
#pragma once

#include <algorithm>
#include <cmath>

// True when a and b differ by at most a tolerance: eps itself when either
// magnitude is at most eps, else eps times the larger magnitude (a relative
// tolerance for large values). A NaN operand never compares equal.
inline bool DoublesNearlyEqual(double a, double b, double eps) {
  const double absA = std::fabs(a);
  const double absB = std::fabs(b);
  double threshold = eps;
  if (absA > eps && absB > eps) threshold = eps * std::max(absA, absB);
  return std::fabs(a - b) <= threshold;
}

// The same for values held by callers as pointers; a null pointer compares
// unequal.
inline bool DoublesNearlyEqual(const double* a, const double* b, double eps) {
  if (a == nullptr || b == nullptr) return false;
  return DoublesNearlyEqual(*a, *b, eps);
}
