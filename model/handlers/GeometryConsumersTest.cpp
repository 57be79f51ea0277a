#include "model/handlers/GeometryConsumers.h"

#include "model/handlers/HandlerTestSupport.h"

#include <vector>

using namespace handlertest;

namespace {

struct TStopAt2D : T2DSegmentHandlerFunctions {
  void Segment(int16_t& status, const WorldPt& a, const WorldPt& b) override {
    segments.push_back({a.x, b.x});
    if (long(segments.size()) == stopAfter) status = 8;
  }
  std::vector<std::pair<double, double>> segments;
  long stopAfter = -1;
};

}  // namespace

TEST(GeometryConsumers, PolylineDefaultSendsConsecutiveSegments) {
  const WorldPt pts[] = {WorldPt(0, 0), WorldPt(1, 0), WorldPt(2, 0), WorldPt(3, 0)};
  using Segs = std::vector<std::pair<double, double>>;
  struct Case {
    const char* name;
    long count;
    bool closed;
    long stopAfter;
    Segs expected;
    int16_t status;
  };
  const Case cases[] = {
      {"open", 4, false, -1, {{0, 1}, {1, 2}, {2, 3}}, 0},
      {"closed", 4, true, -1, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, 0},
      {"closed pair is one segment", 2, true, -1, {{0, 1}}, 0},
      {"single point", 1, true, -1, {}, 0},
      {"negative count", -4, false, -1, {}, 0},
      {"stops at the consumer's status", 4, true, 2, {{0, 1}, {1, 2}}, 8},
  };
  for (const Case& c : cases) {
    TStopAt2D consumer;
    consumer.stopAfter = c.stopAfter;
    int16_t status = 0;
    consumer.Polyline(status, pts, c.count, c.closed);
    EXPECT_EQ(consumer.segments, c.expected) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
  }
}

TEST(GeometryConsumers, ThreeDimensionalPolylineAndPointArrayStopAtTheStatus) {
  const WorldPt3 pts[] = {WorldPt3(0, 0, 0), WorldPt3(1, 0, 0), WorldPt3(2, 0, 0)};
  TRecorded3DSegs segs;
  int16_t status = 0;
  segs.Polyline(status, pts, 3, true);
  EXPECT_EQ(segs.segments.size(), 3u);

  TRecorded3DPoints points;
  points.stopWith = 2;
  status = 0;
  points.PointArray(status, pts, 3);
  EXPECT_EQ(points.points.size(), 1u);
  EXPECT_EQ(status, 2);
  points.PointArray(status, nullptr, 3);  // no points: nothing happens
  EXPECT_EQ(points.points.size(), 1u);
}

TEST(GeometryConsumers, BoundedConverterAsksWithTheViewExtentOfTheMovedBox) {
  TRecorded2DSegs target;
  TransformMatrix swapXY;  // the view turns x into y and y into x
  swapXY.m[0] = 0;
  swapXY.m[1] = 1;
  swapXY.m[3] = 1;
  swapXY.m[4] = 0;
  TBoundedConvert3DOrthoTo2DSegs convert(target, swapXY);
  const WorldCube box(WorldPt3(2, 1, 5), WorldPt3(0, 0, 0));
  const WorldPt offset(10, 20);
  EXPECT_TRUE(convert.IsBoxVisible(box, &offset));
  ASSERT_EQ(target.asked.size(), 1u);
  // x 10..12 and y 20..21 become y 10..12 and x 20..21.
  EXPECT_TRUE(target.asked[0].IsNearlyEqual(WorldRect(12, 20, 10, 21)));
  target.visible = false;
  EXPECT_FALSE(convert.IsBoxVisible(box, nullptr));
  // An empty box gives no reason to skip anything.
  EXPECT_TRUE(convert.IsBoxVisible(WorldCube(), nullptr));
  EXPECT_EQ(target.asked.size(), 2u);
}
