// One piece of a NURBS curve as the program stores it: a 16-byte header of
// four 32-bit counts followed, in one block, by the homogeneous control
// points (x·w, y·w, z·w, w), the knots and the fit points (x, y, z). The
// same layout is packed into NURBS curve objects, documents and plug-in
// calls, so it is one definition for all of them.
//
// The degree field keeps the degree that was asked for; every consumer uses
// the effective degree min(degree, base - 1), base being the fit-point count
// when there are fit points, else the control-point count.
#pragma once

#include "model/geometry/WorldGeometry.h"

#include <cstddef>
#include <cstdint>
#include <list>

struct TransformMatrix;

// Raised by the piece's accessors on a bad index or count. No text.
class TKVParametersException : public std::exception {
 public:
  const char* what() const noexcept override { return "TKVParametersException"; }
};

// A homogeneous control point.
struct NurbsControlPoint {
  double xw = 0;
  double yw = 0;
  double zw = 0;
  double w = 1;
};
static_assert(sizeof(NurbsControlPoint) == 32);

inline constexpr int32_t kMaxNurbsFitPoints = 999;
inline constexpr int32_t kMaxNurbsControlPoints = 1000;
inline constexpr int32_t kMaxNurbsDegree = 28;
inline constexpr double kMinNurbsWeight = 0.0001;
inline constexpr double kMaxNurbsWeight = 100.0;

// Size in bytes of a piece for `count` points of the given degree, as control
// points or as fit points (see NurbsCurvePiece::InitHeader). 0 for a negative
// count or degree.
size_t NurbsCurvePieceSize(int32_t count, int16_t degree, bool controlPointMode);

struct NurbsCurvePiece {
  int32_t fControlPointCount;
  int32_t fKnotCount;
  int32_t fDegree;
  int32_t fFitPointCount;

  // A piece of `bytes` bytes (from NurbsCurvePieceSize), header zeroed; null
  // when memory is short. Freed with Free.
  static NurbsCurvePiece* Allocate(size_t bytes);
  static void Free(NurbsCurvePiece* piece);
  // The byte size its counts give (16 + 32·nCtrl + 8·nKnots + 24·nFit).
  size_t ByteSize() const;
  // A copy in a new block; null when memory is short.
  NurbsCurvePiece* Clone() const;

  // Writes the four counts for `count` points (see NurbsCurvePieceSize).
  void InitHeader(int32_t count, int16_t degree, bool controlPointMode);

  int32_t GetEffectiveDegree() const;

  NurbsControlPoint* ControlPoints() { return reinterpret_cast<NurbsControlPoint*>(this + 1); }
  const NurbsControlPoint* ControlPoints() const { return reinterpret_cast<const NurbsControlPoint*>(this + 1); }
  double* Knots() { return reinterpret_cast<double*>(ControlPoints() + fControlPointCount); }
  const double* Knots() const { return reinterpret_cast<const double*>(ControlPoints() + fControlPointCount); }
  WorldPt3* FitPoints() { return reinterpret_cast<WorldPt3*>(Knots() + fKnotCount); }
  const WorldPt3* FitPoints() const { return reinterpret_cast<const WorldPt3*>(Knots() + fKnotCount); }

  // Control point i; an index past the end gives the last point, a negative
  // one the first. A piece without control points gives (0, 0, 0, 1).
  NurbsControlPoint GetControlPoint(int32_t i) const;
  // Stores control point i (same clamping): a weight equal to the lowest
  // double means unset and becomes 1; a weight outside [0.0001, 100] is
  // replaced by the bound with the weighted coordinates rescaled so that the
  // Cartesian point stays; a weighted z equal to the largest double means
  // unset and is stored as 0.
  void SetControlPoint(int32_t i, const NurbsControlPoint& p);
  // Stores a Cartesian point as control point i keeping its weight (clamped).
  void SetControlPoint3D(int32_t i, const WorldPt3& p);
  // The Cartesian point of control point i.
  WorldPt3 GetControlPoint3D(int32_t i) const;

  // Control points 0..last through SetControlPoint.
  void SetControlPoints(const NurbsControlPoint* points, int32_t last);
  // Copies knots 0..last; answers last + 1. Throws TKVParametersException
  // when last is not below the knot count (after writing those that fit).
  int32_t SetKnots(const double* knots, int32_t last);
  // Copies fit points 0..last; a negative last does nothing. Throws
  // TKVParametersException as soon as an index reaches the fit-point count
  // or the count is outside 1..999.
  void SetFitPoints(const WorldPt3* points, int32_t last);
  // Fit point i; throws unless 0 <= i < count and the count is in 1..999.
  WorldPt3 GetFitPoint(int32_t i) const;

  // Some control point leaves the ground plane (|z·w| above 1e-13).
  bool Is3D() const;
  // The closed control polygon (Cartesian x, y) has a negative signed area.
  bool IsClockwise() const;

  void ReverseFitPoints();
  static void CopyFitPointsReversed(const NurbsCurvePiece& source, NurbsCurvePiece& target);

  void OffsetControlPoints(const WorldPt3& d);
  void OffsetFitPoints(double dx, double dy, double dz);
  void Offset(const WorldPt3& d);
  void TransformControlPoints(const TransformMatrix& m);
  void TransformFitPoints(const TransformMatrix& m);
  void Transform(const TransformMatrix& m);
  // Turns the x and y of every control point (Cartesian, weight and z kept)
  // and then of every fit point with the current window's plan rotation.
  // Nothing while the rotation is off or for a null piece.
  static void ApplyPlanRotation(NurbsCurvePiece* piece);

  // Fills a piece sized for at least last + 1 control points: control points
  // 0..last, the given knots (last + degree' + 2 of them, degree' = min(degree,
  // last)) or a clamped uniform vector when `knots` is null. Last 0 makes a
  // single-point piece. False, nothing written, when last is outside 0..999
  // or the degree outside 0..28.
  static bool SetFromControlPoints(NurbsCurvePiece* piece, const NurbsControlPoint* points, int32_t last,
                                   int16_t degree, const double* knots);
};
static_assert(sizeof(NurbsCurvePiece) == 16);
static_assert(offsetof(NurbsCurvePiece, fKnotCount) == 4 && offsetof(NurbsCurvePiece, fDegree) == 8 &&
              offsetof(NurbsCurvePiece, fFitPointCount) == 12);

// Knot i; throws TKVParametersException when i is not in 0..count - 1.
double GetNurbsCurveKnot(const NurbsCurvePiece& piece, int32_t i);

// The counts of a piece agree with each other and with its block: no
// negative count, at most 1,000 control points and 999 fit points, a degree
// of 0..28, knots = control points + effective degree + 1 (or one of the two
// single-point shapes), and, when `bytes` is given (non-zero), a byte size
// that fits in it. Read before any of the piece's arrays.
bool IsNurbsCurvePieceConsistent(const NurbsCurvePiece& piece, size_t bytes = 0);

// A list that owns its pieces: destroying or clearing it frees them.
class NurbsCurvePieceList : public std::list<NurbsCurvePiece*> {
 public:
  NurbsCurvePieceList() = default;
  ~NurbsCurvePieceList();
  NurbsCurvePieceList(const NurbsCurvePieceList&) = delete;
  NurbsCurvePieceList& operator=(const NurbsCurvePieceList&) = delete;
  void Clear();
};

// Origin, x axis and y axis of a plane.
struct PlaneFrame {
  WorldPt3 origin;
  WorldPt3 xAxis;
  WorldPt3 yAxis;

  // origin + x·xAxis + y·yAxis.
  WorldPt3 PointAt(double x, double y) const;
};
