#include "modeling/segmentation/PolylineNodes.h"

#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "foundation/memory/HandleMemory.h"
#include "host/toolbox/MemoryManager.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

class Polyline {
 public:
  explicit Polyline(int type = kPolylineNode) { NewObjectNode(kPolylineVerticesOffset, type, false, &h); }
  ~Polyline() { DisposeObjectNode(h); }
  ObjectHandle h = nullptr;
};

TEST(PolylineNodesTest, AppendedVerticesAndBounds) {
  Polyline p;
  gDefaultFilletRadius = 2.5;
  struct Case {
    WorldPt point;
    uint8_t kind;
    bool visible;
    WorldRect bounds;  // after the append
  };
  const Case cases[] = {
      {WorldPt(1, 2), 0, true, WorldRect(2, 1, 2, 1)},
      {WorldPt(-3, 5), 1, false, WorldRect(5, -3, 2, 1)},
      {WorldPt(4, -1), 3, true, WorldRect(5, -3, -1, 4)},
  };
  int index = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(AddPolylineVertex(p.h, c.point, c.kind, c.visible));
    ASSERT_EQ(GetPolylineVertexCount(p.h), index + 1);
    EXPECT_EQ(GetNodeSize(p.h), kPolylineVerticesOffset + (index + 1) * kPolylineVertexSize);
    PolylineVertex v;
    ASSERT_TRUE(GetPolylineVertex(p.h, index, &v));
    EXPECT_EQ(v.point.x, c.point.x);
    EXPECT_EQ(v.point.y, c.point.y);
    EXPECT_EQ(v.kind, c.kind);
    EXPECT_EQ(v.flags, c.visible ? kPolylineVertexFlag : 0);
    double radius = 0;
    ReadNodeField(p.h, kPolylineVerticesOffset + index * kPolylineVertexSize + kPolylineVertexRadiusOffset, &radius);
    EXPECT_EQ(radius, 2.5);
    WorldRect b;
    ASSERT_TRUE(GetNodeBounds(p.h, &b));
    EXPECT_TRUE(b.IsNearlyEqual(c.bounds)) << index;
    ++index;
  }
  gDefaultFilletRadius = 0;
  // The node stays locked across the resize.
  EXPECT_TRUE(HGetState(p.h) & kHandleLockedBit);
}

TEST(PolylineNodesTest, RefusalsLeaveTheNodeAsItWas) {
  Polyline p, polygon(kPolyNode);
  EXPECT_FALSE(AddPolylineVertex(nullptr, WorldPt(0, 0), 0, true));
  EXPECT_FALSE(AddPolylineVertex(polygon.h, WorldPt(0, 0), 0, true));
  EXPECT_EQ(GetNodeSize(polygon.h), kPolylineVerticesOffset);
  ASSERT_TRUE(AddPolylineVertex(p.h, WorldPt(0, 0), 0, true));
  EXPECT_FALSE(SetPolylineVertex(p.h, 1, WorldPt(9, 9), 0, true));
  EXPECT_FALSE(SetPolylineVertex(p.h, -1, WorldPt(9, 9), 0, true));
  EXPECT_TRUE(SetPolylineVertex(p.h, 0, WorldPt(9, 9), 2, false));

  const long budget = GetMemoryBudget();
  SetMemoryBudget(GetBytesInUse());
  EXPECT_FALSE(AddPolylineVertex(p.h, WorldPt(5, 5), 0, true));
  SetMemoryBudget(budget);
  ClearMemErrorFlag();
  EXPECT_EQ(GetPolylineVertexCount(p.h), 1);
  EXPECT_EQ(GetNodeSize(p.h), kPolylineVerticesOffset + kPolylineVertexSize);
}

TEST(PolylineNodesTest, CountStopsAt32766) {
  Polyline p;
  const long size = kPolylineVerticesOffset + 32765L * kPolylineVertexSize;
  // Room and count for 32765 vertices, as a builder leaves them.
  HUnlock(p.h);
  ASSERT_TRUE(ResizeHandle(p.h, size));
  HLock(p.h);
  WriteNodeField(p.h, kPolylineCountOffset, int16_t(32765));
  EXPECT_TRUE(AddPolylineVertex(p.h, WorldPt(1, 1), 0, true));
  EXPECT_FALSE(AddPolylineVertex(p.h, WorldPt(2, 2), 0, true));
  EXPECT_EQ(GetPolylineVertexCount(p.h), 32766);
  EXPECT_EQ(GetNodeSize(p.h), size + kPolylineVertexSize);
}

// The vertices lie in the plane that new objects get; the stored bounds are
// where the view shows them, each vertex mapped once.
TEST(PolylineNodesTest, BoundsAreTheVerticesAsTheViewShowsThem) {
  constexpr int32_t kLayerRef = 12;
  static ObjectHandle layer = nullptr;
  struct Case {
    const char* what;
    bool planRotation;
    int16_t projection;
    bool layerPlane;  // else the screen plane (a sheet layer is active)
    WorldRect expected;
  } cases[] = {
      // (1, 1), (4, 1), (4, 3); a turned view shows (x, y) at (10 - y, x).
      {"screen plane", false, kProjectionTopPlan, false, WorldRect(3, 1, 1, 4)},
      {"screen plane, plan turned", true, kProjectionTopPlan, false, WorldRect(4, 7, 1, 9)},
      {"layer plane in top/plan", false, kProjectionTopPlan, true, WorldRect(3, 1, 1, 4)},
      {"layer plane in top/plan, plan turned", true, kProjectionTopPlan, true, WorldRect(4, 7, 1, 9)},
      {"layer plane projected", false, kProjectionOrthogonal, true, WorldRect(4, 7, 1, 9)},
  };
  for (const Case& c : cases) {
    objtest::TestDocument doc(1);  // the plan rotation is a window's switch
    layer = doc.layers[0];
    NodeOf(layer)->fRefNumber = kLayerRef;
    WriteNodeField(layer, kLayerKindOffset, int16_t(c.layerPlane ? 1 : 2));
    ObjectModelHooks().refNumberToHandle = [](int32_t ref) { return ref == kLayerRef ? layer : nullptr; };
    const ViewSettingsRecord saved = gCurrentViewSettings;
    double* m = gCurrentViewSettings.fViewMatrix.m;
    m[0] = 0, m[1] = 1, m[3] = -1, m[4] = 0, m[9] = 10, m[10] = 0;
    gCurrentViewSettings.fProjection = c.projection;
    {
      TPlanRotationSwitchSaver rotation(c.planRotation);
      Polyline p;
      for (WorldPt point : {WorldPt(1, 1), WorldPt(4, 1), WorldPt(4, 3)})
        ASSERT_TRUE(AddPolylineVertex(p.h, point, 0, true)) << c.what;
      PolylineVertex v;
      ASSERT_TRUE(GetPolylineVertex(p.h, 2, &v));
      EXPECT_EQ(v.point.x, 4) << c.what << ": the vertex itself stays in its plane";
      EXPECT_EQ(v.point.y, 3) << c.what;
      WorldRect b;
      ASSERT_TRUE(GetNodeBounds(p.h, &b));
      EXPECT_TRUE(b.IsNearlyEqual(c.expected))
          << c.what << ": " << b.top << " " << b.left << " " << b.bottom << " " << b.right;
    }
    gCurrentViewSettings = saved;
    ObjectModelHooks() = TObjectModelHooks{};
  }
}

}  // namespace
