#include "drawing/curves/ObjectExtents.h"

#include "drawing/curves/ArcObject.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"
#include "host/toolbox/MemoryManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ObjectExtentsTest, MatrixAnglesAndFlips) {
  struct Case {
    const char* name;
    double m0, m1, m3, m4;
    double angle;
    bool flipH, flipV;
  };
  const Case cases[] = {
      {"identity", 1, 0, 0, 1, 0, false, false},
      {"mirror about the vertical axis", -1, 0, 0, 1, 180, false, true},
      {"turned by 90 degrees", 0, 1, -1, 0, 90, false, false},
      {"turned by 30 degrees", std::cos(0.5235987755982988), std::sin(0.5235987755982988),
       -std::sin(0.5235987755982988), std::cos(0.5235987755982988), 30, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransformMatrix m;
    m.m[0] = c.m0, m.m[1] = c.m1, m.m[3] = c.m3, m.m[4] = c.m4;
    double angle = -1;
    bool h = true, v = true;
    MatrixToAngleAndFlips(m, &angle, &h, &v);
    EXPECT_NEAR(angle, c.angle, 1e-9);
    EXPECT_EQ(h, c.flipH);
    EXPECT_EQ(v, c.flipV);
  }
}

ObjectHandle Polygon(std::initializer_list<WorldPt> pts) {
  ObjectHandle h = nullptr;
  CreatePolygonObject(&h, int(pts.size()), true, false, false, kActiveClass);
  WriteNodeField(h, kPolygonCountOffset, int16_t(pts.size()));
  int i = 0;
  for (const WorldPt& p : pts) WriteNodeField(h, kPolygonVerticesOffset + (i++) * kPolygonVertexSize, p);
  return h;
}

TEST(ObjectExtentsTest, OutlineAreaOrientationAndAngles) {
  objtest::TestDocument doc(1);
  const ObjectHandle ccw = Polygon({WorldPt(0, 0), WorldPt(1, 0), WorldPt(1, 1), WorldPt(0, 1)});
  const ObjectHandle cw = Polygon({WorldPt(0, 0), WorldPt(0, 1), WorldPt(1, 1), WorldPt(1, 0)});
  const ObjectHandle two = Polygon({WorldPt(0, 0), WorldPt(1, 0)});
  EXPECT_DOUBLE_EQ(OutlineSignedArea(&PolygonVertexFromZero, ccw, 4), 2);
  EXPECT_DOUBLE_EQ(OutlineSignedArea(&PolygonVertexFromZero, cw, 4), -2);
  EXPECT_EQ(OutlineSignedArea(&PolygonVertexFromZero, two, 2), 0);
  EXPECT_EQ(OutlineOrientationSign(ccw), 0);
  EXPECT_EQ(OutlineOrientationSign(cw), -1);
  EXPECT_EQ(OutlineOrientationSign(two), 1);
  EXPECT_DOUBLE_EQ(AngleBetweenDirections(WorldPt(0, 0), WorldPt(1, 0), WorldPt(0, 1)), 270);

  // Polygon bounds, stored with the model rectangle.
  const WorldRect r = GetPolyObjectBounds(ccw, false, true);
  EXPECT_EQ(r.right, 1);
  WorldRect model;
  ASSERT_TRUE(GetObjectModelRect(ccw, &model));
  EXPECT_TRUE(model.IsNearlyEqual(r));
  const ObjectHandle empty = Polygon({});
  EXPECT_TRUE(GetPolyObjectBounds(empty, false, true).IsEmpty());
  EXPECT_FALSE(GetObjectModelRect(two, &model));
}

TEST(ObjectExtentsTest, ExtentsAndCentres) {
  objtest::TestDocument doc(1);
  ObjectHandle locus = nullptr;
  CreateLocusObject(&locus, false, WorldPt(0, 0));
  ASSERT_NE(locus, nullptr);
  WorldRect r;
  EXPECT_TRUE(GetObjectExtent2D(locus, &r));
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 0);
  ObjectHandle text = nullptr;
  NewObjectNode(140, kTextNode, false, &text);
  EXPECT_FALSE(GetObjectExtent2D(text, &r));
  EXPECT_TRUE(r.IsEmpty());
  ObjectHandle line = nullptr;
  CreateLineObject(&line, WorldPt(0, 0), WorldPt(4, 2), kActiveClass, false);
  const WorldPt mid = GetObjectCenterPoint(line);
  EXPECT_EQ(mid.x, 2);
  EXPECT_EQ(mid.y, 1);
  EXPECT_TRUE(GetObjectExtent2D(line, &r));
  EXPECT_EQ(r.right, 4);
  DisposeObjectNode(locus);
  DisposeObjectNode(text);
  DisposeObjectNode(line);
}

TEST(ObjectExtentsTest, ArrowheadBounds) {
  const double savedFactor = gCurrentUnits.fUnitFactor;
  gCurrentUnits.fUnitFactor = 1;
  TMarkerRecord arrow;
  arrow.style = 0;
  arrow.markerSize = 2048;
  arrow.markerAngle = 15;
  const WorldRect r = GetMarkerBounds(WorldPt(10, 0), 0, arrow);
  EXPECT_NEAR(r.left, 10, 1e-9);  // the tip
  EXPECT_NEAR(r.right, 10 + 3.175 * std::cos(0.2617993877991494), 1e-9);
  EXPECT_NEAR(r.top, 3.175 * std::sin(0.2617993877991494), 1e-9);
  TMarkerRecord none;
  none.style = 12;
  EXPECT_TRUE(GetMarkerBounds(WorldPt(10, 0), 0, none).IsEmpty());
  gCurrentUnits.fUnitFactor = savedFactor;
}

TEST(ArcObjectTest, PicksConversionsAndMarkers) {
  objtest::TestDocument doc(1);
  ObjectHandle node = nullptr;
  NewObjectNode(158, kArcNode, false, &node);
  ArcGeometry quarter;
  quarter.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(10, 0), WorldPt(0, 1));
  ASSERT_TRUE(SetArcObjectDefinition(node, quarter, true));
  const double tol = 0.5;
  NodeOf(node)->fFill = 0;  // hollow: the rim only
  EXPECT_TRUE(IsPointInArcObject(node, WorldPt(7.2, 7.2), &tol));
  EXPECT_FALSE(IsPointInArcObject(node, WorldPt(3, 3), &tol));
  EXPECT_FALSE(IsPointInArcObject(node, WorldPt(-3, -3), &tol));  // outside the sweep
  NodeOf(node)->fFill = 1;  // filled: the whole pie
  EXPECT_TRUE(IsPointInArcObject(node, WorldPt(3, 3), &tol));
  DisposeObjectNode(node);

  struct Case {
    const char* name;
    WorldRect bounds;
    bool converts;
  };
  const Case cases[] = {
      {"circle", WorldRect(100, 0, 0, 100), true},
      {"half sizes 5 apart", WorldRect(90, 0, 0, 100), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectHandle oval = nullptr;
    CreateOvalObjectFromBounds(&oval, c.bounds, kActiveClass, false, false, false);
    ASSERT_NE(oval, nullptr);
    EXPECT_EQ(ConvertCircularOvalToArcObject(&oval), c.converts);
    if (c.converts) {
      ArcGeometry arc;
      ASSERT_TRUE(GetArcObjectDefinition(oval, &arc));
      EXPECT_TRUE(arc.IsFullCircle());
      EXPECT_EQ(arc.fStart.x, 100);
      EXPECT_EQ(arc.fStart.y, 50);
    } else {
      EXPECT_EQ(GetNodeType(oval), kOvalNode);
    }
    DisposeObjectNode(oval);
  }

  ObjectHandle arcNode = nullptr;
  NewObjectNode(158, kArcNode, false, &arcNode);
  SetArcObjectDefinition(arcNode, quarter, true);
  ASSERT_TRUE(ConvertArcObjectToPolyline(&arcNode, WorldRect(10, -10, -10, 10), 0, 3.141592653589793 / 2));
  EXPECT_EQ(GetNodeType(arcNode), kPolylineNode);
  DisposeObjectNode(arcNode);

  Handle text = nullptr;
  NewHandleFromCString("abc", &text);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(GetHandleSize(text), 3);
  DisposeHandle(text);
}

}  // namespace

namespace {

TEST(ObjectExtentsTest, AngularDimensionAngles) {
  struct Case {
    const char* name;
    uint8_t flags;
    double sweep;
  };
  const Case cases[] = {
      {"within a half turn", 0x40, 90},
      {"the reflex side", 0x00, -270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAngularDimensionFields d;
    d.centre = WorldPt(0, 0);
    d.first = WorldPt(1, 0);
    d.second = WorldPt(0, 1);
    d.flags = uint8_t(c.flags | 0x80);
    double sweep = 0, start = -1;
    WorldPt dir;
    AngularDimensionAngles(d, &sweep, &start, &dir);
    EXPECT_NEAR(sweep, c.sweep, 1e-9);
    EXPECT_NEAR(start, 0, 1e-9);
    EXPECT_NEAR(dir.Length(), 1, 1e-12);
    EXPECT_TRUE(dir.y > 0 || (dir.y == 0 && dir.x >= 0));  // canonical
  }
}

}  // namespace
