// The NURBS kit: B-spline curves as plain records (a degree, homogeneous
// control points and the expanded knot vector) and the operations the program
// asks of them: checking, evaluation, tangents, tests, splitting, reversing,
// degree raising, lengths and interpolation.
//
// Work happens on a KitStack: a scope that owns every curve made on it, so
// that nothing made for a call outlives it. Every call answers a code, kOk
// (0) on success; a failure leaves the outputs untouched or empty.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace kit {

enum class KitError : int16_t {
  kOk = 0,
  kBadInput,  // counts, knots, weights or numbers the kit cannot take
  kFailed,    // the kit could not carry the operation out
};

struct KitVector {
  double x = 0;
  double y = 0;
  double z = 0;
};

// A homogeneous control point (x·w, y·w, z·w, w). A weight equal to the
// lowest double marks an unweighted point (taken as weight 1, the first three
// fields then being Cartesian); a weighted z equal to the largest double
// marks a point without z (taken as 0).
struct KitPoint {
  double xw = 0;
  double yw = 0;
  double zw = 0;
  double w = 1;
};

inline constexpr int kMaxKitDegree = 28;
inline constexpr int kMaxKitControlPoints = 1000;

// A curve of `points.size()` control points and `knots.size()` =
// points + degree + 1 expanded knots. Its parameter runs from knots[degree]
// to knots[points].
struct KitCurve {
  int degree = 0;
  std::vector<KitPoint> points;
  std::vector<double> knots;
};

// A scope owning the curves made on it.
class KitStack {
 public:
  KitStack() = default;
  KitStack(const KitStack&) = delete;
  KitStack& operator=(const KitStack&) = delete;
  KitCurve* NewCurve();
  size_t CurveCount() const { return fCurves.size(); }

 private:
  std::deque<std::unique_ptr<KitCurve>> fCurves;
};

// Fills `curve` from points, degree and knots after checking them.
KitError MakeKitCurve(const std::vector<KitPoint>& points, int degree, const std::vector<double>& knots,
                      KitCurve* curve);
// The curve can be built: degree 1..28, 2..1000 points, knots = points +
// degree + 1, non-decreasing and finite, no knot repeated more than
// degree + 1 times, finite coordinates and positive weights.
KitError CheckKitCurve(const KitCurve& curve);

KitError KitCurveInterval(const KitCurve& curve, double* t0, double* t1);
KitError EvaluateKitCurve(const KitCurve& curve, double t, KitVector* point);
// The point and first derivative at t.
KitError KitCurveTangent(const KitCurve& curve, double t, KitVector* point, KitVector* tangent);

// The tests answer false for a curve that cannot be built.
bool IsKitCurveClosed(const KitCurve& curve, double tolerance);
bool IsKitCurvePoint(const KitCurve& curve, double tolerance);
bool IsKitCurveRational(const KitCurve& curve);
bool IsKitCurve3D(const KitCurve& curve);
// All control points within `tolerance` of the line through the ends.
bool IsKitCurveStraight(const KitCurve& curve, double tolerance);
// All control points within `tolerance` of one plane: a point on it and its
// unit normal (for a straight curve, any plane through it).
bool IsKitCurvePlanar(const KitCurve& curve, double tolerance, KitVector* point, KitVector* normal);

// The two halves at t, strictly inside the interval.
KitError SplitKitCurve(const KitCurve& curve, double t, KitCurve* first, KitCurve* second);
KitError ReverseKitCurve(const KitCurve& curve, KitCurve* reversed);
KitError ElevateKitCurveDegree(const KitCurve& curve, int by, KitCurve* raised);
// Length between two parameters of the interval.
KitError KitCurveLength(const KitCurve& curve, double t0, double t1, double* length);
// The diagonal of the control points' box: a size scale.
KitError KitCurveExtent(const KitCurve& curve, double* extent);
// A cubic (or lower, with few points) curve through the points in order.
KitError InterpolateKitCurve(const std::vector<KitVector>& points, KitCurve* curve);

}  // namespace kit
