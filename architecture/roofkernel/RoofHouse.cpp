#include "architecture/roofkernel/RoofHouse.h"

#include "architecture/roofkernel/RoofFaces.h"
#include "architecture/roofkernel/RoofInterface.h"
#include "architecture/roofkernel/RoofOpenings.h"
#include "architecture/roofkernel/RoofPolygon.h"

#include <cmath>
#include <new>
#include <vector>

namespace roofkernel {

void DeleteWall(WALL* wall)
{
    if (!wall) return;
    if (wall->handle) delete wall->handle;  // the handle owns the wall
    else delete wall;
}

// --- HOUSE ------------------------------------------------------------------

HOUSE::HOUSE(const HOUSE& other)
    : mode(other.mode), valid(0), levelCursor(other.levelCursor), levelCount(other.levelCount)
{
    CopyWallsFrom(other);
    Validate();
}

HOUSE& HOUSE::operator=(const HOUSE& other)
{
    if (this == &other) return *this;
    while (walls.GetCount() > 0) {
        WALL* w = static_cast<WALL*>(walls.GetHead());
        walls.RemoveAt(walls.head);
        DeleteWall(w);
    }
    mode = other.mode;
    levelCursor = other.levelCursor;
    levelCount = other.levelCount;
    valid = 0;
    CopyWallsFrom(other);
    Validate();
    return *this;
}

void HOUSE::CopyWallsFrom(const HOUSE& other)
{
    for (LISTNODE* n = other.walls.head; n; n = n->next) {
        const WALL* src = static_cast<WALL*>(n->item);
        WALL* copy = src ? src->Clone(this) : nullptr;
        if (!copy) continue;
        if (!walls.AddTail(copy)) {
            delete copy;
            continue;
        }
        copy->BuildFaces();
    }
}

HOUSE::~HOUSE() { Clear(); }

void HOUSE::Clear()
{
    ClearOpenings(*this);
    for (LISTNODE* n = walls.head; n; n = n->next) {
        WALL* w = static_cast<WALL*>(n->item);
        // Unlink first so that no wall reaches a deleted neighbour.
        w->next = w->prev = nullptr;
    }
    for (LISTNODE* n = walls.head; n; n = n->next) DeleteWall(static_cast<WALL*>(n->item));
    walls.RemoveAll();
    valid = 0;
}

void HOUSE::ResetLinks()
{
    valid = 0;
    walls.ForEach<WALL>([](WALL* w) { w->next = w->prev = nullptr; });
}

int HOUSE::AddWall(WALL* wall)
{
    if (!wall) return 0;
    // A wall belongs to one house: both would delete it.
    if (wall->house && wall->house != this && wall->house->walls.Find(wall)) return -1;
    if (!walls.Find(wall)) {
        if (!walls.AddTail(wall)) return -1;
        wall->house = this;
    }
    ResetLinks();
    wall->BuildFaces();
    return 0;
}

int HOUSE::DetachWall(WALL* wall)
{
    if (!wall) return -1;
    LISTNODE* n = walls.Find(wall);
    if (!n) return -1;
    if (wall->userCount != 0) return -2;
    walls.RemoveAt(n);
    return 0;
}

int HOUSE::RemoveWall(WALL* wall)
{
    if (!wall) return -1;
    const int r = DetachWall(wall);
    if (r != 0) return r;
    ResetLinks();
    DeleteWall(wall);
    return 0;
}

int32_t HOUSE::GetSlopeCount() const
{
    int32_t total = 0;
    for (LISTNODE* n = walls.head; n; n = n->next) {
        if (!n->item) return -1;
        total += static_cast<WALL*>(n->item)->GetSlopeCount();
    }
    return total;
}

int HOUSE::AssignLevels()
{
    // Ranks in descending order of key. Keys outside the allowed range are
    // refused by the interface; a wall whose key lies outside it all the same
    // gets no rank, and the passes end after one pass per wall at most.
    walls.ForEach<WALL>([](WALL* w) { w->levelRank = 0; });
    int32_t previous = kHighestLevelKey + 1;
    int32_t pass = 0;
    const int32_t wallCount = walls.GetCount();
    for (;;) {
        bool unranked = false;
        for (LISTNODE* n = walls.head; n; n = n->next) {
            const WALL* w = static_cast<WALL*>(n->item);
            if (w->levelRank == 0 && w->levelKey >= kLowestLevelKey && w->levelKey <= kHighestLevelKey)
                unranked = true;
        }
        if (!unranked || pass >= wallCount) break;
        ++pass;
        int32_t key = kLowestLevelKey;
        for (LISTNODE* n = walls.head; n; n = n->next) {
            const WALL* w = static_cast<WALL*>(n->item);
            if (w->levelKey < previous && w->levelKey > key) key = w->levelKey;
        }
        for (LISTNODE* n = walls.head; n; n = n->next) {
            WALL* w = static_cast<WALL*>(n->item);
            if (w->levelKey == key) w->levelRank = pass;
        }
        previous = key;
    }
    levelCount = pass > 0 ? pass : 1;
    return 0;
}

int HOUSE::Validate()
{
    for (LISTNODE* n = walls.head; n; n = n->next)
        if (!n->item) return -1;
    AssignLevels();
    if (valid == 1) return 0;
    ResetLinks();
    if (walls.GetCount() == 0) return kHouseNoWalls;

    auto fail = [this](int code) {
        ResetLinks();
        return code;
    };
    auto link = [](WALL* from, WALL* to) {
        // from's next becomes to and to's previous becomes from.
        if ((from->next && from->next != to) || (to->prev && to->prev != from)) return false;
        from->next = to;
        to->prev = from;
        return true;
    };
    for (LISTNODE* an = walls.head; an; an = an->next) {
        WALL* a = static_cast<WALL*>(an->item);
        if (a->kind == WALL::kSplit) continue;
        for (LISTNODE* bn = an->next; bn; bn = bn->next) {
            WALL* b = static_cast<WALL*>(bn->item);
            if (b->kind == WALL::kSplit) continue;
            if (b->EndPoint() == a->StartPoint() && !link(b, a)) return fail(kHouseWallEndShared);
            if (b->StartPoint() == a->EndPoint() && !link(a, b)) return fail(kHouseWallEndShared);
        }
    }
    for (LISTNODE* sn = walls.head; sn; sn = sn->next) {
        WALL* s = static_cast<WALL*>(sn->item);
        if (s->kind != WALL::kSplit) continue;
        const SPTWAL* ss = static_cast<SPTWAL*>(s);
        for (LISTNODE* wn = walls.head; wn; wn = wn->next) {
            WALL* w = static_cast<WALL*>(wn->item);
            if (w == s) continue;
            if (w->kind == WALL::kSplit) {
                const SPTWAL* ws = static_cast<SPTWAL*>(w);
                if (!(ws->start == ss->start)) continue;
                if (ws->angle < ss->angle - kTolerance) {
                    if (!link(w, s)) return fail(kHouseWallEndShared);
                } else if (ss->angle < ws->angle - kTolerance) {
                    if (!link(s, w)) return fail(kHouseWallEndShared);
                }
            } else {
                if (w->EndPoint() == ss->start && !link(w, s)) return fail(kHouseWallEndShared);
                if (w->StartPoint() == ss->start && !link(s, w)) return fail(kHouseWallEndShared);
            }
        }
    }
    for (LISTNODE* n = walls.head; n; n = n->next) {
        const WALL* w = static_cast<WALL*>(n->item);
        if (!w->next || !w->prev) return fail(kHouseOpen);
    }
    for (LISTNODE* n = walls.head; n; n = n->next) {
        const WALL* w = static_cast<WALL*>(n->item);
        if (w->kind == WALL::kStraight && w->next->kind == WALL::kStraight &&
            w->Direction().Cross(w->next->Direction()) == kZeroVector)
            return fail(kHouseCollinear);
    }
    for (LISTNODE* n = walls.head; n; n = n->next) {
        const WALL* w = static_cast<WALL*>(n->item);
        if (w->kind == WALL::kCircular && w->next->kind == WALL::kCircular) return fail(kHouseTwoArcs);
    }
    valid = 1;
    return 0;
}

int32_t HOUSE::NextWallOfLevel(int32_t level)
{
    const int32_t count = walls.GetCount();
    // Positions 0 .. count - 1 walk the non-gable walls, count .. 2 count - 1
    // the gable walls.
    int32_t pos = levelCursor;
    if (pos >= 0) {
        const WALL* w = GetWall(pos % (count > 0 ? count : 1));
        if (!w || w->levelRank != level) pos = -1;
    }
    for (int32_t p = pos + 1; p < 2 * count; ++p) {
        const WALL* w = GetWall(p % count);
        const bool gablePass = p >= count;
        if (w && w->levelRank == level && w->IsGable() == gablePass) {
            levelCursor = p;
            return p % count;
        }
    }
    levelCursor = -1;
    return -1;
}

void HOUSE::WallsOfLevel(int32_t level, WALL** out, int32_t& count) const
{
    count = 0;
    for (LISTNODE* n = walls.head; n; n = n->next) {
        WALL* w = static_cast<WALL*>(n->item);
        if (w->levelRank == level) {
            if (out) out[count] = w;
            ++count;
        }
    }
}

namespace {

// Removes the bare result records that an earlier solve appended to a wall.
void RemoveBareSlopes(WALL* w)
{
    LISTNODE* n = w->slopes.head;
    int32_t index = 0;
    while (n) {
        LISTNODE* next = n->next;
        SLOPE* s = static_cast<SLOPE*>(n->item);
        if (index >= 2 && !s->handle && !s->face1 && !s->face3 && s->angle == 0 && s->baseHeight == 0) {
            w->slopes.RemoveAt(n);
            delete s;
        }
        n = next;
        ++index;
    }
}

}  // namespace

int HOUSE::Solve()
{
    for (LISTNODE* n = walls.head; n; n = n->next) {
        WALL* w = static_cast<WALL*>(n->item);
        if (!w) return -1;
        w->DeleteExtraFaces();
        RemoveBareSlopes(w);
    }
    const int v = Validate();
    if (v != 0) return v;
    // The flat-roof solve is not available: a house in mode 1 is refused.
    const int result = mode == 1 ? -1 : SolvePitched();
    const int openings = SolveOpenings(*this);
    if (openings != 0) return openings;
    return result;
}

// --- HOUSELIST --------------------------------------------------------------

void HOUSELIST::Clear()
{
    for (LISTNODE* n = houses.head; n; n = n->next) {
        HOUSE* h = static_cast<HOUSE*>(n->item);
        if (h->handle) delete h->handle;  // the handle owns the house
        else delete h;
    }
    houses.RemoveAll();
}

int HOUSELIST::AddHouse(HOUSE* house)
{
    if (!house || houses.Find(house)) return 0;
    return houses.AddTail(house) ? 0 : -1;
}

int HOUSELIST::RemoveHouse(HOUSE* house)
{
    if (!house || !houses.Remove(house)) return -1;
    if (house->handle) delete house->handle;
    else delete house;
    return 0;
}

int HOUSELIST::SolveAll()
{
    for (LISTNODE* n = houses.head; n; n = n->next) {
        HOUSE* h = static_cast<HOUSE*>(n->item);
        if (!h) return -1;
        const int r = h->Solve();
        if (r != 0) return r;
    }
    for (LISTNODE* n = houses.head; n; n = n->next) CutByNeighbours(static_cast<HOUSE*>(n->item));
    return 0;
}

void HOUSELIST::CutByNeighbours(HOUSE* house)
{
    if (!house || houses.GetCount() < 2) return;
    const int32_t count = house->GetWallCount();
    if (count < 3) return;
    std::vector<POINT> points(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const WALL* w = house->GetWall(i);
        if (w && w->kind != WALL::kSplit) points[static_cast<size_t>(i)] = w->StartPoint();
    }
    FACE* outline = FaceFromPoints(points.data(), count);
    if (!outline) return;
    for (LISTNODE* n = houses.head; n; n = n->next) {
        HOUSE* other = static_cast<HOUSE*>(n->item);
        if (other != house) CutHouseByFace(other, outline);
    }
    delete outline;
}

}  // namespace roofkernel
