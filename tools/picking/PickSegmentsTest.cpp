#include "tools/picking/PickSegments.h"

#include "drawing/engine/LayerViewServices.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/handlers/HandlerTestSupport.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace handlertest;

namespace {

// A request picking at `point` with tolerance 1; the screen-plane point lies
// elsewhere unless given.
TPickRequest RequestAt(WorldPt point, WorldPt screenPoint = WorldPt(500, 500)) {
  TPickRequest request;
  ResetPickRequest(request);
  request.fModelPoint = point;
  request.fScreenPlanePoint = screenPoint;
  request.fTolerance = 1;
  UpdatePickBoxes(request);
  return request;
}

class PickTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    fSavedHooks = PickHooks();
    InitIdentityTransform(gCurrentViewSettings.fViewMatrix);
    gCurrentViewSettings.fProjection = kProjectionTopPlan;
  }
  void TearDown() override {
    PickHooks() = fSavedHooks;
    SetPickScreenPlaneMode(false);
    HandlerTest::TearDown();
  }

 private:
  TPickHooks fSavedHooks;
};

TEST(PickRequestTest, ResetAndBoxes) {
  TPickRequest request;
  request.fFound = 1;
  request.fKind = kPickObjectHit;
  ResetPickRequest(request);
  EXPECT_EQ(request.fModelPoint.x, kPickUnsetCoordinate);
  EXPECT_EQ(request.fScreenPlanePoint.y, kPickUnsetCoordinate);
  EXPECT_TRUE(request.fModelBox.IsEmpty());
  EXPECT_TRUE(request.fScreenBox.IsEmpty());
  EXPECT_EQ(request.fFound, 0);
  EXPECT_EQ(request.fKind, kPickNothing);
  // Nothing meets the box of a reset request.
  EXPECT_FALSE(PickPointInBox(request, WorldPt(0, 0)));

  request = RequestAt(WorldPt(10, 20));
  EXPECT_EQ(request.fModelBox.top, 21);
  EXPECT_EQ(request.fModelBox.left, 9);
  EXPECT_EQ(request.fModelBox.bottom, 19);
  EXPECT_EQ(request.fModelBox.right, 11);
}

TEST(PickRequestTest, RectanglesMeetTheBoxOfTheCurrentMode) {
  struct Case {
    const char* what;
    WorldRect rect;
    bool screenMode;
    bool meets;
  };
  const Case cases[] = {
      {"over the point", WorldRect(12, 8, 8, 12), false, true},
      {"touching the box corner", WorldRect(30, 11, 11, 15), false, true},
      {"wholly beside", WorldRect(30, 11.5, 0, 15), false, false},
      {"wholly above", WorldRect(40, 0, 11.5, 20), false, false},
      {"empty", WorldRect(), false, false},
      {"model rect in screen mode", WorldRect(12, 8, 8, 12), true, false},
      {"screen rect in screen mode", WorldRect(501, 499, 499, 501), true, true},
  };
  const TPickRequest request = RequestAt(WorldPt(10, 10), WorldPt(500, 500));
  for (const Case& c : cases) {
    TPickScreenPlaneModeSaver mode(c.screenMode);
    EXPECT_EQ(PickRectInBox(request, c.rect), c.meets) << c.what;
  }
  EXPECT_FALSE(IsPickScreenPlaneMode());
}

TEST(PickSegmentTest, DistanceAcrossTheShorterAxis) {
  struct Case {
    const char* what;
    WorldPt a, b, point;
    bool hit;
  };
  const Case cases[] = {
      {"on a horizontal segment", WorldPt(0, 0), WorldPt(10, 0), WorldPt(5, 0), true},
      {"just within above", WorldPt(0, 0), WorldPt(10, 0), WorldPt(5, 1), true},
      {"beyond the tolerance", WorldPt(0, 0), WorldPt(10, 0), WorldPt(5, 1.5), false},
      {"vertical segment, beside it", WorldPt(3, -10), WorldPt(3, 10), WorldPt(3.9, 2), true},
      {"vertical segment, too far", WorldPt(3, -10), WorldPt(3, 10), WorldPt(4.5, 2), false},
      {"diagonal, on it", WorldPt(0, 0), WorldPt(10, 10), WorldPt(4, 4), true},
      {"diagonal, off it", WorldPt(0, 0), WorldPt(10, 10), WorldPt(6, 4), false},
      {"past the end, held to it", WorldPt(0, 0), WorldPt(10, 2), WorldPt(10.5, 2.5), true},
      {"a point", WorldPt(2, 2), WorldPt(2, 2), WorldPt(2.5, 1.5), true},
      {"a point, too far", WorldPt(2, 2), WorldPt(2, 2), WorldPt(3.5, 2), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PickSegmentNearPoint(c.a, c.b, c.point, 1), c.hit) << c.what;
    // Through the consumer, which also asks for the box.
    TPickRequest request = RequestAt(c.point);
    TPickWalkContext walk(request);
    TPickSegmentFunctions pick(walk);
    int16_t status = kConsumerGoOn;
    pick.Segment(status, c.a, c.b);
    EXPECT_EQ(status, c.hit ? int16_t(kPickSegmentHit) : int16_t(kConsumerGoOn)) << c.what;
  }
}

TEST(PickSegmentTest, ScreenPlaneModeTestsTheScreenPoint) {
  TPickRequest request = RequestAt(WorldPt(5, 0), WorldPt(5, 50));
  TPickWalkContext walk(request);
  TPickSegmentFunctions pick(walk);
  int16_t status = kConsumerGoOn;
  pick.Segment(status, WorldPt(0, 50), WorldPt(10, 50));
  EXPECT_EQ(status, kConsumerGoOn);
  TPickScreenPlaneModeSaver mode(true);
  pick.Segment(status, WorldPt(0, 50), WorldPt(10, 50));
  EXPECT_EQ(status, kPickSegmentHit);
  pick.Segment(status, WorldPt(0, 0), WorldPt(10, 0));
  EXPECT_EQ(status, kConsumerGoOn);
}

TEST(PickSegmentTest, RunningBoundsAndPieceRectangles) {
  TPickRequest request = RequestAt(WorldPt(5, 5));
  TPickWalkContext walk(request);
  TPickSegmentFunctions pick(walk);
  EXPECT_TRUE(pick.Bounds().IsEmpty());
  EXPECT_TRUE(pick.AddBoundsPoint(WorldPt(0, 0)));
  EXPECT_TRUE(pick.AddBoundsPoint(WorldPt(10, 4)));
  EXPECT_FALSE(pick.AddBoundsPoint(WorldPt(10, 6)));  // now holds (5, 5)
  pick.ResetBounds();
  EXPECT_TRUE(pick.Bounds().IsEmpty());
  EXPECT_TRUE(pick.IsRectVisible(WorldRect(6, 4, 4, 6)));
  EXPECT_FALSE(pick.IsRectVisible(WorldRect(6, 6, 4, 8)));
  EXPECT_FALSE(pick.IsRectVisible(WorldRect()));
}

TEST_F(PickTest, HandlerSegmentsPickThroughTheInstalledService) {
  struct Case {
    const char* what;
    bool install;
    WorldPt point;
    bool hit;
  };
  const Case cases[] = {
      {"on an edge", true, WorldPt(5, 0.5), true},
      {"off every edge", true, WorldPt(5, 5), false},
      {"no picking service", false, WorldPt(5, 0.5), false},
  };
  for (const Case& c : cases) {
    HandlerServices().pickTest2DSegments = nullptr;
    if (c.install) InstallPickHandlerServices();
    TNode mesh(kMeshNode, 200);
    TFixed3DHandler handler(mesh);
    handler.points = {WorldPt3(0, 0, 3), WorldPt3(10, 0, 3), WorldPt3(10, 0, 3), WorldPt3(10, 10, 3)};
    TPickRequest request = RequestAt(c.point);
    TPickWalkContext walk(request);
    EXPECT_EQ(handler.PickTest(walk, 0, nullptr), c.hit) << c.what;
  }
}

TEST_F(PickTest, PlanRotationSwitchesToTheScreenPlaneForTheTest) {
  objtest::TestDocument doc(1);  // plan rotation belongs to the current window
  TNode mesh(kMeshNode, 200);
  TFixed3DHandler handler(mesh);
  handler.points = {WorldPt3(0, 50, 0), WorldPt3(10, 50, 0)};
  TPickRequest request = RequestAt(WorldPt(5, 0), WorldPt(5, 50));
  TPickWalkContext walk(request);
  EXPECT_FALSE(PickWithHandlerSegments(handler, walk));
  SetPlanRotationActive(true);
  EXPECT_TRUE(PickWithHandlerSegments(handler, walk));
  EXPECT_FALSE(IsPickScreenPlaneMode());  // restored after the test
  SetPlanRotationActive(false);
}

// Objects handed out whole are tested on their own and reported.
TEST_F(PickTest, WholeObjectsAreTestedOnTheirOwn) {
  static std::vector<std::pair<ObjectHandle, int>> seen;
  seen.clear();
  static ObjectHandle hitOne = nullptr;
  PickHooks().pickTest2DObject = [](ObjectHandle object, TPickWalkContext& walk) {
    seen.push_back({object, walk.fMemberWalk});
    if (object != hitOne) return false;
    RecordPickHit(walk, object);
    return true;
  };
  TNode mesh(kMeshNode, 200), first(kMeshNode, 200), second(kMeshNode, 200);
  hitOne = second;
  TFixed3DHandler handler(mesh);
  handler.wholeObjects = {first, second};
  ObjectHandle slot = nullptr;
  TPickRequest request = RequestAt(WorldPt(5, 5));
  request.fCurrentObject = &slot;
  TPickWalkContext walk(request, true);
  EXPECT_TRUE(PickWithHandlerSegments(handler, walk));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(first.get(), 0));  // single-object tests, not member walks
  EXPECT_EQ(seen[1], std::make_pair(second.get(), 0));
  EXPECT_EQ(walk.fMemberWalk, 1);
  EXPECT_EQ(slot, second.get());
  EXPECT_EQ(request.fHitObject, second.get());
  EXPECT_EQ(request.fKind, kPickObjectHit);
  EXPECT_EQ(request.fFound, 1);
}

TEST_F(PickTest, DefaultObjectTestAsksTheObjectsHandler) {
  InstallPickHandlerServices();
  TNode rect(kRectNode, 200), line(kLineNode, 200);
  TPickRequest request = RequestAt(WorldPt(0, 0));
  TPickWalkContext walk(request, false);
  // A box handler does not hit through its own pick operation; a line has no
  // handler at all; a null object is no object.
  EXPECT_FALSE(PickTest2DObject(rect, walk));
  EXPECT_FALSE(PickTest2DObject(line, walk));
  EXPECT_FALSE(PickTest2DObject(nullptr, walk));
  EXPECT_EQ(request.fKind, kPickNothing);
}

TEST(PickWalkTest, HitsRecordByTheStopRule) {
  for (bool stop : {false, true}) {
    TPickRequest request = RequestAt(WorldPt(0, 0));
    TPickWalkContext walk(request, stop);
    ObjectHandle object = reinterpret_cast<ObjectHandle>(&request);  // never dereferenced
    RecordPickHit(walk, object);
    EXPECT_EQ(request.fFound, stop ? 1 : 0);
    EXPECT_EQ(request.fKind, kPickObjectHit);
    EXPECT_EQ(request.fHitObject, object);
    request.fKind = kPickMemberHit;
    MarkPickHit(walk);
    EXPECT_EQ(request.fKind, kPickMemberHit);  // a kind already set stays
  }
}

}  // namespace
