#include "drawing/objects/ArcPointEmitters.h"
#include "drawing/objects/SegmentationVariants.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/engine/CurrentLayerView.h"
#include "model/support/GeneralPreferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

class TRecordingStream : public TVertexStream {
 public:
  explicit TRecordingStream(TSegmentation* s) : TVertexStream(s) {}
  void Point(const WorldPt& p) override { points.push_back(p); }
  std::vector<WorldPt> points;
};

void ExpectPoint(const WorldPt& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

// The current mapping at a zoom for a test.
struct ZoomScope {
  explicit ZoomScope(double zoom) : saved(gCurrentLayerViewRecord) { gCurrentLayerViewRecord.fValues[0] = zoom; }
  ~ZoomScope() { gCurrentLayerViewRecord = saved; }
  LayerViewRecord saved;
};

TEST(SegmentationVariants, FieldsOfEachVariant) {
  TGeneralPreferences& prefs = GeneralPreferences();
  const int16_t saved2D = prefs.fConversionRes2D, saved3D = prefs.fConversionRes3D;
  prefs.fConversionRes2D = 0;
  prefs.fConversionRes3D = 100;
  const TSegmentation plain;
  const T2DDrawQuickSegmentation quick;
  const TNoSegmentation none;
  const T2DConversion conv2D, conv2D40(40);
  const T3DConversion conv3D, conv3D600(600);
  const TImagingSegmentation imaging(0);
  const struct {
    const char* name;
    const TSegmentation& s;
    int32_t perCurve;
    int16_t level;
    bool context;
  } cases[] = {{"plain", plain, 16, 3, false},        {"quick", quick, 16, 3, false},
               {"none", none, 0, 0, false},           {"2D from unset preferences", conv2D, 16, 3, false},
               {"2D count 40", conv2D40, 40, 4, false}, {"3D from preferences", conv3D, 100, 5, false},
               {"3D count 600", conv3D600, 600, 8, false}, {"imaging", imaging, -1, -1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.s.fSegmentsPerCurve, c.perCurve);
    EXPECT_EQ(c.s.fLevel, c.level);
    EXPECT_EQ(c.s.fMaxLevel, 8);
    EXPECT_EQ(c.s.fContext != nullptr, c.context);
    EXPECT_EQ(c.s.GetMinLevel(), 3);
  }
  prefs.fConversionRes2D = saved2D;
  prefs.fConversionRes3D = saved3D;
}

TEST(SegmentationVariants, LevelForSegmentCountAndArcLengthBound) {
  const struct {
    int32_t count;
    int16_t level;
  } levels[] = {{-5, 1}, {0, 1}, {7, 1}, {8, 2}, {15, 2}, {16, 3}, {31, 3}, {32, 4}, {64, 5},
                {128, 6}, {255, 6}, {256, 7}, {511, 7}, {512, 8}, {100000, 8}};
  for (const auto& c : levels) EXPECT_EQ(LevelForSegmentCount(c.count), c.level) << c.count;
  const struct {
    double sweep, factor;
  } bounds[] = {{0, 0}, {-30, kPi / 2}, {45, kPi / 2}, {90, kPi / 2}, {90.5, kPi},
                {180, kPi}, {200, 1.5 * kPi}, {270, 1.5 * kPi}, {300, 2 * kPi}};
  for (const auto& c : bounds) EXPECT_DOUBLE_EQ(ArcLengthBound(2, c.sweep), 2 * c.factor) << c.sweep;
}

TEST(SegmentationVariants, ImagingLevelFollowsTheScreenSize) {
  ZoomScope zoom(1);  // one pixel per world unit
  TImagingContext context;
  const struct {
    double length;
    int16_t level;
  } cases[] = {{0, 3}, {20, 3}, {21, 3}, {160, 3}, {170, 4}, {340, 5}, {5000, 8}, {40000, 8}, {-1e9, 8}};
  for (const auto& c : cases) EXPECT_EQ(context.LevelForLength(c.length, 3, 8), c.level) << c.length;
  // A lower threshold adds levels sooner; the segmentation puts it back.
  {
    TImagingSegmentation s(0);
    gSegmentPixelThreshold = 5;
    EXPECT_EQ(s.LevelForLength(170), 5);
  }
  EXPECT_EQ(gSegmentPixelThreshold, 20);
}

TEST(SegmentationVariants, PieceCountsByStreamSegmentation) {
  ZoomScope zoom(1);
  ArcGeometry g;
  ASSERT_TRUE(g.SetByCenterRadiusAngles(WorldPt(0, 0), 100, 0, kPi / 2));  // a quarter: length bound 50 pi
  const TArcCurve arc(g);
  const TSegment segment(WorldPt(0, 0), WorldPt(30, 40));  // perimeter of its box 140
  TSegmentation plain;
  TImagingSegmentation imaging(0);
  TRecordingStream plainStream(&plain), imagingStream(&imaging);
  EXPECT_EQ(SegmentCountForArc(plainStream, arc), 16);
  EXPECT_EQ(SegmentCountForArc(imagingStream, arc), 2 << 3);  // 157 pixels: level 3
  EXPECT_EQ(SegmentCountForCurve(plainStream, nullptr), 16);
  EXPECT_EQ(SegmentCountForCurve(plainStream, &segment), 16);
  EXPECT_EQ(SegmentCountForCurve(imagingStream, &segment), 2 << 3);
  plain.fSegmentsPerCurve = 70000;
  EXPECT_EQ(SegmentCountForCurve(plainStream, nullptr), 32767);
  EXPECT_EQ(StreamLevelForLength(imagingStream, 5000), 8);
}

TEST(ArcPointEmitters, CircleArcsByLevelSweepAndEnds) {
  const double h = std::sqrt(0.5) * 5;
  TSegmentation plain;    // level 3
  TNoSegmentation none;   // level 0: one interior point
  const struct {
    const char* name;
    TSegmentation* s;
    double start, sweep;
    int16_t level, closeKind;
    bool includeEnds;
    size_t count;
    std::vector<std::pair<size_t, WorldPt>> at;
  } cases[] = {
      {"whole turn: the start point although the ends are left out", &plain, 0, 360, 3, 1, false, 8,
       {{0, WorldPt(10, 25)}, {2, WorldPt(15, 20)}, {4, WorldPt(10, 15)}, {7, WorldPt(10 - h, 20 + h)}}},
      {"whole turn with ends: no centre", &plain, 0, 360, 3, 1, true, 9, {{8, WorldPt(10, 25)}}},
      {"levels below 3 take the segmentation's", &plain, 0, 360, 2, 0, false, 8, {}},
      {"a given level of 3 or more stands", &plain, 0, 360, 4, 0, false, 16, {}},
      {"level 0: the mid angle alone; a pie ends at the centre", &none, 0, 90, 1, 1, true, 4,
       {{0, WorldPt(10, 25)}, {1, WorldPt(10 + h, 20 + h)}, {2, WorldPt(15, 20)}, {3, WorldPt(10, 20)}}},
      {"a negative sweep runs back from the start", &none, 90, -90, 0, 0, true, 3,
       {{0, WorldPt(15, 20)}, {1, WorldPt(10 + h, 20 + h)}, {2, WorldPt(10, 25)}}},
      {"no sweep, no points", &plain, 30, 0, 3, 1, true, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingStream stream(c.s);
    SegmentCircleArc(WorldPt(10, 20), 5, c.start, c.sweep, c.closeKind, stream, c.level, c.includeEnds, false);
    ASSERT_EQ(stream.points.size(), c.count);
    for (const auto& [i, p] : c.at) ExpectPoint(stream.points[i], p.x, p.y);
  }
}

TEST(ArcPointEmitters, OvalsParallelogramsAndArcCurves) {
  TNoSegmentation none;
  TRecordingStream oval(&none);
  SegmentRectOvalArc(WorldRect(10, 0, 0, 20), 0, 90, 0, oval, 0, true, false);
  ASSERT_EQ(oval.points.size(), 3u);
  ExpectPoint(oval.points[0], 10, 10);
  ExpectPoint(oval.points[2], 20, 5);

  TRecordingStream empty(&none);
  SegmentRectOvalArc(WorldRect(0, 5, 10, 1), 0, 90, 1, empty, 0, true, false);
  ASSERT_EQ(empty.points.size(), 4u);
  for (const WorldPt& p : empty.points) ExpectPoint(p, 0, 0);

  // The unit square as B (1, 1), C (0, 0), A (0, 1): the sine axis runs up
  // from C to A, the cosine axis right from A to B.
  TRecordingStream square(&none);
  const WorldPt corners[3] = {WorldPt(1, 1), WorldPt(0, 0), WorldPt(0, 1)};
  SegmentParallelogramArc(corners, 0, 180, 0, square, 0, true, false);
  ASSERT_EQ(square.points.size(), 3u);
  ExpectPoint(square.points[0], 1, 0.5);
  ExpectPoint(square.points[1], 0.5, 1);
  ExpectPoint(square.points[2], 0, 0.5);

  // An arc curve from its clockwise start (its end point) back to its start.
  ArcGeometry g;
  ASSERT_TRUE(g.SetByCenterRadiusAngles(WorldPt(0, 0), 2, 0, kPi / 2));
  TRecordingStream arc(&none);
  SegmentArcCurve(TArcCurve(g), 0, arc, 0, true, false);
  ASSERT_EQ(arc.points.size(), 3u);
  ExpectPoint(arc.points[0], 0, 2);
  ExpectPoint(arc.points[1], std::sqrt(2.0), std::sqrt(2.0));
  ExpectPoint(arc.points[2], 2, 0);
}

TEST(ArcPointEmitters, UniformArcsCountFromThePiecesPerCurve) {
  ArcGeometry g;
  ASSERT_TRUE(g.SetByCenterRadiusAngles(WorldPt(0, 0), 1, 0, kPi / 2));
  const TArcCurve arc(g);
  const struct {
    int32_t pieces;
    std::vector<WorldPt> points;
  } cases[] = {{0, {WorldPt(1, 0), WorldPt(0, 1)}},
               {1, {WorldPt(1, 0), WorldPt(0, 1)}},
               {2, {WorldPt(1, 0), WorldPt(std::sqrt(0.5), std::sqrt(0.5)), WorldPt(0, 1)}}};
  for (const auto& c : cases) {
    TSegmentation s;
    s.fSegmentsPerCurve = c.pieces;
    TRecordingStream stream(&s);
    SegmentArcUniform(arc, stream);
    ASSERT_EQ(stream.points.size(), c.points.size()) << c.pieces;
    for (size_t i = 0; i < c.points.size(); ++i) ExpectPoint(stream.points[i], c.points[i].x, c.points[i].y);
  }
}

}  // namespace

namespace {

TEST(ArcPointEmitters, DirectOutputSendsTheCoarserMiddlesToThePad) {
  TRecordingScreen screen;
  TDrawPad* saved = gDrawPad;
  gDrawPad = &screen.pad;
  TSegmentation s;
  TRecordingStream stream(&s);
  SegmentCircleArc(WorldPt(0, 0), 10, 0, 360, 0, stream, 3, false, true);
  gDrawPad = saved;
  // Level 3: the middle and the two quarter middles go to the pad, the four
  // finest points and the start to the stream.
  const auto lines = screen.pad.CallsOf(TRecordingDrawPad::Op::LineTo);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].points[0], (Point16{10, 0}));  // 180 degrees: the bottom, v = -y = 10
  EXPECT_EQ(stream.points.size(), 5u);
}

}  // namespace

namespace {

TEST(SegmentationVariants, BezierRecursionLevelFollowsTheControlPolygon) {
  ZoomScope zoom(1);
  const TDrwObjectByQDPolyImagingSegmentation s(0);
  const struct {
    WorldPt p0, p1, p2;
    int16_t level;
  } cases[] = {{WorldPt(5, 5), WorldPt(5, 5), WorldPt(5, 5), 1},          // no spread
               {WorldPt(0, 0), WorldPt(10, 0), WorldPt(20, 0), 1},        // 20 pixels: at the threshold
               {WorldPt(0, 0), WorldPt(50, 0), WorldPt(100, 0), 4},       // 100 halved to 50, 25, 12
               {WorldPt(0, 0), WorldPt(40000, 0), WorldPt(0, 0), 8}};     // saturated: the highest level
  for (const auto& c : cases) EXPECT_EQ(s.GetBezierRecursionLevel(c.p0, c.p1, c.p2), c.level);
}

}  // namespace
