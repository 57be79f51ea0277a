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

}  // namespace
}  // namespace roofkernel
