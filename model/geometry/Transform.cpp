#include "model/geometry/Transform.h"

#include <cstring>
#include <numbers>

namespace {

constexpr double kDegreesToRadians = std::numbers::pi / 180.0;

struct CachedIdentities {
  TransformMatrix identity;
  double identity4x4[16];
  CachedIdentities() : identity4x4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {
    InitIdentityTransform(identity);
  }
};

const CachedIdentities& Identities() {
  static const CachedIdentities cached;
  return cached;
}

TransformMatrix Translation(double dx, double dy, double dz) {
  TransformMatrix t;
  InitIdentityTransform(t);
  return TranslateTransform(t, dx, dy, dz);
}

// Composes a, then b, into a new matrix.
TransformMatrix Then(const TransformMatrix& a, const TransformMatrix& b) {
  TransformMatrix out;
  MultiplyTransforms(out, a, b);
  return out;
}

WorldPt3 Row(const TransformMatrix& m, int i) { return WorldPt3(m.m[3 * i], m.m[3 * i + 1], m.m[3 * i + 2]); }

void SetRow(TransformMatrix& m, int i, const WorldPt3& v) {
  m.m[3 * i] = v.x;
  m.m[3 * i + 1] = v.y;
  m.m[3 * i + 2] = v.z;
}

}  // namespace

// ---------------------------------------------------------------------------

void InitIdentityTransform(TransformMatrix& m) {
  static constexpr double kIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  std::memcpy(m.m, kIdentity, sizeof kIdentity);
}

void SetIdentityTransform(TransformMatrix& m) { m = Identities().identity; }

const TransformMatrix* IdentityTransform() { return &Identities().identity; }

void Identity4x4(double m16[16]) { std::memcpy(m16, Identities().identity4x4, 16 * sizeof(double)); }

void TransformTo4x4(const TransformMatrix& m, double m16[16]) {
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) m16[4 * row + col] = m.m[3 * row + col];
    m16[4 * row + 3] = row == 3 ? 1.0 : 0.0;
  }
}

void TransformFrom4x4(const double m16[16], TransformMatrix& m) {
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) m.m[3 * row + col] = m16[4 * row + col];
  }
}

TransformMatrix& TranslateTransform(TransformMatrix& m, double dx, double dy, double dz) {
  m.m[9] += dx;
  m.m[10] += dy;
  m.m[11] += dz;
  return m;
}

TransformMatrix& MultiplyTransforms(TransformMatrix& out, const TransformMatrix& a, const TransformMatrix& b) {
  // Computed into a temporary, so out may be one of the operands.
  TransformMatrix r;
  const double* x = a.m;
  const double* y = b.m;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) {
      double v = x[3 * row] * y[col] + x[3 * row + 1] * y[3 + col] + x[3 * row + 2] * y[6 + col];
      if (row == 3) v += y[9 + col];
      r.m[3 * row + col] = v;
    }
  }
  out = r;
  return out;
}

bool Invert4x4(const double in[16], double out[16]) {
  double a[16];
  std::memcpy(a, in, sizeof a);

  // Determinant of the upper-left 3x3 by its six triple products; the sum of
  // their magnitudes tells how large a determinant counts as negligible.
  const double terms[6] = {
      a[0] * a[5] * a[10], a[1] * a[6] * a[8],   a[2] * a[4] * a[9],
      -a[2] * a[5] * a[8], -a[1] * a[4] * a[10], -a[0] * a[6] * a[9],
  };
  double pos = 0, neg = 0;
  for (double t : terms) (t >= 0 ? pos : neg) += t;
  const double det = pos + neg;
  const double magnitude = pos - neg;
  if (magnitude == 0 || std::fabs(det / magnitude) <= 1e-13) return false;

  double r[16];
  r[0] = (a[5] * a[10] - a[6] * a[9]) / det;
  r[1] = -(a[1] * a[10] - a[2] * a[9]) / det;
  r[2] = (a[1] * a[6] - a[2] * a[5]) / det;
  r[4] = -(a[4] * a[10] - a[6] * a[8]) / det;
  r[5] = (a[0] * a[10] - a[2] * a[8]) / det;
  r[6] = -(a[0] * a[6] - a[2] * a[4]) / det;
  r[8] = (a[4] * a[9] - a[5] * a[8]) / det;
  r[9] = -(a[0] * a[9] - a[1] * a[8]) / det;
  r[10] = (a[0] * a[5] - a[1] * a[4]) / det;
  for (int col = 0; col < 3; ++col) {
    r[12 + col] = -(a[12] * r[col] + a[13] * r[4 + col] + a[14] * r[8 + col]);
  }
  r[3] = r[7] = r[11] = 0;
  r[15] = 1;
  std::memcpy(out, r, sizeof r);
  return true;
}

bool InvertTransform(const TransformMatrix& m, TransformMatrix& out) {
  double m16[16];
  TransformTo4x4(m, m16);
  const bool inverted = Invert4x4(m16, m16);
  TransformFrom4x4(m16, out);
  return inverted;
}

bool IsIdentityTransform(const TransformMatrix& m) {
  static constexpr double kIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  for (int i = 0; i < 12; ++i) {
    if (m.m[i] != kIdentity[i]) return false;
  }
  return true;
}

bool IsOrthonormalRotation(const TransformMatrix& r) {
  for (int i = 0; i < 3; ++i) {
    const WorldPt3 row = Row(r, i);
    if (!NearlyEqualRelative(DotProduct(row, row), 1.0)) return false;
  }
  const double* m = r.m;
  const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                     m[2] * (m[3] * m[7] - m[4] * m[6]);
  return NearlyEqualRelative(std::fabs(det), 1.0);
}

void OrthonormalizeRotation(TransformMatrix& r) {
  WorldPt3 r0 = Row(r, 0), r1 = Row(r, 1), r2 = Row(r, 2);
  NormalizeVector(r0, r0);
  NormalizeVector(r1 - r0 * DotProduct(r1, r0), r1);
  NormalizeVector(r2 - r0 * DotProduct(r2, r0) - r1 * DotProduct(r2, r1), r2);
  SetRow(r, 0, r0);
  SetRow(r, 1, r1);
  SetRow(r, 2, r2);
}

void SetRotationColumns(const WorldPt3& a, const WorldPt3& b, const WorldPt3& c, TransformMatrix& r) {
  r.m[0] = a.x; r.m[3] = a.y; r.m[6] = a.z;
  r.m[1] = b.x; r.m[4] = b.y; r.m[7] = b.z;
  r.m[2] = c.x; r.m[5] = c.y; r.m[8] = c.z;
}

// ---------------------------------------------------------------------------

void MakeRotationAboutVector(const Vector& axis, double angle, TransformMatrix& m) {
  InitIdentityTransform(m);
  if (angle == 0) return;
  Vector u;
  NormalizeVector(axis, u);
  const double rad = angle * kDegreesToRadians;
  const double s = std::sin(rad), c = std::cos(rad), k = 1 - c;
  const double x = u.x, y = u.y, z = u.z;
  m.m[0] = c + k * x * x;
  m.m[1] = k * x * y + s * z;
  m.m[2] = k * x * z - s * y;
  m.m[3] = k * x * y - s * z;
  m.m[4] = c + k * y * y;
  m.m[5] = k * y * z + s * x;
  m.m[6] = k * x * z + s * y;
  m.m[7] = k * y * z - s * x;
  m.m[8] = c + k * z * z;
}

void MakePrincipalRotation4x4(short axisCode, double angle, double m16[16]) {
  Identity4x4(m16);
  const double rad = angle * kDegreesToRadians;
  double s = std::sin(rad), c = std::cos(rad);
  if (IsNearlyZero(std::fabs(s))) s = 0;
  if (IsNearlyZero(std::fabs(c))) c = 0;
  switch (axisCode) {
    case 1:
      m16[5] = c; m16[6] = s;
      m16[9] = -s; m16[10] = c;
      break;
    case 2:
      m16[0] = c; m16[2] = -s;
      m16[8] = s; m16[10] = c;
      break;
    case 3:
      m16[0] = c; m16[1] = s;
      m16[4] = -s; m16[5] = c;
      break;
    default:
      break;
  }
}

void MakeAxisAngleRotation(short axisCode, double angle, TransformMatrix& m) {
  double m16[16];
  MakePrincipalRotation4x4(axisCode, angle, m16);
  TransformFrom4x4(m16, m);
}

void MakeRotationAboutAxis(short axisCode, double angle, const WorldPt3& point, TransformMatrix& m) {
  TransformMatrix rotation;
  MakeAxisAngleRotation(axisCode, angle, rotation);
  m = Then(Then(Translation(-point.x, -point.y, -point.z), rotation), Translation(point.x, point.y, point.z));
}

void RotateTransformAboutPoint(TransformMatrix& m, short code1, short code2, short code3, double angle1,
                               double angle2, double angle3, const WorldPt3& point, bool replace) {
  TransformMatrix q = Translation(-point.x, -point.y, -point.z);
  TransformMatrix rotation;
  MakeAxisAngleRotation(code1, angle1, rotation);
  q = Then(q, rotation);
  if (code2 != 0) {
    MakeAxisAngleRotation(code2, angle2, rotation);
    q = Then(q, rotation);
  }
  if (code3 != 0) {
    MakeAxisAngleRotation(code3, angle3, rotation);
    q = Then(q, rotation);
  }
  q = Then(q, Translation(point.x, point.y, point.z));
  m = replace ? q : Then(m, q);
}

void RotateTransformInPlan(double angle, const WorldPt& point, TransformMatrix& m) {
  TransformMatrix rotation;
  MakeRotationAboutAxis(3, angle, WorldPt3(point.x, point.y, 0), rotation);
  m = Then(m, rotation);
}

void MakeMirrorThroughPoint(short code, const WorldPt& point, TransformMatrix& m) {
  TransformMatrix mirror;
  InitIdentityTransform(mirror);
  if (code == 2) mirror.m[0] = -1;
  if (code == 1) mirror.m[4] = -1;
  m = Then(Then(Translation(-point.x, -point.y, 0), mirror), Translation(point.x, point.y, 0));
}

// ---------------------------------------------------------------------------

void ApplyMatrixToWorldPt3(const WorldPt3& p, const TransformMatrix& m, WorldPt3& out) {
  const double* a = m.m;
  const WorldPt3 r(p.x * a[0] + p.y * a[3] + p.z * a[6] + a[9], p.x * a[1] + p.y * a[4] + p.z * a[7] + a[10],
                   p.x * a[2] + p.y * a[5] + p.z * a[8] + a[11]);
  out = r;
}

void TransformPointTo2D(const WorldPt3& p3, const TransformMatrix& m, WorldPt& out) {
  WorldPt3 r;
  ApplyMatrixToWorldPt3(p3, m, r);
  out.Set(r.x, r.y);
}

void TransformPoint2D(const WorldPt& p, const TransformMatrix& m, WorldPt& out) {
  const double* a = m.m;
  const WorldPt r(p.x * a[0] + p.y * a[3] + a[9], p.x * a[1] + p.y * a[4] + a[10]);
  out = r;
}

void VectorTimesRotation(const Vector& v, const TransformMatrix& m, Vector& out) {
  const double* a = m.m;
  const Vector r(v.x * a[0] + v.y * a[3] + v.z * a[6], v.x * a[1] + v.y * a[4] + v.z * a[7],
                 v.x * a[2] + v.y * a[5] + v.z * a[8]);
  out = r;
}

void RotationTimesVector(const Vector& v, const TransformMatrix& m, Vector& out) {
  const Vector r(DotProduct(Row(m, 0), v), DotProduct(Row(m, 1), v), DotProduct(Row(m, 2), v));
  out = r;
}

void RotationTimesVector2D(const WorldPt& p, const TransformMatrix& m, WorldPt& out) {
  const WorldPt r(m.m[0] * p.x + m.m[1] * p.y, m.m[3] * p.x + m.m[4] * p.y);
  out = r;
}

void InverseTransformPoint(const WorldPt3& p, const TransformMatrix& m, WorldPt3& out) {
  const WorldPt3 d(p.x - m.m[9], p.y - m.m[10], p.z - m.m[11]);
  RotationTimesVector(d, m, out);
}

void InverseTransformPoint2D(const WorldPt& p, const TransformMatrix& m, WorldPt& out) {
  const double dx = p.x - m.m[9], dy = p.y - m.m[10];
  const WorldPt r(dx * m.m[0] + dy * m.m[1], dx * m.m[3] + dy * m.m[4]);
  out = r;
}

void TransformRectCorners(WorldQuad& quad, const TransformMatrix& m) {
  if (quad.IsEmpty()) return;
  for (WorldPt& c : quad.corner) TransformPoint2D(c, m, c);
}

void WorldQuad::InverseTransform(const TransformMatrix& m) {
  if (IsEmpty()) return;
  for (WorldPt& c : corner) InverseTransformPoint2D(c, m, c);
}

void TransformRectToQuad(const TransformMatrix& m, const WorldRect& rect, WorldQuad& outQuad) {
  if (rect.IsEmpty()) return;
  outQuad.SetFromRect(rect);
  for (WorldPt& c : outQuad.corner) TransformPoint2D(c, m, c);
}

void WorldQuad::SetFromDiagonal(const WorldPt& bottomLeft, const WorldPt& topRight, const TransformMatrix& m) {
  const WorldPt u(m.m[0], m.m[1]);
  const WorldPt v(m.m[3], m.m[4]);
  const WorldPt d = topRight - bottomLeft;
  const double dv = d.x * v.x + d.y * v.y;
  const double du = d.x * u.x + d.y * u.y;
  const WorldPt bl = bottomLeft, tr = topRight;
  corner[0] = bl + v * dv;
  corner[1] = tr;
  corner[2] = bl;
  corner[3] = bl + u * du;
}

void TransformWorldCubeCorners(const WorldCube& cube, const TransformMatrix& m, WorldCube& out) {
  if (cube.IsEmpty()) {
    out = cube;
    return;
  }
  const WorldCube in = cube;  // out may be cube
  for (int i = 0; i < 8; ++i) {
    const WorldPt3 corner((i & 1) ? in.high.x : in.low.x, (i & 2) ? in.high.y : in.low.y,
                          (i & 4) ? in.high.z : in.low.z);
    WorldPt3 mapped;
    ApplyMatrixToWorldPt3(corner, m, mapped);
    if (i == 0) {
      out.high = mapped;
      out.low = mapped;
    } else {
      out.UniteWithPoint(mapped);
    }
  }
}

// ---------------------------------------------------------------------------

void NormalizeVector(const Vector& v, Vector& out) {
  Vector r = v;
  if (!r.IsZero()) r /= std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  out = r;
}

void DivideVector(const Vector& v, Vector& out, double s) {
  Vector r = v;
  r /= s;
  out = r;
}

void AbsVector(const Vector& v, Vector& out) { out.Set(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

bool MakeOrthonormalFrame(Vector& a, Vector& b, Vector& n, bool keepSecond) {
  if (a.IsZero() || b.IsZero()) return false;
  NormalizeVector(a, a);
  NormalizeVector(b, b);
  if (std::fabs(DotProduct(a, b)) >= 0.9999) return false;
  Vector cross;
  CrossProduct(a, b, cross);
  NormalizeVector(cross, n);
  if (keepSecond) {
    CrossProduct(b, n, cross);
    NormalizeVector(cross, a);
  } else {
    CrossProduct(n, a, cross);
    NormalizeVector(cross, b);
  }
  return true;
}

bool MakeFrameFromXAndY(const Vector& x, const Vector& y, TransformMatrix& r) {
  Vector xa = x, ya = y, za;
  if (!MakeOrthonormalFrame(xa, ya, za, false)) return false;
  SetRotationColumns(xa, ya, za, r);
  return true;
}

bool MakeFrameFromZAndX(const Vector& z, const Vector& x, TransformMatrix& r) {
  Vector za = z, xa = x, ya;
  if (!MakeOrthonormalFrame(za, xa, ya, false)) return false;
  SetRotationColumns(xa, ya, za, r);
  return true;
}

bool MakeFrameFromZAndY(const Vector& z, const Vector& y, TransformMatrix& r) {
  Vector ya = y, za = z, xa;
  if (!MakeOrthonormalFrame(ya, za, xa, true)) return false;
  SetRotationColumns(xa, ya, za, r);
  return true;
}

bool IntersectLineWithPlane(const WorldPt3& planePoint, const Vector& planeNormal, const WorldLine3& line,
                            WorldPt3* outPoint, double* outT) {
  Vector d;
  NormalizeVector(line.direction, d);
  const double c = DotProduct(planeNormal, d);
  if (std::fabs(c) <= 1e-13) return false;
  const double t = -DotProduct(planeNormal, line.point - planePoint) / c;
  if (outT) *outT = t;
  if (outPoint) *outPoint = line.point + d * t;
  return true;
}

bool IntersectLineWithPlanarFrame(const PlanarFrame& frame, const WorldLine3& line, WorldPt3* outPoint,
                                  double* outT) {
  return IntersectLineWithPlane(frame.origin, frame.normal, line, outPoint, outT);
}

// ---------------------------------------------------------------------------

void PlanarFrameToLocalTransform(const PlanarFrame& frame, TransformMatrix& m) {
  TransformMatrix rotation;
  SetRotationColumns(frame.xAxis, frame.yAxis, frame.normal, rotation);
  const WorldPt3& o = frame.origin;
  m = Then(Translation(-o.x, -o.y, -o.z), rotation);
}

void LocalTransformToPlanarFrame(const TransformMatrix& m, PlanarFrame& frame) {
  frame.xAxis.Set(m.m[0], m.m[3], m.m[6]);
  frame.yAxis.Set(m.m[1], m.m[4], m.m[7]);
  frame.normal.Set(m.m[2], m.m[5], m.m[8]);
  InverseTransformPoint(WorldPt3(0, 0, 0), m, frame.origin);
}

PlanarFrameWorldToLocal::PlanarFrameWorldToLocal(const PlanarFrame& f) : frame(f) {
  PlanarFrameToLocalTransform(frame, worldToLocal);
}

PlanarFrameWorldToLocal::PlanarFrameWorldToLocal(const TransformMatrix& toLocal) : worldToLocal(toLocal) {
  LocalTransformToPlanarFrame(worldToLocal, frame);
}

PlanarFrameTransforms::PlanarFrameTransforms(const PlanarFrame& f) : frame(f) {
  PlanarFrameToLocalTransform(frame, worldToLocal);
  InvertTransform(worldToLocal, localToWorld);
}

PlanarFrameTransforms::PlanarFrameTransforms(const TransformMatrix& toLocal) : worldToLocal(toLocal) {
  LocalTransformToPlanarFrame(worldToLocal, frame);
  InvertTransform(worldToLocal, localToWorld);
}
