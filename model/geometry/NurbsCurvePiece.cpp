#include "model/geometry/NurbsCurvePiece.h"

#include "drawing/engine/PlanRotation.h"
#include "model/geometry/Transform.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr double kUnsetWeight = -DBL_MAX;
constexpr double kUnsetZ = DBL_MAX;

void CheckFitCount(int32_t count) {
  if (count < 1 || count > kMaxNurbsFitPoints) throw TKVParametersException();
}

WorldPt3 Cartesian(const NurbsControlPoint& p) { return WorldPt3(p.xw / p.w, p.yw / p.w, p.zw / p.w); }

}  // namespace

size_t NurbsCurvePieceSize(int32_t count, int16_t degree, bool controlPointMode) {
  if (count < 0 || degree < 0) return 0;
  const int32_t d = std::min<int32_t>(degree, count - 1);
  int32_t ctrl = count, fit = 0;
  if (!controlPointMode) {
    fit = count;
    ctrl = d == 1 ? count : count + 2;
  }
  const int32_t knots = ctrl > 1 ? ctrl + std::max(d, 0) + 1 : 1;
  return 16 + 32 * size_t(ctrl) + 8 * size_t(knots) + 24 * size_t(fit);
}

NurbsCurvePiece* NurbsCurvePiece::Allocate(size_t bytes) {
  if (bytes < sizeof(NurbsCurvePiece)) bytes = sizeof(NurbsCurvePiece);
  void* block = ::operator new[](bytes, std::nothrow);
  if (!block) return nullptr;
  std::memset(block, 0, bytes);
  return new (block) NurbsCurvePiece{0, 0, 0, 0};
}

void NurbsCurvePiece::Free(NurbsCurvePiece* piece) {
  if (piece) ::operator delete[](static_cast<void*>(piece));
}

size_t NurbsCurvePiece::ByteSize() const {
  return 16 + 32 * size_t(std::max(fControlPointCount, 0)) + 8 * size_t(std::max(fKnotCount, 0)) +
         24 * size_t(std::max(fFitPointCount, 0));
}

NurbsCurvePiece* NurbsCurvePiece::Clone() const {
  const size_t bytes = ByteSize();
  NurbsCurvePiece* copy = Allocate(bytes);
  if (copy) std::memcpy(static_cast<void*>(copy), this, bytes);
  return copy;
}

void NurbsCurvePiece::InitHeader(int32_t count, int16_t degree, bool controlPointMode) {
  const int32_t d = std::max(std::min<int32_t>(degree, count - 1), 0);
  fControlPointCount = count;
  fFitPointCount = 0;
  if (!controlPointMode) {
    fFitPointCount = count;
    fControlPointCount = d == 1 ? count : count + 2;
  }
  fKnotCount = fControlPointCount > 1 ? fControlPointCount + d + 1 : 1;
  fDegree = degree;
}

int32_t NurbsCurvePiece::GetEffectiveDegree() const {
  const int32_t base = fFitPointCount > 0 ? fFitPointCount : fControlPointCount;
  return std::min(fDegree, base - 1);
}

NurbsControlPoint NurbsCurvePiece::GetControlPoint(int32_t i) const {
  if (fControlPointCount <= 0) return NurbsControlPoint{};
  return ControlPoints()[std::clamp(i, 0, fControlPointCount - 1)];
}

void NurbsCurvePiece::SetControlPoint(int32_t i, const NurbsControlPoint& in) {
  if (fControlPointCount <= 0) return;
  NurbsControlPoint p = in;
  if (p.w == kUnsetWeight) p.w = 1;
  if (p.zw == kUnsetZ) p.zw = 0;
  if (p.w > kMaxNurbsWeight || p.w < kMinNurbsWeight || std::isnan(p.w)) {
    const double bound = p.w > kMaxNurbsWeight ? kMaxNurbsWeight : kMinNurbsWeight;
    // Keep the Cartesian point; a weight that cannot be divided by leaves
    // the weighted coordinates as they are.
    if (std::isfinite(p.w) && p.w != 0) {
      const double s = bound / p.w;
      p.xw *= s;
      p.yw *= s;
      p.zw *= s;
    }
    p.w = bound;
  }
  ControlPoints()[std::clamp(i, 0, fControlPointCount - 1)] = p;
}

void NurbsCurvePiece::SetControlPoint3D(int32_t i, const WorldPt3& p) {
  if (fControlPointCount <= 0) return;
  const double w = std::clamp(GetControlPoint(i).w, kMinNurbsWeight, kMaxNurbsWeight);
  const double z = p.z == kUnsetZ ? 0 : p.z;
  SetControlPoint(i, NurbsControlPoint{p.x * w, p.y * w, z * w, w});
}

WorldPt3 NurbsCurvePiece::GetControlPoint3D(int32_t i) const { return Cartesian(GetControlPoint(i)); }

void NurbsCurvePiece::SetControlPoints(const NurbsControlPoint* points, int32_t last) {
  for (int32_t i = 0; i <= last; ++i) SetControlPoint(i, points[i]);
}

int32_t NurbsCurvePiece::SetKnots(const double* knots, int32_t last) {
  double* out = Knots();
  for (int32_t i = 0; i <= last; ++i) {
    if (i >= fKnotCount) throw TKVParametersException();
    out[i] = knots[i];
  }
  return last + 1;
}

void NurbsCurvePiece::SetFitPoints(const WorldPt3* points, int32_t last) {
  if (last < 0) return;
  CheckFitCount(fFitPointCount);
  WorldPt3* out = FitPoints();
  for (int32_t i = 0; i <= last; ++i) {
    if (i >= fFitPointCount) throw TKVParametersException();
    out[i] = points[i];
  }
}

WorldPt3 NurbsCurvePiece::GetFitPoint(int32_t i) const {
  CheckFitCount(fFitPointCount);
  if (i < 0 || i >= fFitPointCount) throw TKVParametersException();
  return FitPoints()[i];
}

bool NurbsCurvePiece::Is3D() const {
  const NurbsControlPoint* p = ControlPoints();
  for (int32_t i = 0; i < fControlPointCount; ++i)
    if (std::fabs(p[i].zw) > 1e-13) return true;
  return false;
}

bool NurbsCurvePiece::IsClockwise() const {
  if (fControlPointCount <= 0) return false;
  double sum = 0;
  for (int32_t i = 0; i < fControlPointCount; ++i) {
    const WorldPt3 a = GetControlPoint3D(i);
    const WorldPt3 b = GetControlPoint3D(i + 1 == fControlPointCount ? 0 : i + 1);
    sum += a.x * b.y - a.y * b.x;
  }
  return sum < 0;
}

void NurbsCurvePiece::ReverseFitPoints() {
  CheckFitCount(fFitPointCount);
  WorldPt3* f = FitPoints();
  for (int32_t i = 0; i <= (fFitPointCount - 1) / 2; ++i) std::swap(f[i], f[fFitPointCount - 1 - i]);
}

void NurbsCurvePiece::CopyFitPointsReversed(const NurbsCurvePiece& source, NurbsCurvePiece& target) {
  CheckFitCount(source.fFitPointCount);
  CheckFitCount(target.fFitPointCount);
  const int32_t n = source.fFitPointCount;
  if (target.fFitPointCount < n) throw TKVParametersException();
  const WorldPt3* s = source.FitPoints();
  WorldPt3* t = target.FitPoints();
  for (int32_t i = 0; i < n; ++i) t[i] = s[n - 1 - i];
}

void NurbsCurvePiece::OffsetControlPoints(const WorldPt3& d) {
  for (int32_t i = 0; i < fControlPointCount; ++i) {
    const WorldPt3 p = GetControlPoint3D(i);
    SetControlPoint3D(i, WorldPt3(p.x + d.x, p.y + d.y, p.z + d.z));
  }
}

void NurbsCurvePiece::OffsetFitPoints(double dx, double dy, double dz) {
  WorldPt3* f = FitPoints();
  for (int32_t i = 0; i < std::min(fFitPointCount, kMaxNurbsFitPoints); ++i) {
    f[i].x += dx;
    f[i].y += dy;
    f[i].z += dz;
  }
}

void NurbsCurvePiece::Offset(const WorldPt3& d) {
  OffsetControlPoints(d);
  OffsetFitPoints(d.x, d.y, d.z);
}

void NurbsCurvePiece::TransformControlPoints(const TransformMatrix& m) {
  for (int32_t i = 0; i < fControlPointCount; ++i) {
    WorldPt3 out;
    TransformPoint(GetControlPoint3D(i), m, out);
    SetControlPoint3D(i, out);
  }
}

void NurbsCurvePiece::TransformFitPoints(const TransformMatrix& m) {
  WorldPt3* f = FitPoints();
  for (int32_t i = 0; i < std::min(fFitPointCount, kMaxNurbsFitPoints); ++i) {
    WorldPt3 out;
    TransformPoint(f[i], m, out);
    f[i] = out;
  }
}

void NurbsCurvePiece::Transform(const TransformMatrix& m) {
  TransformControlPoints(m);
  TransformFitPoints(m);
}

void NurbsCurvePiece::ApplyPlanRotation(NurbsCurvePiece* piece) {
  if (!piece || !IsPlanRotationActive()) return;
  for (int32_t i = 0; i < piece->fControlPointCount; ++i) {
    WorldPt3 p = piece->GetControlPoint3D(i);
    WorldPt xy(p.x, p.y);
    PlanRotationTransformPoint(xy);
    p.x = xy.x;
    p.y = xy.y;
    piece->SetControlPoint3D(i, p);
  }
  WorldPt3* f = piece->FitPoints();
  for (int32_t i = 0; i < std::min(piece->fFitPointCount, kMaxNurbsFitPoints); ++i) {
    WorldPt xy(f[i].x, f[i].y);
    PlanRotationTransformPoint(xy);
    f[i].x = xy.x;
    f[i].y = xy.y;
  }
}

bool NurbsCurvePiece::SetFromControlPoints(NurbsCurvePiece* piece, const NurbsControlPoint* points, int32_t last,
                                           int16_t degree, const double* knots) {
  // A negative degree would put the uniform knots at negative positions.
  if (!piece || last < 0 || last > kMaxNurbsFitPoints || degree < 0 || degree > kMaxNurbsDegree) return false;
  if (last == 0) {
    piece->fFitPointCount = 0;
    piece->fControlPointCount = 1;
    piece->fKnotCount = 1;
    piece->fDegree = degree;
    piece->SetControlPoint(0, points[0]);
    piece->Knots()[0] = 0.0;
    return true;
  }
  const int32_t n = last;
  const int32_t d = std::min<int32_t>(degree, n);
  const int32_t m = n + d + 1;
  piece->fControlPointCount = n + 1;
  piece->fKnotCount = m + 1;
  piece->fFitPointCount = 0;
  piece->fDegree = degree;
  piece->SetControlPoints(points, n);
  if (knots) {
    piece->SetKnots(knots, m);
    return true;
  }
  double* k = piece->Knots();
  for (int32_t i = 0; i <= d; ++i) k[i] = 0.0;
  for (int32_t i = 1; i <= n - d; ++i) k[d + i] = double(i) / double(n - d + 1);
  for (int32_t i = n + 1; i <= m; ++i) k[i] = 1.0;
  return true;
}

double GetNurbsCurveKnot(const NurbsCurvePiece& piece, int32_t i) {
  if (i < 0 || i >= piece.fKnotCount) throw TKVParametersException();
  return piece.Knots()[i];
}

bool IsNurbsCurvePieceConsistent(const NurbsCurvePiece& piece, size_t bytes) {
  const int32_t ctrl = piece.fControlPointCount, knots = piece.fKnotCount, fit = piece.fFitPointCount;
  if (ctrl < 0 || knots < 0 || fit < 0 || ctrl > kMaxNurbsControlPoints || fit > kMaxNurbsFitPoints ||
      piece.fDegree < 0 || piece.fDegree > kMaxNurbsDegree)
    return false;
  if (bytes != 0 && (bytes < 16 || piece.ByteSize() > bytes)) return false;
  // The two single-point shapes.
  if (ctrl == 1 && fit == 0 && knots == 1) return true;
  if (ctrl == 1 && fit == 1 && knots == 0) return true;
  if (ctrl < 2) return false;
  const int32_t p = piece.GetEffectiveDegree();
  return p >= 0 && knots == ctrl + p + 1;
}

NurbsCurvePieceList::~NurbsCurvePieceList() { Clear(); }

void NurbsCurvePieceList::Clear() {
  for (NurbsCurvePiece* piece : *this) NurbsCurvePiece::Free(piece);
  clear();
}

WorldPt3 PlaneFrame::PointAt(double x, double y) const {
  WorldPt3 p = origin;
  p.x += x * xAxis.x + y * yAxis.x;
  p.y += x * xAxis.y + y * yAxis.y;
  p.z += x * xAxis.z + y * yAxis.z;
  return p;
}
