#include "drawing/shapes/MoveEngine.h"

#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlaneTable.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "drawing/shapes/MoveSteps.h"
#include "drawing/shapes/OffsetFunctions.h"
#include "host/toolbox/MemoryManager.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/MovePrimitive.h"
#include "model/undo/UndoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr int32_t kTiltedPlane = -7;

// A plane tilted by 30 degrees about the x axis, 100 units up.
TransformMatrix TiltedPlane() {
  TransformMatrix m;
  const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
  m.m[4] = c, m.m[5] = s;   // the plane's y axis
  m.m[7] = -s, m.m[8] = c;  // its normal
  m.m[11] = 100;
  return m;
}

std::vector<unsigned char> NodeBytes(ObjectHandle h) {
  std::vector<unsigned char> bytes(size_t(GetNodeSize(h)));
  std::memcpy(bytes.data(), *h, bytes.size());
  // The undo system's marks in the link word are its own business.
  uint16_t link = 0;
  std::memcpy(&link, bytes.data() + offsetof(NodeRecord, fLink), 2);
  link &= 0x0FFF;
  std::memcpy(bytes.data() + offsetof(NodeRecord, fLink), &link, 2);
  return bytes;
}

void DrainRequests() {
  while (gRequestDispatcher().PendingCount() > 0) gRequestDispatcher().UpdatePendingRequests();
}

ObjectHandle MakeObject(int type) {
  ObjectHandle h = nullptr;
  switch (type) {
    case kRectNode:
      CreateRectObjectInserted(&h, WorldPt(1, 2), WorldPt(1, 0), 10, 4, kActiveClass, true, true);
      break;
    case kPolyNode: {
      CreatePolygonObject(&h, 3, true, false, true, kActiveClass);
      const WorldPt pts[3] = {WorldPt(0, 0), WorldPt(8, 0), WorldPt(4, 6)};
      WriteNodeField(h, kPolygonCountOffset, int16_t(3));
      for (int i = 0; i < 3; ++i) WriteNodeField(h, kPolygonVerticesOffset + i * kPolygonVertexSize, pts[i]);
      break;
    }
    case kLineNode:
      CreateLineObjectInserted(&h, WorldPt(-2, 1), WorldPt(6, 5));
      break;
    default:
      break;
  }
  return h;
}

// A point of the object whose movement the test follows.
WorldPt KeyPoint(ObjectHandle h) {
  WorldPt p(kUnsetCoord, kUnsetCoord);
  switch (GetNodeType(h)) {
    case kRectNode: ReadNodeField(h, kRotBoxOriginOffset, &p); break;
    case kPolyNode: ReadNodeField(h, kPolygonVerticesOffset + kPolygonVertexSize, &p); break;
    case kLineNode: ReadNodeField(h, kLineEndOffset, &p); break;
    default: break;
  }
  return p;
}

struct MoveCase {
  const char* name;
  int type;
  bool tilted;
  WorldPt offset;
  WorldPt keyMove;       // how the key point moves
  WorldPt3 planeMove;    // how the tilted plane moves
};

class MoveEngineTest : public ::testing::TestWithParam<MoveCase> {};

// Every object moves through the engine in one undo event with one move
// primitive and an 'Edit' request, and undo and redo give back the bytes of
// the node (and of its plane) exactly.
TEST_P(MoveEngineTest, MovesRecordsUndoesAndRedoes) {
  const MoveCase& c = GetParam();
  objtest::TestDocument doc(1);
  TViewSettingsSaver view;
  gCurrentViewSettings = ViewSettingsRecord();
  ObjectHandle h = MakeObject(c.type);
  ASSERT_NE(h, nullptr);
  NodeOf(h)->fState |= kNodeSelected | kNodeVisible;
  if (c.tilted) {
    SetWorkingPlane(kTiltedPlane, TiltedPlane());
    NodeOf(h)->fPlanarRef = kTiltedPlane;
  }
  RecalcObjectBounds(h);
  const std::vector<unsigned char> before = NodeBytes(h);
  const WorldPt key = KeyPoint(h);
  DrainRequests();

  BeginUndoEvent(1);
  MoveObjects2D(c.offset, false, false, false, 1, false);
  EndUndoEvent();

  TUndoManager* manager = CurrentUndoManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->LastEvent(), nullptr);
  ASSERT_EQ(manager->LastEvent()->fPrimitives.size(), 1u);
  EXPECT_NE(dynamic_cast<TUndoMovePrimitive*>(manager->LastEvent()->fPrimitives[0].get()), nullptr);
  EXPECT_TRUE(gRequestDispatcher().IsRequestPending(RequestCodes::kEdit));
  const WorldPt moved = KeyPoint(h);
  EXPECT_EQ(moved.x, key.x + c.keyMove.x);
  EXPECT_EQ(moved.y, key.y + c.keyMove.y);
  if (c.tilted) {
    TransformMatrix plane;
    ASSERT_TRUE(GetPlanarRefMatrix(kTiltedPlane, &plane));
    const TransformMatrix original = TiltedPlane();
    EXPECT_EQ(plane.m[9], original.m[9] + c.planeMove.x);
    EXPECT_EQ(plane.m[10], original.m[10] + c.planeMove.y);
    EXPECT_EQ(plane.m[11], original.m[11] + c.planeMove.z);
  }
  const std::vector<unsigned char> after = NodeBytes(h);
  DrainRequests();

  UndoLastEvent();
  EXPECT_EQ(NodeBytes(h), before);
  RedoNextEvent();
  EXPECT_EQ(NodeBytes(h), after);
  UndoLastEvent();
  EXPECT_EQ(NodeBytes(h), before);
  if (c.tilted) {
    TransformMatrix plane;
    GetPlanarRefMatrix(kTiltedPlane, &plane);
    const TransformMatrix original = TiltedPlane();
    EXPECT_EQ(std::memcmp(&plane, &original, sizeof plane), 0);
    RemoveWorkingPlane(kTiltedPlane);
  }
  DrainRequests();
}

INSTANTIATE_TEST_SUITE_P(
    Objects, MoveEngineTest,
    ::testing::Values(
        MoveCase{"RectangleInPlan", kRectNode, false, WorldPt(5, -3), WorldPt(5, -3), WorldPt3(0, 0, 0)},
        MoveCase{"PolygonInPlan", kPolyNode, false, WorldPt(5, -3), WorldPt(5, -3), WorldPt3(0, 0, 0)},
        MoveCase{"LineInPlan", kLineNode, false, WorldPt(5, -3), WorldPt(5, -3), WorldPt3(0, 0, 0)},
        MoveCase{"RectangleInTiltedPlane", kRectNode, true, WorldPt(4, 0), WorldPt(4, 0), WorldPt3(0, 0, 0)},
        MoveCase{"PolygonInTiltedPlane", kPolyNode, true, WorldPt(4, 0), WorldPt(4, 0), WorldPt3(0, 0, 0)},
        MoveCase{"LineInTiltedPlane", kLineNode, true, WorldPt(4, 0), WorldPt(4, 0), WorldPt3(0, 0, 0)},
        MoveCase{"RectangleOutOfTiltedPlane", kRectNode, true, WorldPt(0, 3), WorldPt(0, 0), WorldPt3(0, 3, 0)},
        MoveCase{"PolygonOutOfTiltedPlane", kPolyNode, true, WorldPt(0, 3), WorldPt(0, 0), WorldPt3(0, 3, 0)},
        MoveCase{"LineOutOfTiltedPlane", kLineNode, true, WorldPt(0, 3), WorldPt(0, 0), WorldPt3(0, 3, 0)}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// An object whose handler cannot be made does not move: nothing is recorded
// and nothing is posted.
TEST(MoveEngineFailureTest, AMoveThatCannotHappenRecordsAndPostsNothing) {
  objtest::TestDocument doc(1);
  ObjectHandle curve = nullptr;
  NewObjectNode(200, kNurbsCurveNode, false, &curve);
  ASSERT_NE(curve, nullptr);
  ASSERT_TRUE(InsertObject(curve, kInsertLastChild, GetActiveContainer()));
  NodeOf(curve)->fState |= kNodeSelected | kNodeVisible;
  DrainRequests();
  BeginUndoEvent(1);
  MoveObjects2D(WorldPt(1, 1), false, false, false, 1, false);
  TUndoManager* manager = CurrentUndoManager();
  ASSERT_NE(manager, nullptr);
  const size_t recorded = manager->LastEvent() ? manager->LastEvent()->fPrimitives.size() : 0;
  EndUndoEvent();
  EXPECT_EQ(recorded, 0u);
  EXPECT_FALSE(gRequestDispatcher().IsRequestPending(RequestCodes::kEdit));
  EXPECT_FALSE(MoveObjectEngineChecked(curve, WorldPt(1, 1), 0, true, false, WorldPt3(0, 0, 0), false, false,
                                       nullptr));
}

TEST(MoveEngineSelectionTest, OnlySelectedUnlockedObjectsMove) {
  objtest::TestDocument doc(1);
  TViewSettingsSaver view;
  gCurrentViewSettings = ViewSettingsRecord();
  ObjectHandle a = MakeObject(kLineNode), b = MakeObject(kLineNode), c = MakeObject(kLineNode);
  NodeOf(a)->fState |= kNodeSelected | kNodeVisible;
  NodeOf(b)->fState = uint16_t((NodeOf(b)->fState | kNodeSelected | kNodeVisible | kNodeLocked));
  NodeOf(c)->fState = uint16_t((NodeOf(c)->fState | kNodeVisible) & ~kNodeSelected);
  const WorldPt ka = KeyPoint(a), kb = KeyPoint(b), kc = KeyPoint(c);
  MoveObjects2D(WorldPt(1, 0), false, false, true, 0, false);
  EXPECT_EQ(KeyPoint(a).x, ka.x + 1);
  EXPECT_EQ(KeyPoint(b).x, kb.x);
  EXPECT_EQ(KeyPoint(c).x, kc.x);
  MoveObjects2D(WorldPt(1, 0), false, true, true, 0, false);  // every object
  EXPECT_EQ(KeyPoint(b).x, kb.x + 1);
  EXPECT_EQ(KeyPoint(c).x, kc.x + 1);
  DrainRequests();
}

TEST(MoveEngineSuppressionTest, SuppressedNotificationsPostNoEdit) {
  objtest::TestDocument doc(1);
  ObjectHandle line = MakeObject(kLineNode);
  DrainRequests();
  gEditNotificationsSuppressed = true;
  MoveObject2D(line, WorldPt(1, 1), 0, true, false, false);
  gEditNotificationsSuppressed = false;
  EXPECT_FALSE(gRequestDispatcher().IsRequestPending(RequestCodes::kEdit));
  MoveObject2D(line, WorldPt(1, 1), 0, true, false, false);
  EXPECT_TRUE(gRequestDispatcher().IsRequestPending(RequestCodes::kEdit));
  DrainRequests();
}

// A group's members move through nested engine calls.
TEST(MoveStepsTest, GroupsMoveTheirMembers) {
  objtest::TestDocument doc(1);
  ObjectHandle group = nullptr, end = nullptr;
  CreateGroupObject(&group, &end, WorldRect(), kActiveClass, true);
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(InsertObject(group, kInsertLastChild, GetActiveContainer()));
  ObjectHandle line = nullptr;
  CreateLineObject(&line, WorldPt(0, 0), WorldPt(2, 2), kActiveClass, false);
  ASSERT_TRUE(InsertObject(line, kInsertFirstChild, group));
  MoveObject2D(group, WorldPt(3, 4), 0, false, false, false);
  EXPECT_EQ(KeyPoint(line).x, 5);
  EXPECT_EQ(KeyPoint(line).y, 6);
  DrainRequests();
}

TEST(MoveFunctionsTest, PlanarAnd3DMovesTouchTheirOwnCoordinates) {
  MoveState state;
  state.offset2D = WorldPt(1, 2);
  state.viewOffset2D = WorldPt(5, 6);
  state.worldOffset3D = WorldPt3(10, 20, 30);
  T2DMoveFunctions planar(&state);
  T3DMoveFunctions spatial(&state);
  WorldPt3 p(0, 0, 0);
  planar.OffsetPoint3D(p);
  EXPECT_EQ(p.x, 0);  // a planar move leaves 3D points alone
  TransformMatrix m;
  planar.OffsetTransform(m);
  EXPECT_EQ(m.m[9], 1);
  EXPECT_EQ(m.m[11], 0);
  WorldPt q(0, 0);
  spatial.OffsetPoint(q);
  EXPECT_EQ(q.x, 10);  // the world offset, not the view offset
  EXPECT_EQ(q.y, 20);
  WorldPt r(0, 0);
  spatial.OffsetPlanePoint(r);
  EXPECT_EQ(r.x, 5);
  EXPECT_FALSE(spatial.GetAnchor3D(nullptr));
  const WorldPt3 anchor(1, 1, 1);
  state.anchor3D = &anchor;
  WorldPt3 got;
  EXPECT_TRUE(spatial.GetAnchor3D(&got));
  EXPECT_TRUE(planar.IsPlanarMove());
  EXPECT_FALSE(spatial.IsPlanarMove());

  ScaleState scale;
  scale.factors = WorldPt3(2, 3, 1);
  scale.centre = WorldPt3(0, 10, 0);
  TAsymmetricScaleFunctions asymmetric(TransformMatrix(), &scale);
  double y = 20;
  asymmetric.ScaleY(y);
  EXPECT_EQ(y, 40);
}

}  // namespace

namespace {

TEST(UndoMovePrimitiveTest, WallsAreNotAdmittedAndSwapsAlternate) {
  objtest::TestDocument doc(1);
  BeginUndoEvent(1);
  ObjectHandle wall = nullptr;
  NewObjectNode(200, kWallNode, false, &wall);
  TUndoMovePrimitive onWall(WorldPt(1, 1), wall, true, false);
  EXPECT_FALSE(onWall.HasObjects());
  ObjectHandle line = MakeObject(kLineNode);
  const WorldPt before = KeyPoint(line);
  TUndoMovePrimitive move(WorldPt(2, 3), line, true, false);
  ASSERT_TRUE(move.HasObjects());
  move.Swap();  // undo: back by the offset
  EXPECT_EQ(KeyPoint(line).x, before.x - 2);
  move.Swap();  // redo
  EXPECT_EQ(KeyPoint(line).x, before.x);
  EXPECT_EQ(KeyPoint(line).y, before.y);
  EndUndoEvent();
  DisposeObjectNode(wall);
  DrainRequests();
}

}  // namespace

namespace {

TEST(MoveEngineSelectionTest, SelectedReferenceNumbers) {
  objtest::TestDocument doc(1);
  ObjectHandle group = nullptr, end = nullptr;
  CreateGroupObject(&group, &end, WorldRect(), kActiveClass, true);
  ASSERT_TRUE(InsertObject(group, kInsertLastChild, GetActiveContainer()));
  ObjectHandle numbered = MakeObject(kLineNode), plain = MakeObject(kLineNode);
  for (ObjectHandle h : {group, numbered, plain}) NodeOf(h)->fState |= kNodeSelected | kNodeVisible;
  NodeOf(numbered)->fRefNumber = 77;
  std::vector<int32_t> refs;
  CollectSelectedRefNumbers(GetActiveContainer(), false, &refs);
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_NE(refs[0], 0);  // the group was given a number
  EXPECT_EQ(refs[1], 77);
  refs.clear();
  CollectSelectedRefNumbers(GetActiveContainer(), true, &refs);
  EXPECT_EQ(refs.size(), 1u);  // the group only: the line is not 3D
}

TEST(MoveEngineTiltedPlaneTest, BoxesLiftTheirCornersIntoTheirPlane) {
  objtest::TestDocument doc(1);
  ObjectHandle rect = MakeObject(kRectNode);
  SetWorkingPlane(kTiltedPlane, TiltedPlane());
  NodeOf(rect)->fPlanarRef = kTiltedPlane;
  WorldCube cube(WorldPt3(1000, 1000, 1000), WorldPt3(-1000, -1000, -1000));
  TBoxNodeHandler(rect).Get3DBounds(cube);
  // Corners y 2 and 6 in the plane: z = 100 + y sin 30.
  EXPECT_NEAR(cube.low.z, 101, 1e-9);
  EXPECT_NEAR(cube.high.z, 103, 1e-9);
  EXPECT_NEAR(cube.high.x, 11, 1e-9);
  RemoveWorkingPlane(kTiltedPlane);
}

}  // namespace

namespace {

// A 2D move of a 3D object: the screen offset is turned into the world by
// the view, unless the plan rotation is on.
TEST(MoveStepsTest, ThreeDimensionalLociFollowTheView) {
  objtest::TestDocument doc(1);
  TViewSettingsSaver view;
  gCurrentViewSettings = ViewSettingsRecord();
  MakeAxisAngleRotation(3, 90, gCurrentViewSettings.fViewMatrix);
  struct Case {
    const char* name;
    bool planRotation;
  };
  for (const Case& c : {Case{"view turns the offset", false}, Case{"plan rotation keeps it", true}}) {
    SCOPED_TRACE(c.name);
    ObjectHandle locus = CreateLocus3DObject(WorldPt3(0, 0, 0), false);
    ASSERT_NE(locus, nullptr);
    TPlanRotationSwitchSaver rotation(c.planRotation);
    MoveObject2D(locus, WorldPt(1, 0), 0, true, false, false);
    WorldPt3 p;
    ReadNodeField(locus, kLocus3DPointOffset, &p);
    Vector expected;
    if (c.planRotation) {
      expected = WorldPt3(1, 0, 0);
    } else {
      RotationTimesVector(WorldPt3(1, 0, 0), gCurrentViewSettings.fViewMatrix, expected);
    }
    EXPECT_NEAR(p.x, expected.x, 1e-12);
    EXPECT_NEAR(p.y, expected.y, 1e-12);
    DisposeObjectNode(locus);
  }
  DrainRequests();
}

// In the top/plan view a moved text keeps its old bounds plus the offset.
TEST(MoveStepsTest, TopPlanTextOffsetsItsStoredBounds) {
  objtest::TestDocument doc(1);
  TViewSettingsSaver view;
  gCurrentViewSettings = ViewSettingsRecord();
  ObjectHandle text = nullptr;
  NewObjectNode(200, kTextNode, false, &text);
  ASSERT_NE(text, nullptr);
  SetObjectBounds(text, WorldRect(10, 0, 0, 20), false);
  WriteNodeField(text, kTextAnchorOffset, WorldPt(0, 10));
  MoveObject2D(text, WorldPt(3, 4), 0, true, false, false);
  WorldRect r;
  ReadNodeField(text, offsetof(NodeRecord, fBounds), &r);
  EXPECT_EQ(r.left, 3);
  EXPECT_EQ(r.top, 14);
  WorldPt anchor;
  ReadNodeField(text, kTextAnchorOffset, &anchor);
  EXPECT_EQ(anchor.x, 3);
  EXPECT_EQ(anchor.y, 14);
  DisposeObjectNode(text);
  DrainRequests();
}

}  // namespace

namespace {

int gLightUpdates = 0;

TEST(MoveStepsTest, LightsAndSlabs) {
  objtest::TestDocument doc(1);
  TViewSettingsSaver view;
  gCurrentViewSettings = ViewSettingsRecord();
  gLightUpdates = 0;
  MoveEngineHooks().lightMoved = [](ObjectHandle) { ++gLightUpdates; };
  struct Case {
    const char* name;
    int16_t mode;
    WorldPt3 expected;
  };
  for (const Case& c : {Case{"free light", 0, WorldPt3(1, 2, 3)}, Case{"aligned light without its groups", 4,
                                                                       WorldPt3(0, 0, 0)}}) {
    SCOPED_TRACE(c.name);
    ObjectHandle light = nullptr;
    NewObjectNode(200, kLightNode, false, &light);
    ASSERT_NE(light, nullptr);
    WriteNodeField(light, kLightPositionOffset, WorldPt3(0, 0, 0));
    WriteNodeField(light, kLightAlignmentOffset, c.mode);
    MoveObject3D(light, WorldPt3(1, 2, 3), true, true);
    WorldPt3 p;
    ReadNodeField(light, kLightPositionOffset, &p);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.z, c.expected.z);
    DisposeObjectNode(light);
  }
  EXPECT_EQ(gLightUpdates, 2);  // updated whether it moved or not

  ObjectHandle slab = nullptr;
  NewObjectNode(300, kSlabNode, false, &slab);
  ASSERT_NE(slab, nullptr);
  for (long offset : kSlabPointOffsets) WriteNodeField(slab, offset, WorldPt(1, 1));
  WriteNodeField(slab, kSlabElevationOffset, 10.0);
  MoveObject3D(slab, WorldPt3(2, 3, 4), true, true);
  WorldPt p;
  ReadNodeField(slab, kSlabPointOffsets[2], &p);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
  double elevation = 0;
  ReadNodeField(slab, kSlabElevationOffset, &elevation);
  EXPECT_EQ(elevation, 14);
  DisposeObjectNode(slab);
  MoveEngineHooks() = TMoveEngineHooks{};
  DrainRequests();
}

}  // namespace

namespace {

TEST(MoveStepsTest, SymbolInstancesMoveOnlyWithTheirDefinition) {
  objtest::TestDocument doc(1);
  TViewSettingsSaver view;
  gCurrentViewSettings = ViewSettingsRecord();
  ObjectHandle instance = nullptr;
  NewObjectNode(200, kSymbolNode, false, &instance);
  ASSERT_NE(instance, nullptr);
  WriteNodeField(instance, kSymbolDefRefOffset, int32_t(4711));  // names nothing
  WriteNodeField(instance, kSymbolInsertXOffset, 5.0);
  WriteNodeField(instance, kSymbolInsertYOffset, 6.0);
  NodeOf(instance)->fPlanarRef = 0;
  MoveObject2D(instance, WorldPt(1, 1), 0, true, false, false);
  double x = 0;
  ReadNodeField(instance, kSymbolInsertXOffset, &x);
  EXPECT_EQ(x, 5);
  // With its definition found it moves its insertion point.
  static ObjectHandle definition = nullptr;
  NewObjectNode(200, kSymbolDefNode, false, &definition);
  const auto savedLookUp = ObjectModelHooks().refNumberToHandle;
  ObjectModelHooks().refNumberToHandle = [](int32_t ref) { return ref == 4711 ? definition : nullptr; };
  MoveObject2D(instance, WorldPt(1, 1), 0, true, false, false);
  ObjectModelHooks().refNumberToHandle = savedLookUp;
  ReadNodeField(instance, kSymbolInsertXOffset, &x);
  EXPECT_EQ(x, 6);
  DisposeObjectNode(definition);
  definition = nullptr;
  DisposeObjectNode(instance);
  DrainRequests();
}

}  // namespace
