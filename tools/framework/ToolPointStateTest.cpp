#include "tools/framework/ToolPointState.h"

#include "drawing/engine/PlanarReferences.h"
#include "drawing/engine/PlaneTable.h"
#include "tools/framework/ToolHandlers.h"
#include "tools/framework/testing/FakeTools.h"

#include <vector>

namespace {

// The working-plane service: the plane in force and every plane handed to it.
TransformMatrix gWorking;
std::vector<TransformMatrix> gSetPlanes;

// A vertical plane through (10, 0, 0): x runs along y, y along z.
TToolPlaneRecord WallPlane() {
  TToolPlaneRecord p;
  p.origin = WorldPt3(10, 0, 0);
  p.normal = WorldPt3(1, 0, 0);
  p.xAxis = WorldPt3(0, 1, 0);
  p.yAxis = WorldPt3(0, 0, 1);
  return p;
}

TransformMatrix WallMatrix() {
  TransformMatrix m;
  const double rows[12] = {0, 1, 0, 0, 0, 1, 1, 0, 0, 10, 0, 0};
  for (int i = 0; i < 12; ++i) m.m[i] = rows[i];
  return m;
}

bool SameMatrix(const TransformMatrix& a, const TransformMatrix& b) {
  for (int i = 0; i < 12; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}

class PointConstraintTest : public ToolFrameworkFixture {
 protected:
  void SetUp() override {
    ToolFrameworkFixture::SetUp();
    gWorking = TransformMatrix();
    gSetPlanes.clear();
    fSavedHooks = PlanarRefHooks();
    fSavedSmartCursor = gSmartCursorState;
    PlanarRefHooks().getWorkingPlane = [](TransformMatrix* out) {
      *out = gWorking;
      return true;
    };
    PlanarRefHooks().setWorkingPlane = [](const TransformMatrix& m) {
      gWorking = m;
      gSetPlanes.push_back(m);
      return true;
    };
    fPlaneSource = FindOrAddWorkingPlane(WallMatrix());
    Select(kToolIdRectangle);
  }
  void TearDown() override {
    DeleteActivePointConstraint();
    RemoveWorkingPlane(fPlaneSource);
    PlanarRefHooks() = fSavedHooks;
    gSmartCursorState = fSavedSmartCursor;
    ToolFrameworkFixture::TearDown();
  }

  int32_t fPlaneSource = 0;

 private:
  TPlanarRefHooks fSavedHooks;
  TSmartCursorState fSavedSmartCursor;
};

TEST_F(PointConstraintTest, APlanarContextSwapsTheWorkingPlaneAndGivesItBack) {
  ASSERT_TRUE(SetPlanarContext(fPlaneSource, WallPlane()));
  ASSERT_EQ(gSetPlanes.size(), 1u);
  EXPECT_TRUE(SameMatrix(gWorking, WallMatrix()));
  // A click ends the context: the layer plane is the working plane again.
  DeleteActivePointConstraint();
  ASSERT_EQ(gSetPlanes.size(), 2u);
  EXPECT_TRUE(SameMatrix(gWorking, TransformMatrix()));
}

TEST_F(PointConstraintTest, AContextInTheWorkingPlaneMapsTheCursorIntoIt) {
  gWorking = WallMatrix();
  gToolSystem().planeMode = true;
  ASSERT_TRUE(SetPlanarContext(fPlaneSource, WallPlane()));
  EXPECT_TRUE(gSetPlanes.empty());
  CurrentCursorState().position3D = WorldPt3(10, 3, 4);
  UpdateToolPointState(GetCurrentToolHandler(), true);
  WorldPt p;
  GetCurrentToolHandler().GetCurrentPoint2D(p);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
  DeleteActivePointConstraint();
  EXPECT_TRUE(gSetPlanes.empty());
}

TEST_F(PointConstraintTest, AnUnreadablePlaneChangesNothing) {
  PlanarContext context(12345, WallPlane());
  EXPECT_FALSE(context.IsValid());
  EXPECT_FALSE(context.SwappedWorkingPlane());
  EXPECT_TRUE(SetPlanarContext(12345, WallPlane()));
  EXPECT_TRUE(gSetPlanes.empty());
}

TEST_F(PointConstraintTest, PerpendicularSnappingFromTheLastPointWhileKept) {
  TSmartCursorState& sc = gSmartCursorState;
  sc.perpendicularSnap = false;
  sc.secondSnap = true;
  sc.referencePoint = WorldPt3(7, 7, 7);
  sc.datum = WorldPt3(8, 8, 8);
  Click(1, 2);
  Click(5, 6);
  {
    TConstrainPerpindicular perpendicular(GetCurrentToolHandler());
    EXPECT_EQ(perpendicular.Kind(), kBehaviorClient);
    EXPECT_TRUE(sc.perpendicularSnap);
    EXPECT_FALSE(sc.secondSnap);
    EXPECT_EQ(sc.referencePoint.x, 5);
    EXPECT_EQ(sc.referencePoint.y, 6);
    EXPECT_EQ(sc.datum.x, 5);
  }
  EXPECT_FALSE(sc.perpendicularSnap);
  EXPECT_TRUE(sc.secondSnap);
  EXPECT_EQ(sc.referencePoint.x, 7);
  EXPECT_EQ(sc.datum.z, 8);
}

}  // namespace
