#include "drawing/curves/ArcGeometry.h"
#include "drawing/curves/ArcObject.h"

#include "model/objects/ArcPolyline.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/Walkers.h"

#include <gtest/gtest.h>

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

}  // namespace
