#include "architecture/roofkernel/RoofTopology.h"

#include "architecture/roofkernel/RoofInterface.h"
#include "architecture/roofkernel/RoofWall.h"

#include <cmath>
#include <new>

namespace roofkernel {

// --- LIST -------------------------------------------------------------------

void LIST::RemoveAll()
{
    LISTNODE* n = head;
    while (n) {
        LISTNODE* next = n->next;
        delete n;
        n = next;
    }
    Init();
}

LISTNODE* LIST::GetNext(LISTNODE*& pos)
{
    LISTNODE* n = pos;
    if (pos) pos = pos->next;
    return n;
}

LISTNODE* LIST::GetPrev(LISTNODE*& pos)
{
    LISTNODE* n = pos;
    if (pos) pos = pos->prev;
    return n;
}

LISTNODE* LIST::AddHead(void* item)
{
    LISTNODE* n = new (std::nothrow) LISTNODE;
    if (!n) return nullptr;
    n->item = item;
    n->next = head;
    if (head) head->prev = n;
    else tail = n;
    head = n;
    ++count;
    return n;
}

LISTNODE* LIST::AddTail(void* item)
{
    LISTNODE* n = new (std::nothrow) LISTNODE;
    if (!n) return nullptr;
    n->item = item;
    n->prev = tail;
    if (tail) tail->next = n;
    else head = n;
    tail = n;
    ++count;
    return n;
}

LISTNODE* LIST::InsertBefore(LISTNODE* pos, void* item)
{
    if (!pos) return AddHead(item);
    if (pos == head) return AddHead(item);
    LISTNODE* n = new (std::nothrow) LISTNODE;
    if (!n) return nullptr;
    n->item = item;
    n->next = pos;
    n->prev = pos->prev;
    pos->prev->next = n;
    pos->prev = n;
    ++count;
    return n;
}

LISTNODE* LIST::InsertAfter(LISTNODE* pos, void* item)
{
    if (!pos || pos == tail) return AddTail(item);
    LISTNODE* n = new (std::nothrow) LISTNODE;
    if (!n) return nullptr;
    n->item = item;
    n->prev = pos;
    n->next = pos->next;
    pos->next->prev = n;
    pos->next = n;
    ++count;
    return n;
}

void LIST::RemoveAt(LISTNODE* pos)
{
    if (!pos) return;
    if (pos->prev) pos->prev->next = pos->next;
    else head = pos->next;
    if (pos->next) pos->next->prev = pos->prev;
    else tail = pos->prev;
    delete pos;
    --count;
}

LISTNODE* LIST::Find(const void* item, LISTNODE* after) const
{
    for (LISTNODE* n = after ? after->next : head; n; n = n->next)
        if (n->item == item) return n;
    return nullptr;
}

void* LIST::GetAt(int32_t index) const
{
    if (index < 0 || index >= count) return nullptr;
    LISTNODE* n = head;
    for (int32_t i = 0; i < index && n; ++i) n = n->next;
    return n ? n->item : nullptr;
}

bool LIST::Remove(const void* item)
{
    LISTNODE* n = Find(item);
    if (!n) return false;
    RemoveAt(n);
    return true;
}

// --- FACE -------------------------------------------------------------------

FACE::FACE() { handle = new (std::nothrow) rfFace(this); }

FACE::FACE(LOOP* firstLoop, SURFACE* surf) : surface(surf)
{
    handle = new (std::nothrow) rfFace(this);
    if (firstLoop && !AddLoop(firstLoop)) complete = false;
}

FACE::FACE(const FACE& other) : owner(other.owner), tag1(other.tag1), tag2(other.tag2)
{
    FACE& src = const_cast<FACE&>(other);
    for (LISTNODE* n = src.loops.head; n; n = n->next) {
        LOOP* l = static_cast<LOOP*>(n->item);
        l->copyWithHandles = src.copyWithHandles;
        LOOP* c = new (std::nothrow) LOOP(*l);
        if (!c || !c->complete) {
            delete c;
            complete = false;
            break;
        }
        c->face = this;
        if (!loops.AddTail(c)) {
            delete c;
            complete = false;
            break;
        }
    }
    surface = src.surface ? src.surface->Clone() : new (std::nothrow) PLANE();
    if (!surface) complete = false;
    if (src.copyWithHandles == 1) handle = new (std::nothrow) rfFace(this);
    copyWithHandles = 0;
    src.copyWithHandles = 0;
}

FACE* FACE::Copy(FACE& source)
{
    FACE* f = new (std::nothrow) FACE(source);
    if (f && !f->complete) {
        delete f;
        return nullptr;
    }
    return f;
}

FACE::~FACE()
{
    if (handle) {
        handle->face_ = nullptr;
        delete handle;
    }
    for (LISTNODE* n = loops.head; n; n = n->next) delete static_cast<LOOP*>(n->item);
    loops.RemoveAll();
    delete surface;
}

bool FACE::AddLoop(LOOP* loop)
{
    if (!loop) return false;
    loop->face = this;
    return loops.AddTail(loop) != nullptr;
}

int FACE::DeleteLoop(LOOP* loop)
{
    if (!loop || !loops.Remove(loop)) return 0;
    delete loop;
    return 1;
}

int FACE::DetachLoop(LOOP* loop) { return loop && loops.Remove(loop) ? 1 : 0; }

PLANE* FACE::Plane() const
{
    return surface && surface->kind == SURFACE::kPlane ? static_cast<PLANE*>(surface) : nullptr;
}

VECTOR FACE::GetNormal() const
{
    const PLANE* p = Plane();
    return p ? p->normal : kZeroVector;
}

int FACE::FindMatchingEdge(const EDGE* edge) const
{
    const LOOP* first = GetLoop(0);
    if (!edge || !first) return -1;
    int i = 0;
    for (LISTNODE* n = first->edges.head; n; n = n->next, ++i)
        if (static_cast<EDGE*>(n->item)->SameEdge(edge)) return i;
    return -1;
}

int FACE::IsDegenerate() const
{
    if (surface && surface->kind == SURFACE::kCone) return 0;
    const LOOP* first = GetLoop(0);
    if (!first) return 0;
    bool haveRef = false;
    VECTOR ref;
    for (LISTNODE* n = first->edges.head; n; n = n->next) {
        const EDGE* e = static_cast<EDGE*>(n->item);
        if (!e || !e->curve) return 0;
        if (std::fabs(e->curve->Length()) < 0.00001) continue;
        const VECTOR d = e->GetVector().Unit();
        if (!haveRef) {
            ref = d;
            haveRef = true;
            continue;
        }
        if (!(d == ref) && !(d == -ref)) return 0;
    }
    return 1;
}

// --- LOOP -------------------------------------------------------------------

LOOP::LOOP(EDGE* firstEdge)
{
    handle = new (std::nothrow) rfLoop(this);
    if (firstEdge && !AddEdge(firstEdge)) complete = false;
}

LOOP::LOOP(FACE* owningFace) : face(owningFace) { handle = new (std::nothrow) rfLoop(this); }

LOOP::LOOP(const LOOP& other) : face(other.face)
{
    LOOP& src = const_cast<LOOP&>(other);
    for (LISTNODE* n = src.edges.head; n; n = n->next) {
        EDGE* e = static_cast<EDGE*>(n->item);
        e->copyWithHandles = src.copyWithHandles;
        EDGE* c = new (std::nothrow) EDGE(*e);
        if (!c || !c->curve) {
            delete c;
            complete = false;
            break;
        }
        // A copied edge belongs to the copied loop; partners are not copied
        // (they would point into the source's neighbours).
        c->partner = nullptr;
        c->loop = this;
        if (!edges.AddTail(c)) {
            delete c;
            complete = false;
            break;
        }
    }
    if (src.copyWithHandles == 1) handle = new (std::nothrow) rfLoop(this);
    copyWithHandles = 0;
    src.copyWithHandles = 0;
}

LOOP::~LOOP()
{
    if (handle) {
        handle->loop_ = nullptr;
        delete handle;
    }
    for (LISTNODE* n = edges.head; n; n = n->next) delete static_cast<EDGE*>(n->item);
    edges.RemoveAll();
}

LISTNODE* LOOP::AddEdge(EDGE* edge)
{
    if (!edge) return nullptr;
    edge->loop = this;
    return edges.AddTail(edge);
}

bool LOOP::InsertEdge(int32_t index, EDGE* edge)
{
    if (!edge || index < 0 || index > edges.GetCount()) return false;
    LISTNODE* n = nullptr;
    if (index == edges.GetCount()) {
        n = edges.AddTail(edge);
    } else {
        LISTNODE* at = edges.head;
        for (int32_t i = 0; i < index; ++i) at = at->next;
        n = edges.InsertBefore(at, edge);
    }
    if (!n) return false;
    edge->loop = this;
    return true;
}

bool LOOP::InsertEdgeAfter(EDGE* existing, EDGE* edge)
{
    if (!existing || !edge) return false;
    LISTNODE* at = edges.Find(existing);
    if (!edges.InsertAfter(at, edge)) return false;
    edge->loop = this;
    return true;
}

int LOOP::DeleteEdge(EDGE* edge)
{
    if (!edge || !edges.Remove(edge)) return 0;
    delete edge;
    return 1;
}

EDGE* LOOP::NextEdge(const EDGE* edge) const
{
    if (!edge) return nullptr;
    LISTNODE* n = edges.Find(edge);
    if (!n) return nullptr;
    return static_cast<EDGE*>(n->next ? n->next->item : edges.head->item);
}

EDGE* LOOP::PrevEdge(const EDGE* edge) const
{
    if (!edge) return nullptr;
    LISTNODE* n = edges.Find(edge);
    if (!n) return nullptr;
    return static_cast<EDGE*>(n->prev ? n->prev->item : edges.tail->item);
}

int32_t LOOP::NormaliseEdges()
{
    for (LISTNODE* n = edges.head; n; n = n->next) {
        if (!n->item) return 0;
        static_cast<EDGE*>(n->item)->Normalise();
    }
    return edges.GetCount();
}

// --- EDGE -------------------------------------------------------------------

EDGE::EDGE() { handle = new (std::nothrow) rfEdge(this); }

EDGE::EDGE(CURVE* c, int32_t rev) : curve(c), reversed(rev)
{
    if (curve) ++curve->useCount;
    handle = new (std::nothrow) rfEdge(this);
}

EDGE::EDGE(const EDGE& other) : reversed(other.reversed), partner(other.partner), loop(other.loop)
{
    EDGE& src = const_cast<EDGE&>(other);
    if (src.curve) {
        src.curve->copyWithHandles = src.copyWithHandles;
        curve = src.curve->Clone();
        if (curve) curve->useCount = 1;
    }
    if (src.copyWithHandles == 1) handle = new (std::nothrow) rfEdge(this);
    copyWithHandles = 0;
    src.copyWithHandles = 0;
}

void ReleaseCurve(CURVE* curve)
{
    if (curve && curve->useCount < 1) delete curve;
}

EDGE::~EDGE()
{
    if (handle) {
        handle->edge_ = nullptr;
        delete handle;
    }
    if (partner && partner->partner == this) partner->partner = nullptr;
    if (curve) {
        --curve->useCount;
        ReleaseCurve(curve);
    }
}

POINT EDGE::Start() const
{
    if (!curve) return POINT();
    return reversed == 1 ? curve->EndPoint() : curve->StartPoint();
}

POINT EDGE::End() const
{
    if (!curve) return POINT();
    return reversed == 1 ? curve->StartPoint() : curve->EndPoint();
}

void EDGE::SetStart(const POINT& p)
{
    if (!curve) return;
    if (reversed == 1) curve->SetEndPoint(p);
    else curve->SetStartPoint(p);
}

void EDGE::SetEnd(const POINT& p)
{
    if (!curve) return;
    if (reversed == 1) curve->SetStartPoint(p);
    else curve->SetEndPoint(p);
}

void EDGE::Normalise()
{
    if (reversed != 1 || !curve) return;
    reversed = 0;
    const POINT oldStart = curve->StartPoint(), oldEnd = curve->EndPoint();
    curve->SetStartPoint(oldEnd);
    curve->SetEndPoint(oldStart);
}

void EDGE::ReverseCurve()
{
    if (!curve) return;
    curve->Reverse();
    reversed = reversed == 1 ? 0 : 1;
}

VECTOR EDGE::FaceNormal() const
{
    if (!loop || !loop->face) return kZeroVector;
    return loop->face->GetNormal();
}

VECTOR EDGE::WallDirection() const
{
    if (!loop || !loop->face || !loop->face->owner) return kZeroVector;
    WALL* w = loop->face->owner;
    if (w->kind == WALL::kCircular) return w->DirectionAtFace(loop->face);
    return w->Direction();
}

void EDGE::SetCurve(CURVE* c)
{
    if (!c) return;
    if (curve) --curve->useCount;
    curve = c;
    ++curve->useCount;
}

EDGE* EDGE::NextInLoop() const { return loop ? loop->NextEdge(this) : nullptr; }
EDGE* EDGE::PrevInLoop() const { return loop ? loop->PrevEdge(this) : nullptr; }

int EDGE::SameEdge(const EDGE* other) const
{
    if (!other || !curve || !other->curve || curve->kind != CURVE::kLine || other->curve->kind != CURVE::kLine)
        return 0;
    const POINT s = Start(), e = End(), os = other->Start(), oe = other->End();
    const VECTOR d = (e - s).Unit(), f = (oe - os).Unit();
    if (!LINE3D(s, d).Coincides(LINE3D(os, f))) return 0;
    const POINT r = s + 5000.0 * d;
    const double a1 = (s - r).Length(), a2 = (e - r).Length();
    const double b1 = (os - r).Length(), b2 = (oe - r).Length();
    const double eps = 0.00001;
    auto between = [eps](double x, double p, double q) {
        return (p + eps < x && x < q - eps) || (q + eps < x && x < p - eps);
    };
    if (between(b1, a1, a2) || between(b2, a1, a2) || between(a1, b1, b2) || between(a2, b1, b2)) return 1;
    auto near = [eps](double x, double y) { return std::fabs(x - y) < eps; };
    if ((near(a1, b1) && near(a2, b2)) || (near(a2, b1) && near(a1, b2))) return 1;
    return 0;
}

// --- SLOPE ------------------------------------------------------------------

SLOPE& SLOPE::operator=(const SLOPE& o)
{
    if (this != &o) {
        wall = o.wall;
        baseHeight = o.baseHeight;
        angle = o.angle;
        overhang = o.overhang;
        face1 = face2 = face3 = nullptr;
    }
    return *this;
}

SLOPE::~SLOPE()
{
    delete face1;
    delete face2;
    delete face3;
    face1 = face2 = face3 = nullptr;
    if (handle) handle->slope_ = nullptr;
}

LOOP* LoopFromPoints(const POINT* points, int n)
{
    if (!points || n < 1) return nullptr;
    LOOP* loop = new (std::nothrow) LOOP(static_cast<EDGE*>(nullptr));
    if (!loop) return nullptr;
    for (int i = 0; i < n; ++i) {
        LINE* line = new (std::nothrow) LINE(points[i], points[(i + 1) % n]);
        EDGE* edge = line ? new (std::nothrow) EDGE(line, 0) : nullptr;
        if (!edge) {
            delete line;
            delete loop;
            return nullptr;
        }
        if (!loop->AddEdge(edge)) {
            delete edge;
            delete loop;
            return nullptr;
        }
    }
    return loop;
}

}  // namespace roofkernel
