// The face-set combination. The faces of one call live in a work record: a
// point table, and per face an entry list of point numbers in which a
// negative entry closes a hole (outer loop first, then per hole an opening
// marker, the hole's points in reverse order and a closing marker). A pair
// boolean records every contact between the two boundaries, marks vertices
// and edges as kept or discarded, traces the kept edges into loops and nests
// the loops into faces with holes.
#include "architecture/roofkernel/RoofBoolean.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace roofkernel {

namespace {

BopErrorReporter gReporter = nullptr;

void Report(const char* message)
{
    if (gReporter) gReporter(message);
}

constexpr double kEps = 1e-8;
constexpr double kParallel = 1e-6;
constexpr double kBoxSlack = 0.01;
// The work array of one pair boolean, in bytes.
constexpr size_t kPairWorkBytes = 12500;

constexpr int kKeep = -2;
constexpr int kDiscard = -1;

struct Crossing {
    int32_t kind = 0, point = 0, vertexA = 0, vertexB = 0, edgeA = 0, edgeB = 0;
};

// The kernel's own pseudo-random numbers, seeded at each combination so that
// a house always solves alike.
struct Random {
    uint32_t state = 1;
    double Next()
    {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state / 65536u) % 32768u) / 32767.0;
    }
};

struct Global {
    std::vector<double> c[3];  // points, numbered from 1
    int32_t pointCount = 0;
    std::vector<std::vector<int32_t>> faces;  // entry lists, faces numbered from 1
    size_t entryCapacity = 0, pointCapacity = 0, faceCapacity = 0;
    size_t entryCount = 0;
    int u = 0, v = 1;  // the projection's two axes
    Random random;
    int operation = 0;
    bool failed = false;

    double X(int32_t p) const { return c[u][static_cast<size_t>(p)]; }
    double Y(int32_t p) const { return c[v][static_cast<size_t>(p)]; }
    double Coord(int axis, int32_t p) const { return c[axis][static_cast<size_t>(p)]; }

    int32_t AddPoint(double x, double y, double z)
    {
        if (static_cast<size_t>(pointCount) + 1 >= pointCapacity) {
            failed = true;
            return 0;
        }
        ++pointCount;
        c[0][static_cast<size_t>(pointCount)] = x;
        c[1][static_cast<size_t>(pointCount)] = y;
        c[2][static_cast<size_t>(pointCount)] = z;
        return pointCount;
    }
    bool AppendFace(const std::vector<int32_t>& entries)
    {
        if (faces.size() + 1 > faceCapacity || entryCount + entries.size() > entryCapacity) {
            failed = true;
            return false;
        }
        faces.push_back(entries);
        entryCount += entries.size();
        return true;
    }
    void DeleteFace(int32_t f)
    {
        if (f < 1 || static_cast<size_t>(f) > faces.size()) return;
        entryCount -= faces[static_cast<size_t>(f - 1)].size();
        faces.erase(faces.begin() + (f - 1));
    }
    std::vector<int32_t>& Face(int32_t f) { return faces[static_cast<size_t>(f - 1)]; }
    int32_t FaceCount() const { return static_cast<int32_t>(faces.size()); }
};

// --- walking entry lists ----------------------------------------------------

// Next position within the same loop; false at a marker.
bool NextPosition(const std::vector<int32_t>& e, size_t pos, size_t& out)
{
    if (e[pos] < 0) return false;
    if (pos + 1 >= e.size() || e[pos + 1] < 0) {
        size_t p = pos;
        while (p > 0 && e[p - 1] >= 0) --p;
        out = p;
        return true;
    }
    out = pos + 1;
    return true;
}

bool PreviousPosition(const std::vector<int32_t>& e, size_t pos, size_t& out)
{
    if (e[pos] < 0) return false;
    if (pos == 0 || e[pos - 1] < 0) {
        size_t p = pos;
        while (p + 1 < e.size() && e[p + 1] >= 0) ++p;
        out = p;
        return true;
    }
    out = pos - 1;
    return true;
}

std::vector<std::vector<int32_t>> Loops(const std::vector<int32_t>& e)
{
    std::vector<std::vector<int32_t>> loops(1);
    for (int32_t entry : e) {
        if (entry < 0) {
            if (!loops.back().empty()) loops.emplace_back();
            continue;
        }
        loops.back().push_back(entry);
    }
    if (loops.back().empty() && loops.size() > 1) loops.pop_back();
    return loops;
}

// --- containment ------------------------------------------------------------

int PointInLoop(const Global& g, const std::vector<int32_t>& loop, double px, double py)
{
    const size_t n = loop.size();
    if (n == 0) return 0;
    auto side = [&](int32_t p) {
        const double y = g.Y(p);
        if (y >= py + kEps) return 1;
        if (y <= py - kEps) return -1;
        return 0;
    };
    size_t start = n;
    for (size_t k = 0; k < n; ++k)
        if (side(loop[k]) != 0) {
            start = k;
            break;
        }
    if (start == n) {
        // Every vertex lies in the band of the test line.
        for (size_t k = 0; k < n; ++k) {
            const double ax = g.X(loop[k]), bx = g.X(loop[(k + 1) % n]);
            if (px >= std::min(ax, bx) - kEps && px <= std::max(ax, bx) + kEps) return -2;
        }
        return 0;
    }
    int crossings = 0;
    int before = side(loop[start]);
    for (size_t k = 0; k < n; ++k) {
        const int32_t a = loop[(start + k) % n], b = loop[(start + k + 1) % n];
        const int sa = side(a), sb = side(b);
        const double ax = g.X(a), bx = g.X(b);
        if (sb == 0 && std::fabs(bx - px) < kEps) return -1;
        if (sa == 0 && sb == 0) {
            if (px >= std::min(ax, bx) + kEps && px <= std::max(ax, bx) - kEps) return -2;
        } else if (sa == 0) {
            if (sb != before && px < ax) ++crossings;
        } else if (sb == 0) {
            before = sa;
        } else if (sa != sb) {
            if (ax > px - kEps || bx > px - kEps) {
                if (ax >= px + kEps && bx >= px + kEps) {
                    ++crossings;
                } else {
                    const double ay = g.Y(a), by = g.Y(b);
                    const double xi = ax + (py - ay) * (bx - ax) / (by - ay);
                    if (xi > px - kEps) {
                        if (xi < px + kEps) return -2;
                        ++crossings;
                    }
                }
            }
        }
    }
    return crossings % 2;
}

int PointInFace(const Global& g, const std::vector<int32_t>& e, double px, double py)
{
    int total = 0;
    for (const std::vector<int32_t>& loop : Loops(e)) {
        const int r = PointInLoop(g, loop, px, py);
        if (r < 0) return r;
        total += r;
    }
    return total % 2;
}

int KeepCode(const Global& g, int inside, bool faceA)
{
    const bool in = inside != 0;  // a boundary result counts as inside
    const bool keepInside = g.operation == kBopIntersection || (g.operation == kBopDifference && !faceA);
    if (keepInside) return in ? kKeep : kDiscard;
    return in ? kDiscard : kKeep;
}

// --- normals and orientation ------------------------------------------------

bool FaceNormal(const Global& g, const std::vector<int32_t>& e, double n[3])
{
    std::vector<int32_t> pts;
    for (int32_t entry : e) {
        if (entry < 0) break;
        pts.push_back(entry);
    }
    auto P = [&](int32_t p, int axis) { return g.Coord(axis, p); };
    auto cross = [&](int32_t a, int32_t b, int32_t o, double out[3]) {
        const double ux = P(a, 0) - P(o, 0), uy = P(a, 1) - P(o, 1), uz = P(a, 2) - P(o, 2);
        const double vx = P(b, 0) - P(o, 0), vy = P(b, 1) - P(o, 1), vz = P(b, 2) - P(o, 2);
        out[0] = uy * vz - uz * vy;
        out[1] = uz * vx - ux * vz;
        out[2] = ux * vy - uy * vx;
        return std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    };
    const size_t m = pts.size();
    if (m < 3) return false;
    if (m == 3) {
        // (P2 - P1) x (P0 - P2)
        const double ux = P(pts[2], 0) - P(pts[1], 0), uy = P(pts[2], 1) - P(pts[1], 1),
                     uz = P(pts[2], 2) - P(pts[1], 2);
        const double vx = P(pts[0], 0) - P(pts[2], 0), vy = P(pts[0], 1) - P(pts[2], 1),
                     vz = P(pts[0], 2) - P(pts[2], 2);
        n[0] = uy * vz - uz * vy;
        n[1] = uz * vx - ux * vz;
        n[2] = ux * vy - uy * vx;
        const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (l < kEps) return false;
        for (int k = 0; k < 3; ++k) n[k] /= l;
        return true;
    }
    int axis = -1;
    for (size_t k = 0; k < m && axis < 0; ++k) {
        const int32_t a = pts[k], b = pts[(k + 1) % m];
        for (int ax = 0; ax < 3; ++ax)
            if (std::fabs(P(a, ax) - P(b, ax)) >= kEps) {
                axis = ax;
                break;
            }
    }
    if (axis < 0) return false;
    size_t ip = 0;
    for (size_t k = 1; k < m; ++k)
        if (P(pts[k], axis) > P(pts[ip], axis)) ip = k;
    const int32_t p = pts[ip];
    auto differs = [&](int32_t a, int32_t b) {
        for (int ax = 0; ax < 3; ++ax)
            if (std::fabs(P(a, ax) - P(b, ax)) >= kEps) return true;
        return false;
    };
    size_t in = (ip + 1) % m;
    while (!differs(pts[in], p)) {
        in = (in + 1) % m;
        if (in == ip) return false;
    }
    const int32_t nn = pts[in];
    for (size_t k = (ip + m - 1) % m; k != in; k = (k + m - 1) % m) {
        double t[3];
        const double l = cross(nn, pts[k], p, t);
        if (l >= kEps) {
            for (int ax = 0; ax < 3; ++ax) n[ax] = t[ax] / l;
            return true;
        }
    }
    return false;
}

int FaceOrientation(const Global& g, const std::vector<int32_t>& e, const double ref[3])
{
    double n[3];
    if (!FaceNormal(g, e, n)) return 3;
    const double d = n[0] * ref[0] + n[1] * ref[1] + n[2] * ref[2];
    if (std::fabs(std::fabs(d) - 1) > kParallel) return 0;
    return d > 0 ? 1 : 2;
}

void ReverseFace(std::vector<int32_t>& e)
{
    bool markers = false;
    for (int32_t entry : e) markers = markers || entry < 0;
    if (!markers) {
        std::reverse(e.begin(), e.end());
        return;
    }
    size_t s = 0;
    while (s < e.size()) {
        if (e[s] < 0) {
            ++s;
            continue;
        }
        size_t t = s;
        while (t < e.size() && e[t] >= 0) ++t;
        std::reverse(e.begin() + static_cast<std::ptrdiff_t>(s), e.begin() + static_cast<std::ptrdiff_t>(t));
        s = t;
    }
    // Renew the markers: openings name the face's first entry, closings the
    // first entry of their hole.
    bool opening = true;
    for (size_t k = 0; k < e.size(); ++k) {
        if (e[k] >= 0) continue;
        if (opening) {
            e[k] = -e[0];
        } else {
            size_t h = k;
            while (h > 0 && e[h - 1] >= 0) --h;
            e[k] = -e[h];
        }
        opening = !opening;
    }
}

// --- the pair boolean -------------------------------------------------------

struct Box {
    double x0 = 1.7e308, y0 = 1.7e308, x1 = -1.7e308, y1 = -1.7e308;
    void Add(double x, double y)
    {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    bool Overlaps(const Box& o) const
    {
        return x0 <= o.x1 + kBoxSlack && o.x0 <= x1 + kBoxSlack && y0 <= o.y1 + kBoxSlack && o.y0 <= y1 + kBoxSlack;
    }
    bool Outside(double x, double y) const
    {
        return x < x0 - kBoxSlack || x > x1 + kBoxSlack || y < y0 - kBoxSlack || y > y1 + kBoxSlack;
    }
};

struct Pair {
    Global& g;
    std::vector<int32_t>& A;
    std::vector<int32_t>& B;
    std::vector<int> vmA, vmB, efA, efB;
    std::vector<Crossing> crossings;

    Pair(Global& gl, std::vector<int32_t>& a, std::vector<int32_t>& b) : g(gl), A(a), B(b) {}

    Box FaceBox(const std::vector<int32_t>& e) const
    {
        Box box;
        for (int32_t p : e)
            if (p > 0) box.Add(g.X(p), g.Y(p));
        return box;
    }
    Box EdgeBox(const std::vector<int32_t>& e, size_t pos) const
    {
        Box box;
        size_t nx = pos;
        NextPosition(e, pos, nx);
        box.Add(g.X(e[pos]), g.Y(e[pos]));
        box.Add(g.X(e[nx]), g.Y(e[nx]));
        return box;
    }

    void MarkByBoxes(const std::vector<int32_t>& e, std::vector<int>& vm, std::vector<int>& ef, const Box& other,
                     bool faceA)
    {
        const int c = KeepCode(g, 0, faceA);
        for (size_t p = 0; p < e.size(); ++p) {
            if (e[p] < 0) {
                vm[p] = -1;
                ef[p] = -1;
                continue;
            }
            size_t nx = p;
            NextPosition(e, p, nx);
            if (EdgeBox(e, p).Overlaps(other)) {
                if (vm[p] == 0 && other.Outside(g.X(e[p]), g.Y(e[p]))) vm[p] = c;
            } else {
                ef[p] = c;
                vm[p] = c;
                vm[nx] = c;
            }
        }
    }

    // 0 no contact, 1..4 a contact of that kind (s: parameter on B), 5 the
    // double contact of an overlap.
    int IntersectEdges(int32_t a1, int32_t a2, int32_t b1, int32_t b2, double& s) const
    {
        const double xa1 = g.X(a1), ya1 = g.Y(a1), xa2 = g.X(a2), ya2 = g.Y(a2);
        const double xb1 = g.X(b1), yb1 = g.Y(b1), xb2 = g.X(b2), yb2 = g.Y(b2);
        const bool uIsY = std::fabs(ya2 - ya1) > std::fabs(xa2 - xa1);
        auto U = [&](double x, double y) { return uIsY ? y : x; };
        auto V = [&](double x, double y) { return uIsY ? x : y; };
        const double den = (yb2 - yb1) * (xa2 - xa1) - (ya2 - ya1) * (xb2 - xb1);
        if (std::fabs(den) >= kParallel) {
            s = ((ya2 - ya1) * (xb1 - xa1) - (yb1 - ya1) * (xa2 - xa1)) / den;
            const double ua1 = U(xa1, ya1), ua2 = U(xa2, ya2);
            const double ub1 = U(xb1, yb1), ub2 = U(xb2, yb2);
            const double t = (ub1 + s * (ub2 - ub1) - ua1) / (ua2 - ua1);
            if (t <= -kEps || t >= 1 - kEps || s <= -kEps || s >= 1 - kEps) return 0;
            if (t >= kEps && s >= kEps) return 1;
            if (t < kEps) return s < kEps ? 4 : 2;
            return 3;
        }
        const double ua1 = U(xa1, ya1), ua2 = U(xa2, ya2), ub1 = U(xb1, yb1), ub2 = U(xb2, yb2);
        const double va1 = V(xa1, ya1), vb1 = V(xb1, yb1), vb2 = V(xb2, yb2);
        if (std::fabs(ub2 - ub1) < 1e-300) {
            if (std::fabs(vb1 - va1) > kEps) return 0;
        } else if (std::fabs(vb1 + (vb2 - vb1) * (ua1 - ub1) / (ub2 - ub1) - va1) > kEps) {
            return 0;
        }
        auto strictlyInside = [](double x, double p, double q) {
            return x > std::min(p, q) + kEps && x < std::max(p, q) - kEps;
        };
        const bool aIn = strictlyInside(ua1, ub1, ub2);
        const bool bIn = strictlyInside(ub1, ua1, ua2);
        if (aIn && bIn) return 5;
        if (bIn) return 3;
        if (aIn) return 2;
        if (std::fabs(ua1 - ub1) <= kEps) return 4;
        return 0;
    }

    void AddCrossing(int kind, int32_t point, int32_t va, int32_t vb, int32_t ea, int32_t eb)
    {
        Crossing c;
        c.kind = kind;
        c.point = point;
        c.vertexA = va;
        c.vertexB = vb;
        c.edgeA = ea;
        c.edgeB = eb;
        crossings.push_back(c);
    }

    void FindCrossings()
    {
        const Box boxA = FaceBox(A), boxB = FaceBox(B);
        MarkByBoxes(A, vmA, efA, boxB, true);
        MarkByBoxes(B, vmB, efB, boxA, false);
        for (size_t i = 0; i < A.size() && !g.failed; ++i) {
            if (efA[i] != 0) continue;
            size_t i2 = i;
            NextPosition(A, i, i2);
            const Box ea = EdgeBox(A, i);
            for (size_t j = 0; j < B.size() && !g.failed; ++j) {
                if (efB[j] != 0) continue;
                if (!ea.Overlaps(EdgeBox(B, j))) continue;
                size_t j2 = j;
                NextPosition(B, j, j2);
                double s = 0;
                const int kind = IntersectEdges(A[i], A[i2], B[j], B[j2], s);
                const int32_t a = A[i], b = B[j];
                const int32_t n = static_cast<int32_t>(crossings.size());
                const int32_t ii = static_cast<int32_t>(i), jj = static_cast<int32_t>(j);
                switch (kind) {
                case 1: {
                    const int32_t b2 = B[j2];
                    const int32_t p = g.AddPoint(g.Coord(0, b) + s * (g.Coord(0, b2) - g.Coord(0, b)),
                                                 g.Coord(1, b) + s * (g.Coord(1, b2) - g.Coord(1, b)),
                                                 g.Coord(2, b) + s * (g.Coord(2, b2) - g.Coord(2, b)));
                    AddCrossing(1, p, 0, 0, ii, jj);
                    break;
                }
                case 2:
                    AddCrossing(2, a, a, 0, 0, jj);
                    vmA[i] = n + 10;
                    break;
                case 3:
                    AddCrossing(3, b, 0, b, ii, 0);
                    vmB[j] = n + 10;
                    break;
                case 4:
                    AddCrossing(4, a, a, b, 0, 0);
                    vmA[i] = n + 10;
                    vmB[j] = n + 10;
                    break;
                case 5:
                    AddCrossing(2, a, a, 0, 0, jj);
                    vmA[i] = n + 10;
                    AddCrossing(3, b, 0, b, ii, 0);
                    vmB[j] = n + 11;
                    break;
                default:
                    break;
                }
            }
        }
    }

    bool Classify(const std::vector<int32_t>& e, std::vector<int>& vm, const std::vector<int32_t>& other, bool faceA)
    {
        for (size_t p = 0; p < e.size(); ++p) {
            if (e[p] < 0 || vm[p] != 0) continue;
            const int r = PointInFace(g, other, g.X(e[p]), g.Y(e[p]));
            if (r < 0) return false;
            vm[p] = KeepCode(g, r, faceA);
        }
        return true;
    }

    // Augmented list: entries and marks, with crossings inserted on edges.
    void Augment(const std::vector<int32_t>& e, const std::vector<int>& vm, bool faceA, std::vector<int32_t>& out,
                 std::vector<int>& marks)
    {
        for (size_t p = 0; p < e.size(); ++p) {
            if (e[p] < 0) {
                out.push_back(-1);
                marks.push_back(-1);
                continue;
            }
            int32_t point = e[p];
            if (vm[p] >= 0) point = crossings[static_cast<size_t>(vm[p])].point;
            out.push_back(point);
            marks.push_back(vm[p]);
            std::vector<int32_t> on;
            for (size_t k = 0; k < crossings.size(); ++k) {
                const Crossing& c = crossings[k];
                const int32_t edge = faceA ? c.edgeA : c.edgeB;
                const bool kindOk = faceA ? (c.kind == 1 || c.kind == 3) : (c.kind == 1 || c.kind == 2);
                if (kindOk && edge == static_cast<int32_t>(p)) on.push_back(static_cast<int32_t>(k));
            }
            if (on.size() >= 2) {
                size_t nx = p;
                NextPosition(e, p, nx);
                const int32_t s = e[p], t = e[nx];
                double ext[3];
                for (int ax = 0; ax < 3; ++ax) ext[ax] = std::fabs(g.Coord(ax, t) - g.Coord(ax, s));
                int axis = 0;
                if (ext[1] > ext[axis]) axis = 1;
                if (ext[2] > ext[axis]) axis = 2;
                const bool descending = g.Coord(axis, t) < g.Coord(axis, s);
                std::stable_sort(on.begin(), on.end(), [&](int32_t x, int32_t y) {
                    const double cx = g.Coord(axis, crossings[static_cast<size_t>(x)].point);
                    const double cy = g.Coord(axis, crossings[static_cast<size_t>(y)].point);
                    return descending ? cx > cy : cx < cy;
                });
            }
            for (int32_t k : on) {
                out.push_back(crossings[static_cast<size_t>(k)].point);
                marks.push_back(k);
            }
        }
    }

    static std::vector<int> EdgeMarks(const std::vector<int32_t>& list, const std::vector<int>& marks)
    {
        std::vector<int> em(list.size(), -1);
        for (size_t p = 0; p < list.size(); ++p) {
            if (list[p] < 0) continue;
            size_t nx = p;
            NextPosition(list, p, nx);
            if (marks[p] == kDiscard || marks[nx] == kDiscard) em[p] = -1;
            else if (marks[p] == kKeep || marks[nx] == kKeep) em[p] = 1;
            else em[p] = 0;
        }
        return em;
    }

    void Resolve(const std::vector<int32_t>& la, const std::vector<int>& ma, std::vector<int>& ea,
                 const std::vector<int32_t>& lb, const std::vector<int>& mb, std::vector<int>& eb,
                 const std::vector<int32_t>& otherFace, bool faceA)
    {
        for (size_t p = 0; p < la.size(); ++p) {
            if (la[p] < 0 || ea[p] != 0) continue;
            size_t nx = p;
            NextPosition(la, p, nx);
            const int e1 = ma[p], e2 = ma[nx];
            bool done = false;
            for (size_t q = 0; q < lb.size() && !done; ++q) {
                if (lb[q] < 0 || mb[q] != e1) continue;
                size_t qn = q, qp = q;
                NextPosition(lb, q, qn);
                PreviousPosition(lb, q, qp);
                if (mb[qn] == e2) {
                    ea[p] = 1;
                    eb[q] = -1;
                    done = true;
                } else if (mb[qp] == e2) {
                    ea[p] = -1;
                    eb[qp] = -1;
                    done = true;
                }
                break;
            }
            if (done) continue;
            const double mx = (g.X(la[p]) + g.X(la[nx])) / 2, my = (g.Y(la[p]) + g.Y(la[nx])) / 2;
            const int r = PointInFace(g, otherFace, mx, my);
            ea[p] = KeepCode(g, r, faceA) == kKeep ? 1 : -1;
        }
    }

    bool Trace(std::vector<int32_t> lists[2], std::vector<int> marks[2], std::vector<int> edges[2],
               int32_t& made)
    {
        made = 0;
        for (;;) {
            int role = -1;
            size_t start = 0;
            for (int l = 0; l < 2 && role < 0; ++l)
                for (size_t p = 0; p < lists[l].size(); ++p)
                    if (lists[l][p] >= 0 && (edges[l][p] == 0 || edges[l][p] == 1)) {
                        role = l;
                        start = p;
                        break;
                    }
            if (role < 0) return true;
            int cur = role;
            std::vector<int32_t> startPoints{lists[cur][start]};
            const int sm = marks[cur][start];
            if (sm >= 0 && crossings[static_cast<size_t>(sm)].kind == 4) {
                startPoints.push_back(crossings[static_cast<size_t>(sm)].vertexA);
                startPoints.push_back(crossings[static_cast<size_t>(sm)].vertexB);
            }
            edges[cur][start] = -1;
            std::vector<int32_t> face{lists[cur][start]};
            size_t pos = start;
            const size_t guard = lists[0].size() + lists[1].size() + 2;
            for (size_t step = 0;; ++step) {
                if (step > guard) return false;
                size_t nx = pos;
                NextPosition(lists[cur], pos, nx);
                pos = nx;
                const int32_t point = lists[cur][pos];
                if (std::find(startPoints.begin(), startPoints.end(), point) != startPoints.end()) break;
                face.push_back(point);
                if (edges[cur][pos] != 1) {
                    const int m = marks[cur][pos];
                    if (m < 0) return false;
                    const int other = 1 - cur;
                    size_t q = lists[other].size();
                    for (size_t k = 0; k < lists[other].size(); ++k)
                        if (lists[other][k] >= 0 && marks[other][k] == m) {
                            q = k;
                            break;
                        }
                    if (q == lists[other].size()) return false;
                    cur = other;
                    pos = q;
                    if (edges[cur][pos] != 1) return false;
                }
                edges[cur][pos] = -1;
            }
            if (face.size() >= 3) {
                if (!g.AppendFace(face)) return false;
                ++made;
            }
        }
    }
};

int FaceInFace(Global& g, const std::vector<int32_t>& j, const std::vector<int32_t>& k)
{
    size_t first = 0;
    while (first < j.size() && j[first] < 0) ++first;
    if (first >= j.size()) return 2;
    size_t nx = first;
    NextPosition(j, first, nx);
    const int32_t p = j[first], q = j[nx];
    for (int tries = 0; tries < 10; ++tries) {
        const double t = g.random.Next();
        const double x = (1 - t) * g.X(p) + t * g.X(q), y = (1 - t) * g.Y(p) + t * g.Y(q);
        const int r = PointInFace(g, k, x, y);
        if (r == 0) return 0;
        if (r == 1) return 1;
    }
    return 2;
}

void Orient(Global& g, std::vector<int32_t>& e, const double ref[3], bool with)
{
    double n[3];
    if (!FaceNormal(g, e, n)) return;
    const double d = n[0] * ref[0] + n[1] * ref[1] + n[2] * ref[2];
    if ((d < 0) == with) ReverseFace(e);
}

int NestLoops(Global& g, int32_t f0, const double ref[3])
{
    int32_t count = g.FaceCount() - f0;
    if (count <= 0) return 0;
    if (count == 1) {
        Orient(g, g.Face(f0 + 1), ref, true);
        return 1;
    }
    int32_t placed = f0;
    int depth = 0;
    for (int32_t pass = 0; pass < count + 1; ++pass) {
        for (int32_t j = placed + 1; j <= g.FaceCount();) {
            int contained = 0;
            int32_t container = 0;
            bool undecided = false;
            for (int32_t k = f0 + 1; k <= g.FaceCount() && contained <= depth; ++k) {
                if (k == j) continue;
                const int r = FaceInFace(g, g.Face(j), g.Face(k));
                if (r == 2) undecided = true;
                if (r == 1) {
                    ++contained;
                    container = k;
                }
            }
            if (undecided) return 2;
            if (contained == depth && depth == 0) {
                Orient(g, g.Face(j), ref, true);
                const std::vector<int32_t> moved = g.Face(j);
                g.faces.erase(g.faces.begin() + (j - 1));
                g.faces.insert(g.faces.begin() + placed, moved);
                ++placed;
                ++j;
                continue;
            }
            if (contained == depth && depth == 1 && container >= f0 + 1 && container <= placed) {
                std::vector<int32_t> hole = g.Face(j);
                Orient(g, hole, ref, false);
                std::vector<int32_t>& host = g.Face(container);
                const int32_t hostFirst = host[0];
                host.push_back(-hostFirst);
                host.insert(host.end(), hole.begin(), hole.end());
                host.push_back(-hole[0]);
                g.faces.erase(g.faces.begin() + (j - 1));
                g.entryCount += 2;
                continue;
            }
            ++j;
        }
        if (placed == g.FaceCount()) return 1;
        depth = 1 - depth;
    }
    return 3;
}

// 4 one face, 5 several, 0 none, -2 failure.
int PairBoolean(Global& g, int32_t faceA, int32_t faceB, const double ref[3])
{
    const int32_t points = g.pointCount;
    const int32_t f0 = g.FaceCount();
    const size_t entries = g.entryCount;
    std::vector<int32_t> A = g.Face(faceA), B = g.Face(faceB);
    // The projection: drop the axis of the normal's largest component.
    const double ax = std::fabs(ref[0]), ay = std::fabs(ref[1]), az = std::fabs(ref[2]);
    if (ax >= ay && ax >= az) {
        g.u = 1;
        g.v = 2;
    } else if (ay >= az) {
        g.u = 2;
        g.v = 0;
    } else {
        g.u = 0;
        g.v = 1;
    }
    if (g.operation == kBopDifference) ReverseFace(B);

    auto fail = [&]() {
        g.pointCount = points;
        while (g.FaceCount() > f0) g.DeleteFace(g.FaceCount());
        g.entryCount = entries;
        g.u = 0;
        g.v = 1;
        return -2;
    };

    Pair pair(g, A, B);
    pair.vmA.assign(A.size(), 0);
    pair.vmB.assign(B.size(), 0);
    pair.efA.assign(A.size(), 0);
    pair.efB.assign(B.size(), 0);
    pair.FindCrossings();
    if (g.failed) return fail();
    // The pair works in a fixed room: vertex marks and edge flags, the
    // contact records, two augmented lists with marks and sort areas, edge
    // marks and one loop's copy.
    const size_t nc = pair.crossings.size();
    const size_t need = 4 * 2 * (A.size() + B.size()) + 24 * nc + 8 * (A.size() + nc) + 4 * nc +
                        8 * (B.size() + nc) + 4 * nc + 4 * (A.size() + B.size() + 2 * nc) +
                        4 * (A.size() + B.size() + 2 * nc);
    if (need > kPairWorkBytes) return fail();
    if (!pair.Classify(A, pair.vmA, B, true) || !pair.Classify(B, pair.vmB, A, false)) return fail();
    for (int& m : pair.vmA)
        if (m >= 10) m -= 10;
    for (int& m : pair.vmB)
        if (m >= 10) m -= 10;

    std::vector<int32_t> lists[2];
    std::vector<int> marks[2];
    pair.Augment(A, pair.vmA, true, lists[0], marks[0]);
    pair.Augment(B, pair.vmB, false, lists[1], marks[1]);
    std::vector<int> edges[2] = {Pair::EdgeMarks(lists[0], marks[0]), Pair::EdgeMarks(lists[1], marks[1])};
    pair.Resolve(lists[0], marks[0], edges[0], lists[1], marks[1], edges[1], B, true);
    pair.Resolve(lists[1], marks[1], edges[1], lists[0], marks[0], edges[0], A, false);
    int32_t made = 0;
    if (!pair.Trace(lists, marks, edges, made)) return fail();
    const int nest = NestLoops(g, f0, ref);
    if (nest == 2 || nest == 3) return fail();
    g.u = 0;
    g.v = 1;
    const int32_t appended = g.FaceCount() - f0;
    if (appended == 0) return 0;
    return appended == 1 ? 4 : 5;
}

bool Load(Global& g, const PGON* inputs[2], int32_t numbers[2])
{
    size_t points = 0, loops = 0;
    for (int i = 0; i < 2; ++i) {
        loops += static_cast<size_t>(inputs[i]->count);
        for (int32_t l = 0; l < inputs[i]->count; ++l) points += static_cast<size_t>(inputs[i]->loops[l].count);
    }
    const size_t n = points + 2 * loops;
    try {
        for (auto& arr : g.c) arr.assign(6 * n + 1, 0.0);
    } catch (const std::bad_alloc&) {
        Report("Canot allocate memory for points");
        return false;
    }
    for (auto& arr : g.c) arr[0] = -1;
    g.pointCapacity = 6 * n + 1;
    g.entryCapacity = 6 * n;
    g.faceCapacity = 6 * loops + 12;
    for (int i = 0; i < 2; ++i) {
        numbers[i] = 0;
        const PGON* in = inputs[i];
        if (in->count <= 0 || in->loops[in->count - 1].count == 0) continue;
        std::vector<int32_t> entries;
        for (int32_t l = 0; l < in->count; ++l) {
            const PGONLOOP& loop = in->loops[l];
            if (loop.count == 0) continue;
            std::vector<int32_t> stored;
            for (int32_t k = 0; k < loop.count; ++k) {
                const POINT& p = l == 0 ? loop.points[k] : loop.points[loop.count - 1 - k];
                const int32_t id = g.AddPoint(p.x, p.y, p.z);
                if (!id) return false;
                stored.push_back(id);
            }
            if (l > 0 && !entries.empty()) entries.push_back(-entries[0]);
            entries.insert(entries.end(), stored.begin(), stored.end());
            if (l > 0) entries.push_back(-stored[0]);
        }
        if (entries.empty() || entries[0] < 0) continue;
        if (!g.AppendFace(entries)) return false;
        numbers[i] = g.FaceCount();
    }
    return true;
}

bool FaceToPgon(const Global& g, const std::vector<int32_t>& e, PGON& out)
{
    int markers = 0;
    for (int32_t entry : e) markers += entry < 0;
    if (markers % 2) return false;
    std::vector<std::vector<int32_t>> loops(1);
    bool inHole = false;
    for (int32_t entry : e) {
        if (entry < 0) {
            if (!inHole) loops.emplace_back();
            inHole = !inHole;
            continue;
        }
        loops.back().push_back(entry);
    }
    if (!out.AllocLoops(static_cast<int32_t>(loops.size()))) {
        Report("Error while allocating memory to loops of PGON");
        return false;
    }
    for (size_t l = 0; l < loops.size(); ++l) {
        std::vector<int32_t>& pts = loops[l];
        if (l > 0) std::reverse(pts.begin(), pts.end());
        if (!out.loops[l].AllocPoints(static_cast<int32_t>(pts.size()))) {
            Report("Error while allocating memory for POINTs while making geometry from face");
            return false;
        }
        for (size_t k = 0; k < pts.size(); ++k)
            out.loops[l].points[k] = POINT(g.Coord(0, pts[k]), g.Coord(1, pts[k]), g.Coord(2, pts[k]));
        out.loops[l].count = static_cast<int32_t>(pts.size());
    }
    out.count = static_cast<int32_t>(loops.size());
    return true;
}

}  // namespace

void RCbop_set_error_reporter(BopErrorReporter reporter) { gReporter = reporter; }

int RCbop_combine(const PGON* first, const PGON* second, int operation, int32_t& count, PGON*& results)
{
    count = 0;
    results = nullptr;
    if (!first || !second) return -1;
    Global g;
    g.operation = operation;
    const PGON* inputs[2] = {first, second};
    int32_t numbers[2] = {0, 0};
    if (!Load(g, inputs, numbers)) return -1;
    if (numbers[0] == 0) return 0;
    if (numbers[1] == 0) {
        results = new (std::nothrow) PGON[1];
        if (!results) {
            Report("Error while allocating space for result in getting RCbop_global data");
            return -1;
        }
        if (!results[0].AllocLoops(first->count) || !results[0].CopyFrom(*first)) {
            delete[] results;
            results = nullptr;
            return -1;
        }
        count = 1;
        return 0;
    }

    // The fold over the two faces.
    double ref[3];
    if (!FaceNormal(g, g.Face(numbers[0]), ref)) return -1;
    const int orient = FaceOrientation(g, g.Face(numbers[1]), ref);
    if (orient == 0 || orient == 3) return -1;
    if (orient == 2) ReverseFace(g.Face(numbers[1]));
    const int32_t f0 = g.FaceCount();
    // Copies in reverse order: the first face's copy is the last face.
    const std::vector<int32_t> secondCopy = g.Face(numbers[1]), firstCopy = g.Face(numbers[0]);
    if (!g.AppendFace(secondCopy) || !g.AppendFace(firstCopy)) return -1;
    g.random.state = 1;
    const int r = PairBoolean(g, g.FaceCount(), g.FaceCount() - 1, ref);
    if (r == -2) return 2;
    if (r == 0) return 0;
    // Drop the two inputs of the pair; the result faces follow them.
    g.DeleteFace(f0 + 2);
    g.DeleteFace(f0 + 1);
    const int32_t firstResult = f0 + 1, lastResult = g.FaceCount();
    const int32_t n = lastResult - firstResult + 1;
    if (n <= 0) return 0;
    results = new (std::nothrow) PGON[static_cast<size_t>(n)];
    if (!results) {
        Report("Error while allocating memory for result face_geom");
        return -1;
    }
    for (int32_t f = firstResult; f <= lastResult; ++f) {
        if (!FaceToPgon(g, g.Face(f), results[f - firstResult])) {
            delete[] results;
            results = nullptr;
            return -1;
        }
    }
    count = n;
    return 0;
}

bool face_to_geom(const FACE* face, PGON& out) { return FaceToPgon(face, out); }

bool geom_to_face(const PGON& geom, FACE& face)
{
    for (int32_t l = 0; l < geom.count; ++l) {
        const PGONLOOP& pl = geom.loops[l];
        if (pl.count < 1) continue;
        LOOP* loop = LoopFromPoints(pl.points, pl.count);
        if (!loop) return false;
        if (!face.AddLoop(loop)) {
            delete loop;
            return false;
        }
    }
    return true;
}

}  // namespace roofkernel
