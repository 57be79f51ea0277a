#include "architecture/roofkernel/RoofOpenings.h"

#include "architecture/roofkernel/RoofBoolean.h"
#include "architecture/roofkernel/RoofFaces.h"
#include "architecture/roofkernel/RoofHouse.h"
#include "architecture/roofkernel/RoofInterface.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace roofkernel {

// --- records ----------------------------------------------------------------

namespace {

// Replaces an owned outline with a copy of n points; on failure the old one stays.
bool ReplaceOutline(POINT*& outline, int32_t& count, const POINT* points, int32_t n)
{
    POINT* copy = new (std::nothrow) POINT[static_cast<size_t>(n > 0 ? n : 1)];
    if (!copy) return false;
    for (int32_t i = 0; i < n; ++i) copy[i] = points[i];
    delete[] outline;
    outline = copy;
    count = n;
    return true;
}

}  // namespace

DORMER::DORMER(rfDormer* h, WALL* w) : wall(w), handle(h)
{
    if (h && w) ++w->userCount;
}

DORMER::~DORMER()
{
    if (wall && wall->userCount > 0) --wall->userCount;
    DeleteFaces(faces);
    if (handle) handle->dormer_ = nullptr;
}

SKYLIGHT::SKYLIGHT(rfSkylight* h, WALL* w) : wall(w), handle(h)
{
    if (h && w) ++w->userCount;
}

SKYLIGHT::~SKYLIGHT()
{
    delete face;
    if (wall && wall->userCount > 0) --wall->userCount;
    if (handle) handle->skylight_ = nullptr;
}

void SKYLIGHT::Solve()
{
    if (!wall) return;
    POINT q;
    const int32_t index = wall->FindSlopeAt(position, q);
    if (index < 0) return;
    faceIndex = index;
    const FACE* roof = wall->GetSlopeFace(index);
    const LOOP* l = roof ? roof->GetLoop(0) : nullptr;
    const EDGE* e0 = l ? l->GetEdge(0) : nullptr;
    const EDGE* e1 = l ? l->GetEdge(1) : nullptr;
    if (!e0 || !e1) return;
    const VECTOR u = (e0->End() - e0->Start()).Unit();
    const VECTOR v = (e1->End() - e1->Start()).Unit();
    const POINT c0 = q, c1 = c0 + width * u, c2 = c1 + length * v, c3 = c2 - width * u;
    const POINT pts[4] = {c0, c1, c2, c3};
    FACE* f = FaceFromPoints(pts, 4);
    if (!f) return;
    delete face;
    face = f;
}

PRISM::~PRISM()
{
    delete face;
    DeleteFaces(sideFaces);
    delete[] outline;
    if (handle) handle->prism_ = nullptr;
}

bool PRISM::SetOutline(const POINT* points, int32_t n) { return ReplaceOutline(outline, count, points, n); }

void PRISM::Solve()
{
    DeleteFaces(sideFaces);
    if (!outline || count < 3) return;
    std::vector<POINT> placedPoints(outline, outline + count);
    for (POINT& p : placedPoints) PlacePoint(p, position, angle);
    FACE* f = FaceFromPoints(placedPoints.data(), count);
    if (!f) return;
    delete face;
    face = f;
    for (int32_t i = 0; i < count; ++i) {
        FACE* side = VerticalFace(placedPoints[static_cast<size_t>(i)],
                                  placedPoints[static_cast<size_t>((i + 1) % count)], depth);
        if (!side) return;
        side->tag2 = 1;
        if (!sideFaces.AddTail(side)) {
            delete side;
            return;
        }
    }
}

AREA::~AREA()
{
    delete face;
    delete[] outline;
    if (handle) handle->area_ = nullptr;
}

bool AREA::SetOutline(const POINT* points, int32_t n) { return ReplaceOutline(outline, count, points, n); }

void AREA::Solve()
{
    if (!outline || count < 3) return;
    FACE* f = FaceFromPoints(outline, count);
    if (!f) return;
    delete face;
    face = f;
}

// --- the house's openings ---------------------------------------------------

void ClearOpenings(HOUSE& house)
{
    house.prisms.ForEach<PRISM>([](PRISM* p) {
        if (p->handle) delete p->handle;
        else delete p;
    });
    house.prisms.RemoveAll();
    house.areas.ForEach<AREA>([](AREA* a) {
        if (a->handle) delete a->handle;
        else delete a;
    });
    house.areas.RemoveAll();
    house.skylights.ForEach<SKYLIGHT>([](SKYLIGHT* s) {
        if (s->handle) delete s->handle;
        else delete s;
    });
    house.skylights.RemoveAll();
    house.dormers.ForEach<DORMER>([](DORMER* d) {
        if (d->handle) delete d->handle;
        else delete d;
    });
    house.dormers.RemoveAll();
}

int SolveOpenings(HOUSE& house)
{
    for (LISTNODE* n = house.skylights.head; n; n = n->next) {
        SKYLIGHT* s = static_cast<SKYLIGHT*>(n->item);
        if (!s) return -1;
        s->Solve();
        CutWallFaceBySkylight(s);
    }
    for (LISTNODE* n = house.prisms.head; n; n = n->next) {
        PRISM* p = static_cast<PRISM*>(n->item);
        if (!p) return -1;
        p->Solve();
        CutHouseByFace(&house, p->face);
    }
    for (LISTNODE* n = house.areas.head; n; n = n->next) {
        AREA* a = static_cast<AREA*>(n->item);
        if (!a) return -1;
        a->Solve();
        CutHouseByFace(&house, a->face);
    }
    if (house.mode != 0) return 0;
    for (LISTNODE* n = house.dormers.head; n; n = n->next) {
        DORMER* d = static_cast<DORMER*>(n->item);
        if (!d) return -1;
        d->Solve();
        CutWallFacesByDormer(d);
    }
    return 0;
}

// --- cutting openings into faces --------------------------------------------

void AddIntersectionLoops(FACE* face, const FACE* cutter)
{
    const PLANE* plane = face ? face->Plane() : nullptr;
    if (!plane || !cutter) return;
    PGON a, b;
    if (!face_to_geom(face, a) || !face_to_geom(cutter, b)) return;
    int32_t count = 0;
    PGON* results = nullptr;
    RCbop_combine(&a, &b, kBopIntersection, count, results);
    for (int32_t i = 0; i < count; ++i) {
        PLANE* surface = new (std::nothrow) PLANE(plane->point, plane->normal);
        FACE* part = surface ? new (std::nothrow) FACE(nullptr, surface) : nullptr;
        if (!part) {
            delete surface;
            break;
        }
        if (geom_to_face(results[i], *part) && part->GetLoopCount() > 0 && !part->IsDegenerate()) {
            // The part's loops become holes of the face.
            while (part->GetLoopCount() > 0) {
                LOOP* loop = part->GetLoop(0);
                part->DetachLoop(loop);
                if (!face->AddLoop(loop)) {
                    delete loop;
                    break;
                }
            }
        }
        delete part;
    }
    delete[] results;
}

void CutFace(FACE* face, const FACE* cutter) { AddIntersectionLoops(face, cutter); }

void CutWallFaceBySkylight(SKYLIGHT* skylight)
{
    if (!skylight || !skylight->wall || !skylight->face) return;
    WALL* w = skylight->wall;
    const int32_t index = skylight->faceIndex + (w->CountExtraFaces() - w->GetSlopeCount());
    FACE* target = w->GetExtraFace(index);
    if (target) AddIntersectionLoops(target, skylight->face);
}

void CutHouseByFace(HOUSE* house, const FACE* face)
{
    if (!house || !face) return;
    for (LISTNODE* wn = house->walls.head; wn; wn = wn->next) {
        WALL* w = static_cast<WALL*>(wn->item);
        if (!w) return;
        if (w->kind == WALL::kCircular) continue;
        const int32_t results = w->CountExtraFaces();
        for (int32_t k = 0; k < results; ++k) {
            FACE* f = w->GetExtraFace(k);
            if (!f) return;
            const PLANE* plane = f->Plane();
            if (!plane) continue;
            FACE* projected = nullptr;
            if (ProjectFaceOntoPlane(face, *plane, projected) == 1) {
                AddIntersectionLoops(f, projected);
                delete projected;
            }
            if (f->GetLoopCount() > 1) {
                LOOP* l0 = f->GetLoop(0);
                LOOP* l1 = f->GetLoop(1);
                if (!l1) return;
                bool same = l1->GetEdgeCount() == l0->GetEdgeCount();
                for (int32_t e = 0; same && e < l0->GetEdgeCount(); ++e)
                    same = l0->GetEdge(e)->Start() == l1->GetEdge(e)->Start();
                if (same) f->DeleteLoop(l1);
            }
        }
    }
}

void CutWallFacesByDormer(DORMER* dormer)
{
    if (!dormer || !dormer->wall) return;
    const FACE* outline = dormer->GetFace(0);
    if (!outline) return;
    WALL* w = dormer->wall;
    const int32_t results = w->CountExtraFaces();
    for (int32_t k = dormer->faceIndex + (results - w->GetSlopeCount()); k < results; ++k) {
        FACE* f = w->GetExtraFace(k);
        if (!f) return;
        const PLANE* plane = f->Plane();
        if (!plane) continue;
        FACE* projected = nullptr;
        if (ProjectFaceOntoPlane(outline, *plane, projected) == 1) {
            AddIntersectionLoops(f, projected);
            delete projected;
            if (dormer->IsBat()) return;
        }
    }
}

}  // namespace roofkernel
