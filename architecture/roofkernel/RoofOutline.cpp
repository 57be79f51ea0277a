// The wall's share of the house face solve: the rays that bound the face of
// its top slope, the outlines of its lower faces, and the trim of an outline
// at an inner corner.
#include "architecture/roofkernel/RoofHouse.h"
#include "architecture/roofkernel/RoofPolygon.h"

#include <cmath>
#include <new>

namespace roofkernel {

namespace {

bool SlopeFaceBottom(const WALL* w, int32_t j, double& z)
{
    const FACE* f = w->GetSlopeFace(j);
    if (!f || !f->GetLoop(0) || !f->GetLoop(0)->GetEdge(0)) return false;
    z = FaceBottomZ(f);
    return true;
}

// First slope from 1 up whose face starts at z (that slope) or above z (the
// one below it); the last index when none does.
int32_t LowIndex(const WALL* w, double z, bool byBaseZ)
{
    const int32_t count = w->GetSlopeCount();
    for (int32_t j = 1; j < count; ++j) {
        double b = 0;
        if (byBaseZ) {
            b = w->SlopeBaseZ(j);
            if (b < 0) continue;
        } else if (!SlopeFaceBottom(w, j, b)) {
            continue;
        }
        if (NearlyEqual(b, z)) return j;
        if (DefinitelyGreater(b, z)) return j - 1;
    }
    return count - 1;
}

// The slope below the first slope (from 0 up) that starts at or above z; the
// last index when none does.
int32_t HighIndex(const WALL* w, double z)
{
    const int32_t count = w->GetSlopeCount();
    for (int32_t l = 0; l < count; ++l) {
        double b = 0;
        if (!SlopeFaceBottom(w, l, b)) continue;
        if (GreaterOrAbout(b, z)) return l - 1;
    }
    return count - 1;
}

// The gable variant: the first slope whose face's top reaches z.
int32_t GableHighIndex(const WALL* w, double z)
{
    const int32_t count = w->GetSlopeCount();
    int32_t found = count - 1;
    for (int32_t l = 0; l < count; ++l) {
        const FACE* f = w->GetSlopeFace(l);
        if (!f || !f->GetLoop(0) || !f->GetLoop(0)->GetEdge(2)) continue;
        if (GreaterOrAbout(FaceTopZ(f), z)) {
            found = l;
            break;
        }
    }
    const SLOPE* second = w->GetSlope(1);
    if (second && second->angle == 90 && found == 1) found = 0;
    return found;
}

bool LineOfEdge(const FACE* f, int i, RAY& out) { return FaceEdgeLine(f, i, out); }

}  // namespace

int WALL::segment_rays(FACE* face, RAY* rays, int32_t& count, int32_t& startRay, int32_t& endRay, int32_t& extra,
                       POINT& p1, FACE*& f1, POINT& p2, FACE*& f2, int32_t room)
{
    if (!rays || !face) return -1;
    extra = 0;
    f1 = f2 = nullptr;
    const int32_t i = SlopeIndexOfFace(face);
    if (i < 0) return -1;
    if (i != GetSlopeCount() - 1) return 1;
    const PLANE* fp = face->Plane();
    if (!fp || !next || !prev || !house) return -1;
    const double zb = FaceBottomZ(face);
    const FACE* nMatch = next->GetSlopeFace(LowIndex(next, zb, false));
    const FACE* pMatch = prev->GetSlopeFace(LowIndex(prev, zb, false));
    if (!nMatch || !pMatch) return -1;
    startRay = endRay = -1;
    count = 0;
    for (LISTNODE* wn = house->walls.head; wn; wn = wn->next) {
        WALL* w = static_cast<WALL*>(wn->item);
        if (!w) return -1;
        const int32_t sc = w->GetSlopeCount();
        for (int32_t o = 0; o < sc; ++o) {
            if (count >= room) return -1;
            if (w == this && (o == 0 || o >= i - 1)) continue;
            const bool neighbour = w == next || w == prev;
            if (!(neighbour || o > 0 || !w->IsGable())) continue;
            FACE* other = w->GetSlopeFace(o);
            const PLANE* op = other ? other->Plane() : nullptr;
            if (!op) continue;
            RAY line;
            if (IntersectPlanes(fp, op, line) != 2) continue;
            line.wall = this;
            line.face = face;
            line.otherFace = other;
            rays[count] = line;
            if (other == nMatch) startRay = count;
            if (other == pMatch) endRay = count;
            ++count;
            // A gable neighbour whose eave band meets this face: the corner
            // on its eave line is an extra vertex of the outline.
            for (int side = 0; side < 2; ++side) {
                WALL* nb = side == 0 ? next : prev;
                const FACE* match = side == 0 ? nMatch : pMatch;
                if (w != nb || o != 0 || other != match) continue;
                const SLOPE* s2 = nb->GetSlope(1);
                if (!s2 || s2->angle != 90) continue;
                extra = 1;
                RAY eaveLine;
                if (!LineOfEdge(other, 2, eaveLine)) continue;
                const LINEHIT hit = line.IntersectLines(eaveLine);
                if (!hit.found) continue;
                if (side == 0) {
                    p1 = hit.point;
                    f1 = other;
                } else {
                    p2 = hit.point;
                    f2 = other;
                }
            }
        }
    }
    return 0;
}

int WALL::outline_walk(FACE* face, const RAY& seed, RAY* rays, int32_t& count, int32_t room, POLYGON& polygon,
                       bool gable)
{
    const int32_t i = SlopeIndexOfFace(face);
    const PLANE* fp = face ? face->Plane() : nullptr;
    if (i < 0 || !fp || !next || !prev || !rays || room < 1) return 0;
    const double zb = FaceBottomZ(face), zt = FaceTopZ(face);
    const int32_t loN = LowIndex(next, zb, gable), loP = LowIndex(prev, zb, gable);
    const int32_t hiN = gable ? GableHighIndex(next, zt) : HighIndex(next, zt);
    const int32_t hiP = gable ? GableHighIndex(prev, zt) : HighIndex(prev, zt);
    const int32_t size = hiN + hiP - loN - loP + 4;
    if (size < 3 || !polygon.allocate(size)) return 0;
    rays[0] = seed;
    count = 1;
    int32_t v = 1;

    auto place = [&](const POINT& p, FACE* nb) {
        if (v >= polygon.capacity) return false;
        polygon.set_vertex(v, p);
        polygon.neighbours[v] = nb;
        ++v;
        polygon.set_count(v);
        return true;
    };
    auto append = [&](const RAY& line) {
        if (count >= room) return false;
        rays[count++] = line;
        return true;
    };

    // Along the following wall's slopes, bottom up.
    for (int32_t l = loN; l <= hiN; ++l) {
        FACE* nf = next->GetSlopeFace(l);
        if (!nf || !nf->Plane()) return 0;
        RAY line;
        if (IntersectPlanes(fp, nf->Plane(), line) != 2) continue;
        line.wall = this;
        line.face = face;
        line.otherFace = nf;
        if (!append(line)) return 0;
        LINEHIT hit = line.IntersectLines(rays[count - 2]);
        POINT p;
        if (hit.found) {
            p = hit.point;
        } else if (gable) {
            if (v < 1) return 0;
            p = polygon.vertex(v - 1);
            p.z = FaceBottomZ(nf);
        } else {
            RAY third;
            if (!LineOfEdge(next->GetSlopeFace(l - 1), 2, third)) return 0;
            hit = third.IntersectLines(rays[count - 2]);
            if (!hit.found) return 0;
            p = hit.point;
        }
        if (!place(p, nf)) return 0;
    }

    // The slope above.
    FACE* above = GetSlopeFace(i + 1);
    if (!above || !above->Plane()) return 0;
    {
        RAY line;
        if (!LineOfEdge(gable ? face : above, gable ? 2 : 0, line)) return 0;
        line.wall = this;
        line.face = face;
        line.otherFace = above;
        if (!append(line)) return 0;
        const LINEHIT hit = line.IntersectLines(rays[count - 2]);
        POINT p;
        if (hit.found) {
            p = hit.point;
        } else if (gable && v >= 1) {
            p = polygon.vertex(v - 1);
            p.z = FaceBottomZ(above);
        } else {
            return 0;
        }
        if (!place(p, above)) return 0;
    }

    // Along the preceding wall's slopes, top down.
    for (int32_t l = hiP; l >= loP; --l) {
        FACE* pf = prev->GetSlopeFace(l);
        if (!pf || !pf->Plane()) return 0;
        RAY line;
        if (IntersectPlanes(fp, pf->Plane(), line) != 2) continue;
        line.wall = this;
        line.face = face;
        line.otherFace = pf;
        if (!append(line)) return 0;
        LINEHIT hit = line.IntersectLines(rays[count - 2]);
        POINT p;
        if (hit.found) {
            p = hit.point;
        } else if (gable) {
            if (v < 1) return 0;
            p = polygon.vertex(v - 1);
            p.z = FaceTopZ(pf);
        } else {
            RAY third;
            if (!LineOfEdge(pf, 2, third)) return 0;
            hit = third.IntersectLines(rays[count - 2]);
            if (!hit.found) return 0;
            p = hit.point;
        }
        if (!place(p, pf)) return 0;
    }

    // Close on the seed.
    const LINEHIT hit = rays[count - 1].IntersectLines(rays[0]);
    if (!hit.found) return 0;
    polygon.set_vertex(0, hit.point);
    polygon.neighbours[0] = seed.otherFace;
    if (polygon.count < 3) return 0;
    if (gable) return 1;

    // Cut where the face's plane meets the other faces of the house.
    RAY reference;
    if (!LineOfEdge(face, 0, reference)) return 0;
    auto cutBy = [&](const FACE* other) {
        const PLANE* op = other ? other->Plane() : nullptr;
        RAY line;
        if (op && IntersectPlanes(fp, op, line) == 2) polygon.split_edges_by_ray(line, reference);
    };
    const int32_t sc = GetSlopeCount();
    for (int32_t o = 1; o < sc; ++o)
        if (o <= i - 2 || o >= i + 2) cutBy(GetSlopeFace(o));
    for (LISTNODE* wn = house ? house->walls.head : nullptr; wn; wn = wn->next) {
        const WALL* w = static_cast<WALL*>(wn->item);
        if (!w || w == this) continue;
        for (int32_t o = 0; o < w->GetSlopeCount(); ++o) cutBy(w->GetSlopeFace(o));
    }
    return 1;
}

int WALL::segment_polygon(FACE* face, const RAY& eave, RAY* rays, int32_t& count, int32_t room, POLYGON& polygon)
{
    return outline_walk(face, eave, rays, count, room, polygon, false);
}

int WALL::first_segment_polygon(FACE* face, const RAY& eave, RAY* rays, int32_t& count, int32_t room,
                                POLYGON& polygon)
{
    return outline_walk(face, eave, rays, count, room, polygon, true);
}

int WALL::corner_step(WALL* high, POLYGON** set, int32_t n, POLYGON*& polygon, FACE*& face, int32_t k, int side,
                      int32_t& done)
{
    if (!high || !set || !polygon) return 1;
    const int backward = side;
    const SLOPE* above = GetSlope(k + 1);
    double zn = 0;
    if (above) {
        done = 0;
        zn = above->baseHeight;
    } else {
        done = 1;
    }
    POLYGON& p = *polygon;
    const int32_t cnt = p.count;
    if (cnt < 3) return 1;
    int32_t g = -1;
    for (int32_t v = 0; v < cnt; ++v)
        if (p.neighbours[v] == face) {
            g = v;
            break;
        }
    if (g < 0) return 1;
    int32_t e = -1;
    POLYGON* follow = nullptr;
    if (!done) {
        for (int32_t v = 0; v < cnt; ++v) {
            if (NearlyEqual(p.vertex(v).z, zn) && NearlyEqual(p.next_vertex(v).z, zn)) {
                e = v;
                follow = find_polygon_of_face(set, n, p.neighbours[v]);
                break;
            }
        }
    }
    const FACE* wallFace = high->GetSlope(0) ? high->GetSlope(0)->face3 : nullptr;
    const FACE* own = GetSlopeFace(k);
    RAY m;
    if (!wallFace || !own || IntersectPlanes(wallFace->Plane(), own->Plane(), m) != 2) return 1;

    const RAY edgeG = p.edge_ray(g);
    int32_t d = ring_step(backward, g, p.count);
    bool first = true;
    POINT q;
    for (int32_t guard = 0; guard <= cnt + 1; ++guard) {
        if (first) {
            const LINEHIT hq = m.IntersectLines(edgeG);
            if (!hq.found) return 1;
            q = hq.point;
            const LINEHIT hp = m.IntersectLines(p.edge_ray(d));
            if (hp.found && DefinitelyGreater(edge_parameter(backward, &p, d, hp.point), 0)) {
                if (!p.insert_vertex_after(hp.point, d)) return 1;
                const int32_t before = backward ? ring_step(0, d + 1, p.count) : d;
                p.set_vertex(before, q);
                done = 1;
                break;
            }
            if (hp.found && done) return 8;
            p.set_vertex(backward ? ring_step(0, d, p.count) : d, q);
            first = false;
        } else if (done || d != e) {
            const LINEHIT hp = m.IntersectLines(p.edge_ray(d));
            if (hp.found && DefinitelyGreater(edge_parameter(backward, &p, d, hp.point), 0)) {
                p.set_vertex(d, hp.point);
                done = 1;
                break;
            }
            if (hp.found && done) return 8;
            const RAY parallel(p.vertex(d), edgeG.direction);
            const LINEHIT hv = m.IntersectLines(parallel);
            if (!hv.found) return 1;
            p.set_vertex(d, hv.point);
        } else {
            const LINEHIT hp = m.IntersectLines(p.edge_ray(d));
            if (!hp.found) return 1;
            p.set_vertex(d, hp.point);
            break;
        }
        d = ring_step(backward, d, p.count);
        if (d == g) break;
    }
    // A step that moved a vertex onto its neighbour leaves no zero-length
    // edge in the stored face.
    for (int32_t v = 0; v < p.count && p.count > 3;) {
        if (!(p.next_vertex(v) == p.vertex(v))) {
            ++v;
            continue;
        }
        // Drop the vertex after the zero-length edge and that edge's neighbour.
        const int32_t at = v + 1 < p.count ? v + 1 : v;
        for (int32_t j = at; j + 1 < p.count; ++j) p.vertices[j] = p.vertices[j + 1];
        for (int32_t j = v; j + 1 < p.count; ++j) {
            p.neighbours[j] = p.neighbours[j + 1];
            p.open[j] = p.open[j + 1];
        }
        --p.count;
    }
    FACE* result = face_of_polygon(p, false);
    const FACE* input = GetSlopeFace(k);
    if (!result || !input || !input->Plane()) {
        delete result;
        return 1;
    }
    result->surface = input->Plane()->Clone();
    result->tag1 = 1;
    if (SetExtraFace(k, result) < 0) return 1;
    face = p.face;
    polygon = follow;
    return 0;
}

}  // namespace roofkernel
