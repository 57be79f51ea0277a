#include "model/filing/convert/OldTextGeometry.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/geometry/WorldGeometry.h"
#include "model/support/ObjectRoutines.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint16_t kTextFlipped = 0x100;

int32_t Clamp32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

int32_t GetOldTextBoxWidth(const void* record) {
  return Clamp32(int64_t(LoadAt<int32_t>(record, 70)) - LoadAt<int32_t>(record, 62));
}

int32_t GetOldTextBoxHeight(const void* record) {
  return Clamp32(int64_t(LoadAt<int32_t>(record, 58)) - LoadAt<int32_t>(record, 66));
}

void SetOldTextDirection(void* record, double angle) {
  const double a = angle * 0.017453292519943295;
  StoreAt<int32_t>(record, 54, RoundToLong(std::cos(a) * 1073741824.0));
  StoreAt<int32_t>(record, 50, RoundToLong(std::sin(a) * 1073741824.0));
}

double GetOldTextAngle(const void* record) {
  const Fract sine = LoadAt<Fract>(record, 50), cosine = LoadAt<Fract>(record, 54);
  if (sine == 0 && cosine == 0) return 0.0;
  return NormalizeAngle360(std::atan2(double(sine), double(cosine)) * 57.29577951308232);
}

void BuildOldTextTransform(const void* record, bool relative, OldTransform& out) {
  const int32_t originY = LoadAt<int32_t>(record, 42), originX = LoadAt<int32_t>(record, 46);
  OldTransform t;
  SetOldTransformIdentity(t);
  if (!relative) {
    t.entry[9] = Clamp32(-int64_t(originX));
    t.entry[10] = Clamp32(-int64_t(originY));
  }
  if (LoadAt<uint16_t>(record, 78) & kTextFlipped) {
    OldTransform flip;
    SetOldTransformIdentity(flip);
    flip.entry[4] = Fract(0xC0000000);
    OldTransform flipped;
    ConcatOldTransforms(flip, t, flipped);
    t = flipped;
  }
  double rotation[16];
  MakeAxisRotation(rotation, 3, GetOldTextAngle(record));
  OldTransform r;
  MatrixToOldTransform(rotation, r);
  ConcatOldTransforms(r, t, out);
  out.entry[9] = Clamp32(int64_t(out.entry[9]) + originX);
  out.entry[10] = Clamp32(int64_t(out.entry[10]) + originY);
}

void TransformOldPoint(const OldTransform& t, const int32_t in[2], int32_t out[2]) {
  const int32_t y = in[0], x = in[1];
  const int64_t yy = int64_t(IntegerTimesFract(x, t.entry[1])) + IntegerTimesFract(y, t.entry[4]) + t.entry[10];
  const int64_t xx = int64_t(IntegerTimesFract(x, t.entry[0])) + IntegerTimesFract(y, t.entry[3]) + t.entry[9];
  out[0] = Clamp32(yy);
  out[1] = Clamp32(xx);
}

void GetTransformedOldRectBounds(const OldTransform& t, const int32_t r[4], int32_t out[4]) {
  int32_t a[2], b[2];
  const int32_t topLeft[2] = {r[0], r[1]}, bottomRight[2] = {r[2], r[3]};
  TransformOldPoint(t, topLeft, a);
  TransformOldPoint(t, bottomRight, b);
  out[0] = std::max(a[0], b[0]);
  out[2] = std::min(a[0], b[0]);
  out[3] = std::max(a[1], b[1]);
  out[1] = std::min(a[1], b[1]);
  const int32_t others[2][2] = {{r[2], r[1]}, {r[0], r[3]}};
  for (const auto& corner : others) {
    int32_t p[2];
    TransformOldPoint(t, corner, p);
    if (p[0] > out[0])
      out[0] = p[0];
    else if (p[0] < out[2])
      out[2] = p[0];
    if (p[1] > out[3])
      out[3] = p[1];
    else if (p[1] < out[1])
      out[1] = p[1];
  }
}

void TransformOldRectCorners(const OldTransform& t, const int32_t r[4], int32_t out[8]) {
  const int32_t corners[4][2] = {{r[0], r[1]}, {r[0], r[3]}, {r[2], r[1]}, {r[2], r[3]}};
  for (int i = 0; i < 4; ++i) TransformOldPoint(t, corners[i], out + 2 * i);
}

bool RecomputeOldTextBounds(ObjectHandle record) {
  if (!record || !*record || GetHandleSize(record) < 96) return false;
  OldTransform t;
  BuildOldTextTransform(*record, true, t);
  int32_t box[4], bounds[4];
  for (int i = 0; i < 4; ++i) box[i] = LoadAt<int32_t>(*record, 58 + 4 * i);
  GetTransformedOldRectBounds(t, box, bounds);
  for (int i = 0; i < 4; ++i) StoreAt<int32_t>(*record, 26 + 4 * i, bounds[i]);
  return true;
}
