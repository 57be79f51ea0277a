// Merging of coplanar faces and the repair passes of the face solve: a face
// whose outline is still open is rebuilt at one edge from the rays that bound
// it, and neighbouring faces that disagree about their shared run are settled
// by the order values of their walls.
#include "architecture/roofkernel/RoofBoolean.h"
#include "architecture/roofkernel/RoofHouse.h"
#include "architecture/roofkernel/RoofSolve.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace roofkernel {

namespace {

bool Coplanar(const POLYGON& a, const POLYGON& b)
{
    if (a.count < 1 || b.count < 1) return false;
    const VECTOR na = a.normal();
    return na == b.normal() && NearlyEqual((a.vertex(0) - b.vertex(0)) * na, 0);
}

bool ParallelDirections(const VECTOR& a, const VECTOR& b) { return a.Cross(b) == kZeroVector; }

FACE* polygon_to_face(const POLYGON& p)
{
    FACE* f = face_of_polygon(p, false);
    if (f) f->tag1 = 1;
    return f;
}

// Replaces the polygon at the index by a new one that takes its wall and face.
void replace_polygon(POLYGON** set, int32_t index, POLYGON* fresh)
{
    POLYGON* old = set[index];
    fresh->wall = old->wall;
    fresh->face = old->face;
    set[index] = fresh;
    delete old;
}

void refresh_all(HOUSE* house, POLYGON** set, int32_t n, RAY* rays, int32_t& rc, FACE** complete, int32_t m)
{
    for (int32_t i = 0; i < n; ++i) refresh_face_rays(house, set[i], rays, rc, complete, m, n);
}

// The common refresh after a polygon was replaced.
void common_refresh(HOUSE* house, POLYGON** set, int32_t& n, int32_t index, RAY* rays, int32_t& rc,
                    FACE** complete, int32_t& m)
{
    if (index >= 0 && index < n && set[index]) {
        set[index]->remove_reversals();
        merge_coplanar_faces(index, set, n, complete, m);
    }
    match_shared_edges(set, n);
    list_complete_faces(set, n, complete, m);
    refresh_all(house, set, n, rays, rc, complete, m);
    match_shared_edges(set, n);
    list_complete_faces(set, n, complete, m);
}

bool copy_matching_run(const POLYGON& x, int32_t& cur, int32_t stop, int32_t& copied, const LOOP* loop, POLYGON& c)
{
    const EDGE* edge = loop->GetEdge(cur);
    if (!edge) return false;
    const POINT s = edge->Start(), e = edge->End();
    int32_t t = -1;
    for (int32_t k = 0; k < x.count; ++k)
        if (x.vertex(k) == s && x.next_vertex(k) == e) {
            t = k;
            break;
        }
    if (t < 0) return false;
    do {
        const EDGE* le = loop->GetEdge(cur);
        if (!le || !(le->Start() == x.vertex(t) && le->End() == x.next_vertex(t))) break;
        c.vertices[cur] = x.vertex(t);
        c.neighbours[cur] = x.neighbours[t];
        c.open[cur] = 1;
        cur = cur + 1 >= c.count ? 0 : cur + 1;
        t = t + 1 >= x.count ? 0 : t + 1;
        ++copied;
    } while (cur != stop);
    return true;
}

int copy_union_boundary(const POLYGON& a, const POLYGON& b, const FACE& face, POLYGON& c)
{
    const LOOP* loop = face.GetLoop(0);
    if (!loop || a.count < 1) return 0;
    int32_t k = -1;
    for (int32_t e = 0; e < loop->GetEdgeCount() && e < c.count; ++e) {
        const EDGE* edge = loop->GetEdge(e);
        if (edge->Start() == a.vertex(0) && edge->End() == a.next_vertex(0)) {
            k = e;
            break;
        }
    }
    if (k < 0) return 0;
    int32_t cur = k, copied = 0;
    if (!copy_matching_run(a, cur, k, copied, loop, c)) return 0;
    if (!copy_matching_run(b, cur, k, copied, loop, c)) return 0;
    if (!copy_matching_run(a, cur, k, copied, loop, c)) return 0;
    return cur == k ? 1 : 0;
}

// 1 when the union is one region and its boundary was transferred to c.
int union_polygons(const POLYGON& a, const POLYGON& b, std::unique_ptr<POLYGON>& c)
{
    std::unique_ptr<FACE> fa(polygon_to_face(a)), fb(polygon_to_face(b));
    if (!fa || !fb) return 0;
    PGON ga, gb;
    if (!face_to_geom(fa.get(), ga) || !face_to_geom(fb.get(), gb)) return 0;
    int32_t count = 0;
    PGON* results = nullptr;
    RCbop_combine(&ga, &gb, kBopUnion, count, results);
    std::unique_ptr<PGON[]> owned(results);
    if (count != 1) return 0;
    std::unique_ptr<FACE> joined(new (std::nothrow) FACE());
    if (!joined || !geom_to_face(results[0], *joined)) return 0;
    int32_t edges = 0;
    for (int32_t l = 0; l < joined->GetLoopCount(); ++l) edges += joined->GetLoop(l)->GetEdgeCount();
    c.reset(new (std::nothrow) POLYGON());
    if (!c || edges > a.count + b.count || !c->allocate(a.count + b.count)) return 0;
    c->wall = a.wall;
    c->face = a.face;
    c->upper = a.upper;
    c->count = edges;
    return copy_union_boundary(a, b, *joined, *c);
}

double score(const VECTOR& d, const VECTOR& dir, const VECTOR& n)
{
    return (d * dir) * side_sign(dir.Cross(d) * n);
}

bool not_below(const POLYGON& a, const POLYGON& b)
{
    double low = 1e10;
    for (int32_t k = 0; k < a.count; ++k)
        if (a.vertex(k).z < low - kSolveTolerance) low = a.vertex(k).z;
    for (int32_t k = 0; k < b.count; ++k)
        if (b.vertex(k).z < low - kSolveTolerance) return false;
    return true;
}

void splice_polygon(const POLYGON& a, const POLYGON& b, int32_t i, POLYGON& out)
{
    out.upper = a.upper;
    out.count = 0;
    auto put = [&](const POINT& p, FACE* nb, const int32_t* open) {
        if (out.count >= out.capacity) return;
        out.vertices[out.count] = p;
        out.neighbours[out.count] = nb;
        if (open) out.open[out.count] = *open;
        ++out.count;
    };
    for (int32_t k = 0; k < i; ++k) put(a.vertex(k), a.neighbours[k], &a.open[k]);
    for (int32_t k = 1; k < b.count; ++k) put(b.vertex(k), b.neighbours[k], nullptr);
    for (int32_t k = i + 1; k < a.count; ++k) put(a.vertex(k), a.neighbours[k], &a.open[k]);
    int32_t t = 1;
    for (int32_t k = 1; k < out.count; ++k)
        if (out.neighbours[k] == out.neighbours[0]) ++t;
    for (int32_t s = t; s < out.count; ++s) {
        for (int32_t u = s + 1; u < out.count; ++u) {
            if (!(out.vertex(s) == out.vertex(u))) continue;
            const int32_t shift = u - s;
            for (int32_t k = s; k + shift < out.count; ++k) {
                out.vertices[k] = out.vertices[k + shift];
                out.neighbours[k] = out.neighbours[k + shift];
                out.open[k] = out.open[k + shift];
            }
            out.count -= shift;
            return;
        }
    }
}

int order_collinear_runs(POLYGON& p)
{
    if (p.count <= 3) return 1;
    auto v = [&](int32_t k) { return p.vertices[k % p.count]; };
    int32_t pos = 0;
    while (pos < p.count - 2) {
        const int32_t r = pos + 3 == p.count ? 0 : pos + 3;
        const bool starts = !(v(pos + 1) == v(pos)) &&
                            (v(pos + 1) - v(pos)).Cross(v(pos + 2) - v(pos + 1)) == kZeroVector &&
                            (v(pos + 2) - v(pos + 1)).Cross(p.vertices[r] - v(pos + 2)) == kZeroVector;
        if (!starts) {
            ++pos;
            continue;
        }
        std::vector<int32_t> run{pos, pos + 1, pos + 2, r};
        const VECTOR dir = v(pos + 1) - v(pos);
        int32_t q = pos + 3;
        while (q < p.count) {
            const int32_t after = q + 1 >= p.count ? 0 : q + 1;
            if (!(dir.Cross(p.vertices[after] - v(pos)) == kZeroVector)) break;
            if (after == run.front()) break;
            run.push_back(after);
            ++q;
        }
        const POINT origin = p.vertices[run.front()];
        for (size_t end = run.size() - 1; end > 1; --end) {
            for (size_t k = 1; k + 1 < end; ++k) {
                POINT& x = p.vertices[run[k]];
                POINT& y = p.vertices[run[k + 1]];
                if ((x - origin).Length() > (y - origin).Length()) std::swap(x, y);
            }
        }
        pos = q > pos ? q : pos + 1;
    }
    return 1;
}

}  // namespace

// --- merging of coplanar faces ----------------------------------------------

int insert_tjunctions(POLYGON* a, POLYGON* b)
{
    if (!a || !b) return 0;
    for (int32_t i = 0; i < a->count; ++i) {
        for (int32_t j = 0; j < b->count; ++j) {
            if (!a->edge_ray(i).Coincides(b->edge_ray(j))) continue;
            const POINT sa = a->vertex(i), ea = a->next_vertex(i);
            const POINT sb = b->vertex(j), eb = b->next_vertex(j);
            const double lenA = (ea - sa).Length(), lenB = (eb - sb).Length();
            auto within = [](const POINT& p, const POINT& s, const POINT& e, double len) {
                return (p - s).Length() < len - kTolerance && (p - e).Length() < len - kTolerance;
            };
            const bool sbInA = within(sb, sa, ea, lenA), ebInA = within(eb, sa, ea, lenA);
            const bool saInB = within(sa, sb, eb, lenB), eaInB = within(ea, sb, eb, lenB);
            if (sbInA) a->insert_vertex(sb, i + 1);
            if (ebInA) a->insert_vertex(eb, i + 1);
            if (saInB) b->insert_vertex(sa, j + 1);
            if (eaInB) b->insert_vertex(ea, j + 1);
        }
    }
    return 1;
}

int merge_coplanar_faces(int32_t index, POLYGON** set, int32_t& n, FACE** complete, int32_t m)
{
    if (!set || !complete || index < 0 || index >= n || !set[index]) return 0;
    for (int32_t i = 0; i < n; ++i) {
        POLYGON* a = set[index];
        POLYGON* b = set[i];
        if (!b) return 0;
        if (b == a || face_in_list(b->face, complete, m) || b->wall == a->wall || b->face == a->face) continue;
        if (a->upper != 1 || b->upper != 1 || !Coplanar(*a, *b)) continue;
        insert_tjunctions(a, b);
        std::unique_ptr<POLYGON> c;
        if (union_polygons(*a, *b, c) != 1) continue;
        replace_neighbour(set, n, b->face, a->face);
        delete a;
        set[index] = c.release();
        for (int32_t k = i; k + 1 < n; ++k) set[k] = set[k + 1];
        set[n - 1] = nullptr;
        --n;
        delete b;
        if (i < index) --index;
    }
    return 1;
}

// --- rebuild of a face at one edge ------------------------------------------

int rebuild_polygon_at_edge(const POLYGON& p, const RAY* rays, int32_t count, int32_t i, POLYGON& out)
{
    if (!rays || p.count < 3 || i < 0 || i >= p.count) return 0;
    const VECTOR n = p.normal();
    const POINT a = p.vertex(i), b = p.next_vertex(i);
    if (!out.allocate(p.count + 2 * count + 1)) return 0;
    const VECTOR d = (a - b).Unit();
    RAY base(a, d);
    base.wall = p.wall;
    base.face = p.face;
    base.otherFace = p.neighbours[i];
    for (int32_t k = 0; k < count; ++k) {
        if (rays[k].Coincides(base)) {
            copy_polygon(p, out);
            out.neighbours[i] = rays[k].otherFace;
            return 2;
        }
    }
    int32_t startRay = -1, endRay = -1;
    double best = 0;
    for (int32_t k = 0; k < count; ++k) {
        if (!ray_passes_through(rays[k], a)) continue;
        const double sc = score(d, rays[k].direction, n);
        if (startRay < 0 || sc > best + kSolveTolerance) {
            startRay = k;
            best = sc;
        }
    }
    if (startRay < 0) return 0;
    // The neighbouring edges are taken around the ring.
    const int32_t before = i == 0 ? p.count - 1 : i - 1;
    const int32_t after = i + 1 >= p.count ? 0 : i + 1;
    if (ParallelDirections(rays[startRay].direction, p.vertex(i) - p.vertex(before))) {
        startRay = ray_of_neighbour(rays, count, p.neighbours[before]);
        if (startRay < 0) return 3;
    }
    for (int32_t k = 0; k < count; ++k) {
        if (!ray_passes_through(rays[k], b)) continue;
        const double sc = score(d, rays[k].direction, n);
        if (endRay < 0 || sc < best - kSolveTolerance) {
            endRay = k;
            best = sc;
        }
    }
    if (endRay < 0) return 0;
    if (ParallelDirections(rays[endRay].direction, p.next_vertex(after) - p.vertex(after))) {
        endRay = ray_of_neighbour(rays, count, p.neighbours[after]);
        if (endRay < 0) return 3;
    }
    POLYGON w;
    if (face_from_rays(base, rays, count, startRay, endRay, n, w) != 1) return 0;
    if (!not_below(p, w)) return 0;
    splice_polygon(p, w, i, out);
    out.wall = p.wall;
    out.face = p.face;
    order_collinear_runs(out);
    return 1;
}

// --- repair and order-level adjustment --------------------------------------

int overlaps_in_plan(int32_t index, POLYGON** set, int32_t n)
{
    if (!set || index < 0 || index >= n || !set[index]) return 0;
    auto flat = [](const POLYGON& p, PGON& out) {
        POLYGON copy;
        if (!copy.allocate(p.count)) return false;
        copy_polygon(p, copy);
        for (int32_t k = 0; k < copy.count; ++k) copy.vertices[k].z = 0;
        std::unique_ptr<FACE> f(polygon_to_face(copy));
        return f && face_to_geom(f.get(), out);
    };
    PGON first;
    if (!flat(*set[index], first)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!set[i]) return 0;
        if (i == index) continue;
        PGON other;
        if (!flat(*set[i], other)) continue;
        int32_t count = 0;
        PGON* results = nullptr;
        RCbop_combine(&first, &other, kBopIntersection, count, results);
        delete[] results;
        if (count >= 1) return 1;
    }
    return 0;
}

namespace {

int open_edge_to_complete_face(POLYGON** set, int32_t n, int32_t index, FACE** complete, int32_t m, int32_t& edge)
{
    const POLYGON* p = set[index];
    if (!p) return 0;
    for (int32_t c = 0; c < m; ++c) {
        const POLYGON* r = find_polygon_of_face(set, n, complete[c]);
        if (!r) return 0;
        if (r == p) continue;
        for (int32_t j = 2; j < p->count - 1; ++j) {
            if (!p->open[j]) continue;
            if (!p->neighbours[j]) return 0;
            if (p->neighbours[j] == r->face) {
                edge = j;
                return 1;
            }
        }
    }
    return 0;
}

int pick_face_to_repair(POLYGON** set, int32_t n, FACE** complete, int32_t m, FACE* const* givenUp, int32_t given,
                        HOUSE* house, int32_t& index, int32_t& edge)
{
    int32_t levels = 0;
    for (LISTNODE* wn = house->walls.head; wn; wn = wn->next)
        levels = std::max(levels, static_cast<WALL*>(wn->item)->GetSlopeCount());
    levels += 2;
    std::unique_ptr<RAY[]> rays(new (std::nothrow) RAY[static_cast<size_t>(n > 0 ? n : 1)]);
    if (!rays) return 0;
    for (int32_t s = 0; s < levels; ++s) {
        for (int32_t i = 0; i < n; ++i) {
            POLYGON* p = set[i];
            if (!p || !p->wall || p->face != p->wall->segment_face(s)) continue;
            if (face_in_list(p->face, complete, m) || face_in_list(p->face, givenUp, given)) continue;
            int32_t e = 0;
            if (!open_edge_to_complete_face(set, n, i, complete, m, e)) continue;
            int32_t rc = 0, sr = 0, er = 0, extra = 0;
            POINT p1, p2;
            FACE *f1 = nullptr, *f2 = nullptr;
            const int d = p->wall->segment_rays(p->face, rays.get(), rc, sr, er, extra, p1, f1, p2, f2, n);
            if (d == 1) {
                index = i;
                edge = e;
                return 1;
            }
            if (d != 0) continue;
            filter_rays(set, n, 1, rays.get(), rc, complete, m);
            const RAY er2 = p->edge_ray(e);
            bool onEdge = false;
            for (int32_t k = 0; k < rc && !onEdge; ++k) onEdge = rays[k].Coincides(er2);
            if (!onEdge) {
                index = i;
                edge = e;
                return 1;
            }
        }
    }
    return 0;
}

int adjust_shared_run(HOUSE* house, POLYGON** set, int32_t& n, int32_t index, FACE** complete, int32_t& m)
{
    POLYGON* p = set[index];
    if (!p || !p->wall || face_in_list(p->face, complete, m) || !p->wall->prev || p->count < 1) return 0;
    FACE* f = p->neighbours[p->count - 1];
    if (!f) return 0;
    int32_t rp = 0;
    for (int32_t k = p->count - 1; k >= 0 && p->neighbours[k] == f; --k) ++rp;
    POLYGON* q = find_polygon_of_face(set, n, f);
    if (!q || !q->wall) return 0;
    int32_t e = -1;
    for (int32_t k = 0; k < q->count; ++k)
        if (q->neighbours[k] == p->face) {
            e = k;
            break;
        }
    if (e < 0) return 0;
    int32_t rq = 0;
    for (int32_t k = e; k < q->count && q->neighbours[k] == p->face; ++k) ++rq;
    if (rp == rq) return 0;
    const int32_t g = std::min(rp, rq);
    POLYGON* target = nullptr;
    int32_t edge = 0;
    if (q->wall->levelKey < p->wall->levelKey || (q->wall->levelKey == p->wall->levelKey && rp < rq)) {
        target = p;
        edge = p->count - g - 1;
    } else {
        if (face_in_list(q->face, complete, m)) return 0;
        target = q;
        edge = e + g;
    }
    if (edge < 0 || edge >= target->count) return 0;
    const int32_t targetIndex = index_of_face(set, n, target->face);
    if (targetIndex < 0) return 0;
    std::unique_ptr<RAY[]> rays(new (std::nothrow) RAY[static_cast<size_t>(n > 0 ? n : 1)]);
    if (!rays) return 0;
    int32_t rc = 0, sr = 0, er = 0, extra = 0;
    POINT p1, p2;
    FACE *f1 = nullptr, *f2 = nullptr;
    if (target->wall->segment_rays(target->face, rays.get(), rc, sr, er, extra, p1, f1, p2, f2, n) != 0) return 0;
    filter_rays(set, n, 0, rays.get(), rc, complete, m);
    if (rc == 0) return 0;
    keep_rays_to_known_faces(set, n, rays.get(), rc);
    if (rc == 0) return 0;
    filter_rays_by_neighbour(set, n, target->neighbours[edge], target, edge, rays.get(), rc);
    std::unique_ptr<POLYGON> fresh(new (std::nothrow) POLYGON());
    if (!fresh) return 0;
    const int r = rebuild_polygon_at_edge(*target, rays.get(), rc, edge, *fresh);
    if (r != 1 && r != 2) return 0;
    POLYGON* old = set[targetIndex];
    fresh->wall = old->wall;
    fresh->face = old->face;
    set[targetIndex] = fresh.get();
    if (overlaps_in_plan(targetIndex, set, n)) {
        set[targetIndex] = old;
        return 0;
    }
    fresh.release();
    delete old;
    int32_t count = 0;
    common_refresh(house, set, n, targetIndex, rays.get(), count, complete, m);
    return 1;
}

int close_open_face(HOUSE* house, POLYGON** set, int32_t& n, int32_t index, FACE** complete, int32_t& m)
{
    POLYGON* p = set[index];
    if (!p || face_in_list(p->face, complete, m) || !has_open_edge_in_plane(index, set, n, complete, m)) return 0;
    std::unique_ptr<RAY[]> rays(new (std::nothrow) RAY[static_cast<size_t>(n > 0 ? n : 1)]);
    std::unique_ptr<RAY[]> copy(new (std::nothrow) RAY[static_cast<size_t>(n > 0 ? n : 1)]);
    if (!rays || !copy) return 0;
    int32_t rc = 0;
    const int32_t before = m;
    const int refreshed = refresh_face_rays(house, p, rays.get(), rc, complete, m, n);
    match_shared_edges(set, n);
    list_complete_faces(set, n, complete, m);
    if (m > before) return 1;
    if (refreshed == -1) return 0;
    filter_rays(set, n, 0, rays.get(), rc, complete, m);
    if (rc == 0) return 0;
    keep_rays_to_known_faces(set, n, rays.get(), rc);
    for (int32_t k = 0; index < n && set[index] && k < set[index]->count; ++k) {
        POLYGON* cur = set[index];
        if (cur->open[k] != 1) continue;
        int32_t cc = rc;
        for (int32_t r = 0; r < rc; ++r) copy[r] = rays[r];
        filter_rays_by_neighbour(set, n, cur->neighbours[k], cur, k, copy.get(), cc);
        std::unique_ptr<POLYGON> fresh(new (std::nothrow) POLYGON());
        if (!fresh) return 0;
        const int r = rebuild_polygon_at_edge(*cur, copy.get(), cc, k, *fresh);
        if (r == 2) {
            replace_polygon(set, index, fresh.release());
            continue;
        }
        if (r != 1) continue;
        POLYGON* old = set[index];
        fresh->wall = old->wall;
        fresh->face = old->face;
        set[index] = fresh.get();
        if (overlaps_in_plan(index, set, n)) {
            set[index] = old;
            continue;
        }
        fresh.release();
        delete old;
        int32_t count = rc;
        common_refresh(house, set, n, index, rays.get(), count, complete, m);
        return 1;
    }
    return 0;
}

}  // namespace

int repair_faces(HOUSE* house, POLYGON** set, int32_t& n, FACE** complete, int32_t& m)
{
    if (!house || !set || !complete) return 0;
    const int32_t n0 = n, m0 = m;
    std::vector<FACE*> chain, givenUp;
    std::unique_ptr<RAY[]> rays(new (std::nothrow) RAY[static_cast<size_t>(n > 0 ? n : 1)]);
    if (!rays) return 0;
    int32_t rc = 0;
    bool changed = false;
    int32_t previous = -1;
    LINE reference = LINE::Bare(POINT(), POINT());
    bool haveReference = false;
    // Every pass either changes the set or sets a face aside; bound them all
    // the same.
    for (int32_t guard = 0; guard < 8 * n0 + 16; ++guard) {
        int32_t index = -1, edge = -1;
        if (!pick_face_to_repair(set, n, complete, m, givenUp.data(), static_cast<int32_t>(givenUp.size()), house,
                                 index, edge))
            break;
        if (index < 0 || index >= n || !set[index]) return 0;
        POLYGON* p = set[index];
        const LINE line = p->edge_line(edge);
        if (index == previous && haveReference && segment_identity(line, reference) != 0) {
            givenUp.push_back(p->face);
        } else {
            chain.clear();
            reference = line;
            haveReference = true;
        }
        previous = index;
        chain.push_back(p->neighbours[edge]);
        const int refreshed = refresh_face_rays(house, p, rays.get(), rc, complete, m, n);
        match_shared_edges(set, n);
        list_complete_faces(set, n, complete, m);
        if (refreshed == -1) continue;
        filter_rays(set, n, 0, rays.get(), rc, complete, m);
        if (rc == 0) {
            changed = false;
            break;
        }
        filter_rays_by_neighbour(set, n, chain.front(), p, edge, rays.get(), rc);
        if (rc == 0) {
            changed = false;
            break;
        }
        keep_rays_to_known_faces(set, n, rays.get(), rc);
        std::unique_ptr<POLYGON> fresh(new (std::nothrow) POLYGON());
        if (!fresh) return 0;
        const int r = rebuild_polygon_at_edge(*p, rays.get(), rc, edge, *fresh);
        if (r == 2 || r == 1) {
            if (r == 2) {
                chain.push_back(fresh->neighbours[edge]);
            } else {
                chain.clear();
                changed = true;
            }
            replace_polygon(set, index, fresh.release());
            common_refresh(house, set, n, index, rays.get(), rc, complete, m);
            continue;
        }
        if (r == 0) givenUp.push_back(p->face);
        else changed = false;
        break;
    }
    return (changed || n != n0 || m != m0) ? 1 : 0;
}

int adjust_by_order_level(HOUSE* house, POLYGON** set, int32_t& n, FACE** complete, int32_t& m)
{
    if (!house || !set || !complete) return 0;
    house->levelCursor = -1;
    bool changed = false;
    std::vector<WALL*> walls(static_cast<size_t>(house->GetWallCount() > 0 ? house->GetWallCount() : 1));
    for (int32_t level = 1; level <= house->levelCount; ++level) {
        int32_t count = 0;
        house->WallsOfLevel(level, walls.data(), count);
        bool adjusted = false;
        for (int32_t w = 0; w < count; ++w)
            for (int32_t i = 0; i < n; ++i)
                if (set[i] && set[i]->wall == walls[static_cast<size_t>(w)] &&
                    adjust_shared_run(house, set, n, i, complete, m))
                    adjusted = true;
        if (adjusted) {
            changed = true;
            continue;
        }
        for (int32_t w = 0; w < count; ++w)
            for (int32_t i = 0; i < n; ++i)
                if (set[i] && set[i]->wall == walls[static_cast<size_t>(w)] &&
                    close_open_face(house, set, n, i, complete, m))
                    return 1;
    }
    return changed ? 1 : 0;
}

}  // namespace roofkernel
