// The roof kernel's interface handles. The roof code builds a house list,
// houses, walls and slopes through these handles, asks the list to solve and
// reads each wall's result faces back as loops of edges.
//
// Ownership: the host owns the handles it creates until it adds them (a slope
// to a wall, a wall to a house, a house to a list); the list then deletes
// everything. Face, loop, edge and curve handles belong to their kernel
// records and are valid until the next solve.
//
// Result codes: 0 success; -1 null argument, missing item, failed allocation
// or failed kernel operation; 10 a value out of range or degenerate geometry;
// the house validation codes 1, 3, 4, 5, 6 and the solve's codes.
#pragma once

#include "architecture/roofkernel/RoofGeometry.h"

#include <cstdint>

namespace roofkernel {

class CURVE;
class LINE;
class CIRCLE;
class FACE;
class LOOP;
class EDGE;
class SLOPE;
class WALL;
class HOUSE;
class HOUSELIST;
class rfWall;
class rfLoop;
class rfEdge;
class rfPrism;
class rfArea;
class rfSkylight;
class rfDormer;

inline constexpr int kRoofOk = 0;
inline constexpr int kRoofFailed = -1;
inline constexpr int kRoofBadValue = 10;

class rfCurve {
public:
    explicit rfCurve(CURVE* c) : curve_(c) {}
    rfCurve(const rfCurve&) = delete;
    rfCurve& operator=(const rfCurve&) = delete;
    virtual ~rfCurve() = default;
    virtual void StartPoint(rfPoint& out) const;
    virtual void EndPoint(rfPoint& out) const;
    virtual double Length() const;
    int16_t GetUseCount() const;
    int GetKind() const;

    CURVE* curve_ = nullptr;
};

class rfLine : public rfCurve {
public:
    explicit rfLine(LINE* l);
    void StartPoint(rfPoint& out) const override;
    void EndPoint(rfPoint& out) const override;
};

class rfCircle : public rfCurve {
public:
    explicit rfCircle(CIRCLE* c);
    void StartPoint(rfPoint& out) const override;
    void EndPoint(rfPoint& out) const override;
    void GetThrough(rfPoint& out) const;
};

class rfFace {
public:
    explicit rfFace(FACE* f) : face_(f) {}
    rfFace(const rfFace&) = delete;
    rfFace& operator=(const rfFace&) = delete;
    int GetLoopCount() const;
    rfLoop* GetLoop(int i) const;
    rfWall* GetWall() const;
    int GetTag1() const;

    FACE* face_ = nullptr;
};

class rfLoop {
public:
    explicit rfLoop(LOOP* l) : loop_(l) {}
    rfLoop(const rfLoop&) = delete;
    rfLoop& operator=(const rfLoop&) = delete;
    int GetEdgeCount() const;
    rfEdge* GetEdge(int i) const;
    rfFace* GetFace() const;

    LOOP* loop_ = nullptr;
};

class rfEdge {
public:
    explicit rfEdge(EDGE* e) : edge_(e) {}
    rfEdge(const rfEdge&) = delete;
    rfEdge& operator=(const rfEdge&) = delete;
    void GetStart(rfPoint& out) const;
    void GetEnd(rfPoint& out) const;
    int IsReversed() const;
    rfCurve* GetCurve() const;
    double GetLength() const;
    rfEdge* GetPartner() const;
    rfLoop* GetLoop() const;
    rfEdge* GetNext() const;
    rfEdge* GetPrev() const;

    EDGE* edge_ = nullptr;
};

class rfSlope {
public:
    rfSlope();
    rfSlope(const rfSlope& other);
    rfSlope& operator=(const rfSlope&) = delete;
    ~rfSlope();
    int Set(double baseHeight, double angle, double overhang);
    double GetBaseHeight() const;
    double GetAngle() const;
    double GetOverhang() const;

    SLOPE* slope_ = nullptr;
};

class rfWall {
public:
    rfWall(const rfWall&) = delete;
    rfWall& operator=(const rfWall&) = delete;
    virtual ~rfWall();
    int16_t GetLevelKey() const;
    int GetKind() const;
    double GetLength() const;
    int GetSlopeCount() const;
    int AddSlope(rfSlope* slope);
    int RemoveSlope(rfSlope* slope);
    rfSlope* GetSlope(int i) const;
    void DeleteSlopes();
    rfFace* GetSlopeFace(int i) const;
    int GetExtraFaceCount() const;
    rfFace* GetExtraFace(int n) const;

    WALL* wall_ = nullptr;

protected:
    rfWall() = default;
};

class rfStrwal : public rfWall {
public:
    rfStrwal() = default;
    // A new straight wall with the other's base part: level, slopes and house
    // (points, normal and eave stay those of a new wall).
    rfStrwal(const rfStrwal& other);
    rfStrwal& operator=(const rfStrwal& other);
    int Set(const rfPoint& start, const rfPoint& end, int16_t levelKey);
    void GetStart(rfPoint& out) const;
    void GetEnd(rfPoint& out) const;
};

class rfSptwal : public rfWall {
public:
    rfSptwal() = default;
    rfSptwal(const rfSptwal& other);
    rfSptwal& operator=(const rfSptwal& other);
    int Set(const rfPoint& start, double angle, int16_t levelKey);
    void GetStart(rfPoint& out) const;
    double GetAngle() const;
};

class rfCirwal : public rfWall {
public:
    rfCirwal() = default;
    rfCirwal(const rfCirwal& other);
    rfCirwal& operator=(const rfCirwal& other);
    int Set(const rfPoint& start, const rfPoint& through, const rfPoint& end, int16_t levelKey);
    void GetStart(rfPoint& out) const;
    void GetThrough(rfPoint& out) const;
    void GetEnd(rfPoint& out) const;
    void GetCentre(rfPoint& out) const;
    double GetRadius() const;
    double GetStartAngle() const;
    double GetEndAngle() const;
};

class rfHouse {
public:
    rfHouse();
    rfHouse(const rfHouse& other);
    rfHouse& operator=(const rfHouse& other);
    ~rfHouse();
    void SetMode(int mode);
    int GetWallCount() const;
    rfWall* GetWall(int i) const;
    // 0, or -1 when the house could not take the wall (no memory).
    int AddWall(rfWall* wall);
    int RemoveWall(rfWall* wall);
    int Solve();
    void Clear();

    int GetPrismCount() const;
    int AddPrism(rfPrism* prism);
    rfPrism* GetPrism(int i) const;
    int RemovePrism(rfPrism* prism);
    int GetAreaCount() const;
    int AddArea(rfArea* area);
    rfArea* GetArea(int i) const;
    int RemoveArea(rfArea* area);
    int GetSkylightCount() const;
    int AddSkylight(rfSkylight* skylight);
    rfSkylight* GetSkylight(int i) const;
    int RemoveSkylight(rfSkylight* skylight);
    int GetDormerCount() const;
    int AddDormer(rfDormer* dormer);
    rfDormer* GetDormer(int i) const;
    int RemoveDormer(rfDormer* dormer);

    HOUSE* house_ = nullptr;
};

class rfHouseList {
public:
    rfHouseList();
    rfHouseList(const rfHouseList&) = delete;
    rfHouseList& operator=(const rfHouseList&) = delete;
    ~rfHouseList();
    int Solve();
    int GetHouseCount() const;
    // 0, or -1 when the list could not take the house (no memory).
    int AddHouse(rfHouse* house);
    int16_t RemoveHouse(rfHouse* house);
    rfHouse* GetHouse(int i) const;
    void RemoveAll();

    HOUSELIST* list_ = nullptr;
};

// --- dormers and openings ---------------------------------------------------

class DORMER;
class SKYLIGHT;
class PRISM;
class AREA;

struct rfDormerBase {
    rfPoint position;
    double width = 0;
    int32_t heightMode = 1;  // 1: heightValue is the front wall height; 2: the depth
    double heightValue = 0;
};

struct rfTrapeziumShape {
    double roofAngle = 0;
    int32_t topMode = 1;  // 1: topWidth given; 2: angle1 and angle2 given
    double topWidth = 0;
    double angle1 = 0;
    double angle2 = 0;
};

struct rfSaddleShape {
    double angle1 = 0, angle2 = 0, length1 = 0;
};

struct rfSlopeShape {
    double angle1 = 0, angle2 = 0, angle3 = 0, length1 = 0;
};

struct rfShedShape {
    double roofAngle = 0, length1 = 0;
};

struct rfBatShape {
    double length2 = 0, roofAngle = 0, length3 = 0, length4 = 0;
};

class rfDormer {
public:
    virtual ~rfDormer();
    void SetPosition(const rfPoint& position);
    rfWall* GetWall() const;
    void GetBase(rfDormerBase& out) const;
    int GetFaceCount() const;
    rfFace* GetFace(int i) const;

    DORMER* dormer_ = nullptr;

protected:
    rfDormer() = default;
    // A new dormer on the same wall with the other's position and
    // parameters, solved at once; the kinds copy through these.
    rfDormer(const rfDormer& other);
    rfDormer& operator=(const rfDormer& other);
};

class rfTrapeziumDormer : public rfDormer {
public:
    int Set(const rfDormerBase& base, const rfTrapeziumShape& shape);
    void GetShape(rfTrapeziumShape& out) const;
};

class rfSaddleDormer : public rfDormer {
public:
    int Set(const rfDormerBase& base, const rfSaddleShape& shape);
    void GetShape(rfSaddleShape& out) const;
};

class rfShedDormer : public rfDormer {
public:
    int Set(const rfDormerBase& base, const rfShedShape& shape);
    void GetShape(rfShedShape& out) const;
};

class rfSlopeDormer : public rfDormer {
public:
    int Set(const rfDormerBase& base, const rfSlopeShape& shape);
    void GetShape(rfSlopeShape& out) const;
};

class rfBatDormer : public rfDormer {
public:
    int Set(const rfDormerBase& base, const rfBatShape& shape);
    void GetShape(rfBatShape& out) const;
};

class rfSkylight {
public:
    rfSkylight() = default;
    // A copy of the other's skylight on the same wall, solved at once.
    rfSkylight(const rfSkylight& other);
    rfSkylight& operator=(const rfSkylight& other);
    ~rfSkylight();
    int Set(const rfPoint& position, double length, double width);
    rfWall* GetWall() const;
    void GetPosition(rfPoint& out) const;
    double GetLength() const;
    double GetWidth() const;
    rfFace* GetFace() const;

    SKYLIGHT* skylight_ = nullptr;
};

class rfPrism {
public:
    rfPrism() = default;
    // A copy of the other's outline and depth, solved at once.
    rfPrism(const rfPrism& other);
    rfPrism& operator=(const rfPrism& other);
    ~rfPrism();
    int Set(const rfPoint& position, double angle, const rfPoint* outline, int count, double depth);
    void GetPosition(rfPoint& out) const;
    double GetAngle() const;
    double GetDepth() const;
    int GetCount() const;
    void GetOutline(rfPoint* out) const;
    rfFace* GetFace(int i) const;

    PRISM* prism_ = nullptr;
};

class rfArea {
public:
    rfArea() = default;
    // A copy of the other's outline, solved at once.
    rfArea(const rfArea& other);
    rfArea& operator=(const rfArea& other);
    ~rfArea();
    int Set(const rfPoint& position, double angle, const rfPoint* outline, int count);
    void GetPosition(rfPoint& out) const;
    double GetAngle() const;
    int GetCount() const;
    void GetOutline(rfPoint* out) const;

    AREA* area_ = nullptr;
};

int rfCreateTrapeziumDormer(rfTrapeziumDormer** out, rfWall* wall, rfDormerBase base, rfTrapeziumShape shape);
int rfCreateSaddleDormer(rfSaddleDormer** out, rfWall* wall, rfDormerBase base, rfSaddleShape shape);
int rfCreateShedDormer(rfShedDormer** out, rfWall* wall, rfDormerBase base, rfShedShape shape);
int rfCreateSlopeDormer(rfSlopeDormer** out, rfWall* wall, rfDormerBase base, rfSlopeShape shape);
int rfCreateBatDormer(rfBatDormer** out, rfWall* wall, rfDormerBase base, rfBatShape shape);
int rfCreateSkylight(rfSkylight** out, rfWall* wall, rfPoint position, double length, double width);
int rfCreatePrism(rfPrism** out, rfPoint position, double angle, const rfPoint* outline, int count, double depth);
int rfCreateArea(rfArea** out, rfPoint position, double angle, const rfPoint* outline, int count);

int rfCreateHouse(rfHouse** out);
int rfCreateStrwal(rfStrwal** out, rfHouse* house, rfPoint start, rfPoint end, int16_t levelKey);
int rfCreateSptwal(rfSptwal** out, rfHouse* house, rfPoint start, double angle, int16_t levelKey);
int rfCreateCirwal(rfCirwal** out, rfHouse* house, rfPoint start, rfPoint through, rfPoint end, int16_t levelKey);
int rfCreateSlope(rfSlope** out, rfWall* wall, double baseHeight, double angle, double overhang);

}  // namespace roofkernel
