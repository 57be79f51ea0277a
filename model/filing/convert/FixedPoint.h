// Fixed-point numbers and the old integer transform of layouts before 101.
//
// A Fract holds x × 2^30 in 32 bits (rotation entries, unit vectors), a Fixed
// x × 65536 (angles in degrees, resolutions). An old integer transform is
// twelve 32-bit entries: the 3 × 3 rotation in rows as Fracts, then the
// translation in old integer coordinates; a point p maps to p × R + t.
#pragma once

#include "model/geometry/WorldGeometry.h"

#include <cstdint>

using Fract = int32_t;
using Fixed = int32_t;

constexpr Fract kFractOne = 0x40000000;

// Conversions, rounding to nearest and saturating at the 32-bit limits.
double FractToDouble(Fract f);
double FixedToDouble(Fixed f);
Fract DoubleToFract(double v);
Fixed DoubleToFixed(double v);
// The product of two Fracts, and of an integer and a Fract, with 30 fraction
// bits kept.
Fract FractMultiply(Fract a, Fract b);
int32_t IntegerTimesFract(int32_t a, Fract b);

struct OldTransform {
  int32_t entry[12];
};

// The rotation part as doubles, the translation times gOldCoordScale.
void OldTransformToMatrix(const OldTransform& old, double out[12]);
// From a 4 × 4 matrix in rows (translation in doubles 12 to 14), the
// translation rounded half away from zero and limited to ±2147483647.
void MatrixToOldTransform(const double matrix[16], OldTransform& out);
void SetOldTransformIdentity(OldTransform& out);
// out maps a point as B, then A.
void ConcatOldTransforms(const OldTransform& a, const OldTransform& b, OldTransform& out);
// A rotation by `angle` degrees about axis 1 (x), 2 (y) or 3 (z); any other
// axis gives the identity.
void MakeAxisRotation(double matrix[16], int16_t axis, double angle);
void RotateOldTransformAboutPoint(int16_t axis, double angle, const int32_t centre[3], OldTransform& out);
// Maps an old point (x, y, z) by the transform.
void MapOldPoint(const OldTransform& t, const int32_t in[3], int32_t out[3]);

void FractPoint3ToWorldPt3(const Fract in[3], WorldPt3& out);
void WorldPt3ToFractPoint3(const WorldPt3& in, Fract out[3]);
void WorldPtToFixedPair(const double in[2], Fixed out[2]);
