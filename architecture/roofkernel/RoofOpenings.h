// What cuts a house's roof after its walls have solved: skylights (a
// rectangle in a roof face), prisms (a placed outline with side faces), areas
// (a horizontal outline) and dormers (placed on the roof face under them).
#pragma once

#include "architecture/roofkernel/RoofTopology.h"

namespace roofkernel {

class HOUSE;
class WALL;
class rfSkylight;
class rfPrism;
class rfArea;
class rfDormer;

// Marks a dormer parameter that the dormer's kind does not use.
inline constexpr double kUnusedValue = 12321.0;

struct DORMERPARAMS {
    int32_t kind = 0;  // 1 trapezium, 2 saddle, 3 shed, 4 slope, 5 bat
    int32_t heightMode = 1;
    int32_t topMode = 3;
    double width = kUnusedValue;
    double topWidth = kUnusedValue;
    double baseWidth = kUnusedValue;
    double frontHeight = kUnusedValue;
    double depth = kUnusedValue;
    double roofAngle = kUnusedValue;
    double angle1 = kUnusedValue;
    double angle2 = kUnusedValue;
    double trapeziumAngle = kUnusedValue;
    double angle3 = kUnusedValue;
    double length1 = kUnusedValue;
    double length3 = kUnusedValue;
    double spare = kUnusedValue;
    double length4 = kUnusedValue;
};

class DORMER {
public:
    WALL* wall = nullptr;
    int32_t faceIndex = 0;
    LIST faces;
    POINT position;
    rfDormer* handle = nullptr;
    DORMERPARAMS parameters;

    DORMER() = default;
    DORMER(rfDormer* h, WALL* w);
    DORMER(const DORMER&) = delete;
    DORMER& operator=(const DORMER&) = delete;
    virtual ~DORMER();
    int32_t GetFaceCount() const { return faces.GetCount(); }
    FACE* GetFace(int32_t i) const { return faces.At<FACE>(i); }
    bool IsBat() const { return parameters.kind == 5; }
    void Solve();
    // Set by Solve: the position moved onto the roof face under it.
    POINT placed;
};

class SKYLIGHT {
public:
    WALL* wall = nullptr;
    FACE* face = nullptr;
    int32_t faceIndex = 0;
    rfSkylight* handle = nullptr;
    POINT position;
    double length = 0;
    double width = 0;

    SKYLIGHT() = default;
    SKYLIGHT(rfSkylight* h, WALL* w);
    SKYLIGHT(const SKYLIGHT&) = delete;
    SKYLIGHT& operator=(const SKYLIGHT&) = delete;
    ~SKYLIGHT();
    void Solve();
};

class PRISM {
public:
    FACE* face = nullptr;
    LIST sideFaces;
    POINT position;
    double angle = 0;
    rfPrism* handle = nullptr;
    double depth = 0;
    POINT* outline = nullptr;
    int32_t count = 0;

    PRISM() = default;
    explicit PRISM(rfPrism* h) : handle(h) {}
    PRISM(const PRISM&) = delete;
    PRISM& operator=(const PRISM&) = delete;
    ~PRISM();
    // false when memory runs out.
    bool SetOutline(const POINT* points, int32_t n);
    void Solve();
};

class AREA {
public:
    FACE* face = nullptr;
    POINT position;
    double angle = 0;
    rfArea* handle = nullptr;
    POINT* outline = nullptr;
    int32_t count = 0;

    AREA() = default;
    explicit AREA(rfArea* h) : handle(h) {}
    AREA(const AREA&) = delete;
    AREA& operator=(const AREA&) = delete;
    ~AREA();
    bool SetOutline(const POINT* points, int32_t n);
    void Solve();
};

// Deletes every prism, area, skylight and dormer of the house.
void ClearOpenings(HOUSE& house);
// The house solve's steps after the faces: skylights, prisms, areas and, on a
// pitched roof, dormers. -1 at a null item, else 0.
int SolveOpenings(HOUSE& house);

// Adds the part of the cutter that lies on the face as holes of the face.
void AddIntersectionLoops(FACE* face, const FACE* cutter);
void CutFace(FACE* face, const FACE* cutter);
void CutHouseByFace(HOUSE* house, const FACE* face);
void CutWallFaceBySkylight(SKYLIGHT* skylight);
void CutWallFacesByDormer(DORMER* dormer);

}  // namespace roofkernel
