// The rf interface's checks and the house's validation, as the roof code
// meets them.
#include "architecture/roofkernel/RoofHouse.h"
#include "architecture/roofkernel/RoofInterface.h"
#include "architecture/roofkernel/RoofOpenings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace roofkernel {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Roof {
    rfHouseList list;
    rfHouse* house = nullptr;
    Roof()
    {
        EXPECT_EQ(rfCreateHouse(&house), 0);
        list.AddHouse(house);
    }
    rfStrwal* Wall(const rfPoint& a, const rfPoint& b, double pitch = 45, int16_t key = 1)
    {
        rfStrwal* w = nullptr;
        EXPECT_EQ(rfCreateStrwal(&w, house, a, b, key), 0);
        rfSlope* s0 = nullptr;
        rfSlope* s1 = nullptr;
        EXPECT_EQ(rfCreateSlope(&s0, w, 0, 90, 0), 0);
        EXPECT_EQ(w->AddSlope(s0), 0);
        EXPECT_EQ(rfCreateSlope(&s1, w, 3, pitch, 0), 0);
        EXPECT_EQ(w->AddSlope(s1), 0);
        house->AddWall(w);
        return w;
    }
    void Outline(const std::vector<rfPoint>& pts)
    {
        for (size_t i = 0; i < pts.size(); ++i) Wall(pts[i], pts[(i + 1) % pts.size()]);
    }
};

TEST(RoofInterface, WallCreatorsRefuseBadValues)
{
    Roof r;
    rfStrwal* w = nullptr;
    EXPECT_EQ(rfCreateStrwal(&w, r.house, rfPoint(1, 1, 0), rfPoint(1, 1, 0), 1), kRoofBadValue);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(rfCreateStrwal(&w, r.house, rfPoint(0, 0, 0), rfPoint(1, 0, 0), -1), kRoofBadValue);
    // Keys above the highest rankable key would never be ranked.
    EXPECT_EQ(rfCreateStrwal(&w, r.house, rfPoint(0, 0, 0), rfPoint(1, 0, 0), 32765), kRoofBadValue);
    EXPECT_EQ(rfCreateStrwal(&w, r.house, rfPoint(0, kNaN, 0), rfPoint(1, 0, 0), 1), kRoofBadValue);
    EXPECT_EQ(rfCreateStrwal(&w, nullptr, rfPoint(0, 0, 0), rfPoint(1, 0, 0), 1), kRoofFailed);

    rfSptwal* s = nullptr;
    ASSERT_EQ(rfCreateSptwal(&s, r.house, rfPoint(5, 5, 3), 90, 2), 0);
    rfPoint end(0, 0, 0);
    EXPECT_EQ(s->GetAngle(), 90);
    delete s;

    // Three collinear points make no circle.
    rfCirwal* c = nullptr;
    EXPECT_EQ(rfCreateCirwal(&c, r.house, rfPoint(0, 0, 0), rfPoint(1, 0, 0), rfPoint(2, 0, 0), 1), kRoofBadValue);
    EXPECT_EQ(rfCreateCirwal(&c, r.house, rfPoint(0, 0, 0), rfPoint(0, 0, 0), rfPoint(2, 0, 0), 1), kRoofBadValue);
    ASSERT_EQ(rfCreateCirwal(&c, r.house, rfPoint(1, 0, 0), rfPoint(0, 1, 0), rfPoint(-1, 0, 0), 1), 0);
    EXPECT_NEAR(c->GetRadius(), 1, 1e-12);
    EXPECT_DOUBLE_EQ(c->GetStartAngle(), 0);
    EXPECT_DOUBLE_EQ(c->GetEndAngle(), 180);
    EXPECT_EQ(c->Set(rfPoint(0, 0, 0), rfPoint(1, 1, 0), rfPoint(2, 2, 0), 1), kRoofBadValue);
    EXPECT_NEAR(c->GetRadius(), 1, 1e-12);
    delete c;
}

TEST(RoofInterface, SlopesFollowTheirRules)
{
    Roof r;
    rfStrwal* w = nullptr;
    ASSERT_EQ(rfCreateStrwal(&w, r.house, rfPoint(0, 0, 0), rfPoint(10, 0, 0), 1), 0);
    rfSlope* s = nullptr;
    EXPECT_EQ(rfCreateSlope(&s, w, 0, 1.5, 0), kRoofBadValue);
    EXPECT_EQ(rfCreateSlope(&s, w, 0, 91, 0), kRoofBadValue);
    EXPECT_EQ(rfCreateSlope(&s, w, -0.1, 45, 0), kRoofBadValue);
    EXPECT_EQ(rfCreateSlope(&s, w, 0, 45, kNaN), kRoofBadValue);

    struct Step {
        double base, angle, overhang;
        int expected;
    } steps[] = {
        {0, 45, 0, kRoofBadValue},  // the first slope is the wall: 0 and 90
        {0, 90, 0.5, kRoofOk},
        {2, 45, 0.3, kRoofBadValue},  // only the first slope has an overhang
        {0, 45, 0, kRoofBadValue},    // heights rise
        {2, 45, 0, kRoofOk},
        {4, 45, 0, kRoofBadValue},  // no two sections of one angle
        {4, 30, 0, kRoofOk},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.base);
        rfSlope* slope = nullptr;
        ASSERT_EQ(rfCreateSlope(&slope, w, st.base, st.angle, st.overhang), 0);
        EXPECT_EQ(w->AddSlope(slope), st.expected);
        if (st.expected != kRoofOk) delete slope;
    }
    EXPECT_EQ(w->GetSlopeCount(), 3);
    EXPECT_EQ(w->GetSlope(3), nullptr);
    EXPECT_NE(w->GetSlopeFace(2), nullptr);
    EXPECT_EQ(w->RemoveSlope(w->GetSlope(2)), 0);
    EXPECT_EQ(w->GetSlopeCount(), 2);
    delete w;
}

TEST(RoofInterface, HouseValidationCodes)
{
    {
        Roof r;
        EXPECT_EQ(r.list.Solve(), kHouseNoWalls);
    }
    {
        Roof r;  // a gap between (10, 6) and (0, 5)
        r.Wall({0, 0, 0}, {10, 0, 0});
        r.Wall({10, 0, 0}, {10, 6, 0});
        r.Wall({10, 6, 0}, {0, 5, 0});
        r.Wall({0, 6, 0}, {0, 0, 0});
        EXPECT_EQ(r.list.Solve(), kHouseOpen);
    }
    {
        Roof r;  // two walls end where one starts
        r.Outline({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}});
        r.Wall({5, 5, 0}, {0, 0, 0});
        EXPECT_EQ(r.list.Solve(), kHouseWallEndShared);
    }
    {
        Roof r;  // the south side split in two
        r.Outline({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}});
        EXPECT_EQ(r.list.Solve(), kHouseCollinear);
    }
    {
        Roof r;  // flat roofs are not solved
        r.Outline({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}});
        r.house->SetMode(1);
        EXPECT_EQ(r.list.Solve(), -1);
    }
    {
        HOUSE h;  // two arcs in a row
        CIRWAL* a = new CIRWAL(&h, POINT(1, 0, 0), POINT(0, 1, 0), POINT(-1, 0, 0));
        CIRWAL* b = new CIRWAL(&h, POINT(-1, 0, 0), POINT(0, -1, 0), POINT(1, 0, 0));
        a->SetFromPoints(a->start, a->through, a->end);
        b->SetFromPoints(b->start, b->through, b->end);
        h.walls.AddTail(a);
        h.walls.AddTail(b);
        EXPECT_EQ(h.Validate(), kHouseTwoArcs);
        EXPECT_EQ(a->next, nullptr);  // a failed validation leaves no links
    }
}

TEST(RoofInterface, LevelsAreRankedDownwards)
{
    HOUSE h;
    const int16_t keys[4] = {3, 7, 7, -2};
    const POINT pts[4] = {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}};
    for (int i = 0; i < 4; ++i) {
        STRWAL* w = new STRWAL(&h, pts[i], pts[(i + 1) % 4]);
        w->levelKey = keys[i];
        h.walls.AddTail(w);
    }
    EXPECT_EQ(h.Validate(), 0);
    EXPECT_EQ(h.GetWall(0)->levelRank, 2);
    EXPECT_EQ(h.GetWall(1)->levelRank, 1);
    EXPECT_EQ(h.GetWall(2)->levelRank, 1);
    EXPECT_EQ(h.GetWall(3)->levelRank, 3);
    EXPECT_EQ(h.levelCount, 3);
    EXPECT_EQ(h.NextWallOfLevel(1), 1);
    EXPECT_EQ(h.NextWallOfLevel(1), 2);
    EXPECT_EQ(h.NextWallOfLevel(1), -1);

    // A key beyond the ranked range gets no rank, and the ranking ends.
    h.GetWall(0)->levelKey = 32767;
    h.valid = 0;
    EXPECT_EQ(h.Validate(), 0);
    EXPECT_EQ(h.GetWall(0)->levelRank, 0);
}

TEST(RoofInterface, WallsInUseStayAndCopiesTakeOnlyWalls)
{
    Roof r;
    r.Outline({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}});
    rfWall* south = r.house->GetWall(0);
    rfSkylight* sky = nullptr;
    ASSERT_EQ(rfCreateSkylight(&sky, south, rfPoint(4, 1, 0), 1, 1), 0);
    r.house->AddSkylight(sky);
    EXPECT_EQ(r.house->RemoveWall(south), -2);
    EXPECT_EQ(r.house->GetWallCount(), 4);
    EXPECT_EQ(r.house->GetWall(-1), nullptr);
    EXPECT_EQ(r.house->GetWall(4), nullptr);

    rfHouse copy(*r.house);
    EXPECT_EQ(copy.GetWallCount(), 4);
    EXPECT_EQ(copy.GetSkylightCount(), 0);
    EXPECT_EQ(copy.Solve(), 0);
    EXPECT_EQ(copy.house_->GetWall(2)->kind, WALL::kStraight);

    rfHouse other;
    other = *r.house;
    EXPECT_EQ(other.GetWallCount(), 4);

    {
        rfSkylight copy(*sky);
        EXPECT_EQ(copy.GetWall(), south);
        EXPECT_EQ(copy.GetWidth(), 1);
        EXPECT_NE(copy.GetFace(), nullptr);
        EXPECT_EQ(r.house->RemoveWall(south), -2);  // the copy sits on the wall too
    }
    rfStrwal wallCopy(*static_cast<rfStrwal*>(south));
    EXPECT_EQ(wallCopy.GetSlopeCount(), 2);
    EXPECT_EQ(wallCopy.GetLevelKey(), 1);
    EXPECT_EQ(r.house->RemoveSkylight(sky), 0);
    rfHouse* second = nullptr;
    ASSERT_EQ(rfCreateHouse(&second), 0);
    EXPECT_EQ(second->AddWall(south), -1);  // a wall belongs to one house
    EXPECT_EQ(second->GetWallCount(), 0);
    delete second;
    EXPECT_EQ(r.house->RemoveWall(south), 0);
    EXPECT_EQ(r.house->GetWallCount(), 3);
}

TEST(RoofInterface, OpeningsAndTheirChecks)
{
    const rfPoint triangle[3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const rfPoint off[3] = {{1, 0, 0}, {1, 1, 0.0001}, {0, 1, 0}};
    rfPrism* prism = nullptr;
    EXPECT_EQ(rfCreatePrism(&prism, rfPoint(10, 10, 5), 90, off, 3, 2), -1);
    EXPECT_EQ(prism, nullptr);
    const rfPoint broken[3] = {{1, 0, 0}, {kNaN, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(rfCreatePrism(&prism, rfPoint(10, 10, 5), 90, broken, 3, 2), kRoofBadValue);
    EXPECT_EQ(rfCreatePrism(&prism, rfPoint(10, 10, 5), 90, triangle, 3, kNaN), kRoofBadValue);
    ASSERT_EQ(rfCreatePrism(&prism, rfPoint(10, 10, 5), 90, triangle, 3, 2), 0);
    PRISM* p = prism->prism_;
    p->Solve();
    ASSERT_NE(p->face, nullptr);
    EXPECT_NEAR(p->face->GetLoop(0)->GetEdge(0)->Start().z, 5, 1e-12);
    ASSERT_EQ(p->sideFaces.GetCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p->sideFaces.At<FACE>(i)->tag2, 1);
    EXPECT_NE(prism->GetFace(2), nullptr);
    EXPECT_EQ(prism->GetFace(3), nullptr);
    // A copy takes the outline and depth, starts unplaced and is solved.
    rfPrism copy(*prism);
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetDepth(), 2);
    EXPECT_EQ(copy.GetAngle(), 0);
    EXPECT_NE(copy.GetFace(0), nullptr);
    delete prism;

    rfArea* area = nullptr;
    ASSERT_EQ(rfCreateArea(&area, rfPoint(5, 5, 7), 30, triangle, 3), 0);
    area->area_->Solve();
    EXPECT_EQ(area->area_->face->GetLoop(0)->GetEdge(1)->Start().z, 0);
    delete area;
}

TEST(RoofInterface, DormersAreCheckedAndPlacedOnTheirSlope)
{
    Roof r;
    r.Outline({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}});
    rfWall* south = r.house->GetWall(0);
    rfDormerBase base;
    base.position = rfPoint(4, 1, 0);
    base.width = 2;
    base.heightMode = 1;
    base.heightValue = 1;

    rfShedDormer* shed = nullptr;
    EXPECT_EQ(rfCreateShedDormer(&shed, south, base, rfShedShape{50, 1}), -1);  // steeper than the roof
    EXPECT_EQ(shed, nullptr);
    rfTrapeziumDormer* trap = nullptr;
    EXPECT_EQ(rfCreateTrapeziumDormer(&trap, south, base, rfTrapeziumShape{30, 1, 2, 0, 0}), -1);
    EXPECT_EQ(rfCreateTrapeziumDormer(&trap, south, base, rfTrapeziumShape{30, 1, 0.0005, 0, 0}), -1);
    ASSERT_EQ(rfCreateTrapeziumDormer(&trap, south, base, rfTrapeziumShape{30, 1, 1, 0, 0}), 0);
    rfSaddleDormer* saddle = nullptr;
    EXPECT_EQ(rfCreateSaddleDormer(&saddle, south, base, rfSaddleShape{45, 1.9, 1}), -1);
    EXPECT_EQ(rfCreateSaddleDormer(&saddle, south, base, rfSaddleShape{45, kNaN, 1}), kRoofBadValue);
    EXPECT_EQ(rfCreateTrapeziumDormer(nullptr, south, base, rfTrapeziumShape{30, 1, 1, 0, 0}), -1);

    rfTrapeziumDormer* angled = nullptr;
    ASSERT_EQ(rfCreateTrapeziumDormer(&angled, south, base, rfTrapeziumShape{30, 2, 0, 40, 50}), 0);
    rfTrapeziumShape shape;
    angled->GetShape(shape);
    EXPECT_EQ(shape.roofAngle, 30);
    EXPECT_EQ(shape.angle1, 40);
    EXPECT_EQ(shape.angle2, 50);
    rfDormerBase back;
    angled->GetBase(back);
    EXPECT_EQ(back.width, 2);

    r.house->AddDormer(trap);
    r.house->AddDormer(angled);
    EXPECT_EQ(r.house->RemoveDormer(nullptr), -1);
    EXPECT_EQ(r.house->RemoveWall(south), -2);
    ASSERT_EQ(r.list.Solve(), 0);
    // Placed on the roof face under its position, on slope 1.
    EXPECT_EQ(trap->dormer_->faceIndex, 1);
    EXPECT_NEAR(trap->dormer_->placed.z, 4, 1e-9);
    EXPECT_EQ(trap->GetFaceCount(), 0);
    {
        rfTrapeziumDormer copy(*trap);
        EXPECT_EQ(copy.GetWall(), south);
        EXPECT_EQ(copy.dormer_->faceIndex, 1);  // solved at once
        rfTrapeziumShape s2;
        copy.GetShape(s2);
        EXPECT_EQ(s2.topWidth, 1);
    }
    EXPECT_EQ(r.house->RemoveDormer(angled), 0);
    EXPECT_EQ(r.house->GetDormerCount(), 1);
}

TEST(RoofInterface, SolvingTwiceGivesTheSameFaces)
{
    Roof r;
    r.Outline({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}});
    ASSERT_EQ(r.list.Solve(), 0);
    const int first = r.house->GetWall(0)->GetExtraFaceCount();
    ASSERT_EQ(r.list.Solve(), 0);
    EXPECT_EQ(r.house->GetWall(0)->GetExtraFaceCount(), first);
    EXPECT_EQ(r.house->GetWall(0)->GetSlopeCount(), 2);
}

TEST(RoofInterface, NeighbouringHousesCutEachOther)
{
    // Two houses of one roof: the second one's outline, projected onto the
    // first's roof, becomes a hole where it lies on a face.
    rfHouseList list;
    rfHouse* a = nullptr;
    rfHouse* b = nullptr;
    ASSERT_EQ(rfCreateHouse(&a), 0);
    ASSERT_EQ(rfCreateHouse(&b), 0);
    list.AddHouse(a);
    list.AddHouse(b);
    auto outline = [](rfHouse* h, const std::vector<rfPoint>& pts) {
        for (size_t i = 0; i < pts.size(); ++i) {
            rfStrwal* w = nullptr;
            ASSERT_EQ(rfCreateStrwal(&w, h, pts[i], pts[(i + 1) % pts.size()], 1), 0);
            rfSlope* s0 = nullptr;
            rfSlope* s1 = nullptr;
            ASSERT_EQ(rfCreateSlope(&s0, w, 0, 90, 0), 0);
            ASSERT_EQ(w->AddSlope(s0), 0);
            ASSERT_EQ(rfCreateSlope(&s1, w, 3, 45, 0), 0);
            ASSERT_EQ(w->AddSlope(s1), 0);
            h->AddWall(w);
        }
    };
    outline(a, {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}});
    outline(b, {{4, 0.5, 0}, {5, 0.5, 0}, {5, 1.5, 0}, {4, 1.5, 0}});
    EXPECT_EQ(list.GetHouseCount(), 2);
    ASSERT_EQ(list.Solve(), 0);
    rfFace* south = a->GetWall(0)->GetExtraFace(1);
    ASSERT_NE(south, nullptr);
    EXPECT_EQ(south->GetLoopCount(), 2);
    EXPECT_EQ(list.RemoveHouse(b), 0);
    EXPECT_EQ(list.GetHouse(1), nullptr);
}

}  // namespace
}  // namespace roofkernel
