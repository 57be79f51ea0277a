#include "modeling/kernel/KernelEntities.h"

#include <gtest/gtest.h>

using namespace kernel;

namespace {

class KernelEntitiesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartSolidKernelSession()); }
  void TearDown() override {
    FailNextKernelCalls(0);
    StopSolidKernelSession();
    gKernelScaleFactor = 1.0;
  }

  static KernelTag Square(double x0, double y0, double x1, double y1) {
    KernelTag plane = 0, body = 0;
    CreateKernelPlane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, &plane);
    CreateKernelSheetFromPlane(plane, {x0, y0, x1, y1}, &body);
    DeleteKernelEntity(plane);
    return body;
  }
};

TEST_F(KernelEntitiesTest, WorldAndKernelUnitsAtBothFactors) {
  struct Case {
    bool finer;
    KernelVector kernel;
  };
  for (const Case& c : {Case{false, {1.23456, -0.0007, 0}}, Case{true, {12.3456, -0.007, 0}}}) {
    KernelFacetRun run(c.finer);
    KernelVector v;
    WorldToKernelPoint(12345.6, -7, 0, v);
    EXPECT_NEAR(v.x, c.kernel.x, 1e-12);
    EXPECT_NEAR(v.y, c.kernel.y, 1e-12);
    EXPECT_EQ(v.z, 0);
    WorldPt3 back;
    KernelToWorldPoint(v.x, v.y, v.z, back);
    EXPECT_NEAR(back.x, 12345.6, 1e-9);
    EXPECT_NEAR(back.y, -7, 1e-9);
    WorldPt flat;
    WorldPtToKernelPoint(WorldPt(12345.6, -7), v);
    KernelToWorldPt(v.x, v.y, flat);
    EXPECT_NEAR(flat.x, 12345.6, 1e-9);
    EXPECT_NEAR(flat.y, -7, 1e-9);
  }
  EXPECT_EQ(gKernelScaleFactor, 1.0);
  {
    KernelFacetRun outer(true);
    { KernelFacetRun inner(false); EXPECT_EQ(gKernelScaleFactor, 1.0); }
    EXPECT_EQ(gKernelScaleFactor, 0.1);
  }
  {
    KernelNoScalingScope noScaling;
    EXPECT_TRUE(gKernelNoScaling);
  }
  EXPECT_FALSE(gKernelNoScaling);
}

TEST_F(KernelEntitiesTest, SizeBoxAndPointEntities) {
  EXPECT_TRUE(IsInsideKernelSizeBox({500, -500, 0}));
  EXPECT_FALSE(IsInsideKernelSizeBox({500.000001, 0, 0}));
  EXPECT_TRUE(AreKernelVectorsEqual({1, 2, 3}, {1, 2, 3 + 1e-6}));
  EXPECT_FALSE(AreKernelVectorsEqual({1, 2, 3}, {1, 2, 3.001}));

  const KernelTag p = CreateKernelPointFromWorldPt(WorldPt(20000, -30000));
  ASSERT_NE(p, 0);
  WorldPt3 back;
  KernelPointToWorldPoint(p, back);
  EXPECT_NEAR(back.x, 20000, 1e-9);
  EXPECT_NEAR(back.y, -30000, 1e-9);
  EXPECT_EQ(back.z, 0);
  EXPECT_FALSE(IsKernelPointOwned(p));
  // Outside the box (5,000,000 world units) or not finite: no entity.
  EXPECT_EQ(CreateKernelPointFromWorldPoint(WorldPt3(0, 0, 5000001)), 0);
  EXPECT_EQ(CreateKernelPointFromWorldPoint(WorldPt3(std::nan(""), 0, 0)), 0);
  // A stale tag counts as owned: callers must not delete it.
  DeleteKernelEntity(p);
  EXPECT_TRUE(IsKernelPointOwned(p));
}

TEST_F(KernelEntitiesTest, HoldersDeleteOnceAndSkipWhatIsGone) {
  KernelTag a = 0, b = 0, c = 0;
  CreateKernelPoint({0, 0, 0}, &a);
  CreateKernelPoint({1, 0, 0}, &b);
  CreateKernelPoint({2, 0, 0}, &c);
  {
    KernelEntityHolder zero(0);
    KernelEntityHolder holder(a);
  }
  EXPECT_FALSE(IsKernelEntity(a));
  {
    // Deleted by someone else while held: the holder ends quietly.
    KernelEntityHolder holder(b);
    DeleteKernelEntity(b);
  }
  std::vector<KernelTag> list{c, 0, a};
  { KernelEntityListHolder holder(&list); }
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(IsKernelEntity(c));
  { KernelEntityListHolder none(nullptr); }

  // An assembly holding a body and a sub-assembly with its own body.
  const KernelTag body1 = Square(0, 0, 1, 1);
  const KernelTag body2 = Square(2, 0, 3, 1);
  const KernelTag kept = Square(4, 0, 5, 1);
  KernelTag sub = 0, top = 0;
  ASSERT_EQ(CreateKernelAssembly({body2}, &sub), KernelError::kOk);
  ASSERT_EQ(CreateKernelAssembly({body1, sub}, &top), KernelError::kOk);
  { KernelAssemblyHolder holder(top); }
  for (KernelTag t : {top, sub, body1, body2}) EXPECT_FALSE(IsKernelEntity(t)) << t;
  EXPECT_TRUE(IsKernelEntity(kept));
}

TEST_F(KernelEntitiesTest, TopologyQueries) {
  const KernelTag body = Square(0, 0, 10, 10);
  EXPECT_NE(GetBodyEdgeAt(body, 3), 0);
  EXPECT_EQ(GetBodyEdgeAt(body, 4), 0);
  EXPECT_EQ(GetBodyEdgeAt(body, -1), 0);
  EXPECT_EQ(FindFaceWithInnerLoops(body), 0);
  std::vector<KernelTag> faces;
  AskKernelBodyFaces(body, &faces);
  EXPECT_NE(FindLaminarEdgeOfFace(faces[0]), 0);
  EXPECT_FALSE(IsFaceOnCurvedKernelSurface(faces[0]));

  // A square with a square hole has a face with an inner loop.
  const KernelTag hole = Square(3, 3, 6, 6);
  KernelBooleanResult r;
  ASSERT_EQ(BooleanKernelBodies(body, {hole}, KernelBooleanFunction::kSubtract, &r), KernelError::kOk);
  ASSERT_EQ(r.status, KernelBooleanStatus::kSuccess);
  EXPECT_NE(FindFaceWithInnerLoops(body), 0);

  KernelVector centre;
  double radius = 0;
  ASSERT_TRUE(GetKernelEntityBoundingSphere(body, centre, radius));
  EXPECT_NEAR(centre.x, 5, 1e-6);
  EXPECT_NEAR(centre.y, 5, 1e-6);
  EXPECT_NEAR(radius, std::sqrt(50.0), 1e-6);
  EXPECT_FALSE(GetKernelEntityBoundingSphere(0, centre, radius));
  KernelTag point = 0;
  CreateKernelPoint({1, 1, 1}, &point);
  EXPECT_FALSE(GetKernelEntityBoundingSphere(point, centre, radius));
}

TEST_F(KernelEntitiesTest, ChecksRunOnBodiesFacesEdgesAndGeometryOnly) {
  const KernelTag body = Square(0, 0, 10, 10);
  std::vector<KernelTag> vertices, faces, loops, fins;
  AskKernelBodyVertices(body, &vertices);
  AskKernelBodyFaces(body, &faces);
  AskKernelFaceLoops(faces[0], &loops);
  AskKernelLoopFins(loops[0], &fins);
  EXPECT_FALSE(HasKernelCheckFaults(body, 1));
  EXPECT_FALSE(HasKernelCheckFaults(faces[0], 0));
  EXPECT_FALSE(HasKernelCheckFaults(vertices[0], 1));
  EXPECT_FALSE(HasKernelCheckFaults(fins[0], 1));
  EXPECT_FALSE(HasKernelCheckFaults(0, 1));
}

TEST_F(KernelEntitiesTest, StringAttributesMatchExactly) {
  const KernelTag body = Square(0, 0, 10, 10);
  const KernelTag edge = GetBodyEdgeAt(body, 0);
  KernelTag visibility = 0;
  ASSERT_TRUE(AttachStringAttribute(edge, "VisibilityID", visibility, "Invisible"));
  ASSERT_NE(visibility, 0);
  EXPECT_TRUE(HasKernelAttributeString(edge, visibility, "Invisible"));
  EXPECT_FALSE(HasKernelAttributeString(edge, visibility, "invisible"));
  EXPECT_FALSE(HasKernelAttributeString(edge, visibility, nullptr));
  EXPECT_FALSE(HasKernelAttributeString(GetBodyEdgeAt(body, 1), visibility, "Invisible"));
  // A second attach finds the definition by name.
  KernelTag again = 0;
  ASSERT_TRUE(AttachStringAttribute(GetBodyEdgeAt(body, 1), "VisibilityID", again, "Invisible"));
  EXPECT_EQ(again, visibility);
  DeleteKernelAttributes(edge, visibility);
  EXPECT_FALSE(HasKernelAttributeString(edge, visibility, "Invisible"));
  EXPECT_TRUE(HasKernelAttributeString(GetBodyEdgeAt(body, 1), visibility, "Invisible"));

  KernelTag picked = 0;
  ASSERT_TRUE(AttachStringAttribute(body, "TVX_mark", picked, "PickedFace"));
  EXPECT_TRUE(HasKernelAttributeString(body, picked, "PickedFace"));
}

TEST_F(KernelEntitiesTest, RollbackMarkUndoesABooleanUnlessReleased) {
  const KernelTag a = Square(0, 0, 10, 10);
  for (bool release : {false, true}) {
    const KernelTag b = Square(5, 5, 15, 15);
    {
      KernelRollbackMark mark;
      ASSERT_NE(mark.Mark(), 0);
      KernelBooleanResult r;
      ASSERT_EQ(BooleanKernelBodies(a, {b}, KernelBooleanFunction::kUnite, &r), KernelError::kOk);
      if (release) mark.Release();
    }
    double area = 0;
    AskKernelArea(a, &area);
    EXPECT_NEAR(area, release ? 175 : 100, 1e-6);
    EXPECT_EQ(IsKernelEntity(b), !release);
  }
  gKernelRollbackEnabled = false;
  {
    KernelRollbackMark off;
    EXPECT_EQ(off.Mark(), 0);
  }
  gKernelRollbackEnabled = true;
}

TEST_F(KernelEntitiesTest, KernelFailureRaisesModelingError) {
  FailNextKernelCalls(1);
  KernelTag p = 0;
  try {
    CreateKernelPoint({0, 0, 0}, &p);
    ADD_FAILURE() << "no ModelingError";
  } catch (const ModelingError& e) {
    EXPECT_EQ(e.Code(), KernelError::kKernelFailure);
  }
  EXPECT_EQ(p, 0);
}

}  // namespace
