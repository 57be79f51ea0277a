// Lists, faces, loops, edges, walls and their face building.
#include "architecture/roofkernel/RoofDormer.h"
#include "architecture/roofkernel/RoofFaces.h"
#include "architecture/roofkernel/RoofHouse.h"
#include "architecture/roofkernel/RoofInterface.h"
#include "architecture/roofkernel/RoofPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace roofkernel {
namespace {

TEST(RoofRecords, ListInsertsCountAndIndex)
{
    int a = 1, b = 2, c = 3, d = 4;
    LIST list;
    list.AddTail(&a);
    list.AddTail(&c);
    list.InsertBefore(list.Find(&c), &b);
    list.InsertAfter(list.GetTailPosition(), &d);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetAt(0), &a);
    EXPECT_EQ(list.GetAt(1), &b);
    EXPECT_EQ(list.GetAt(3), &d);
    EXPECT_EQ(list.GetAt(4), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    list.RemoveAt(list.Find(&b));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetAt(1), &c);
    EXPECT_EQ(list.Find(&a, list.Find(&a)), nullptr);
}

FACE* Square(double z)
{
    const POINT pts[4] = {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}};
    return FaceFromPoints(pts, 4);
}

TEST(RoofRecords, LoopsWalkCyclicallyAndEdgesShareCurves)
{
    std::unique_ptr<FACE> f(Square(2));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetNormal(), kUnitZ);
    LOOP* loop = f->GetLoop(0);
    EXPECT_EQ(loop->NextEdge(loop->GetEdge(3)), loop->GetEdge(0));
    EXPECT_EQ(loop->PrevEdge(loop->GetEdge(0)), loop->GetEdge(3));

    // A second edge on the first edge's curve keeps it alive.
    EDGE* first = loop->GetEdge(0);
    CURVE* curve = first->curve;
    EDGE* other = new EDGE(curve, 1);
    EXPECT_EQ(curve->useCount, 2);
    EXPECT_EQ(other->Start().x, 1);
    loop->DeleteEdge(first);
    EXPECT_EQ(curve->useCount, 1);
    delete other;  // the last user deletes the curve (ASan checks)
}

TEST(RoofRecords, SameEdgeAndDegenerateFaces)
{
    LINE* l1 = new LINE(POINT(0, 0, 0), POINT(2, 0, 0));
    LINE* l2 = new LINE(POINT(2, 0, 0), POINT(4, 0, 0));
    LINE* l3 = new LINE(POINT(2, 0, 0), POINT(0, 0, 0));
    LINE* l4 = new LINE(POINT(1, 0, 0), POINT(3, 0, 0));
    EDGE e1(l1, 0), e2(l2, 0), e3(l3, 0), e4(l4, 0);
    EXPECT_EQ(e1.SameEdge(&e2), 0);  // collinear, touching at one end
    EXPECT_EQ(e1.SameEdge(&e3), 1);  // the same ends, opposite order
    EXPECT_EQ(e1.SameEdge(&e4), 1);  // overlapping

    std::unique_ptr<FACE> triangle;
    {
        const POINT pts[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        triangle.reset(FaceFromPoints(pts, 3));
    }
    EXPECT_EQ(triangle->IsDegenerate(), 0);
    const POINT back[4] = {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    std::unique_ptr<FACE> sliver(new FACE(LoopFromPoints(back, 4), new PLANE()));
    EXPECT_EQ(sliver->IsDegenerate(), 1);
}

TEST(RoofRecords, CopiesGetInterfaceObjectsOnlyWhenAsked)
{
    std::unique_ptr<FACE> f(Square(0));
    std::unique_ptr<FACE> plain(FACE::Copy(*f));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->handle, nullptr);
    EXPECT_EQ(plain->GetLoop(0)->handle, nullptr);
    EXPECT_EQ(plain->GetLoop(0)->GetEdge(0)->handle, nullptr);
    EXPECT_EQ(plain->GetLoop(0)->GetEdge(0)->curve->handle, nullptr);

    f->copyWithHandles = 1;
    std::unique_ptr<FACE> handled(FACE::Copy(*f));
    ASSERT_TRUE(handled);
    EXPECT_NE(handled->handle, nullptr);
    EXPECT_NE(handled->GetLoop(0)->GetEdge(2)->handle, nullptr);
    EXPECT_NE(handled->GetLoop(0)->GetEdge(2)->curve->handle, nullptr);
    EXPECT_EQ(f->copyWithHandles, 0);
    EXPECT_EQ(handled->GetLoop(0)->GetEdge(1)->Start().x, 1);
}

TEST(RoofRecords, PgonFacesAndRounding)
{
    std::unique_ptr<FACE> v(VerticalFace(POINT(0, 0, 0), POINT(1, 0, 0), 3));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->GetNormal(), VECTOR::Raw(0, -1, 0));

    const PLANE vertical(POINT(), kUnitX);
    FACE* projected = nullptr;
    std::unique_ptr<FACE> sq(Square(0));
    EXPECT_EQ(ProjectFaceOntoPlane(sq.get(), vertical, projected), 0);
    const PLANE roof(POINT(0, 0, 3), VECTOR(0, -1, 1));
    ASSERT_EQ(ProjectFaceOntoPlane(sq.get(), roof, projected), 1);
    EXPECT_NEAR(projected->GetLoop(0)->GetEdge(2)->Start().z, 4, 1e-12);
    delete projected;

    // Chains of fewer than three points make no face.
    PGON set;
    ASSERT_TRUE(set.AllocLoops(2));
    ASSERT_TRUE(set.loops[0].AllocPoints(2));
    set.loops[0].count = 2;
    ASSERT_TRUE(set.loops[1].AllocPoints(3));
    set.loops[1].points[1] = POINT(1, 0, 0);
    set.loops[1].points[2] = POINT(0, 1, 0);
    set.loops[1].count = 3;
    set.count = 2;
    LIST faces;
    EXPECT_TRUE(FacesFromPgon(set, faces, 0));
    EXPECT_EQ(faces.GetCount(), 1);
    DeleteFaces(faces);

    EXPECT_DOUBLE_EQ(RoundToHundredths(1.239), 1.23);
    EXPECT_DOUBLE_EQ(RoundToHundredths(-1.239), -1.23);
}

TEST(RoofRecords, PolygonStorageRules)
{
    POLYGON p;
    ASSERT_TRUE(p.allocate(3));
    EXPECT_EQ(p.set_open(-1, 0), 0);
    EXPECT_EQ(p.set_open(3, 0), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.is_open(i), 1);
        EXPECT_EQ(p.neighbour(i), nullptr);
    }
    p.set_vertex(0, POINT(0, 0, 0));
    p.set_vertex(1, POINT(4, 0, 0));
    p.set_vertex(2, POINT(0, 4, 0));
    p.set_count(3);
    EXPECT_EQ(p.next_vertex(2).x, 0);
    EXPECT_TRUE(p.insert_vertex(POINT(2, 0, 0), 1));
    EXPECT_EQ(p.capacity, 4);  // a full polygon grows by one
    EXPECT_TRUE(p.insert_vertex_after(POINT(2, 2, 0), 2));
    EXPECT_EQ(p.capacity, 14);  // ... and by ten through insert_vertex_after
    EXPECT_EQ(p.count, 5);
    EXPECT_EQ(p.normal(), kUnitZ);

    EXPECT_EQ(ring_step(1, 0, 5), 4);
    EXPECT_EQ(ring_step(0, 4, 5), 0);
    EXPECT_EQ(ring_step_back(1, 4, 5), 0);
}

// --- walls ------------------------------------------------------------------

struct WallFixture {
    HOUSE house;
    STRWAL* wall = new STRWAL(&house, POINT(0, 0, 0), POINT(10, 0, 0));
    WallFixture() { house.walls.AddTail(wall); }
    SLOPE* Add(double base, double angle, double over)
    {
        SLOPE* s = new SLOPE(wall, base, angle, over);
        EXPECT_EQ(wall->AddSlope(s), 0);
        return s;
    }
};

double LoopLength(const FACE* f, int edge)
{
    const EDGE* e = f->GetLoop(0)->GetEdge(edge);
    return (e->End() - e->Start()).Length();
}

TEST(RoofWalls, StraightWallBuildsItsFacesFromTheSecondSlope)
{
    WallFixture w;
    w.Add(0, 90, 0.5);
    EXPECT_EQ(w.wall->GetSlopeFace(0), nullptr);
    w.Add(2.5, 45, 0);
    EXPECT_EQ(w.wall->Normal(), VECTOR::Raw(0, -1, 0));
    const LINE eave = w.wall->CopyEave();
    EXPECT_NEAR(eave.start.y, -0.5, 1e-12);
    EXPECT_NEAR(eave.end.z, 2.5, 1e-12);
    // The wall face rises to where the roof plane crosses the wall line.
    const FACE* wallFace = w.wall->GetSlope(0)->face3;
    ASSERT_TRUE(wallFace);
    EXPECT_NEAR(FaceTopZ(wallFace), 3.0, 1e-12);
    EXPECT_NEAR(FaceTopZ(w.wall->GetSlopeFace(0)), 2.5, 1e-12);
    // 3.0 / tan 45 exceeds the overhang: 3.0 + 0.5 / cos 45 up the slope.
    EXPECT_NEAR(LoopLength(w.wall->GetSlopeFace(1), 1), 3.0 + 0.5 / std::cos(kPi / 4), 1e-9);
    EXPECT_EQ(w.wall->GetSlopeFace(1)->GetNormal(), VECTOR(0, -1, 1));
    // The roof face starts on the eave band's curve.
    EXPECT_EQ(w.wall->GetSlopeFace(1)->GetLoop(0)->GetEdge(0)->curve,
              w.wall->GetSlopeFace(0)->GetLoop(0)->GetEdge(2)->curve);
}

TEST(RoofWalls, LongOverhangCapsTheWallFace)
{
    WallFixture w;
    w.Add(0, 90, 4.0);
    w.Add(2.5, 45, 0);
    EXPECT_NEAR(FaceTopZ(w.wall->GetSlope(0)->face3), 5.5, 1e-12);
    EXPECT_NEAR(LoopLength(w.wall->GetSlopeFace(1), 1), 3.0 / std::sin(kPi / 4), 1e-9);
}

TEST(RoofWalls, BrokenProfileAndGable)
{
    WallFixture w;
    w.Add(0, 90, 0);
    w.Add(2.5, 60, 0);
    w.Add(4.0, 30, 0);
    EXPECT_NEAR(FaceTopZ(w.wall->GetSlopeFace(1)), 4.0, 1e-9);
    EXPECT_NEAR(LoopLength(w.wall->GetSlopeFace(2), 1), 3.0, 1e-9);
    EXPECT_EQ(w.wall->GetSlopeFace(2)->GetLoop(0)->GetEdge(0)->curve,
              w.wall->GetSlopeFace(1)->GetLoop(0)->GetEdge(2)->curve);

    WallFixture g;
    g.Add(0, 90, 0);
    g.Add(2.5, 90, 0);
    EXPECT_NEAR(FaceTopZ(g.wall->GetSlope(0)->face3), 2.5, 1e-12);
    EXPECT_NEAR(FaceTopZ(g.wall->GetSlopeFace(1)), 5.5, 1e-12);
    EXPECT_TRUE(g.wall->IsGable());
}

TEST(RoofWalls, SlopeListAndExtraFaces)
{
    WallFixture w;
    SLOPE* s0 = w.Add(0, 90, 0);
    w.Add(3, 45, 0);
    const FACE* before = w.wall->GetSlopeFace(1);
    EXPECT_EQ(w.wall->AddSlope(s0), 0);  // already there: nothing rebuilt
    EXPECT_EQ(w.wall->GetSlopeCount(), 2);
    EXPECT_EQ(w.wall->GetSlopeFace(1), before);
    EXPECT_EQ(w.wall->GetSlope(2), nullptr);
    EXPECT_EQ(w.wall->GetSlope(-1), nullptr);

    POINT hit;
    EXPECT_EQ(w.wall->FindSlopeAt(POINT(5, 1, 0), hit), 1);
    EXPECT_NEAR(hit.z, 4, 1e-9);
    EXPECT_EQ(w.wall->FindSlopeAt(POINT(5, 50, 0), hit), 1);  // misses every face: the last slope

    EXPECT_EQ(w.wall->SetExtraFace(0, Square(0)), 1);
    EXPECT_EQ(w.wall->GetSlopeCount(), 3);  // a bare slope holds it
    EXPECT_EQ(w.wall->CountExtraFaces(), 1);
    EXPECT_EQ(w.wall->SetExtraFace(0, Square(1)), 1);  // replaces it
    EXPECT_EQ(w.wall->GetSlopeCount(), 3);
    EXPECT_EQ(w.wall->GetExtraFace(0)->GetNormal(), kUnitZ);

    WallFixture other;
    other.Add(0, 90, 0);
    other.Add(3, 45, 0);
    EXPECT_EQ(w.wall->SlopeAngleOfFace(other.wall->GetSlopeFace(1)), -1);
    EXPECT_EQ(w.wall->SlopeAngleOfFace(w.wall->GetSlopeFace(1)), 45);

}

TEST(RoofWalls, DestroyedWallLeavesNoLinks)
{
    HOUSE house;
    STRWAL* a = new STRWAL(&house, POINT(0, 0, 0), POINT(1, 0, 0));
    STRWAL* b = new STRWAL(&house, POINT(1, 0, 0), POINT(1, 1, 0));
    a->next = b;
    b->prev = a;
    delete b;
    EXPECT_EQ(a->next, nullptr);
    delete a;
}

TEST(RoofWalls, SplitWalls)
{
    SPTWAL s(nullptr, POINT(5, 5, 3), 90);
    EXPECT_NEAR(s.end.x, 5, 1e-12);
    EXPECT_NEAR(s.end.y, 6, 1e-12);
    EXPECT_EQ(s.end.z, 0);
    SPTWAL below, above;
    below.SetFromPoints(POINT(0, 0, 0), POINT(1, -1, 0));
    above.SetFromPoints(POINT(0, 0, 0), POINT(1, 1, 0));
    EXPECT_NEAR(below.angle, 45, 1e-9);
    EXPECT_NEAR(above.angle, 45, 1e-9);

    // Without the straight wall's cap the wall face rises by the full
    // tan(angle) x overhang.
    HOUSE house;
    SPTWAL* w = new SPTWAL(&house, POINT(0, 0, 0), 0);
    house.walls.AddTail(w);
    w->AddSlope(new SLOPE(w, 0, 90, 4.0));
    w->AddSlope(new SLOPE(w, 2.5, 45, 0));
    EXPECT_NEAR(FaceTopZ(w->GetSlope(0)->face3), 6.5, 1e-9);
}

TEST(RoofWalls, CircularWallNeedsBothNeighboursToSubstitute)
{
    HOUSE house;
    CIRWAL* c = new CIRWAL(&house, POINT(1, 0, 0), POINT(0, 1, 0), POINT(-1, 0, 0));
    c->SetFromPoints(POINT(1, 0, 0), POINT(0, 1, 0), POINT(-1, 0, 0));
    house.walls.AddTail(c);
    c->AddSlope(new SLOPE(c, 0, 90, 0));
    c->AddSlope(new SLOPE(c, 2, 45, 0));
    c->AddSlope(new SLOPE(c, 3, 30, 0));
    // Only the first two slopes get faces; the wall face is a cylinder.
    EXPECT_NE(c->GetSlopeFace(1), nullptr);
    EXPECT_EQ(c->GetSlopeFace(2), nullptr);
    ASSERT_NE(c->GetSlope(0)->face3, nullptr);
    EXPECT_EQ(c->GetSlope(0)->face3->surface->kind, SURFACE::kCone);
    LIST out;
    EXPECT_EQ(c->SubstituteWalls(out), 0);
    EXPECT_EQ(out.GetCount(), 0);
}

}  // namespace
}  // namespace roofkernel

namespace roofkernel {
namespace {

TEST(RoofDormerOutlines, SpliceChains)
{
    const std::vector<POINT> chain = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const std::vector<POINT> other = {{4, 0, 0}, {6, 1, 0}, {6, 3, 0}, {4, 4, 0}};
    std::vector<POINT> out;
    ASSERT_EQ(SpliceChain(chain, other, out), 0);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[2], POINT(6, 1, 0));
    EXPECT_EQ(out[3], POINT(6, 3, 0));
    EXPECT_EQ(out[4], POINT(4, 4, 0));

    std::vector<POINT> untouched = {POINT(9, 9, 9)};
    const std::vector<POINT> three = {{4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    EXPECT_EQ(SpliceChain(chain, three, untouched), -1);
    const std::vector<POINT> apart = {{0, 0, 0}, {5, 5, 0}, {4, 4, 0}};
    EXPECT_EQ(SpliceChain(chain, apart, untouched), -1);
    EXPECT_EQ(untouched.size(), 1u);
}

TEST(RoofDormerOutlines, CollinearPointsAreDropped)
{
    const std::vector<POINT> chain = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 2, 0}};
    std::vector<POINT> out;
    DropCollinearPoints(chain, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1], POINT(3, 0, 0));
    EXPECT_EQ(out[2], POINT(3, 2, 0));
}

TEST(RoofDormerOutlines, WithoutKindOutlinesADormerHasNoFaces)
{
    DORMERPARAMS p;
    p.kind = 2;
    p.width = 2;
    p.frontHeight = 1;
    p.angle1 = p.angle2 = 45;
    DORMERSECTIONS sections;
    PGON result;
    DormerOutline(p, 45, POINT(4, 1, 4), VECTOR::Raw(10, 0, 0), sections, result);
    EXPECT_EQ(sections.count, 1);  // the closing section was appended
    for (int32_t l = 0; l < result.count; ++l) EXPECT_EQ(result.loops[l].count, 0);
}

}  // namespace
}  // namespace roofkernel
