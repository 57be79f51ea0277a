#include "architecture/roofkernel/RoofWall.h"

#include "architecture/roofkernel/RoofInterface.h"

#include <cmath>
#include <new>

namespace roofkernel {

namespace {

bool IsRightAngle(double a) { return NearlyEqual(a, 90); }

POINT Raised(const POINT& p, double h) { return POINT(p.x, p.y, p.z + h); }
POINT AtHeight(const POINT& p, double z) { return POINT(p.x, p.y, z); }

// One loop of edges on the given curves (each edge not reversed unless said
// so); null when memory runs out, in which case the curves are deleted.
LOOP* LoopOfCurves(CURVE* const* curves, const int* reversed, int n)
{
    LOOP* loop = new (std::nothrow) LOOP(static_cast<EDGE*>(nullptr));
    bool ok = loop != nullptr;
    for (int i = 0; i < n; ++i) {
        if (!ok || !curves[i]) {
            ok = false;
            if (curves[i] && curves[i]->useCount == 0) delete curves[i];
            continue;
        }
        EDGE* e = new (std::nothrow) EDGE(curves[i], reversed ? reversed[i] : 0);
        if (!e) {
            if (curves[i]->useCount == 0) delete curves[i];
            ok = false;
            continue;
        }
        if (!loop->AddEdge(e)) {
            delete e;
            ok = false;
        }
    }
    if (!ok) {
        delete loop;
        return nullptr;
    }
    return loop;
}

FACE* FaceOfLoop(LOOP* loop, SURFACE* surface, int tag1)
{
    if (!loop || !surface) {
        delete loop;
        delete surface;
        return nullptr;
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
    f->tag1 = tag1;
    f->tag2 = 0;
    return f;
}

FACE* QuadFace(const POINT& a, const POINT& b, const POINT& c, const POINT& d, SURFACE* surface, int tag1)
{
    CURVE* curves[4] = {new (std::nothrow) LINE(a, b), new (std::nothrow) LINE(b, c),
                        new (std::nothrow) LINE(c, d), new (std::nothrow) LINE(d, a)};
    return FaceOfLoop(LoopOfCurves(curves, nullptr, 4), surface, tag1);
}

}  // namespace

double FaceBottomZ(const FACE* face)
{
    const LOOP* l = face ? face->GetLoop(0) : nullptr;
    const EDGE* e = l ? l->GetEdge(0) : nullptr;
    return e ? e->Start().z : 0;
}

double FaceTopZ(const FACE* face)
{
    const LOOP* l = face ? face->GetLoop(0) : nullptr;
    const EDGE* e = l ? l->GetEdge(2) : nullptr;
    return e ? e->Start().z : 0;
}

bool FaceEdgeLine(const FACE* face, int i, LINE3D& out)
{
    const LOOP* l = face ? face->GetLoop(0) : nullptr;
    const EDGE* e = l ? l->GetEdge(i) : nullptr;
    if (!e || !e->curve) return false;
    out = LINE3D(e->Start(), (e->End() - e->Start()).Unit());
    return true;
}

// --- WALL -------------------------------------------------------------------

WALL::~WALL()
{
    userCount = 0;
    if (next && next->prev == this) next->prev = nullptr;
    if (prev && prev->next == this) prev->next = nullptr;
    next = prev = nullptr;
    source = nullptr;
    DeleteSlopes();
}

void WALL::Assign(const WALL& other)
{
    if (&other == this) return;
    kind = other.kind;
    levelRank = other.levelRank;
    levelKey = other.levelKey;
    userCount = other.userCount;
    house = other.house;
    // A copy stands on its own: it takes no source wall.
    source = nullptr;
    next = prev = nullptr;
    for (LISTNODE* n = other.slopes.head; n; n = n->next) {
        const SLOPE* s = static_cast<SLOPE*>(n->item);
        SLOPE* c = new (std::nothrow) SLOPE(this, s->baseHeight, s->angle, s->overhang);
        if (!c) return;
        if (!slopes.AddTail(c)) {
            delete c;
            return;
        }
    }
}

int WALL::AddSlope(SLOPE* slope)
{
    if (!slope || slopes.Find(slope)) return 0;
    if (!slopes.AddTail(slope)) return -1;
    slope->wall = this;
    if (slopes.GetCount() >= 2) BuildFaces();
    return 0;
}

int WALL::RemoveSlope(SLOPE* slope)
{
    if (!slope || !slopes.Remove(slope)) return -1;
    if (slope->handle) {
        rfSlope* h = slope->handle;
        h->slope_ = nullptr;
        slope->handle = nullptr;
        delete slope;
        // The host's handle stays and now names no slope; it deletes itself
        // through the interface's RemoveSlope.
        (void)h;
    } else {
        delete slope;
    }
    return 0;
}

void WALL::DeleteSlopes()
{
    for (LISTNODE* n = slopes.head; n; n = n->next) {
        SLOPE* s = static_cast<SLOPE*>(n->item);
        if (s->handle) delete s->handle;  // the handle owns the slope
        else delete s;
    }
    slopes.RemoveAll();
}

FACE* WALL::GetSlopeFace(int32_t i) const
{
    const SLOPE* s = GetSlope(i);
    return s ? s->face1 : nullptr;
}

void WALL::SetSlopeFace(int32_t i, FACE* face)
{
    SLOPE* s = GetSlope(i);
    if (!face || !s) return;
    face->owner = this;
    face->tag2 = 0;
    s->face1 = face;
}

int32_t WALL::CountExtraFaces() const
{
    int32_t n = 0;
    for (LISTNODE* p = slopes.head; p; p = p->next) {
        const SLOPE* s = static_cast<SLOPE*>(p->item);
        if (!s) return -1;
        if (s->face2 && s->face2->owner) ++n;
    }
    return n;
}

FACE* WALL::GetExtraFace(int32_t n) const
{
    if (n < 0) return nullptr;
    for (LISTNODE* p = slopes.head; p; p = p->next) {
        const SLOPE* s = static_cast<SLOPE*>(p->item);
        if (s && s->face2) {
            if (n == 0) return s->face2;
            --n;
        }
    }
    return nullptr;
}

int WALL::SetExtraFace(int32_t n, FACE* face)
{
    if (!face) return 0;
    face->owner = this;
    face->tag2 = 1;
    int32_t k = n;
    if (k >= 0) {
        for (LISTNODE* p = slopes.head; p; p = p->next) {
            SLOPE* s = static_cast<SLOPE*>(p->item);
            if (s && s->face2) {
                if (k == 0) {
                    if (s->face2 != face) delete s->face2;
                    s->face2 = face;
                    return 1;
                }
                --k;
            }
        }
    }
    SLOPE* bare = new (std::nothrow) SLOPE(this, 0, 0, 0);
    if (!bare || !slopes.AddTail(bare)) {
        delete bare;
        delete face;
        return -1;
    }
    bare->face2 = face;
    return 1;
}

void WALL::DeleteSlopeFaces()
{
    slopes.ForEach<SLOPE>([](SLOPE* s) {
        delete s->face1;
        s->face1 = nullptr;
    });
}

void WALL::DeleteExtraFaces()
{
    slopes.ForEach<SLOPE>([](SLOPE* s) {
        delete s->face2;
        s->face2 = nullptr;
    });
}

void WALL::DeleteWallFace()
{
    SLOPE* s = GetSlope(0);
    if (!s) return;
    delete s->face3;
    s->face3 = nullptr;
}

double WALL::SlopeAngleOfFace(const FACE* face) const
{
    if (!face) return -1;
    for (LISTNODE* p = slopes.head; p; p = p->next) {
        const SLOPE* s = static_cast<SLOPE*>(p->item);
        if (s->face1 == face) return s->angle;
    }
    return -1;
}

int32_t WALL::SlopeIndexOfFace(const FACE* face) const
{
    if (!face) return -1;
    int32_t i = 0;
    for (LISTNODE* p = slopes.head; p; p = p->next, ++i)
        if (static_cast<SLOPE*>(p->item)->face1 == face) return i;
    return -1;
}

int WALL::DeleteFace(FACE* face)
{
    if (!face) return 1;
    for (LISTNODE* p = slopes.head; p; p = p->next) {
        SLOPE* s = static_cast<SLOPE*>(p->item);
        if (s->face1 == face) {
            delete face;
            s->face1 = nullptr;
            return 0;
        }
    }
    return 1;
}

int WALL::DeleteExtraFace(FACE* face)
{
    if (!face) return 1;
    for (LISTNODE* p = slopes.head; p; p = p->next) {
        SLOPE* s = static_cast<SLOPE*>(p->item);
        if (s->face2 == face) {
            delete face;
            s->face2 = nullptr;
            return 0;
        }
    }
    return 1;
}

double WALL::Overhang() const
{
    const SLOPE* s = GetSlope(0);
    return s ? s->overhang : 0;
}

bool WALL::IsGable() const
{
    const SLOPE* s = GetSlope(1);
    return s && IsRightAngle(s->angle);
}

double WALL::SlopeBaseZ(int32_t i) const
{
    const FACE* band = GetSlopeFace(0);
    const LOOP* l = band ? band->GetLoop(0) : nullptr;
    const EDGE* e = l ? l->GetEdge(2) : nullptr;
    if (!e) return -1;
    const double z0 = e->Start().z;
    if (i == 0) return z0;
    const FACE* f = GetSlopeFace(i);
    const LOOP* fl = f ? f->GetLoop(0) : nullptr;
    const EDGE* fe = fl ? fl->GetEdge(0) : nullptr;
    if (!fe) return -1;
    const double z = fe->Start().z;
    const SLOPE* second = GetSlope(1);
    if (GreaterOrAbout(z, z0) || (second && NearlyEqual(second->angle, 90))) return z;
    const double a = second ? second->angle * kPi / 180.0 : 0;
    return z + Overhang() / std::cos(a);
}

int32_t WALL::FindSlopeAt(const POINT& point, POINT& hit) const
{
    const LINE3D vertical(point, kUnitZ);
    const int32_t count = GetSlopeCount();
    for (int32_t i = 1; i < count; ++i) {
        const FACE* f = GetSlopeFace(i);
        const PLANE* plane = f ? f->Plane() : nullptr;
        if (!plane) return -1;
        POINT h;
        if (!vertical.IntersectPlane(*plane, h)) continue;
        const LOOP* l = f->GetLoop(0);
        const EDGE* e0 = l ? l->GetEdge(0) : nullptr;
        const EDGE* e3 = l ? l->GetEdge(3) : nullptr;
        if (!e0 || !e3) return -1;
        if (GreaterOrAbout(h.z, e0->Start().z) && DefinitelyLess(h.z, e3->Start().z)) {
            hit = h;
            return i;
        }
    }
    return count - 1;
}

VECTOR WALL::DirectionAtFace(const FACE* face) const
{
    if (!face || (face->surface && face->surface->kind == SURFACE::kCone)) return kZeroVector;
    return kUnitZ.Cross(face->GetNormal());
}

// The builder of straight and split walls: wall face, eave band and one roof
// face per further slope, each roof face sharing its lower edge's curve with
// the face below.
int WALL::BuildPlanarFaces(VECTOR& normal, LINE& eave, const POINT& start, const POINT& end, bool split)
{
    if (GetSlopeCount() < 2) return 0;
    const SLOPE* first = GetSlope(0);
    const SLOPE* second = GetSlope(1);
    const double o = first->overhang;
    const double h1 = second->baseHeight;
    const double a1 = second->angle;

    normal = (end - start).Cross(kUnitZ).Unit();
    eave.start = AtHeight(start, h1) + o * normal;
    eave.end = AtHeight(end, h1) + o * normal;

    DeleteSlopeFaces();
    DeleteWallFace();

    double top = h1;
    if (!IsRightAngle(a1)) {
        double rise = std::tan(a1 * kPi / 180.0) * o;
        if (!split && rise > kRoofExtent) rise = kRoofExtent;
        top = h1 + rise;
    }

    FACE* wallFace = QuadFace(start, end, Raised(end, top), Raised(start, top),
                              new (std::nothrow) PLANE(start, normal), 0);
    if (!wallFace) return -1;
    wallFace->owner = this;
    GetSlope(0)->face3 = wallFace;

    const POINT sp = start + o * normal, ep = end + o * normal;
    FACE* band = QuadFace(sp, ep, eave.end, eave.start, new (std::nothrow) PLANE(eave.start, normal), 0);
    if (!band) return -1;
    SetSlopeFace(0, band);

    const int32_t count = GetSlopeCount();
    for (int32_t i = 1; i < count; ++i) {
        SLOPE* slope = GetSlope(i);
        const FACE* below = GetSlopeFace(i - 1);
        const LOOP* bl = below ? below->GetLoop(0) : nullptr;
        EDGE* t = bl ? bl->GetEdge(2) : nullptr;
        if (!t || !t->curve) break;
        const POINT ts = t->Start(), te = t->End();
        const double z0 = ts.z;
        const double a = slope->angle;
        const double ar = a * kPi / 180.0;
        const SLOPE* n = GetSlope(i + 1);
        double r = kRoofExtent;
        if (i == 1) {
            if (n) {
                r = (n->baseHeight - z0) / std::sin(ar);
            } else if (!IsRightAngle(a)) {
                if (split) {
                    r = kRoofExtent + o / std::cos(ar);
                } else {
                    double run = kRoofExtent / std::tan(a1 * kPi / 180.0);
                    if (run > o) {
                        run = o;
                        r = kRoofExtent;
                    } else {
                        r = 0;
                    }
                    r = run / std::cos(ar) + r;
                }
            }
        } else if (n) {
            if (n->baseHeight < z0) continue;
            r = (n->baseHeight - z0) / std::sin(ar);
        }
        const VECTOR axis = eave.end - eave.start;
        const TRANSFORM rot = MakeRotation(a, axis);
        const VECTOR u = RotateVector(&rot, -normal);
        const POINT us = ts + r * u, ue = te + r * u;

        CURVE* curves[4] = {t->curve, new (std::nothrow) LINE(ts, us), new (std::nothrow) LINE(us, ue),
                            new (std::nothrow) LINE(ue, te)};
        const int rev[4] = {t->reversed == 1 ? 0 : 1, 0, 0, 0};
        LOOP* loop = LoopOfCurves(curves, rev, 4);
        if (!loop) return -1;
        const EDGE* e0 = loop->GetEdge(0);
        const EDGE* e1 = loop->GetEdge(1);
        const VECTOR nrm = e0->GetVector().Cross(e1->GetVector()).Unit();
        FACE* roof = FaceOfLoop(loop, new (std::nothrow) PLANE(e0->Start(), nrm), 1);
        if (!roof) return -1;
        SetSlopeFace(i, roof);
    }
    return 0;
}

// --- STRWAL -----------------------------------------------------------------

void STRWAL::CopyFrom(const STRWAL& other)
{
    Assign(other);
    start = other.start;
    end = other.end;
    normal = other.normal;
    eave.SetPoints(other.eave.start, other.eave.end);
}

int STRWAL::BuildFaces() { return BuildPlanarFaces(normal, eave, start, end, false); }

WALL* STRWAL::Clone(HOUSE* h) const
{
    STRWAL* w = new (std::nothrow) STRWAL();
    if (!w) return nullptr;
    w->CopyFrom(*this);
    w->house = h;
    return w;
}

// --- SPTWAL -----------------------------------------------------------------

void SPTWAL::SetPointAndAngle(const POINT& s, double a)
{
    start = s;
    angle = a;
    const double r = a * 0.017453292519943295;
    end = POINT(s.x + std::cos(r), s.y + std::sin(r), 0);
}

void SPTWAL::SetFromPoints(const POINT& p, const POINT& q)
{
    start = p;
    const VECTOR d = (q - p).Unit();
    end = p + d;
    double c = d * kUnitX;
    if (c > 1) c = 1;
    if (c < -1) c = -1;
    angle = RadiansToDegrees(std::acos(c));
}

void SPTWAL::CopyFrom(const SPTWAL& other)
{
    Assign(other);
    start = other.start;
    end = other.end;
    angle = other.angle;
    normal = other.normal;
    eave.SetPoints(other.eave.start, other.eave.end);
}

int SPTWAL::BuildFaces() { return BuildPlanarFaces(normal, eave, start, end, true); }

WALL* SPTWAL::Clone(HOUSE* h) const
{
    SPTWAL* w = new (std::nothrow) SPTWAL();
    if (!w) return nullptr;
    w->CopyFrom(*this);
    w->house = h;
    return w;
}

// --- CIRWAL -----------------------------------------------------------------

void CIRWAL::SetFromPoints(const POINT& s, const POINT& t, const POINT& e)
{
    start = s;
    through = t;
    end = e;
    POINT c;
    radius = CircleThroughPoints(s, t, e, c);
    centre = radius < 0 ? POINT() : c;
    middle = ArcMidpoint(s, t, e, centre);
}

void CIRWAL::CopyFrom(const CIRWAL& other)
{
    Assign(other);
    start = other.start;
    through = other.through;
    end = other.end;
    centre = other.centre;
    middle = other.middle;
    radius = other.radius;
    normal = other.normal;
    eave.SetPoints(other.eave.start, other.eave.end);
}

WALL* CIRWAL::Clone(HOUSE* h) const
{
    CIRWAL* w = new (std::nothrow) CIRWAL();
    if (!w) return nullptr;
    w->CopyFrom(*this);
    w->house = h;
    return w;
}

int CIRWAL::BuildFaces()
{
    if (GetSlopeCount() < 2) return 0;
    const double o = GetSlope(0)->overhang;
    const double h1 = GetSlope(1)->baseHeight;
    const double a1 = GetSlope(1)->angle;

    normal = (end - start).Cross(kUnitZ).Unit();
    eave.start = AtHeight(start + o * (start - centre).Unit(), h1);
    eave.end = AtHeight(end + o * (end - centre).Unit(), h1);

    DeleteSlopeFaces();
    DeleteWallFace();
    double top = h1;
    if (!IsRightAngle(a1)) top += std::tan(a1 * kPi / 180.0) * o;

    {
        CURVE* curves[4] = {new (std::nothrow) CIRCLE(start, middle, end),
                            new (std::nothrow) LINE(end, Raised(end, top)),
                            new (std::nothrow) CIRCLE(Raised(end, top), Raised(middle, top), Raised(start, top)),
                            new (std::nothrow) LINE(Raised(start, top), start)};
        FACE* f = FaceOfLoop(LoopOfCurves(curves, nullptr, 4), new (std::nothrow) CONE(start, middle, end, 90), 0);
        if (!f) return -1;
        f->owner = this;
        GetSlope(0)->face3 = f;
    }

    const POINT mp = middle + o * normal;
    const POINT es0 = AtHeight(eave.start, 0), ee0 = AtHeight(eave.end, 0);
    const POINT mpUp(mp.x, mp.y, mp.z + h1);
    {
        CURVE* curves[4] = {new (std::nothrow) CIRCLE(es0, mp, ee0), new (std::nothrow) LINE(ee0, eave.end),
                            new (std::nothrow) CIRCLE(eave.end, mpUp, eave.start),
                            new (std::nothrow) LINE(eave.start, es0)};
        FACE* f = FaceOfLoop(LoopOfCurves(curves, nullptr, 4),
                             new (std::nothrow) CONE(eave.start, mp, eave.end, 90), 0);
        if (!f) return -1;
        SetSlopeFace(0, f);
    }

    EDGE* t = GetSlopeFace(0)->GetLoop(0)->GetEdge(2);
    const POINT apex(centre.x, centre.y, centre.z + h1 + radius * std::tan(a1 * kPi / 180.0));
    CURVE* curves[3] = {t->curve, new (std::nothrow) LINE(eave.end, apex), new (std::nothrow) LINE(apex, eave.start)};
    const int rev[3] = {1, 0, 0};
    FACE* roof = FaceOfLoop(LoopOfCurves(curves, rev, 3), new (std::nothrow) CONE(eave.start, mpUp, eave.end, a1), 1);
    if (!roof) return -1;
    SetSlopeFace(1, roof);
    return 0;
}

int CIRWAL::SubstituteWalls(LIST& list)
{
    if (!next || !prev) return 0;
    const FACE* own = GetSlopeFace(1);
    const FACE* pf = prev->GetSlopeFace(1);
    const FACE* nf = next->GetSlopeFace(1);
    if (!own || !pf || !nf || !own->surface || !pf->Plane() || !nf->Plane()) return 0;
    if (own->surface->kind != SURFACE::kCone) return 0;
    const POINT apex = static_cast<const CONE*>(own->surface)->apex;
    const double o = Overhang();
    const double rp = radius + o;
    const double hP = prev->GetSlope(1)->baseHeight;
    const double hN = next->GetSlope(1)->baseHeight;

    LINE3D ridge;
    if (IntersectPlanes(pf->Plane(), nf->Plane(), ridge) != 2 || NearlyEqual(ridge.direction.z, 0)) {
        const TRANSFORM turn = MakeRotation(90, kUnitZ);
        const PLANE v(centre, RotateVector(&turn, (centre - middle).Unit()));
        if (IntersectPlanes(nf->Plane(), &v, ridge) != 2) return 0;
    }
    if (NearlyEqual(ridge.direction.z, 0)) return 0;
    if (DefinitelyGreater(ridge.direction.z, 0)) ridge.direction = -ridge.direction;
    const POINT x = ridge.point + ((apex.z - ridge.point.z) / ridge.direction.z) * ridge.direction;
    // With the ridge point at the apex itself (an arc tangent to both
    // neighbours) the side planes below are not defined.
    if ((x - apex).Length() < kCurveTolerance) return 0;

    // Where a neighbour's eave line meets the eave circle; false when it
    // misses the circle.
    auto crossing = [&](const WALL* w, bool startSide, POINT& out) {
        const LINE e = w->CopyEave();
        const POINT c(centre.x, centre.y, e.start.z);
        const VECTOR u = (e.end - e.start).Unit();
        const POINT f = LINE3D(e.start, u).ProjectPoint(c);
        const double d = (c - f).Length();
        const double h2 = rp * rp - d * d;
        if (h2 < 0) return false;
        const double h = std::sqrt(h2);
        out = startSide ? f - h * u : f + h * u;
        return true;
    };
    POINT ca, cb;
    if (!crossing(prev, true, ca) || !crossing(next, false, cb)) return 0;

    const PLANE planeA(x, (x - apex).Cross(ca - x).Unit());
    const PLANE planeB(x, (cb - x).Cross(x - apex).Unit());
    const PLANE ground(POINT(), kUnitZ);

    auto makeWall = [&](const POINT& s, const POINT& e, double over, double base, double ang) -> STRWAL* {
        STRWAL* w = new (std::nothrow) STRWAL(house, s, e);
        if (!w) return nullptr;
        w->levelKey = levelKey;
        w->levelRank = levelRank;
        w->source = this;
        SLOPE* s0 = new (std::nothrow) SLOPE(w, 0, 90, over);
        SLOPE* s1 = new (std::nothrow) SLOPE(w, base, ang, 0);
        if (!s0 || !s1 || w->AddSlope(s0) != 0) {
            delete s0;
            delete s1;
            delete w;
            return nullptr;
        }
        if (w->AddSlope(s1) != 0) {
            delete s1;
            delete w;
            return nullptr;
        }
        return w;
    };
    auto sideAngle = [&](const POINT& c, const VECTOR& d, double h) {
        const POINT u = c + ((x - c) * d) * d;
        const POINT t(x.x, x.y, h);
        double cs = (x - u).Unit() * (t - u).Unit();
        if (cs > 1) cs = 1;
        if (cs < -1) cs = -1;
        return RadiansToDegrees(std::acos(cs));
    };
    auto distanceToLine = [](const POINT& p, const POINT& base, const VECTOR& d) {
        const POINT f = LINE3D(base, d).ProjectPoint(p);
        return (p - f).Length();
    };

    LINE3D la, lb;
    if (IntersectPlanes(&planeA, &ground, la) != 2 || IntersectPlanes(&planeB, &ground, lb) != 2) return 0;
    const VECTOR da = planeA.normal.Cross(kUnitZ).Unit();
    const VECTOR db = planeB.normal.Cross(kUnitZ).Unit();
    const POINT oPt = start - (2 * radius) * da;
    const POINT mPt = end + (2 * radius) * db;
    const double oA = distanceToLine(ca, AtHeight(start, hP), da);
    const double oB = distanceToLine(cb, AtHeight(end, hN), db);
    const double aA = sideAngle(ca, da, hP);
    const double aB = sideAngle(cb, db, hN);

    STRWAL* wa = makeWall(start, oPt, oA, hP, aA);
    if (!wa) return 0;
    if (!list.AddTail(wa)) {
        delete wa;
        return 0;
    }
    STRWAL* wb = makeWall(mPt, end, oB, hN, aB);
    if (!wb) return 0;
    if (!list.AddTail(wb)) {
        delete wb;
        return 0;
    }
    STRWAL* wc = makeWall(oPt, mPt, 0, hP < hN ? hP : hN, 90);
    if (!wc) return 0;
    if (!list.AddTail(wc)) {
        delete wc;
        return 0;
    }
    return 1;
}

}  // namespace roofkernel
