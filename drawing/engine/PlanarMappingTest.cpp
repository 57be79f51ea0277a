#include "drawing/engine/PlanarMapping.h"

#include "drawing/engine/PlanRotation.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/support/ObjectNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

using namespace objtest;

namespace {

std::map<int32_t, ObjectHandle>& Refs() {
  static std::map<int32_t, ObjectHandle> refs;
  return refs;
}

// Copied out: the field sits at an offset that is not a multiple of 4.
int32_t PlanarRefOf(ObjectHandle h) {
  const int32_t ref = NodeOf(h)->fPlanarRef;
  return ref;
}

class PlanarMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Refs().clear();
    ObjectModelHooks().refNumberToHandle = [](int32_t ref) -> ObjectHandle {
      auto it = Refs().find(ref);
      return it == Refs().end() ? nullptr : it->second;
    };
  }
  void TearDown() override {
    SetPlanRotationActive(false);
    ObjectModelHooks() = TObjectModelHooks{};
    gCurrentViewSettings = savedView_;
  }
  // Turns the current view about z by `degrees` and moves it by (tx, ty).
  static void TurnView(double degrees, double tx, double ty) {
    const double a = degrees * std::numbers::pi / 180;
    double* m = gCurrentViewSettings.fViewMatrix.m;
    m[0] = std::cos(a), m[1] = std::sin(a), m[3] = -std::sin(a), m[4] = std::cos(a);
    m[9] = tx, m[10] = ty;
  }
  TestDocument doc_{2};

 private:
  ViewSettingsRecord savedView_ = gCurrentViewSettings;
};

TEST_F(PlanarMappingTest, InversePlanRotationUndoesThePlanRotation) {
  struct Case {
    double degrees, tx, ty;
  } cases[] = {{90, 0, 0}, {30, 5, -7}, {-135, 0.5, 100}, {0, 3, 4}};
  SetPlanRotationActive(true);
  for (const Case& c : cases) {
    TurnView(c.degrees, c.tx, c.ty);
    WorldPt p(12.5, -3);
    PlanRotationTransformPoint(p);
    PlanRotationInverseTransformPoint(p);
    EXPECT_NEAR(p.x, 12.5, 1e-12) << c.degrees;
    EXPECT_NEAR(p.y, -3, 1e-12) << c.degrees;
  }
  TurnView(90, 0, 0);
  WorldPt p(0, 10);
  PlanRotationInverseTransformPoint(p);
  EXPECT_NEAR(p.x, 10, 1e-12);  // the plan turned back by a quarter turn
  EXPECT_NEAR(p.y, 0, 1e-12);
  // The hook of the object model does the same by default.
  WorldPt q(0, 10);
  ObjectModelHooks().planRotationInverseTransformPoint(&q);
  EXPECT_NEAR(q.x, 10, 1e-12);
  SetPlanRotationActive(false);
  WorldPt r(0, 10);
  PlanRotationInverseTransformPoint(r);
  EXPECT_EQ(r.x, 0);  // off: unchanged
}

TEST_F(PlanarMappingTest, ProjectionIsNeededOutsideThePlanOrInTheHostsPlane) {
  struct Case {
    int32_t ref;
    int16_t projection;
    bool expected;
  } cases[] = {{0, kProjectionTopPlan, false},    {0, kProjectionPerspective, false}, {7, kProjectionTopPlan, false},
               {7, kProjectionOrthogonal, true},  {-1, kProjectionTopPlan, true},     {-1, kProjectionPerspective, true}};
  ObjectHandle line = MakeLine();
  for (const Case& c : cases) {
    gCurrentViewSettings.fProjection = c.projection;
    EXPECT_EQ(PlanarRefNeedsProjection(c.ref), c.expected) << c.ref << " " << c.projection;
    NodeOf(line)->fPlanarRef = c.ref;
    EXPECT_EQ(ObjectNeedsPlanarProjection(line), c.expected) << c.ref << " " << c.projection;
  }
  EXPECT_FALSE(ObjectNeedsPlanarProjection(nullptr));
  DisposeObjectNode(line);
}

TEST_F(PlanarMappingTest, PlanesInModelSpaceAndInTheView) {
  ObjectHandle layer = doc_.layers[1];
  WriteNodeField(layer, 504, 30.0);
  ObjectHandle group = MakeGroup(), line = MakeLine();
  Refs() = {{3, layer}, {4, group}, {5, line}};
  struct Case {
    int32_t ref;
    bool ok;
    double z;
  } cases[] = {{0, false, 0}, {-1, true, 0}, {3, true, 30}, {4, true, 0}, {5, false, 0}, {99, false, 0}};
  for (const Case& c : cases) {
    WorldPt3 out(0, 0, -1);
    EXPECT_EQ(PlanarPointTo3DModelPoint(c.ref, WorldPt(1, 2), &out), c.ok) << c.ref;
    if (c.ok) {
      EXPECT_EQ(out.x, 1);
      EXPECT_EQ(out.y, 2);
      EXPECT_EQ(out.z, c.z) << c.ref;
    }
  }

  // In the plan a layer-plane point follows the plan rotation only.
  gCurrentViewSettings.fProjection = kProjectionTopPlan;
  TurnView(90, 0, 0);
  SetPlanRotationActive(true);
  WorldPt p(10, 0);
  EXPECT_TRUE(PlanarPointToScreenPoint(3, p));
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 10, 1e-12);
  // Outside the plan it goes through model space: a front view shows the
  // layer's elevation as height.
  SetPlanRotationActive(false);
  gCurrentViewSettings.fProjection = kProjectionOrthogonal;
  double* m = gCurrentViewSettings.fViewMatrix.m;
  const double front[12] = {1, 0, 0, 0, 0, -1, 0, 1, 0, 0, 0, 0};  // model z up the view
  std::copy(front, front + 12, m);
  WorldPt corners[4] = {WorldPt(1, 2), WorldPt(3, 2), WorldPt(1, 5), WorldPt(3, 5)};
  EXPECT_TRUE(PlanarRectToScreenPoints(3, corners));
  EXPECT_EQ(corners[0].x, 1);
  EXPECT_EQ(corners[0].y, 30);
  EXPECT_EQ(corners[3].x, 3);
  WorldPt unchanged(1, 2);
  EXPECT_FALSE(PlanarPointToScreenPoint(5, unchanged));  // a line has no plane
  EXPECT_FALSE(PlanarPointToScreenPoint(0, unchanged));
  EXPECT_EQ(unchanged.y, 2);
  DisposeObjectTree(group);
  DisposeObjectNode(line);
}

TEST_F(PlanarMappingTest, NewAndInsertedObjectsTakeTheirContainersPlane) {
  ObjectHandle active = doc_.layers[0];
  const int32_t layerRef = 12;
  NodeOf(active)->fRefNumber = layerRef;
  Refs() = {{layerRef, active}};
  ASSERT_EQ(GetObjectRefNumber(active), layerRef);

  int32_t ref = -5;
  EXPECT_TRUE(GetPlanarRefForNewObject(nullptr, &ref));
  EXPECT_EQ(ref, layerRef);

  ObjectHandle extrude = Make(kExtrudeNode, 200);
  EnsureContainerEndNode(extrude);
  InsertObject(extrude, kInsertLastChild, active);
  ObjectHandle group = MakeGroup();
  InsertObject(group, kInsertLastChild, extrude);
  ObjectHandle member = MakeLine();
  InsertObject(member, kInsertLastChild, group);
  EXPECT_TRUE(GetPlanarRefOfContainer(member, &ref, true));
  EXPECT_EQ(ref, -1);

  struct Case {
    const char* what;
    ObjectHandle object;
    int32_t before;
    int32_t expected;
  } cases[] = {
      {"not planar: left alone", member, 0, 0},
      {"in a group in an extrude", member, 9, -1},
      {"a group in an extrude: its members too", group, 9, -1},
      {"in the layer", extrude, 9, layerRef},
  };
  for (const Case& c : cases) {
    NodeOf(c.object)->fPlanarRef = c.before;
    NodeOf(member)->fPlanarRef = c.object == group ? 3 : NodeOf(member)->fPlanarRef;
    AssignPlanarRefForInsertedObject(c.object);
    EXPECT_EQ(PlanarRefOf(c.object), c.expected) << c.what;
    if (c.object == group) {
      EXPECT_EQ(PlanarRefOf(member), -1) << c.what;
    }
  }

  // A sheet layer forces the screen plane.
  WriteNodeField(active, kLayerKindOffset, int16_t(2));
  EXPECT_TRUE(IsScreenPlaneForced());
  EXPECT_TRUE(GetPlanarRefForNewObject(nullptr, &ref));
  EXPECT_EQ(ref, 0);
  NodeOf(extrude)->fPlanarRef = 9;
  AssignPlanarRefForInsertedObject(extrude);
  EXPECT_EQ(PlanarRefOf(extrude), 0);
}

}  // namespace
