// The house face solve: every wall slope's face becomes a polygon bounded by
// its eave and by the lines where it meets the neighbouring faces; shared
// edges are matched, coplanar faces merged and open faces repaired; then the
// polygons become the walls' result faces.
#include "architecture/roofkernel/RoofSolve.h"

#include "architecture/roofkernel/RoofHouse.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace roofkernel {

namespace {

struct RayArray {
    RAY* rays = nullptr;
    explicit RayArray(int32_t n) : rays(new_ray_array(n)) {}
    ~RayArray() { free_ray_array(rays); }
    RayArray(const RayArray&) = delete;
    RayArray& operator=(const RayArray&) = delete;
};

// Removes vertex k and the neighbour of edge `nb` (k or k - 1); open flags
// stay at their positions.
void remove_vertex_keep_flags(POLYGON& p, int32_t k, int32_t nb)
{
    for (int32_t j = k; j + 1 < p.count; ++j) p.vertices[j] = p.vertices[j + 1];
    for (int32_t j = nb; j + 1 < p.count; ++j) p.neighbours[j] = p.neighbours[j + 1];
    --p.count;
}

RAY eave_ray_of(FACE* face, WALL* wall, FACE* below, bool& ok)
{
    RAY r;
    ok = FaceEdgeLine(face, 0, r);
    r.wall = wall;
    r.face = face;
    // The eave edge of an upper face borders the face below it.
    r.otherFace = below;
    return r;
}

}  // namespace

// --- face rays and ray filters ----------------------------------------------

int refresh_face_rays(HOUSE* house, POLYGON* p, RAY* rays, int32_t& count, FACE** complete, int32_t m, int32_t n)
{
    if (!house || !p || !rays || !complete || !p->wall) return -1;
    int32_t startRay = 0, endRay = 0, extra = 0;
    POINT p1, p2;
    FACE *f1 = nullptr, *f2 = nullptr;
    const int d = p->wall->segment_rays(p->face, rays, count, startRay, endRay, extra, p1, f1, p2, f2, n);
    if (d < 0) return -1;
    if (count >= n) return -1;
    std::vector<char> mark(static_cast<size_t>(p->count > 0 ? p->count : 1), 0);
    for (int32_t j = 2; j < p->count; ++j) {
        if (d != 0) {
            if (p->neighbours[j - 1] == p->neighbours[j]) mark[static_cast<size_t>(j)] = 1;
            continue;
        }
        const RAY ej = p->edge_ray(j), ej1 = p->edge_ray(j - 1);
        for (int32_t r = 0; r < count; ++r) {
            if (rays[r].Coincides(ej) || rays[r].Coincides(ej1)) continue;
            if (!(project_onto_ray(p->vertex(j), rays[r]) == p->vertex(j))) continue;
            if (!rays[r].otherFace) return -1;
            if (!face_in_list(rays[r].otherFace, complete, m)) {
                mark[static_cast<size_t>(j)] = 0;
                break;
            }
            mark[static_cast<size_t>(j)] = p->neighbours[j - 1] == p->neighbours[j] ? 1 : 0;
        }
    }
    for (int32_t j = 2; j < p->count - 1; ++j) {
        if (p->vertex(j + 1) == p->vertex(j) && p->neighbours[j - 1] == p->neighbours[j + 1]) {
            mark[static_cast<size_t>(j)] = 1;
            mark[static_cast<size_t>(j + 1)] = 1;
        }
    }
    int32_t removed = 0;
    for (int32_t t = static_cast<int32_t>(mark.size()) - 1; t >= 2; --t) {
        if (!mark[static_cast<size_t>(t)] || t >= p->count) continue;
        p->set_open(t - 1, 1);
        for (int32_t j = t; j + 1 < p->count; ++j) {
            p->vertices[j] = p->vertices[j + 1];
            p->neighbours[j] = p->neighbours[j + 1];
        }
        --p->count;
        for (int32_t j = t; j < p->count; ++j) p->open[j] = 1;
        ++removed;
    }
    return (d == 0 || removed > 0) ? 0 : -1;
}

int coplanar_across(POLYGON** set, int32_t n, const RAY& ray)
{
    if (!set) return 0;
    const POLYGON* a = find_polygon_of_face(set, n, ray.face);
    const POLYGON* b = find_polygon_of_face(set, n, ray.otherFace);
    if (!a || !b) return 0;
    FACE* c = nullptr;
    bool found = false;
    for (int32_t j = 0; j < b->count; ++j) {
        if (b->edge_ray(j).Coincides(ray)) {
            c = b->neighbours[j];
            found = true;
            break;
        }
    }
    if (!found || !c) return 0;
    const POLYGON* d = find_polygon_of_face(set, n, c);
    if (!d || d->count < 1 || a->count < 1) return 0;
    const VECTOR na = a->normal();
    return d->normal() == na && NearlyEqual((a->vertex(0) - d->vertex(0)) * na, 0) ? 1 : 0;
}

void filter_rays(POLYGON** set, int32_t n, int flag, RAY* rays, int32_t& count, FACE** complete, int32_t m)
{
    if (!set || !complete || !rays || count <= 0) return;
    const POLYGON* q = find_polygon_of_face(set, n, rays[0].face);
    if (!q) return;
    std::vector<char> mark(static_cast<size_t>(count), 0);
    int32_t prev = -10, cur = -10;
    for (int32_t i = 0; i < count; ++i) {
        if (!face_in_list(rays[i].otherFace, complete, m)) continue;
        for (int32_t j = 0; j < q->count; ++j)
            if (q->edge_ray(j).Coincides(rays[i])) cur = j;
        if (std::abs(cur - prev) != 1 || flag) {
            if (flag) {
                mark[static_cast<size_t>(i)] = 1;
                prev = cur;
            } else if (!coplanar_across(set, n, rays[i])) {
                mark[static_cast<size_t>(i)] = 1;
                prev = cur;
            }
        }
    }
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i)
        if (!mark[static_cast<size_t>(i)]) rays[kept++] = rays[i];
    count = kept;
}

void filter_rays_by_neighbour(POLYGON** set, int32_t n, const FACE* u, const POLYGON* b, int32_t a, RAY* rays,
                              int32_t& count)
{
    if (!set || !rays || !b || count <= 0) return;
    RAY r;
    for (int32_t i = 0; i < count; ++i)
        if (rays[i].otherFace == u) {
            r = rays[i];
            break;
        }
    const POLYGON* s = find_polygon_of_face(set, n, u);
    if (!s) return;
    const LINE edge = b->edge_line(a);
    std::vector<char> mark(static_cast<size_t>(count), 0);
    for (int32_t i = 0; i < count; ++i) {
        if (!rays[i].Coincides(r)) continue;
        const POLYGON* q = find_polygon_of_face(set, n, rays[i].otherFace);
        if (!q) return;
        bool identical = false;
        for (int32_t k = 0; k < q->count && !identical; ++k) identical = segment_identity(q->edge_line(k), edge) != 0;
        if (q->wall == s->wall || !identical) mark[static_cast<size_t>(i)] = 1;
    }
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i)
        if (!mark[static_cast<size_t>(i)]) rays[kept++] = rays[i];
    count = kept;
}

int has_open_edge_in_plane(int32_t index, POLYGON** set, int32_t n, FACE** complete, int32_t m)
{
    if (!set || !complete || index < 0 || index >= n || !set[index] || set[index]->count < 2) return 0;
    const POLYGON* p = set[index];
    const PLANE plane(p->vertex(1), p->normal());
    for (int32_t i = 0; i < n; ++i) {
        const POLYGON* q = set[i];
        if (!q) return 0;
        if (i == index || face_in_list(q->face, complete, m)) continue;
        for (int32_t k = 0; k < q->count; ++k) {
            if (q->open[k] != 1) continue;
            POINT a, b;
            ProjectOntoPlane(q->vertex(k), plane, a);
            ProjectOntoPlane(q->next_vertex(k), plane, b);
            if (a == q->vertex(k) && b == q->next_vertex(k)) return 1;
        }
    }
    return 0;
}

// --- the house's polygon solver ---------------------------------------------

int HOUSE::build_face_polygons(POLYGON**& set, int32_t& count)
{
    count = 0;
    set = nullptr;
    const int32_t total = GetSlopeCount();
    if (total <= 0) return -1;
    RayArray rays(total);
    set = new (std::nothrow) POLYGON*[static_cast<size_t>(total)]();
    if (!rays.rays || !set) return -1;

    for (LISTNODE* wn = walls.head; wn; wn = wn->next) {
        WALL* wall = static_cast<WALL*>(wn->item);
        if (!wall) return -1;
        const int32_t segments = wall->GetSlopeCount();
        for (int32_t j = 0; j < segments; ++j) {
            FACE* face = wall->GetSlopeFace(j);
            if (!face) return -1;
            bool ok = false;
            const RAY eave = eave_ray_of(face, wall, j > 0 ? wall->GetSlopeFace(j - 1) : nullptr, ok);
            if (!ok || !face->Plane()) return -1;
            std::unique_ptr<POLYGON> polygon(new (std::nothrow) POLYGON());
            if (!polygon) return -1;
            polygon->wall = wall;
            polygon->face = face;
            int built = 0;
            int32_t rc = 0;
            if (j == segments - 1) {
                int32_t startRay = -1, endRay = -1, extra = 0;
                POINT p1, p2;
                FACE *f1 = nullptr, *f2 = nullptr;
                const int d = wall->segment_rays(face, rays.rays, rc, startRay, endRay, extra, p1, f1, p2, f2, total);
                if (d == 0)
                    built = face_from_rays(eave, rays.rays, rc, startRay, endRay, face->Plane()->normal, *polygon);
                if (built == 1 && extra) {
                    if (f1 && polygon->count >= 2 && polygon->insert_vertex_after(p1, polygon->count - 1)) {
                        // Move the new vertex from the end to index 2, its
                        // neighbour with it; the open flags stay in place.
                        const int32_t last = polygon->count - 1;
                        for (int32_t k = last; k > 2; --k) {
                            polygon->vertices[k] = polygon->vertices[k - 1];
                            polygon->neighbours[k] = polygon->neighbours[k - 1];
                        }
                        polygon->vertices[2] = p1;
                        polygon->neighbours[2] = f1;
                    }
                    if (f2 && polygon->insert_vertex_after(p2, polygon->count - 1))
                        polygon->neighbours[polygon->count - 1] = f2;
                }
            } else {
                built = wall->segment_polygon(face, eave, rays.rays, rc, total, *polygon);
            }
            if (built != 1) return kFaceOutlineFailed;
            polygon->wall = wall;
            polygon->face = face;
            polygon->upper = j != 0 ? 1 : 0;
            set[count++] = polygon.release();
        }
    }
    return close_face_polygons(set, count);
}

int HOUSE::close_face_polygons(POLYGON** set, int32_t& n)
{
    if (!set) return -1;
    std::unique_ptr<FACE*[]> complete(new (std::nothrow) FACE*[static_cast<size_t>(n > 0 ? n : 1)]());
    if (!complete) return -1;
    int32_t m = 0;
    match_shared_edges(set, n);
    list_complete_faces(set, n, complete.get(), m);
    {
        RayArray rays(n);
        if (!rays.rays) return -1;
        int32_t rc = 0;
        for (int32_t i = 0; i < n; ++i) refresh_face_rays(this, set[i], rays.rays, rc, complete.get(), m, n);
    }
    match_shared_edges(set, n);
    list_complete_faces(set, n, complete.get(), m);
    for (int32_t k = 0; k < n; ++k) merge_coplanar_faces(k, set, n, complete.get(), m);

    int32_t r = 0;
    while (n != m) {
        if (n < r) break;
        ++r;
        RayArray rays(n);
        if (!rays.rays) return -1;
        int32_t rc = 0;
        for (int32_t i = 0; i < n; ++i) refresh_face_rays(this, set[i], rays.rays, rc, complete.get(), m, n);
        if (match_shared_edges(set, n) == -1) break;
        list_complete_faces(set, n, complete.get(), m);
        repair_faces(this, set, n, complete.get(), m);
        if (n == m) break;
        adjust_by_order_level(this, set, n, complete.get(), m);
    }
    return n == m ? 0 : kFacesLeftOpen;
}

void HOUSE::store_result_faces(POLYGON** set, int32_t count)
{
    if (!set) return;
    for (int32_t s = 0; s < count && set[s]; ++s) {
        POLYGON& p = *set[s];
        for (int32_t i = 0; i < p.count - 1;) {
            if (p.neighbours[i] == p.neighbours[i + 1]) remove_vertex_keep_flags(p, i + 1, i + 1);
            else ++i;
        }
        for (int32_t i = 0; i < p.count && p.count > 1;) {
            if (p.next_vertex(i) == p.vertex(i)) {
                if (i == p.count - 1) remove_vertex_keep_flags(p, i, i);
                else remove_vertex_keep_flags(p, i + 1, i);
            } else {
                ++i;
            }
        }
    }
    for (int32_t s = 0; s < count && set[s]; ++s) {
        POLYGON& p = *set[s];
        // An outline that collapsed below a triangle makes no face.
        if (p.count < 3 || !p.wall) continue;
        FACE* f = face_of_polygon(p, true);
        if (!f) return;
        f->tag1 = p.upper;
        f->tag2 = 1;
        f->owner = p.wall;
        if (p.upper == 0 && p.wall->kind == WALL::kSplit) {
            const FACE* input = p.wall->GetSlopeFace(0);
            const PLANE* plane = input ? input->Plane() : nullptr;
            if (plane) {
                SURFACE* copy = plane->Clone();
                if (copy) {
                    delete f->surface;
                    f->surface = copy;
                }
            }
        }
        bool stored = false;
        for (LISTNODE* sn = p.wall->slopes.head; sn; sn = sn->next) {
            SLOPE* slope = static_cast<SLOPE*>(sn->item);
            if (slope->face1 == p.face) {
                delete slope->face2;
                slope->face2 = f;
                stored = true;
                break;
            }
        }
        if (!stored) delete f;
    }
}

void HOUSE::rebuild_first_segment_faces()
{
    const int32_t total = GetSlopeCount();
    if (total <= 0) return;
    RayArray rays(total);
    if (!rays.rays) return;
    for (LISTNODE* wn = walls.head; wn; wn = wn->next) {
        WALL* wall = static_cast<WALL*>(wn->item);
        const int32_t results = wall->CountExtraFaces();
        FACE* f0 = nullptr;
        for (int32_t r = 0; r < results; ++r) {
            FACE* f = wall->GetExtraFace(r);
            if (!f) return;
            if (f->tag1 == 0) {
                f0 = f;
                break;
            }
        }
        if (!f0) continue;
        WALL* trio[3] = {wall, wall->next, wall->prev};
        if (!trio[1] || !trio[2]) return;
        SLOPE* first[3] = {trio[0]->GetSlope(0), trio[1]->GetSlope(0), trio[2]->GetSlope(0)};
        FACE* kept[3] = {nullptr, nullptr, nullptr};
        bool swapped = true;
        for (int k = 0; k < 3; ++k) {
            if (!first[k] || !first[k]->face1 || !first[k]->face3) {
                swapped = false;
                break;
            }
        }
        if (!swapped) return;
        // The neighbours may be the same wall (a two-wall ring); swap each
        // slope once.
        for (int k = 0; k < 3; ++k) {
            bool seen = false;
            for (int q = 0; q < k; ++q) seen = seen || first[q] == first[k];
            if (seen) continue;
            kept[k] = first[k]->face1;
            first[k]->face1 = first[k]->face3;
        }
        auto restore = [&]() {
            for (int k = 0; k < 3; ++k)
                if (kept[k]) first[k]->face1 = kept[k];
        };
        FACE* face = first[0]->face1;
        bool ok = false;
        const RAY eave = eave_ray_of(face, wall, face, ok);
        if (!ok || !face->Plane()) {
            restore();
            return;
        }
        POLYGON polygon;
        polygon.wall = wall;
        polygon.face = face;
        int32_t rc = 0;
        const int built = wall->first_segment_polygon(face, eave, rays.rays, rc, total, polygon);
        restore();
        if (built != 1 || polygon.count < 3) continue;
        FACE* result = face_of_polygon(polygon, false);
        SURFACE* plane = f0->surface ? f0->surface->Clone() : nullptr;
        if (!result || !plane) {
            delete result;
            delete plane;
            return;
        }
        result->surface = plane;
        result->tag1 = 0;
        if (wall->SetExtraFace(0, result) < 0) return;
    }
}

int HOUSE::resolve_reflex_corners(POLYGON** set, int32_t count)
{
    WALL* s = GetWall(0);
    if (!set || !s) return -1;
    WALL* a = s;
    const int32_t corners = GetWallCount();
    for (int32_t c = 0; c < corners; ++c) {
        WALL* b = a->next;
        if (!b) return -1;
        const bool skip = a->source || b->source || a->Direction().Cross(b->Direction()).z >= 0;
        const SLOPE* sa = a->GetSlope(1);
        const SLOPE* sb = b->GetSlope(1);
        if (!skip && sa && sb && sa->baseHeight != sb->baseHeight) {
            const int side = sb->baseHeight > sa->baseHeight ? 0 : 1;
            WALL* low = side == 0 ? a : b;
            WALL* high = side == 0 ? b : a;
            FACE* lowFace = low->GetSlopeFace(0);
            POLYGON* lp = find_polygon_of_face(set, count, lowFace);
            if (!lowFace || !lp) return -1;
            const double h = low->GetSlope(1)->baseHeight;
            POLYGON* q = nullptr;
            for (int32_t k = 0; k < lp->count && !q; ++k) {
                if (NearlyEqual(lp->vertex(k).z, h) && NearlyEqual(lp->next_vertex(k).z, h))
                    q = find_polygon_of_face(set, count, lp->neighbours[k]);
            }
            if (!q) return -1;
            const int32_t k = q->wall ? q->wall->GetSlopeCount() : 0;
            POLYGON* cur = q;
            FACE* face = lowFace;
            int32_t stop = 0;
            for (int32_t seg = 1; seg < k; ++seg) {
                if (!cur || !cur->wall) return -1;
                if (stop == 0) {
                    const int r = cur->wall->corner_step(high, set, count, cur, face, seg, side, stop);
                    if (r > 0) return r;
                }
            }
        }
        if (b == s) return 0;
        a = b;
    }
    return 0;
}

}  // namespace roofkernel
