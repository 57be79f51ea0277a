// World geometry: the value types in which the object model hands geometry
// about (points, rectangles, boxes, quads and plane frames, all doubles in
// world units with y growing upwards), their unset and empty markers, the
// tolerance rules for comparing coordinates, and the byte-order reversal the
// native file format applies to them.
//
// The records keep the field order and widths that documents and plug-ins
// exchange. They hold only doubles, so they have no padding; they keep the
// natural 8-byte alignment, and a record that stores one at an offset that is
// not a multiple of 8 copies it in and out instead of referring to it in
// place.
#pragma once

#include "foundation/platform/Tolerance.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

struct TransformMatrix;

using WorldCoord = double;

// The coordinate of an unset point.
inline constexpr WorldCoord kUnsetCoord = 1e100;

// ---------------------------------------------------------------------------
// Comparison and rounding of doubles

// True when a and b differ by more than the coordinate tolerance (1e-13,
// absolute near zero, relative above); also true when either is NaN.
bool DoublesDiffer(double a, double b);

// abs(x) <= 1e-13.
inline bool IsNearlyZero(double x) { return IsNearlyEqual(x, 0.0); }

// a < b (a > b) or a and b nearly equal.
inline bool IsLessOrNearlyEqual(double a, double b) { return a < b || IsNearlyEqual(a, b); }
inline bool IsGreaterOrNearlyEqual(double a, double b) { return a > b || IsNearlyEqual(a, b); }
// a > b (a < b) and not nearly equal.
inline bool DefinitelyGreater(double a, double b) { return a > b && !IsNearlyEqual(a, b); }
inline bool DefinitelyLess(double a, double b) { return a < b && !IsNearlyEqual(a, b); }
// The rule of IsNearlyEqual with an explicit tolerance.
inline bool NearlyEqualWithTolerance(double a, double b, double tolerance) {
  return DoublesNearlyEqual(a, b, tolerance);
}

// Rounds half away from zero into a 32-bit integer, saturating at
// +-2147483647; NaN gives 0.
int32_t RoundToLong(double x);

// Two angles in radians, compared modulo 2 pi with a tolerance of 1e-8; false
// when either is infinite or NaN.
bool AnglesNearlyEqual(double a, double b);

// True when a and b agree within a relative tolerance of 1e-6 (an absolute one
// when either is 0). NaN gives false.
bool NearlyEqualRelative(double a, double b);

// ---------------------------------------------------------------------------
// WorldPt: a 2D point or vector, stored y first, then x. Operations take x
// before y all the same.
struct WorldPt {
  WorldCoord y;
  WorldCoord x;

  WorldPt() : y(kUnsetCoord), x(kUnsetCoord) {}
  WorldPt(WorldCoord inX, WorldCoord inY) : y(inY), x(inX) {}

  void CopyFrom(const WorldPt& other) { *this = other; }
  void Set(WorldCoord inX, WorldCoord inY) { x = inX; y = inY; }

  WorldPt Negated() const { return WorldPt(-x, -y); }

  WorldPt& operator+=(const WorldPt& d) { x += d.x; y += d.y; return *this; }
  WorldPt& operator-=(const WorldPt& d) { x -= d.x; y -= d.y; return *this; }
  // No check for a zero divisor: that is the caller's care.
  WorldPt& operator*=(double s) { x *= s; y *= s; return *this; }
  WorldPt& operator/=(double s) { x /= s; y /= s; return *this; }

  WorldPt operator+(const WorldPt& d) const { return WorldPt(x + d.x, y + d.y); }
  WorldPt operator-(const WorldPt& d) const { return WorldPt(x - d.x, y - d.y); }
  WorldPt operator*(double s) const { return WorldPt(x * s, y * s); }

  double Length() const { return std::sqrt(x * x + y * y); }

  bool IsNearlyZero() const { return ::IsNearlyZero(x) && ::IsNearlyZero(y); }

  // Scales to unit length; a nearly-zero point is left unchanged.
  void Normalize();
  WorldPt GetNormalized() const { WorldPt p(*this); p.Normalize(); return p; }

  // Both coordinates nearly equal (stored order: y first).
  static bool IsNearlyEqual(const WorldPt& a, const WorldPt& b) {
    return ::IsNearlyEqual(a.y, b.y) && ::IsNearlyEqual(a.x, b.x);
  }

  // Degrees in (-180, 180] of the direction from origin to this point; 0
  // when the two nearly coincide.
  double AngleFrom(const WorldPt& origin) const;
  // Both coordinates divided by s (no test for 0).
  WorldPt DividedBy(double s) const { return WorldPt(x / s, y / s); }
  // Turned a quarter turn: clockwise (x = y, y = -x) or counter-clockwise.
  WorldPt Perpendicular(bool clockwise) const { return clockwise ? WorldPt(y, -x) : WorldPt(-y, x); }
};
static_assert(sizeof(WorldPt) == 16);
static_assert(offsetof(WorldPt, y) == 0 && offsetof(WorldPt, x) == 8);

inline bool IsNearlyEqual(const WorldPt& a, const WorldPt& b) { return WorldPt::IsNearlyEqual(a, b); }
inline bool WorldPtsDiffer(const WorldPt& a, const WorldPt& b) { return !WorldPt::IsNearlyEqual(a, b); }
inline double WorldPtDistance(const WorldPt& a, const WorldPt& b) { return (a - b).Length(); }

// ---------------------------------------------------------------------------
// WorldPt3: a 3D point or vector, stored x, y, z. `Vector` is the same record
// used as a direction.
struct WorldPt3 {
  WorldCoord x;
  WorldCoord y;
  WorldCoord z;

  WorldPt3() : x(kUnsetCoord), y(kUnsetCoord), z(kUnsetCoord) {}
  WorldPt3(WorldCoord inX, WorldCoord inY, WorldCoord inZ) : x(inX), y(inY), z(inZ) {}

  void CopyFrom(const WorldPt3& other) { *this = other; }
  void Set(WorldCoord inX, WorldCoord inY, WorldCoord inZ) { x = inX; y = inY; z = inZ; }

  WorldPt3 Negated() const { return WorldPt3(-x, -y, -z); }

  WorldPt3& operator+=(const WorldPt3& d) { x += d.x; y += d.y; z += d.z; return *this; }
  WorldPt3& operator-=(const WorldPt3& d) { x -= d.x; y -= d.y; z -= d.z; return *this; }
  // No check for a zero divisor: that is the caller's care.
  WorldPt3& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  WorldPt3& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }

  WorldPt3 operator+(const WorldPt3& d) const { return WorldPt3(x + d.x, y + d.y, z + d.z); }
  WorldPt3 operator-(const WorldPt3& d) const { return WorldPt3(x - d.x, y - d.y, z - d.z); }
  WorldPt3 operator*(double s) const { return WorldPt3(x * s, y * s, z * s); }

  double Length() const { return std::sqrt(x * x + y * y + z * z); }

  // All three components nearly zero.
  bool IsZero() const { return ::IsNearlyZero(x) && ::IsNearlyZero(y) && ::IsNearlyZero(z); }

  // All three coordinates nearly equal, in stored order.
  static bool IsNearlyEqual(const WorldPt3& a, const WorldPt3& b) {
    return ::IsNearlyEqual(a.x, b.x) && ::IsNearlyEqual(a.y, b.y) && ::IsNearlyEqual(a.z, b.z);
  }
};
static_assert(sizeof(WorldPt3) == 24);
static_assert(offsetof(WorldPt3, x) == 0 && offsetof(WorldPt3, y) == 8 && offsetof(WorldPt3, z) == 16);

using Vector = WorldPt3;

inline bool IsNearlyEqual(const WorldPt3& a, const WorldPt3& b) { return WorldPt3::IsNearlyEqual(a, b); }

// result = a x b.
void CrossProduct(const WorldPt3& a, const WorldPt3& b, WorldPt3& result);
inline double DotProduct(const WorldPt3& a, const WorldPt3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// ---------------------------------------------------------------------------
// WorldRect: top, left, bottom, right with y upwards, so a proper rectangle
// has top >= bottom and right >= left. Any rectangle with right < left or
// top < bottom is empty (strict comparisons); one of zero width or height is
// not. The empty rectangle made by the default constructor and SetEmpty has
// top and right at -DBL_MAX, left and bottom at +DBL_MAX.
struct WorldRect {
  WorldCoord top;
  WorldCoord left;
  WorldCoord bottom;
  WorldCoord right;

  WorldRect() { SetEmpty(); }
  WorldRect(WorldCoord inTop, WorldCoord inLeft, WorldCoord inBottom, WorldCoord inRight)
      : top(inTop), left(inLeft), bottom(inBottom), right(inRight) {}

  void SetEmpty() { top = -DBL_MAX; left = DBL_MAX; bottom = DBL_MAX; right = -DBL_MAX; }
  bool IsEmpty() const { return right < left || top < bottom; }

  // The bounding rectangle of two corner points.
  void SetCorners(const WorldPt& p, const WorldPt& q);

  // Edges, sizes and corners; 0 or the point (0, 0) for an empty rectangle.
  WorldCoord Top() const { return IsEmpty() ? 0.0 : top; }
  WorldCoord Left() const { return IsEmpty() ? 0.0 : left; }
  WorldCoord Bottom() const { return IsEmpty() ? 0.0 : bottom; }
  WorldCoord Right() const { return IsEmpty() ? 0.0 : right; }
  WorldCoord Width() const { return IsEmpty() ? 0.0 : right - left; }
  WorldCoord Height() const { return IsEmpty() ? 0.0 : top - bottom; }
  WorldPt TopLeft() const { return IsEmpty() ? WorldPt(0, 0) : WorldPt(left, top); }
  WorldPt BotRight() const { return IsEmpty() ? WorldPt(0, 0) : WorldPt(right, bottom); }
  WorldPt BotLeft() const { return IsEmpty() ? WorldPt(0, 0) : WorldPt(left, bottom); }
  // The top-right corner.
  WorldPt GetCornerPoint() const { return IsEmpty() ? WorldPt(0, 0) : WorldPt(right, top); }
  WorldPt Center() const;

  // Moves a non-empty rectangle by d; an empty one stays as it is.
  void Offset(const WorldPt& d);

  // Grows to hold other. An empty argument changes nothing; an empty
  // rectangle becomes a copy of the argument.
  void Unite(const WorldRect& other);
  WorldRect United(const WorldRect& other) const { WorldRect r(*this); r.Unite(other); return r; }
  static void UnionOf(const WorldRect& a, const WorldRect& b, WorldRect& out) { out = a.United(b); }

  // Grows to hold a point; an empty rectangle becomes the point.
  void UniteWithPoint(const WorldPt& p);

  // Shrinks to the overlap with other. When either is empty, or the two do
  // not overlap, the result is the empty rectangle.
  void Intersect(const WorldRect& other);

  // True when both are empty, or both are non-empty with all four edges
  // nearly equal.
  bool IsNearlyEqual(const WorldRect& other) const;

  // Inside or on an edge of a non-empty rectangle, each edge compared with the
  // coordinate tolerance.
  bool ContainsPoint(const WorldPt& p) const;

  // Tests between two non-empty rectangles (false when either is empty).
  // Intersects: they overlap or touch, or miss each other by no more than
  // the tolerance. OverlapsStrictly: they overlap beyond the tolerance.
  // Contains: other lies inside, edges compared with the tolerance.
  bool Intersects(const WorldRect& other) const;
  bool OverlapsStrictly(const WorldRect& other) const;
  bool Contains(const WorldRect& other) const;
  // The overlap with other under the tolerance of Intersects, never
  // inverted; the empty rectangle when they do not intersect.
  void IntersectWith(const WorldRect& other);
  static WorldRect Intersection(const WorldRect& a, const WorldRect& b) {
    WorldRect r(a);
    r.IntersectWith(b);
    return r;
  }
  // Inverted (bottom above top or left right of right) beyond the tolerance.
  bool IsInvertedBeyondTolerance() const;
  // Exactly one point (no tolerance, no emptiness test).
  bool IsSinglePoint() const { return top == bottom && right == left; }
  // Moves the edges inwards by dx and dy (outwards for negative values); an
  // empty rectangle stays as it is. The result may come out inverted.
  void Inset(double dx, double dy);
  // Multiplies the four edges of a non-empty rectangle.
  WorldRect& Scale(double factor);
  // The square of half-size |h| about the centre.
  void SetAroundPoint(const WorldPt& centre, double h);
};
static_assert(sizeof(WorldRect) == 32);
static_assert(offsetof(WorldRect, top) == 0 && offsetof(WorldRect, left) == 8 &&
              offsetof(WorldRect, bottom) == 16 && offsetof(WorldRect, right) == 24);

inline bool WorldRectsNearlyEqual(const WorldRect& a, const WorldRect& b) { return a.IsNearlyEqual(b); }

// ---------------------------------------------------------------------------
// WorldCube: a 3D box, the high corner (x, y, z) then the low corner. It is
// empty when any high coordinate is below its low one; the empty box made by
// the default constructor and SetEmpty has the high corner at -DBL_MAX and
// the low corner at +DBL_MAX.
struct WorldCube {
  WorldPt3 high;
  WorldPt3 low;

  WorldCube() { SetEmpty(); }
  WorldCube(const WorldPt3& inHigh, const WorldPt3& inLow) : high(inHigh), low(inLow) {}

  void SetEmpty() { high.Set(-DBL_MAX, -DBL_MAX, -DBL_MAX); low.Set(DBL_MAX, DBL_MAX, DBL_MAX); }
  bool IsEmpty() const { return high.x < low.x || high.y < low.y || high.z < low.z; }

  // The box spanned by two corners, per axis the larger value high.
  void SetCorners(const WorldPt3& p, const WorldPt3& q);
  // Per axis (y, then x, then z): p gives the low and q the high value when q
  // is not below p; an axis on which p exceeds q beyond the tolerance is left
  // as it was.
  void SetOrderedCorners(const WorldPt3& p, const WorldPt3& q);

  // Grows to hold other. An empty argument changes nothing; an empty box
  // becomes a copy of the argument.
  void Unite(const WorldCube& other);
  static WorldCube United(const WorldCube& a, const WorldCube& b) { WorldCube c(a); c.Unite(b); return c; }

  // Grows to hold a point; an empty box becomes the point.
  void UniteWithPoint(double x, double y, double z);
  void UniteWithPoint(const WorldPt3& p) { UniteWithPoint(p.x, p.y, p.z); }
};
static_assert(sizeof(WorldCube) == 48);
static_assert(offsetof(WorldCube, high) == 0 && offsetof(WorldCube, low) == 24);

// ---------------------------------------------------------------------------
// WorldQuad: four corners of a rectangle that may be rotated or mirrored, in
// the order top-left, top-right, bottom-left, bottom-right (corners 0 and 3
// diagonally opposite), also after the quad is transformed. An empty quad has
// all eight coordinates at 1e100.
struct WorldQuad {
  WorldPt corner[4];

  WorldQuad() = default;

  void SetEmpty() { for (WorldPt& c : corner) c.Set(kUnsetCoord, kUnsetCoord); }
  bool IsEmpty() const;

  static WorldQuad FromRect(const WorldRect& r) { WorldQuad q; q.SetFromRect(r); return q; }
  void SetFromRect(const WorldRect& r);
  void CopyFrom(const WorldQuad& other) { *this = other; }

  // The midpoint of corners 0 and 3; no test for emptiness.
  WorldPt Center() const;

  // True when the corners run the other way round than those of a quad made
  // from a rectangle; false for an empty quad.
  bool IsMirrored() const;

  // The smallest quad that holds a and b and whose edges run along a's.
  static WorldQuad UniteAligned(const WorldQuad& a, const WorldQuad& b);
  void Unite(const WorldQuad& other) { *this = UniteAligned(*this, other); }

  // Maps the corners in place back through a 2D transform (unless empty).
  void InverseTransform(const TransformMatrix& m);
  // Completes a rotated rectangle from two opposite corners and the axes of
  // the transform's upper-left 2x2.
  void SetFromDiagonal(const WorldPt& bottomLeft, const WorldPt& topRight, const TransformMatrix& m);
};
static_assert(sizeof(WorldQuad) == 64);

// The bounding rectangle of the four corners; the empty rectangle for an empty
// quad.
void GetQuadBounds(const WorldQuad& quad, WorldRect& out);

// ---------------------------------------------------------------------------
// PlanarFrame: a plane given by its origin, normal, x axis and y axis. The
// default is the ground plane.
struct PlanarFrame {
  WorldPt3 origin;
  WorldPt3 normal;
  WorldPt3 xAxis;
  WorldPt3 yAxis;

  PlanarFrame() : origin(0, 0, 0), normal(0, 0, 1), xAxis(1, 0, 0), yAxis(0, 1, 0) {}
  PlanarFrame(const WorldPt3& o, const WorldPt3& n, const WorldPt3& xa, const WorldPt3& ya)
      : origin(o), normal(n), xAxis(xa), yAxis(ya) {}
};
static_assert(sizeof(PlanarFrame) == 96);
static_assert(offsetof(PlanarFrame, origin) == 0 && offsetof(PlanarFrame, normal) == 24 &&
              offsetof(PlanarFrame, xAxis) == 48 && offsetof(PlanarFrame, yAxis) == 72);

// ---------------------------------------------------------------------------
// Rectangles given as two corner points, for the script language's geometric
// built-ins.

// The point lies in or on the rectangle spanned by c1 and c2.
bool PointInCornerRect(const WorldPt& point, const WorldPt& c1, const WorldPt& c2);
// Unites the rectangles spanned by (a1, a2) and (b1, b2) and answers the
// top-left and bottom-right corners of the union.
void UniteCornerRects(const WorldPt& a1, const WorldPt& a2, const WorldPt& b1, const WorldPt& b2,
                      WorldPt& outTopLeft, WorldPt& outBotRight);
// The rectangles spanned by (a1, a2) and (b1, b2) are nearly equal.
bool CornerRectsNearlyEqual(const WorldPt& a1, const WorldPt& a2, const WorldPt& b1, const WorldPt& b2);
// The distance between (x1, y1) and (x2, y2), given y first.
double DistanceBetweenCoordinates(double y1, double x1, double y2, double x2);

// ---------------------------------------------------------------------------
// Byte order. Each reverses the eight bytes of every double in place; each is
// its own inverse.
void SwapWorldPtBytes(WorldPt& p);
void SwapWorldPt3Bytes(WorldPt3& p);
void SwapWorldRectBytes(WorldRect& r);
void SwapWorldCubeBytes(WorldCube& c);
void SwapPlanarFrameBytes(PlanarFrame& f);
void SwapTransformMatrixBytes(TransformMatrix& m);

// The same on raw record bytes: count consecutive doubles at p.
void SwapDoubleBytes(void* p, std::size_t count);
// Three consecutive doubles (a 3D point) in place.
inline void SwapWorldPt3(void* threeDoubles) { SwapDoubleBytes(threeDoubles, 3); }
// Twelve consecutive doubles (a transform) in place.
inline void SwapTransform(void* twelveDoubles) { SwapDoubleBytes(twelveDoubles, 12); }
