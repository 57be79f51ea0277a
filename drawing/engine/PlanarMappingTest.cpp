#include "drawing/engine/PlanarMapping.h"

#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlaneTable.h"
#include "drawing/engine/PlanarReferences.h"
#include "drawing/engine/ViewProjection.h"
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

  ObjectHandle onLayer = MakeLine();
  InsertObject(onLayer, kInsertLastChild, active);
  struct Case {
    const char* what;
    ObjectHandle object;
    int32_t before;
    int32_t expected;
  } cases[] = {
      {"on the screen plane: left alone", member, 0, 0},
      {"in a group in an extrude: the ground plane", member, 9, -1},
      {"a group is not planar: left alone", group, 9, 9},
      {"an extrude is not planar: left alone", extrude, 9, 9},
      {"in the layer: the layer's plane", onLayer, 9, layerRef},
  };
  for (const Case& c : cases) {
    NodeOf(c.object)->fPlanarRef = c.before;
    AssignPlanarRefForInsertedObject(c.object);
    EXPECT_EQ(PlanarRefOf(c.object), c.expected) << c.what;
  }

  // Outside the plan a tilted working plane gives new objects its own
  // reference; in the plan the layer's.
  static TransformMatrix tilted;
  MakeAxisRotation(tilted, WorldPt3(1, 0, 0), 30);
  PlanarRefHooks().getWorkingPlane = [](TransformMatrix* out) {
    *out = tilted;
    return true;
  };
  gCurrentViewSettings.fProjection = kProjectionOrthogonal;
  EXPECT_TRUE(GetPlanarRefForNewObject(nullptr, &ref));
  EXPECT_TRUE(IsWorkingPlane(ref));
  RemoveWorkingPlane(ref);
  gCurrentViewSettings.fProjection = kProjectionTopPlan;
  EXPECT_TRUE(GetPlanarRefForNewObject(nullptr, &ref));
  EXPECT_EQ(ref, layerRef);
  PlanarRefHooks() = TPlanarRefHooks{};

  // A sheet layer forces the screen plane.
  WriteNodeField(active, kLayerKindOffset, int16_t(2));
  EXPECT_TRUE(IsScreenPlaneForced());
  EXPECT_TRUE(GetPlanarRefForNewObject(nullptr, &ref));
  EXPECT_EQ(ref, 0);
  NodeOf(onLayer)->fPlanarRef = 9;
  AssignPlanarRefForInsertedObject(onLayer);
  EXPECT_EQ(PlanarRefOf(onLayer), 0);
}

TEST_F(PlanarMappingTest, DefaultReferenceStandsInForTheScreenPlane) {
  TransformMatrix m;
  m.m[0] = 7;
  EXPECT_FALSE(GetPlanarRefMatrix(0, &m));
  EXPECT_TRUE(IsIdentityTransform(m));
  WorldPt3 out;
  EXPECT_FALSE(PlanarPointTo3DModelPoint(0, WorldPt(1, 2), &out));
  WorldPt corners[4] = {WorldPt(0, 0), WorldPt(1, 0), WorldPt(0, 1), WorldPt(1, 1)};
  EXPECT_FALSE(PlanarRectToScreenPoints(0, corners));
  {
    TDefaultPlanarRefSaver saver(-1);
    EXPECT_TRUE(GetPlanarRefMatrix(0, &m));
    EXPECT_TRUE(IsIdentityTransform(m));
    EXPECT_TRUE(PlanarPointTo3DModelPoint(0, WorldPt(1, 2), &out));
    EXPECT_EQ(out.z, 0);
    EXPECT_TRUE(PlanarRefNeedsProjection(0));  // it follows the default's plane
  }
  ObjectHandle layer = doc_.layers[1];
  WriteNodeField(layer, 504, 300.0);
  Refs() = {{3, layer}};
  ASSERT_TRUE(GetPlanarRefMatrix(3, &m));
  EXPECT_EQ(m.m[11], 300);
  EXPECT_EQ(m.m[0], 1);
}

TEST_F(PlanarMappingTest, PerspectivePointsStopAtTheNearLimit) {
  ObjectHandle layer = doc_.layers[1];
  Refs() = {{3, layer}};
  gCurrentViewSettings.fViewMatrix = TransformMatrix();
  gCurrentViewSettings.fProjection = kProjectionPerspective;
  gCurrentViewSettings.fPerspectiveDistance = 100;
  gCurrentViewSettings.fNearZ = 50;
  gCurrentViewSettings.SetViewRect(WorldRect(1000, -1000, -1000, 1000));
  WriteNodeField(layer, 504, 10.0);
  WorldPt p(20, 10);
  EXPECT_TRUE(PlanarPointToScreenPoint(3, p));
  EXPECT_NEAR(p.x, 20 / 0.9, 1e-9);  // z = 10 of 100: scaled by 1 / 0.9
  WriteNodeField(layer, 504, 50.0);    // on the near limit
  WorldPt q(20, 10);
  EXPECT_FALSE(PlanarPointToScreenPoint(3, q));
  // Outside the clip rectangle.
  WriteNodeField(layer, 504, 0.0);
  WorldPt far(5000, 0);
  EXPECT_FALSE(PlanarPointToScreenPoint(3, far));
}

TEST_F(PlanarMappingTest, ScreenPointsLandOnPlanesAlongTheViewRay) {
  ObjectHandle layer = doc_.layers[1];
  WriteNodeField(layer, 504, 30.0);
  Refs() = {{3, layer}};
  // A view turned 30 degrees about x: the ray is oblique to the layer plane.
  TransformMatrix view;
  MakeAxisRotation(view, WorldPt3(1, 0, 0), 30);
  gCurrentViewSettings.fViewMatrix = view;
  gCurrentViewSettings.fProjection = kProjectionOrthogonal;
  for (const WorldPt start : {WorldPt(4, 5), WorldPt(-12, 0.5)}) {
    WorldPt p = start;
    ASSERT_TRUE(PlanarPointToScreenPoint(3, p));
    bool approximate = true;
    ASSERT_TRUE(ScreenPointToPlanarPoint(3, p, &approximate));
    EXPECT_FALSE(approximate);
    EXPECT_NEAR(p.x, start.x, 1e-9);
    EXPECT_NEAR(p.y, start.y, 1e-9);
  }
  // An elevation view looks along the ground: the ray is parallel to it and
  // the nearest point is taken.
  GetStandardViewMatrix(gCurrentViewSettings.fViewMatrix, 3);
  WorldPt p(4, 5);
  bool approximate = false;
  EXPECT_TRUE(ScreenPointToPlanarPoint(-1, p, &approximate));
  EXPECT_TRUE(approximate);
  EXPECT_LT(std::fabs(p.x), 1e99);
  // The screen plane without a default has no plane.
  WorldPt s(1, 1);
  EXPECT_FALSE(ScreenPointToPlanarPoint(0, s, &approximate));
  EXPECT_FALSE(approximate);
}

TEST_F(PlanarMappingTest, RaysMeetPlanesAndParallelRaysAreApproximate) {
  WorldPt3 hit;
  bool approximate = true;
  const TPointDirection down{WorldPt3(3, 4, 10), WorldPt3(0, 0, -1)};
  ASSERT_TRUE(IntersectRayWithPlane(down, WorldPt3(0, 0, 2), WorldPt3(0, 0, 1), hit, &approximate));
  EXPECT_FALSE(approximate);
  EXPECT_EQ(hit.z, 2);
  const TPointDirection level{WorldPt3(3, 4, 10), WorldPt3(1, 0, 0)};
  ASSERT_TRUE(IntersectRayWithPlane(level, WorldPt3(0, 0, 2), WorldPt3(0, 0, 1), hit, &approximate));
  EXPECT_TRUE(approximate);
  EXPECT_NEAR(hit.x, 0, 1e-12);  // where the ray passes over the plane's line
  // A tilted plane matrix: the hit in the plane's own 2D coordinates.
  TransformMatrix plane;
  MakeAxisRotation(plane, WorldPt3(0, 1, 0), 90);  // normal along x
  plane.m[9] = 5;
  WorldPt local;
  ASSERT_TRUE(IntersectRayWithPlaneMatrix(TPointDirection{WorldPt3(0, 2, 3), WorldPt3(1, 0, 0)}, plane, local,
                                          &approximate));
  WorldPt3 back;
  TransformPoint(WorldPt3(local.x, local.y, 0), plane, back);
  EXPECT_NEAR(back.x, 5, 1e-12);
  EXPECT_NEAR(back.y, 2, 1e-12);
  EXPECT_NEAR(back.z, 3, 1e-12);
}

TEST_F(PlanarMappingTest, CoplanarPlanesAndTheTransformBetweenThem) {
  TransformMatrix a, b;
  b.m[9] = 7, b.m[10] = -2;  // the same plane, another origin
  TransformMatrix carry;
  ASSERT_TRUE(PlanesAreCoplanar(a, b, &carry));
  EXPECT_EQ(carry.m[9], 7);  // b's coordinates into a's
  // Opposite normals are one plane.
  TransformMatrix flipped;
  flipped.m[4] = -1, flipped.m[8] = -1;
  EXPECT_TRUE(PlanesAreCoplanar(a, flipped, nullptr));
  // A normal 2e-7 off in one component is another plane; a lifted one too.
  TransformMatrix tilted;
  tilted.m[6] = 2e-7;
  EXPECT_FALSE(PlanesAreCoplanar(a, tilted, nullptr));
  TransformMatrix lifted;
  lifted.m[11] = 1;
  EXPECT_FALSE(PlanesAreCoplanar(a, lifted, nullptr));

  TPlanarRefTransform request;
  TransformMatrix out;
  out.m[0] = 9;
  request.out = &out;
  EXPECT_TRUE(TransformBetweenPlanarRefs(request));
  EXPECT_TRUE(IsIdentityTransform(out));
  TransformMatrix extra;
  extra.m[9] = 4;
  request.extraTo = &extra;
  EXPECT_TRUE(TransformBetweenPlanarRefs(request));
  EXPECT_EQ(out.m[9], -4);
  // A layer plane and the screen plane of a top view are parallel.
  ObjectHandle layer = doc_.layers[1];
  Refs() = {{3, layer}};
  gCurrentViewSettings.fViewMatrix = TransformMatrix();
  gCurrentViewSettings.fProjection = kProjectionOrthogonal;
  request = TPlanarRefTransform{3, 0, nullptr, nullptr, nullptr};
  EXPECT_TRUE(TransformBetweenPlanarRefs(request));
  GetStandardViewMatrix(gCurrentViewSettings.fViewMatrix, 3);
  EXPECT_FALSE(TransformBetweenPlanarRefs(request));
}

TEST_F(PlanarMappingTest, PlanesGetReferencesAndPointsCrossBetweenThem) {
  ObjectHandle layer = doc_.layers[0];
  NodeOf(layer)->fRefNumber = 12;
  Refs() = {{12, layer}};
  int32_t ref = 0;
  ASSERT_TRUE(GetPlanarRefForPlane(TransformMatrix(), &ref, false));
  EXPECT_EQ(ref, 12);  // the active layer's ground plane
  TransformMatrix tilted;
  MakeAxisRotation(tilted, WorldPt3(1, 0, 0), 45);
  ASSERT_TRUE(GetPlanarRefForPlane(tilted, &ref, false));
  EXPECT_LT(ref, -1);
  EXPECT_TRUE(IsWorkingPlane(ref));
  int32_t again = 0;
  GetPlanarRefForPlane(tilted, &again, true);
  EXPECT_EQ(again, ref);  // found, not added twice
  GetPlanarRefForPlane(TransformMatrix(), &again, true);
  EXPECT_NE(again, 12);  // a definition's plane is never the layer's

  // A point of the tilted plane dropped onto the layer plane along its
  // normal keeps x and loses the height.
  WorldPt out;
  bool approximate = true;
  ASSERT_TRUE(ConvertPointBetweenPlanarRefs(ref, 12, WorldPt(3, 4), true, out, &approximate));
  EXPECT_NEAR(out.x, 3, 1e-12);
  EXPECT_NEAR(out.y, 4 * std::cos(std::numbers::pi / 4), 1e-12);
  EXPECT_TRUE(ConvertPointBetweenPlanarRefs(5, 5, WorldPt(1, 2), false, out, nullptr));
  EXPECT_EQ(out.x, 1);
  RemoveWorkingPlane(ref);
  RemoveWorkingPlane(again);
}

TEST_F(PlanarMappingTest, RigidInverseUndoesARigidTransform) {
  TransformMatrix m;
  MakeAxisRotation(m, WorldPt3(1, 2, 3), 37);
  m.m[9] = 4, m.m[10] = -5, m.m[11] = 6;
  TransformMatrix inverse, product;
  CopyInvertRigidTransform(m, inverse);
  MultiplyTransforms(product, m, inverse);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(product.m[i], TransformMatrix().m[i], 1e-12) << i;
  InvertRigidTransform(inverse);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(inverse.m[i], m.m[i], 1e-12) << i;
}

TEST_F(PlanarMappingTest, PlanarObjectsTakeTheLayerOrANewWorkingPlane) {
  ObjectHandle layer = doc_.layers[0];
  NodeOf(layer)->fRefNumber = 12;
  Refs() = {{12, layer}};
  ObjectHandle line = MakeLine();
  InsertObject(line, kInsertLastChild, layer);
  NodeOf(line)->fPlanarRef = 12;
  TPlanarObjectTransform request;
  request.object = line;
  EXPECT_TRUE(TransformPlanarObject(request));  // the identity keeps the layer plane
  EXPECT_EQ(PlanarRefOf(line), 12);
  MakeAxisRotation(request.transform, WorldPt3(0, 1, 0), 90);
  EXPECT_TRUE(TransformPlanarObject(request));
  const int32_t ref = PlanarRefOf(line);
  EXPECT_TRUE(IsWorkingPlane(ref));
  NodeOf(line)->fPlanarRef = 0;
  EXPECT_FALSE(TransformPlanarObject(request));  // the screen plane is refused
  request.allowScreenPlane = true;
  EXPECT_TRUE(TransformPlanarObject(request));
  RemoveWorkingPlane(ref);
}

TEST_F(PlanarMappingTest, TheScreenPlaneIsForcedByModeToolSheetTileOrSwitch) {
  EXPECT_FALSE(IsScreenPlaneForced());  // a design layer is active
  gForceScreenPlane = true;
  EXPECT_TRUE(IsScreenPlaneForced());
  gForceScreenPlane = false;
  PlanarRefHooks().currentToolForcesScreenPlane = [] { return true; };
  EXPECT_TRUE(IsScreenPlaneForced());
  PlanarRefHooks() = TPlanarRefHooks{};
  // Editing a group of a tile goes on in the screen plane; a group on the
  // layer does not.
  ObjectHandle tile = Make(kTileFillNode, kGroupSize);
  ObjectHandle inTile = MakeGroup();
  ASSERT_TRUE(InsertObject(inTile, kInsertLastAttached, tile));
  ObjectHandle onLayer = MakeGroup();
  InsertObject(onLayer, kInsertLastChild, doc_.layers[0]);
  doc_.record.fContainerEditing = 1;
  for (auto [edited, forced] : {std::pair{inTile, true}, std::pair{onLayer, false}, std::pair{tile, true}}) {
    doc_.record.fEditedContainer = edited;
    EXPECT_EQ(IsScreenPlaneForced(), forced);
  }
  doc_.record.fContainerEditing = 0;
  doc_.record.fEditedContainer = nullptr;
  DisposeObjectTree(tile);
}

TEST_F(PlanarMappingTest, ExtrudesAndSlabsKeepABaseHeight) {
  ObjectHandle extrude = Make(kExtrudeNode, 300);
  ObjectHandle slab = Make(kSlabNode, 200);
  ObjectHandle group = MakeGroup();
  double z = -1;
  for (ObjectHandle h : {extrude, slab}) {
    EXPECT_TRUE(SetContainerBaseZ(h, 5));
    EXPECT_TRUE(GetContainerBaseZ(h, &z));
    EXPECT_EQ(z, 5);
    EXPECT_TRUE(GetContainerBaseZ(h, nullptr));
    EXPECT_FALSE(SetContainerBaseZ(h, std::nan("")));
  }
  EXPECT_FALSE(GetContainerBaseZ(group, &z));
  EXPECT_FALSE(SetContainerBaseZ(group, 1));
  // The plane of an edited extrude lies at its base.
  InsertObject(extrude, kInsertLastChild, doc_.layers[0]);
  doc_.record.fContainerEditing = 1;
  doc_.record.fEditedContainer = extrude;
  double plane[12] = {};
  ASSERT_TRUE(GetActiveContainerPlane(plane));
  EXPECT_EQ(plane[2], 5);
  doc_.record.fContainerEditing = 0;
  doc_.record.fEditedContainer = nullptr;
  DisposeObjectTree(slab);
  DisposeObjectTree(group);
}

TEST_F(PlanarMappingTest, AnObjectInAnExtrudeRaisesItsBaseOrMovesTheExtrude) {
  ObjectHandle extrude = Make(kExtrudeNode, 300);
  EnsureContainerEndNode(extrude);
  InsertObject(extrude, kInsertLastChild, doc_.layers[0]);
  ObjectHandle line = MakeLine();
  ASSERT_TRUE(InsertObject(line, kInsertLastChild, extrude));
  NodeOf(line)->fPlanarRef = -1;
  SetContainerBaseZ(extrude, 2);
  // A view looking along -y: its z row is the world's y axis turned.
  MakeAxisRotation(gCurrentViewSettings.fViewMatrix, WorldPt3(1, 0, 0), -90);
  const TransformMatrix viewBefore = gCurrentViewSettings.fViewMatrix;
  TPlanarObjectTransform request;
  request.object = line;
  request.transform.m[11] = 10;  // straight up
  ASSERT_TRUE(TransformPlanarObject(request));
  double base = 0;
  GetContainerBaseZ(extrude, &base);
  EXPECT_EQ(base, 12);
  // A point raised with the base stays where it was on the screen.
  WorldPt3 before, after;
  TransformPoint(WorldPt3(1, 1, 2), viewBefore, before);
  TransformPoint(WorldPt3(1, 1, 12), gCurrentViewSettings.fViewMatrix, after);
  EXPECT_NEAR(after.x, before.x, 1e-9);
  EXPECT_NEAR(after.y, before.y, 1e-9);
  EXPECT_NEAR(after.z, before.z, 1e-9);
  EXPECT_EQ(PlanarRefOf(line), -1);

  // A tilt moves the extrude itself, through its placing matrix; without
  // one nothing changes.
  MakeAxisRotation(request.transform, WorldPt3(1, 0, 0), 30);
  EXPECT_FALSE(TransformPlanarObject(request));
  static TransformMatrix placed;
  placed = TransformMatrix();
  PlanarRefHooks().getContainerMatrix = [](ObjectHandle, TransformMatrix* out) {
    *out = placed;
    return true;
  };
  PlanarRefHooks().setContainerMatrix = [](ObjectHandle, const TransformMatrix& m) {
    placed = m;
    return true;
  };
  gCurrentViewSettings.fViewMatrix = TransformMatrix();
  ASSERT_TRUE(TransformPlanarObject(request));
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(placed.m[i], request.transform.m[i], 1e-12) << i;
  // The view turned back by the tilt: the extrude looks as it did.
  TransformMatrix seen;
  MultiplyTransforms(seen, placed, gCurrentViewSettings.fViewMatrix);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(seen.m[i], TransformMatrix().m[i], 1e-12) << i;
  PlanarRefHooks() = TPlanarRefHooks{};
}

}  // namespace
