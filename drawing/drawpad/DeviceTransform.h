// The 2D affine transform that pads apply to device output: a point (x, y)
// maps to x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/geometry/Transform.h"

#include <cstdint>

struct Point32 {
  int32_t h = 0;
  int32_t v = 0;
  friend bool operator==(const Point32&, const Point32&) = default;
};

struct TDeviceTransform {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

  void SetIdentity() { *this = TDeviceTransform{}; }
  void SetTranslation(double x, double y);
  void SetScale(double sx, double sy);
  // Rotation by -angle (radians), no translation.
  void SetRotation(double angle);
  static void SetRotationAbout(TDeviceTransform* out, double angle, double cx, double cy);
  void SetRotationMirrorTranslation(double angle, bool mirror, double x, double y);
  // out = a applied first, then b.
  static void Combine(const TDeviceTransform& a, const TDeviceTransform& b, TDeviceTransform* out);
  static void PreConcat(TDeviceTransform* t, const TDeviceTransform& first);
  static bool IsNearlyEqual(const TDeviceTransform& a, const TDeviceTransform& b);
  bool IsIdentity() const;
  void TransformPoint(double x, double y, double* xo, double* yo) const;
  void InverseRotatePoint(double x, double y, double* xo, double* yo) const;
  // Points are (x = h, y = v); true when no value was clamped to 32 bits.
  bool TransformPointTruncated(const Point32& p, Point32* out) const;
  bool TransformPointRounded(const Point32& p, Point32* out) const;
  bool InverseRotatePointRounded(const Point32& p, Point32* out) const;
  // The four corners of a rectangle (top-left, top-right, bottom-right,
  // bottom-left), each as x = h, y = v; true when all four were exact.
  bool TransformRectCornersTruncated(const Rect32& r, Point32 out[4]) const;
  bool TransformRectCornersRounded(const Rect32& r, Point32 out[4]) const;
  bool InverseRotateRectCorners(const Rect32& r, Point32 out[4]) const;
  // The 2D transform of a view's matrix: its rotation, mirroring and its
  // translation on the screen.
  static void FromTransformMatrix(TDeviceTransform* out, const TransformMatrix& m);
};
