#include "architecture/roofkernel/RoofFaces.h"

#include "architecture/roofkernel/RoofPolygon.h"

#include <cmath>
#include <new>

namespace roofkernel {

bool PGONLOOP::AllocPoints(int32_t n)
{
    delete[] points;
    points = nullptr;
    room = 0;
    if (n < 0) return false;
    points = new (std::nothrow) POINT[static_cast<size_t>(n > 0 ? n : 1)];
    if (!points) return false;
    room = n;
    return true;
}

bool PGONLOOP::CopyFrom(const PGONLOOP& other)
{
    if (room < other.count) return false;
    for (int32_t i = 0; i < other.count; ++i) points[i] = other.points[i];
    count = other.count;
    return true;
}

bool PGON::AllocLoops(int32_t n)
{
    delete[] loops;
    loops = nullptr;
    capacity = 0;
    count = 0;
    if (n < 0) return false;
    loops = new (std::nothrow) PGONLOOP[static_cast<size_t>(n > 0 ? n : 1)];
    if (!loops) return false;
    capacity = n;
    return true;
}

bool PGON::CopyFrom(const PGON& other)
{
    if (capacity < other.count) return false;
    for (int32_t i = 0; i < other.count; ++i) {
        if (loops[i].room < other.loops[i].count && !loops[i].AllocPoints(other.loops[i].count)) return false;
        if (!loops[i].CopyFrom(other.loops[i])) return false;
    }
    count = other.count;
    return true;
}

bool FaceToPgon(const FACE* face, PGON& out)
{
    if (!face) return false;
    const int32_t nl = face->GetLoopCount();
    if (!out.AllocLoops(nl)) return false;
    for (int32_t l = 0; l < nl; ++l) {
        const LOOP* loop = face->GetLoop(l);
        const int32_t ne = loop->GetEdgeCount();
        if (!out.loops[l].AllocPoints(ne)) return false;
        int32_t k = 0;
        for (LISTNODE* n = loop->edges.head; n; n = n->next) out.loops[l].points[k++] = static_cast<EDGE*>(n->item)->Start();
        out.loops[l].count = ne;
    }
    out.count = nl;
    return true;
}

FACE* FaceFromPoints(const POINT* points, int32_t n)
{
    if (!points || n < 3) return nullptr;
    LOOP* loop = LoopFromPoints(points, n);
    if (!loop) return nullptr;
    POLYGON temp;
    if (!temp.allocate(n)) {
        delete loop;
        return nullptr;
    }
    for (int32_t i = 0; i < n; ++i) temp.set_vertex(i, points[i]);
    temp.set_count(n);
    PLANE* plane = new (std::nothrow) PLANE(points[0], temp.normal());
    FACE* f = plane ? new (std::nothrow) FACE(nullptr, plane) : nullptr;
    if (!f || !f->AddLoop(loop)) {
        if (!f) delete plane;
        delete f;
        delete loop;
        return nullptr;
    }
    f->tag1 = 0;
    f->tag2 = 1;
    return f;
}

FACE* VerticalFace(const POINT& a, const POINT& b, double h)
{
    const POINT ap(a.x, a.y, a.z + h), bp(b.x, b.y, b.z + h);
    const POINT pts[4] = {a, b, bp, ap};
    LOOP* loop = LoopFromPoints(pts, 4);
    PLANE* plane = loop ? new (std::nothrow) PLANE(a, (b - a).Cross(bp - b).Unit()) : nullptr;
    FACE* f = plane ? new (std::nothrow) FACE(nullptr, plane) : nullptr;
    if (!f || !f->AddLoop(loop)) {
        if (!f) delete plane;
        delete f;
        delete loop;
        return nullptr;
    }
    f->tag1 = 0;
    return f;
}

bool FacesFromPgon(const PGON& set, LIST& faces, int pair)
{
    for (int32_t l = 0; l < set.count; ++l) {
        const PGONLOOP& pl = set.loops[l];
        // A chain of fewer than three points bounds no face.
        if (pl.count < 3) continue;
        LOOP* loop = LoopFromPoints(pl.points, pl.count);
        if (!loop) return false;
        const VECTOR n = (pl.points[1] - pl.points[0]).Cross(pl.points[2] - pl.points[1]).Unit();
        PLANE* plane = new (std::nothrow) PLANE(pl.points[0], n);
        FACE* f = plane ? new (std::nothrow) FACE(nullptr, plane) : nullptr;
        if (!f || !f->AddLoop(loop)) {
            if (!f) delete plane;
            delete f;
            delete loop;
            return false;
        }
        if (!faces.AddTail(f)) {
            delete f;
            return false;
        }
    }
    if (pair) PairEdges(faces, false);
    return true;
}

int ProjectFaceOntoPlane(const FACE* face, const PLANE& plane, FACE*& out)
{
    out = nullptr;
    const LOOP* loop = face ? face->GetLoop(0) : nullptr;
    if (!loop) return 0;
    PGON set;
    if (!set.AllocLoops(1) || !set.loops[0].AllocPoints(loop->GetEdgeCount())) return 0;
    int32_t k = 0;
    for (LISTNODE* n = loop->edges.head; n; n = n->next) {
        const LINE3D vertical(static_cast<EDGE*>(n->item)->Start(), kUnitZ);
        if (NearlyEqual(plane.normal.z, 0)) return 0;
        POINT p;
        if (!vertical.IntersectPlane(plane, p)) return 0;
        set.loops[0].points[k++] = p;
    }
    set.loops[0].count = k;
    set.count = 1;
    LIST faces;
    if (!FacesFromPgon(set, faces, 1) || faces.GetCount() == 0) {
        DeleteFaces(faces);
        return 0;
    }
    out = static_cast<FACE*>(faces.GetHead());
    faces.RemoveAt(faces.head);
    DeleteFaces(faces);
    return 1;
}

void PlacePoint(POINT& point, const POINT& position, double angle)
{
    const TRANSFORM rot = MakeRotation(-angle, kUnitZ);
    TransformPointInPlace(&rot, point);
    const TRANSFORM move = MakeTranslation(VECTOR::FromPoint(position));
    TransformPointInPlace(&move, point);
}

POINT FaceEndPoint(const FACE* face, int which)
{
    const LOOP* l = face ? face->GetLoop(0) : nullptr;
    const EDGE* e = l ? l->GetEdge(0) : nullptr;
    if (!e) return POINT();
    return which == 1 ? e->Start() : e->End();
}

int ChainFaces(LIST& faces)
{
    if (faces.GetCount() <= 2) return 0;
    for (LISTNODE* cur = faces.head; cur; cur = cur->next) {
        FACE* f = static_cast<FACE*>(cur->item);
        if (!f) return 0;
        const POINT e = FaceEndPoint(f, 2);
        LISTNODE* found = nullptr;
        for (LISTNODE* g = cur->next; g && !found; g = g->next) {
            FACE* gf = static_cast<FACE*>(g->item);
            if (!gf) return 0;
            EDGE* ge = gf->GetLoop(0) ? gf->GetLoop(0)->GetEdge(0) : nullptr;
            if (!ge) continue;
            if (ge->Start() == e) {
                found = g;
            } else if (ge->End() == e) {
                const POINT s = ge->Start(), t = ge->End();
                ge->SetStart(t);
                ge->SetEnd(s);
                found = g;
            }
        }
        if (!found) {
            if (!cur->next) {
                const FACE* head = static_cast<FACE*>(faces.head->item);
                return FaceEndPoint(head, 1) == e || FaceEndPoint(head, 2) == e ? 1 : 0;
            }
            return 0;
        }
        void* item = found->item;
        faces.RemoveAt(found);
        if (!faces.InsertAfter(cur, item)) {
            delete static_cast<FACE*>(item);
            return 0;
        }
    }
    return 0;
}

void DeleteFaces(LIST& faces)
{
    faces.ForEach<FACE>([](FACE* f) { delete f; });
    faces.RemoveAll();
}

void CopyFaces(LIST& dst, const LIST& src)
{
    DeleteFaces(dst);
    for (LISTNODE* n = src.head; n; n = n->next) {
        FACE* f = static_cast<FACE*>(n->item);
        if (!f) return;
        FACE* c = FACE::Copy(*f);
        if (!c) return;
        if (!dst.AddTail(c)) {
            delete c;
            return;
        }
    }
}

double RoundToHundredths(double x)
{
    const double y = x >= 0 ? x + kTolerance : x - kTolerance;
    return std::trunc(y * 100) / 100;
}

POINT RoundPoint(const POINT& p) { return POINT(RoundToHundredths(p.x), RoundToHundredths(p.y), RoundToHundredths(p.z)); }

void PairEdges(LIST& faces, bool reset)
{
    if (reset) {
        faces.ForEach<FACE>([](FACE* f) {
            if (!f) return;
            f->loops.ForEach<LOOP>([](LOOP* l) {
                l->edges.ForEach<EDGE>([](EDGE* e) {
                    if (e->partner && e->partner->partner == e) e->partner->partner = nullptr;
                    e->partner = nullptr;
                    if (e->curve) e->curve->useCount = 1;
                    if (e->reversed == 1) e->ReverseCurve();
                });
            });
        });
    }
    for (LISTNODE* fn = faces.head; fn; fn = fn->next) {
        FACE* f = static_cast<FACE*>(fn->item);
        if (!f || f->tag1 == 0) continue;
        for (LISTNODE* ln = f->loops.head; ln; ln = ln->next) {
            for (LISTNODE* en = static_cast<LOOP*>(ln->item)->edges.head; en; en = en->next) {
                EDGE* s = static_cast<EDGE*>(en->item);
                if (s->partner || !s->curve) continue;
                EDGE* match = nullptr;
                for (LISTNODE* gn = faces.head; gn && !match; gn = gn->next) {
                    FACE* g = static_cast<FACE*>(gn->item);
                    if (!g || g == f || g->tag1 == 0) continue;
                    for (LISTNODE* gl = g->loops.head; gl && !match; gl = gl->next) {
                        for (LISTNODE* pn = static_cast<LOOP*>(gl->item)->edges.head; pn && !match; pn = pn->next) {
                            EDGE* p = static_cast<EDGE*>(pn->item);
                            if (p->partner || !p->curve || p->curve->kind != s->curve->kind) continue;
                            // Both edges run the way their curves do when
                            // compared: the same curve, run back.
                            const POINT ss = s->Start(), se = s->End(), ps = p->Start(), pe = p->End();
                            const bool back = p->curve->kind == CURVE::kLine
                                                  ? (ss - pe).Length() < kCurveTolerance &&
                                                        (se - ps).Length() < kCurveTolerance
                                                  : ss == pe && se == ps;
                            if (back) match = p;
                        }
                    }
                }
                if (!match) continue;
                CURVE* old = match->curve;
                match->curve = s->curve;
                ++s->curve->useCount;
                --old->useCount;
                ReleaseCurve(old);
                match->reversed = s->reversed == 1 ? 0 : 1;
                s->partner = match;
                match->partner = s;
            }
        }
    }
}

}  // namespace roofkernel
