// The direction maths of aimed lights: the quaternion that turns vectors,
// the two-angle view of a direction (horizontal and vertical, in degrees),
// the record that locks one typed angle while a light is aimed, and the up
// vector of a custom light derived from its spin.
//
// Angles: the horizontal angle lies in [-180, 180), 0 along +y, 90 along -x,
// -90 along +x; the vertical angle is the angle below the horizon (90
// straight down, -90 straight up).
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/LightNode.h"

#include <cstdint>

struct Quaternion {
  double w = 1, x = 0, y = 0, z = 0;

  // Radians. A nearly zero axis is used as it is.
  void SetFromAxisAngle(double angle, const WorldPt3& axis);
  static Quaternion FromAxisAngle(double angle, const WorldPt3& axis);
  // The rotation that turns origin->a onto origin->b; the identity when two
  // of the points nearly coincide. Opposite directions turn by half a turn
  // about an axis perpendicular to the direction.
  void SetFromThreePoints(const WorldPt3& origin, const WorldPt3& a, const WorldPt3& b);
  static Quaternion FromThreePoints(const WorldPt3& origin, const WorldPt3& a, const WorldPt3& b);
  WorldPt3 GetAxis() const;
  // v' = (w^2 - |u|^2) v + 2 (u.v) u - 2 w (u x v): the rotation by the
  // conjugate, clockwise about the axis seen from its tip.
  WorldPt3 Rotate(const WorldPt3& v) const;
};

// (1, 1, -1) / sqrt 3.
void SetDefaultLightDirection(WorldPt3& v);
WorldPt3 DefaultLightDirection();
void InitSpotLightRecord(SpotLightRecord& record);
void InitCustomOrientation(CustomLightRecord& record);
// The custom light's up vector from its direction and spin.
void UpdateCustomUp(CustomLightRecord& orientation);

// Scales to unit length; a nearly zero vector is returned as it is.
WorldPt3 NormalizedOrSame(const WorldPt3& v);

void DirectionToAngles(const WorldPt3& direction, double& horizontal, double& vertical);
WorldPt3 AnglesToDirection(double horizontal, double vertical);

struct LightDirectionAngles {
  void Init(const WorldPt3& v) { Assign(v); }
  void Assign(const WorldPt3& v);
  double GetHorizontalAngle();
  double GetVerticalAngle();
  void SetHorizontalAngle(double h);
  void SetVerticalAngle(double v);

  WorldPt3 direction{1, 0, 0};
  uint8_t anglesValid = 0;
  double horizontal = 0;
  double vertical = 0;

 private:
  void Compute();
};

struct TLightDirectionValues {
  void Init(const WorldPt3& v);
  // Applies a dragged direction, keeping an angle the user typed.
  void ApplyDraggedDirection(const WorldPt3& v);

  int32_t lockedAngle = 0;  // 0 none, 1 horizontal typed, 2 vertical typed
  LightDirectionAngles angles;
};
