// Affine transforms and vector maths.
//
// A TransformMatrix is twelve doubles m0 .. m11: three rotation rows
// r0 = (m0, m1, m2), r1 = (m3, m4, m5), r2 = (m6, m7, m8), then the
// translation row t = (m9, m10, m11). Points are row vectors: p maps to
// p * R + t. In 2D a WorldPt maps with the upper-left 2x2 and (m9, m10).
// The 4x4 form is sixteen doubles, row-major, with the fourth column
// (0, 0, 0, 1). Rotation builders take angles in degrees.
#pragma once

#include "model/geometry/WorldGeometry.h"

struct TransformMatrix {
  double m[12];

  // The identity.
  TransformMatrix() : m{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0} {}
};
static_assert(sizeof(TransformMatrix) == 96);

// ---------------------------------------------------------------------------
// Building and combining

void InitIdentityTransform(TransformMatrix& m);
// Copies the cached identity into m.
void SetIdentityTransform(TransformMatrix& m);
// The cached identity; it never changes.
const TransformMatrix* IdentityTransform();
void Identity4x4(double m16[16]);

void TransformTo4x4(const TransformMatrix& m, double m16[16]);
// Ignores the fourth column.
void TransformFrom4x4(const double m16[16], TransformMatrix& m);

// Adds (dx, dy, dz) to the translation; returns m.
TransformMatrix& TranslateTransform(TransformMatrix& m, double dx, double dy, double dz);

// out = a * b: applying out equals applying a, then b. out may be a or b.
// Returns out.
TransformMatrix& MultiplyTransforms(TransformMatrix& out, const TransformMatrix& a, const TransformMatrix& b);

// Inverts an affine 4x4 matrix; in and out may be the same. A singular
// matrix (determinant negligible against the size of its terms) leaves out
// unwritten and answers false.
bool Invert4x4(const double in[16], double out[16]);
// out becomes the inverse of m, or a copy of m when m is singular (then the
// answer is false).
bool InvertTransform(const TransformMatrix& m, TransformMatrix& out);

// Exactly the identity, without tolerance.
bool IsIdentityTransform(const TransformMatrix& m);
// Each rotation row of unit length and the determinant of magnitude 1, by the
// relative 1e-6 test.
bool IsOrthonormalRotation(const TransformMatrix& r);
// Gram-Schmidt on the rotation rows, in place.
void OrthonormalizeRotation(TransformMatrix& r);
// The rotation part gets a, b and c as its columns.
void SetRotationColumns(const WorldPt3& a, const WorldPt3& b, const WorldPt3& c, TransformMatrix& r);

// ---------------------------------------------------------------------------
// Rotations and mirrors. Axis codes: 1 x, 2 y, 3 z.

// A rotation by angle degrees about a direction through the origin, counter-
// clockwise looking against the axis. An angle of exactly 0 gives the identity
// whatever the axis.
void MakeRotationAboutVector(const Vector& axis, double angle, TransformMatrix& m);
// A rotation about a principal axis in 4x4 form; sines and cosines that are
// nearly zero are made exactly zero. Other codes give the identity.
void MakePrincipalRotation4x4(short axisCode, double angle, double m16[16]);
void MakeAxisAngleRotation(short axisCode, double angle, TransformMatrix& m);
// A principal-axis rotation about the axis line through point.
void MakeRotationAboutAxis(short axisCode, double angle, const WorldPt3& point, TransformMatrix& m);
// q = translate(-point) * rotation(code1) * rotation(code2) * rotation(code3)
// * translate(point), where a code of 0 skips the second or third rotation.
// replace false: m becomes m * q; replace true: m becomes q.
void RotateTransformAboutPoint(TransformMatrix& m, short code1, short code2, short code3, double angle1,
                               double angle2, double angle3, const WorldPt3& point, bool replace);
// m becomes m * (rotation in the plan by angle about point).
void RotateTransformInPlan(double angle, const WorldPt& point, TransformMatrix& m);
// A mirror through a point: code 2 reverses x (vertical mirror line), code 1
// reverses y (horizontal mirror line); other codes give the identity.
void MakeMirrorThroughPoint(short code, const WorldPt& point, TransformMatrix& m);

// ---------------------------------------------------------------------------
// Applying

// out = p * R + t. out may be p.
void ApplyMatrixToWorldPt3(const WorldPt3& p, const TransformMatrix& m, WorldPt3& out);
inline void TransformPoint(const WorldPt3& p, const TransformMatrix& m, WorldPt3& out) {
  ApplyMatrixToWorldPt3(p, m, out);
}
// x and y of p3 * R + t.
void TransformPointTo2D(const WorldPt3& p3, const TransformMatrix& m, WorldPt& out);
// A 2D point under the 2D rule.
void TransformPoint2D(const WorldPt& p, const TransformMatrix& m, WorldPt& out);
// out = v * R (directions).
void VectorTimesRotation(const Vector& v, const TransformMatrix& m, Vector& out);
// out = R * v: the inverse rotation when R is orthonormal.
void RotationTimesVector(const Vector& v, const TransformMatrix& m, Vector& out);
void RotationTimesVector2D(const WorldPt& p, const TransformMatrix& m, WorldPt& out);
// out = (p - t) * transpose(R): the exact inverse when R is orthonormal.
void InverseTransformPoint(const WorldPt3& p, const TransformMatrix& m, WorldPt3& out);
void InverseTransformPoint2D(const WorldPt& p, const TransformMatrix& m, WorldPt& out);

// Maps the corners of a non-empty quad in place with the 2D rule.
void TransformRectCorners(WorldQuad& quad, const TransformMatrix& m);
// The images of a non-empty rectangle's corners; an empty rectangle leaves
// outQuad untouched.
void TransformRectToQuad(const TransformMatrix& m, const WorldRect& rect, WorldQuad& outQuad);
// The box around the eight mapped corners of a box; an empty box is copied
// unchanged.
void TransformWorldCubeCorners(const WorldCube& cube, const TransformMatrix& m, WorldCube& out);

// ---------------------------------------------------------------------------
// Vectors

// Unit length unless the vector is zero, which is copied unchanged.
void NormalizeVector(const Vector& v, Vector& out);
// out = v / s, no check for zero.
void DivideVector(const Vector& v, Vector& out, double s);
void AbsVector(const Vector& v, Vector& out);

// Makes a and b unit length and n = normalise(a x b), then straightens b
// (keepSecond false) or a (keepSecond true) to be perpendicular. False,
// when a or b is zero or when they are nearly parallel (|a . b| >= 0.9999
// after normalising); a and b may then have been normalised already.
bool MakeOrthonormalFrame(Vector& a, Vector& b, Vector& n, bool keepSecond);

// Rotation frames written as columns (x, y, z) of r; r is untouched and the
// answer false when the two directions are zero or nearly parallel.
bool MakeFrameFromXAndY(const Vector& x, const Vector& y, TransformMatrix& r);
bool MakeFrameFromZAndX(const Vector& z, const Vector& x, TransformMatrix& r);
bool MakeFrameFromZAndY(const Vector& z, const Vector& y, TransformMatrix& r);

// A line through a point along a direction.
struct WorldLine3 {
  WorldPt3 point;
  Vector direction;
};

// Intersects a line with a plane; the direction is normalised first. False
// when the line runs (nearly) parallel to the plane. outPoint and outT may be
// null.
bool IntersectLineWithPlane(const WorldPt3& planePoint, const Vector& planeNormal, const WorldLine3& line,
                            WorldPt3* outPoint, double* outT);
bool IntersectLineWithPlanarFrame(const PlanarFrame& frame, const WorldLine3& line, WorldPt3* outPoint,
                                  double* outT);

// ---------------------------------------------------------------------------
// Plane frames

// World to local: p maps to ((p - o) . xAxis, (p - o) . yAxis, (p - o) . normal).
void PlanarFrameToLocalTransform(const PlanarFrame& frame, TransformMatrix& m);
void LocalTransformToPlanarFrame(const TransformMatrix& m, PlanarFrame& frame);

// A plane frame with its world-to-local transform, for callers that never map
// back.
struct PlanarFrameWorldToLocal {
  PlanarFrame frame;
  TransformMatrix worldToLocal;

  PlanarFrameWorldToLocal() = default;
  explicit PlanarFrameWorldToLocal(const PlanarFrame& f);
  explicit PlanarFrameWorldToLocal(const TransformMatrix& toLocal);
};

// A plane frame with both its transforms.
struct PlanarFrameTransforms {
  PlanarFrame frame;
  TransformMatrix worldToLocal;
  TransformMatrix localToWorld;

  PlanarFrameTransforms() = default;
  explicit PlanarFrameTransforms(const PlanarFrame& f);
  explicit PlanarFrameTransforms(const TransformMatrix& toLocal);
};
