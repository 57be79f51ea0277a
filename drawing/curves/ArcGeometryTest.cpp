#include "drawing/curves/ArcGeometry.h"
#include "drawing/curves/ArcObject.h"
#include "drawing/drawpad/RecordingScreen.h"
#include "model/geometry/Transform.h"
#include "model/objects/MarkerRecords.h"
#include "model/objects/ObjectTestSupport.h"

#include "model/objects/ArcPolyline.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/Walkers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

void ExpectPoint(const WorldPt& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-12);
  EXPECT_NEAR(p.y, y, 1e-12);
}

void ExpectRect(const WorldRect& r, const WorldRect& expected) {
  EXPECT_NEAR(r.top, expected.top, 1e-12);
  EXPECT_NEAR(r.left, expected.left, 1e-12);
  EXPECT_NEAR(r.bottom, expected.bottom, 1e-12);
  EXPECT_NEAR(r.right, expected.right, 1e-12);
}

TEST(ArcGeometryTest, ArcsFromCentreRadiusAndAngles) {
  struct Case {
    double a0, a1;
    bool minor, full;
    double cwStart, sweep;
    WorldRect extent;  // with the centre, about (0, 0) with radius 2
  };
  const Case cases[] = {
      {0, kPi / 2, true, false, 0, 90, WorldRect(2, 0, 0, 2)},
      {kPi / 2, kPi, true, false, -90, 90, WorldRect(2, -2, 0, 0)},
      {kPi, 3 * kPi / 2, true, false, 180, 90, WorldRect(0, -2, -2, 0)},
      {3 * kPi / 2, 2 * kPi, true, false, 90, 90, WorldRect(0, 0, -2, 2)},
      {0, kPi / 4, true, false, 45, 45, WorldRect(std::sqrt(2.0), 0, 0, 2)},
      // More than a half turn: from the right round the top and left to the bottom.
      {0, 3 * kPi / 2, false, false, 180, 270, WorldRect(2, -2, -2, 2)},
      {1, 1 + 2 * kPi, false, true, 0, 360, WorldRect(2, -2, -2, 2)},
  };
  for (const Case& c : cases) {
    ArcGeometry arc;
    ASSERT_TRUE(arc.SetByCenterRadiusAngles(WorldPt(0, 0), 2, c.a0, c.a1)) << c.a0 << " " << c.a1;
    EXPECT_TRUE(arc.IsValid());
    EXPECT_EQ(arc.IsFullCircle(), c.full);
    EXPECT_EQ((arc.fFlags & kArcMinor) != 0, c.minor);
    EXPECT_TRUE(arc.fFlags & kArcAnglesCached);
    if (!c.full) {
      EXPECT_NEAR(std::fmod(arc.fCwStartDegrees - c.cwStart + 720, 360), 0, 1e-9) << c.a0;
    }
    EXPECT_NEAR(arc.fSweepDegrees, c.sweep, 1e-9) << c.a0;
    ExpectRect(arc.GetExtentBounds(true), c.extent);
  }
}

TEST(ArcGeometryTest, DegenerateArcsAreNotValid) {
  ArcGeometry arc;
  EXPECT_FALSE(arc.SetByCenterRadiusAngles(WorldPt(3, 4), 0, 0, 1));
  EXPECT_FALSE(arc.IsValid());
  EXPECT_FALSE(arc.SetCircle(WorldPt(3, 4), WorldPt(3, 4)));
  EXPECT_FALSE(arc.IsValid());
  EXPECT_TRUE(arc.IsFullCircle());
  ExpectPoint(arc.fCenter, 0, 0);
  EXPECT_TRUE(arc.GetExtentBounds(true).IsEmpty());
}

TEST(ArcGeometryTest, ExtentWithoutTheCentre) {
  ArcGeometry arc;
  ASSERT_TRUE(arc.SetByCenterRadiusAngles(WorldPt(10, 10), 2, kPi / 4, 3 * kPi / 4));
  const double s = std::sqrt(2.0);
  ExpectRect(arc.GetExtentBounds(false), WorldRect(12, 10 - s, 10 + s, 10 + s));
  ExpectRect(arc.GetExtentBounds(true), WorldRect(12, 10 - s, 10, 10 + s));
}

class ArcNode {
 public:
  ArcNode(int type, long size) { NewObjectNode(size, type, false, &h); }
  ~ArcNode() { DisposeObjectNode(h); }
  ObjectHandle h = nullptr;
};

TEST(ArcObjectTest, DefinitionRoundTripsAndSetsTheBounds) {
  ArcNode node(kArcNode, 158);
  ArcGeometry arc;
  ASSERT_TRUE(arc.SetByCenterRadiusAngles(WorldPt(5, -5), 3, kPi, 3 * kPi / 2));
  ASSERT_TRUE(SetArcObjectDefinition(node.h, arc, true));
  ArcGeometry back;
  ASSERT_TRUE(GetArcObjectDefinition(node.h, &back));
  ExpectPoint(back.fStart, 2, -5);
  ExpectPoint(back.fEnd, 5, -8);
  ExpectPoint(back.fCenter, 5, -5);
  EXPECT_EQ(back.fFlags, arc.fFlags);
  EXPECT_EQ(back.fSweepDegrees, arc.fSweepDegrees);
  WorldRect stored;
  ASSERT_TRUE(GetNodeBounds(node.h, &stored));
  ExpectRect(stored, WorldRect(-5, 2, -8, 5));
}

TEST(ArcObjectTest, RefusesInvalidArcsAndOtherNodes) {
  ArcNode arcNode(kArcNode, 158), shortArc(kArcNode, 150), line(kLineNode, 92);
  ArcGeometry valid, invalid;
  ASSERT_TRUE(valid.SetByCenterRadiusAngles(WorldPt(0, 0), 1, 0, 1));
  EXPECT_FALSE(SetArcObjectDefinition(arcNode.h, invalid, true));
  WorldRect stored;
  GetNodeBounds(arcNode.h, &stored);
  EXPECT_TRUE(stored.IsEmpty());  // untouched
  EXPECT_FALSE(SetArcObjectDefinition(shortArc.h, valid, true));
  EXPECT_FALSE(SetArcObjectDefinition(line.h, valid, true));
  EXPECT_FALSE(SetArcObjectDefinition(nullptr, valid, true));
  ArcGeometry out;
  EXPECT_FALSE(GetArcObjectDefinition(line.h, &out));
  EXPECT_TRUE(GetArcObjectBounds(line.h, true).IsEmpty());
}

bool HasMarkerRecord(ObjectHandle h) {
  ObjectHandle found = nullptr;
  return FindObjectOfTypeInList(GetNodeAuxList(h), &found, kMarkerRecordNode);
}

// Bringing an arc node in step with a new arc drops the marker record that
// a full circle cannot show; the tool settings decide instead once present.
TEST(ArcObjectTest, UpdatedFullCirclesLoseTheirMarkerRecord) {
  ArcGeometry circle, quarter;
  ASSERT_TRUE(circle.SetByCenterRadiusAngles(WorldPt(1, 1), 2, 0, 2 * kPi));
  ASSERT_TRUE(circle.IsFullCircle());
  ASSERT_TRUE(quarter.SetByCenterRadiusAngles(WorldPt(1, 1), 2, 0, kPi / 2));
  static int hookCalls = 0;
  struct Case {
    const char* what;
    const ArcGeometry* before;  // set first, with update
    const ArcGeometry* arc;
    bool update;
    bool toolSettings;
    bool keepsRecord;
  } cases[] = {
      {"full circle", nullptr, &circle, true, false, false},
      {"quarter arc", nullptr, &quarter, true, false, true},
      {"arc redefined as a full circle", &quarter, &circle, true, false, false},
      {"full circle without update", nullptr, &circle, false, false, true},
      {"full circle, the tool settings decide", nullptr, &circle, true, true, true},
  };
  for (const Case& c : cases) {
    hookCalls = 0;
    void (*drop)(ObjectHandle) = [](ObjectHandle) { ++hookCalls; };
    ArcObjectHooks().dropRedundantMarkerRecord = c.toolSettings ? drop : nullptr;
    ObjectHandle arc = nullptr, record = nullptr;
    NewObjectNode(158, kArcNode, false, &arc);
    NewObjectNode(60, kMarkerRecordNode, false, &record);
    ASSERT_TRUE(arc && record);
    ASSERT_TRUE(InsertObject(record, kInsertFirstAttached, arc));
    if (c.before) {
      ASSERT_TRUE(SetArcObjectDefinition(arc, *c.before, true)) << c.what;
    }
    ASSERT_TRUE(SetArcObjectDefinition(arc, *c.arc, c.update)) << c.what;
    EXPECT_EQ(HasMarkerRecord(arc), c.keepsRecord) << c.what;
    EXPECT_EQ(hookCalls, c.toolSettings ? 1 : 0) << c.what;
    if (c.update) {
      WorldRect stored;
      ASSERT_TRUE(GetNodeBounds(arc, &stored));
      ExpectRect(stored, c.arc->GetExtentBounds(true));
    }
    DisposeObjectTree(arc);
  }
  ArcObjectHooks() = TArcObjectHooks{};
}


TEST(ArcGeometryTest, SettersFromCentreStartAndDirection) {
  struct Case {
    const char* name;
    WorldPt direction;
    bool minor;
    double sweep;
    WorldPt end;
  };
  const Case cases[] = {
      {"quarter", WorldPt(0, 5), true, 90, WorldPt(0, 1)},
      {"three quarters", WorldPt(0, -5), false, 270, WorldPt(0, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArcGeometry arc;
    ASSERT_TRUE(arc.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(1, 0), c.direction));
    EXPECT_EQ((arc.fFlags & kArcMinor) != 0, c.minor);
    EXPECT_DOUBLE_EQ(arc.fSweepDegrees, c.sweep);
    EXPECT_NEAR(arc.GetSweepAngle(), c.sweep * kPi / 180, 1e-12);
    ExpectPoint(arc.fEnd, c.end.x, c.end.y);
  }
  ArcGeometry quarter;
  quarter.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(1, 0), WorldPt(0, 5));
  EXPECT_EQ(quarter.fCwStartDegrees, 0);  // the end is due north
  EXPECT_DOUBLE_EQ(quarter.GetStartAngle(), 2 * kPi);  // due east is 2 pi, not 0

  ArcGeometry bad;
  EXPECT_FALSE(bad.SetCircle(WorldPt(1, 1), WorldPt(1, 1)));
  EXPECT_EQ(bad.fFlags, kArcFullCircle | kArcAnglesCached);
  EXPECT_EQ(bad.fStart.x, 0);
  EXPECT_FALSE(bad.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(0, 0), WorldPt(1, 0)));
  EXPECT_EQ(bad.fFlags, kArcAnglesCached);

  ArcGeometry circle;
  ASSERT_TRUE(circle.SetByCenterRadiusAngles(WorldPt(0, 0), 1, 0, 2 * kPi));
  EXPECT_TRUE(circle.IsFullCircle());
  ArcGeometry three;
  ASSERT_TRUE(three.SetByThreePoints(WorldPt(1, 0), WorldPt(0, 1), WorldPt(-1, 0)));
  ExpectPoint(three.fCenter, 0, 0);
  ArcGeometry chord;
  ASSERT_TRUE(chord.SetByChordAndRadius(WorldPt(1, 0), WorldPt(-1, 0), 1, true));
  ExpectPoint(chord.fCenter, 0, 0);
  ArcGeometry corner;
  ASSERT_TRUE(corner.SetTangentToCorner(WorldPt(0, 1), WorldPt(0, 0), WorldPt(1, 0)));
  ExpectPoint(corner.fCenter, 1, 1);
  EXPECT_NEAR(corner.GetRadius(), 1, 1e-12);
}

TEST(ArcGeometryTest, CentreFromChordAndRadius) {
  WorldPt c;
  // Half chord 10, radius 0.5 short of it: a half circle about the midpoint.
  ASSERT_TRUE(ArcCenterFromChordAndRadius(WorldPt(-10, 0), WorldPt(10, 0), 9.5, true, &c));
  ExpectPoint(c, 0, 0);
  EXPECT_FALSE(ArcCenterFromChordAndRadius(WorldPt(-10, 0), WorldPt(10, 0), 8.5, true, &c));
  ASSERT_TRUE(ArcCenterFromChordAndRadius(WorldPt(-3, 0), WorldPt(3, 0), 5, true, &c));
  ExpectPoint(c, 0, 4);
}

TEST(ArcGeometryTest, PointsParametersAndContainment) {
  ArcGeometry half;
  ASSERT_TRUE(half.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(1, 0), WorldPt(-1, 0)));
  EXPECT_EQ(half.PointAtParameter(1e-14).x, half.fStart.x);
  ExpectPoint(half.PointAtParameter(0.5), 0, 1);
  ExpectPoint(half.GetMidPoint(), 0, 1);
  ArcGeometry three;
  three.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(1, 0), WorldPt(0, -5));
  ExpectPoint(three.GetMidPoint(), -std::sqrt(0.5), std::sqrt(0.5));
  ExpectPoint(three.TangentAtParameter(0), 0, 1);
  double t = -1;
  EXPECT_TRUE(three.GetParameterOfPoint(WorldPt(-1, 0), &t));
  EXPECT_NEAR(t, 2.0 / 3, 1e-12);
  // A band of one unit about the arc.
  ArcGeometry big;
  big.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(10, 0), WorldPt(0, 10));
  EXPECT_TRUE(big.ContainsPoint(WorldPt(0, 10.99).GetNormalized() * 10.99, false));
  EXPECT_FALSE(big.ContainsPoint(WorldPt(std::sqrt(0.5), std::sqrt(0.5)) * 11, false));
  EXPECT_TRUE(big.ContainsPoint(WorldPt(2, 2), true));
  for (const ArcGeometry* arc : {&half, &three, &big}) EXPECT_TRUE(arc->IsPointInSweep(arc->fStart * 3));
  WorldPt corner;
  ASSERT_TRUE(big.GetTangentIntersection(&corner));
  ExpectPoint(corner, 10, 10);
  EXPECT_FALSE(half.GetTangentIntersection(&corner));
}

TEST(ArcGeometryTest, TransformsKeepTheArcCounterClockwise) {
  ArcGeometry quarter;
  quarter.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(1, 0), WorldPt(0, 1));
  TransformMatrix mirror;
  mirror.m[0] = -1;  // about the y axis
  ArcGeometry mirrored = quarter;
  ASSERT_TRUE(mirrored.Transform(mirror));
  ExpectPoint(mirrored.fStart, 0, 1);
  ExpectPoint(mirrored.fEnd, -1, 0);
  ArcGeometry scaled = quarter;
  ASSERT_TRUE(scaled.ScaleAboutPoint(WorldPt(0, 0), 2, 1));
  ExpectPoint(scaled.fStart, 2, 0);
  ExpectPoint(scaled.fEnd, 0, 2);
  ArcGeometry extended = quarter;
  ASSERT_TRUE(extended.ExtendToPoint(WorldPt(-1, 1)));
  ExpectPoint(extended.fEnd, -std::sqrt(0.5), std::sqrt(0.5));
  extended = quarter;
  ASSERT_TRUE(extended.ExtendToPoint(WorldPt(1, -1)));
  ExpectPoint(extended.fStart, std::sqrt(0.5), -std::sqrt(0.5));
  ArcGeometry collapsed = quarter;
  EXPECT_FALSE(collapsed.Offset(-1));
  ArcGeometry rotated = quarter;
  ASSERT_TRUE(rotated.RotateAboutPoint(WorldPt(0, 0), 90));
  ExpectPoint(rotated.fStart, 0, 1);
  ArcGeometry moved = quarter;
  ASSERT_TRUE(moved.Translate(WorldPt(3, 4)));
  ExpectPoint(moved.fCenter, 3, 4);
  ArcGeometry swapped = quarter;
  swapped.SwapByteOrder();
  swapped.SwapByteOrder();
  EXPECT_EQ(std::memcmp(&swapped.fStart, &quarter.fStart, sizeof(WorldPt)), 0);
}

TEST(ArcGeometryTest, SplittingAndPolylineVertices) {
  ArcGeometry circle;
  circle.SetCircle(WorldPt(0, 0), WorldPt(1, 0));
  ArcGeometry a, b;
  ASSERT_TRUE(circle.SplitInHalf(&a, &b));
  ExpectPoint(a.fEnd, -1, 0);
  ExpectPoint(b.fStart, -1, 0);
  ExpectPoint(b.fEnd, 1, 0);
  struct Case {
    const char* name;
    WorldPt direction;
    int count;
  };
  const Case cases[] = {
      {"half", WorldPt(-1, 0), 4},
      {"quarter", WorldPt(0, 1), 4},
      {"three quarters", WorldPt(0, -1), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArcGeometry arc;
    arc.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(1, 0), c.direction);
    ArcPolylineVertices v;
    ASSERT_TRUE(arc.ToPolylineVertices(&v));
    EXPECT_EQ(v.count, c.count);
    ExpectPoint(v.vertices[v.count - 1].point, arc.fEnd.x, arc.fEnd.y);
    EXPECT_FALSE(v.vertices[v.count - 1].isArcVertex);
    EXPECT_TRUE(v.vertices[1].isArcVertex);
  }
  ArcPolylineVertices v;
  ASSERT_TRUE(circle.ToPolylineVertices(&v));
  EXPECT_EQ(v.count, 4);
  ExpectPoint(v.vertices[0].point, -1, 1);
  ArcGeometry first, second;
  ArcGeometry quarter;
  quarter.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(1, 0), WorldPt(0, 1));
  ASSERT_TRUE(quarter.SplitAtPoint(WorldPt(1, 1), &first, &second));
  ExpectPoint(first.fEnd, std::sqrt(0.5), std::sqrt(0.5));
  EXPECT_FALSE(quarter.SplitAtPoint(WorldPt(-1, -1), &first, &second));
}

TEST(ArcObjectTest, MoveScaleAndMirrorKeepBoundsAndMarkerEnds) {
  objtest::TestDocument doc(1);  // a zoom, for the pixel tolerance
  ObjectHandle node = nullptr;
  NewObjectNode(158, kArcNode, false, &node);
  ASSERT_NE(node, nullptr);
  ArcGeometry quarter;
  quarter.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(1, 0), WorldPt(0, 1));
  ASSERT_TRUE(SetArcObjectDefinition(node, quarter, true));
  ASSERT_TRUE(TranslateArcObject(node, WorldPt(2, 3)));
  WorldRect stored;
  ReadNodeField(node, offsetof(NodeRecord, fBounds), &stored);
  ExpectRect(stored, WorldRect(4, 2, 3, 3));
  ASSERT_TRUE(ScaleArcObject(node, WorldPt(2, 3), 2, 2));
  ReadNodeField(node, offsetof(NodeRecord, fBounds), &stored);
  ExpectRect(stored, WorldRect(5, 2, 3, 4));
  EXPECT_TRUE(IsPointOnArcObjectEdge(node, WorldPt(4, 3)));
  EXPECT_FALSE(IsPointOnArcObjectEdge(node, WorldPt(0, 3)));
  DisposeObjectNode(node);
}

}  // namespace

namespace {

TEST(ArcGeometryTest, FramesItsPieOnTheCurrentPad) {
  TRecordingScreen screen;
  ArcGeometry quarter;
  quarter.SetByCenterStartEndDirection(WorldPt(0, 0), WorldPt(10, 0), WorldPt(0, 1));
  ASSERT_TRUE(quarter.FrameOnDrawPad());
  const auto pies = screen.pad.DeviceCallsOf(TRecordingDrawPad::Op::FramePie);
  ASSERT_EQ(pies.size(), 1u);
  EXPECT_EQ(pies[0].rect.left, -10);
  EXPECT_EQ(pies[0].rect.right, 10);
  EXPECT_EQ(pies[0].points[0].h, 10);  // the start, due east
  EXPECT_EQ(pies[0].points[1].v, -10);  // the end, due north (v = -y)
  ArcGeometry invalid;
  EXPECT_FALSE(invalid.FrameOnDrawPad());
}

}  // namespace
