#include "modeling/kernel/NurbsKitBridge.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using kit::KitCurve;
using kit::KitError;
using kit::KitVector;

namespace {

WorldPt3 ToWorld(const KitVector& v) { return WorldPt3(v.x, v.y, v.z == DBL_MAX ? 0.0 : v.z); }

size_t PieceBytes(const KitCurve& c, int32_t fit) {
  return 16 + 32 * c.points.size() + 8 * c.knots.size() + 24 * size_t(std::max(fit, 0));
}

bool Fill(NurbsCurvePiece* piece, size_t capacity, const KitCurve& c, const WorldPt3* fitPoints, int32_t lastFit) {
  if (!piece || kit::CheckKitCurve(c) != KitError::kOk) return false;
  const int32_t fit = fitPoints ? lastFit + 1 : 0;
  if (fit < 0 || fit > kMaxNurbsFitPoints || PieceBytes(c, fit) > capacity) return false;
  piece->fControlPointCount = static_cast<int32_t>(c.points.size());
  piece->fKnotCount = static_cast<int32_t>(c.knots.size());
  piece->fDegree = c.degree;
  piece->fFitPointCount = fit;
  if (fit > 0) piece->SetFitPoints(fitPoints, lastFit);
  for (size_t i = 0; i < c.points.size(); ++i) {
    const kit::KitPoint& p = c.points[i];
    piece->SetControlPoint(static_cast<int32_t>(i), NurbsControlPoint{p.xw, p.yw, p.zw, p.w});
  }
  piece->SetKnots(c.knots.data(), piece->fKnotCount - 1);
  return true;
}

double Tolerance(const NurbsCurvePiece& piece) { return std::max(1e-9, 1e-9 * GetNurbsCurveExtent(piece)); }

}  // namespace

bool GetKitCurve(const NurbsCurvePiece& piece, KitCurve& curve) {
  if (!IsNurbsCurvePieceConsistent(piece)) return false;
  const int32_t p = piece.GetEffectiveDegree();
  if (piece.fControlPointCount < 2 || p <= 0) return false;
  std::vector<kit::KitPoint> points;
  points.reserve(size_t(piece.fControlPointCount));
  for (int32_t i = 0; i < piece.fControlPointCount; ++i) {
    const NurbsControlPoint c = piece.ControlPoints()[i];
    points.push_back(kit::KitPoint{c.xw, c.yw, c.zw, c.w});
  }
  const std::vector<double> knots(piece.Knots(), piece.Knots() + piece.fKnotCount);
  return kit::MakeKitCurve(points, p, knots, &curve) == KitError::kOk;
}

NurbsCurvePiece* NewNurbsCurvePieceFromKitCurve(const KitCurve& curve) {
  if (kit::CheckKitCurve(curve) != KitError::kOk) return nullptr;
  const size_t bytes = PieceBytes(curve, 0);
  NurbsCurvePiece* piece = NurbsCurvePiece::Allocate(bytes);
  if (piece && !Fill(piece, bytes, curve, nullptr, -1)) {
    NurbsCurvePiece::Free(piece);
    return nullptr;
  }
  return piece;
}

bool SetNurbsCurvePieceFromKitCurve(NurbsCurvePiece* piece, size_t capacity, const KitCurve& curve) {
  return Fill(piece, capacity, curve, nullptr, -1);
}

bool SetNurbsCurvePieceFromKitCurveWithFitPoints(NurbsCurvePiece* piece, size_t capacity, const KitCurve& curve,
                                                 const WorldPt3* fitPoints, int32_t lastFit) {
  if (!fitPoints || lastFit < 0) return false;
  return Fill(piece, capacity, curve, fitPoints, lastFit);
}

bool EvaluateNurbsCurve(const NurbsCurvePiece& piece, double t, WorldPt3& point) {
  KitCurve c;
  KitVector v;
  if (!GetKitCurve(piece, c) || kit::EvaluateKitCurve(c, t, &v) != KitError::kOk) return false;
  point = ToWorld(v);
  return true;
}

bool EvaluateNurbsCurveTangent(const NurbsCurvePiece& piece, double t, WorldPt3& point, WorldPt3& tangent) {
  KitCurve c;
  KitVector p, d;
  if (!GetKitCurve(piece, c) || kit::KitCurveTangent(c, t, &p, &d) != KitError::kOk) return false;
  point = ToWorld(p);
  tangent = WorldPt3(d.x, d.y, d.z);
  return true;
}

bool IsNurbsCurveClosed(const NurbsCurvePiece& piece) {
  KitCurve c;
  return GetKitCurve(piece, c) && kit::IsKitCurveClosed(c, Tolerance(piece));
}

bool IsNurbsCurvePoint(const NurbsCurvePiece& piece) {
  KitCurve c;
  return GetKitCurve(piece, c) && kit::IsKitCurvePoint(c, Tolerance(piece));
}

bool IsNurbsCurveLinear(const NurbsCurvePiece& piece, double tolerance) {
  KitCurve c;
  return GetKitCurve(piece, c) && kit::IsKitCurveStraight(c, tolerance);
}

bool IsNurbsCurvePlanar(const NurbsCurvePiece& piece, WorldPt3& point, WorldPt3& normal, double tolerance) {
  KitCurve c;
  KitVector p, n;
  if (!GetKitCurve(piece, c) || !kit::IsKitCurvePlanar(c, tolerance, &p, &n)) return false;
  point = WorldPt3(p.x, p.y, p.z);
  normal = WorldPt3(n.x, n.y, n.z);
  return true;
}

bool SplitNurbsCurve(const NurbsCurvePiece& piece, double t, NurbsCurvePiece*& first, NurbsCurvePiece*& second) {
  first = second = nullptr;
  KitCurve c, a, b;
  if (!GetKitCurve(piece, c)) return false;
  for (double k : c.knots)
    if (std::fabs(k - t) < 1e-12) {
      t = k;
      break;
    }
  if (kit::SplitKitCurve(c, t, &a, &b) != KitError::kOk) return false;
  first = NewNurbsCurvePieceFromKitCurve(a);
  second = NewNurbsCurvePieceFromKitCurve(b);
  if (!first || !second) {
    NurbsCurvePiece::Free(first);
    NurbsCurvePiece::Free(second);
    first = second = nullptr;
    return false;
  }
  return true;
}

NurbsCurvePiece* ElevateNurbsCurveDegree(const NurbsCurvePiece& piece, int count) {
  KitCurve c, raised;
  if (!GetKitCurve(piece, c) || kit::ElevateKitCurveDegree(c, count, &raised) != KitError::kOk) return nullptr;
  return NewNurbsCurvePieceFromKitCurve(raised);
}

bool ReverseNurbsCurve(NurbsCurvePiece& piece) {
  KitCurve c, r;
  if (!GetKitCurve(piece, c) || kit::ReverseKitCurve(c, &r) != KitError::kOk) return false;
  // Reversing keeps every count, so the piece's own block holds the result.
  const size_t capacity = piece.ByteSize();
  if (piece.fFitPointCount > 0) {
    piece.ReverseFitPoints();
    std::vector<WorldPt3> fit(piece.FitPoints(), piece.FitPoints() + piece.fFitPointCount);
    return SetNurbsCurvePieceFromKitCurveWithFitPoints(&piece, capacity, r, fit.data(), piece.fFitPointCount - 1);
  }
  return SetNurbsCurvePieceFromKitCurve(&piece, capacity, r);
}

NurbsCurvePiece* NewReversedNurbsCurve(const NurbsCurvePiece& piece) {
  if (!IsNurbsCurvePieceConsistent(piece)) return nullptr;
  NurbsCurvePiece* copy = piece.Clone();
  if (copy && !ReverseNurbsCurve(*copy)) {
    NurbsCurvePiece::Free(copy);
    return nullptr;
  }
  return copy;
}

double GetNurbsCurveLength(const NurbsCurvePiece& piece) {
  KitCurve c;
  double t0, t1, length = 0;
  if (!GetKitCurve(piece, c) || kit::KitCurveInterval(c, &t0, &t1) != KitError::kOk ||
      kit::KitCurveLength(c, t0, t1, &length) != KitError::kOk)
    return 0.0;
  return length;
}

double GetNurbsCurveLengthBetween(const NurbsCurvePiece& piece, double t0, double t1) {
  KitCurve c;
  double lo, hi, length = 0;
  if (!GetKitCurve(piece, c) || kit::KitCurveInterval(c, &lo, &hi) != KitError::kOk) return 0.0;
  if (std::isnan(t0) || std::isnan(t1)) return 0.0;
  t0 = std::max(t0, lo);
  t1 = std::min(t1, hi);
  if (!(t0 < t1) || kit::KitCurveLength(c, t0, t1, &length) != KitError::kOk) return 0.0;
  return length;
}

double GetNurbsCurveExtent(const NurbsCurvePiece& piece) {
  if (!IsNurbsCurvePieceConsistent(piece) || piece.fControlPointCount <= 0) return 0.0;
  WorldPt3 lo = piece.GetControlPoint3D(0), hi = lo;
  for (int32_t i = 1; i < piece.fControlPointCount; ++i) {
    const WorldPt3 p = piece.GetControlPoint3D(i);
    lo.Set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi.Set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
  const double e = std::sqrt((hi.x - lo.x) * (hi.x - lo.x) + (hi.y - lo.y) * (hi.y - lo.y) + (hi.z - lo.z) * (hi.z - lo.z));
  return std::isfinite(e) ? e : 0.0;
}
