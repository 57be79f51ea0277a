#include "drawing/engine/PlanRotation.h"

#include "drawing/curves/ArcGeometry.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/engine/ViewSupport.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace objtest;

namespace {

// A document window whose plan is turned by `degrees` about the origin and
// shifted by (tx, ty); the view and the switch come back at the end.
class PlanRotationTest : public ::testing::Test {
 protected:
  void Turn(double degrees, double tx = 0, double ty = 0) {
    const double a = degrees * M_PI / 180;
    TransformMatrix& m = gCurrentViewSettings.fViewMatrix;
    m = TransformMatrix();
    m.m[0] = std::cos(a);
    m.m[1] = std::sin(a);
    m.m[3] = -std::sin(a);
    m.m[4] = std::cos(a);
    m.m[9] = tx;
    m.m[10] = ty;
    SetPlanRotationActive(true);
  }
  void TearDown() override {
    SetPlanRotationActive(false);
    SetPlanRotatedViewFlag(false);
  }
  TestDocument doc_{1};
  TViewSettingsSaver view_;
};

TEST_F(PlanRotationTest, AnglesFollowTheMatrixOnlyWhileTheSwitchIsOn) {
  struct Case {
    double degrees;
    double positive, signedAngle;
  } cases[] = {{0, 0, 0}, {30, 30, 30}, {90, 90, 90}, {180, 180, 180}, {270, 270, 270}, {-45, 315, -45}};
  for (const Case& c : cases) {
    Turn(c.degrees);
    EXPECT_NEAR(GetPlanRotationAngle(false), c.positive, 1e-9) << c.degrees;
    // 270 has m00 near 0 and m01 negative: the exact answer is 270 either way.
    EXPECT_NEAR(GetPlanRotationAngle(true), c.degrees == 270 ? 270 : c.signedAngle, 1e-9) << c.degrees;
  }
  Turn(30);
  SetPlanRotationActive(false);
  EXPECT_EQ(GetPlanRotationAngle(false), 0);
  // The Top/Plan view still shows the turn.
  gCurrentViewSettings.fProjection = kProjectionTopPlan;
  EXPECT_NEAR(GetViewPlanRotationAngle(false), 30, 1e-9);
  gCurrentViewSettings.fProjection = kProjectionPerspective;
  EXPECT_EQ(GetViewPlanRotationAngle(false), 0);
}

TEST_F(PlanRotationTest, PointsQuadsAndDirectionsTurnAndTurnBack) {
  Turn(90, 10, 20);
  WorldPt p(1, 0);
  PlanRotationTransformPoint(p);
  EXPECT_NEAR(p.x, 10, 1e-12);
  EXPECT_NEAR(p.y, 21, 1e-12);
  PlanRotationInverseTransformPoint(p);
  EXPECT_NEAR(p.x, 1, 1e-12);
  EXPECT_NEAR(p.y, 0, 1e-12);

  WorldPt d(1, 0);  // a direction takes no offset
  PlanRotationTransformPoint2(d);
  EXPECT_NEAR(d.x, 0, 1e-12);
  EXPECT_NEAR(d.y, 1, 1e-12);
  PlanRotationInverseTransformPoint2(d);
  EXPECT_NEAR(d.x, 1, 1e-12);

  WorldQuad q;
  q.corner[0].Set(0, 0);
  q.corner[1].Set(2, 0);
  q.corner[2].Set(2, 1);
  q.corner[3].Set(0, 1);
  PlanRotationTransformQuad(q);
  EXPECT_NEAR(q.corner[2].x, 9, 1e-12);
  EXPECT_NEAR(q.corner[2].y, 22, 1e-12);
  PlanRotationInverseTransformQuad(q);
  EXPECT_NEAR(q.corner[2].x, 2, 1e-12);
  EXPECT_NEAR(q.corner[2].y, 1, 1e-12);

  WorldQuad empty;
  empty.SetEmpty();
  PlanRotationTransformQuad(empty);
  EXPECT_TRUE(empty.IsEmpty());

  SetPlanRotationActive(false);  // off: nothing moves
  WorldPt still(1, 0);
  PlanRotationTransformPoint(still);
  PlanRotationTransformPoint2(still);
  EXPECT_EQ(still.x, 1);
  EXPECT_EQ(still.y, 0);
}

TEST_F(PlanRotationTest, PlanRotationViews) {
  Turn(30);
  gCurrentViewSettings.fProjection = kProjectionTopPlan;
  EXPECT_TRUE(IsPlanRotationView(gCurrentViewSettings));
  gCurrentViewSettings.fProjection = kProjectionOrthogonal;
  EXPECT_FALSE(IsPlanRotationView(gCurrentViewSettings));  // not turned in plan
  SetPlanRotatedViewFlag(true);
  EXPECT_TRUE(IsPlanRotationView(gCurrentViewSettings));
  EXPECT_FALSE(IsCurrentViewTopOrthogonal());

  Turn(0);
  gCurrentViewSettings.fProjection = kProjectionTopPlan;
  EXPECT_FALSE(IsPlanRotationView(gCurrentViewSettings));  // no turn
  gCurrentViewSettings.fProjection = kProjectionOrthogonal;
  EXPECT_TRUE(IsCurrentViewTopOrthogonal());
  gCurrentViewSettings.fViewMatrix.m[9] = 1e-9;  // translation is compared exactly
  EXPECT_FALSE(IsCurrentViewTopOrthogonal());
}

TEST_F(PlanRotationTest, DefaultAndObjectPlanarRefSavers) {
  EXPECT_EQ(GetDefaultPlanarRef(), 0);
  {
    TDefaultPlanarRefSaver outer(7);
    EXPECT_EQ(GetPlanarRefOrDefault(0), 7);
    EXPECT_EQ(GetPlanarRefOrDefault(-1), -1);
    {
      TDefaultPlanarRefSaver inner;
      inner.Set(-1);
      inner.Set(9);
      EXPECT_EQ(GetDefaultPlanarRef(), 9);
    }
    EXPECT_EQ(GetDefaultPlanarRef(), 7);
  }
  EXPECT_EQ(GetDefaultPlanarRef(), 0);

  ObjectHandle line = MakeLine();
  auto planarRef = [&] {
    int32_t ref = 0;
    ReadNodeField(line, 34, &ref);
    return ref;
  };
  WriteNodeField(line, 34, int32_t(5));
  {
    TObjectPlanarRefSaver saver(line, -1);
    EXPECT_EQ(planarRef(), -1);
  }
  EXPECT_EQ(planarRef(), 5);
  TObjectPlanarRefSaver none(nullptr, 3);  // no object: nothing
  DisposeObjectTree(line);
}

TEST_F(PlanRotationTest, ArcsTurnWithThePlan) {
  Turn(90);
  ArcGeometry arc;
  ASSERT_TRUE(arc.SetByCenterStartEndDirection(WorldPt(10, 0), WorldPt(20, 0), WorldPt(10, 10)));
  PlanRotationTransformArc(arc);
  EXPECT_NEAR(arc.fCenter.x, 0, 1e-9);
  EXPECT_NEAR(arc.fCenter.y, 10, 1e-9);
  EXPECT_NEAR(arc.fStart.y, 20, 1e-9);
  EXPECT_TRUE(arc.IsValid());
  PlanRotationInverseTransformArc(arc);
  EXPECT_NEAR(arc.fStart.x, 20, 1e-9);
  ArcGeometry circle;
  ASSERT_TRUE(circle.SetCircle(WorldPt(5, 5), WorldPt(8, 5)));
  PlanRotationTransformArc(circle);
  EXPECT_TRUE(circle.IsValidFullCircle());
  EXPECT_NEAR(circle.fCenter.x, -5, 1e-9);
  SetPlanRotationActive(false);
  PlanRotationTransformArc(circle);  // off: unchanged
  EXPECT_NEAR(circle.fCenter.x, -5, 1e-9);
}

TEST_F(PlanRotationTest, TheUserOriginFollowsTheTurnedPlan) {
  static WorldPt origin;
  origin = WorldPt(10, 0);
  ViewSupportHooks().getUserOrigin = [](WorldPt* out) {
    *out = origin;
    return true;
  };
  ViewSupportHooks().setUserOrigin = [](const WorldPt& p) { origin = p; };
  ViewSettingsRecord plain, turned;
  turned.fViewMatrix.m[0] = 0, turned.fViewMatrix.m[1] = 1, turned.fViewMatrix.m[3] = -1, turned.fViewMatrix.m[4] = 0;
  AdjustUserOriginForViewChange(plain, turned, false);  // not asked
  EXPECT_EQ(origin.x, 10);
  AdjustUserOriginForViewChange(plain, plain, true);  // the same view
  EXPECT_EQ(origin.x, 10);
  AdjustUserOriginForViewChange(plain, turned, true);
  EXPECT_NEAR(origin.x, 0, 1e-9);
  EXPECT_NEAR(origin.y, 10, 1e-9);
  AdjustUserOriginForViewChange(turned, plain, true);
  EXPECT_NEAR(origin.x, 10, 1e-9);
  gOriginFollowsPlanRotation = false;
  AdjustUserOriginForViewChange(plain, turned, true);
  EXPECT_NEAR(origin.x, 10, 1e-9);
  gOriginFollowsPlanRotation = true;
  ViewSupportHooks().getUserOrigin = nullptr;
  ViewSupportHooks().setUserOrigin = nullptr;
}

TEST_F(PlanRotationTest, FeedbackSpaceSaverPutsTheSpaceBack) {
  SetInteractiveFeedbackSpace(1);
  {
    TInteractiveFeedbackSpaceSaver saver(0);
    EXPECT_EQ(GetInteractiveFeedbackSpace(), 0);
  }
  EXPECT_EQ(GetInteractiveFeedbackSpace(), 1);
  SetInteractiveFeedbackSpace(0);
}

}  // namespace
