#include "drawing/drawpad/DrawPad.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/engine/RenderState.h"
#include "model/drawing/PolygonFilling.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/read/AllGet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Op = TRecordingDrawPad::Op;
constexpr PadColor kRed{255, 0, 0};
constexpr PadColor kBlue{0, 0, 255};

TEST(DrawPadPen, SentinelsKeepWidthAndPattern) {
  TRecordingDrawPad pad;
  pad.SetPen(3, kPadBlack, kPadWhite, 40, 1);
  pad.SetPen(kKeepPenWidth, kRed, kBlue, kKeepPenPattern, -1);
  TPenRecord pen;
  pad.GetPen(&pen);
  EXPECT_EQ(pen, (TPenRecord{kRed, kBlue, 3, -1, 40}));
}

TEST(DrawPadPen, AnInvisiblePenIsAZeroWidthSolidPen) {
  TRecordingDrawPad pad;
  pad.SetPen(1, kRed, kBlue, 0, -1);
  EXPECT_EQ(pad.GetPenStyle(), 2);
  EXPECT_EQ(pad.GetPenSize(), 0);
  auto set = pad.DeviceCallsOf(Op::SetPen);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].values[0], 0);  // the device got the same width and pattern
  EXPECT_EQ(set[0].values[1], 2);
}

TEST(DrawPadPen, DashStylesAndUnknownPatternsByPadKind) {
  struct Case {
    uint32_t kind;
    int16_t style;
    int16_t stored;  // -100: unchanged
  };
  const Case cases[] = {
      {kPadKindWindow, -5, 2},  {kPadKindWindow, 73, -100}, {kPadKindWindow, 72, 72},
      {kPadKindPSPrinter, -5, -5}, {kPadKindPSPrinter, 73, 73}, {kPadKindWindow, kKeepPenPattern, 1},
  };
  for (const Case& c : cases) {
    TRecordingDrawPad pad(c.kind);
    pad.SetPenStyle(c.style);
    if (c.stored == -100) {
      EXPECT_EQ(pad.GetPenStyle(), 1) << c.style;
      EXPECT_TRUE(pad.DeviceCallsOf(Op::SetPenStyle).empty()) << c.style;
    } else {
      EXPECT_EQ(pad.GetPenStyle(), c.stored) << c.style;
    }
    // SetPen follows the same rule.
    TRecordingDrawPad pad2(c.kind);
    pad2.SetPen(2, kRed, kBlue, c.style, 1);
    if (c.stored == -100) EXPECT_TRUE(pad2.DeviceCallsOf(Op::SetPen).empty()) << c.style;
    else EXPECT_EQ(pad2.GetPenStyle(), c.stored) << c.style;
  }
}

TEST(DrawPadPen, SetPenSizeKeepsTheStoredHeight) {
  TRecordingDrawPad pad;
  pad.SetPen(1, kRed, kBlue, 2, 5);
  pad.SetPenSize(kKeepPenWidth, 9);
  TPenRecord pen;
  pad.GetPen(&pen);
  EXPECT_EQ(pen.width, 1);
  EXPECT_EQ(pen.height, 5);
  EXPECT_EQ(pad.DeviceCallsOf(Op::PenSize).back().values, (std::vector<int32_t>{1, 9}));
}

TEST(DrawPadPen, PenPatSetsThePadsOwnPattern) {
  TRecordingDrawPad pad;
  Pattern8 p{{1, 2, 3, 4, 5, 6, 7, 8}};
  pad.SetPenPat(p);
  Pattern8 got;
  ASSERT_TRUE(pad.GetPattern(72, &got));
  EXPECT_EQ(got, p);
  EXPECT_EQ(pad.GetPenStyle(), 72);
}

TEST(DrawPadFont, UnchangedFontsDoNotReachTheDevice) {
  TRecordingDrawPad pad;
  TFontRecord f;
  f.style |= 0x20;  // not one of the compared style bits
  EXPECT_TRUE(pad.SetFont(f));
  EXPECT_TRUE(pad.DeviceCallsOf(Op::SetFont).empty());
  f.style |= kFontUnderline;
  pad.SetFont(f);
  EXPECT_EQ(pad.DeviceCallsOf(Op::SetFont).size(), 1u);
  TFontRecord out;
  pad.GetFont(&out);
  EXPECT_EQ(out.style, kFontUnderline);  // 0x20 and 0x40 are not handed out
}

TEST(DrawPadFont, StyleArgumentsClearSetOrLeave) {
  TRecordingDrawPad pad;
  pad.SetFontStyle(1, 0, 1, 2, 2, 0, 0);
  pad.SetFontStyle(2, 1, 2, 2, 2, 0, 0);
  TFontRecord f;
  pad.GetFont(&f);
  EXPECT_EQ(f.style, kFontBold | kFontItalic | kFontUnderline);
  pad.SetFontStyleBits(0x02);  // italic only
  pad.GetFont(&f);
  EXPECT_EQ(f.style, kFontItalic);
  pad.SetFontFace("A face name longer than sixty-three characters, which the pad cuts at 63 ...", 3);
  pad.GetFont(&f);
  EXPECT_EQ(std::strlen(f.face), 63u);
  EXPECT_EQ(f.family, 3);
}

TEST(DrawPadText, HiddenPensKeepTheTextPositionAndAnglesAreStored) {
  TRecordingDrawPad pad;
  pad.HidePen();
  pad.TextMoveTo(5, 6);
  EXPECT_TRUE(pad.DeviceCallsOf(Op::TextMoveTo).empty());
  pad.ShowPen();
  pad.TextMoveTo(5, 6);
  ASSERT_EQ(pad.DeviceCallsOf(Op::TextMoveTo).size(), 1u);
  EXPECT_TRUE(pad.SetTextAngle(30, true));
  EXPECT_EQ(pad.GetTextAngle(), 30);
  EXPECT_TRUE(pad.GetTextMirror());
  char face[64];
  pad.GetFontFace(face);
  EXPECT_STREQ(face, "Arial");
}

TEST(DrawPadText, AccurateWidthsLeaveTrailingReturnsOut) {
  TRecordingDrawPad pad;
  const char16_t shortText[] = u"ab\r\r";
  EXPECT_EQ(pad.GetAccurateTextWidth(shortText, 4), 20);  // after "ab"
  std::u16string longText(298, u'x');
  longText += u"\r\r";
  // From 300 characters only a last return is left out.
  EXPECT_EQ(pad.GetAccurateTextWidth(longText.data(), 300), 2990);
  EXPECT_EQ(pad.GetAccurateTextWidth(nullptr, 3), 0);
}

TEST(DrawPadRect, EmptyOrRefusedDrawRectanglesKeepTheOldOne) {
  TRecordingDrawPad pad;
  ASSERT_TRUE(pad.SetDrawRect({0, 0, 100, 200}));
  EXPECT_FALSE(pad.SetDrawRect({0, 10, 50, 10}));
  EXPECT_FALSE(pad.SetDrawRect({20, 0, 10, 10}));
  pad.acceptsDrawRect = false;  // the device cannot make the new surface
  EXPECT_FALSE(pad.SetDrawRect({0, 0, 300, 300}));
  Rect32 r;
  pad.GetDrawRect(&r);
  EXPECT_EQ(r, (Rect32{0, 0, 100, 200}));
}

TEST(DrawPadRect, SixteenBitDrawRectanglesArePinned) {
  TRecordingDrawPad pad;
  pad.SetDrawRect({-40000, -5, 40000, 70000});
  Rect16 r;
  pad.GetDrawRect(&r);
  EXPECT_EQ(r, (Rect16{-32768, -5, 32767, 32767}));
  double x, y;
  EXPECT_FALSE(pad.GetDeviceScale(&x, &y));
  EXPECT_EQ(x, 1.0);
}

TEST(DrawPadDrawList, RecordingSkipsDrawingButKeepsPens) {
  TRecordingDrawPad pad;
  pad.BeginDrawList();
  pad.BeginDrawList();
  pad.FillRect({0, 0, 10, 10});
  pad.FrameOval({0, 0, 10, 10});
  pad.DPLineTo(5, 5);
  pad.SetPenFgColor(kRed);
  pad.RecordMoveTo(1, 2);
  pad.RecordLineTo(3, 4, 1);
  EXPECT_TRUE(pad.DeviceCallsOf(Op::FillRect).empty());
  EXPECT_TRUE(pad.DeviceCallsOf(Op::FrameOval).empty());
  EXPECT_TRUE(pad.DeviceCallsOf(Op::LineTo).empty());
  EXPECT_EQ(pad.DeviceCallsOf(Op::SetPenFgColor).size(), 1u);
  EXPECT_EQ(pad.EndDrawList(), nullptr);  // the inner end hands out nothing
  TDrawList* list = pad.EndDrawList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->items.size(), 2u);
  EXPECT_EQ(list->items[0].opcode, kDrawListPen);
  EXPECT_EQ(list->items[0].pen.foreground, kRed);
  EXPECT_EQ(list->items[1].opcode, kDrawListLineToFlagged);
  EXPECT_EQ(list->items[1].points[1].x, 3);
  EXPECT_EQ(list->items[1].points[1].y, 4);
  delete list;
  EXPECT_FALSE(pad.IsRecordingDrawList());
  pad.FillRect({0, 0, 10, 10});
  EXPECT_EQ(pad.DeviceCallsOf(Op::FillRect).size(), 1u);
}

TEST(DrawPadDrawList, HiddenPenRecordsNothingAndTheTransformApplies) {
  TRecordingDrawPad pad;
  pad.BeginDrawList();
  pad.HidePen();
  pad.SetPenFgColor(kRed);
  pad.RecordLineTo(1, 1, 0);
  pad.RecordFillRect(WorldRect(10, 0, 0, 10));
  pad.ShowPen();
  TransformMatrix m;
  m.m[9] = 100;  // move right by 100
  pad.SetRecordTransform(m);
  pad.EnableRecordTransform(true);
  pad.RecordFrameRect(WorldRect(10, 0, 0, 10));
  TDrawList* list = pad.EndDrawList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->items.size(), 1u);
  EXPECT_EQ(list->items[0].opcode, kDrawListFrameRect);
  EXPECT_EQ(list->items[0].rect.left, 100);
  EXPECT_EQ(list->items[0].rect.right, 110);
  delete list;
}

TEST(DrawPadDrawList, ListsPlayBackThroughTheScreenMapping) {
  TRecordingScreen screen;  // one pixel a unit, v = -y
  TRecordingDrawPad& pad = screen.pad;
  pad.BeginDrawList();
  pad.SetPenFgColor(kRed);
  pad.RecordMoveTo(1, 2);
  pad.RecordLineTo(11, 2, 0);
  pad.RecordFillRect(WorldRect(20, 0, 10, 30));  // top, left, bottom, right
  Handle x = pad.OpenXPoly(0);
  pad.RecordLineTo(0, 0, 0);
  pad.RecordLineTo(5, 0, 0);
  pad.RecordLineTo(5, 5, 0);
  pad.CloseXPoly();
  pad.RecordFramePoly(x);
  TDrawPad::KillXPoly(x);
  TDrawList* list = pad.EndDrawList();
  ASSERT_NE(list, nullptr);
  pad.SetPenFgColor(kBlue);
  pad.device.clear();
  pad.DrawDrawList(*list);
  delete list;
  EXPECT_EQ(pad.GetPenFgColor(), kRed);
  auto lines = pad.DeviceCallsOf(Op::LineTo);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points[0], (Point16{-2, 11}));
  auto rects = pad.DeviceCallsOf(Op::FillRect);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].rect, (Rect16{-20, 0, -10, 30}));
  auto polys = pad.DeviceCallsOf(Op::FramePoly);
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0].points, (std::vector<Point16>{{0, 0}, {0, 5}, {-5, 5}}));
}

TEST(DrawPadDrawList, APadDeletedWhileRecordingFreesItsList) {
  // Under the leak checker this fails when the pad forgets the list.
  auto* pad = new TRecordingDrawPad;
  pad->BeginDrawList();
  pad->SetPenFgColor(kRed);
  delete pad;
}

TEST(DrawPadLines, HiddenPenDrawsNoLines) {
  TRecordingDrawPad pad;
  pad.HidePen();
  pad.DPMoveTo(1, 1);
  pad.DPLineTo(5, 5);
  EXPECT_EQ(pad.PenHideLevel(), 1);
  pad.ShowPen();
  pad.DPLineTo(6, 6);
  auto lines = pad.DeviceCallsOf(Op::LineTo);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points[0], (Point16{6, 6}));
  EXPECT_TRUE(pad.DeviceCallsOf(Op::MoveTo).empty());
}

TEST(DrawPadPolygons, LinesBuildThePolygonUntilItIsFull) {
  TRecordingDrawPad pad;
  PolyHandle opened = pad.OpenPoly(1, 1, 20000);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(pad.OpenPoly(1, 1, 10), nullptr);  // one polygon at a time
  pad.DPMoveTo(0, 0);
  for (int i = 1; i < kPolyMaxPoints; ++i) pad.DPLineTo(int16_t(i % 1000), int16_t(i / 1000));
  EXPECT_TRUE(pad.DeviceCallsOf(Op::LineTo).empty());
  EXPECT_EQ(pad.DeviceCallsOf(Op::MoveTo).size(), 1u);  // the pen waits at the last kept point
  EXPECT_EQ(pad.PolyOverflowCount(), 1);
  pad.DPLineTo(500, 500);  // the 8190th point is drawn at once
  EXPECT_EQ(pad.PolyOverflowCount(), 2);
  ASSERT_EQ(pad.DeviceCallsOf(Op::LineTo).size(), 1u);
  PolyHandle poly = pad.ClosePoly();
  EXPECT_EQ(poly, opened);
  EXPECT_EQ(PolyPointCount(poly), kPolyMaxPoints);
  Rect16 bounds;
  ASSERT_TRUE(PolyBounds(poly, &bounds));
  EXPECT_EQ(bounds, (Rect16{0, 0, 8, 999}));
  pad.KillPoly(poly);
  EXPECT_EQ(pad.livePolys, 0);
}

// Installs a document dash table of one style for the test's duration.
class DashTableScope {
 public:
  explicit DashTableScope(const TDashRecord& rec) {
    table_ = NewDashTable(&rec, 1);
    std::swap(gCurrentDashStyles, table_);
    std::swap(gRedrawContext, context_);
  }
  ~DashTableScope() {
    std::swap(gCurrentDashStyles, table_);
    std::swap(gRedrawContext, context_);
    DisposeHandle(table_);
  }
  TRedrawContext context{nullptr};

 private:
  Handle table_;
  TRedrawContext* context_ = &context;
};

TEST(DrawPadPolygons, ExpectedCountsPastTheLimitPrepareDashes) {
  TDashRecord rec;
  rec.count = 2;
  rec.positions = {0, 0.1, 0.15};  // inches
  DashTableScope scope(rec);
  double resolution = gOutputResolution;
  gOutputResolution = 72;
  for (int expected : {kPolyMaxPoints, kPolyMaxPoints + 1}) {
    TRecordingDrawPad pad;
    pad.OpenPoly(int16_t(0x80 | 0xff), 1, expected);  // style -1, dashed
    for (int i = 0; i < kPolyMaxPoints; ++i) pad.DPLineTo(0, 0);
    pad.DPLineTo(300, 0);  // the rest of the outline, 300 pixels long
    size_t lines = pad.DeviceCallsOf(Op::LineTo).size();
    if (expected == kPolyMaxPoints) EXPECT_EQ(lines, 1u) << "solid when no more points were expected";
    else EXPECT_GT(lines, 10u) << "dashed";
    pad.KillPoly(pad.ClosePoly());
  }
  gOutputResolution = resolution;
}

TEST(DrawPadPolygons, APadDeletedWithAnOpenPolygonFreesItsDashes) {
  // Under the leak checker this fails when the pad forgets its dash array;
  // the polygon itself is the caller's.
  TDashRecord rec;
  rec.count = 2;
  rec.positions = {0, 0.1, 0.15};
  DashTableScope scope(rec);
  auto* pad = new TRecordingDrawPad;
  PolyHandle poly = pad->OpenPoly(int16_t(0xff), 1, kPolyMaxPoints + 10);
  ASSERT_NE(poly, nullptr);
  delete pad;
  DisposeHandle(poly);
}

TEST(DrawPadPolygons, LargePolygonsGoPointByPointAndKVPolygonsCollect) {
  TRecordingDrawPad pad;
  const Point16 pts[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  PolyHandle poly = NewPolyFromPoints(pts, 4);
  pad.FrameLargePoly(poly, 1, 3);
  ASSERT_EQ(pad.CallsOf(Op::FrameLargePoly).size(), 1u);
  EXPECT_EQ(pad.DeviceCallsOf(Op::MoveTo).at(0).points[0], pts[1]);
  EXPECT_EQ(pad.DeviceCallsOf(Op::LineTo).size(), 2u);
  EXPECT_TRUE(pad.CallsOf(Op::LineTo).empty());  // the entry is recorded, not its lines
  DisposeHandle(poly);

  TKVPoly kv;
  ASSERT_TRUE(pad.OpenTKVPoly(&kv));
  EXPECT_EQ(pad.OpenPoly(0, 1, 10), nullptr);
  pad.DPMoveTo(1, 2);
  pad.DPLineTo(3, 4);
  pad.CloseTKVPoly();
  EXPECT_EQ(kv.points, (std::vector<Point16>{{2, 1}, {4, 3}}));
}

TEST(DrawPadPolygons, ExtendedPolygonsCollectRecordedPoints) {
  TRecordingDrawPad pad;
  Handle x = pad.OpenXPoly(0);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(pad.OpenXPoly(0), nullptr);
  for (int i = 0; i < 100; ++i) pad.RecordLineTo(i, -i, 0);
  pad.RecordMoveTo(5, 5);
  EXPECT_EQ(pad.XPolyCount(), 101);
  Handle closed = pad.CloseXPoly();
  ASSERT_EQ(closed, x);
  double bounds[4];
  std::memcpy(bounds, *closed + 4, sizeof bounds);
  EXPECT_EQ(bounds[0], -99);  // smallest y
  EXPECT_EQ(bounds[3], 99);   // largest x
  Handle copy = closed;
  TDrawPad::DuplicateXPoly(&copy);
  ASSERT_NE(copy, closed);
  EXPECT_EQ(GetHandleSize(copy), 36 + 16 * 101);
  TDrawPad::KillXPoly(copy);
  TDrawPad::KillXPoly(closed);
}

// Device segments (from h to h) of lines drawn along v = 0.
std::vector<std::pair<int, int>> Segments(const TRecordingDrawPad& pad) {
  std::vector<std::pair<int, int>> v;
  int at = 0;
  for (const auto& c : pad.device) {
    if (c.op == Op::MoveTo) at = c.points[0].h;
    if (c.op == Op::LineTo) {
      v.push_back({at, c.points[0].h});
      at = c.points[0].h;
    }
  }
  return v;
}

TEST(DrawPadDashes, DashedLinesCarryThePattern) {
  struct Case {
    std::vector<int32_t> dashes;
    int16_t to;
    int32_t index;
    double consumed;
    std::vector<std::pair<int, int>> segments;
    int32_t indexOut;
    double consumedOut;
  };
  const Case cases[] = {
      // A dash, a gap, a dash, a gap, and a dash cut short by the end.
      {{6, 3}, 20, 0, 0, {{0, 6}, {9, 15}, {18, 20}}, 0, 2},
      // The line ends inside a gap: the next one starts with the rest of it.
      {{6, 3}, 8, 0, 0, {{0, 6}}, 1, 2},
      {{6, 3}, 12, 1, 2, {{1, 7}, {10, 12}}, 0, 2},
      // Part of the first dash was drawn already.
      {{6, 3}, 10, 0, 4, {{0, 2}, {5, 10}}, 0, 5},
      // Zero lengths are skipped.
      {{4, 0, 0, 2}, 12, 0, 0, {{0, 4}, {6, 10}}, 0, 0},
      // Invalid patterns draw nothing.
      {{6}, 20, 0, 0, {}, 0, 0},
      {{6, 3, 2}, 20, 0, 0, {}, 0, 0},
      {{0, 0}, 20, 0, 0, {}, 0, 0},
      {{6, 3}, 20, 0, 7, {}, 0, 7},
  };
  for (const Case& c : cases) {
    TRecordingDrawPad pad;
    int32_t index = c.index;
    double consumed = c.consumed;
    pad.FrameDashedLine({0, 0}, {0, c.to}, c.dashes.data(), int(c.dashes.size()), &index, &consumed, false);
    EXPECT_EQ(Segments(pad), c.segments) << c.dashes.size() << " dashes to " << c.to;
    EXPECT_EQ(index, c.indexOut) << c.to;
    EXPECT_DOUBLE_EQ(consumed, c.consumedOut) << c.to;
  }
}

TEST(DrawPadDashes, PhaseDistancesContinueFromLineToLine) {
  TRecordingDrawPad pad;
  const int32_t dashes[] = {6, 3};
  int32_t phase = 0;
  // The recording pad only records this entry; the pad's own one draws.
  pad.TDrawPad::DrawDashedLine({0, 0}, {0, 8}, dashes, 2, &phase, 0);
  EXPECT_EQ(phase, 8);
  pad.TDrawPad::DrawDashedLine({0, 8}, {0, 20}, dashes, 2, &phase, 0);
  EXPECT_EQ(Segments(pad), (std::vector<std::pair<int, int>>{{0, 6}, {9, 15}, {18, 20}}));
}

TEST(DrawPadDashes, RectanglesContinueThePatternAroundCorners) {
  TRecordingDrawPad pad;
  const int32_t dashes[] = {4, 4};
  pad.FrameDashedRect({0, 0, 20, 30}, dashes, 2, 0);
  // The first side is centred; the second continues from where it ended
  // instead of starting a new dash at its corner.
  auto lines = pad.DeviceCallsOf(Op::LineTo);
  ASSERT_FALSE(lines.empty());
  int total = 0;
  Point16 at{};
  for (const auto& c : pad.device) {
    if (c.op == Op::MoveTo) at = c.points[0];
    if (c.op == Op::LineTo) {
      total += std::abs(c.points[0].h - at.h) + std::abs(c.points[0].v - at.v);
      at = c.points[0];
    }
  }
  // About half of the 100-pixel outline is ink.
  EXPECT_GE(total, 40);
  EXPECT_LE(total, 60);
}

TEST(DrawPadEntries, ShapesReachTheirDeviceHalves) {
  TRecordingDrawPad pad;
  Rect16 r{1, 2, 30, 40};
  pad.FillOval(r);
  pad.FrameRoundRect(r, 5, 6);
  pad.FillPie(r, {0, 10}, {10, 0});
  pad.EraseRect(r);
  pad.SetTransferMode(2);
  EXPECT_EQ(pad.GetTransferMode(), 2);
  std::vector<Op> ops;
  for (const auto& c : pad.device) ops.push_back(c.op);
  EXPECT_EQ(ops, (std::vector<Op>{Op::FillOval, Op::FrameRoundRect, Op::FillPie, Op::EraseRect, Op::SetTransferMode}));
  EXPECT_EQ(pad.device[1].values, (std::vector<int32_t>{5, 6}));
}

TEST(DrawPadKinds, KindTests) {
  TRecordingDrawPad window, ps(kPadKindPSPrinter), printer(kPadKindPrinter), unknown(kPadKindUnknownPrinter);
  EXPECT_FALSE(IsPrinterPad(&window));
  EXPECT_TRUE(IsPrinterPad(&ps));
  EXPECT_TRUE(IsPrinterPad(&printer));
  EXPECT_TRUE(IsPrinterPad(&unknown));
  EXPECT_TRUE(IsPostScriptPad(&ps));
  EXPECT_FALSE(IsPostScriptPad(nullptr));
  EXPECT_TRUE(IsNonPSPrinterDevice(static_cast<const TDrawPad&>(printer).Device()));
  EXPECT_EQ(kPadKindWindow, 0x77696E64u);
  int32_t a = TDrawPad::NewCachedLayerId(), b = TDrawPad::NewCachedLayerId();
  EXPECT_EQ(b, a + 1);
}

}  // namespace

TEST(DrawPadShapes, DrawClosedQuadOutlinesTheFourPointsOnTheCurrentPad) {
  TRecordingDrawPad pad;
  TDrawPad* saved = gDrawPad;
  gDrawPad = &pad;
  DrawClosedQuad({1, 2}, {1, 20}, {15, 20}, {15, 2});
  gDrawPad = saved;
  auto moves = pad.CallsOf(TRecordingDrawPad::Op::MoveTo);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].points[0], (Point16{1, 2}));
  std::vector<Point16> ends;
  for (const auto& call : pad.CallsOf(TRecordingDrawPad::Op::LineTo)) ends.push_back(call.points[0]);
  EXPECT_EQ(ends, (std::vector<Point16>{{1, 20}, {15, 20}, {15, 2}, {1, 2}}));
  DrawClosedQuad({0, 0}, {0, 0}, {0, 0}, {0, 0});  // no pad: nothing
}
