#include "foundation/views/Dialog.h"
#include "foundation/views/Slider.h"

#include "foundation/views/testing/RecordingBinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A binding with one trackbar whose range and position it keeps.
class TrackbarBinding : public RecordingBinding {
 public:
  TNativeWindow CreateTrackbar(TNativeWindow, Rect16&, TView* view) override {
    static_cast<TSlider*>(view)->SetNativeWindow(Window(4));
    return Window(4);
  }
  void SetTrackbarRange(TNativeWindow, int16_t minimum, int16_t maximum) override { range = {minimum, maximum}; }
  void SetTrackbarTickSpacing(TNativeWindow, int spacing) override { ticks = spacing; }
  void SetTrackbarPosition(TNativeWindow, int16_t p) override {
    position = p;
    ++moves;
  }
  int16_t GetTrackbarPosition(TNativeWindow) override { return position; }
  std::pair<int16_t, int16_t> range;
  int ticks = 0;
  int16_t position = 0;
  int moves = 0;
};

class Parent : public TDialog {
 public:
  void ItemEvent(TView*, int16_t message, int32_t) override { hits += message == kItemHit; }
  int hits = 0;
};

class Shown : public TDlgView {
 public:
  void DrawSelf() override { ++draws; }
  int draws = 0;
};

class SliderTest : public ::testing::Test {
 protected:
  TSlider* Add(bool integer, bool extendable, double minimum, double maximum, double* bound = nullptr,
               TView* linked = nullptr) {
    auto* slider = new TSlider;
    parent.AddSubView(slider, true);
    EXPECT_TRUE(slider->PlaceSlider(2, {0, 0, 20, 110}, integer, extendable, minimum, maximum, 0.25, bound, linked));
    return slider;
  }
  void TearDown() override { parent.DeleteChildren(); }
  TrackbarBinding binding;
  Parent parent;
};

}  // namespace

TEST_F(SliderTest, MapsRealValuesOntoPositions) {
  TSlider* slider = Add(false, false, 0, 1);
  EXPECT_EQ(binding.range, (std::pair<int16_t, int16_t>{0, 100}));
  EXPECT_EQ(binding.ticks, 25);
  EXPECT_EQ(slider->ValueToPosition(0.5), 50);
  EXPECT_DOUBLE_EQ(slider->PositionToValue(25), 0.25);

  // An empty range maps everything to its one end, without dividing by zero.
  TSlider* empty = Add(false, false, 3, 3);
  EXPECT_EQ(empty->ValueToPosition(3), 0);
  EXPECT_DOUBLE_EQ(empty->PositionToValue(40), 3);
  TSlider orphan;
  EXPECT_FALSE(orphan.PlaceSlider(1, {0, 0, 20, 110}, false, false, 0, 1, 0.25, nullptr, nullptr));
}

TEST_F(SliderTest, SettingClampsOrExtendsTheRange) {
  TSlider* slider = Add(true, true, 0, 10);
  slider->SetSliderValue(23, false);
  EXPECT_EQ(slider->GetMaximum(), 30);
  EXPECT_EQ(binding.range.second, 30);
  EXPECT_EQ(binding.position, 23);
  slider->SetSliderValue(30, false);
  EXPECT_EQ(slider->GetMaximum(), 30);
  slider->SetSliderValue(99999, false);  // never past the highest position
  EXPECT_EQ(slider->GetMaximum(), 32767);
  EXPECT_EQ(slider->GetValue(), 32767);

  TSlider* fixed = Add(false, true, 0, 1);  // extendable only with integer positions
  fixed->SetSliderValue(5, false);
  EXPECT_EQ(fixed->GetValue(), 1);
  EXPECT_EQ(fixed->GetMaximum(), 1);
  const int moves = binding.moves;
  fixed->SetSliderValue(1, false);
  EXPECT_EQ(binding.moves, moves);  // unchanged: the trackbar stays
  fixed->SetSliderValue(1, true);
  EXPECT_EQ(binding.moves, moves + 1);
}

TEST_F(SliderTest, DraggingUpdatesTheBoundVariableAndReleaseReportsTheHit) {
  double bound = 0;
  auto* shown = new Shown;
  parent.AddSubView(shown, true);
  TSlider* slider = Add(false, false, 0, 1, &bound, shown);
  binding.position = 75;
  slider->SliderDragged();
  EXPECT_DOUBLE_EQ(bound, 0.75);
  EXPECT_EQ(shown->draws, 1);
  EXPECT_EQ(slider->GetValue(), 0);
  EXPECT_EQ(parent.hits, 0);
  slider->SliderReleased();
  EXPECT_DOUBLE_EQ(slider->GetValue(), 0.75);
  EXPECT_EQ(parent.hits, 1);

  EventRecord key{};
  EXPECT_TRUE(slider->HandleKey(key));  // same position: nothing new
  EXPECT_EQ(parent.hits, 1);
  binding.position = 80;
  EXPECT_TRUE(slider->HandleKey(key));
  EXPECT_DOUBLE_EQ(bound, 0.8);
  EXPECT_EQ(parent.hits, 2);
}
