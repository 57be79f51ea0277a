// Houses solved through the interface as the roof code calls it, checked
// against roofs worked out by hand.
#include "architecture/roofkernel/RoofInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace roofkernel {
namespace {

struct Face {
    std::vector<rfPoint> points;  // outer loop, start points of its edges
    int loops = 0;
    int tag1 = 0;
    rfFace* handle = nullptr;
};

struct Side {
    double pitch = 45;  // 90 makes a gable
    double eave = 3;
    double overhang = 0;
};

// Builds a house list with one house whose outline runs counter-clockwise
// through the points, one straight wall per side.
class House {
public:
    House(const std::vector<rfPoint>& outline, const std::vector<Side>& sides)
    {
        EXPECT_EQ(rfCreateHouse(&house), 0);
        list.AddHouse(house);
        for (size_t i = 0; i < outline.size(); ++i) {
            const Side& s = sides[i % sides.size()];
            rfStrwal* wall = nullptr;
            EXPECT_EQ(rfCreateStrwal(&wall, house, outline[i], outline[(i + 1) % outline.size()], 1), 0);
            rfSlope* base = nullptr;
            rfSlope* roof = nullptr;
            EXPECT_EQ(rfCreateSlope(&base, wall, 0, 90, s.overhang), 0);
            EXPECT_EQ(wall->AddSlope(base), 0);
            EXPECT_EQ(rfCreateSlope(&roof, wall, s.eave, s.pitch, 0), 0);
            EXPECT_EQ(wall->AddSlope(roof), 0);
            house->AddWall(wall);
            walls.push_back(wall);
        }
    }

    std::vector<Face> Faces(int tag1) const
    {
        std::vector<Face> out;
        for (int w = 0; w < house->GetWallCount(); ++w) {
            rfWall* wall = house->GetWall(w);
            for (int k = 0; k < wall->GetExtraFaceCount(); ++k) {
                rfFace* f = wall->GetExtraFace(k);
                if (f->GetTag1() != tag1) continue;
                Face face;
                face.handle = f;
                face.tag1 = f->GetTag1();
                face.loops = f->GetLoopCount();
                rfLoop* loop = f->GetLoop(0);
                for (int e = 0; e < loop->GetEdgeCount(); ++e) {
                    rfPoint p;
                    loop->GetEdge(e)->GetStart(p);
                    face.points.push_back(p);
                }
                out.push_back(face);
            }
        }
        return out;
    }

    rfHouseList list;
    rfHouse* house = nullptr;
    std::vector<rfStrwal*> walls;
};

double Area(const std::vector<rfPoint>& p)
{
    // Newell's vector area of a planar polygon in 3D.
    double x = 0, y = 0, z = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const rfPoint& a = p[i];
        const rfPoint& b = p[(i + 1) % p.size()];
        x += (a.y - b.y) * (a.z + b.z);
        y += (a.z - b.z) * (a.x + b.x);
        z += (a.x - b.x) * (a.y + b.y);
    }
    return 0.5 * std::sqrt(x * x + y * y + z * z);
}

bool Has(const std::vector<rfPoint>& pts, double x, double y, double z)
{
    for (const rfPoint& p : pts)
        if (std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6 && std::fabs(p.z - z) < 1e-6) return true;
    return false;
}

// Every edge between two roof faces has a partner on the same curve that
// runs the other way.
void ExpectPartnersEverywhere(const std::vector<Face>& faces)
{
    for (const Face& f : faces) {
        rfLoop* loop = f.handle->GetLoop(0);
        for (int e = 0; e < loop->GetEdgeCount(); ++e) {
            rfEdge* edge = loop->GetEdge(e);
            rfPoint s, t;
            edge->GetStart(s);
            edge->GetEnd(t);
            // Edges along the eave border no roof face.
            if (std::fabs(s.z - t.z) < 1e-9 && std::fabs(s.z - faces[0].points[0].z) < 1e-9) continue;
            rfEdge* partner = edge->GetPartner();
            ASSERT_NE(partner, nullptr) << "edge from (" << s.x << ", " << s.y << ", " << s.z << ")";
            EXPECT_EQ(partner->GetPartner(), edge);
            EXPECT_EQ(partner->GetCurve(), edge->GetCurve());
            EXPECT_NE(partner->IsReversed(), edge->IsReversed());
            rfPoint ps, pt;
            partner->GetStart(ps);
            partner->GetEnd(pt);
            EXPECT_NEAR(ps.x, t.x, 1e-9);
            EXPECT_NEAR(ps.y, t.y, 1e-9);
            EXPECT_NEAR(pt.z, s.z, 1e-9);
        }
    }
}

const std::vector<rfPoint> kRectangle = {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}};

std::vector<rfPoint> Comb(int teeth);

TEST(RoofSolve, HipRoofOnARectangle)
{
    House h(kRectangle, {Side{45, 3, 0}});
    ASSERT_EQ(h.list.Solve(), 0);
    const std::vector<Face> roof = h.Faces(1);
    ASSERT_EQ(roof.size(), 4u);
    int trapezia = 0, triangles = 0;
    for (const Face& f : roof) {
        if (f.points.size() == 4) {
            ++trapezia;
            EXPECT_NEAR(Area(f.points), 21 * std::sqrt(2.0), 1e-9);
            EXPECT_TRUE(Has(f.points, 3, 3, 6));
            EXPECT_TRUE(Has(f.points, 7, 3, 6));
        } else {
            ASSERT_EQ(f.points.size(), 3u);
            ++triangles;
            EXPECT_NEAR(Area(f.points), 9 * std::sqrt(2.0), 1e-9);
        }
    }
    EXPECT_EQ(trapezia, 2);
    EXPECT_EQ(triangles, 2);
    // The south face lies on z = 3 + y.
    for (const rfPoint& p : roof[0].points) EXPECT_NEAR(p.z, 3 + p.y, 1e-9);
    ExpectPartnersEverywhere(roof);
}

double RoofArea(const std::vector<Face>& faces)
{
    double a = 0;
    for (const Face& f : faces) a += Area(f.points);
    return a;
}

double MaxZ(const std::vector<Face>& faces)
{
    double z = -1e300;
    for (const Face& f : faces)
        for (const rfPoint& p : f.points) z = std::max(z, p.z);
    return z;
}

// The ridge rises half the width times the tangent of the pitch above the
// eave, wherever the eave lies (the roof code raises heights by 100,000).
TEST(RoofSolve, RidgeHeightFollowsPitchAndEave)
{
    struct Case {
        double pitch, eave, ridge;
    } cases[] = {{45, 3, 6}, {30, 3, 3 + std::sqrt(3.0)}, {45, 100003, 100006}, {30, 100003, 100003 + std::sqrt(3.0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        SCOPED_TRACE(c.eave);
        House h(kRectangle, {Side{c.pitch, c.eave, 0}});
        ASSERT_EQ(h.list.Solve(), 0);
        const std::vector<Face> roof = h.Faces(1);
        ASSERT_EQ(roof.size(), 4u);
        EXPECT_NEAR(MaxZ(roof), c.ridge, 1e-6);
        EXPECT_NEAR(RoofArea(roof), 60 / std::cos(c.pitch * kPi / 180), 1e-6);
        ExpectPartnersEverywhere(roof);
    }
}

TEST(RoofSolve, LShapedHouseHasOneValley)
{
    // Two wings 4 wide: 10 x 4 along x and 4 x 10 along y.
    const std::vector<rfPoint> outline = {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {4, 4, 0}, {4, 10, 0}, {0, 10, 0}};
    House h(outline, {Side{45, 3, 0}});
    ASSERT_EQ(h.list.Solve(), 0);
    const std::vector<Face> roof = h.Faces(1);
    ASSERT_EQ(roof.size(), 6u);
    // Ridges half a wing width times tan 45 above the eave; area = plan area
    // / cos pitch.
    EXPECT_NEAR(MaxZ(roof), 5, 1e-9);
    EXPECT_NEAR(RoofArea(roof), 64 / std::cos(kPi / 4), 1e-6);
    // The valley runs from the inner corner (4, 4, 3) up to (2, 2, 5).
    int valleyFaces = 0;
    for (const Face& f : roof)
        if (Has(f.points, 4, 4, 3) && Has(f.points, 2, 2, 5)) ++valleyFaces;
    EXPECT_EQ(valleyFaces, 2);
    ExpectPartnersEverywhere(roof);
}

TEST(RoofSolve, GableEndsOnTheShortWalls)
{
    House h(kRectangle, {Side{45, 3, 0}, Side{90, 3, 0}});
    ASSERT_EQ(h.list.Solve(), 0);
    const std::vector<Face> roof = h.Faces(1);
    ASSERT_EQ(roof.size(), 4u);
    int rectangles = 0, gables = 0;
    for (const Face& f : roof) {
        if (f.points.size() == 4) {
            ++rectangles;
            EXPECT_NEAR(Area(f.points), 10 * 3 * std::sqrt(2.0), 1e-9);
        } else {
            ASSERT_EQ(f.points.size(), 3u);
            ++gables;
            EXPECT_NEAR(Area(f.points), 9, 1e-9);
            for (const rfPoint& p : f.points) EXPECT_TRUE(std::fabs(p.x) < 1e-9 || std::fabs(p.x - 10) < 1e-9);
        }
    }
    EXPECT_EQ(rectangles, 2);
    EXPECT_EQ(gables, 2);
    ExpectPartnersEverywhere(roof);
}

TEST(RoofSolve, WallFacesCloseTheHouse)
{
    House h(kRectangle, {Side{45, 3, 0}});
    ASSERT_EQ(h.list.Solve(), 0);
    const std::vector<Face> walls = h.Faces(0);
    ASSERT_EQ(walls.size(), 4u);
    double area = 0;
    for (const Face& f : walls) area += Area(f.points);
    EXPECT_NEAR(area, 2 * (10 + 6) * 3, 1e-9);
}

TEST(RoofSolve, SkylightBecomesAHole)
{
    House h(kRectangle, {Side{45, 3, 0}});
    rfSkylight* skylight = nullptr;
    ASSERT_EQ(rfCreateSkylight(&skylight, h.walls[0], rfPoint(4, 0.5, 0), 2, 1), 0);
    h.house->AddSkylight(skylight);
    ASSERT_EQ(h.list.Solve(), 0);
    const std::vector<Face> roof = h.Faces(1);
    int holes = 0;
    for (const Face& f : roof) {
        if (f.loops < 2) continue;
        ++holes;
        rfLoop* hole = f.handle->GetLoop(1);
        ASSERT_EQ(hole->GetEdgeCount(), 4);
        std::vector<rfPoint> pts;
        for (int e = 0; e < 4; ++e) {
            rfPoint p;
            hole->GetEdge(e)->GetStart(p);
            pts.push_back(p);
            EXPECT_NEAR(p.z, 3 + p.y, 1e-9);
        }
        EXPECT_NEAR(Area(pts), 2, 1e-9);
        EXPECT_TRUE(Has(pts, 4, 0.5, 3.5));
        EXPECT_TRUE(Has(pts, 5, 0.5 + std::sqrt(2.0), 3.5 + std::sqrt(2.0)));
    }
    EXPECT_EQ(holes, 1);
}

}  // namespace
}  // namespace roofkernel

namespace roofkernel {
namespace {

// A comb: a 4-deep strip with `teeth` teeth 4 wide and 6 high on its north
// side; 4 teeth + 4 edges.
std::vector<rfPoint> Comb(int teeth)
{
    std::vector<rfPoint> pts;
    const double w = 8.0 * teeth;
    pts.push_back({0, 0, 0});
    pts.push_back({w, 0, 0});
    pts.push_back({w, 4, 0});
    for (int i = teeth - 1; i >= 0; --i) {
        pts.push_back({8.0 * i + 6, 4, 0});
        pts.push_back({8.0 * i + 6, 10, 0});
        pts.push_back({8.0 * i + 2, 10, 0});
        pts.push_back({8.0 * i + 2, 4, 0});
    }
    pts.push_back({0, 4, 0});
    return pts;
}

TEST(RoofSolve, CombsSolve)
{
    for (int teeth : {1, 2, 9}) {
        SCOPED_TRACE(teeth);
        House h(Comb(teeth), {Side{45, 3, 0}});
        ASSERT_EQ(h.list.Solve(), 0);
        const std::vector<Face> roof = h.Faces(1);
        const double plan = 8.0 * teeth * 4 + teeth * 4 * 6;
        EXPECT_NEAR(RoofArea(roof), plan / std::cos(kPi / 4), 1e-6);
    }
}

}  // namespace
}  // namespace roofkernel

namespace roofkernel {
namespace {

TEST(RoofSolve, CircularWallGetsAConeBetweenItsNeighbours)
{
    // A 13 x 9 plan whose north-east corner is cut by an arc from (13, 6)
    // through (12.5, 8.5) to (10, 9) that meets both neighbours at an angle.
    rfHouseList list;
    rfHouse* house = nullptr;
    ASSERT_EQ(rfCreateHouse(&house), 0);
    list.AddHouse(house);
    auto addSlopes = [](rfWall* wall) {
        rfSlope* base = nullptr;
        rfSlope* roof = nullptr;
        ASSERT_EQ(rfCreateSlope(&base, wall, 0, 90, 0), 0);
        ASSERT_EQ(wall->AddSlope(base), 0);
        ASSERT_EQ(rfCreateSlope(&roof, wall, 3, 45, 0), 0);
        ASSERT_EQ(wall->AddSlope(roof), 0);
    };
    const rfPoint corners[5] = {{0, 0, 0}, {13, 0, 0}, {13, 6, 0}, {10, 9, 0}, {0, 9, 0}};
    rfCirwal* arc = nullptr;
    for (int i = 0; i < 5; ++i) {
        if (i == 2) {
            ASSERT_EQ(rfCreateCirwal(&arc, house, corners[2], rfPoint(12.5, 8.5, 0), corners[3], 1), 0);
            addSlopes(arc);
            house->AddWall(arc);
            continue;
        }
        rfStrwal* wall = nullptr;
        ASSERT_EQ(rfCreateStrwal(&wall, house, corners[i], corners[(i + 1) % 5], 1), 0);
        addSlopes(wall);
        house->AddWall(wall);
    }
    rfPoint centre;
    arc->GetCentre(centre);
    const double radius = arc->GetRadius();
    EXPECT_NEAR(centre.x, 10.875, 1e-9);
    EXPECT_NEAR(centre.y, 6.875, 1e-9);
    EXPECT_NEAR(radius, std::sqrt(2.125 * 2.125 + 0.875 * 0.875), 1e-9);

    // The cone face: the eave arc, then up to the apex radius x tan 45 above
    // the eave over the centre, and back down.
    rfFace* cone = arc->GetSlopeFace(1);
    ASSERT_NE(cone, nullptr);
    rfLoop* loop = cone->GetLoop(0);
    ASSERT_EQ(loop->GetEdgeCount(), 3);
    EXPECT_EQ(loop->GetEdge(0)->GetCurve()->GetKind(), 1);
    rfPoint apex;
    loop->GetEdge(1)->GetEnd(apex);
    EXPECT_NEAR(apex.x, centre.x, 1e-9);
    EXPECT_NEAR(apex.y, centre.y, 1e-9);
    EXPECT_NEAR(apex.z, 3 + radius, 1e-9);
    // The eave band shares its upper arc with the cone face.
    EXPECT_EQ(arc->GetSlopeFace(0)->GetLoop(0)->GetEdge(2)->GetCurve(), loop->GetEdge(0)->GetCurve());

    ASSERT_EQ(list.Solve(), 0);
    ASSERT_EQ(house->GetWallCount(), 5);
    bool found = false;
    for (int i = 0; i < house->GetWallCount(); ++i) found = found || house->GetWall(i) == arc;
    EXPECT_TRUE(found);
    // The arc's result: its wall face, the cone sector from the arc up to the
    // apex, and two triangles from the arc's ends and the apex to the point
    // where the neighbours' hips meet.
    int arcFaces = 0;
    bool coneWithApex = false;
    for (int k = 0; k < arc->GetExtraFaceCount(); ++k) {
        rfFace* f = arc->GetExtraFace(k);
        if (f->GetTag1() != 1) continue;
        ++arcFaces;
        rfLoop* l = f->GetLoop(0);
        if (l->GetEdge(0)->GetCurve()->GetKind() != 1) continue;
        rfPoint top;
        l->GetEdge(1)->GetEnd(top);
        coneWithApex = std::fabs(top.x - centre.x) < 1e-9 && std::fabs(top.y - centre.y) < 1e-9 &&
                       std::fabs(top.z - (3 + radius)) < 1e-9;
    }
    EXPECT_EQ(arcFaces, 3);
    EXPECT_TRUE(coneWithApex);
    std::vector<Face> roof;
    for (int w = 0; w < house->GetWallCount(); ++w) {
        rfWall* wall = house->GetWall(w);
        for (int k = 0; k < wall->GetExtraFaceCount(); ++k) {
            rfFace* f = wall->GetExtraFace(k);
            if (f->GetTag1() != 1) continue;
            Face face;
            face.handle = f;
            rfLoop* loop = f->GetLoop(0);
            for (int e = 0; e < loop->GetEdgeCount(); ++e) {
                rfPoint p;
                loop->GetEdge(e)->GetStart(p);
                face.points.push_back(p);
            }
            roof.push_back(face);
        }
    }
    ASSERT_EQ(roof.size(), 7u);
    ExpectPartnersEverywhere(roof);
}

}  // namespace
}  // namespace roofkernel

namespace roofkernel {
namespace {

double PlanArea(const std::vector<rfPoint>& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const rfPoint& s = p[i];
        const rfPoint& e = p[(i + 1) % p.size()];
        a += s.x * e.y - e.x * s.y;
    }
    return a / 2;
}

// Without overhangs the roof faces cover the plan exactly once, each face
// turning counter-clockwise seen from above, and every shared edge is paired.
TEST(RoofSolve, RoofFacesTileThePlan)
{
    struct Case {
        const char* name;
        std::vector<rfPoint> outline;
        std::vector<Side> sides;
    } cases[] = {
        {"pitches 45 and 30", kRectangle, {Side{45, 3, 0}, Side{30, 3, 0}}},
        {"four pitches", kRectangle, {Side{45, 3, 0}, Side{60, 3, 0}, Side{30, 3, 0}, Side{50, 3, 0}}},
        {"uneven L", {{0, 0, 0}, {12, 0, 0}, {12, 5, 0}, {3, 5, 0}, {3, 10, 0}, {0, 10, 0}}, {Side{45, 3, 0}}},
        {"pentagon", {{0, 0, 0}, {10, 0, 0}, {12, 5, 0}, {5, 9, 0}, {-1, 4, 0}}, {Side{45, 3, 0}}},
        {"comb", Comb(3), {Side{40, 3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        House h(c.outline, c.sides);
        ASSERT_EQ(h.list.Solve(), 0);
        const std::vector<Face> roof = h.Faces(1);
        double plan = 0;
        for (const Face& f : roof) {
            const double a = PlanArea(f.points);
            EXPECT_GT(a, 0);
            plan += a;
        }
        EXPECT_NEAR(plan, PlanArea(c.outline), 1e-6);
        ExpectPartnersEverywhere(roof);
    }
}

// An inner corner between walls of different eave heights: the lower roof
// is trimmed where it meets the higher wall, whose wall face closes the step.
TEST(RoofSolve, InnerCornerBetweenDifferentEaves)
{
    House h({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {4, 4, 0}, {4, 10, 0}, {0, 10, 0}},
            {Side{45, 3, 0}, Side{45, 3, 0}, Side{45, 4, 0}, Side{45, 3, 0}, Side{45, 3, 0}, Side{45, 3, 0}});
    ASSERT_EQ(h.list.Solve(), 0);
    const std::vector<Face> roof = h.Faces(1);
    ASSERT_EQ(roof.size(), 6u);
    for (const Face& f : roof) {
        EXPECT_GT(PlanArea(f.points), 0);
        for (size_t k = 0; k < f.points.size(); ++k) {
            const rfPoint& a = f.points[k];
            const rfPoint& b = f.points[(k + 1) % f.points.size()];
            EXPECT_GT(std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z), 1e-9);
        }
    }
    // The raised wall's face reaches its eave at 4.
    rfLoop* step = h.house->GetWall(2)->GetExtraFace(0)->GetLoop(0);
    double top = 0;
    for (int e = 0; e < step->GetEdgeCount(); ++e) {
        rfPoint p;
        step->GetEdge(e)->GetStart(p);
        top = std::max(top, p.z);
    }
    EXPECT_NEAR(top, 4, 1e-9);
}

// With an overhang the eaves run outside the walls: the roof covers the plan
// grown by the overhang, and the wall faces stay on the wall lines.
TEST(RoofSolve, OverhangCarriesTheEavesOut)
{
    House h(kRectangle, {Side{45, 3, 0.5}});
    ASSERT_EQ(h.list.Solve(), 0);
    const std::vector<Face> roof = h.Faces(1);
    ASSERT_EQ(roof.size(), 4u);
    double plan = 0;
    for (const Face& f : roof) plan += PlanArea(f.points);
    EXPECT_NEAR(plan, 11 * 7, 1e-6);
    EXPECT_NEAR(MaxZ(roof), 3 + 3.5, 1e-9);
    EXPECT_TRUE(Has(roof[0].points, -0.5, -0.5, 3));
    ExpectPartnersEverywhere(roof);
    for (const Face& f : h.Faces(0))
        for (const rfPoint& p : f.points) EXPECT_TRUE(std::fabs(p.y) < 1e-9 || std::fabs(p.y - 6) < 1e-9 ||
                                                      std::fabs(p.x) < 1e-9 || std::fabs(p.x - 10) < 1e-9);
}

}  // namespace
}  // namespace roofkernel
