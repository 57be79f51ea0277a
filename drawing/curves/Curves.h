// The program's plane curves behind one interface, TCurve: segments,
// quadratic and cubic Bezier curves, circular arcs and axis-aligned
// elliptical arcs. Every curve runs over t in [0, 1], 0 at its start point.
// A curve that could not be built has the type code kCurveNone; callers test
// fType (never the dynamic class) before they rely on a curve.
//
// Curves are small values built on the stack and copied freely; no operation
// allocates. Intersections (CurveIntersections.cpp) and the crossing and
// splitting operations build on this interface.
#pragma once

#include "drawing/curves/ArcGeometry.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

struct CurveElementRecord;

enum : uint8_t {
  kCurveNone = 0,
  kCurveSegment = 1,
  kCurveBezier = 2,
  kCurveCubicVertexBezier = 3,  // a quadratic Bezier made from a cubic-spline vertex
  kCurveArc = 4,
  kCurveEllipticalArc = 5,
};

// The point list of the intersection operations: a relocatable block of
// points (LineGeometry.h, AppendPointToHandleList); null when empty.
using PointListHandle = Handle;

// Every curve's point tolerance.
constexpr double kCurveTolerance = 1e-5;

class TCurve {
 public:
  TCurve() = default;
  TCurve(const TCurve&) = default;
  TCurve& operator=(const TCurve&) = default;
  virtual ~TCurve() = default;

  // Moves the curve sideways by d, to the right of its direction of travel.
  virtual bool Offset(double distance);
  virtual bool GetCrossingParametersWithRecord(const CurveElementRecord&, void*, void*) { return false; }
  virtual bool GetCrossingParameters(const TCurve&, void*, void*) { return false; }
  // Appends the points where this curve meets the record's curve (or the
  // other curve); bounded keeps only points on both as they are.
  virtual bool IntersectWithRecord(const CurveElementRecord& record, bool bounded, PointListHandle* list,
                                   bool useKernel) const;
  virtual bool Intersect(const TCurve& other, bool bounded, PointListHandle* list, bool unique, double tolerance,
                         bool useKernel) const;
  virtual bool ReservedQuery(void*, void*, void*) { return false; }
  // The shift and uniform scale that bring this curve and the other inside
  // the kernel's box: a point p goes to p * scale - shift.
  virtual bool GetKernelFit(const TCurve& other, WorldPt* shift, double* scale) const;
  virtual bool SplitAtParameters(void*, void*, int) { return false; }
  virtual bool GetParameterOfPoint(const WorldPt& point, double tolerance, double rangeStart, double rangeEnd,
                                   double* t) const;
  virtual WorldRect GetBounds() const { return WorldRect(); }
  virtual WorldPt GetStartPoint() const { return WorldPt(kUnsetCoord, kUnsetCoord); }
  virtual WorldPt GetEndPoint() const { return WorldPt(kUnsetCoord, kUnsetCoord); }
  virtual WorldPt GetPointAt(const double& t) const;
  virtual WorldPt GetTangentAt(const double& t) const;
  // The tangent turned a quarter turn counter-clockwise.
  virtual WorldPt GetNormalAt(const double& t) const;
  virtual double GetTolerance() const { return kCurveTolerance; }

  uint8_t fType = kCurveNone;
};

class TSegment : public TCurve {
 public:
  TSegment();
  TSegment(const WorldPt& start, const WorldPt& end);
  explicit TSegment(const CurveElementRecord& record);
  TSegment(const TSegment&) = default;
  TSegment& operator=(const TSegment&) = default;
  // The chord of any curve; a segment only when the curve is one.
  explicit TSegment(const TCurve& curve);
  TSegment(const TCurve& curve, const double& t0, const double& t1);

  void Set(const WorldPt& start, const WorldPt& end);
  void SplitInHalf(TSegment* first, TSegment* second) const;

  bool Offset(double distance) override;
  bool IntersectWithRecord(const CurveElementRecord& record, bool bounded, PointListHandle* list,
                           bool useKernel) const override;
  bool Intersect(const TCurve& other, bool bounded, PointListHandle* list, bool unique, double tolerance,
                 bool useKernel) const override;
  bool GetKernelFit(const TCurve& other, WorldPt* shift, double* scale) const override;
  bool GetParameterOfPoint(const WorldPt& point, double tolerance, double rangeStart, double rangeEnd,
                           double* t) const override;
  WorldRect GetBounds() const override;
  WorldPt GetStartPoint() const override { return fStart; }
  WorldPt GetEndPoint() const override { return fEnd; }
  WorldPt GetPointAt(const double& t) const override;
  WorldPt GetTangentAt(const double& t) const override;
  virtual bool GetRecordKernelFit(const CurveElementRecord& record, WorldPt* shift, double* scale) const;

  WorldPt fStart;
  WorldPt fEnd;
};

// The box of three points (it holds a quadratic Bezier of those control
// points).
WorldRect GetThreePointBounds(const WorldPt& p0, const WorldPt& p1, const WorldPt& p2);

class TBezier : public TCurve {
 public:
  TBezier();
  TBezier(const WorldPt& p0, const WorldPt& p1, const WorldPt& p2, bool cubicVertex);
  explicit TBezier(const CurveElementRecord& record);
  TBezier(const TBezier&) = default;
  TBezier& operator=(const TBezier&) = default;
  explicit TBezier(const TCurve& curve);
  // The part of b between t0 and t1.
  TBezier(const TBezier& b, const double& t0, const double& t1);

  void Set(const WorldPt& p0, const WorldPt& p1, const WorldPt& p2, bool cubicVertex);
  bool SplitInHalf(TBezier* first, TBezier* second) const;
  bool IsNearlyEqual(const TCurve& other) const;

  bool IntersectWithRecord(const CurveElementRecord& record, bool bounded, PointListHandle* list,
                           bool useKernel) const override;
  bool Intersect(const TCurve& other, bool bounded, PointListHandle* list, bool unique, double tolerance,
                 bool useKernel) const override;
  bool GetKernelFit(const TCurve& other, WorldPt* shift, double* scale) const override;
  WorldRect GetBounds() const override { return GetThreePointBounds(fP0, fP1, fP2); }
  WorldPt GetStartPoint() const override { return fP0; }
  WorldPt GetEndPoint() const override { return fP2; }
  WorldPt GetPointAt(const double& t) const override;
  WorldPt GetTangentAt(const double& t) const override;
  virtual bool GetRecordKernelFit(const CurveElementRecord& record, WorldPt* shift, double* scale) const;

  WorldPt fP0, fP1, fP2;
};

// A cubic Bezier for path approximation: points and tangents only, and
// always of type kCurveNone.
class TCubicBezier : public TCurve {
 public:
  TCubicBezier(const WorldPt& p0, const WorldPt& p1, const WorldPt& p2, const WorldPt& p3)
      : fP0(p0), fP1(p1), fP2(p2), fP3(p3) {}
  TCubicBezier(const TCubicBezier&) = default;
  TCubicBezier& operator=(const TCubicBezier&) = default;
  WorldPt GetStartPoint() const override { return fP0; }
  WorldPt GetEndPoint() const override { return fP3; }
  WorldPt GetPointAt(const double& t) const override;
  WorldPt GetTangentAt(const double& t) const override;

  WorldPt fP0, fP1, fP2, fP3;
};

class TArcCurve : public TCurve {
 public:
  TArcCurve();
  explicit TArcCurve(const ArcGeometry& arc);
  explicit TArcCurve(const CurveElementRecord& record);
  TArcCurve(const TArcCurve&) = default;
  TArcCurve& operator=(const TArcCurve&) = default;
  explicit TArcCurve(const TCurve& curve);
  // The sub-arc between t0 and t1 (a full circle when they are equal).
  TArcCurve(const TArcCurve& a, const double& t0, const double& t1);

  bool SplitInHalf(TArcCurve* first, TArcCurve* second) const;
  double GetRadius() const { return fArc.GetRadius(); }

  bool Offset(double distance) override;
  bool IntersectWithRecord(const CurveElementRecord& record, bool bounded, PointListHandle* list,
                           bool useKernel) const override;
  bool Intersect(const TCurve& other, bool bounded, PointListHandle* list, bool unique, double tolerance,
                 bool useKernel) const override;
  bool GetKernelFit(const TCurve& other, WorldPt* shift, double* scale) const override;
  bool GetParameterOfPoint(const WorldPt& point, double tolerance, double rangeStart, double rangeEnd,
                           double* t) const override;
  WorldRect GetBounds() const override { return fArc.GetExtentBounds(false, true); }
  WorldPt GetStartPoint() const override { return fArc.fStart; }
  WorldPt GetEndPoint() const override { return fArc.fEnd; }
  WorldPt GetPointAt(const double& t) const override { return fArc.PointAtParameter(t); }
  WorldPt GetTangentAt(const double& t) const override { return fArc.TangentAtParameter(t); }
  // Outwards, with the radius's length.
  WorldPt GetNormalAt(const double& t) const override { return fArc.PointAtParameter(t) - fArc.fCenter; }
  virtual bool GetRecordKernelFit(const CurveElementRecord& record, WorldPt* shift, double* scale) const;

  ArcGeometry fArc;
};

class TEllipticalArc : public TCurve {
 public:
  TEllipticalArc();
  TEllipticalArc(const WorldPt& centre, const WorldPt& radii, double startAngle, double sweep);
  TEllipticalArc(const WorldRect& rect, double startAngle, double sweep);
  explicit TEllipticalArc(const CurveElementRecord& record);
  TEllipticalArc(const TEllipticalArc&) = default;
  TEllipticalArc& operator=(const TEllipticalArc&) = default;
  explicit TEllipticalArc(const TCurve& curve);
  TEllipticalArc(const TEllipticalArc& e, const double& t0, const double& t1);

  void Set(const WorldPt& centre, const WorldPt& radii, double startAngle, double sweep);
  void SetAll(const WorldPt& centre, const WorldPt& radii, double startAngle, double sweep, const WorldPt& startPoint,
              const WorldPt& endPoint);
  bool SplitInHalf(TEllipticalArc* first, TEllipticalArc* second) const;
  WorldPt PointAtAngle(double angle) const;

  bool IntersectWithRecord(const CurveElementRecord& record, bool bounded, PointListHandle* list,
                           bool useKernel) const override;
  bool Intersect(const TCurve& other, bool bounded, PointListHandle* list, bool unique, double tolerance,
                 bool useKernel) const override;
  bool GetKernelFit(const TCurve& other, WorldPt* shift, double* scale) const override;
  WorldRect GetBounds() const override;
  WorldPt GetStartPoint() const override { return PointAtAngle(fStartAngle); }
  WorldPt GetEndPoint() const override { return PointAtAngle(fStartAngle + fSweepAngle); }
  virtual bool GetRecordKernelFit(const CurveElementRecord& record, WorldPt* shift, double* scale) const;

  WorldPt fCenter;
  WorldPt fRadii;  // y: the semi-axis along y, x: along x
  double fStartAngle = 0;
  double fSweepAngle = 0;
  WorldPt fStartPoint;
  WorldPt fEndPoint;
};

// The direction of p from c lies in the counter-clockwise sweep from the
// direction of s to that of e (the whole circle when s and e coincide).
bool IsPointBetweenEndAngles(const WorldPt& p, const WorldPt& s, const WorldPt& e, const WorldPt& c);
// The bounds of an elliptical arc from its parts.
WorldRect EllipticalArcBounds(const WorldPt& centre, const WorldPt& radii, double start, double sweep,
                              const WorldPt& startPoint, const WorldPt& endPoint);
