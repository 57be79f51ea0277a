#include "modeling/kernel/KitKernelCurves.h"

#include "modeling/kernel/NurbsKitBridge.h"

#include <cfloat>

using namespace kernel;

namespace {
double KernelPerWorld() { return 1.0 / (gKernelScaleFactor * 10000.0); }
}  // namespace

KernelTag KernelBCurveFromKitCurve(const kit::KitCurve& curve, bool raw) {
  if (kit::CheckKitCurve(curve) != kit::KitError::kOk) return 0;
  const double xy = (raw || gKernelNoScaling) ? 1.0 : KernelPerWorld();
  const double z = gKernelNoScaling ? 1.0 : KernelPerWorld();
  KernelBCurveData data;
  data.degree = curve.degree;
  bool rational = false;
  for (const kit::KitPoint& raw3 : curve.points) {
    const double w = raw3.w == -DBL_MAX ? 1.0 : raw3.w;
    const double zw = raw3.zw == DBL_MAX ? 0.0 : raw3.zw;
    data.vertices.push_back(KernelVector{raw3.xw / w * xy, raw3.yw / w * xy, zw / w * z});
    data.weights.push_back(w);
    rational |= w != 1.0;
  }
  if (!rational) data.weights.clear();
  data.knots = curve.knots;
  KernelTag tag = 0;
  CreateKernelBCurve(data, &tag);
  return tag;
}

KernelTag KernelBCurveFromNurbsCurvePiece(const NurbsCurvePiece& piece) {
  kit::KitCurve curve;
  if (!GetKitCurve(piece, curve)) return 0;
  return KernelBCurveFromKitCurve(curve, false);
}

bool KitCurveFromKernelCurve(KernelTag curve, kit::KitCurve& out) {
  KernelBCurveData data;
  if (AskKernelBCurve(curve, &data) != KernelError::kOk) return false;
  const double f = gKernelNoScaling ? 1.0 : 1.0 / KernelPerWorld();
  std::vector<kit::KitPoint> points;
  for (size_t i = 0; i < data.vertices.size(); ++i) {
    const double w = data.weights.empty() ? 1.0 : data.weights[i];
    const KernelVector& v = data.vertices[i];
    points.push_back(kit::KitPoint{v.x * f * w, v.y * f * w, v.z * f * w, w});
  }
  return kit::MakeKitCurve(points, data.degree, data.knots, &out) == kit::KitError::kOk;
}

NurbsCurvePiece* NurbsCurvePieceFromKernelCurve(KernelTag curve) {
  kit::KitCurve c;
  if (!KitCurveFromKernelCurve(curve, c)) return nullptr;
  return NewNurbsCurvePieceFromKitCurve(c);
}
