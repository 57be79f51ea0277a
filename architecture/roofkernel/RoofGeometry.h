// Roof kernel geometry: points, vectors, curves (lines and arcs), unbounded
// lines, 3 x 3 matrices, rigid transforms and the carrier surfaces of faces.
//
// The roof kernel is a library of its own: it uses the standard library only
// and keeps its vocabulary (POINT, LINE, PLANE ...) in namespace roofkernel.
#pragma once

#include <cstdint>

namespace roofkernel {

class rfCurve;
class WALL;
class FACE;

// Kernel-wide tolerance: comparisons of doubles, normalisation of vectors.
inline constexpr double kTolerance = 1e-9;
// Tolerance of curve end matching (SameLine) and of the geometric tests of the
// polygon solver (parallel lines, identical segments, edge lengths).
inline constexpr double kCurveTolerance = 0.00001;
inline constexpr double kPi = 3.141592653589793;

bool NearlyEqual(double a, double b);
bool NearlyEqualWithin(double a, double b, double tol);
bool DefinitelyLess(double a, double b);
bool DefinitelyGreater(double a, double b);
bool GreaterOrAbout(double a, double b);
double RadiansToDegrees(double x);
double DegreesToRadians(double x);

struct VECTOR;

struct rfPoint {
    double x = 0, y = 0, z = 0;
    rfPoint() = default;
    rfPoint(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    void Set(double ax, double ay, double az) { x = ax; y = ay; z = az; }
};

struct POINT {
    double x = 0, y = 0, z = 0;
    POINT() = default;
    POINT(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    explicit POINT(const rfPoint& p) : x(p.x), y(p.y), z(p.z) {}
    POINT& operator=(const rfPoint& p) { x = p.x; y = p.y; z = p.z; return *this; }
    rfPoint ToRf() const { return rfPoint(x, y, z); }

    bool operator==(const POINT& q) const;
    bool operator!=(const POINT& q) const { return !(*this == q); }
    VECTOR operator-(const POINT& q) const;
    POINT operator+(const VECTOR& v) const;
    POINT operator-(const VECTOR& v) const;
    POINT& operator+=(const VECTOR& v);
    POINT& operator-=(const VECTOR& v);
};

struct VECTOR {
    double x = 0, y = 0, z = 0;
    VECTOR() = default;
    // Built from components a vector is always normalised (shorter than
    // kTolerance: the zero vector).
    VECTOR(double ax, double ay, double az);
    // The direction of a point from the origin, normalised.
    explicit VECTOR(const POINT& p) : VECTOR(p.x, p.y, p.z) {}
    // Components as they are, not normalised (results of arithmetic).
    static VECTOR Raw(double ax, double ay, double az) { VECTOR v; v.x = ax; v.y = ay; v.z = az; return v; }
    static VECTOR FromPoint(const POINT& p) { return Raw(p.x, p.y, p.z); }

    VECTOR Unit() const { return VECTOR(x, y, z); }
    double Length() const;
    VECTOR operator-() const { return Raw(-x, -y, -z); }
    bool operator==(const VECTOR& w) const;
    bool operator!=(const VECTOR& w) const { return !(*this == w); }
    VECTOR operator+(const VECTOR& w) const { return Raw(x + w.x, y + w.y, z + w.z); }
    VECTOR operator-(const VECTOR& w) const { return Raw(x - w.x, y - w.y, z - w.z); }
    VECTOR& operator+=(const VECTOR& w) { x += w.x; y += w.y; z += w.z; return *this; }
    VECTOR& operator-=(const VECTOR& w) { x -= w.x; y -= w.y; z -= w.z; return *this; }
    double operator*(const VECTOR& w) const { return x * w.x + y * w.y + z * w.z; }
    VECTOR Cross(const VECTOR& w) const { return Raw(y * w.z - z * w.y, z * w.x - x * w.z, x * w.y - y * w.x); }
    VECTOR operator*(double s) const { return Raw(x * s, y * s, z * s); }
    VECTOR& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
    VECTOR operator/(double s) const { return Raw(x / s, y / s, z / s); }
    VECTOR& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }

    bool IsPerpendicular(const VECTOR& w) const;
    bool IsParallel(const VECTOR& w) const;
    bool IsAntiParallel(const VECTOR& w) const;
    bool IsHorizontal() const;
    bool IsVertical() const;
};

inline VECTOR operator*(double s, const VECTOR& v) { return v * s; }
inline VECTOR Cross(const VECTOR& a, const VECTOR& b) { return a.Cross(b); }
POINT operator+(const VECTOR& v, const POINT& p);
POINT operator*(double s, const POINT& p);
double operator*(const POINT& p, const VECTOR& v);
double operator*(const VECTOR& v, const POINT& p);
POINT Lerp(double t, const POINT& p, const POINT& q);
POINT DividePoint(const POINT& p, const POINT& q, double a, double b);

extern const VECTOR kUnitX, kUnitY, kUnitZ, kZeroVector;

// ---------------------------------------------------------------------------
// 3 x 3 matrices, row-major: element (r, c) is m[3r + c].
struct MATRIX {
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double at(int r, int c) const { return m[3 * r + c]; }
    double& at(int r, int c) { return m[3 * r + c]; }
};

void matrix_zero(MATRIX& out);
void matrix_scale(MATRIX& out, double s);
void matrix_diagonal(MATRIX& out, double a, double b, double c);
void matrix_from_rows(MATRIX& out, const VECTOR& r0, const VECTOR& r1, const VECTOR& r2);
void matrix_transpose(const MATRIX& m, MATRIX& out);
void matrix_product(MATRIX& out, const MATRIX& a, const MATRIX& b);
void matrix_times_vector(VECTOR& out, const MATRIX& m, const VECTOR& v);
void vector_times_matrix(VECTOR& out, const VECTOR& v, const MATRIX& m);
void vector_times_matrix_in_place(VECTOR& v, const MATRIX& m);
void matrix_times_point(POINT& out, const MATRIX& m, const POINT& p);
void point_times_matrix(POINT& out, const POINT& p, const MATRIX& m);
// Applied to a row vector the rotation turns counter-clockwise about the axis.
void matrix_rotation(MATRIX& out, double degrees, const VECTOR& axis);
void matrix_reflection(MATRIX& out, const VECTOR& normal);

// ---------------------------------------------------------------------------
// Curves: the shared geometry of edges.
class CURVE {
public:
    enum Kind : int32_t { kLine = 0, kCircle = 1 };

    int16_t useCount = 0;
    int32_t form = 1;
    int32_t kind = kLine;
    int32_t copyWithHandles = 0;
    rfCurve* handle = nullptr;

    CURVE() = default;
    explicit CURVE(int32_t k) : kind(k) {}
    CURVE(const CURVE& o) : useCount(o.useCount), form(o.form), kind(o.kind) {}
    CURVE& operator=(const CURVE& o);
    virtual ~CURVE();

    virtual double Length() const { return 0; }
    virtual void Reverse() {}
    virtual POINT StartPoint() const { return POINT(); }
    virtual POINT EndPoint() const { return POINT(); }
    virtual void SetStartPoint(const POINT&) {}
    virtual void SetEndPoint(const POINT&) {}
    // A new curve of the same kind; gives it an interface object when this
    // curve's copyWithHandles is 1 (and clears the flag on both). Null when
    // memory runs out.
    virtual CURVE* Clone() = 0;
};

class LINE : public CURVE {
public:
    POINT start, end;

    LINE();
    LINE(const POINT& s, const POINT& e);
    LINE(const LINE& o);
    LINE& operator=(const LINE& o);
    // A line that never gets an interface object: kernel work values.
    static LINE Bare(const POINT& s, const POINT& e);

    double Length() const override;
    void Reverse() override;
    POINT StartPoint() const override { return start; }
    POINT EndPoint() const override { return end; }
    void SetStartPoint(const POINT& p) override { start = p; }
    void SetEndPoint(const POINT& p) override { end = p; }
    CURVE* Clone() override;
    void SetPoints(const POINT& s, const POINT& e) { start = s; end = e; }

private:
    struct NoHandle {};
    LINE(NoHandle, const POINT& s, const POINT& e);
};

class CIRCLE : public CURVE {
public:
    POINT start, through, end, centre;
    double radius = 0;

    CIRCLE();
    CIRCLE(const POINT& s, const POINT& t, const POINT& e);
    CIRCLE(const CIRCLE& o);
    CIRCLE& operator=(const CIRCLE& o);
    static CIRCLE Bare(const POINT& s, const POINT& t, const POINT& e);

    double Length() const override;
    POINT StartPoint() const override { return start; }
    POINT EndPoint() const override { return end; }
    void SetStartPoint(const POINT& p) override { start = p; }
    void SetEndPoint(const POINT& p) override { end = p; }
    CURVE* Clone() override;
    void SetPoints(const POINT& s, const POINT& t, const POINT& e);

    POINT Centre() const { return centre; }
    double Radius() const { return radius; }
    double StartAngle() const;
    double EndAngle() const;
    double SweepAngle() const;
    int IntersectLine(const struct LINE3D& line, POINT& p, POINT& q) const;

private:
    struct NoHandle {};
    explicit CIRCLE(NoHandle);
};

int SameLine(const CURVE& a, const CURVE& b);
int SameCurveEnds(const CURVE* a, const CURVE* b);
int SegmentsCross(const LINE& a, const LINE& b);
int ClassifyOnSegment(const POINT& p, const LINE& line);
double AngleAbout(const VECTOR& a, const VECTOR& b, const VECTOR& axis);
double CircleThroughPoints(const POINT& a, const POINT& b, const POINT& c, POINT& centre);
POINT ArcMidpoint(const POINT& a, const POINT& b, const POINT& c, const POINT& o);

// ---------------------------------------------------------------------------
// Surfaces.
class SURFACE {
public:
    enum Kind : int32_t { kPlane = 0, kCone = 1 };
    int32_t kind = kPlane;
    SURFACE() = default;
    explicit SURFACE(int32_t k) : kind(k) {}
    virtual ~SURFACE() = default;
    // A copy of the same class; null when memory runs out.
    virtual SURFACE* Clone() const = 0;
};

class PLANE : public SURFACE {
public:
    VECTOR normal;
    POINT point;
    PLANE() : SURFACE(kPlane) {}
    PLANE(const POINT& p, const VECTOR& n) : SURFACE(kPlane), normal(n), point(p) {}
    void Set(const POINT& p, const VECTOR& n) { point = p; normal = n; }
    SURFACE* Clone() const override;
};

class CONE : public SURFACE {
public:
    CIRCLE base = CIRCLE::Bare(POINT(), POINT(), POINT());
    POINT apex;
    double angle = 0;
    CONE() : SURFACE(kCone) {}
    CONE(const POINT& s, const POINT& t, const POINT& e, double a) : SURFACE(kCone) { Set(s, t, e, a); }
    void Set(const POINT& s, const POINT& t, const POINT& e, double a);
    POINT Centre() const { return base.centre; }
    POINT BaseStart() const { return base.start; }
    POINT BaseThrough() const { return base.through; }
    POINT BaseEnd() const { return base.end; }
    POINT Apex() const { return apex; }
    SURFACE* Clone() const override;
};

// ---------------------------------------------------------------------------
// Unbounded lines (the rays of the roof solve).
struct LINEHIT {
    int32_t found = 0;
    POINT point;
};

struct LINE3D {
    POINT point;
    VECTOR direction;
    WALL* wall = nullptr;
    FACE* face = nullptr;
    FACE* otherFace = nullptr;

    LINE3D() = default;
    LINE3D(const POINT& p, const VECTOR& d) : point(p), direction(d) {}
    void Set(const POINT& p, const VECTOR& d) { point = p; direction = d; }
    int Coincides(const LINE3D& other) const;
    LINEHIT IntersectLines(const LINE3D& other) const;
    POINT ProjectPoint(const POINT& q) const;
    int IntersectPlane(const PLANE& plane, POINT& out) const;
};

int DotSign(const VECTOR& a, const VECTOR& b);
POINT ProjectPoint(const POINT& q, const LINE3D& line);
int IntersectPlanes(const PLANE* a, const PLANE* b, LINE3D& out);
int ProjectOntoPlane(const POINT& q, const PLANE& plane, POINT& out);

// ---------------------------------------------------------------------------
// Transforms: p -> (p . matrix) . scale + translation.
struct TRANSFORM {
    MATRIX matrix;
    VECTOR translation;
    double scale = 1;
    unsigned rotated : 2 = 0;
    unsigned mirrored : 2 = 0;
    unsigned axisScaled : 2 = 0;

    void SetIdentity();
    void Set(const MATRIX& m, const VECTOR& t, double s, int rot, int mir, int axis);
    void Assign(const TRANSFORM* other);
    void ComposeWith(const TRANSFORM* b);
    void Invert();
    void ToMatrix4(double* out) const;
    void FromMatrix4(const double* in);
};

MATRIX GetMatrix(const TRANSFORM* t);
VECTOR GetTranslation(const TRANSFORM* t);
TRANSFORM MakeScale(double s);
TRANSFORM MakeAxisScale(double a, double b, double c);
TRANSFORM MakeRotation(double degrees, const VECTOR& axis);
TRANSFORM MakeMirror(const VECTOR& normal);
TRANSFORM MakeTranslation(const VECTOR& t);
TRANSFORM MakeFrame(const POINT& origin, const VECTOR& z, const VECTOR& x);
int SameTransform(const TRANSFORM& a, const TRANSFORM& b);
TRANSFORM Compose(const TRANSFORM* a, const TRANSFORM* b);

POINT TransformPoint(const TRANSFORM* t, const POINT& p);
void TransformPointInPlace(const TRANSFORM* t, POINT& p);
VECTOR TransformVector(const TRANSFORM* t, const VECTOR& v);
void TransformVectorInPlace(const TRANSFORM* t, VECTOR& v);
VECTOR RotateVector(const TRANSFORM* t, const VECTOR& v);
void RotateVectorInPlace(const TRANSFORM* t, VECTOR& v);

}  // namespace roofkernel
