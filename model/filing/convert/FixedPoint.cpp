#include "model/filing/convert/FixedPoint.h"

#include "model/filing/convert/HeaderConversion.h"

#include <cmath>
#include <cstdint>

namespace {

int32_t RoundSaturated(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return int32_t(std::llround(v));
}

}  // namespace

double FractToDouble(Fract f) { return double(f) / 1073741824.0; }
double FixedToDouble(Fixed f) { return double(f) / 65536.0; }
Fract DoubleToFract(double v) { return RoundSaturated(v * 1073741824.0); }
Fixed DoubleToFixed(double v) { return RoundSaturated(v * 65536.0); }

Fract FractMultiply(Fract a, Fract b) {
  const int64_t p = int64_t(a) * int64_t(b);
  return RoundSaturated(double(p) / 1073741824.0);
}

int32_t IntegerTimesFract(int32_t a, Fract b) { return FractMultiply(a, b); }

void OldTransformToMatrix(const OldTransform& old, double out[12]) {
  for (int i = 0; i < 9; ++i) out[i] = FractToDouble(old.entry[i]);
  for (int i = 9; i < 12; ++i) out[i] = double(old.entry[i]) * gOldCoordScale;
}

void MatrixToOldTransform(const double matrix[16], OldTransform& out) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out.entry[3 * row + col] = DoubleToFract(matrix[4 * row + col]);
  for (int i = 0; i < 3; ++i) {
    const double x = matrix[12 + i];
    int32_t v;
    if (!(x == x)) v = 0;
    else if (x > 2147483647.0) v = 2147483647;
    else if (x < -2147483647.0) v = -2147483647;
    else if (x > 0) v = int32_t(x + 0.5);
    else if (x < 0) v = int32_t(x - 0.5);
    else v = 0;
    out.entry[9 + i] = v;
  }
}

void SetOldTransformIdentity(OldTransform& out) {
  for (int32_t& e : out.entry) e = 0;
  out.entry[0] = out.entry[4] = out.entry[8] = kFractOne;
}

void ConcatOldTransforms(const OldTransform& a, const OldTransform& b, OldTransform& out) {
  OldTransform r;
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) {
      int64_t sum = 0;
      for (int j = 0; j < 3; ++j) sum += FractMultiply(b.entry[3 * i + j], a.entry[3 * j + c]);
      r.entry[3 * i + c] = RoundSaturated(double(sum));
    }
  for (int c = 0; c < 3; ++c) {
    int64_t sum = a.entry[9 + c];
    for (int j = 0; j < 3; ++j) sum += IntegerTimesFract(b.entry[9 + j], a.entry[3 * j + c]);
    r.entry[9 + c] = RoundSaturated(double(sum));
  }
  out = r;
}

void MakeAxisRotation(double matrix[16], int16_t axis, double angle) {
  for (int i = 0; i < 16; ++i) matrix[i] = (i % 5 == 0) ? 1.0 : 0.0;
  const double a = angle * 0.017453292519943295;
  const double s = std::sin(a), c = std::cos(a);
  switch (axis) {
    case 1: matrix[5] = c; matrix[6] = s; matrix[9] = -s; matrix[10] = c; break;
    case 2: matrix[0] = c; matrix[2] = -s; matrix[8] = s; matrix[10] = c; break;
    case 3: matrix[0] = c; matrix[1] = s; matrix[4] = -s; matrix[5] = c; break;
    default: break;
  }
}

void RotateOldTransformAboutPoint(int16_t axis, double angle, const int32_t centre[3], OldTransform& out) {
  OldTransform b;
  SetOldTransformIdentity(b);
  for (int i = 0; i < 3; ++i) b.entry[9 + i] = RoundSaturated(-double(centre[i]));
  double m[16];
  MakeAxisRotation(m, axis, angle);
  OldTransform r;
  MatrixToOldTransform(m, r);
  ConcatOldTransforms(r, b, out);
  for (int i = 0; i < 3; ++i) out.entry[9 + i] = RoundSaturated(double(out.entry[9 + i]) + centre[i]);
}

void MapOldPoint(const OldTransform& t, const int32_t in[3], int32_t out[3]) {
  int32_t r[3];
  for (int c = 0; c < 3; ++c) {
    int64_t sum = t.entry[9 + c];
    for (int j = 0; j < 3; ++j) sum += IntegerTimesFract(in[j], t.entry[3 * j + c]);
    r[c] = RoundSaturated(double(sum));
  }
  for (int c = 0; c < 3; ++c) out[c] = r[c];
}

void FractPoint3ToWorldPt3(const Fract in[3], WorldPt3& out) {
  out.x = FractToDouble(in[0]);
  out.y = FractToDouble(in[1]);
  out.z = FractToDouble(in[2]);
}

void WorldPt3ToFractPoint3(const WorldPt3& in, Fract out[3]) {
  out[0] = DoubleToFract(in.x);
  out[1] = DoubleToFract(in.y);
  out[2] = DoubleToFract(in.z);
}

void WorldPtToFixedPair(const double in[2], Fixed out[2]) {
  out[0] = DoubleToFixed(in[0]);
  out[1] = DoubleToFixed(in[1]);
}
