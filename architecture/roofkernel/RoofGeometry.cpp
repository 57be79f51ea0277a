#include "architecture/roofkernel/RoofGeometry.h"

#include "architecture/roofkernel/RoofInterface.h"

#include <cmath>
#include <new>

namespace roofkernel {

bool NearlyEqual(double a, double b) { return std::fabs(a - b) < kTolerance; }
bool NearlyEqualWithin(double a, double b, double tol) { return std::fabs(a - b) < tol; }
bool DefinitelyLess(double a, double b) { return a < b - kTolerance; }
bool DefinitelyGreater(double a, double b) { return a > b + kTolerance; }
bool GreaterOrAbout(double a, double b) { return a > b - kTolerance; }
double RadiansToDegrees(double x) { return x * 180.0 / kPi; }
double DegreesToRadians(double x) { return x * kPi / 180.0; }

const VECTOR kUnitX = VECTOR::Raw(1, 0, 0);
const VECTOR kUnitY = VECTOR::Raw(0, 1, 0);
const VECTOR kUnitZ = VECTOR::Raw(0, 0, 1);
const VECTOR kZeroVector = VECTOR::Raw(0, 0, 0);

// --- POINT ------------------------------------------------------------------

bool POINT::operator==(const POINT& q) const
{
    return NearlyEqual(x, q.x) && NearlyEqual(y, q.y) && NearlyEqual(z, q.z);
}
VECTOR POINT::operator-(const POINT& q) const { return VECTOR::Raw(x - q.x, y - q.y, z - q.z); }
POINT POINT::operator+(const VECTOR& v) const { return POINT(x + v.x, y + v.y, z + v.z); }
POINT POINT::operator-(const VECTOR& v) const { return POINT(x - v.x, y - v.y, z - v.z); }
POINT& POINT::operator+=(const VECTOR& v) { x += v.x; y += v.y; z += v.z; return *this; }
POINT& POINT::operator-=(const VECTOR& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
POINT operator+(const VECTOR& v, const POINT& p) { return p + v; }
POINT operator*(double s, const POINT& p) { return POINT(s * p.x, s * p.y, s * p.z); }
double operator*(const POINT& p, const VECTOR& v) { return p.x * v.x + p.y * v.y + p.z * v.z; }
double operator*(const VECTOR& v, const POINT& p) { return p * v; }

POINT Lerp(double t, const POINT& p, const POINT& q)
{
    return POINT((1 - t) * p.x + t * q.x, (1 - t) * p.y + t * q.y, (1 - t) * p.z + t * q.z);
}

POINT DividePoint(const POINT& p, const POINT& q, double a, double b)
{
    const double s = a + b;
    const double wp = b / s, wq = a / s;
    return POINT(wp * p.x + wq * q.x, wp * p.y + wq * q.y, wp * p.z + wq * q.z);
}

// --- VECTOR -----------------------------------------------------------------

VECTOR::VECTOR(double ax, double ay, double az) : x(ax), y(ay), z(az)
{
    const double len = Length();
    if (!(len >= kTolerance)) {
        x = y = z = 0;
    } else {
        x /= len;
        y /= len;
        z /= len;
    }
}

double VECTOR::Length() const { return std::sqrt(x * x + y * y + z * z); }
bool VECTOR::operator==(const VECTOR& w) const
{
    return NearlyEqual(x, w.x) && NearlyEqual(y, w.y) && NearlyEqual(z, w.z);
}
bool VECTOR::IsPerpendicular(const VECTOR& w) const { return NearlyEqual(*this * w, 0); }
bool VECTOR::IsParallel(const VECTOR& w) const { return Unit() == w.Unit(); }
bool VECTOR::IsAntiParallel(const VECTOR& w) const { return Unit() == -w.Unit(); }
bool VECTOR::IsHorizontal() const { return NearlyEqual(z, 0); }
bool VECTOR::IsVertical() const { return NearlyEqual(x, 0) && NearlyEqual(y, 0); }

// --- MATRIX -----------------------------------------------------------------

void matrix_zero(MATRIX& out)
{
    for (double& e : out.m) e = 0;
}

void matrix_scale(MATRIX& out, double s) { matrix_diagonal(out, s, s, s); }

void matrix_diagonal(MATRIX& out, double a, double b, double c)
{
    matrix_zero(out);
    out.m[0] = a;
    out.m[4] = b;
    out.m[8] = c;
}

void matrix_from_rows(MATRIX& out, const VECTOR& r0, const VECTOR& r1, const VECTOR& r2)
{
    const VECTOR* rows[3] = {&r0, &r1, &r2};
    for (int r = 0; r < 3; ++r) {
        out.at(r, 0) = rows[r]->x;
        out.at(r, 1) = rows[r]->y;
        out.at(r, 2) = rows[r]->z;
    }
}

void matrix_transpose(const MATRIX& m, MATRIX& out)
{
    MATRIX t;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t.at(i, j) = m.at(j, i);
    out = t;
}

void matrix_product(MATRIX& out, const MATRIX& a, const MATRIX& b)
{
    MATRIX c;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k) s += a.at(i, k) * b.at(k, j);
            c.at(i, j) = s;
        }
    out = c;
}

void matrix_times_vector(VECTOR& out, const MATRIX& m, const VECTOR& v)
{
    out = VECTOR::Raw(m.at(0, 0) * v.x + m.at(0, 1) * v.y + m.at(0, 2) * v.z,
                      m.at(1, 0) * v.x + m.at(1, 1) * v.y + m.at(1, 2) * v.z,
                      m.at(2, 0) * v.x + m.at(2, 1) * v.y + m.at(2, 2) * v.z);
}

void vector_times_matrix(VECTOR& out, const VECTOR& v, const MATRIX& m)
{
    out = VECTOR::Raw(v.x * m.at(0, 0) + v.y * m.at(1, 0) + v.z * m.at(2, 0),
                      v.x * m.at(0, 1) + v.y * m.at(1, 1) + v.z * m.at(2, 1),
                      v.x * m.at(0, 2) + v.y * m.at(1, 2) + v.z * m.at(2, 2));
}

void vector_times_matrix_in_place(VECTOR& v, const MATRIX& m)
{
    VECTOR w;
    vector_times_matrix(w, v, m);
    v = w;
}

void matrix_times_point(POINT& out, const MATRIX& m, const POINT& p)
{
    VECTOR w;
    matrix_times_vector(w, m, VECTOR::FromPoint(p));
    out = POINT(w.x, w.y, w.z);
}

void point_times_matrix(POINT& out, const POINT& p, const MATRIX& m)
{
    VECTOR w;
    vector_times_matrix(w, VECTOR::FromPoint(p), m);
    out = POINT(w.x, w.y, w.z);
}

void matrix_rotation(MATRIX& out, double degrees, const VECTOR& axis)
{
    const double t = degrees * kPi / 180.0;
    const VECTOR a = axis.Unit();
    const double c = std::cos(t), s = std::sin(t);
    const double av[3] = {a.x, a.y, a.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.at(i, j) = av[i] * av[j] * (1 - c);
    for (int i = 0; i < 3; ++i) out.at(i, i) += c;
    out.at(1, 2) += s * a.x;
    out.at(2, 1) -= s * a.x;
    out.at(2, 0) += s * a.y;
    out.at(0, 2) -= s * a.y;
    out.at(0, 1) += s * a.z;
    out.at(1, 0) -= s * a.z;
}

void matrix_reflection(MATRIX& out, const VECTOR& normal)
{
    const VECTOR n = normal.Unit();
    const double nv[3] = {n.x, n.y, n.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.at(i, j) = -2 * nv[i] * nv[j] + (i == j ? 1 : 0);
}

// --- CURVE, LINE, CIRCLE ----------------------------------------------------

CURVE& CURVE::operator=(const CURVE& o)
{
    if (this != &o) {
        useCount = o.useCount;
        form = o.form;
        kind = o.kind;
        // Interface objects stay with their curves. The handle is dropped
        // without being deleted, as the curve it names is this one still.
        if (handle) handle->curve_ = nullptr;
        delete handle;
        handle = nullptr;
        copyWithHandles = 0;
    }
    return *this;
}

CURVE::~CURVE()
{
    if (handle) {
        handle->curve_ = nullptr;
        delete handle;
        handle = nullptr;
    }
}

LINE::LINE() : LINE(POINT(), POINT()) {}

LINE::LINE(const POINT& s, const POINT& e) : CURVE(kLine), start(s), end(e)
{
    form = 1;
    handle = new (std::nothrow) rfLine(this);
}

LINE::LINE(NoHandle, const POINT& s, const POINT& e) : CURVE(kLine), start(s), end(e) { form = 1; }

LINE LINE::Bare(const POINT& s, const POINT& e) { return LINE(NoHandle{}, s, e); }

LINE::LINE(const LINE& o) : CURVE(o), start(o.start), end(o.end)
{
    if (o.copyWithHandles == 1) handle = new (std::nothrow) rfLine(this);
    copyWithHandles = 0;
    const_cast<LINE&>(o).copyWithHandles = 0;
}

LINE& LINE::operator=(const LINE& o)
{
    if (this != &o) {
        CURVE::operator=(o);
        start = o.start;
        end = o.end;
    }
    return *this;
}

double LINE::Length() const { return (end - start).Length(); }
void LINE::Reverse()
{
    const POINT t = start;
    start = end;
    end = t;
}

CURVE* LINE::Clone()
{
    LINE* c = new (std::nothrow) LINE(NoHandle{}, start, end);
    if (!c) return nullptr;
    c->useCount = useCount;
    c->form = form;
    if (copyWithHandles == 1) c->handle = new (std::nothrow) rfLine(c);
    copyWithHandles = 0;
    return c;
}

CIRCLE::CIRCLE() : CURVE(kCircle)
{
    form = 3;
    handle = new (std::nothrow) rfCircle(this);
}

CIRCLE::CIRCLE(NoHandle) : CURVE(kCircle) { form = 3; }

CIRCLE::CIRCLE(const POINT& s, const POINT& t, const POINT& e) : CURVE(kCircle)
{
    form = 3;
    SetPoints(s, t, e);
    handle = new (std::nothrow) rfCircle(this);
}

CIRCLE CIRCLE::Bare(const POINT& s, const POINT& t, const POINT& e)
{
    CIRCLE c{NoHandle{}};
    c.SetPoints(s, t, e);
    return c;
}

CIRCLE::CIRCLE(const CIRCLE& o)
    : CURVE(o), start(o.start), through(o.through), end(o.end), centre(o.centre), radius(o.radius)
{
    if (o.copyWithHandles == 1) handle = new (std::nothrow) rfCircle(this);
    copyWithHandles = 0;
    const_cast<CIRCLE&>(o).copyWithHandles = 0;
}

CIRCLE& CIRCLE::operator=(const CIRCLE& o)
{
    if (this != &o) {
        CURVE::operator=(o);
        start = o.start;
        through = o.through;
        end = o.end;
        centre = o.centre;
        radius = o.radius;
    }
    return *this;
}

CURVE* CIRCLE::Clone()
{
    CIRCLE* c = new (std::nothrow) CIRCLE(NoHandle{});
    if (!c) return nullptr;
    c->useCount = useCount;
    c->start = start;
    c->through = through;
    c->end = end;
    c->centre = centre;
    c->radius = radius;
    if (copyWithHandles == 1) c->handle = new (std::nothrow) rfCircle(c);
    copyWithHandles = 0;
    return c;
}

void CIRCLE::SetPoints(const POINT& s, const POINT& t, const POINT& e)
{
    start = s;
    through = t;
    end = e;
    POINT c;
    radius = CircleThroughPoints(s, t, e, c);
    centre = radius < 0 ? POINT() : c;
}

double CIRCLE::SweepAngle() const
{
    return AngleAbout((start - centre).Unit(), (end - centre).Unit(), kUnitZ);
}

double CIRCLE::Length() const { return SweepAngle() * radius * kPi / 180.0; }

static double PolarAngle(const VECTOR& dir, bool endSide)
{
    if (dir == kUnitX) return endSide ? 360.0 : 0.0;
    if (dir == -kUnitX) return 180.0;
    return 360.0 - AngleAbout(dir, kUnitX, kUnitZ);
}

double CIRCLE::StartAngle() const { return PolarAngle((start - centre).Unit(), false); }
double CIRCLE::EndAngle() const { return PolarAngle((end - centre).Unit(), true); }

int CIRCLE::IntersectLine(const LINE3D& line, POINT& p, POINT& q) const
{
    const POINT f = line.ProjectPoint(centre);
    const double d = (centre - f).Length();
    if (radius < d) return 0;
    const double h = std::sqrt(radius * radius - d * d);
    p = f + h * line.direction;
    q = f - h * line.direction;
    return 1;
}

// --- free curve tests -------------------------------------------------------

int SameLine(const CURVE& a, const CURVE& b)
{
    if ((a.StartPoint() - b.EndPoint()).Length() < kCurveTolerance &&
        (a.EndPoint() - b.StartPoint()).Length() < kCurveTolerance)
        return 2;
    if ((a.StartPoint() - b.StartPoint()).Length() < kCurveTolerance &&
        (a.EndPoint() - b.EndPoint()).Length() < kCurveTolerance)
        return 1;
    return 0;
}

int SameCurveEnds(const CURVE* a, const CURVE* b)
{
    if (!a || !b) return -1;
    if (a->StartPoint() == b->StartPoint() && a->EndPoint() == b->EndPoint()) return 1;
    if (a->StartPoint() == b->EndPoint() && a->EndPoint() == b->StartPoint()) return 2;
    return 0;
}

int SegmentsCross(const LINE& a, const LINE& b)
{
    const LINE3D la(a.start, (a.end - a.start).Unit());
    const LINE3D lb(b.start, (b.end - b.start).Unit());
    const LINEHIT hit = la.IntersectLines(lb);
    const double lenA = a.Length(), lenB = b.Length();
    if (hit.found == 1) {
        const POINT& i = hit.point;
        return !GreaterOrAbout((a.start - i).Length(), lenA) && !GreaterOrAbout((a.end - i).Length(), lenA) &&
                       !GreaterOrAbout((b.start - i).Length(), lenB) && !GreaterOrAbout((b.end - i).Length(), lenB)
                   ? 1
                   : 0;
    }
    if ((a.end - a.start).Cross(a.end - b.end) == kZeroVector) {
        auto inside = [&](const POINT& p) {
            return DefinitelyLess((a.start - p).Length(), lenA) && DefinitelyLess((a.end - p).Length(), lenA);
        };
        return inside(b.start) || inside(b.end) ? 1 : 0;
    }
    return 0;
}

int ClassifyOnSegment(const POINT& p, const LINE& line)
{
    const double ds = (p - line.start).Length(), de = (p - line.end).Length();
    if (NearlyEqual(ds, 0) || NearlyEqual(de, 0)) return 2;
    const double len = line.Length();
    if (DefinitelyGreater(ds, len) || DefinitelyGreater(de, len)) return 0;
    return 1;
}

double AngleAbout(const VECTOR& a, const VECTOR& b, const VECTOR& axis)
{
    const VECTOR w = a.Cross(b).Unit();
    if (w == kZeroVector) return 180.0;
    double c = a * b;
    if (c > 1) c = 1;
    if (c < -1) c = -1;
    const double angle = std::acos(c) * 180.0 / kPi;
    if (w == -axis) return 360.0 - angle;
    return angle;
}

double CircleThroughPoints(const POINT& a, const POINT& b, const POINT& c, POINT& centre)
{
    if (a == b || b == c || a == c) return -1;
    const TRANSFORM r = MakeRotation(90, kUnitZ);
    const VECTOR ab = b - a, bc = c - b;
    const LINE3D first(a + (ab.Unit() * ab.Length()) / 2.0, TransformVector(&r, ab).Unit());
    const LINE3D second(b + (bc.Unit() * bc.Length()) / 2.0, TransformVector(&r, b - c).Unit());
    const LINEHIT hit = first.IntersectLines(second);
    if (hit.found == 0) return -1;
    centre = hit.point;
    return (a - centre).Length();
}

POINT ArcMidpoint(const POINT& a, const POINT& b, const POINT& c, const POINT& o)
{
    const VECTOR u = a - o, v = b - o, w = c - o;
    VECTOR s = u + w;
    const double r = u.Length();
    double sign = 1;
    if (s == kZeroVector) {
        s = kUnitZ.Cross(u);
        sign = (s * v < 0) ? -1 : 1;
    }
    return o + (sign * r) * s.Unit();
}

// --- surfaces ---------------------------------------------------------------

SURFACE* PLANE::Clone() const { return new (std::nothrow) PLANE(*this); }
SURFACE* CONE::Clone() const
{
    CONE* c = new (std::nothrow) CONE();
    if (!c) return nullptr;
    c->base = base;
    c->apex = apex;
    c->angle = angle;
    return c;
}

void CONE::Set(const POINT& s, const POINT& t, const POINT& e, double a)
{
    base.SetPoints(s, t, e);
    angle = a;
    const double h = NearlyEqual(a, 90) ? 0.0 : std::tan(a * kPi / 180.0) * base.radius;
    apex = POINT(base.centre.x, base.centre.y, s.z + h);
}

// --- LINE3D -----------------------------------------------------------------

int LINE3D::Coincides(const LINE3D& other) const
{
    const VECTOR& d = direction;
    const VECTOR& e = other.direction;
    const bool same = d == e || d == -e;
    if (!same) return 0;
    return d.Cross(other.point - point) == kZeroVector ? 1 : 0;
}

int DotSign(const VECTOR& a, const VECTOR& b) { return a * b > 0.00001 ? 1 : -1; }

LINEHIT LINE3D::IntersectLines(const LINE3D& other) const
{
    LINEHIT hit;
    const VECTOR s = direction.Cross(other.direction);
    if (s.Length() < 0.00001) return hit;
    const VECTOR r = (other.point - point).Cross(other.direction);
    const double t = DotSign(r, s) * r.Length() / s.Length();
    hit.found = 1;
    hit.point = point + t * direction;
    return hit;
}

POINT LINE3D::ProjectPoint(const POINT& q) const { return point + ((q - point) * direction) * direction; }
POINT ProjectPoint(const POINT& q, const LINE3D& line) { return line.ProjectPoint(q); }

int IntersectPlanes(const PLANE* a, const PLANE* b, LINE3D& out)
{
    if (!a || !b) return 0;
    const VECTOR& na = a->normal;
    const VECTOR& nb = b->normal;
    if (nb == na || nb == -na) return 0;
    const VECTOR cr = na.Cross(nb);
    const VECTOR u = cr.Unit();
    if (u == kZeroVector) return 0;
    const POINT m = Lerp(0.5, a->point, b->point);
    const POINT mp = m - ((m - a->point) * na) * na;
    const VECTOR delta = ((b->point - mp) * nb) * nb;
    const double c2 = cr * cr;
    const POINT x = mp + na.Cross(delta.Cross(na)) / c2;
    out = LINE3D(x, u);
    return 2;
}

int LINE3D::IntersectPlane(const PLANE& plane, POINT& out) const
{
    // A line through the plane's own reference point meets the plane there.
    if ((plane.point - point).Cross(direction) == kZeroVector) {
        out = plane.point;
        return 1;
    }
    const VECTOR n = direction.Cross(plane.point - point).Unit();
    const PLANE aux(point, n);
    LINE3D l;
    if (IntersectPlanes(&plane, &aux, l) != 2) return 0;
    const LINEHIT hit = IntersectLines(l);
    if (!hit.found) return 0;
    out = hit.point;
    return 1;
}

int ProjectOntoPlane(const POINT& q, const PLANE& plane, POINT& out)
{
    out = q - ((q - plane.point) * plane.normal) * plane.normal;
    return 1;
}

// --- TRANSFORM --------------------------------------------------------------

void TRANSFORM::SetIdentity() { *this = TRANSFORM(); }

void TRANSFORM::Set(const MATRIX& m, const VECTOR& t, double s, int rot, int mir, int axis)
{
    matrix = m;
    translation = t;
    scale = s;
    rotated = static_cast<unsigned>(rot) & 3u;
    mirrored = static_cast<unsigned>(mir) & 3u;
    axisScaled = static_cast<unsigned>(axis) & 3u;
}

void TRANSFORM::Assign(const TRANSFORM* other) { *this = other ? *other : TRANSFORM(); }

MATRIX GetMatrix(const TRANSFORM* t) { return t ? t->matrix : MATRIX(); }
VECTOR GetTranslation(const TRANSFORM* t) { return t ? t->translation : kZeroVector; }

TRANSFORM MakeScale(double s)
{
    TRANSFORM t;
    t.scale = s;
    return t;
}

TRANSFORM MakeAxisScale(double a, double b, double c)
{
    TRANSFORM t;
    const double g = std::sqrt(a * a + b * b + c * c);
    matrix_diagonal(t.matrix, a / g, b / g, c / g);
    t.scale = g;
    t.axisScaled = 1;
    return t;
}

TRANSFORM MakeRotation(double degrees, const VECTOR& axis)
{
    TRANSFORM t;
    matrix_rotation(t.matrix, degrees, axis);
    t.rotated = degrees != 0 ? 1 : 0;
    return t;
}

TRANSFORM MakeMirror(const VECTOR& normal)
{
    TRANSFORM t;
    matrix_reflection(t.matrix, normal);
    t.mirrored = 1;
    const int zeros = (normal.x == 0) + (normal.y == 0) + (normal.z == 0);
    t.rotated = zeros >= 2 ? 0 : 1;
    return t;
}

TRANSFORM MakeTranslation(const VECTOR& v)
{
    TRANSFORM t;
    t.translation = v;
    return t;
}

TRANSFORM MakeFrame(const POINT& origin, const VECTOR& z, const VECTOR& x)
{
    TRANSFORM t;
    const VECTOR xp = (x - (x * z) * z).Unit();
    const VECTOR yp = z.Cross(xp);
    matrix_from_rows(t.matrix, z, xp, yp);
    t.translation = VECTOR::FromPoint(origin);
    t.rotated = 1;
    t.mirrored = 1;
    return t;
}

int SameTransform(const TRANSFORM& a, const TRANSFORM& b)
{
    if (a.scale != b.scale) return 0;
    if (a.translation.x != b.translation.x || a.translation.y != b.translation.y ||
        a.translation.z != b.translation.z)
        return 0;
    for (int i = 0; i < 9; ++i)
        if (a.matrix.m[i] != b.matrix.m[i]) return 0;
    return 1;
}

TRANSFORM Compose(const TRANSFORM* a, const TRANSFORM* b)
{
    if (!a && !b) return MakeScale(1);
    if (!a) return *b;
    if (!b) return *a;
    TRANSFORM c;
    matrix_product(c.matrix, a->matrix, b->matrix);
    VECTOR t;
    vector_times_matrix(t, a->translation, b->matrix);
    c.translation = t * b->scale + b->translation;
    c.scale = a->scale * b->scale;
    c.rotated = (a->rotated || b->rotated) ? 1 : 0;
    c.mirrored = ((a->mirrored != 0) != (b->mirrored != 0)) ? 1 : 0;
    c.axisScaled = (a->axisScaled || b->axisScaled) ? 1 : 0;
    return c;
}

void TRANSFORM::ComposeWith(const TRANSFORM* b)
{
    if (b) *this = Compose(this, b);
}

void TRANSFORM::Invert()
{
    const TRANSFORM move = MakeTranslation(-translation);
    TRANSFORM back;
    matrix_transpose(matrix, back.matrix);
    back.translation = kZeroVector;
    back.scale = 1.0 / scale;
    back.rotated = rotated;
    back.mirrored = mirrored;
    back.axisScaled = axisScaled;
    *this = Compose(&move, &back);
}

void TRANSFORM::ToMatrix4(double* out) const
{
    if (!out) return;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out[4 * r + c] = matrix.at(r, c);
    }
    out[3] = translation.x;
    out[7] = translation.y;
    out[11] = translation.z;
    out[12] = out[13] = out[14] = 0;
    out[15] = scale;
}

void TRANSFORM::FromMatrix4(const double* in)
{
    if (!in) return;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) matrix.at(r, c) = in[4 * r + c];
    translation = VECTOR::Raw(in[3], in[7], in[11]);
    scale = in[15];
}

POINT TransformPoint(const TRANSFORM* t, const POINT& p)
{
    if (!t) return p;
    POINT q;
    point_times_matrix(q, p, t->matrix);
    return POINT(q.x * t->scale + t->translation.x, q.y * t->scale + t->translation.y,
                 q.z * t->scale + t->translation.z);
}

void TransformPointInPlace(const TRANSFORM* t, POINT& p)
{
    if (!t) return;
    POINT q;
    matrix_times_point(q, t->matrix, p);
    p = POINT(q.x * t->scale + t->translation.x, q.y * t->scale + t->translation.y,
              q.z * t->scale + t->translation.z);
}

VECTOR TransformVector(const TRANSFORM* t, const VECTOR& v)
{
    if (!t) return v;
    VECTOR w;
    matrix_times_vector(w, t->matrix, v);
    return w * t->scale;
}

void TransformVectorInPlace(const TRANSFORM* t, VECTOR& v)
{
    if (!t) return;
    VECTOR w;
    vector_times_matrix(w, v, t->matrix);
    v = w * t->scale;
}

VECTOR RotateVector(const TRANSFORM* t, const VECTOR& v)
{
    if (!t) return v;
    VECTOR w;
    vector_times_matrix(w, v, t->matrix);
    return w;
}

void RotateVectorInPlace(const TRANSFORM* t, VECTOR& v)
{
    if (t) v = RotateVector(t, v);
}

}  // namespace roofkernel
