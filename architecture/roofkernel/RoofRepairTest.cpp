// Merging of coplanar faces, rebuilding at an edge and the plan overlap test
// on hand-made polygon sets.
#include "architecture/roofkernel/RoofHouse.h"
#include "architecture/roofkernel/RoofSolve.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace roofkernel {
namespace {

struct Set {
    HOUSE house;
    std::vector<std::unique_ptr<FACE>> faces;
    std::vector<WALL*> walls;
    POLYGON* polygons[8] = {};
    int32_t n = 0;
    FACE* complete[8] = {};
    int32_t m = 0;

    ~Set()
    {
        for (int32_t i = 0; i < 8; ++i) delete polygons[i];
    }
    WALL* Wall()
    {
        STRWAL* w = new STRWAL(&house, POINT(0, 0, 0), POINT(1, 0, 0));
        house.walls.AddTail(w);
        walls.push_back(w);
        return w;
    }
    POLYGON* Add(WALL* wall, const std::vector<POINT>& pts, int upper = 1)
    {
        faces.push_back(std::make_unique<FACE>());
        POLYGON* p = new POLYGON();
        EXPECT_TRUE(p->allocate(static_cast<int32_t>(pts.size())));
        for (size_t k = 0; k < pts.size(); ++k) p->set_vertex(static_cast<int32_t>(k), pts[k]);
        p->set_count(static_cast<int32_t>(pts.size()));
        p->wall = wall;
        p->face = faces.back().get();
        p->upper = upper;
        polygons[n++] = p;
        return p;
    }
};

TEST(RoofRepair, CoplanarUpperFacesOfTwoWallsMerge)
{
    Set s;
    WALL* w1 = s.Wall();
    WALL* w2 = s.Wall();
    POLYGON* a = s.Add(w1, {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}});
    POLYGON* b = s.Add(w2, {{1, 0, 5}, {2, 0, 5}, {2, 1, 5}, {1, 1, 5}});
    POLYGON* c = s.Add(w2, {{0, 0, 0}, {1, 0, 0}, {1, 0, 5}}, 0);
    FACE* faceA = a->face;
    FACE* faceB = b->face;
    FACE* faceC = c->face;
    for (int k = 0; k < 4; ++k) {
        a->neighbours[k] = faceC;
        b->neighbours[k] = faceC;
    }
    c->neighbours[2] = faceB;
    ASSERT_EQ(merge_coplanar_faces(0, s.polygons, s.n, s.complete, s.m), 1);
    ASSERT_EQ(s.n, 2);
    POLYGON* merged = s.polygons[0];
    EXPECT_EQ(merged->face, faceA);
    EXPECT_EQ(merged->count, 6);
    for (int32_t k = 0; k < merged->count; ++k) {
        EXPECT_EQ(merged->open[k], 1);
        EXPECT_EQ(merged->neighbours[k], faceC);
    }
    // Faces that bordered B now border A.
    EXPECT_EQ(s.polygons[1]->neighbours[2], faceA);
}

TEST(RoofRepair, FacesOfOneWallOrFirstSegmentsStayApart)
{
    Set s;
    WALL* w = s.Wall();
    s.Add(w, {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}});
    s.Add(w, {{1, 0, 5}, {2, 0, 5}, {2, 1, 5}, {1, 1, 5}});
    s.Add(s.Wall(), {{2, 0, 5}, {3, 0, 5}, {3, 1, 5}, {2, 1, 5}}, 0);
    merge_coplanar_faces(0, s.polygons, s.n, s.complete, s.m);
    merge_coplanar_faces(1, s.polygons, s.n, s.complete, s.m);
    EXPECT_EQ(s.n, 3);
}

TEST(RoofRepair, SharedEdgesMeetVertexToVertex)
{
    Set s;
    POLYGON* a = s.Add(s.Wall(), {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    POLYGON* b = s.Add(s.Wall(), {{2, 0, 0}, {3, 0, 0}, {3, 2, 0}, {2, 2, 0}, {2, 1, 0}});
    insert_tjunctions(a, b);
    ASSERT_EQ(a->count, 5);
    EXPECT_EQ(a->vertex(2), POINT(2, 1, 0));
}

TEST(RoofRepair, RebuildAtAnEdgeOnARay)
{
    Set s;
    POLYGON* p = s.Add(s.Wall(), {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    FACE other;
    RAY rays[2];
    rays[0] = RAY(POINT(10, 10, 0), kUnitX);
    rays[1] = RAY(POINT(7, 4, 0), kUnitX);  // the line of edge 2
    rays[1].otherFace = &other;
    POLYGON out;
    EXPECT_EQ(rebuild_polygon_at_edge(*p, rays, 2, 2, out), 2);
    EXPECT_EQ(out.count, 4);
    EXPECT_EQ(out.neighbours[2], &other);
    POLYGON none;
    EXPECT_EQ(rebuild_polygon_at_edge(*p, nullptr, 0, 2, none), 0);
}

TEST(RoofRepair, OverlapInPlan)
{
    Set s;
    s.Add(s.Wall(), {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    s.Add(s.Wall(), {{2, 0, 3}, {4, 0, 3}, {4, 2, 3}, {2, 2, 3}});
    EXPECT_EQ(overlaps_in_plan(0, s.polygons, s.n), 0);  // touching along an edge only
    s.Add(s.Wall(), {{1, 1, 7}, {3, 1, 7}, {3, 3, 7}, {1, 3, 7}});
    EXPECT_EQ(overlaps_in_plan(0, s.polygons, s.n), 1);
}

}  // namespace
}  // namespace roofkernel
