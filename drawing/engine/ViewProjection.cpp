#include "drawing/engine/ViewProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

WorldPt3 Row(const TransformMatrix& m, int row) { return WorldPt3(m.m[row * 3], m.m[row * 3 + 1], m.m[row * 3 + 2]); }

void SetRow(TransformMatrix& m, int row, double x, double y, double z) {
  m.m[row * 3] = x;
  m.m[row * 3 + 1] = y;
  m.m[row * 3 + 2] = z;
}

WorldPt3 Normalized(const WorldPt3& v) {
  const double len = std::sqrt(DotProduct(v, v));
  return len > 0 ? WorldPt3(v.x / len, v.y / len, v.z / len) : v;
}

void Include(WorldRect& r, const WorldPt& p) {
  if (r.IsEmpty()) {
    r = WorldRect(p.y, p.x, p.y, p.x);
    return;
  }
  r.top = std::max(r.top, p.y);
  r.bottom = std::min(r.bottom, p.y);
  r.left = std::min(r.left, p.x);
  r.right = std::max(r.right, p.x);
}

void CubeCorners(const WorldCube& cube, WorldPt3 corners[8]) {
  for (int i = 0; i < 8; ++i)
    corners[i] = WorldPt3(i & 1 ? cube.high.x : cube.low.x, i & 2 ? cube.high.y : cube.low.y,
                          i & 4 ? cube.high.z : cube.low.z);
}

}  // namespace

void ProjectViewSpacePoint(WorldPt& out, const WorldPt3& p, const ViewSettingsRecord& view) {
  ProjectPointByKind(out, p, view);
}

void ProjectPerspective(WorldPt& out, const WorldPt3& p, double d) { ProjectPointPerspective(out, p, d); }

bool ProjectViewPoint3DWithView(const WorldPt3& v, WorldPt& out, const ViewSettingsRecord& view) {
  if (view.fProjection != kProjectionPerspective) {
    ProjectViewSpacePoint(out, v, view);
    return true;
  }
  out.Set(v.x, v.y);
  if (!(view.fNearZ > v.z)) return false;
  WorldPt q;
  ProjectPerspective(q, v, view.fPerspectiveDistance);
  // An empty clip rectangle counts with right edge 0.
  const WorldRect clip = view.ViewRect();
  const double right = clip.IsEmpty() ? 0 : clip.right;
  if (!(q.x >= clip.left && q.x <= right && q.y <= clip.top && q.y >= clip.bottom)) return false;
  out = q;
  return true;
}

bool GetViewWorldClipRect(WorldRect* out) {
  const ViewSettingsRecord& view = gCurrentViewSettings;
  if (view.fProjection != kProjectionPerspective) return false;
  const WorldRect clip = view.ViewRect();
  if (clip.IsEmpty()) return false;
  if (out) *out = clip;
  return true;
}

bool ProjectPoint3DWithView(const WorldPt3& p, WorldPt& out, const ViewSettingsRecord& view) {
  WorldPt3 v;
  ApplyMatrixToWorldPt3(p, view.fViewMatrix, v);
  if (view.fProjection == kProjectionOrthogonal) {
    out.Set(v.x, v.y);
    return true;
  }
  return ProjectViewPoint3DWithView(v, out, view);
}

bool ProjectViewPoint3DToView(const WorldPt3& v, WorldPt& out) {
  return ProjectViewPoint3DWithView(v, out, gCurrentViewSettings);
}

bool GetStandardViewMatrix(TransformMatrix& out, int code) {
  out = TransformMatrix();
  switch (code) {
    case 3: SetRow(out, 0, 1, 0, 0), SetRow(out, 1, 0, 0, -1), SetRow(out, 2, 0, 1, 0); return true;
    case 4: SetRow(out, 0, -1, 0, 0), SetRow(out, 1, 0, 0, 1), SetRow(out, 2, 0, 1, 0); return true;
    case 5: SetRow(out, 0, 0, 0, -1), SetRow(out, 1, -1, 0, 0), SetRow(out, 2, 0, 1, 0); return true;
    case 6: SetRow(out, 0, 0, 0, 1), SetRow(out, 1, 1, 0, 0), SetRow(out, 2, 0, 1, 0); return true;
    case 7: return true;
    case 8: SetRow(out, 0, 1, 0, 0), SetRow(out, 1, 0, -1, 0), SetRow(out, 2, 0, 0, -1); return true;
    default: break;
  }
  if (code < 9 || code > 16) {
    for (double& e : out.m) e = 0;
    return false;
  }
  static const double kDirections[8][3] = {{1, -1, 1},  {-1, -1, 1},  {1, 1, 1},  {-1, 1, 1},
                                           {1, -1, -1}, {-1, -1, -1}, {1, 1, -1}, {-1, 1, -1}};
  const double* d = kDirections[code - 9];
  const WorldPt3 v = Normalized(WorldPt3(d[0], d[1], d[2]));
  WorldPt3 x, u;
  CrossProduct(WorldPt3(0, 0, 1), v, x);
  x = Normalized(x);
  CrossProduct(v, x, u);
  u = Normalized(u);
  // x, u and v are the matrix's columns.
  SetRow(out, 0, x.x, u.x, v.x);
  SetRow(out, 1, x.y, u.y, v.y);
  SetRow(out, 2, x.z, u.z, v.z);
  return true;
}

int IdentifyStandardView(const TransformMatrix& m) {
  for (int code = 3; code <= 16; ++code) {
    TransformMatrix standard;
    GetStandardViewMatrix(standard, code);
    if (SameAxes(standard, m)) return code;
  }
  if (m.m[8] == 1.0) return 7;
  if (m.m[8] == -1.0) return 8;
  return 0;
}

bool SameAxes(const TransformMatrix& a, const TransformMatrix& b) {
  for (int row = 0; row < 3; ++row)
    if (!NearlyEqualRelative(DotProduct(Row(a, row), Row(b, row)), 1.0)) return false;
  return true;
}

bool IsSameMatrix(const TransformMatrix& a, const TransformMatrix& b) {
  for (int i = 0; i < 12; ++i)
    if (DoublesDiffer(a.m[i], b.m[i])) return false;
  return true;
}

bool IsUnitVectorPair(const WorldPt3& a, const WorldPt3& b) { return NearlyEqualRelative(DotProduct(a, b), 1.0); }

int ClassifyViewAxis(const TransformMatrix& m) {
  // The z component of each model axis after the rotation.
  for (int axis = 0; axis < 3; ++axis) {
    const double z = m.m[axis * 3 + 2];
    if (NearlyEqualRelative(z, 1.0)) return axis * 2 + 1;
    if (NearlyEqualRelative(z, -1.0)) return axis * 2 + 2;
  }
  return 0;
}

bool IsAxisAlignedRotation(const TransformMatrix& m) {
  for (int i = 0; i < 9; ++i) {
    const double e = m.m[i];
    if (!(NearlyEqualRelative(e, 0.0) || NearlyEqualRelative(std::fabs(e), 1.0))) return false;
  }
  return true;
}

void MatrixRowsTimesVector(WorldPt3& out, const TransformMatrix& m, const WorldPt3& v) {
  out = WorldPt3(DotProduct(Row(m, 0), v), DotProduct(Row(m, 1), v), DotProduct(Row(m, 2), v));
}

bool IsLeftHandedMatrix(const TransformMatrix& m) { return IsLeftHandedTriple(Row(m, 0), Row(m, 1), Row(m, 2)); }

bool IsLeftHandedTriple(const WorldPt3& a, const WorldPt3& b, const WorldPt3& c) {
  WorldPt3 bc;
  CrossProduct(b, c, bc);
  return DotProduct(bc, a) < 0;
}

double Atan2Safe(double y, double x) {
  if (x == 0) return y > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
  double a = std::atan(y / x);
  if (x < 0) a += y >= 0 ? std::numbers::pi : -std::numbers::pi;
  return a;
}

void GetRotationAngles(const TransformMatrix& matrix, int mirrorRow, double angles[3], bool* mirrored) {
  TransformMatrix m = matrix;
  const bool isMirrored = IsLeftHandedMatrix(m);
  if (isMirrored && mirrorRow >= 1 && mirrorRow <= 3)
    for (int j = 0; j < 3; ++j) m.m[(mirrorRow - 1) * 3 + j] = -m.m[(mirrorRow - 1) * 3 + j];
  if (mirrored) *mirrored = isMirrored;
  auto e = [&](int i, int j) { return m.m[i * 3 + j]; };
  const double m02 = std::clamp(e(0, 2), -1.0, 1.0);
  const double ry = std::asin(-m02);
  double rx, rz;
  if (std::fabs(std::fabs(e(0, 2)) - 1) < 1e-13) {
    rx = Atan2Safe(-e(2, 1), e(1, 1));
    rz = 0;
  } else {
    rx = Atan2Safe(e(1, 2), e(2, 2));
    rz = Atan2Safe(e(0, 1), e(0, 0));
  }
  if (angles) {
    angles[0] = rx * kDegreesPerRadian;
    angles[1] = ry * kDegreesPerRadian;
    angles[2] = rz * kDegreesPerRadian;
  }
}

double GetZRotationAngle(const TransformMatrix& m) {
  double angles[3];
  GetRotationAngles(m, 2, angles, nullptr);
  return angles[2];
}

bool IntersectLinePlane(const TPointDirection& plane, const TPointDirection& line, WorldPt3& out, bool forwardOnly) {
  const double denominator = DotProduct(plane.direction, line.direction);
  if (NearlyEqualRelative(denominator, 0.0)) {
    if (forwardOnly) return false;
    out = line.point;
    return true;
  }
  const WorldPt3 d(plane.point.x - line.point.x, plane.point.y - line.point.y, plane.point.z - line.point.z);
  const double t = DotProduct(d, plane.direction) / denominator;
  if (forwardOnly && t <= 0) return false;
  out = WorldPt3(line.point.x + t * line.direction.x, line.point.y + t * line.direction.y,
                 line.point.z + t * line.direction.z);
  return true;
}

void TransformCubeToRect(WorldRect& out, const WorldCube& cube, const TransformMatrix& m) {
  out.SetEmpty();
  if (cube.IsEmpty()) return;
  WorldPt3 corners[8];
  CubeCorners(cube, corners);
  for (const WorldPt3& c : corners) {
    WorldPt3 t;
    ApplyMatrixToWorldPt3(c, m, t);
    Include(out, WorldPt(t.x, t.y));
  }
}

void ProjectCubeToViewRect(WorldRect& out, const WorldCube& cube, const ViewSettingsRecord& view) {
  out.SetEmpty();
  if (cube.IsEmpty()) return;
  WorldPt3 corners[8];
  CubeCorners(cube, corners);
  for (const WorldPt3& c : corners) {
    WorldPt3 v;
    ApplyMatrixToWorldPt3(c, view.fViewMatrix, v);
    WorldPt p;
    if (view.fProjection == kProjectionOrthogonal) {
      p.Set(v.x, v.y);
    } else {
      ProjectViewSpacePoint(p, v, view);
    }
    Include(out, p);
  }
}

void ProjectViewSpacePointCurrent(WorldPt& out, const WorldPt3& p) { ProjectViewSpacePoint(out, p, gCurrentViewSettings); }

void ProjectPerspectiveCurrent(WorldPt& out, const WorldPt3& p) {
  ProjectPerspective(out, p, gCurrentViewSettings.fPerspectiveDistance);
}

void GetRotationAnglesXYZ(const TransformMatrix& m, double angles[3], bool* mirrored) {
  GetRotationAngles(m, 3, angles, mirrored);
}

double GetZRotationAngleMirrorX(const TransformMatrix& m) {
  double angles[3];
  GetRotationAngles(m, 1, angles, nullptr);
  return angles[2];
}

void MakeAxisRotation(TransformMatrix& out, const WorldPt3& axis, double degrees) {
  if (axis.x == 0 && axis.y == 0 && axis.z == 0) {
    out = TransformMatrix();
    return;
  }
  MakeRotationAboutVector(axis, degrees, out);
}

void MakeUniformScale(TransformMatrix& out, double s) {
  out = TransformMatrix();
  out.m[0] = out.m[4] = out.m[8] = s;
}

void ConjugateTransform(const TransformMatrix& a, const TransformMatrix& b, TransformMatrix& out) {
  TransformMatrix inverse, ba;
  InvertTransform(b, inverse);
  MultiplyTransforms(ba, b, a);
  MultiplyTransforms(out, ba, inverse);
}

void OrthonormalizeMatrix(TransformMatrix& m, int keep) {
  WorldPt3 x = Row(m, 0), y = Row(m, 1), z = Row(m, 2);
  switch (keep) {
    case 1:  // x kept: z from x and y, then y from z and x
      x = Normalized(x);
      CrossProduct(x, y, z);
      z = Normalized(z);
      CrossProduct(z, x, y);
      break;
    case 2:  // y kept: x from y and z, then z from x and y
      y = Normalized(y);
      CrossProduct(y, z, x);
      x = Normalized(x);
      CrossProduct(x, y, z);
      break;
    default:  // z kept: y from z and x, then x from y and z
      z = Normalized(z);
      CrossProduct(z, x, y);
      y = Normalized(y);
      CrossProduct(y, z, x);
      break;
  }
  SetRow(m, 0, x.x, x.y, x.z);
  SetRow(m, 1, y.x, y.y, y.z);
  SetRow(m, 2, z.x, z.y, z.z);
}

void LevelTransform(TransformMatrix& out, const TransformMatrix& m) {
  out = m;
  const WorldPt3 z = Normalized(Row(m, 2));
  if (std::fabs(m.m[8]) == 1.0) return;
  // The turn that carries the z row onto the vertical, about the axis
  // perpendicular to both; the matrix's origin stays where it is.
  WorldPt3 axis;
  CrossProduct(z, WorldPt3(0, 0, 1), axis);
  const double angle = std::acos(std::clamp(z.z, -1.0, 1.0)) * kDegreesPerRadian;
  TransformMatrix turn;
  MakeAxisRotation(turn, axis, angle);
  TransformMatrix rotation = m;
  rotation.m[9] = rotation.m[10] = rotation.m[11] = 0;
  MultiplyTransforms(out, rotation, turn);
  out.m[9] = m.m[9], out.m[10] = m.m[10], out.m[11] = m.m[11];
  OrthonormalizeMatrix(out, 3);
}

void MakeCameraMatrix(TransformMatrix& out, const TransformMatrix& view) {
  InvertTransform(view, out);
  WorldPt3 eye;
  ApplyMatrixToWorldPt3(WorldPt3(0, 0, gCurrentViewSettings.fPerspectiveDistance), out, eye);
  out.m[9] = eye.x, out.m[10] = eye.y, out.m[11] = eye.z;
}

void CameraToViewMatrix(TransformMatrix& m) {
  // The camera's translation is the eye; the view's origin lies the
  // perspective distance in front of it, along the camera's z row.
  const double d = gCurrentViewSettings.fPerspectiveDistance;
  TransformMatrix camera = m;
  camera.m[9] -= d * m.m[6], camera.m[10] -= d * m.m[7], camera.m[11] -= d * m.m[8];
  InvertTransform(camera, m);
}

bool IntersectPlaneLineRecords(const TPointDirection& plane, const TPointDirection& line, WorldPt3& out,
                               bool forwardOnly) {
  TPointDirection planeCopy, lineCopy;
  CopyLineRecord(planeCopy, &plane);
  CopyLineRecord(lineCopy, &line);
  WorldPt3 hit;
  if (!IntersectLinePlane(planeCopy, lineCopy, hit, forwardOnly)) return false;
  out = hit;
  return true;
}

bool ClosestPointLineToLine(const TPointDirection& line1, const TPointDirection& line2, WorldPt3& out) {
  if (NearlyEqualRelative(std::fabs(DotProduct(line1.direction, line2.direction)), 1.0)) return false;
  // Line 1 meets the plane through line 2 spanned by d2 and d1 x d2.
  WorldPt3 across, normal;
  CrossProduct(line1.direction, line2.direction, across);
  CrossProduct(line2.direction, across, normal);
  return IntersectLinePlane(TPointDirection{line2.point, normal}, line1, out, false);
}

void CopyLineRecord(TPointDirection& out, const TPointDirection* in) {
  out = TPointDirection{WorldPt3(), WorldPt3()};
  if (in) out = *in;
}

bool IntersectRayPlaneExact(const WorldPt3& origin, const WorldPt3& direction, const TPointDirection& plane, double& t,
                            WorldPt3& out) {
  const double denominator = DotProduct(plane.direction, direction);
  if (denominator == 0) return false;
  t = DotProduct(plane.point - origin, plane.direction) / denominator;
  out = origin + direction * t;
  return true;
}

void TransformCubeToRect2(WorldRect& out, const WorldCube& cube, const TransformMatrix& a, const TransformMatrix& b) {
  TransformMatrix ab;
  MultiplyTransforms(ab, a, b);
  TransformCubeToRect(out, cube, ab);
}

void ProjectCubeToViewRectTransformed(WorldRect& out, const WorldCube& cube, const TransformMatrix& m,
                                      const ViewSettingsRecord& view) {
  ViewSettingsRecord moved = view;
  MultiplyTransforms(moved.fViewMatrix, m, view.fViewMatrix);
  ProjectCubeToViewRect(out, cube, moved);
}

void ProjectCubeToViewRectAny(WorldRect& out, const WorldCube& cube, const ViewSettingsRecord& view) {
  if (view.fProjection == kProjectionPerspective)
    ProjectCubeToViewRect(out, cube, view);
  else
    TransformCubeToRect(out, cube, view.fViewMatrix);
}

void ProjectCubeToCurrentViewRect(WorldRect& out, const WorldCube& cube) {
  ProjectCubeToViewRect(out, cube, gCurrentViewSettings);
}

void ProjectCubeToCurrentViewRectTransformed(WorldRect& out, const WorldCube& cube, const TransformMatrix& m) {
  ProjectCubeToViewRectTransformed(out, cube, m, gCurrentViewSettings);
}

void TransformCubeToCurrentViewRect(WorldRect& out, const WorldCube& cube) {
  TransformCubeToRect(out, cube, gCurrentViewSettings.fViewMatrix);
}

void TransformRectCornersBounds(WorldRect& out, const TransformMatrix& m, const WorldRect& rect) {
  out.SetEmpty();
  if (rect.IsEmpty()) return;
  const WorldPt corners[4] = {WorldPt(rect.left, rect.top), WorldPt(rect.right, rect.top),
                              WorldPt(rect.left, rect.bottom), WorldPt(rect.right, rect.bottom)};
  for (const WorldPt& c : corners) {
    WorldPt t;
    TransformPoint2D(c, m, t);
    Include(out, t);
  }
}

namespace {
ObjectHandle gProcessedSymbolDefinition = nullptr;
}  // namespace

ObjectHandle GetProcessedSymbolDefinition() { return gProcessedSymbolDefinition; }

void SetProcessedSymbolDefinition(ObjectHandle definition) { gProcessedSymbolDefinition = definition; }
