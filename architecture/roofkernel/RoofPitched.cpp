// The pitched-roof solve: circular walls stand aside for three straight
// substitutes while the straight outline is solved, then each gets its cone
// face back between its neighbours; finally neighbouring roof faces share one
// curve per common edge.
#include "architecture/roofkernel/RoofFaces.h"
#include "architecture/roofkernel/RoofHouse.h"
#include "architecture/roofkernel/RoofPolygon.h"

#include <new>

namespace roofkernel {

int HOUSE::SolvePlanar()
{
    const int v = Validate();
    if (v > 0) return v;
    POLYGON** set = nullptr;
    int32_t count = 0;
    int result = build_face_polygons(set, count);
    if (result == 0) {
        store_result_faces(set, count);
        rebuild_first_segment_faces();
        result = resolve_reflex_corners(set, count);
    }
    if (set) {
        for (int32_t i = 0; i < count; ++i) delete set[i];
        delete[] set;
    }
    return result;
}

int HOUSE::SolvePitched()
{
    LIST substitutes;
    LIST circular;
    auto deleteSubstitutes = [&]() {
        substitutes.ForEach<WALL>([](WALL* w) { delete w; });
        substitutes.RemoveAll();
    };
    for (LISTNODE* n = walls.head; n; n = n->next) {
        WALL* w = static_cast<WALL*>(n->item);
        if (w->kind != WALL::kCircular) continue;
        // Substitution needs the ring links.
        valid = 0;
        const int v = Validate();
        if (v != 0) {
            deleteSubstitutes();
            return v;
        }
        if (static_cast<CIRWAL*>(w)->SubstituteWalls(substitutes) != 1) {
            deleteSubstitutes();
            return -1;
        }
    }
    valid = 0;
    int v = Validate();
    if (v != 0) {
        deleteSubstitutes();
        return v;
    }
    if (substitutes.GetCount() == 0) {
        valid = 0;
        int result = SolvePlanar();
        LIST faces;
        bool listed = true;
        for (LISTNODE* n = walls.head; n; n = n->next) {
            WALL* w = static_cast<WALL*>(n->item);
            for (int32_t k = 0; k < w->CountExtraFaces(); ++k)
                if (!faces.AddTail(w->GetExtraFace(k))) listed = false;
        }
        if (!listed && result == 0) result = -1;
        PairEdges(faces, false);
        valid = 0;
        Validate();
        return result;
    }

    for (LISTNODE* n = walls.head; n;) {
        LISTNODE* next = n->next;
        WALL* w = static_cast<WALL*>(n->item);
        if (w->kind == WALL::kCircular) {
            if (!circular.AddTail(w)) {
                deleteSubstitutes();
                return -1;
            }
            walls.RemoveAt(n);
        }
        n = next;
    }
    bool added = true;
    for (LISTNODE* n = substitutes.head; n; n = n->next) {
        WALL* w = static_cast<WALL*>(n->item);
        if (walls.AddTail(w)) n->item = nullptr;
        else added = false;
    }
    substitutes.ForEach<WALL>([](WALL* w) { delete w; });
    substitutes.RemoveAll();
    ResetLinks();

    int result = added ? SolvePlanar() : -1;
    if (result == 0) {
        // A house that was only partly restored is no result.
        if (RestoreCircularWalls(circular) != 1) result = -1;
    }
    if (result != 0) {
        for (LISTNODE* n = walls.head; n;) {
            LISTNODE* next = n->next;
            WALL* w = static_cast<WALL*>(n->item);
            if (w->source) {
                walls.RemoveAt(n);
                w->next = w->prev = nullptr;
                delete w;
            }
            n = next;
        }
        for (LISTNODE* n = circular.head; n; n = n->next) {
            WALL* w = static_cast<WALL*>(n->item);
            if (!walls.Find(w) && !walls.AddTail(w)) DeleteWall(w);
        }
        circular.RemoveAll();
        ResetLinks();
    }
    // Circular walls that the restore did not put back belong to the house
    // all the same.
    for (LISTNODE* n = circular.head; n; n = n->next) {
        WALL* w = static_cast<WALL*>(n->item);
        if (!walls.Find(w) && !walls.AddTail(w)) DeleteWall(w);
    }
    circular.RemoveAll();

    LIST faces;
    for (LISTNODE* n = walls.head; n; n = n->next) {
        WALL* w = static_cast<WALL*>(n->item);
        for (int32_t k = 0; k < w->CountExtraFaces(); ++k)
            if (!faces.AddTail(w->GetExtraFace(k)) && result == 0) result = -1;
    }
    PairEdges(faces, false);
    valid = 0;
    Validate();
    return result;
}

namespace {

FACE* Triangle(const POINT& a, const POINT& b, const POINT& c, const VECTOR& normal, WALL* owner)
{
    const POINT pts[3] = {a, b, c};
    LOOP* loop = LoopFromPoints(pts, 3);
    PLANE* plane = loop ? new (std::nothrow) PLANE(c, normal) : nullptr;
    FACE* f = plane ? new (std::nothrow) FACE(nullptr, plane) : nullptr;
    if (!f || !f->AddLoop(loop)) {
        if (!f) delete plane;
        delete f;
        delete loop;
        return nullptr;
    }
    f->tag1 = 1;
    f->tag2 = 1;
    f->owner = owner;
    return f;
}

// Stores a face on the circular wall as the face2 of a new bare slope.
bool StoreOnNewSlope(WALL* wall, FACE* face)
{
    if (!face) return false;
    return wall->SetExtraFace(wall->CountExtraFaces() + 1000000, face) == 1;
}

FACE* SecondExtraFace(WALL* w) { return w ? w->GetExtraFace(1) : nullptr; }

}  // namespace

int HOUSE::RestoreCircularWalls(LIST& circular)
{
    WALL* first = GetWall(0);
    if (!first) return 0;
    WALL* w = first;
    // Each step either moves along the ring or replaces three substitutes by
    // their circular wall; bound the walk by the number of walls.
    for (int32_t guard = 0; guard <= GetWallCount() + 3 * circular.GetCount() + 1; ++guard) {
        if (w->next == first) return 1;
        if (!w->source) {
            w = w->next;
            if (!w) return 0;
            continue;
        }
        WALL* f = w->source;
        if (!circular.Find(f)) return 0;
        CIRWAL* cw = static_cast<CIRWAL*>(f);
        WALL* fNext = f->next;
        WALL* fPrev = f->prev;
        if (!fNext || !fPrev) return 0;

        // Wall face.
        SLOPE* s0 = f->GetSlope(0);
        SLOPE* s1 = f->GetSlope(1);
        if (!s0 || !s1 || !s0->face3 || !s1->face1) return 0;
        s0->face3->copyWithHandles = 1;
        FACE* wallFace = FACE::Copy(*s0->face3);
        if (!wallFace) return 0;
        wallFace->tag2 = 1;
        wallFace->owner = f;
        delete s0->face2;
        s0->face2 = wallFace;

        // Cone face.
        s1->face1->copyWithHandles = 1;
        FACE* r = FACE::Copy(*s1->face1);
        if (!r || !r->surface || r->surface->kind != SURFACE::kCone) {
            delete r;
            return 0;
        }
        r->tag2 = 1;
        CONE* cone = static_cast<CONE*>(r->surface);
        const POINT apex = cone->apex;

        auto cornerPoint = [&](WALL* nb, bool startSide, POINT& out) {
            FACE* q = SecondExtraFace(nb);
            const EDGE* e = q && q->GetLoop(0) ? q->GetLoop(0)->GetEdge(0) : nullptr;
            if (e) {
                out = startSide ? e->Start() : e->End();
                return true;
            }
            FACE* own = nb->GetSlopeFace(1);
            const EDGE* oe = own && own->GetLoop(0) ? own->GetLoop(0)->GetEdge(0) : nullptr;
            if (!oe) return false;
            for (LISTNODE* n = walls.head; n; n = n->next) {
                WALL* cand = static_cast<WALL*>(n->item);
                if (cand->source) continue;
                FACE* match = nullptr;
                int32_t index = -1;
                for (int32_t k = 1; k < cand->CountExtraFaces(); ++k) {
                    FACE* ef = cand->GetExtraFace(k);
                    const int32_t at = ef ? ef->FindMatchingEdge(oe) : -1;
                    if (at >= 0) {
                        match = ef;
                        index = at;
                    }
                }
                if (match) {
                    const EDGE* me = match->GetLoop(0)->GetEdge(index);
                    out = startSide ? me->Start() : me->End();
                    return true;
                }
            }
            return false;
        };
        POINT d, t;
        if (!cornerPoint(fNext, true, d) || !cornerPoint(fPrev, false, t)) {
            delete r;
            return 0;
        }
        const double eaveZ = s1->baseHeight;
        const POINT wPt(d.x, d.y, eaveZ), oPt(t.x, t.y, eaveZ);
        cone->Set(cone->BaseStart(), cone->BaseThrough(), wPt, cone->angle);
        cone->Set(oPt, cone->BaseThrough(), cone->BaseEnd(), cone->angle);

        LOOP* rl = r->GetLoop(0);
        EDGE* re0 = rl ? rl->GetEdge(0) : nullptr;
        EDGE* re1 = rl ? rl->GetEdge(1) : nullptr;
        EDGE* re2 = rl ? rl->GetEdge(2) : nullptr;
        if (!re0 || !re1 || !re2 || re0->curve->kind != CURVE::kCircle || re1->curve->kind != CURVE::kLine ||
            re2->curve->kind != CURVE::kLine) {
            delete r;
            return 0;
        }
        static_cast<CIRCLE*>(re0->curve)->SetPoints(cone->BaseStart(), cone->BaseThrough(), cone->BaseEnd());
        re0->reversed = 0;
        static_cast<LINE*>(re1->curve)->SetPoints(cone->BaseEnd(), apex);
        static_cast<LINE*>(re2->curve)->SetPoints(apex, cone->BaseStart());
        r->owner = f;
        delete s1->face2;
        s1->face2 = r;

        // Start side: the first substitute's roof face loses its first two
        // edges and is closed to the corner c.
        POINT c;
        {
            SLOPE* ws1 = w->GetSlope(1);
            FACE* q = ws1 ? ws1->face2 : nullptr;
            LOOP* ql = q ? q->GetLoop(0) : nullptr;
            if (!ql || ql->GetEdgeCount() < 3) return 0;
            c = ql->GetEdge(2)->End();
            ql->DeleteEdge(ql->GetEdge(0));
            ql->DeleteEdge(ql->GetEdge(0));
            EDGE* firstEdge = ql->GetEdge(0);
            EDGE* lastEdge = ql->GetEdge(ql->GetEdgeCount() - 1);
            if (!firstEdge || !lastEdge) return 0;
            firstEdge->SetStart(c);
            LINE* line = new (std::nothrow) LINE(lastEdge->End(), c);
            EDGE* edge = line ? new (std::nothrow) EDGE(line, 0) : nullptr;
            if (!edge || !ql->InsertEdge(0, edge)) {
                if (edge) delete edge;
                else delete line;
                return 0;
            }
            q->tag1 = 1;
            q->tag2 = 1;
            ws1->face2 = nullptr;
            if (q->IsDegenerate()) {
                delete q;
            } else if (!StoreOnNewSlope(f, q)) {
                return 0;
            }
        }
        if (!StoreOnNewSlope(f, Triangle(oPt, apex, c, (apex - oPt).Cross(c - oPt).Unit(), f))) return 0;
        if (!(oPt == t) &&
            !StoreOnNewSlope(f, Triangle(t, oPt, c, (oPt - t).Cross(c - oPt).Unit(), f)))
            return 0;

        WALL* middle = w->next;
        WALL* b = middle ? middle->next : nullptr;
        if (!middle || !b || b->source != f) return 0;
        walls.Remove(w);
        walls.Remove(middle);
        WALL* wPrev = w->prev;
        delete w;
        delete middle;

        // End side, mirrored.
        {
            SLOPE* bs1 = b->GetSlope(1);
            FACE* q = bs1 ? bs1->face2 : nullptr;
            LOOP* ql = q ? q->GetLoop(0) : nullptr;
            if (!ql || ql->GetEdgeCount() < 3) return 0;
            ql->DeleteEdge(ql->GetEdge(0));
            ql->DeleteEdge(ql->GetEdge(ql->GetEdgeCount() - 1));
            EDGE* firstEdge = ql->GetEdge(0);
            EDGE* lastEdge = ql->GetEdge(ql->GetEdgeCount() - 1);
            if (!firstEdge || !lastEdge) return 0;
            lastEdge->SetEnd(c);
            LINE* line = new (std::nothrow) LINE(c, firstEdge->Start());
            EDGE* edge = line ? new (std::nothrow) EDGE(line, 0) : nullptr;
            if (!edge || !ql->AddEdge(edge)) {
                if (edge) delete edge;
                else delete line;
                return 0;
            }
            q->tag1 = 1;
            q->tag2 = 1;
            bs1->face2 = nullptr;
            if (q->IsDegenerate()) {
                delete q;
            } else if (!StoreOnNewSlope(f, q)) {
                return 0;
            }
        }
        if (!StoreOnNewSlope(f, Triangle(wPt, c, apex, (c - wPt).Cross(apex - wPt).Unit(), f))) return 0;
        if (!(wPt == d) && !StoreOnNewSlope(f, Triangle(d, c, wPt, (c - d).Cross(wPt - d).Unit(), f))) return 0;

        WALL* after = b->next;
        walls.Remove(b);
        b->next = b->prev = nullptr;
        delete b;
        if (!walls.AddTail(f)) return 0;
        circular.Remove(f);
        // Put the circular wall back into the ring in place of its substitutes.
        f->prev = wPrev;
        f->next = after;
        if (wPrev) wPrev->next = f;
        if (after) after->prev = f;
        first = GetWall(0);
        if (!after) return 0;
        if (after == f) return 1;
        w = after;
        if (w == first) return 1;
        (void)cw;
    }
    return 0;
}

}  // namespace roofkernel
