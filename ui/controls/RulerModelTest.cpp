#include "ui/controls/RulerModel.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

TEST(RulerTicksTest, MajorStepsAreRoundAndSpacedAsAsked) {
  struct Case {
    const char* name;
    double start, perPixel;
    int length;
    double major;        // expected spacing of labelled marks, in values
    double firstMajor;   // value of the first labelled mark
  };
  const Case cases[] = {
      {"one unit per pixel", 0.0, 1.0, 400, 50.0, 0.0},
      {"tenth per pixel", 3.0, 0.1, 300, 5.0, 5.0},
      {"large zoom out", -12345.0, 37.0, 500, 2000.0, -12000.0},
      {"values falling (vertical)", 100.0, -2.0, 200, 100.0, 100.0},
  };
  for (const Case& c : cases) {
    const std::vector<TRulerTick> ticks = ComputeRulerTicks(c.start, c.perPixel, c.length);
    std::vector<TRulerTick> majors;
    for (const TRulerTick& t : ticks) {
      if (t.level == 0) majors.push_back(t);
      EXPECT_GE(t.pixel, 0) << c.name;
      EXPECT_LE(t.pixel, c.length) << c.name;
    }
    ASSERT_GE(majors.size(), 2u) << c.name;
    EXPECT_DOUBLE_EQ(majors[0].value, c.firstMajor) << c.name;
    EXPECT_DOUBLE_EQ(std::fabs(majors[1].value - majors[0].value), c.major) << c.name;
    EXPECT_GE(std::abs(majors[1].pixel - majors[0].pixel), 50) << c.name;
    // A mark stands where its value falls.
    for (const TRulerTick& t : ticks) {
      EXPECT_NEAR(c.start + c.perPixel * t.pixel, t.value, std::fabs(c.perPixel) * 0.51) << c.name;
    }
    // Marks run along the ruler in pixel order.
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_LT(ticks[i - 1].pixel, ticks[i].pixel) << c.name;
  }
}

TEST(RulerTicksTest, MinorMarksDivideTheMajorStepWithAHalfMark) {
  const std::vector<TRulerTick> ticks = ComputeRulerTicks(0.0, 1.0, 100);
  // Major 50, minor 5: marks at 0, 5, ..., 100, the half step at 25 and 75.
  ASSERT_EQ(ticks.size(), 21u);
  EXPECT_EQ(ticks[0].level, 0);
  EXPECT_EQ(ticks[1].level, 2);
  EXPECT_EQ(ticks[5].level, 1);
  EXPECT_EQ(ticks[10].level, 0);
  EXPECT_EQ(ticks[10].pixel, 50);
}

TEST(RulerTicksTest, NoMarksForAScaleThatCannotBeDrawn) {
  EXPECT_TRUE(ComputeRulerTicks(0.0, 0.0, 100).empty());
  EXPECT_TRUE(ComputeRulerTicks(0.0, 1.0, 0).empty());
  EXPECT_TRUE(ComputeRulerTicks(std::nan(""), 1.0, 100).empty());
  EXPECT_TRUE(ComputeRulerTicks(0.0, INFINITY, 100).empty());
}

TEST(RulerTicksTest, LabelsUseTheDecimalsTheStepNeeds) {
  EXPECT_EQ(RulerTickLabel(1500.0, 500.0), "1500");
  EXPECT_EQ(RulerTickLabel(0.25, 0.05), "0.25");
  EXPECT_EQ(RulerTickLabel(-1e-12, 0.5), "0.0");
  EXPECT_EQ(RulerTickLabel(-2.0, 1.0), "-2");
}

// Records what the model asks of its window.
class RecordingRuler : public CRulerCtrlX {
 public:
  void Enter(int32_t mode) { SetMode(mode); }
  void NotifyTextEditor(int32_t what) override { notified.push_back(what); }
  void DrawTicks(const TRulerRect&) override { calls += "ticks;"; }
  void DrawTabMarkers(const TRulerRect&) override { calls += "markers;"; }
  void CopyToWindow() override { calls += "copy;"; }
  TRulerRect GetClientRect16() const override { return client; }
  void FillRect(const TRulerRect& r, const TRulerColor&) override {
    calls += "fill " + std::to_string(r.left) + "-" + std::to_string(r.right) + ";";
  }
  TRulerRect client{0, 0, 500, 15};
  std::vector<int32_t> notified;
  std::string calls;
};

TEST(RulerModelTest, SpanLaysOutUniformVisibleLeftStops) {
  RecordingRuler ruler;
  EXPECT_EQ(ruler.Mode(), kRulerModePlain);
  ruler.SetSpan(20.0, 400.0);
  ASSERT_EQ(ruler.TabStops().size(), 13u);
  for (size_t i = 0; i < ruler.TabStops().size(); ++i) {
    EXPECT_EQ(ruler.TabStops()[i].kind, kRulerTabLeft);
    EXPECT_TRUE(ruler.TabStops()[i].visible);
    EXPECT_DOUBLE_EQ(ruler.TabStops()[i].position, 20.0 + 30.0 * static_cast<double>(i + 1));
  }
  ruler.SetSpan(0.0, 29.0);
  EXPECT_TRUE(ruler.TabStops().empty());
  // The interval never falls below 2 pixels.
  ruler.SetTabInterval(0.5);
  EXPECT_DOUBLE_EQ(ruler.TabInterval(), kRulerMinimumTabInterval);
  ruler.SetTabInterval(-40.0);
  EXPECT_DOUBLE_EQ(ruler.TabInterval(), kRulerMinimumTabInterval);
}

TEST(RulerModelTest, DraggingAStopChangesTheIntervalAndTellsTheEditorOnRelease) {
  RecordingRuler ruler;
  ruler.SetSpan(10.0, 300.0);  // stops at 40, 70, 100, ...
  // A plain ruler has nothing to drag.
  EXPECT_FALSE(ruler.ButtonDown(CRulerCtrlX::PackPoint(70, 5)));
  ruler.Enter(kRulerModeText);
  EXPECT_FALSE(ruler.ButtonDown(CRulerCtrlX::PackPoint(85, 5)));  // 15 pixels from both neighbours
  ASSERT_TRUE(ruler.ButtonDown(CRulerCtrlX::PackPoint(76, 5)));   // within 8 of the second stop
  EXPECT_EQ(ruler.DraggedStop(), 1);
  ruler.Drag(CRulerCtrlX::PackPoint(90, 5));  // second stop 80 from the origin
  EXPECT_DOUBLE_EQ(ruler.TabInterval(), 40.0);
  EXPECT_DOUBLE_EQ(ruler.TabStops()[1].position, 90.0);
  EXPECT_TRUE(ruler.notified.empty());
  ruler.ButtonUp(CRulerCtrlX::PackPoint(90, 5));
  EXPECT_EQ(ruler.notified, std::vector<int32_t>{kRulerNotifyTabStops});
  EXPECT_EQ(ruler.DraggedStop(), -1);
}

TEST(RulerModelTest, HiddenStopsCannotBeTaken) {
  RecordingRuler ruler;
  ruler.Enter(kRulerModeText);
  ruler.SetTabStops({{kRulerTabLeft, 50.0, false}, {kRulerTabCentre, 56.0, true}});
  ASSERT_TRUE(ruler.ButtonDown(CRulerCtrlX::PackPoint(50, 0)));
  EXPECT_EQ(ruler.DraggedStop(), 1);
}

TEST(RulerModelTest, DrawsTheSpanAndMarkersOnlyInTextMode) {
  RecordingRuler ruler;
  ruler.SetSpan(100.0, 200.0);
  ruler.Draw();
  EXPECT_EQ(ruler.calls, "fill 0-500;ticks;copy;");
  ruler.calls.clear();
  ruler.Enter(kRulerModeText);
  ruler.Draw();
  EXPECT_EQ(ruler.calls, "fill 0-500;fill 100-300;markers;ticks;copy;");
  // Nothing is drawn into an empty window.
  ruler.calls.clear();
  ruler.client = {};
  ruler.Draw();
  EXPECT_EQ(ruler.calls, "");
}

}  // namespace
