#include "model/drawing/PolygonFilling.h"

#include "drawing/engine/ViewMetrics.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "drawing/engine/RenderState.h"
#include "drawing/engine/ViewMetrics.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "host/toolbox/MemoryManager.h"
#include "model/attributes/AttributeServices.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/filing/read/AllGet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

using Op = TRecordingDrawPad::Op;

// Polygons from (h, v) pairs, the way shapes are usually written down.
std::vector<Point16> HV(std::initializer_list<std::pair<int, int>> hv) {
  std::vector<Point16> v;
  for (auto [h, vv] : hv) v.push_back(Point16{int16_t(vv), int16_t(h)});
  return v;
}

// A filler that asks for splits of polygons wider than a limit and records
// what it fills.
class TestFiller : public KVPolyFill {
 public:
  explicit TestFiller(int maxWidth) : KVPolyFill(nullptr), maxWidth_(maxWidth) {}
  void FillPoly(PolyHandle poly) override {
    std::vector<Point16> pts;
    for (int i = 0; i < PolyPointCount(poly); ++i) {
      Point16 p;
      PolyPoint(poly, i, &p);
      pts.push_back(p);
    }
    filled.push_back(pts);
  }
  bool NeedToSplitPoly(PolyHandle poly) override {
    Rect16 r;
    return PolyBounds(poly, &r) && r.right - r.left > maxWidth_;
  }
  void FillPoly(const TKVPoly& poly) override {
    filled.push_back(poly.points);
    ++kvFills;
  }
  bool NeedToSplitPoly(const TKVPoly& poly) override {
    Rect16 r = poly.Bounds();
    return r.right - r.left > maxWidth_;
  }
  std::vector<std::vector<Point16>> filled;
  int kvFills = 0;

 private:
  int maxWidth_;
};

class PolygonFillingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDrawing_ = gCurrentDrawing;
    gCurrentDrawing = &doc;
    doc.fScreenPixelsPerInch = 1;
    doc.fZoom = 1;
    gCurrentUnits.fUnitFactor = 1;
    gRedrawContext = &ctx;
  }
  void TearDown() override {
    for (PolyHandle p : polys_) DisposeHandle(p);
    gRedrawContext = nullptr;
    gCurrentDrawing = savedDrawing_;
    gCurrentUnits = TDocumentUnitsRecord{};
    if (gCurrentDashStyles) DisposeHandle(gCurrentDashStyles);
    gCurrentDashStyles = nullptr;
    gCurrentPolyFiller = nullptr;
    gOutputResolution = 72;
    gOutputScale = 1;
    gViewportBeingRendered = nullptr;
    AttributeHooks() = TAttributeHooks{};
  }
  PolyHandle Poly(const std::vector<Point16>& pts) {
    PolyHandle p = NewPolyFromPoints(pts.data(), int(pts.size()));
    polys_.push_back(p);
    return p;
  }
  // A dash table whose first style has the given cumulative positions.
  void DashTable(std::vector<double> positions, bool followsWeight = false) {
    TDashRecord r;
    r.count = int(positions.size()) - 1;
    r.followsWeight = followsWeight;
    std::copy(positions.begin(), positions.end(), r.positions.begin());
    gCurrentDashStyles = NewDashTable(&r, 1);
  }

  TDrawingRecord doc;
  TRecordingDrawPad pad;
  TRedrawContext ctx{&pad};

 private:
  TDrawingRecord* savedDrawing_ = nullptr;
  std::vector<PolyHandle> polys_;
};

TEST_F(PolygonFillingTest, NarrowPolygonsAreFilledWholeAndWiderOnesHalvedAtTheMiddle) {
  struct Case {
    const char* name;
    int width;
    std::vector<std::vector<Point16>> fills;
  };
  const Case cases[] = {
      {"3 wide: whole", 3, {HV({{0, 0}, {3, 0}, {3, 10}, {0, 10}})}},
      {"4 wide: halved at left + 2",
       4,
       {HV({{0, 0}, {2, 0}, {2, 10}, {0, 10}}), HV({{2, 0}, {4, 0}, {4, 10}, {2, 10}})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFiller filler(0);  // asks to split everything
    FillQDPolyWith(Poly(HV({{0, 0}, {c.width, 0}, {c.width, 10}, {0, 10}})), &filler);
    EXPECT_EQ(filler.filled, c.fills);
    EXPECT_EQ(gCurrentPolyFiller, nullptr) << "the previous filler is back";
    EXPECT_EQ(pad.livePolys, 0) << "every recorded half is killed";
  }
}

TEST_F(PolygonFillingTest, HalfWithTwoPiecesTouchingTheCutIsFilledAsTwoPolygons) {
  // A U lying on its side, open to the right; the cut at h = 5 passes through
  // both arms, so the right half is two separate pieces.
  PolyHandle u = Poly(HV({{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 7}, {10, 7}, {10, 10}, {0, 10}}));
  TestFiller filler(5);
  FillQDPolyWith(u, &filler);
  ASSERT_EQ(filler.filled.size(), 3u);
  EXPECT_EQ(filler.filled[1], HV({{5, 7}, {10, 7}, {10, 10}, {5, 10}}));
  EXPECT_EQ(filler.filled[2], HV({{5, 0}, {10, 0}, {10, 3}, {5, 3}}));
  EXPECT_EQ(pad.livePolys, 0);
}

TEST_F(PolygonFillingTest, FillerThatNeverStopsAskingStillEnds) {
  TestFiller filler(-1);  // even a 0-wide polygon "needs" a split
  FillQDPolyWith(Poly(HV({{0, 0}, {3000, 0}, {3000, 5}, {0, 5}})), &filler);
  EXPECT_FALSE(filler.filled.empty());
  EXPECT_EQ(pad.livePolys, 0);
}

TEST_F(PolygonFillingTest, CutRunsAndThePairTest) {
  std::vector<TCutRun> runs = FindCutRuns(HV({{5, 7}, {10, 7}, {10, 10}, {5, 10}, {5, 0}, {10, 0}, {10, 3}, {5, 3}}), 5);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].low, 0);
  EXPECT_EQ(runs[0].high, 10);
  EXPECT_EQ(runs[1].low, 3);
  EXPECT_EQ(runs[1].high, 7);

  struct Case {
    const char* name;
    std::vector<TCutRun> runs;
    int i, j;
    bool allowed;
  };
  const Case cases[] = {
      {"i inside j", {{0, 1, 3, 7}, {2, 3, 0, 10}}, 0, 1, true},
      {"j inside i", {{0, 1, 3, 7}, {2, 3, 0, 10}}, 1, 0, false},
      {"sharing an end", {{0, 1, 0, 7}, {2, 3, 0, 10}}, 0, 1, false},
      {"a third run holds the start of j", {{0, 1, 3, 7}, {2, 3, 0, 10}, {4, 5, -2, 1}}, 0, 1, false},
      {"a third run elsewhere", {{0, 1, 3, 7}, {2, 3, 0, 10}, {4, 5, 20, 30}}, 0, 1, true},
      {"index out of range", {{0, 1, 3, 7}, {2, 3, 0, 10}}, 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CutPairAllowedInVector(c.runs, c.i, c.j), c.allowed);
  }
}

TEST_F(PolygonFillingTest, DashLengths) {
  struct Case {
    const char* name;
    std::vector<double> positions;
    bool followsWeight;
    bool followsZoom;
    int16_t weight;
    bool fixedScale;
    bool ownDashes;
    bool noDrawing;
    double zoom;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {"plain", {0, 10, 15}, false, false, 14, false, false, false, 1, {10, 5}},
      {"follows zoom", {0, 10, 15}, false, true, 14, false, false, false, 3, {30, 15}},
      {"zoom ignored without the flag", {0, 10, 15}, false, false, 14, false, false, false, 3, {10, 5}},
      {"weight 28 doubles weight-following dashes", {0, 10, 15}, true, false, 28, false, false, false, 1, {20, 10}},
      {"weight 14 or less leaves them", {0, 10, 15}, true, false, 7, false, false, false, 1, {10, 5}},
      {"a length of 0 becomes 1", {0, 0.2, 10}, false, false, 14, false, false, false, 1, {1, 10}},
      {"half rounds away from zero", {0, 2.5, 4}, false, false, 14, false, false, false, 1, {3, 2}},
      {"fixed scale: device resolution and output scale", {0, 10, 15}, false, true, 14, true, false, false, 3,
       {6000, 3000}},
      {"own dashes: screen resolution, scale 1", {0, 10, 15}, true, true, 28, false, true, false, 3, {10, 5}},
      {"no drawing: device resolution", {0, 10, 15}, false, false, 14, false, false, true, 1, {3000, 1500}},
      {"huge lengths are limited", {0, 1e300, 2e300}, false, false, 14, false, false, false, 1,
       {2147483647, 2147483647}},
  };
  gOutputResolution = 300;
  gOutputScale = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDashRecord r;
    r.count = int(c.positions.size()) - 1;
    r.followsWeight = c.followsWeight;
    std::copy(c.positions.begin(), c.positions.end(), r.positions.begin());
    doc.fZoom = c.zoom;
    ctx.SetMode(kRedrawModeOwnDashes, c.ownDashes);
    ctx.SetMode(kRedrawModeOwnDashes2, c.ownDashes);
    gCurrentDrawing = c.noDrawing ? nullptr : &doc;
    std::vector<int32_t> out(size_t(r.count), -7);
    DashLengths(r, c.followsZoom, c.weight, out.data(), r.count, c.fixedScale);
    EXPECT_EQ(out, c.expected);
  }
  gCurrentDrawing = &doc;
}

TEST_F(PolygonFillingTest, ViewportLineScaleAppliesToDashes) {
  AttributeHooks().getViewportLineWeightScale = [](ObjectHandle) { return 0.5; };
  gViewportBeingRendered = reinterpret_cast<Handle>(&doc);  // any non-null viewport
  TDashRecord r;
  r.count = 1;
  r.positions = {0, 10};
  int32_t out = 0;
  DashLengths(r, false, 14, &out, 1, false);
  EXPECT_EQ(out, 5);
}

TEST_F(PolygonFillingTest, DashedPolygonsOfMoreThanTwentyPointsAreFramedAsOneGroup) {
  DashTable({0, 4, 6});
  struct Case {
    int points;
    bool grouped;
    size_t segments;
  };
  const Case cases[] = {{1, false, 0}, {2, false, 1}, {20, false, 19}, {21, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    pad.calls.clear();
    std::vector<Point16> pts;
    for (int i = 0; i < c.points; ++i) pts.push_back(Point16{int16_t(i % 2 * 10), int16_t(i * 10)});
    FrameDashedQDPoly(Poly(pts), uint16_t(uint8_t(-1)), 0);
    EXPECT_EQ(pad.CallsOf(Op::BeginGroup).size(), c.grouped ? 1u : 0u);
    EXPECT_EQ(pad.CallsOf(Op::FrameDashedPoly).size(), c.grouped ? 1u : 0u);
    EXPECT_EQ(pad.CallsOf(Op::DrawDashedLine).size(), c.segments);
  }
}

TEST_F(PolygonFillingTest, DashedFramesNeedATableAndAStyleItHolds) {
  PolyHandle poly = Poly(HV({{0, 0}, {10, 0}, {10, 10}}));
  FrameDashedQDPoly(poly, uint16_t(uint8_t(-1)), 0);
  EXPECT_TRUE(pad.calls.empty()) << "no dash table";
  DashTable({0, 4, 6});
  FrameDashedQDPoly(poly, uint16_t(uint8_t(-2)), 0);
  DrawDashedLine(&pad, Point16{0, 0}, Point16{0, 10}, -2, 14, true, 0, false);
  FrameDashedRect(Rect16{0, 0, 10, 10}, -2, 14, 0);
  EXPECT_TRUE(pad.calls.empty()) << "style beyond the table";
  DrawDashedLine(&pad, Point16{3, 3}, Point16{3, 3}, -1, 14, true, 0, false);
  EXPECT_TRUE(pad.calls.empty()) << "zero-length segment";
  DrawDashedLine(&pad, Point16{3, 3}, Point16{3, 13}, -1, 14, true, 0, false);
  EXPECT_EQ(pad.CallsOf(Op::DrawDashedLine).size(), 1u);
}

TEST_F(PolygonFillingTest, DashPhaseRunsOnAlongTheOutline) {
  DashTable({0, 4, 6});
  PolyHandle poly = Poly(HV({{0, 0}, {10, 0}, {10, 7}, {0, 7}, {0, 0}}));
  FrameDashedPolyRuns(poly, {{0, 2}, {2, 4}, {3, 9000}, {4, 2}}, uint16_t(uint8_t(-1)) | (14 << 8), 0);
  std::vector<int32_t> phases;
  for (const auto& c : pad.CallsOf(Op::DrawDashedLine)) phases.push_back(c.values[2]);
  EXPECT_EQ(phases, (std::vector<int32_t>{0, 10, 17, 27})) << "bad runs are passed over";
}

TEST_F(PolygonFillingTest, DashedLineUsesTheContextsPhaseWhenItKeepsOne) {
  DashTable({0, 4, 6});
  ctx.keepsDashPhase = true;
  ctx.dashPhase = 3;
  DrawDashedLine(&pad, Point16{0, 0}, Point16{0, 10}, -1, 14, true, 0, false);
  DrawDashedLine(&pad, Point16{0, 10}, Point16{0, 15}, -1, 14, true, 0, false);
  auto calls = pad.CallsOf(Op::DrawDashedLine);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].values[2], 3);
  EXPECT_EQ(calls[1].values[2], 13);
  EXPECT_EQ(ctx.dashPhase, 18);
}

// In render mode 7 a dashed segment is drawn through its imaging polygon when
// one can be built; otherwise, and in other modes, as the plain segment.
TEST_F(PolygonFillingTest, DashedLineInRenderMode7FramesTheImagingPolygon) {
  DashTable({0, 4, 6});
  static std::vector<Point16> gPolygon;
  static int gAsked;
  gAsked = 0;
  auto build = [](Point16, Point16, int, int16_t, std::vector<Point16>* out) {
    ++gAsked;
    if (gPolygon.empty()) return false;
    *out = gPolygon;
    return true;
  };
  const ViewSettingsRecord savedView = gCurrentViewSettings;
  PolygonFillingHooks().getDashedSegmentPolygon = build;
  struct Restore {
    ViewSettingsRecord view;
    ~Restore() {
      gCurrentViewSettings = view;
      PolygonFillingHooks() = TPolygonFillingHooks{};
    }
  } restore{savedView};

  gPolygon = HV({{0, 0}, {10, 0}, {10, 3}, {0, 3}, {0, 0}});
  gCurrentViewSettings.fRenderMode = 0;
  DrawDashedLine(&pad, Point16{0, 0}, Point16{0, 10}, -1, 14, true, 0, false);
  EXPECT_EQ(gAsked, 0) << "other render modes draw the segment itself";
  EXPECT_EQ(pad.CallsOf(Op::DrawDashedLine).size(), 1u);

  pad.calls.clear();
  gCurrentViewSettings.fRenderMode = kRenderModeImagingPolygons;
  DrawDashedLine(&pad, Point16{0, 0}, Point16{0, 10}, -1, 14, true, 0, false);
  auto calls = pad.CallsOf(Op::DrawDashedLine);
  ASSERT_EQ(calls.size(), 4u) << "one dashed line per side of the polygon";
  std::vector<int32_t> phases;
  for (const auto& c : calls) phases.push_back(c.values[2]);
  EXPECT_EQ(phases, (std::vector<int32_t>{0, 10, 13, 23})) << "the phase runs on along the polygon";
  EXPECT_EQ(calls[1].points[0], (Point16{0, 10}));

  pad.calls.clear();
  DrawDashedLine(&pad, Point16{3, 3}, Point16{3, 3}, -1, 14, true, 0, false);
  EXPECT_TRUE(pad.calls.empty()) << "a zero-length segment draws nothing in any mode";

  gPolygon.clear();
  DrawDashedLine(&pad, Point16{0, 0}, Point16{0, 10}, -1, 14, true, 0, false);
  calls = pad.CallsOf(Op::DrawDashedLine);
  ASSERT_EQ(calls.size(), 1u) << "no imaging polygon: the segment itself";
  EXPECT_EQ(calls[0].points[1], (Point16{0, 10}));

  pad.calls.clear();
  for (int i = 0; i <= 21; ++i) gPolygon.push_back(Point16{int16_t(i % 2), int16_t(i)});
  DrawDashedLine(&pad, Point16{0, 0}, Point16{0, 10}, -1, 14, true, 0, false);
  EXPECT_EQ(pad.Ops(), (std::vector<Op>{Op::BeginGroup, Op::FrameDashedPoly, Op::EndGroup}))
      << "a polygon of more than 20 points is framed as one group";
}

TEST_F(PolygonFillingTest, DashedRectangles) {
  DashTable({0, 4, 6});
  struct Case {
    const char* name;
    Rect16 r;
    int style;
    bool canGroup;
    bool ownDashes;
    int ownEntries;
    std::vector<Op> ops;
  };
  const Case cases[] = {
      {"empty", {0, 0, 0, 10}, -1, true, false, 0, {}},
      {"solid", {0, 0, 5, 10}, 2, true, false, 0, {Op::FrameRect}},
      {"dashed", {0, 0, 5, 10}, -1, true, false, 0, {Op::BeginGroup, Op::FrameDashedRect, Op::EndGroup}},
      {"dashed without grouping", {0, 0, 5, 10}, -1, false, false, 0, {Op::FrameRect}},
      {"context dashes", {0, 0, 5, 10}, 2, true, true, 2, {Op::BeginGroup, Op::FrameDashedRect, Op::EndGroup}},
      {"context dashes without entries", {0, 0, 5, 10}, 2, true, true, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pad.calls.clear();
    ctx.canGroup = c.canGroup;
    ctx.SetMode(kRedrawModeOwnDashes, c.ownDashes);
    ctx.SetMode(kRedrawModeOwnDashes2, c.ownDashes);
    ctx.ownDashRecord = TDashRecord{};
    ctx.ownDashRecord.count = c.ownEntries;
    ctx.ownDashRecord.positions = {0, 1, 2};
    FrameDashedRect(c.r, c.style, 14, 0x1234);
    EXPECT_EQ(pad.Ops(), c.ops);
  }
}

TEST_F(PolygonFillingTest, ContextDashesClearTheLowByteOfTheFrameOptionWhenAsked) {
  DashTable({0, 4, 6});
  ctx.SetMode(kRedrawModeOwnDashes, true);
  ctx.SetMode(kRedrawModeOwnDashes2, true);
  ctx.ownDashRecord.count = 1;
  ctx.ownDashRecord.positions = {0, 5};
  ctx.ownDashesClearOption = true;
  FrameDashedRect(Rect16{0, 0, 5, 5}, 2, 14, 0x1234);
  auto calls = pad.CallsOf(Op::FrameDashedRect);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].values.back(), 0x1200);
}

TEST_F(PolygonFillingTest, FillAndFrame) {
  DashTable({0, 4, 6});
  struct Case {
    const char* name;
    int8_t style;
    int16_t fill;
    bool layerNormal;
    bool canGroup;
    std::vector<Op> ops;
  };
  const Case cases[] = {
      {"solid, filled", 2, 1, true, true, {Op::PaintPoly, Op::PenSize, Op::SetFrameAttributes, Op::FramePoly}},
      {"no line", 0, 1, true, true, {Op::PaintPoly, Op::PenSize}},
      {"fill value 0 does not fill", 2, 0, true, true, {Op::PenSize, Op::SetFrameAttributes, Op::FramePoly}},
      {"dashed, grouped",
       -1,
       1,
       true,
       true,
       {Op::BeginGroup, Op::PaintPoly, Op::PenSize, Op::SetFrameAttributes, Op::DrawDashedLine, Op::DrawDashedLine,
        Op::EndGroup}},
      {"dashed, no grouping: solid frame",
       -1,
       0,
       true,
       false,
       {Op::PenSize, Op::SetFrameAttributes, Op::FramePoly}},
      {"grayed layer: frame only", -1, 1, false, true, {Op::PenSize, Op::FramePoly}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pad.calls.clear();
    ctx.canGroup = c.canGroup;
    doc.fAttributes.drawAttributes = c.layerNormal ? 1 : 0;
    PolyHandle poly = Poly(HV({{0, 0}, {10, 0}, {10, 10}}));
    // Weight 3 is 3 pixels wide at this zoom.
    LineWeightPixelTable[3] = 3;
    FillAndFrameQDPoly(poly, uint16_t(uint8_t(c.style) | (3 << 8)), c.fill, 7);
    ResetLineWeightPixelTable();
    EXPECT_EQ(pad.Ops(), c.ops);
    auto pen = pad.CallsOf(Op::PenSize);
    ASSERT_EQ(pen.size(), 1u);
    EXPECT_EQ(pen[0].values, (std::vector<int32_t>{3, 3}));
  }
}

// Printing splits polygon handles of the split limit's size or more; the
// screen never does.
TEST_F(PolygonFillingTest, LargePolygonsAreFramedInPieces) {
  PolyHandle poly = Poly(HV({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  const int16_t savedLimit = gPolySplitLimit;
  const struct {
    int32_t kind;
    int16_t limit;
    Op op;
  } cases[] = {{kOutputPrinting, 4, Op::FrameLargePoly},
               {kOutputPostScriptPrinting, 4, Op::FrameLargePoly},
               {kOutputPrinting, 5, Op::FramePoly},
               {kOutputScreen, 4, Op::FramePoly}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ctx.SetContext(c.kind, false);
    gPolySplitLimit = c.limit;
    pad.calls.clear();
    FrameQDPolyMaybeSplit(poly);
    ASSERT_EQ(pad.Ops(), (std::vector<Op>{c.op}));
    if (c.op == Op::FrameLargePoly) {
      EXPECT_EQ(pad.calls[0].values, (std::vector<int32_t>{0, 3}));
    }
  }
  gPolySplitLimit = savedLimit;
}

TEST_F(PolygonFillingTest, RunsOfPolygonsAndPaths) {
  PolyHandle poly = Poly(HV({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  TPadPath path;
  for (const Point16& p : HV({{0, 0}, {10, 0}, {10, 10}, {0, 10}})) path.elements.push_back({p, false});
  std::vector<TPolyRun> runs = {{0, 1}, {2, 3}, {3, 4}, {2, 1}};
  struct Case {
    const char* name;
    bool padPaths;
    bool withPath;
    bool withRuns;
    bool wholePathsMode;
    std::vector<Op> ops;
  };
  const Case cases[] = {
      {"path, no runs", true, true, false, false, {Op::FramePath}},
      {"path, runs", true, true, true, false, {Op::MoveTo, Op::LineTo, Op::MoveTo, Op::LineTo}},
      {"path, runs, whole-path mode", true, true, true, true, {Op::FramePath}},
      {"pad without paths: polygon runs", false, true, true, false, {Op::FrameLargePoly, Op::FrameLargePoly}},
      {"polygon, no runs", false, false, false, false, {Op::FramePoly}},
      {"polygon, runs, whole-path mode", false, false, true, true, {Op::FramePoly}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pad.calls.clear();
    pad.takesPaths = c.padPaths;
    ctx.SetMode(kRedrawModeWholePaths, c.wholePathsMode);
    FrameQDPolyRuns(poly, nullptr, c.withPath ? &path : nullptr, c.withRuns ? &runs : nullptr);
    EXPECT_EQ(pad.Ops(), c.ops);
  }
  // Groups: the first, then the list from its last entry to its first.
  pad.calls.clear();
  pad.takesPaths = false;
  ctx.SetMode(kRedrawModeWholePaths, false);
  PolyHandle a = Poly(HV({{1, 1}, {2, 2}}));
  PolyHandle b = Poly(HV({{3, 3}, {4, 4}}));
  FrameQDPolyRunGroups({poly, nullptr, nullptr, nullptr}, {{a, nullptr, nullptr, nullptr}, {b, nullptr, nullptr, nullptr}});
  auto frames = pad.CallsOf(Op::FramePoly);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1].points[0].h, 3);
  EXPECT_EQ(frames[2].points[0].h, 1);
}

TEST_F(PolygonFillingTest, NothingIsDrawnWithoutAContext) {
  gRedrawContext = nullptr;
  PolyHandle poly = Poly(HV({{0, 0}, {10, 0}, {10, 10}}));
  FillAndFrameQDPoly(poly, 2, 1, 0);
  FrameQDPolyMaybeSplit(poly);
  FrameDashedRect(Rect16{0, 0, 5, 5}, -1, 14, 0);
  EXPECT_TRUE(pad.calls.empty());
}

TEST(StripIntervals, AddingMergesOverlapsAndKeepsOrder) {
  struct Case {
    const char* name;
    std::vector<TStripInterval> list;
    TStripInterval add;
    std::vector<TStripInterval> expected;
    bool result;
  };
  const Case cases[] = {
      {"into empty", {}, {3, 5}, {{3, 5}}, true},
      {"before", {{10, 20}}, {1, 4}, {{1, 4}, {10, 20}}, true},
      {"between", {{1, 2}, {10, 20}}, {5, 6}, {{1, 2}, {5, 6}, {10, 20}}, true},
      {"overlapping one", {{1, 2}, {10, 20}}, {15, 25}, {{1, 2}, {10, 25}}, true},
      {"touching counts as overlap", {{1, 2}, {10, 20}}, {20, 22}, {{1, 2}, {10, 22}}, true},
      {"bridging two", {{1, 4}, {10, 20}}, {3, 12}, {{1, 20}}, true},
      {"inverted interval", {{1, 2}}, {9, 3}, {{1, 2}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TStripInterval> list = c.list;
    EXPECT_EQ(AddStripInterval(list, c.add), c.result);
    EXPECT_EQ(list, c.expected);
  }
}

TEST_F(PolygonFillingTest, VertexBudget) {
  struct Case {
    bool kept;
    long budget;
    int n;
    long expected;
  };
  const Case cases[] = {
      {true, 100, 30, 70}, {true, 100, 100, 0}, {true, 100, 101, 100}, {true, 5000, 1501, 5000},
      {true, 100, 0, 100}, {true, -1, 5, -1},   {false, 100, 30, 100},
  };
  for (const Case& c : cases) {
    ctx.keepsVertexBudget = c.kept;
    ctx.vertexBudget = c.budget;
    SpendVertexBudget(c.n);
    EXPECT_EQ(ctx.vertexBudget, c.expected) << c.budget << " - " << c.n;
  }
}

TEST_F(PolygonFillingTest, InvalidatingNeedsAnOpenWindow) {
  int16_t savedIndex = gCurrentDocWindowIndex, savedCount = gOpenDocWindowCount;
  ClearInvalidDrawingArea();
  gCurrentDocWindowIndex = 2;
  gOpenDocWindowCount = 1;
  InvalidateRectInCurrentWindow(Rect16{0, 0, 5, 5});
  EXPECT_EQ(gInvalidDrawingAreaCalls, 0);
  gCurrentDocWindowIndex = 1;
  InvalidateRectInCurrentWindow(Rect16{0, 0, 5, 5});
  EXPECT_EQ(gInvalidDrawingArea, (Rect16{0, 0, 5, 5}));
  ClearInvalidDrawingArea();
  gCurrentDocWindowIndex = savedIndex;
  gOpenDocWindowCount = savedCount;
}

TEST(VertexArrays, ViewsOverNodeVertexArraysAreSizeChecked) {
  struct Case {
    const char* name;
    int type;
    long size;
    int16_t count;
    bool in2D, in3D;
    bool expectView;
    uint32_t elementSize;
  };
  const Case cases[] = {
      {"polygon", kPolyNode, 92 + 3 * 16, 3, true, false, true, 16},
      {"freehand", kFreehandNode, 92 + 2 * 16, 2, true, false, true, 16},
      {"polyline", kPolylineNode, 92 + 2 * 36, 2, true, false, true, 36},
      {"3D polygon", kPoly3DNode, 148 + 2 * 24, 2, false, true, true, 24},
      {"polygon without the 2D flag", kPolyNode, 92 + 3 * 16, 3, false, true, false, 0},
      {"3D polygon without the 3D flag", kPoly3DNode, 148 + 2 * 24, 2, true, false, false, 0},
      {"count beyond the node", kPolyNode, 92 + 3 * 16, 4, true, false, false, 0},
      {"negative count", kPolyNode, 92 + 3 * 16, -1, true, false, false, 0},
      {"rectangle", kRectNode, 200, 1, true, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectHandle h = objtest::Make(c.type, c.size);
    WriteNodeField(h, 90, c.count);
    auto view = NewVertexArrayAccess(h, c.in2D, c.in3D);
    EXPECT_EQ(view != nullptr, c.expectView);
    if (view) {
      EXPECT_EQ(view->fCount, c.count);
      EXPECT_EQ(view->fElementSize, c.elementSize);
      view->Free();
    }
    DisposeObjectNode(h);
  }
  EXPECT_EQ(NewVertexArrayAccess(nullptr, true, true), nullptr);
}

}  // namespace

namespace {

class StripClippingTest : public PolygonFillingTest {
 protected:
  // The points of the last recorded polygon.
  std::vector<Point16> Recorded() {
    auto closes = pad.CallsOf(Op::ClosePoly);
    return closes.empty() ? std::vector<Point16>{} : closes.front().points;
  }
};

TEST_F(StripClippingTest, OutlineIsClippedToTheStrip) {
  PolyHandle rect = Poly(HV({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  TStripOutline area{rect, {}};
  TestFiller filler(100);
  SetCurrentPolyFiller scope(&filler);
  QDPolyStripClipper(&pad, area, 2, 5).Run();
  EXPECT_EQ(Recorded(), HV({{2, 0}, {5, 0}, {5, 10}, {2, 10}}));
  ASSERT_EQ(filler.filled.size(), 1u);
  EXPECT_EQ(filler.filled[0], Recorded());
  EXPECT_EQ(pad.livePolys, 0);
}

TEST_F(StripClippingTest, HoleInsideTheStripIsWalkedExactlyOnce) {
  PolyHandle rect = Poly(HV({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  struct Case {
    const char* name;
    int16_t right;
    std::vector<Point16> hole;
    std::vector<Point16> expected;
  };
  const Case cases[] = {
      {"hole spanning the strip",
       8,
       HV({{2, 4}, {8, 4}, {8, 6}, {2, 6}}),
       HV({{2, 0}, {2, 4}, {8, 4}, {8, 6}, {2, 6}, {2, 4}, {2, 0}, {8, 0}, {8, 10}, {2, 10}})},
      {"hole reaching out over the left line",
       8,
       HV({{1, 4}, {4, 4}, {4, 6}, {1, 6}}),
       HV({{2, 0}, {2, 4}, {4, 4}, {4, 6}, {2, 6}, {2, 0}, {8, 0}, {8, 10}, {2, 10}})},
      {"hole inside without reaching a line",
       8,
       HV({{4, 4}, {6, 4}, {6, 6}, {4, 6}}),
       HV({{2, 0}, {8, 0}, {8, 10}, {2, 10}, {4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}, {2, 10}})},
      {"hole outside the strip is left out", 7, HV({{8, 4}, {9, 4}, {9, 6}, {8, 6}}), HV({{2, 0}, {7, 0}, {7, 10}, {2, 10}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pad.calls.clear();
    PolyHandle hole = Poly(c.hole);
    TStripOutline area{rect, {hole}};
    PolyHandle recorded = QDPolyStripClipper(&pad, area, 2, c.right).Record();
    EXPECT_EQ(Recorded(), c.expected);
    pad.KillPoly(recorded);
  }
}

TEST_F(StripClippingTest, PiecesThatTouchAlongAStripLineAreFilledApart) {
  // The sideways U again; the strip [5, 20] cuts both arms at its left line.
  PolyHandle u = Poly(HV({{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 7}, {10, 7}, {10, 10}, {0, 10}}));
  TStripOutline area{u, {}};
  TestFiller filler(100);
  SetCurrentPolyFiller scope(&filler);
  QDPolyStripClipper(&pad, area, 5, 20).Run();
  ASSERT_EQ(filler.filled.size(), 2u);
  EXPECT_EQ(filler.filled[0], HV({{5, 7}, {10, 7}, {10, 10}, {5, 10}}));
  EXPECT_EQ(filler.filled[1], HV({{5, 0}, {10, 0}, {10, 3}, {5, 3}}));
  EXPECT_EQ(pad.livePolys, 0);
}

TEST_F(StripClippingTest, StripBesideTheAreaFillsNothing) {
  PolyHandle rect = Poly(HV({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  TStripOutline area{rect, {}};
  TestFiller filler(100);
  SetCurrentPolyFiller scope(&filler);
  QDPolyStripClipper(&pad, area, 20, 30).Run();
  QDPolyStripClipper(&pad, area, 8, 3).Run();  // inverted strip
  EXPECT_TRUE(filler.filled.empty());
  EXPECT_EQ(pad.livePolys, 0);
}

}  // namespace

namespace {

// The TKVPoly twins go the same ways as the 16-bit polygon operations.
class TKVPolyTest : public PolygonFillingTest {};

TEST_F(TKVPolyTest, FillingHalvesAndSeparatesPiecesLikeTheSixteenBitForm) {
  TKVPoly u{HV({{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 7}, {10, 7}, {10, 10}, {0, 10}})};
  TestFiller filler(5);
  FillTKVPolyWith(u, &filler);
  ASSERT_EQ(filler.filled.size(), 3u);
  EXPECT_EQ(filler.kvFills, 3);
  EXPECT_EQ(filler.filled[1], HV({{5, 7}, {10, 7}, {10, 10}, {5, 10}}));
  EXPECT_EQ(filler.filled[2], HV({{5, 0}, {10, 0}, {10, 3}, {5, 3}}));
  EXPECT_TRUE(pad.calls.empty()) << "TKVPoly pieces need no pad polygons";

  TestFiller narrow(0);
  FillTKVPolyWith(TKVPoly{HV({{0, 0}, {3, 0}, {3, 10}, {0, 10}})}, &narrow);
  EXPECT_EQ(narrow.filled.size(), 1u);
  FillTKVPolyWith(TKVPoly{}, &narrow);
  EXPECT_EQ(narrow.filled.size(), 2u) << "the filler decides about an empty polygon itself";
}

TEST_F(TKVPolyTest, StripClipperFillsEachPiece) {
  TKVStripOutline area{TKVPoly{HV({{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 7}, {10, 7}, {10, 10}, {0, 10}})}, {}};
  TestFiller filler(100);
  SetCurrentPolyFiller scope(&filler);
  TKVPolyStripClipper(area, 5, 20).Run();
  ASSERT_EQ(filler.filled.size(), 2u);
  EXPECT_EQ(filler.kvFills, 2);
  TKVPolyStripClipper(area, 20, 30).Run();
  EXPECT_EQ(filler.filled.size(), 2u);
}

TEST_F(TKVPolyTest, FramesAndDashedFrames) {
  DashTable({0, 4, 6});
  std::vector<Point16> pts;
  for (int i = 0; i < 21; ++i) pts.push_back(Point16{int16_t(i % 2 * 10), int16_t(i * 10)});
  TKVPoly big{pts};
  FrameDashedTKVPoly(big, uint16_t(uint8_t(-1)), 0);
  EXPECT_EQ(pad.Ops(), (std::vector<Op>{Op::BeginGroup, Op::FrameDashedPoly, Op::EndGroup}));
  EXPECT_TRUE(pad.calls[1].kvPoly);

  pad.calls.clear();
  pts.pop_back();
  FrameDashedTKVPoly(TKVPoly{pts}, uint16_t(uint8_t(-1)), 0);
  EXPECT_EQ(pad.CallsOf(Op::DrawDashedLine).size(), 19u);
  EXPECT_TRUE(pad.CallsOf(Op::BeginGroup).empty());

  pad.calls.clear();
  const int16_t savedLimit = gPolySplitLimit;
  ctx.SetContext(kOutputPostScriptComments, false);
  gPolySplitLimit = 5;
  FrameTKVPolyMaybeSplit(big);
  FrameTKVPolyMaybeSplit(TKVPoly{HV({{0, 0}, {1, 1}})});
  std::vector<TPolyRun> runs = {{0, 2}, {5, 30}};
  FrameQDPolyRuns(nullptr, &big, nullptr, &runs);
  ASSERT_EQ(pad.Ops(), (std::vector<Op>{Op::FrameLargePoly, Op::FramePoly, Op::FrameLargePoly}));
  EXPECT_EQ(pad.calls[0].values, (std::vector<int32_t>{0, 20}));
  EXPECT_EQ(pad.calls[2].values, (std::vector<int32_t>{0, 2}));
  gPolySplitLimit = savedLimit;
}

// A TKVPoly is split in the PostScript kinds from the split limit on, and in
// any kind from the pad's polygon size on unless the pad takes larger ones.
TEST_F(PolygonFillingTest, TKVPolysSplitByKindAndPad) {
  std::vector<Point16> points(size_t(kPolyMaxPoints), Point16{0, 0});
  const TKVPoly huge{points};
  points.resize(size_t(kDefaultPolySplitLimit));
  const TKVPoly atLimit{points};
  points.pop_back();
  const TKVPoly belowLimit{points};
  const struct {
    int32_t kind;
    bool largePolygons;
    const TKVPoly* poly;
    bool split;
  } cases[] = {
      {kOutputPostScriptPrinting, true, &atLimit, true}, {kOutputPostScriptPrinting, true, &belowLimit, false},
      {kOutputScreen, true, &atLimit, false},            {kOutputScreen, false, &huge, true},
      {kOutputScreen, true, &huge, false},
  };
  for (const auto& c : cases) {
    ctx.SetContext(c.kind, false);
    pad.features = c.largePolygons ? 1u << kPadFeatureLargePolygons : 0;
    EXPECT_EQ(ctx.NeedToSplitPoly(*c.poly), c.split) << c.kind << " " << c.poly->Count();
  }
}

TEST(PolySplitLimit, ComesFromTheResourceWithinItsRange) {
  const struct {
    std::vector<uint8_t> bytes;
    int16_t limit;
  } cases[] = {{{}, 750}, {{0x00, 50}, 750}, {{0x00, 100}, 100}, {{0x05, 0xDC}, 1500}, {{0x05, 0xDD}, 750}, {{0x02}, 750}};
  EXPECT_EQ(PolySplitLimitOfResource(nullptr), 750);
  for (const auto& c : cases) {
    Handle h = NewHandleClear(long(c.bytes.size()));
    ASSERT_NE(h, nullptr);
    if (!c.bytes.empty()) std::memcpy(*h, c.bytes.data(), c.bytes.size());
    EXPECT_EQ(PolySplitLimitOfResource(h), c.limit) << c.bytes.size();
    DisposeHandle(h);
  }
}

}  // namespace
