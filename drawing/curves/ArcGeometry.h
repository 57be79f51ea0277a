// ArcGeometry: a circular arc in the plan, kept as three points (start, end,
// centre) with two cached angles in degrees and a flags word. The arc runs
// counter-clockwise from fStart to fEnd; the radius is the distance from the
// centre to the start. The degrees pair describes the same arc in the
// clockwise convention in which object drawing reads it: starting at fEnd,
// running clockwise by fSweepDegrees to fStart.
//
// So far the record has the setters and queries that arc creation and arc
// bounds need; transforms, splitting and the other queries join it later.
#pragma once

#include "model/geometry/WorldGeometry.h"

#include <cstdint>

enum : uint16_t {
  kArcValid = 0x8000,
  kArcFullCircle = 0x4000,
  kArcAnglesCached = 0x0002,
  kArcMinor = 0x0001,
};

// Bytes of the record in a node or a file: six doubles of points, the two
// cached angles and the flags word, without padding.
constexpr long kArcGeometryStoredSize = 66;

struct ArcGeometry {
  WorldPt fStart;
  WorldPt fEnd;
  WorldPt fCenter;
  double fCwStartDegrees = 0;
  double fSweepDegrees = 0;
  uint16_t fFlags = 0;

  bool IsValid() const { return (fFlags & kArcValid) != 0; }
  bool IsFullCircle() const { return (fFlags & kArcFullCircle) != 0; }

  // Stores the three points when the centre differs from both ends; changes
  // nothing otherwise. Leaves the flags and cached angles alone.
  bool SetPoints(const WorldPt& center, const WorldPt& start, const WorldPt& end);
  // A full circle through the point; false (and a record of zeros that is not
  // valid) when the point is the centre.
  bool SetCircle(const WorldPt& center, const WorldPt& onCircle);
  // The arc of the radius from angle a0 to a1 (radians, counter-clockwise);
  // a full circle when the two angles coincide modulo a whole turn.
  bool SetByCenterRadiusAngles(const WorldPt& center, double radius, double a0, double a1);

  // The counter-clockwise sweep from start to end is at most a half turn.
  bool IsMinorSweep() const;
  double ComputeCwStartDegrees() const;
  double ComputeSweepDegrees() const;
  // Polar angle of the end point in (0, 2 pi], with a plain test against 0.
  double GetEndAnglePlain() const;
  double GetRadius() const { return WorldPtDistance(fCenter, fStart); }

  // Whether the direction from the centre to p lies within the sweep.
  bool IsPointInSweep(const WorldPt& p) const;

  // The rectangle of the arc: start, end, the centre when asked, and each of
  // the circle's top, right, bottom and left points that lies in the sweep
  // (all four for a full circle). The empty rectangle for an invalid arc.
  WorldRect GetExtentBounds(bool includeCenter) const;

  // Byte copy to and from the 66-byte stored form; the reader checks nothing.
  void Store(void* bytes) const;
  void Load(const void* bytes);
};
