#include "foundation/views/Dialog.h"
#include "foundation/views/Button.h"

#include "foundation/views/testing/RecordingBinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A parent that notes the item and group messages of its buttons.
class Parent : public TDialog {
 public:
  void ItemEvent(TView*, int16_t message, int32_t value) override {
    log.push_back("item " + std::to_string(message) + " " + std::to_string(value));
  }
  void GroupEvent(TView*, int16_t message, int32_t) override { log.push_back("group " + std::to_string(message)); }
  std::vector<std::string> log;
};

// A push button that notes how it is drawn and told of the press.
class Push : public TPushButton {
 public:
  void DrawSelf() override { log->push_back("draw " + std::to_string(fValue)); }
  void ButtonActivated(uint16_t) override { log->push_back("activated"); }
  std::vector<std::string>* log = nullptr;
};

class ButtonTest : public ::testing::Test {
 protected:
  template <class B>
  B* Add(B* button, bool on = false) {
    parent.AddSubView(button, true);
    EXPECT_TRUE(button->PlaceButton(3, kRect, on, false, false));
    return button;
  }
  void TearDown() override { parent.DeleteChildren(); }

  static constexpr Rect16 kRect{10, 20, 30, 120};
  RecordingBinding binding;
  Parent parent;
};

}  // namespace

TEST_F(ButtonTest, PlacingSetsValueAndLook) {
  auto* plain = Add(new TToggleButton, true);
  EXPECT_EQ(plain->GetValue(), 1);
  EXPECT_EQ(plain->GetItemId(), 3);
  EXPECT_TRUE(plain->CanTakeFocus());
  EXPECT_TRUE(plain->HasNoInnerBevel() == false && plain->HasSquareCorners() == false);

  auto* look = new TPushButton;
  look->SetPushButtonLook(true);
  parent.AddSubView(look, true);
  ASSERT_TRUE(look->PlaceButton(4, kRect, false, false, true));
  EXPECT_TRUE(look->HasSquareCorners());
  EXPECT_FALSE(look->HasNoInnerBevel());

  TToggleButton orphan;
  EXPECT_FALSE(orphan.PlaceButton(1, kRect, true, false, false));
}

TEST_F(ButtonTest, ToggleFlipsInsideTheFrameOnly) {
  auto* toggle = Add(new TToggleButton);
  struct Case {
    Point16 point;
    bool accepted;
    int32_t value;
  } cases[] = {
      {{15, 50}, true, 1},
      {{15, 50}, true, 0},
      {{29, 50}, false, 0},  // the last row of the frame
      {{15, 119}, false, 0},  // the last column
      {{10, 20}, true, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toggle->Click(c.point, 0), c.accepted) << c.point.v << "," << c.point.h;
    EXPECT_EQ(toggle->GetValue(), c.value);
  }
  EXPECT_EQ(parent.log, (std::vector<std::string>{"item 4 1", "item 4 0", "item 4 1"}));
  toggle->SetDisabled(true);
  EXPECT_FALSE(toggle->Click({15, 50}, 0));
}

TEST_F(ButtonTest, RadioTurnsOnAndPassesDoubleClicksToTheGroup) {
  auto* radio = Add(new TRadioButton);
  EXPECT_TRUE(radio->Click({29, 50}, 0));  // outside: stays off, still reported
  EXPECT_EQ(radio->GetValue(), 0);
  EXPECT_TRUE(radio->Click({15, 50}, 0));
  EXPECT_TRUE(radio->Click({15, 50}, 0));
  EXPECT_EQ(radio->GetValue(), 1);
  radio->DoubleClick({15, 50}, 0);
  radio->DoubleClick({40, 50}, 0);
  EXPECT_EQ(parent.log, (std::vector<std::string>{"item 4 0", "item 4 1", "item 4 1", "group 5"}));
  radio->SetVisible(false);
  EXPECT_TRUE(radio->Click({15, 50}, 0));
  EXPECT_EQ(parent.log.size(), 4u);  // a hidden button reports nothing
}

TEST_F(ButtonTest, PushButtonTracksThePressUntilRelease) {
  std::vector<std::string> drawn;
  auto* push = new Push;
  push->log = &drawn;
  Add(push);
  // Out and back in: a hit.
  binding.mousePath = {{15, 50}, {40, 50}, {15, 60}};
  EXPECT_TRUE(push->Click({15, 50}, 0));
  EXPECT_EQ(drawn, (std::vector<std::string>{"draw 1", "draw 0", "draw 1", "draw 0", "activated"}));
  EXPECT_EQ(parent.log, (std::vector<std::string>{"item 4 0"}));
  EXPECT_EQ(push->GetValue(), 0);

  // Released outside: no hit.
  drawn.clear();
  binding.mousePath = {{15, 50}, {40, 50}};
  binding.mouseStep = 0;
  EXPECT_FALSE(push->Click({15, 50}, 0));
  EXPECT_EQ(drawn, (std::vector<std::string>{"draw 1", "draw 0"}));
  EXPECT_EQ(parent.log.size(), 1u);

  push->SetDisabled(true);
  EXPECT_FALSE(push->Click({15, 50}, 0));
}
