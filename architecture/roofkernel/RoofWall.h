// Roof kernel walls: one side of a house outline with the slope sections above
// it. Straight walls, split walls (a ray from an outline point) and circular
// walls (an arc whose roof is a cone) build their own oversized faces; the
// house solve trims them.
#pragma once

#include "architecture/roofkernel/RoofTopology.h"

namespace roofkernel {

class rfWall;
class HOUSE;
struct POLYGON;
using RAY = LINE3D;

// Length by which the top roof face is carried past its lower edge when no
// higher slope bounds it, and the cap of the rise of a straight wall's face.
inline constexpr double kRoofExtent = 3.0;

class WALL {
public:
    enum Kind : int32_t { kStraight = 1, kSplit = 2, kCircular = 3 };

    int32_t userCount = 0;
    int32_t levelRank = 1;
    int16_t levelKey = 1;
    WALL* next = nullptr;
    WALL* prev = nullptr;
    WALL* source = nullptr;
    int32_t kind = kStraight;
    HOUSE* house = nullptr;
    LIST slopes;
    rfWall* handle = nullptr;

    WALL() = default;
    explicit WALL(HOUSE* h) : house(h) {}
    WALL(rfWall* hd, HOUSE* h) : house(h), handle(hd) {}
    WALL(const WALL&) = delete;
    WALL& operator=(const WALL&) = delete;
    virtual ~WALL();

    virtual VECTOR Direction() const = 0;
    virtual POINT StartPoint() const = 0;
    virtual POINT EndPoint() const = 0;
    virtual int BuildFaces() = 0;
    virtual void Assign(const WALL& other);
    virtual VECTOR Normal() const { return kZeroVector; }
    // A new wall of the same kind assigned from this one; null when memory
    // runs out.
    virtual WALL* Clone(HOUSE* h) const = 0;
    virtual LINE CopyEave() const = 0;

    int32_t GetSlopeCount() const { return slopes.GetCount(); }
    SLOPE* GetSlope(int32_t i) const { return slopes.At<SLOPE>(i); }
    // 0, or -1 when the slope list could not grow.
    int AddSlope(SLOPE* slope);
    int RemoveSlope(SLOPE* slope);
    void DeleteSlopes();

    FACE* GetSlopeFace(int32_t i) const;
    void SetSlopeFace(int32_t i, FACE* face);
    int32_t CountExtraFaces() const;
    FACE* GetExtraFace(int32_t n) const;
    // 1 when stored, 0 for a null face, -1 when memory ran out (the face is
    // then deleted).
    int SetExtraFace(int32_t n, FACE* face);
    void DeleteSlopeFaces();
    void DeleteExtraFaces();
    void DeleteWallFace();
    double SlopeAngleOfFace(const FACE* face) const;
    int DeleteFace(FACE* face);
    int DeleteExtraFace(FACE* face);
    double SlopeBaseZ(int32_t i) const;
    int32_t FindSlopeAt(const POINT& point, POINT& hit) const;
    VECTOR DirectionAtFace(const FACE* face) const;
    // The slope whose face1 is the face, -1 when none.
    int32_t SlopeIndexOfFace(const FACE* face) const;
    double Overhang() const;
    // True when the second slope is vertical (a gable side).
    bool IsGable() const;

    // The face solve's share of the work (the polygon solver).
    // Rays bounding the face of this wall's top slope: 0 when computed, 1 when
    // the face is not on the top slope, -1 for missing data or a full array.
    int segment_rays(FACE* face, RAY* rays, int32_t& count, int32_t& startRay, int32_t& endRay, int32_t& extra,
                     POINT& p1, FACE*& f1, POINT& p2, FACE*& f2, int32_t room);
    // Outline of a face below the top slope: 1 when built, 0 for missing data.
    int segment_polygon(FACE* face, const RAY& eave, RAY* rays, int32_t& count, int32_t room, POLYGON& polygon);
    // Outline of the first slope's face (the wall face swapped in).
    int first_segment_polygon(FACE* face, const RAY& eave, RAY* rays, int32_t& count, int32_t room,
                              POLYGON& polygon);
    // One step of the inner-corner treatment: 0 trimmed, 1 a needed
    // intersection is missing, 8 a second crossing.
    int corner_step(WALL* high, POLYGON** set, int32_t n, POLYGON*& polygon, FACE*& face, int32_t k, int side,
                    int32_t& done);
    // The segment face of slope i (its input face).
    FACE* segment_face(int32_t i) const { return GetSlopeFace(i); }

protected:
    int outline_walk(FACE* face, const RAY& seed, RAY* rays, int32_t& count, int32_t room, POLYGON& polygon,
                     bool gable);
    // The face builder shared by straight and split walls.
    int BuildPlanarFaces(VECTOR& normal, LINE& eave, const POINT& start, const POINT& end, bool split);
};

class STRWAL : public WALL {
public:
    VECTOR normal;
    LINE eave = LINE::Bare(POINT(), POINT());
    POINT start, end;

    STRWAL() { kind = kStraight; }
    STRWAL(rfWall* hd, HOUSE* h) : WALL(hd, h) { kind = kStraight; }
    STRWAL(HOUSE* h, const POINT& s, const POINT& e) : WALL(h) { kind = kStraight; SetEnds(s, e); }
    void SetEnds(const POINT& s, const POINT& e) { start = s; end = e; }
    void CopyFrom(const STRWAL& other);

    VECTOR Direction() const override { return end - start; }
    POINT StartPoint() const override { return start; }
    POINT EndPoint() const override { return end; }
    int BuildFaces() override;
    VECTOR Normal() const override { return normal; }
    WALL* Clone(HOUSE* h) const override;
    LINE CopyEave() const override { return LINE::Bare(eave.start, eave.end); }
};

class SPTWAL : public WALL {
public:
    VECTOR normal;
    LINE eave = LINE::Bare(POINT(), POINT());
    POINT start, end;
    double angle = 0;

    SPTWAL() { kind = kSplit; }
    SPTWAL(rfWall* hd, HOUSE* h) : WALL(hd, h) { kind = kSplit; }
    SPTWAL(HOUSE* h, const POINT& s, double a) : WALL(h) { kind = kSplit; SetPointAndAngle(s, a); }
    void SetPointAndAngle(const POINT& s, double a);
    void SetFromPoints(const POINT& p, const POINT& q);
    void CopyFrom(const SPTWAL& other);

    VECTOR Direction() const override { return end - start; }
    POINT StartPoint() const override { return start; }
    POINT EndPoint() const override { return end; }
    int BuildFaces() override;
    VECTOR Normal() const override { return normal; }
    WALL* Clone(HOUSE* h) const override;
    LINE CopyEave() const override { return LINE::Bare(eave.start, eave.end); }
};

class CIRWAL : public WALL {
public:
    VECTOR normal = VECTOR::Raw(0, -1, 0);
    LINE eave = LINE::Bare(POINT(), POINT());
    POINT start, through, end, centre, middle;
    double radius = 0;

    CIRWAL() { kind = kCircular; }
    CIRWAL(rfWall* hd, HOUSE* h) : WALL(hd, h) { kind = kCircular; }
    CIRWAL(HOUSE* h, const POINT& s, const POINT& t, const POINT& e) : WALL(h), start(s), through(t), end(e)
    {
        kind = kCircular;
    }
    void SetFromPoints(const POINT& s, const POINT& t, const POINT& e);
    void CopyFrom(const CIRWAL& other);

    VECTOR Direction() const override { return end - start; }
    POINT StartPoint() const override { return start; }
    POINT EndPoint() const override { return end; }
    int BuildFaces() override;
    VECTOR Normal() const override { return normal; }
    WALL* Clone(HOUSE* h) const override;
    LINE CopyEave() const override { return LINE::Bare(eave.start, eave.end); }
    // Appends the three straight walls that stand in for this wall during the
    // pitched solve: 1 when all three were made, 0 otherwise.
    int SubstituteWalls(LIST& list);
};

// Bottom and top heights of a wall face (start of its first and third edge).
double FaceBottomZ(const FACE* face);
double FaceTopZ(const FACE* face);
// The line of edge i of the face's first loop; false when it is missing.
bool FaceEdgeLine(const FACE* face, int i, LINE3D& out);

}  // namespace roofkernel
