// The roof kernel's unit of work: a house is one closed outline of walls with
// the openings that cut its roof. A house list solves its houses one after
// another and then lets each house's outline cut the roofs of the others.
#pragma once

#include "architecture/roofkernel/RoofWall.h"

namespace roofkernel {

class rfHouse;
class rfHouseList;
struct POLYGON;

// Validation and solve codes.
inline constexpr int kHouseNoWalls = 1;
inline constexpr int kHouseWallEndShared = 3;
inline constexpr int kHouseOpen = 4;
inline constexpr int kHouseCollinear = 5;
inline constexpr int kHouseTwoArcs = 6;
inline constexpr int kFaceOutlineFailed = 7;
inline constexpr int kFacesLeftOpen = 9;

// Level keys must lie in this range.
inline constexpr int kLowestLevelKey = -32765;
inline constexpr int kHighestLevelKey = 32764;

class HOUSE {
public:
    LIST walls;
    LIST prisms;
    LIST areas;
    LIST skylights;
    LIST dormers;
    int32_t mode = 0;
    int32_t valid = 0;
    int32_t levelCursor = -1;
    int32_t levelCount = 1;
    rfHouse* handle = nullptr;

    HOUSE() = default;
    explicit HOUSE(rfHouse* h) : handle(h) {}
    HOUSE(const HOUSE& other);
    HOUSE& operator=(const HOUSE& other);
    virtual ~HOUSE();

    void Clear();
    void SetMode(int32_t m) { mode = m; }
    int32_t GetWallCount() const { return walls.GetCount(); }
    WALL* GetWall(int32_t i) const { return walls.At<WALL>(i); }
    // 0, or -1 when the wall list could not grow.
    int AddWall(WALL* wall);
    int DetachWall(WALL* wall);
    int RemoveWall(WALL* wall);
    int32_t GetSlopeCount() const;
    int32_t NextWallOfLevel(int32_t level);
    void WallsOfLevel(int32_t level, WALL** out, int32_t& count) const;
    int Validate();
    int Solve();

    // The pitched solve and its straight-outline part.
    int SolvePitched();
    int SolvePlanar();
    int RestoreCircularWalls(LIST& circular);

    // The polygon solver of the straight-outline solve.
    int build_face_polygons(POLYGON**& set, int32_t& count);
    int close_face_polygons(POLYGON** set, int32_t& count);
    void store_result_faces(POLYGON** set, int32_t count);
    void rebuild_first_segment_faces();
    int resolve_reflex_corners(POLYGON** set, int32_t count);

private:
    void ResetLinks();
    int AssignLevels();
    void CopyWallsFrom(const HOUSE& other);
};

class HOUSELIST {
public:
    LIST houses;
    rfHouseList* handle = nullptr;

    HOUSELIST() = default;
    explicit HOUSELIST(rfHouseList* h) : handle(h) {}
    HOUSELIST(const HOUSELIST&) = delete;
    HOUSELIST& operator=(const HOUSELIST&) = delete;
    ~HOUSELIST() { Clear(); }

    void Clear();
    int32_t GetCount() const { return houses.GetCount(); }
    HOUSE* GetHouse(int32_t i) const { return houses.At<HOUSE>(i); }
    int AddHouse(HOUSE* house);
    int RemoveHouse(HOUSE* house);
    int SolveAll();
    void CutByNeighbours(HOUSE* house);
};

// Deletes a wall through its interface object when it has one.
void DeleteWall(WALL* wall);

}  // namespace roofkernel
