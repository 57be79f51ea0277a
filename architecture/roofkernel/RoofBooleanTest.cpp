#include "architecture/roofkernel/RoofBoolean.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace roofkernel {
namespace {

// One loop per point list; loop 0 outer, later loops holes.
void Make(PGON& g, const std::vector<std::vector<POINT>>& loops)
{
    ASSERT_TRUE(g.AllocLoops(static_cast<int32_t>(loops.size())));
    for (size_t l = 0; l < loops.size(); ++l) {
        ASSERT_TRUE(g.loops[l].AllocPoints(static_cast<int32_t>(loops[l].size())));
        for (size_t k = 0; k < loops[l].size(); ++k) g.loops[l].points[k] = loops[l][k];
        g.loops[l].count = static_cast<int32_t>(loops[l].size());
    }
    g.count = static_cast<int32_t>(loops.size());
}

double LoopArea(const PGONLOOP& l)
{
    double a = 0;
    for (int32_t i = 0; i < l.count; ++i) {
        const POINT& p = l.points[i];
        const POINT& q = l.points[(i + 1) % l.count];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

std::vector<POINT> Square(double x0, double y0, double size, double z = 0)
{
    return {{x0, y0, z}, {x0 + size, y0, z}, {x0 + size, y0 + size, z}, {x0, y0 + size, z}};
}

struct Result {
    int code = 0;
    int32_t count = 0;
    PGON* faces = nullptr;
    ~Result() { delete[] faces; }
};

void Combine(const PGON& a, const PGON& b, int op, Result& r) { r.code = RCbop_combine(&a, &b, op, r.count, r.faces); }

TEST(RoofBoolean, SquaresSharingAnEdge)
{
    PGON a, b;
    Make(a, {Square(0, 0, 1)});
    Make(b, {Square(1, 0, 1)});
    Result u;
    Combine(a, b, kBopUnion, u);
    ASSERT_EQ(u.code, 0);
    ASSERT_EQ(u.count, 1);
    EXPECT_EQ(u.faces[0].count, 1);
    EXPECT_NEAR(LoopArea(u.faces[0].loops[0]), 2, 1e-12);
    Result i;
    Combine(a, b, kBopIntersection, i);
    EXPECT_EQ(i.code, 0);
    EXPECT_EQ(i.count, 0);
}

TEST(RoofBoolean, OverlapsHolesAndEmptyInputs)
{
    PGON a, b, inner, empty;
    Make(a, {Square(0, 0, 4)});
    Make(b, {Square(2, 2, 4)});
    Make(inner, {Square(1, 1, 2)});
    Result u;
    Combine(a, b, kBopUnion, u);
    ASSERT_EQ(u.code, 0);
    ASSERT_EQ(u.count, 1);
    EXPECT_NEAR(LoopArea(u.faces[0].loops[0]), 28, 1e-12);
    Result i;
    Combine(a, b, kBopIntersection, i);
    ASSERT_EQ(i.count, 1);
    EXPECT_NEAR(LoopArea(i.faces[0].loops[0]), 4, 1e-12);
    Result d;
    Combine(a, inner, kBopDifference, d);
    ASSERT_EQ(d.code, 0);
    ASSERT_EQ(d.count, 1);
    ASSERT_EQ(d.faces[0].count, 2);  // the outline and one hole
    EXPECT_NEAR(LoopArea(d.faces[0].loops[0]), 16, 1e-12);
    EXPECT_NEAR(std::fabs(LoopArea(d.faces[0].loops[1])), 4, 1e-12);

    Result e1, e2;
    Combine(empty, a, kBopUnion, e1);
    EXPECT_EQ(e1.code, 0);
    EXPECT_EQ(e1.count, 0);
    Combine(a, empty, kBopIntersection, e2);
    EXPECT_EQ(e2.code, 0);
    ASSERT_EQ(e2.count, 1);
    EXPECT_NEAR(LoopArea(e2.faces[0].loops[0]), 16, 1e-12);
}

TEST(RoofBoolean, FacesInOnePlaneOnly)
{
    PGON a, tilted, flipped;
    Make(a, {Square(0, 0, 4)});
    Make(tilted, {{{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}}});
    // The same square run the other way is combined after reversing.
    Make(flipped, {{{2, 2, 0}, {2, 6, 0}, {6, 6, 0}, {6, 2, 0}}});
    Result r;
    Combine(a, tilted, kBopUnion, r);
    EXPECT_EQ(r.code, -1);
    Result f;
    Combine(a, flipped, kBopIntersection, f);
    ASSERT_EQ(f.code, 0);
    ASSERT_EQ(f.count, 1);
    EXPECT_NEAR(LoopArea(f.faces[0].loops[0]), 4, 1e-12);
}

}  // namespace
}  // namespace roofkernel
