// ArcGeometry: a circular arc in the plan, kept as three points (start, end,
// centre) with two cached angles in degrees and a flags word. The arc runs
// counter-clockwise from fStart to fEnd; the radius is the distance from the
// centre to the start. The degrees pair describes the same arc in the
// clockwise convention in which object drawing reads it: starting at fEnd,
// running clockwise by fSweepDegrees to fStart.
//
// Setters answer whether the arc they made is valid. Every setter except
// SetPoints, Validate and CopyTo first writes the flags afresh, stores the
// points through SetPoints and, when valid, recomputes the minor flag and
// both cached angles.
#pragma once

#include "model/geometry/WorldGeometry.h"

#include <cstdint>

struct TransformMatrix;

enum : uint16_t {
  kArcValid = 0x8000,
  kArcFullCircle = 0x4000,
  kArcAnglesCached = 0x0002,
  kArcMinor = 0x0001,
};

// Bytes of the record in a node or a file: six doubles of points, the two
// cached angles and the flags word, without padding.
constexpr long kArcGeometryStoredSize = 66;

// An arc as polyline vertices: 4 or 6 vertices; arc vertices become polyline
// arc vertices tangent to both legs.
struct ArcPolylineVertices {
  struct Vertex {
    WorldPt point;
    uint8_t isArcVertex = 0;
    uint8_t extra = 0;  // 1 on the end vertex of a half circle; read by nobody
  };
  uint8_t isFullCircle = 0;
  int32_t count = 0;
  Vertex vertices[6];
};

struct ArcGeometry {
  WorldPt fStart;
  WorldPt fEnd;
  WorldPt fCenter;
  double fCwStartDegrees = 0;
  double fSweepDegrees = 0;
  uint16_t fFlags = 0;

  ArcGeometry() = default;
  ArcGeometry(const WorldPt& start, const WorldPt& end, const WorldPt& center, double cwStartDegrees,
              double sweepDegrees, uint16_t flags)
      : fStart(start), fEnd(end), fCenter(center), fCwStartDegrees(cwStartDegrees), fSweepDegrees(sweepDegrees),
        fFlags(flags) {}

  bool IsValid() const { return (fFlags & kArcValid) != 0; }
  bool IsFullCircle() const { return (fFlags & kArcFullCircle) != 0; }
  bool IsValidFullCircle() const { return IsValid() && IsFullCircle(); }

  // --- Setters -------------------------------------------------------------
  // Stores the three points when the centre differs from both ends; changes
  // nothing otherwise. Leaves the flags and cached angles alone.
  bool SetPoints(const WorldPt& center, const WorldPt& start, const WorldPt& end);
  // Sets the valid flag from the points: centre apart from both ends, and
  // (full circle or) the ends apart.
  bool Validate();
  // Copies a valid record; false (nothing copied) otherwise.
  bool CopyTo(ArcGeometry* destination) const;
  // The end is the point at the radius towards the direction point. Points
  // and angles become 0 when the centre meets an end.
  bool SetByCenterStartEndDirection(const WorldPt& center, const WorldPt& start, const WorldPt& directionPoint);
  bool SetByCenterStartDirectionEnd(const WorldPt& center, const WorldPt& directionPoint, const WorldPt& end);
  // A full circle through the point; false (points and angles 0, the full
  // circle flag kept) when the point is the centre.
  bool SetCircle(const WorldPt& center, const WorldPt& onCircle);
  // The arc of the radius from angle a0 to a1 (radians, counter-clockwise);
  // a full circle when the two angles coincide modulo a whole turn.
  bool SetByCenterRadiusAngles(const WorldPt& center, double radius, double a0, double a1);
  bool SetByStartEndTangent(const WorldPt& start, const WorldPt& end, const WorldPt& tangent, bool tangentAtStart);
  bool SetByThreePoints(const WorldPt& start, const WorldPt& middle, const WorldPt& end);
  bool SetCircleByThreePoints(const WorldPt& a, const WorldPt& b, const WorldPt& c);
  bool SetByChordAndRadius(const WorldPt& start, const WorldPt& end, double radius, bool minor);
  bool SetByChordAndRadiusOrdered(const WorldPt& a, const WorldPt& b, double radius, bool swap, bool minor);
  bool SetMinorByChordAndRadius(const WorldPt& a, const WorldPt& b, double radius, bool swap) {
    return SetByChordAndRadiusOrdered(a, b, radius, swap, true);
  }
  bool SetTangentToCorner(const WorldPt& a, const WorldPt& corner, const WorldPt& c);
  // Rebuilds a record read from a document from its stored values.
  bool SetFromStored(uint16_t flags, const WorldPt& start, const WorldPt& end, const WorldPt& center,
                     double cwStartDegrees, double sweepDegrees);

  // --- Angles and sizes ----------------------------------------------------
  // Polar angles in (0, 2 pi]: 0 (within the tolerance) becomes 2 pi.
  double GetStartAngle() const;
  double GetEndAngle() const;
  // The same for the end point with a plain test against 0.
  double GetEndAnglePlain() const;
  double GetSweepAngle() const;
  // The counter-clockwise sweep from start to end is at most a half turn.
  bool IsMinorSweep() const;
  double ComputeCwStartDegrees() const;
  double GetCwStartDegrees() const;
  double ComputeSweepDegrees() const;
  double GetSweepDegrees() const;
  double GetRadius() const { return WorldPtDistance(fCenter, fStart); }
  double GetLength() const;
  double GetSectorArea() const;
  WorldPt GetBisectorVector() const { return (fStart - fCenter) + (fEnd - fCenter); }
  bool IsNearlyEqual(const ArcGeometry& other) const;

  // --- Points and parameters -----------------------------------------------
  WorldPt PointAtParameter(double t) const;
  WorldPt TangentAtParameter(double t) const;
  WorldPt GetMidPoint() const;
  bool GetTangentIntersection(WorldPt* out) const;
  // Whether the direction from the centre to p lies within the sweep.
  bool IsPointInSweep(const WorldPt& p) const;
  bool ContainsPoint(const WorldPt& p, bool inSector) const;
  bool GetParameterOfPoint(const WorldPt& p, double* t) const;
  bool IsNearerStartThanEnd(const WorldPt& p) const;
  // The square of the whole circle about the centre (under plan rotation).
  WorldRect GetBounds() const;
  // The rectangle of the arc: start, end, the centre when asked, and each of
  // the circle's extreme points that lies in the sweep (all for a full
  // circle); under plan rotation unless withoutPlanRotation, through the
  // transform when one is given. The empty rectangle for an invalid arc.
  WorldRect GetExtentBounds(bool includeCenter, bool withoutPlanRotation = true,
                            const TransformMatrix* transform = nullptr) const;

  // --- Transforms and conversions ------------------------------------------
  bool Offset(double distance);
  bool Translate(const WorldPt& v);
  bool RotateAboutPoint(const WorldPt& pivot, double degrees);
  bool Transform(const TransformMatrix& m);
  bool ScaleAboutPoint(const WorldPt& origin, double sx, double sy);
  bool ExtendToPoint(const WorldPt& p);
  bool SplitAtPoint(const WorldPt& p, ArcGeometry* first, ArcGeometry* second) const;
  bool SplitInHalf(ArcGeometry* first, ArcGeometry* second) const;
  bool ToPolylineVertices(ArcPolylineVertices* out) const;
  // Reverses the bytes of the six doubles; the flags word is left alone.
  void SwapByteOrder();
  // Frames the arc's pie on the current draw pad: the circle's square and
  // the two end points in device pixels. False for an invalid or empty arc,
  // one that cannot be placed on the screen, or without a pad.
  bool FrameOnDrawPad() const;

  // Byte copy to and from the 66-byte stored form; the reader checks nothing.
  void Store(void* bytes) const;
  void Load(const void* bytes);

 private:
  // Recomputes the minor flag (unless a circle) and both cached angles.
  void FinishSetter(bool circle);
  void ZeroPointsAndAngles();
};

// Free functions on points.
WorldPt PointAtDistanceToward(const WorldPt& center, const WorldPt& directionPoint, double distance);
WorldPt ProjectPointOntoCircle(const WorldPt& center, const WorldPt& onCircle, const WorldPt& directionPoint);
WorldPt RotatePointAboutCenterRadians(const WorldPt& center, const WorldPt& point, double angle);
bool CircleCenterThroughThreePoints(const WorldPt& a, const WorldPt& b, const WorldPt& c, WorldPt* center);
bool ArcCenterFromChordAndTangent(const WorldPt& start, const WorldPt& end, const WorldPt& tangent, bool atStart,
                                  WorldPt* center);
bool ArcCenterFromChordAndRadius(const WorldPt& start, const WorldPt& end, double radius, bool minor,
                                 WorldPt* center);
// The determinant of the 3x3 linear part is negative beyond the tolerance.
bool IsMirroringTransform(const TransformMatrix& m);
