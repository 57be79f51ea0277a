#include "foundation/views/Dialog.h"
#include "foundation/views/CustomWidget.h"

#include "foundation/views/testing/RecordingBinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string At(const char* what, Point16 p, uint16_t modifiers) {
  return std::string(what) + " " + std::to_string(p.v) + "," + std::to_string(p.h) + " " + std::to_string(modifiers);
}

// Notes the press, moves, release and focus frames it gets.
class Tracker : public TCustomWidget {
 public:
  void MouseDown(Point16 p, uint16_t m) override { log.push_back(At("down", p, m)); }
  void MouseMoved(Point16 p, uint16_t m) override { log.push_back(At("move", p, m)); }
  void MouseUp(Point16 p, uint16_t m) override { log.push_back(At("up", p, m)); }
  void DrawFocusFrame(bool on) override { log.push_back(on ? "frame" : "unframe"); }
  std::vector<std::string> log;
};

class IconBinding : public RecordingBinding {
 public:
  void DrawStandardIcon(TPort, int16_t kind) override { drawn.push_back(kind); }
  std::vector<int16_t> drawn;
};

}  // namespace

TEST(CustomWidget, TracksThePressUntilRelease) {
  RecordingBinding binding;
  struct Case {
    bool focusable;
    std::vector<Point16> path;
    std::vector<std::string> expected;
  } cases[] = {
      {false, {}, {"down 5,6 1", "up 5,6 1"}},
      {false, {{5, 6}, {7, 8}, {7, 8}, {9, 9}},
       {"down 5,6 1", "move 7,8 129", "move 9,9 129", "up 9,9 1"}},
      {true, {}, {"frame", "down 5,6 1", "up 5,6 1"}},
  };
  for (const Case& c : cases) {
    Tracker tracker;
    tracker.SetCanTakeFocus(c.focusable);
    binding.mousePath = c.path;
    binding.mouseStep = 0;
    EXPECT_TRUE(tracker.Click({5, 6}, 0x01));
    EXPECT_EQ(tracker.log, c.expected);
  }
  ClearFocusedView();
  Tracker bound;
  bound.SetNativeWindow(RecordingBinding::Window(2));
  EXPECT_FALSE(bound.Click({5, 6}, 0));
  EXPECT_TRUE(bound.log.empty());
}

TEST(CustomWidget, WarnIconsDrawOnlyTheirThreeKinds) {
  IconBinding binding;
  for (int16_t kind : {0, 1, 2, 3, -1}) {
    TWarnIcon icon(kind);
    icon.DrawSelf();
  }
  EXPECT_EQ(binding.drawn, (std::vector<int16_t>{0, 1, 2}));
}

TEST(CustomWidget, PlacingNeedsTheItemAndANativeWindow) {
  RecordingBinding binding;
  TDialog dialog;
  auto* widget = new Tracker;
  dialog.AddSubView(widget, true);
  EXPECT_FALSE(PlaceCustomWidgetOnItem(widget, &dialog, 3, false, false, false));  // no item list
  EXPECT_FALSE(widget->CreateCustomWidget(3, {0, 0, 10, 10}, false, false, false));  // no native window
  Rect16 rect;
  EXPECT_FALSE(GetItemRectFromResource(32111, 1, &rect));
  dialog.DeleteChildren();
}
