#include "architecture/roofkernel/RoofPolygon.h"

#include "architecture/roofkernel/RoofWall.h"

#include <cmath>
#include <new>
#include <vector>

namespace roofkernel {

// --- POLYGON storage --------------------------------------------------------

void POLYGON::clear()
{
    wall = nullptr;
    face = nullptr;
    neighbours = nullptr;
    count = 0;
    vertices = nullptr;
    capacity = 0;
    open = nullptr;
}

bool POLYGON::allocate(int32_t n)
{
    release();
    if (n < 0) return false;
    const size_t sz = static_cast<size_t>(n > 0 ? n : 1);
    POINT* v = new (std::nothrow) POINT[sz];
    int32_t* o = new (std::nothrow) int32_t[sz];
    FACE** nb = new (std::nothrow) FACE*[sz];
    if (!v || !o || !nb) {
        delete[] v;
        delete[] o;
        delete[] nb;
        return false;
    }
    for (size_t i = 0; i < sz; ++i) {
        o[i] = 1;
        nb[i] = nullptr;
    }
    vertices = v;
    open = o;
    neighbours = nb;
    capacity = n;
    count = 0;
    return true;
}

bool POLYGON::reserve(int32_t n)
{
    if (capacity >= n) return true;
    POINT* v = new (std::nothrow) POINT[static_cast<size_t>(n)];
    int32_t* o = new (std::nothrow) int32_t[static_cast<size_t>(n)];
    FACE** nb = new (std::nothrow) FACE*[static_cast<size_t>(n)];
    if (!v || !o || !nb) {
        delete[] v;
        delete[] o;
        delete[] nb;
        return false;
    }
    for (int32_t i = 0; i < n; ++i) {
        o[i] = 1;
        nb[i] = nullptr;
    }
    for (int32_t i = 0; i < capacity; ++i) {
        v[i] = vertices[i];
        o[i] = open[i];
        nb[i] = neighbours[i];
    }
    delete[] vertices;
    delete[] open;
    delete[] neighbours;
    vertices = v;
    open = o;
    neighbours = nb;
    capacity = n;
    return true;
}

void POLYGON::release()
{
    delete[] vertices;
    delete[] open;
    delete[] neighbours;
    vertices = nullptr;
    open = nullptr;
    neighbours = nullptr;
    capacity = 0;
    count = 0;
}

void POLYGON::set_count(int32_t n)
{
    if (n >= 0 && n <= capacity) count = n;
}

void POLYGON::set_vertex(int32_t i, const POINT& p)
{
    if (i >= 0 && i < capacity) vertices[i] = p;
}

int POLYGON::set_open(int32_t i, int32_t value)
{
    if (i < 0 || i >= capacity) return 0;
    open[i] = value;
    return 1;
}

LINE POLYGON::edge_line(int32_t i) const { return LINE::Bare(vertex(i), next_vertex(i)); }
VECTOR POLYGON::edge_direction(int32_t i) const { return (next_vertex(i) - vertex(i)).Unit(); }
RAY POLYGON::edge_ray(int32_t i) const { return RAY(vertex(i), edge_direction(i)); }

int POLYGON::edge_parallel_to_ray(int32_t i, const RAY& ray) const
{
    const VECTOR d = edge_direction(i);
    if (d == kZeroVector) return 0;
    return ray.direction.Cross(d).Length() < kSolveTolerance ? 1 : 0;
}

int POLYGON::find_edges_on_segment(const LINE& segment, int32_t* indexes, int32_t& number, int32_t* directions,
                                   int32_t room) const
{
    if (!indexes || !directions) return 0;
    number = 0;
    for (int32_t i = 0; i < count && number < room; ++i) {
        const int id = segment_identity(edge_line(i), segment);
        if (id == 1 || id == 2) {
            indexes[number] = i;
            directions[number] = id == 1 ? 0 : 1;
            ++number;
        }
    }
    return number > 0 ? 1 : 0;
}

VECTOR POLYGON::normal() const
{
    VECTOR last = kZeroVector;
    for (int32_t i = 0; i + 1 < count; ++i) {
        if (vertex(i) == next_vertex(i)) continue;
        const VECTOR c = (next_vertex(i) - vertex(i)).Cross(next_vertex(i + 1) - vertex(i + 1)).Unit();
        last = c;
        if (!(c == kZeroVector) && !(c.z < -kTolerance)) return c;
    }
    return last;
}

bool POLYGON::insert_vertex(const POINT& p, int32_t i)
{
    if (i < 1 || i > count) return false;
    if (count == capacity && !reserve(capacity + 1)) return false;
    for (int32_t k = count; k > i; --k) {
        vertices[k] = vertices[k - 1];
        open[k] = open[k - 1];
        neighbours[k] = neighbours[k - 1];
    }
    vertices[i] = p;
    open[i] = open[i - 1];
    neighbours[i] = neighbours[i - 1];
    ++count;
    return true;
}

bool POLYGON::insert_vertex_after(const POINT& p, int32_t i)
{
    if (count == capacity && !reserve(capacity + 10)) return false;
    return insert_vertex(p, i + 1);
}

void POLYGON::split_edges_by_ray(const RAY& cut, const RAY& reference)
{
    for (int32_t i = 1; i < count; ++i) {
        if (edge_parallel_to_ray(i, reference)) continue;
        const LINEHIT hit = cut.IntersectLines(edge_ray(i));
        if (hit.found && point_on_segment(hit.point, edge_line(i)) == 1) insert_vertex_after(hit.point, i);
    }
}

void POLYGON::remove_vertex(int32_t i)
{
    if (i < 0 || i >= count) return;
    for (int32_t k = i; k + 1 < count; ++k) {
        vertices[k] = vertices[k + 1];
        neighbours[k] = neighbours[k + 1];
        open[k] = open[k + 1];
    }
    --count;
}

void POLYGON::remove_reversals()
{
    std::vector<int32_t> marks;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t a = i + 1 < count ? i + 1 : 0;
        if (edge_direction(i) * edge_direction(a) == -1.0) marks.push_back(a);
    }
    std::vector<int32_t> sorted = marks;
    for (size_t x = 0; x < sorted.size(); ++x)
        for (size_t y = x + 1; y < sorted.size(); ++y)
            if (sorted[y] < sorted[x]) std::swap(sorted[x], sorted[y]);
    for (size_t k = 0; k < sorted.size(); ++k) {
        const int32_t a = sorted[k];
        if (a < 0 || a >= count || count <= 3) break;
        set_open(a > 0 ? a - 1 : count - 1, 1);
        for (int32_t j = a; j + 1 < count; ++j) {
            vertices[j] = vertices[j + 1];
            neighbours[j] = neighbours[j + 1];
            open[j] = 1;
        }
        open[count - 1] = 1;
        --count;
        for (size_t r = k + 1; r < sorted.size(); ++r) --sorted[r];
    }
}

bool copy_polygon(const POLYGON& source, POLYGON& target)
{
    if (target.capacity < source.count) return false;
    for (int32_t i = 0; i < source.count; ++i) {
        target.vertices[i] = source.vertices[i];
        target.neighbours[i] = source.neighbours[i];
        target.open[i] = source.open[i];
    }
    target.count = source.count;
    target.upper = source.upper;
    target.wall = source.wall;
    target.face = source.face;
    return true;
}

RAY* new_ray_array(int32_t n) { return new (std::nothrow) RAY[static_cast<size_t>(n > 0 ? n : 1)]; }

void free_ray_array(RAY*& rays)
{
    delete[] rays;
    rays = nullptr;
}

// --- small geometric tests --------------------------------------------------

int segment_identity(const LINE& a, const LINE& b)
{
    if ((a.start - b.end).Length() < kSolveTolerance && (a.end - b.start).Length() < kSolveTolerance) return 2;
    if ((a.start - b.start).Length() < kSolveTolerance && (a.end - b.end).Length() < kSolveTolerance) return 1;
    return 0;
}

int point_on_segment(const POINT& p, const LINE& segment)
{
    const double ds = (p - segment.start).Length(), de = (p - segment.end).Length();
    if (ds < kTolerance || de < kTolerance) return 2;
    const double len = segment.Length();
    if (ds > len + kTolerance || de > len + kTolerance) return 0;
    return 1;
}

int side_sign(double value) { return value > kSolveTolerance ? 1 : -1; }

bool ray_passes_through(const RAY& ray, const POINT& p)
{
    return (p - ray.point).Cross(ray.direction).Length() < kSolveTolerance;
}

POINT project_onto_ray(const POINT& p, const RAY& ray) { return ray.ProjectPoint(p); }

int32_t ring_step(int flag, int32_t i, int32_t n)
{
    if (flag) return i == 0 ? n - 1 : i - 1;
    return i >= n - 1 ? 0 : i + 1;
}

int32_t ring_step_back(int flag, int32_t i, int32_t n) { return ring_step(!flag, i, n); }

double edge_parameter(int flag, const POLYGON* polygon, int32_t i, const POINT& point)
{
    if (!polygon) return -1;
    const POINT a = polygon->vertex(i), b = polygon->next_vertex(i);
    const VECTOR e = b - a;
    return flag ? e * (point - a) : e * (b - point);
}

// --- shared-edge bookkeeping ------------------------------------------------

POLYGON* find_polygon_of_face(POLYGON** set, int32_t n, const FACE* face)
{
    if (!set || !face) return nullptr;
    for (int32_t i = 0; i < n && set[i]; ++i)
        if (set[i]->face == face) return set[i];
    return nullptr;
}

int32_t index_of_face(POLYGON** set, int32_t n, const FACE* face)
{
    if (!set || !face) return -1;
    for (int32_t i = 0; i < n && set[i]; ++i)
        if (set[i]->face == face) return i;
    return -1;
}

int face_in_list(const FACE* face, FACE* const* list, int32_t count)
{
    if (!face || !list) return 0;
    for (int32_t i = 0; i < count && list[i]; ++i)
        if (list[i] == face) return 1;
    return 0;
}

int int_in_list(int32_t value, const int32_t* list, int32_t count)
{
    if (!list) return 0;
    for (int32_t i = 0; i < count; ++i)
        if (list[i] == value) return 1;
    return 0;
}

void replace_neighbour(POLYGON** set, int32_t n, const FACE* oldFace, FACE* newFace)
{
    if (!set || !oldFace || !newFace) return;
    for (int32_t i = 0; i < n && set[i]; ++i)
        for (int32_t k = 0; k < set[i]->count; ++k)
            if (set[i]->neighbours[k] == oldFace) set[i]->neighbours[k] = newFace;
}

int32_t ray_of_neighbour(const RAY* rays, int32_t count, const FACE* face)
{
    if (!rays) return -1;
    for (int32_t i = 0; i < count; ++i)
        if (rays[i].otherFace == face) return i;
    return -1;
}

void keep_rays_to_known_faces(POLYGON** set, int32_t n, RAY* rays, int32_t& count)
{
    if (!set || !rays) return;
    for (int32_t i = 0; i < n; ++i)
        if (!set[i]) return;
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i)
        if (find_polygon_of_face(set, n, rays[i].otherFace)) rays[kept++] = rays[i];
    count = kept;
}

int match_shared_edges(POLYGON** set, int32_t n)
{
    if (!set || n <= 0) return -1;
    std::vector<int32_t> indexes, directions;
    const size_t room = static_cast<size_t>(n) * 5;
    try {
        indexes.resize(room);
        directions.resize(room);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    for (int32_t p = 0; p < n; ++p) {
        POLYGON* P = set[p];
        if (!P) return -1;
        for (int32_t j = 0; j < P->count; ++j) {
            if (!P->open[j]) continue;
            if (P->upper == 0 && j == 0) {
                P->open[j] = 0;
                continue;
            }
            FACE* nb = P->neighbours[j];
            if (!P->face || !nb) return -1;
            POLYGON* Q = find_polygon_of_face(set, n, nb);
            if (!Q) return -1;
            int32_t number = 0;
            Q->find_edges_on_segment(P->edge_line(j), indexes.data(), number, directions.data(),
                                     static_cast<int32_t>(room));
            for (int32_t k = 0; k < number; ++k) {
                if (directions[static_cast<size_t>(k)] != 1) continue;
                const int32_t q = indexes[static_cast<size_t>(k)];
                P->open[j] = 0;
                Q->open[q] = 0;
                if (Q->neighbours[q] != P->face) {
                    P->neighbours[j] = Q->face;
                    Q->neighbours[q] = P->face;
                }
                break;
            }
        }
    }
    return 0;
}

void list_complete_faces(POLYGON** set, int32_t n, FACE** complete, int32_t& m)
{
    if (!set || !complete || n <= 0) return;
    m = 0;
    for (int32_t i = 0; i < n && set[i]; ++i) {
        bool anyOpen = false;
        for (int32_t k = 0; k < set[i]->count; ++k)
            if (set[i]->open[k] == 1) anyOpen = true;
        if (!anyOpen) complete[m++] = set[i]->face;
    }
}

// --- face outline from rays -------------------------------------------------

namespace {

int ray_leaves_eave(int32_t i0, int32_t i1, const RAY* rays, const RAY& eave, const POINT& e, const POINT& d,
                    int32_t startRay, int32_t endRay)
{
    (void)i0;
    if (!rays || i1 < 0) return 0;
    if (i1 == startRay || i1 == endRay) return 1;
    const LINEHIT hit = rays[i1].IntersectLines(eave);
    if (!hit.found) return 1;
    const double len = (e - d).Length();
    if ((hit.point - e).Length() <= len + kSolveTolerance && (hit.point - d).Length() <= len + kSolveTolerance)
        return 0;
    return 1;
}

bool append_vertex(POLYGON& polygon, const POINT& q, FACE* neighbour)
{
    if (polygon.count > 0 && polygon.vertices[polygon.count - 1] == q) {
        polygon.neighbours[polygon.count - 1] = neighbour;
        return true;
    }
    if (polygon.count >= polygon.capacity) return false;
    polygon.vertices[polygon.count] = q;
    polygon.neighbours[polygon.count] = neighbour;
    polygon.open[polygon.count] = 1;
    ++polygon.count;
    return true;
}

void close_along_end_ray(const POINT& p, const POINT& d, const std::vector<int32_t>& visited, int32_t endRay,
                         const RAY* rays, int32_t n, POLYGON& polygon)
{
    const double len = (p - d).Length();
    struct Hit {
        double dist;
        POINT point;
    };
    std::vector<Hit> hits;
    for (int32_t g = 0; g < n; ++g) {
        bool seen = false;
        for (int32_t v : visited)
            if (v == g) seen = true;
        if (seen || g == endRay) continue;
        const LINEHIT hit = rays[endRay].IntersectLines(rays[g]);
        if (!hit.found) continue;
        const double dp = (hit.point - p).Length(), dd = (hit.point - d).Length();
        if (dp > kSolveTolerance && dd > kSolveTolerance && dp < len - kSolveTolerance && dd < len - kSolveTolerance)
            hits.push_back({dp, hit.point});
    }
    for (size_t a = 0; a < hits.size(); ++a)
        for (size_t b = a + 1; b < hits.size(); ++b)
            if (hits[b].dist < hits[a].dist) std::swap(hits[a], hits[b]);
    for (const Hit& h : hits) {
        if (polygon.count > 0 && polygon.vertices[polygon.count - 1] == h.point) continue;
        if (polygon.count >= polygon.capacity) break;
        append_vertex(polygon, h.point, rays[endRay].otherFace);
    }
}

// Steps from the wall back around the ring (by its previous walls) to the
// wall that owns the face; a large number when it is not reached.
int32_t ring_distance_back(const WALL* from, const FACE* face)
{
    const WALL* target = face ? face->owner : nullptr;
    if (!from || !target) return 1 << 20;
    // The vertical bands under the eaves come after every roof face.
    const int32_t band = face->tag1 == 0 ? 1 << 18 : 0;
    const WALL* w = from;
    for (int32_t steps = 0; steps < 1 << 16 && w; ++steps) {
        if (w == target && steps > 0) return band + steps;
        w = w->prev;
        if (w == from) break;
    }
    return 1 << 20;
}

}  // namespace

int face_from_rays(const RAY& eave, const RAY* rays, int32_t n, int32_t startRay, int32_t endRay,
                   const VECTOR& normal, POLYGON& polygon)
{
    if (!rays || startRay < 0 || endRay < 0 || startRay >= n || endRay >= n) return 0;
    if (!polygon.allocate(2 * n + 1)) return 0;
    const LINEHIT dh = eave.IntersectLines(rays[endRay]);
    const LINEHIT eh = eave.IntersectLines(rays[startRay]);
    // Without both eave corners there is no outline to trace.
    if (!dh.found || !eh.found) return 0;
    const POINT d = dh.point, e = eh.point;
    append_vertex(polygon, d, eave.otherFace);
    if (polygon.count >= polygon.capacity) return 0;
    polygon.vertices[polygon.count] = e;
    polygon.neighbours[polygon.count] = rays[startRay].otherFace;
    polygon.open[polygon.count] = 1;
    ++polygon.count;

    std::vector<int32_t> visited;
    visited.push_back(startRay);
    VECTOR b = eave.direction;
    int32_t c = startRay;
    int32_t previous = -1;
    POINT p = e;
    // Every step visits a new ray or ends; bound the walk all the same.
    int32_t guard = 4 * n + 8;
    while (c != endRay) {
        if (--guard < 0) return 0;
        int32_t chosen = -1;
        POINT q;
        double best = 0;
        double bestTie = 0;
        int32_t bestOrder = 0;
        for (int32_t g = 0; g < n; ++g) {
            bool seen = false;
            for (int32_t v : visited)
                if (v == g) seen = true;
            if (seen) continue;
            if (g != endRay && rays[g].Coincides(rays[endRay])) {
                if (g == startRay) return 0;
                continue;
            }
            const LINEHIT x = rays[c].IntersectLines(rays[g]);
            if (!x.found) continue;
            const VECTOR k = x.point - p;
            const double dist = k.Length();
            if (side_sign(b.Cross(k) * normal) != 1 || dist < kSolveTolerance) continue;
            const double tie = (k * rays[g].direction) * side_sign(rays[g].direction.Cross(k) * normal);
            const int32_t order = ring_distance_back(eave.wall, rays[g].otherFace);
            bool take = chosen < 0 || dist < best - kSolveTolerance;
            if (!take && std::fabs(dist - best) <= kSolveTolerance) {
                // Where several faces meet at one point, they lie around it
                // in the order of their walls around the outline: the face
                // that borders this one next is the one whose wall comes
                // first going back around the ring.
                take = order < bestOrder || (order == bestOrder && tie > bestTie);
            }
            if (take) {
                chosen = g;
                q = x.point;
                best = dist;
                bestTie = tie;
                bestOrder = order;
            }
        }
        if (chosen < 0) return 0;
        const int32_t h = chosen;
        if (ray_leaves_eave(c, h, rays, eave, e, d, startRay, endRay) == 1) {
            b = q - p;
        } else if (ray_leaves_eave(previous, c, rays, eave, e, d, startRay, endRay) == 1) {
            visited.push_back(h);
            if (polygon.count < polygon.capacity && !(polygon.vertices[polygon.count - 1] == q))
                append_vertex(polygon, q, rays[c].otherFace);
            continue;
        } else {
            b = p - q;
        }
        if (polygon.count > 0 && polygon.vertices[polygon.count - 1] == q) {
            polygon.neighbours[polygon.count - 1] = rays[h].otherFace;
        } else {
            if (polygon.count >= polygon.capacity) return 0;
            append_vertex(polygon, q, rays[h].otherFace);
        }
        previous = c;
        p = q;
        c = h;
        visited.clear();
        visited.push_back(h);
        visited.push_back(previous);
    }
    close_along_end_ray(p, d, visited, endRay, rays, n, polygon);
    return 1;
}

FACE* face_of_polygon(const POLYGON& polygon, bool withPlane)
{
    if (polygon.count < 1) return nullptr;
    LOOP* loop = LoopFromPoints(polygon.vertices, polygon.count);
    if (!loop) return nullptr;
    SURFACE* surface = nullptr;
    if (withPlane) {
        surface = new (std::nothrow) PLANE(polygon.vertex(0), polygon.normal());
        if (!surface) {
            delete loop;
            return nullptr;
        }
    }
    FACE* f = new (std::nothrow) FACE(nullptr, surface);
    if (!f) {
        delete loop;
        delete surface;
        return nullptr;
    }
    if (!f->AddLoop(loop)) {
        delete loop;
        delete f;
        return nullptr;
    }
    return f;
}

}  // namespace roofkernel
