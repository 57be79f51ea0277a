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

namespace {

// A point source over a vector.
struct TVectorSource : T3DSegmentList {
  std::vector<WorldPt3> points;
  bool closed = false;
  long Count() const override { return long(points.size()); }
  WorldPt3 PointAt(long i) const override { return points[size_t(i)]; }
  bool IsClosed() const override { return closed; }
};

// Records the calls a 3D consumer gets: whole polylines and single segments.
struct TCalls3D : T3DSegmentHandlerFunctions {
  void Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) override {
    segments.push_back({p.x, q.x});
    if (long(segments.size()) == stopAfter) status = 9;
  }
  void Polyline(int16_t& status, const WorldPt3* pts, long count, bool closed) override {
    polylines.push_back({count, closed});
    firstX.push_back(count > 0 ? pts[0].x : 0);
    T3DSegmentHandlerFunctions::Polyline(status, pts, count, closed);
  }
  void PolylineFromSource(int16_t& status, const T3DSegmentList& source) override {
    sourceCount = source.Count();
    sourceClosed = source.IsClosed();
    T3DSegmentHandlerFunctions::PolylineFromSource(status, source);
  }
  std::vector<std::pair<double, double>> segments;
  std::vector<std::pair<long, bool>> polylines;
  std::vector<double> firstX;
  long stopAfter = -1;
  long sourceCount = -1;
  bool sourceClosed = false;
};

std::vector<std::pair<double, double>> XPairs(const TRecorded2DSegs& r) {
  std::vector<std::pair<double, double>> out;
  for (const auto& s : r.segments) out.push_back({s.first.x, s.second.x});
  return out;
}

TransformMatrix Shift(double dx) {
  TransformMatrix m;
  m.m[9] = dx;
  return m;
}

}  // namespace

TEST(GeometryConsumers, ArcSegmentCountByRequestedLevel) {
  TRecorded3DSegs consumer;
  const struct {
    int16_t requested;
    int16_t count;
  } cases[] = {{0, 4}, {7, 4}, {8, 8}, {15, 8}, {16, 16}, {100, 64}, {256, 256}, {511, 256}, {512, 512}, {1000, 512}};
  for (const auto& c : cases) EXPECT_EQ(consumer.ArcSegmentCount(10.0, c.requested), c.count) << c.requested;
}

TEST(GeometryConsumers, PolylineFromSourceStartsWithTheClosingSegment) {
  using Segs = std::vector<std::pair<double, double>>;
  const struct {
    const char* name;
    std::vector<double> xs;
    bool closed;
    long stopAfter;
    Segs expected;
    int16_t status;
  } cases[] = {
      {"open", {0, 1, 2}, false, -1, {{0, 1}, {1, 2}}, 0},
      {"closed", {0, 1, 2}, true, -1, {{2, 0}, {0, 1}, {1, 2}}, 0},
      {"closed pair is one segment", {0, 1}, true, -1, {{0, 1}}, 0},
      {"one point", {0}, true, -1, {}, 0},
      {"stop on the closing segment", {0, 1, 2}, true, 1, {{2, 0}}, 9},
  };
  for (const auto& c : cases) {
    TVectorSource source;
    for (double x : c.xs) source.points.push_back(WorldPt3(x, 0, 0));
    source.closed = c.closed;
    TCalls3D consumer;
    consumer.stopAfter = c.stopAfter;
    int16_t status = 0;
    consumer.PolylineFromSource(status, source);
    EXPECT_EQ(consumer.segments, c.expected) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
  }
}

TEST(GeometryConsumers, OrthographicPolylinesCloseInTheirOwnOrder) {
  const WorldPt3 triangle[] = {WorldPt3(0, 0, 0), WorldPt3(1, 0, 5), WorldPt3(2, 0, 9)};
  const TransformMatrix shift = Shift(10);
  using Segs = std::vector<std::pair<double, double>>;
  {
    TRecorded2DSegs target;
    T2DSegmentHandlerFunctions& plain = target;
    TemplConvert3DOrthoTo2DSegs convert(plain, shift);
    int16_t status = 0;
    convert.Polyline(status, triangle, 3, true);
    EXPECT_EQ(XPairs(target), (Segs{{10, 11}, {11, 12}, {12, 10}}));
  }
  {
    TRecorded2DSegs target;
    TBoundedConvert3DOrthoTo2DSegs convert(target, shift);
    int16_t status = 0;
    convert.Polyline(status, triangle, 3, true);
    EXPECT_EQ(XPairs(target), (Segs{{10, 11}, {11, 12}, {10, 12}}));
  }
  {
    TRecorded2DSegs target;
    target.stopWith = 4;
    TemplConvert3DOrthoTo2DSegs convert(target, shift);
    int16_t status = 0;
    convert.Polyline(status, triangle, 3, true);
    EXPECT_EQ(target.segments.size(), 1u);
    EXPECT_EQ(status, 4);
    convert.Polyline(status = 0, nullptr, 3, true);
    EXPECT_EQ(target.segments.size(), 1u);
  }
}

TEST(GeometryConsumers, BoundedConverterForwardsItsRunningExtent) {
  struct TExtent : TRecorded2DSegs {
    void ResetBounds() override { ++resets; }
    bool ExtendBounds(const WorldPt& p) override {
      added.push_back(p);
      return added.size() < 2;
    }
    int resets = 0;
    std::vector<WorldPt> added;
  } target;
  TBoundedConvert3DOrthoTo2DSegs convert(target, Shift(5));
  convert.ResetBounds();
  EXPECT_TRUE(convert.ExtendBounds(WorldPt3(1, 2, 3)));
  EXPECT_FALSE(convert.ExtendBounds(WorldPt3(0, 0, 0)));
  EXPECT_EQ(target.resets, 1);
  ASSERT_EQ(target.added.size(), 2u);
  EXPECT_EQ(target.added[0].x, 6);
  EXPECT_EQ(target.added[0].y, 2);
}

TEST(GeometryConsumers, ProjectedPolylineSkipsPairsWithNothingVisible) {
  ViewSettingsRecord view;
  view.fProjection = kProjectionPerspective;
  view.fPerspectiveDistance = 100;
  view.fNearZ = 50;
  view.SetViewRect(WorldRect(1000, -1000, -1000, 1000));
  TRecorded2DSegs target;
  TConvert3DProjectedTo2DSegs convert(target, view);
  // The middle point lies behind the near plane: the pairs that reach it are
  // cut there, the last pair is behind the plane altogether.
  const WorldPt3 pts[] = {WorldPt3(0, 0, 0), WorldPt3(10, 0, 0), WorldPt3(20, 0, 80), WorldPt3(30, 0, 90)};
  int16_t status = 0;
  convert.Polyline(status, pts, 4, false);
  ASSERT_EQ(target.segments.size(), 2u);
  EXPECT_EQ(target.segments[0].second.x, 10);
  EXPECT_EQ(status, 0);
}

TEST(GeometryConsumers, TransformedPolylinesGoWholeUpToTheStackBuffer) {
  for (long count : {500L, 501L}) {
    std::vector<WorldPt3> pts;
    for (long i = 0; i < count; ++i) pts.push_back(WorldPt3(double(i), 0, 0));
    TCalls3D target;
    TTransformed3DSegmentHandlerFunctions transformed(target, Shift(1000));
    int16_t status = 0;
    transformed.Polyline(status, pts.data(), count, true);
    if (count == 500) {
      ASSERT_EQ(target.polylines.size(), 1u);
      EXPECT_EQ(target.polylines[0], std::make_pair(500L, true));
      EXPECT_EQ(target.firstX[0], 1000);
    } else {
      EXPECT_TRUE(target.polylines.empty());
    }
    // Either way every segment arrives transformed, the closing one last.
    ASSERT_EQ(target.segments.size(), size_t(count));
    EXPECT_EQ(target.segments.front(), std::make_pair(1000.0, 1001.0));
    EXPECT_EQ(target.segments.back(), std::make_pair(1000.0 + double(count - 1), 1000.0));
  }
}

TEST(GeometryConsumers, TransformedSourceKeepsCountAndClosedFlag) {
  TVectorSource source;
  source.points = {WorldPt3(0, 0, 0), WorldPt3(1, 0, 0), WorldPt3(2, 0, 0)};
  source.closed = true;
  TCalls3D target;
  TTransformed3DSegmentHandlerFunctions transformed(target, Shift(7));
  int16_t status = 0;
  transformed.PolylineFromSource(status, source);
  EXPECT_EQ(target.sourceCount, 3);
  EXPECT_TRUE(target.sourceClosed);
  using Segs = std::vector<std::pair<double, double>>;
  EXPECT_EQ(target.segments, (Segs{{9, 7}, {7, 8}, {8, 9}}));
}

TEST(GeometryConsumers, PointConverterStopsWhenTheTargetTakesAWholeObject) {
  struct TTarget : T2DPointHandlerFunctions {
    void Point(int16_t&, const WorldPt& p) override { points.push_back(p); }
    bool Object(ObjectHandle) override { return done; }
    std::vector<WorldPt> points;
    bool done = false;
  } target;
  TConvert3DTo2DPoints convert(target, Shift(3));
  int16_t status = 0;
  convert.Point(status, WorldPt3(1, 2, 3));
  ASSERT_EQ(target.points.size(), 1u);
  EXPECT_EQ(target.points[0].x, 4);
  int stand = 0;
  auto* object = reinterpret_cast<ObjectHandle>(&stand);
  convert.Object(status, object);
  EXPECT_EQ(status, kConsumerGoOn);
  target.done = true;
  convert.Object(status, object);
  EXPECT_EQ(status, kConsumerRefused);
}
