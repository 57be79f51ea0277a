#include "architecture/roofkernel/RoofInterface.h"

#include "architecture/roofkernel/RoofHouse.h"
#include "architecture/roofkernel/RoofTopology.h"
#include "architecture/roofkernel/RoofWall.h"

#include <cmath>
#include <new>

namespace roofkernel {

namespace {

bool Finite(double v) { return std::isfinite(v); }
bool Finite(const rfPoint& p) { return Finite(p.x) && Finite(p.y) && Finite(p.z); }

bool SlopeValuesOk(double baseHeight, double angle, double overhang)
{
    if (!Finite(baseHeight) || !Finite(angle) || !Finite(overhang)) return false;
    return !(baseHeight < 0 || angle < 2 || angle > 90 || overhang < 0);
}

}  // namespace

// --- curves -----------------------------------------------------------------

void rfCurve::StartPoint(rfPoint&) const {}
void rfCurve::EndPoint(rfPoint&) const {}
double rfCurve::Length() const { return curve_ ? curve_->Length() : 0; }
int16_t rfCurve::GetUseCount() const { return curve_ ? curve_->useCount : 0; }
int rfCurve::GetKind() const { return curve_ ? curve_->kind : -1; }

rfLine::rfLine(LINE* l) : rfCurve(l) {}
rfCircle::rfCircle(CIRCLE* c) : rfCurve(c) {}

void rfLine::StartPoint(rfPoint& out) const
{
    if (curve_) out = curve_->StartPoint().ToRf();
}
void rfLine::EndPoint(rfPoint& out) const
{
    if (curve_) out = curve_->EndPoint().ToRf();
}
void rfCircle::StartPoint(rfPoint& out) const
{
    if (curve_) out = curve_->StartPoint().ToRf();
}
void rfCircle::EndPoint(rfPoint& out) const
{
    if (curve_) out = curve_->EndPoint().ToRf();
}

void rfCircle::GetThrough(rfPoint& out) const
{
    if (curve_ && curve_->kind == CURVE::kCircle) out = static_cast<CIRCLE*>(curve_)->through.ToRf();
}

// --- faces, loops, edges ----------------------------------------------------

int rfFace::GetLoopCount() const { return face_ ? face_->GetLoopCount() : 0; }

rfLoop* rfFace::GetLoop(int i) const
{
    const LOOP* l = face_ ? face_->GetLoop(i) : nullptr;
    return l ? l->handle : nullptr;
}

rfWall* rfFace::GetWall() const { return face_ && face_->owner ? face_->owner->handle : nullptr; }
int rfFace::GetTag1() const { return face_ ? face_->tag1 : 0; }

int rfLoop::GetEdgeCount() const { return loop_ ? loop_->GetEdgeCount() : 0; }

rfEdge* rfLoop::GetEdge(int i) const
{
    const EDGE* e = loop_ ? loop_->GetEdge(i) : nullptr;
    return e ? e->handle : nullptr;
}

rfFace* rfLoop::GetFace() const { return loop_ && loop_->face ? loop_->face->handle : nullptr; }

void rfEdge::GetStart(rfPoint& out) const
{
    if (edge_) out = edge_->Start().ToRf();
}

void rfEdge::GetEnd(rfPoint& out) const
{
    if (edge_) out = edge_->End().ToRf();
}

int rfEdge::IsReversed() const { return edge_ ? edge_->reversed : 0; }
rfCurve* rfEdge::GetCurve() const { return edge_ && edge_->curve ? edge_->curve->handle : nullptr; }
double rfEdge::GetLength() const { return edge_ && edge_->curve ? edge_->curve->Length() : 0; }
rfEdge* rfEdge::GetPartner() const { return edge_ && edge_->partner ? edge_->partner->handle : nullptr; }
rfLoop* rfEdge::GetLoop() const { return edge_ && edge_->loop ? edge_->loop->handle : nullptr; }

rfEdge* rfEdge::GetNext() const
{
    const EDGE* e = edge_ ? edge_->NextInLoop() : nullptr;
    return e ? e->handle : nullptr;
}

rfEdge* rfEdge::GetPrev() const
{
    const EDGE* e = edge_ ? edge_->PrevInLoop() : nullptr;
    return e ? e->handle : nullptr;
}

// --- slopes -----------------------------------------------------------------

rfSlope::rfSlope()
{
    slope_ = new (std::nothrow) SLOPE(this);
}

rfSlope::rfSlope(const rfSlope& other)
{
    slope_ = new (std::nothrow) SLOPE(this);
    if (slope_ && other.slope_) {
        *slope_ = *other.slope_;
        slope_->handle = this;
    }
}

rfSlope::~rfSlope()
{
    SLOPE* s = slope_;
    slope_ = nullptr;
    if (s) {
        s->handle = nullptr;
        delete s;
    }
}

int rfSlope::Set(double baseHeight, double angle, double overhang)
{
    if (!slope_) return kRoofFailed;
    if (!SlopeValuesOk(baseHeight, angle, overhang)) return kRoofBadValue;
    slope_->baseHeight = baseHeight;
    slope_->angle = angle;
    slope_->overhang = overhang;
    return kRoofOk;
}

double rfSlope::GetBaseHeight() const { return slope_ ? slope_->baseHeight : 0; }
double rfSlope::GetAngle() const { return slope_ ? slope_->angle : 0; }
double rfSlope::GetOverhang() const { return slope_ ? slope_->overhang : 0; }

int rfCreateSlope(rfSlope** out, rfWall* wall, double baseHeight, double angle, double overhang)
{
    if (!out) return kRoofFailed;
    *out = nullptr;
    if (!wall || !wall->wall_) return kRoofFailed;
    if (!SlopeValuesOk(baseHeight, angle, overhang)) return kRoofBadValue;
    rfSlope* s = new (std::nothrow) rfSlope();
    if (!s || !s->slope_) {
        delete s;
        return kRoofFailed;
    }
    s->slope_->wall = wall->wall_;
    s->slope_->baseHeight = baseHeight;
    s->slope_->angle = angle;
    s->slope_->overhang = overhang;
    *out = s;
    return kRoofOk;
}

}  // namespace roofkernel

namespace roofkernel {

namespace {

bool SamePoint(const rfPoint& a, const rfPoint& b) { return POINT(a) == POINT(b); }

// Level keys from 0 to the highest key the house ranks.
bool LevelKeyOk(int16_t key) { return key >= 0 && key <= kHighestLevelKey; }

// Straight-line points are no arc: centre and radius need a circle.
bool ArcPointsOk(const rfPoint& s, const rfPoint& t, const rfPoint& e)
{
    if (!Finite(s) || !Finite(t) || !Finite(e)) return false;
    if (SamePoint(s, t) || SamePoint(t, e) || SamePoint(s, e)) return false;
    POINT c;
    return CircleThroughPoints(POINT(s), POINT(t), POINT(e), c) > 0;
}

void SetCircular(CIRWAL* w, const rfPoint& s, const rfPoint& t, const rfPoint& e, int16_t key)
{
    w->levelKey = key;
    w->SetFromPoints(POINT(s), POINT(t), POINT(e));
}

}  // namespace

// --- walls ------------------------------------------------------------------

rfWall::~rfWall()
{
    WALL* w = wall_;
    wall_ = nullptr;
    if (w) {
        w->handle = nullptr;
        delete w;
    }
}

int16_t rfWall::GetLevelKey() const { return wall_ ? wall_->levelKey : 0; }
int rfWall::GetKind() const { return wall_ ? wall_->kind : 0; }
double rfWall::GetLength() const { return wall_ ? wall_->Direction().Length() : 0; }
int rfWall::GetSlopeCount() const { return wall_ ? wall_->GetSlopeCount() : 0; }

int rfWall::AddSlope(rfSlope* slope)
{
    if (!slope || !slope->slope_ || !wall_) return kRoofFailed;
    SLOPE* s = slope->slope_;
    const int32_t n = wall_->GetSlopeCount();
    if (wall_->slopes.Find(s)) return kRoofOk;
    if (n == 0) {
        if (s->baseHeight != 0 || s->angle != 90) return kRoofBadValue;
    } else {
        if (s->overhang != 0) return kRoofBadValue;
        const SLOPE* last = wall_->GetSlope(n - 1);
        if (!last) return kRoofFailed;
        if (!(s->baseHeight > last->baseHeight)) return kRoofBadValue;
        if (s->angle == last->angle && n > 1) return kRoofBadValue;
    }
    return wall_->AddSlope(s) == 0 ? kRoofOk : kRoofFailed;
}

int rfWall::RemoveSlope(rfSlope* slope)
{
    if (!slope || !wall_) return kRoofFailed;
    const int r = wall_->RemoveSlope(slope->slope_);
    if (r == 0) delete slope;
    return r;
}

rfSlope* rfWall::GetSlope(int i) const
{
    const SLOPE* s = wall_ ? wall_->GetSlope(i) : nullptr;
    return s ? s->handle : nullptr;
}

void rfWall::DeleteSlopes()
{
    if (wall_) wall_->DeleteSlopes();
}

rfFace* rfWall::GetSlopeFace(int i) const
{
    const FACE* f = wall_ ? wall_->GetSlopeFace(i) : nullptr;
    return f ? f->handle : nullptr;
}

int rfWall::GetExtraFaceCount() const { return wall_ ? wall_->CountExtraFaces() : 0; }

rfFace* rfWall::GetExtraFace(int n) const
{
    const FACE* f = wall_ ? wall_->GetExtraFace(n) : nullptr;
    return f ? f->handle : nullptr;
}

int rfStrwal::Set(const rfPoint& start, const rfPoint& end, int16_t levelKey)
{
    if (!wall_) return kRoofFailed;
    if (!Finite(start) || !Finite(end) || SamePoint(start, end) || !LevelKeyOk(levelKey)) return kRoofBadValue;
    STRWAL* w = static_cast<STRWAL*>(wall_);
    w->SetEnds(POINT(start), POINT(end));
    w->levelKey = levelKey;
    if (w->house) w->house->valid = 0;
    return kRoofOk;
}

void rfStrwal::GetStart(rfPoint& out) const
{
    if (wall_) out = static_cast<STRWAL*>(wall_)->start.ToRf();
}

void rfStrwal::GetEnd(rfPoint& out) const
{
    if (wall_) out = static_cast<STRWAL*>(wall_)->end.ToRf();
}

int rfSptwal::Set(const rfPoint& start, double angle, int16_t levelKey)
{
    if (!wall_) return kRoofFailed;
    if (!Finite(start) || !Finite(angle) || !LevelKeyOk(levelKey)) return kRoofBadValue;
    SPTWAL* w = static_cast<SPTWAL*>(wall_);
    w->SetPointAndAngle(POINT(start), angle);
    w->levelKey = levelKey;
    if (w->house) w->house->valid = 0;
    return kRoofOk;
}

void rfSptwal::GetStart(rfPoint& out) const
{
    if (wall_) out = static_cast<SPTWAL*>(wall_)->start.ToRf();
}

double rfSptwal::GetAngle() const { return wall_ ? static_cast<SPTWAL*>(wall_)->angle : 0; }

int rfCirwal::Set(const rfPoint& start, const rfPoint& through, const rfPoint& end, int16_t levelKey)
{
    if (!wall_) return kRoofFailed;
    if (!ArcPointsOk(start, through, end) || !LevelKeyOk(levelKey)) return kRoofBadValue;
    SetCircular(static_cast<CIRWAL*>(wall_), start, through, end, levelKey);
    if (wall_->house) wall_->house->valid = 0;
    return kRoofOk;
}

void rfCirwal::GetStart(rfPoint& out) const
{
    if (wall_) out = static_cast<CIRWAL*>(wall_)->start.ToRf();
}
void rfCirwal::GetThrough(rfPoint& out) const
{
    if (wall_) out = static_cast<CIRWAL*>(wall_)->through.ToRf();
}
void rfCirwal::GetEnd(rfPoint& out) const
{
    if (wall_) out = static_cast<CIRWAL*>(wall_)->end.ToRf();
}
void rfCirwal::GetCentre(rfPoint& out) const
{
    if (wall_) out = static_cast<CIRWAL*>(wall_)->centre.ToRf();
}
double rfCirwal::GetRadius() const { return wall_ ? static_cast<CIRWAL*>(wall_)->radius : 0; }

double rfCirwal::GetStartAngle() const
{
    if (!wall_) return 0;
    const CIRWAL* w = static_cast<CIRWAL*>(wall_);
    return CIRCLE::Bare(w->start, w->through, w->end).StartAngle();
}

double rfCirwal::GetEndAngle() const
{
    if (!wall_) return 0;
    const CIRWAL* w = static_cast<CIRWAL*>(wall_);
    return CIRCLE::Bare(w->start, w->through, w->end).EndAngle();
}

template <class Handle, class Wall>
static int MakeWall(Handle** out, rfHouse* house)
{
    Handle* h = new (std::nothrow) Handle();
    Wall* w = h ? new (std::nothrow) Wall(h, house->house_) : nullptr;
    if (!w) {
        delete h;
        return kRoofFailed;
    }
    h->wall_ = w;
    *out = h;
    return kRoofOk;
}

int rfCreateStrwal(rfStrwal** out, rfHouse* house, rfPoint start, rfPoint end, int16_t levelKey)
{
    if (!out) return kRoofFailed;
    *out = nullptr;
    if (!house || !house->house_) return kRoofFailed;
    if (!Finite(start) || !Finite(end) || SamePoint(start, end) || !LevelKeyOk(levelKey)) return kRoofBadValue;
    rfStrwal* h = nullptr;
    if (MakeWall<rfStrwal, STRWAL>(&h, house) != kRoofOk) return kRoofFailed;
    static_cast<STRWAL*>(h->wall_)->SetEnds(POINT(start), POINT(end));
    h->wall_->levelKey = levelKey;
    *out = h;
    return kRoofOk;
}

int rfCreateSptwal(rfSptwal** out, rfHouse* house, rfPoint start, double angle, int16_t levelKey)
{
    if (!out) return kRoofFailed;
    *out = nullptr;
    if (!house || !house->house_) return kRoofFailed;
    if (!Finite(start) || !Finite(angle) || !LevelKeyOk(levelKey)) return kRoofBadValue;
    rfSptwal* h = nullptr;
    if (MakeWall<rfSptwal, SPTWAL>(&h, house) != kRoofOk) return kRoofFailed;
    static_cast<SPTWAL*>(h->wall_)->SetPointAndAngle(POINT(start), angle);
    h->wall_->levelKey = levelKey;
    *out = h;
    return kRoofOk;
}

int rfCreateCirwal(rfCirwal** out, rfHouse* house, rfPoint start, rfPoint through, rfPoint end, int16_t levelKey)
{
    if (!out) return kRoofFailed;
    *out = nullptr;
    if (!house || !house->house_) return kRoofFailed;
    if (!ArcPointsOk(start, through, end) || !LevelKeyOk(levelKey)) return kRoofBadValue;
    rfCirwal* h = nullptr;
    if (MakeWall<rfCirwal, CIRWAL>(&h, house) != kRoofOk) return kRoofFailed;
    SetCircular(static_cast<CIRWAL*>(h->wall_), start, through, end, levelKey);
    *out = h;
    return kRoofOk;
}

// --- houses -----------------------------------------------------------------

rfHouse::rfHouse() { house_ = new (std::nothrow) HOUSE(this); }

rfHouse::rfHouse(const rfHouse& other)
{
    house_ = other.house_ ? new (std::nothrow) HOUSE(*other.house_) : new (std::nothrow) HOUSE();
    if (house_) house_->handle = this;
}

rfHouse& rfHouse::operator=(const rfHouse& other)
{
    if (this == &other) return *this;
    HOUSE* copy = other.house_ ? new (std::nothrow) HOUSE(*other.house_) : nullptr;
    if (!copy) return *this;
    if (house_) {
        house_->handle = nullptr;
        delete house_;
    }
    house_ = copy;
    house_->handle = this;
    return *this;
}

rfHouse::~rfHouse()
{
    HOUSE* h = house_;
    house_ = nullptr;
    if (h) {
        h->handle = nullptr;
        delete h;
    }
}

void rfHouse::SetMode(int mode)
{
    if (house_) house_->SetMode(mode);
}
int rfHouse::GetWallCount() const { return house_ ? house_->GetWallCount() : 0; }

rfWall* rfHouse::GetWall(int i) const
{
    const WALL* w = house_ ? house_->GetWall(i) : nullptr;
    return w ? w->handle : nullptr;
}

int rfHouse::AddWall(rfWall* wall)
{
    if (!house_ || !wall || !wall->wall_) return kRoofOk;
    return house_->AddWall(wall->wall_);
}

int rfHouse::RemoveWall(rfWall* wall)
{
    if (!house_ || !wall) return kRoofFailed;
    return house_->RemoveWall(wall->wall_);
}

int rfHouse::Solve() { return house_ ? house_->Solve() : kRoofFailed; }

void rfHouse::Clear()
{
    if (house_) house_->Clear();
}

int rfCreateHouse(rfHouse** out)
{
    if (!out) return kRoofFailed;
    *out = nullptr;
    rfHouse* h = new (std::nothrow) rfHouse();
    if (!h || !h->house_) {
        delete h;
        return kRoofFailed;
    }
    *out = h;
    return kRoofOk;
}

// --- house lists ------------------------------------------------------------

rfHouseList::rfHouseList() { list_ = new (std::nothrow) HOUSELIST(this); }

rfHouseList::~rfHouseList()
{
    HOUSELIST* l = list_;
    list_ = nullptr;
    delete l;
}

int rfHouseList::Solve() { return list_ ? list_->SolveAll() : kRoofFailed; }
int rfHouseList::GetHouseCount() const { return list_ ? list_->GetCount() : 0; }

int rfHouseList::AddHouse(rfHouse* house)
{
    if (!list_ || !house || !house->house_) return kRoofOk;
    return list_->AddHouse(house->house_);
}

int16_t rfHouseList::RemoveHouse(rfHouse* house)
{
    if (!list_ || !house) return kRoofFailed;
    return static_cast<int16_t>(list_->RemoveHouse(house->house_));
}

rfHouse* rfHouseList::GetHouse(int i) const
{
    const HOUSE* h = list_ ? list_->GetHouse(i) : nullptr;
    return h ? h->handle : nullptr;
}

void rfHouseList::RemoveAll()
{
    if (list_) list_->Clear();
}

}  // namespace roofkernel

namespace roofkernel {

namespace {

template <class Record>
Record* CopyWallBase(const WALL* source, rfWall* handle)
{
    Record* w = new (std::nothrow) Record(handle, source ? source->house : nullptr);
    if (w && source) w->Assign(*source);
    if (w) w->handle = handle;
    return w;
}

template <class Record>
void ReplaceWall(rfWall& self, const WALL* source)
{
    Record* w = CopyWallBase<Record>(source, &self);
    if (!w) return;
    if (self.wall_) {
        self.wall_->handle = nullptr;
        delete self.wall_;
    }
    self.wall_ = w;
}

}  // namespace

rfStrwal::rfStrwal(const rfStrwal& other) : rfWall() { wall_ = CopyWallBase<STRWAL>(other.wall_, this); }
rfStrwal& rfStrwal::operator=(const rfStrwal& other)
{
    if (this != &other) ReplaceWall<STRWAL>(*this, other.wall_);
    return *this;
}
rfSptwal::rfSptwal(const rfSptwal& other) : rfWall() { wall_ = CopyWallBase<SPTWAL>(other.wall_, this); }
rfSptwal& rfSptwal::operator=(const rfSptwal& other)
{
    if (this != &other) ReplaceWall<SPTWAL>(*this, other.wall_);
    return *this;
}
rfCirwal::rfCirwal(const rfCirwal& other) : rfWall() { wall_ = CopyWallBase<CIRWAL>(other.wall_, this); }
rfCirwal& rfCirwal::operator=(const rfCirwal& other)
{
    if (this != &other) ReplaceWall<CIRWAL>(*this, other.wall_);
    return *this;
}

}  // namespace roofkernel
