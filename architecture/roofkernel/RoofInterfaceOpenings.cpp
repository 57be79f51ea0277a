// Interface handles of dormers, skylights, prisms and areas.
#include "architecture/roofkernel/RoofHouse.h"
#include "architecture/roofkernel/RoofInterface.h"
#include "architecture/roofkernel/RoofOpenings.h"

#include <cmath>
#include <initializer_list>
#include <new>
#include <vector>

namespace roofkernel {

namespace {

// Detaches a record from its handle and deletes it, leaving the pointer null.
template <class Record>
void Release(Record*& record)
{
    Record* r = record;
    record = nullptr;
    if (r) {
        r->handle = nullptr;
        delete r;
    }
}

// Replaces a handle's record with a copy of another's; when the copy cannot
// be made the handle keeps what it had.
template <class Handle, class Record, class Copier>
Handle& AssignCopy(Handle& self, const Handle& other, Record* Handle::*member, Copier copy)
{
    if (&self == &other) return self;
    Record* fresh = copy(other.*member, &self);
    if (!fresh) return self;
    Release(self.*member);
    self.*member = fresh;
    return self;
}

// Makes a handle, lets `link` give it a new record and `fill` set it up; on
// failure nothing is left behind and the result code is returned.
template <class Handle, class Link, class Fill>
int CreateHandle(Handle** out, Link link, Fill fill)
{
    Handle* h = new (std::nothrow) Handle();
    if (!h || !link(h)) {
        delete h;
        return kRoofFailed;
    }
    const int r = fill(h);
    if (r != kRoofOk) {
        delete h;
        return r;
    }
    *out = h;
    return kRoofOk;
}

bool Finite(const rfPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool AngleOk(double a) { return std::isfinite(a) && a >= 2 && a <= 90; }

// The first roof slope's angle, or -1 when the wall has none.
double RoofAngleOf(const WALL* wall)
{
    const SLOPE* s = wall ? wall->GetSlope(1) : nullptr;
    return s ? s->angle : -1;
}

bool RoofAngleOk(double a, const WALL* wall)
{
    const double limit = RoofAngleOf(wall);
    return limit >= 0 && std::isfinite(a) && a >= 2 && a <= limit;
}

void SetBase(DORMER* d, const rfDormerBase& base, bool trapezium)
{
    d->position = POINT(base.position);
    if (trapezium) d->parameters.baseWidth = base.width;
    else d->parameters.width = base.width;
    d->parameters.heightMode = base.heightMode == 1 ? 1 : 2;
    if (d->parameters.heightMode == 1) {
        d->parameters.frontHeight = base.heightValue;
        d->parameters.depth = kUnusedValue;
    } else {
        d->parameters.depth = base.heightValue;
        d->parameters.frontHeight = kUnusedValue;
    }
}

bool BaseOk(const rfDormerBase& base)
{
    return Finite(base.position) && std::isfinite(base.width) && std::isfinite(base.heightValue);
}

// Non-finite numbers are values out of range (10); values a dormer kind
// refuses give -1.
bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Resets every kind-specific member to the unused marker.
void ClearShape(DORMERPARAMS& p)
{
    p.topWidth = p.roofAngle = p.angle1 = p.angle2 = p.trapeziumAngle = p.angle3 = kUnusedValue;
    p.length1 = p.length3 = p.spare = p.length4 = kUnusedValue;
}

int SetTrapezium(DORMER* d, const rfDormerBase& base, const rfTrapeziumShape& s)
{
    if (!BaseOk(base) || !AllFinite({s.roofAngle, s.topWidth, s.angle1, s.angle2})) return kRoofBadValue;
    d->parameters.kind = 1;
    d->parameters.width = kUnusedValue;
    SetBase(d, base, true);
    ClearShape(d->parameters);
    if (!RoofAngleOk(s.roofAngle, d->wall)) return kRoofFailed;
    d->parameters.trapeziumAngle = s.roofAngle;
    d->parameters.topMode = s.topMode == 1 ? 1 : 2;
    if (d->parameters.topMode == 1) {
        if (!std::isfinite(s.topWidth) || s.topWidth < 0.001 || !(s.topWidth < base.width)) return kRoofFailed;
        d->parameters.topWidth = s.topWidth;
    } else {
        if (!AngleOk(s.angle1)) return kRoofFailed;
        d->parameters.angle1 = s.angle1;
        if (!AngleOk(s.angle2)) return kRoofFailed;
        d->parameters.angle2 = s.angle2;
    }
    return kRoofOk;
}

int SetSaddle(DORMER* d, const rfDormerBase& base, const rfSaddleShape& s)
{
    if (!BaseOk(base) || !AllFinite({s.angle1, s.angle2, s.length1})) return kRoofBadValue;
    d->parameters.kind = 2;
    d->parameters.baseWidth = kUnusedValue;
    SetBase(d, base, false);
    ClearShape(d->parameters);
    if (!AngleOk(s.angle1)) return kRoofFailed;
    d->parameters.angle1 = s.angle1;
    if (!AngleOk(s.angle2)) return kRoofFailed;
    d->parameters.angle2 = s.angle2;
    d->parameters.length1 = s.length1;
    d->parameters.topMode = 3;
    return kRoofOk;
}

int SetShed(DORMER* d, const rfDormerBase& base, const rfShedShape& s)
{
    if (!BaseOk(base) || !AllFinite({s.roofAngle, s.length1})) return kRoofBadValue;
    d->parameters.kind = 3;
    d->parameters.baseWidth = kUnusedValue;
    SetBase(d, base, false);
    ClearShape(d->parameters);
    if (!RoofAngleOk(s.roofAngle, d->wall)) return kRoofFailed;
    d->parameters.roofAngle = s.roofAngle;
    d->parameters.length1 = s.length1;
    d->parameters.topMode = 3;
    return kRoofOk;
}

int SetSlopeKind(DORMER* d, const rfDormerBase& base, const rfSlopeShape& s)
{
    if (!BaseOk(base) || !AllFinite({s.angle1, s.angle2, s.angle3, s.length1})) return kRoofBadValue;
    d->parameters.kind = 4;
    d->parameters.baseWidth = kUnusedValue;
    SetBase(d, base, false);
    ClearShape(d->parameters);
    if (!AngleOk(s.angle1)) return kRoofFailed;
    d->parameters.angle1 = s.angle1;
    if (!AngleOk(s.angle2)) return kRoofFailed;
    d->parameters.angle2 = s.angle2;
    if (!AngleOk(s.angle3)) return kRoofFailed;
    d->parameters.angle3 = s.angle3;
    d->parameters.length1 = s.length1;
    d->parameters.topMode = 3;
    return kRoofOk;
}

int SetBat(DORMER* d, const rfDormerBase& base, const rfBatShape& s)
{
    if (!BaseOk(base) || !AllFinite({s.length2, s.roofAngle, s.length3, s.length4})) return kRoofBadValue;
    d->parameters.kind = 5;
    d->parameters.baseWidth = kUnusedValue;
    SetBase(d, base, false);
    ClearShape(d->parameters);
    d->parameters.topWidth = s.length2;
    if (!RoofAngleOk(s.roofAngle, d->wall)) return kRoofFailed;
    d->parameters.roofAngle = s.roofAngle;
    d->parameters.length3 = s.length3;
    d->parameters.length4 = s.length4;
    d->parameters.topMode = 3;
    return kRoofOk;
}

template <class Handle, class Shape, class Setter>
int CreateDormer(Handle** out, rfWall* wall, const rfDormerBase& base, const Shape& shape, Setter setter)
{
    if (!out) return kRoofFailed;
    *out = nullptr;
    if (!wall || !wall->wall_) return kRoofFailed;
    return CreateHandle(
        out, [&](Handle* h) { return (h->dormer_ = new (std::nothrow) DORMER(h, wall->wall_)) != nullptr; },
        [&](Handle* h) { return setter(h->dormer_, base, shape); });
}

}  // namespace

// --- dormers ----------------------------------------------------------------

rfDormer::~rfDormer() { Release(dormer_); }

void rfDormer::SetPosition(const rfPoint& position)
{
    if (dormer_) dormer_->position = POINT(position);
}

rfWall* rfDormer::GetWall() const { return dormer_ && dormer_->wall ? dormer_->wall->handle : nullptr; }

void rfDormer::GetBase(rfDormerBase& out) const
{
    if (!dormer_) return;
    const DORMERPARAMS& p = dormer_->parameters;
    out.position = dormer_->position.ToRf();
    out.width = p.kind == 1 ? p.baseWidth : p.width;
    out.heightMode = p.heightMode;
    out.heightValue = p.heightMode == 1 ? p.frontHeight : p.depth;
}

int rfDormer::GetFaceCount() const { return dormer_ ? dormer_->GetFaceCount() : 0; }

rfFace* rfDormer::GetFace(int i) const
{
    const FACE* f = dormer_ ? dormer_->GetFace(i) : nullptr;
    return f ? f->handle : nullptr;
}

int rfTrapeziumDormer::Set(const rfDormerBase& base, const rfTrapeziumShape& shape)
{
    if (!dormer_) return kRoofFailed;
    SetPosition(base.position);
    return SetTrapezium(dormer_, base, shape);
}

void rfTrapeziumDormer::GetShape(rfTrapeziumShape& out) const
{
    if (!dormer_) return;
    const DORMERPARAMS& p = dormer_->parameters;
    out.roofAngle = p.trapeziumAngle;
    out.topMode = p.topMode;
    if (p.topMode == 1) {
        out.topWidth = p.topWidth;
    } else {
        out.angle1 = p.angle1;
        out.angle2 = p.angle2;
    }
}

int rfSaddleDormer::Set(const rfDormerBase& base, const rfSaddleShape& shape)
{
    if (!dormer_) return kRoofFailed;
    SetPosition(base.position);
    return SetSaddle(dormer_, base, shape);
}

void rfSaddleDormer::GetShape(rfSaddleShape& out) const
{
    if (!dormer_) return;
    out.angle1 = dormer_->parameters.angle1;
    out.angle2 = dormer_->parameters.angle2;
    out.length1 = dormer_->parameters.length1;
}

int rfShedDormer::Set(const rfDormerBase& base, const rfShedShape& shape)
{
    if (!dormer_) return kRoofFailed;
    SetPosition(base.position);
    return SetShed(dormer_, base, shape);
}

void rfShedDormer::GetShape(rfShedShape& out) const
{
    if (!dormer_) return;
    out.roofAngle = dormer_->parameters.roofAngle;
    out.length1 = dormer_->parameters.length1;
}

int rfSlopeDormer::Set(const rfDormerBase& base, const rfSlopeShape& shape)
{
    if (!dormer_) return kRoofFailed;
    SetPosition(base.position);
    return SetSlopeKind(dormer_, base, shape);
}

void rfSlopeDormer::GetShape(rfSlopeShape& out) const
{
    if (!dormer_) return;
    out.angle1 = dormer_->parameters.angle1;
    out.angle2 = dormer_->parameters.angle2;
    out.angle3 = dormer_->parameters.angle3;
    out.length1 = dormer_->parameters.length1;
}

int rfBatDormer::Set(const rfDormerBase& base, const rfBatShape& shape)
{
    if (!dormer_) return kRoofFailed;
    SetPosition(base.position);
    return SetBat(dormer_, base, shape);
}

void rfBatDormer::GetShape(rfBatShape& out) const
{
    if (!dormer_) return;
    out.length2 = dormer_->parameters.topWidth;
    out.roofAngle = dormer_->parameters.roofAngle;
    out.length3 = dormer_->parameters.length3;
    out.length4 = dormer_->parameters.length4;
}

int rfCreateTrapeziumDormer(rfTrapeziumDormer** out, rfWall* wall, rfDormerBase base, rfTrapeziumShape shape)
{
    return CreateDormer(out, wall, base, shape, SetTrapezium);
}
int rfCreateSaddleDormer(rfSaddleDormer** out, rfWall* wall, rfDormerBase base, rfSaddleShape shape)
{
    return CreateDormer(out, wall, base, shape, SetSaddle);
}
int rfCreateShedDormer(rfShedDormer** out, rfWall* wall, rfDormerBase base, rfShedShape shape)
{
    return CreateDormer(out, wall, base, shape, SetShed);
}
int rfCreateSlopeDormer(rfSlopeDormer** out, rfWall* wall, rfDormerBase base, rfSlopeShape shape)
{
    return CreateDormer(out, wall, base, shape, SetSlopeKind);
}
int rfCreateBatDormer(rfBatDormer** out, rfWall* wall, rfDormerBase base, rfBatShape shape)
{
    return CreateDormer(out, wall, base, shape, SetBat);
}

// --- skylights --------------------------------------------------------------

rfSkylight::~rfSkylight() { Release(skylight_); }

int rfSkylight::Set(const rfPoint& position, double length, double width)
{
    if (!skylight_) return kRoofFailed;
    if (!Finite(position) || !std::isfinite(length) || !std::isfinite(width)) return kRoofBadValue;
    skylight_->position = POINT(position);
    skylight_->length = length;
    skylight_->width = width;
    return kRoofOk;
}

rfWall* rfSkylight::GetWall() const { return skylight_ && skylight_->wall ? skylight_->wall->handle : nullptr; }
void rfSkylight::GetPosition(rfPoint& out) const
{
    if (skylight_) out = skylight_->position.ToRf();
}
double rfSkylight::GetLength() const { return skylight_ ? skylight_->length : 0; }
double rfSkylight::GetWidth() const { return skylight_ ? skylight_->width : 0; }
rfFace* rfSkylight::GetFace() const
{
    return skylight_ && skylight_->face ? skylight_->face->handle : nullptr;
}

int rfCreateSkylight(rfSkylight** out, rfWall* wall, rfPoint position, double length, double width)
{
    if (!out) return kRoofFailed;
    *out = nullptr;
    if (!wall || !wall->wall_) return kRoofFailed;
    if (!Finite(position) || !std::isfinite(length) || !std::isfinite(width)) return kRoofBadValue;
    return CreateHandle(
        out, [&](rfSkylight* h) { return (h->skylight_ = new (std::nothrow) SKYLIGHT(h, wall->wall_)) != nullptr; },
        [&](rfSkylight* h) { return h->Set(position, length, width); });
}

// --- prisms and areas -------------------------------------------------------

namespace {

// Outline points must lie in the plane z = 0 (-1); non-finite numbers are
// values out of range (10).
int CheckOutline(const rfPoint* outline, int count)
{
    if (!outline || count < 0) return kRoofFailed;
    for (int i = 0; i < count; ++i)
        if (!Finite(outline[i])) return kRoofBadValue;
    for (int i = 0; i < count; ++i)
        if (outline[i].z != 0) return kRoofFailed;
    return kRoofOk;
}

std::vector<POINT> ToPoints(const rfPoint* outline, int count)
{
    std::vector<POINT> pts;
    for (int i = 0; i < count; ++i) pts.push_back(POINT(outline[i]));
    return pts;
}

}  // namespace

rfPrism::~rfPrism() { Release(prism_); }

int rfPrism::Set(const rfPoint& position, double angle, const rfPoint* outline, int count, double depth)
{
    if (!prism_) return kRoofFailed;
    const int check = CheckOutline(outline, count);
    if (check != kRoofOk) return check;
    if (!Finite(position) || !std::isfinite(angle) || !std::isfinite(depth)) return kRoofBadValue;
    const std::vector<POINT> pts = ToPoints(outline, count);
    if (!prism_->SetOutline(pts.data(), count)) return kRoofFailed;
    prism_->position = POINT(position);
    prism_->angle = angle;
    prism_->depth = depth;
    return kRoofOk;
}

void rfPrism::GetPosition(rfPoint& out) const
{
    if (prism_) out = prism_->position.ToRf();
}
double rfPrism::GetAngle() const { return prism_ ? prism_->angle : 0; }
double rfPrism::GetDepth() const { return prism_ ? prism_->depth : 0; }
int rfPrism::GetCount() const { return prism_ ? prism_->count : 0; }
void rfPrism::GetOutline(rfPoint* out) const
{
    if (!prism_ || !out) return;
    for (int i = 0; i < prism_->count; ++i) out[i] = prism_->outline[i].ToRf();
}
rfFace* rfPrism::GetFace(int i) const
{
    if (!prism_ || i < 0 || i >= prism_->count) return nullptr;
    const FACE* f = prism_->sideFaces.At<FACE>(i);
    return f ? f->handle : nullptr;
}

int rfCreatePrism(rfPrism** out, rfPoint position, double angle, const rfPoint* outline, int count, double depth)
{
    if (!out) return kRoofFailed;
    *out = nullptr;
    return CreateHandle(
        out, [](rfPrism* h) { return (h->prism_ = new (std::nothrow) PRISM(h)) != nullptr; },
        [&](rfPrism* h) { return h->Set(position, angle, outline, count, depth); });
}

rfArea::~rfArea() { Release(area_); }

int rfArea::Set(const rfPoint& position, double angle, const rfPoint* outline, int count)
{
    if (!area_) return kRoofFailed;
    const int check = CheckOutline(outline, count);
    if (check != kRoofOk) return check;
    if (!Finite(position) || !std::isfinite(angle)) return kRoofBadValue;
    const std::vector<POINT> pts = ToPoints(outline, count);
    if (!area_->SetOutline(pts.data(), count)) return kRoofFailed;
    area_->position = POINT(position);
    area_->angle = angle;
    return kRoofOk;
}

void rfArea::GetPosition(rfPoint& out) const
{
    if (area_) out = area_->position.ToRf();
}
double rfArea::GetAngle() const { return area_ ? area_->angle : 0; }
int rfArea::GetCount() const { return area_ ? area_->count : 0; }
void rfArea::GetOutline(rfPoint* out) const
{
    if (!area_ || !out) return;
    for (int i = 0; i < area_->count; ++i) out[i] = area_->outline[i].ToRf();
}

int rfCreateArea(rfArea** out, rfPoint position, double angle, const rfPoint* outline, int count)
{
    if (!out) return kRoofFailed;
    *out = nullptr;
    return CreateHandle(out, [](rfArea* h) { return (h->area_ = new (std::nothrow) AREA(h)) != nullptr; },
                        [&](rfArea* h) { return h->Set(position, angle, outline, count); });
}

// --- the house's lists ------------------------------------------------------

namespace {

template <class Record>
int AddTo(LIST& list, Record* r)
{
    if (!r || list.Find(r)) return 0;
    return list.AddTail(r) ? 0 : -1;
}

template <class Handle, class Record>
int RemoveFrom(LIST& list, Handle* h, Record* r)
{
    if (!h || !r || !list.Remove(r)) return kRoofFailed;
    delete h;
    return kRoofOk;
}

}  // namespace

int rfHouse::GetPrismCount() const { return house_ ? house_->prisms.GetCount() : 0; }
int rfHouse::AddPrism(rfPrism* prism)
{
    if (!house_ || !prism) return kRoofOk;
    return AddTo(house_->prisms, prism->prism_);
}
rfPrism* rfHouse::GetPrism(int i) const
{
    const PRISM* p = house_ ? house_->prisms.At<PRISM>(i) : nullptr;
    return p ? p->handle : nullptr;
}
int rfHouse::RemovePrism(rfPrism* prism)
{
    if (!house_ || !prism) return kRoofFailed;
    return RemoveFrom(house_->prisms, prism, prism->prism_);
}

int rfHouse::GetAreaCount() const { return house_ ? house_->areas.GetCount() : 0; }
int rfHouse::AddArea(rfArea* area)
{
    if (!house_ || !area) return kRoofOk;
    return AddTo(house_->areas, area->area_);
}
rfArea* rfHouse::GetArea(int i) const
{
    const AREA* a = house_ ? house_->areas.At<AREA>(i) : nullptr;
    return a ? a->handle : nullptr;
}
int rfHouse::RemoveArea(rfArea* area)
{
    if (!house_ || !area) return kRoofFailed;
    return RemoveFrom(house_->areas, area, area->area_);
}

int rfHouse::GetSkylightCount() const { return house_ ? house_->skylights.GetCount() : 0; }
int rfHouse::AddSkylight(rfSkylight* skylight)
{
    if (!house_ || !skylight) return kRoofOk;
    return AddTo(house_->skylights, skylight->skylight_);
}
rfSkylight* rfHouse::GetSkylight(int i) const
{
    const SKYLIGHT* s = house_ ? house_->skylights.At<SKYLIGHT>(i) : nullptr;
    return s ? s->handle : nullptr;
}
int rfHouse::RemoveSkylight(rfSkylight* skylight)
{
    if (!house_ || !skylight) return kRoofFailed;
    return RemoveFrom(house_->skylights, skylight, skylight->skylight_);
}

int rfHouse::GetDormerCount() const { return house_ ? house_->dormers.GetCount() : 0; }
int rfHouse::AddDormer(rfDormer* dormer)
{
    if (!house_ || !dormer) return kRoofOk;
    return AddTo(house_->dormers, dormer->dormer_);
}
rfDormer* rfHouse::GetDormer(int i) const
{
    const DORMER* d = house_ ? house_->dormers.At<DORMER>(i) : nullptr;
    return d ? d->handle : nullptr;
}
int rfHouse::RemoveDormer(rfDormer* dormer)
{
    if (!house_ || !dormer) return kRoofFailed;
    return RemoveFrom(house_->dormers, dormer, dormer->dormer_);
}

}  // namespace roofkernel

namespace roofkernel {

namespace {

SKYLIGHT* CopySkylight(const SKYLIGHT* source, rfSkylight* handle)
{
    SKYLIGHT* s = new (std::nothrow) SKYLIGHT(handle, source ? source->wall : nullptr);
    if (!s || !source) return s;
    s->position = source->position;
    s->length = source->length;
    s->width = source->width;
    if (s->wall) s->Solve();
    return s;
}

PRISM* CopyPrism(const PRISM* source, rfPrism* handle)
{
    PRISM* p = new (std::nothrow) PRISM(handle);
    if (!p || !source) return p;
    p->depth = source->depth;
    if (source->outline && !p->SetOutline(source->outline, source->count)) {
        Release(p);
        return nullptr;
    }
    p->Solve();
    return p;
}

AREA* CopyArea(const AREA* source, rfArea* handle)
{
    AREA* a = new (std::nothrow) AREA(handle);
    if (!a || !source) return a;
    if (source->outline && !a->SetOutline(source->outline, source->count)) {
        Release(a);
        return nullptr;
    }
    a->Solve();
    return a;
}

}  // namespace

rfSkylight::rfSkylight(const rfSkylight& other) : skylight_(CopySkylight(other.skylight_, this)) {}

rfSkylight& rfSkylight::operator=(const rfSkylight& other) { return AssignCopy(*this, other, &rfSkylight::skylight_, CopySkylight); }

rfPrism::rfPrism(const rfPrism& other) : prism_(CopyPrism(other.prism_, this)) {}

rfPrism& rfPrism::operator=(const rfPrism& other) { return AssignCopy(*this, other, &rfPrism::prism_, CopyPrism); }

rfArea::rfArea(const rfArea& other) : area_(CopyArea(other.area_, this)) {}

rfArea& rfArea::operator=(const rfArea& other) { return AssignCopy(*this, other, &rfArea::area_, CopyArea); }

}  // namespace roofkernel

namespace roofkernel {

namespace {

DORMER* CopyDormer(const DORMER* source, rfDormer* handle)
{
    DORMER* d = new (std::nothrow) DORMER(handle, source ? source->wall : nullptr);
    if (!d || !source) return d;
    d->position = source->position;
    d->parameters = source->parameters;
    d->Solve();
    return d;
}

}  // namespace

rfDormer::rfDormer(const rfDormer& other) : dormer_(CopyDormer(other.dormer_, this)) {}

rfDormer& rfDormer::operator=(const rfDormer& other) { return AssignCopy(*this, other, &rfDormer::dormer_, CopyDormer); }

}  // namespace roofkernel
