#include "foundation/views/Dialog.h"
#include "foundation/views/ButtonGroup.h"

#include "foundation/views/testing/RecordingBinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A parent that notes the messages of its groups.
class Parent : public TDialog {
 public:
  void ItemEvent(TView*, int16_t message, int32_t value) override {
    log.push_back("item " + std::to_string(message) + " " + std::to_string(value >> 16) + " " +
                  std::to_string(value & 0xFFFF));
  }
  void GroupEvent(TView*, int16_t message, int32_t value) override {
    log.push_back("group " + std::to_string(message) + " " + std::to_string(value >> 16));
  }
  std::vector<std::string> log;
};

class PlainGroup : public TButtonGroup {
 public:
  bool Click(Point16, uint16_t) override { return false; }
};

// Notes its own deletion.
class Noted : public TToggleButton {
 public:
  explicit Noted(bool* deleted) : fDeleted(deleted) {}
  ~Noted() override { *fDeleted = true; }
  bool* fDeleted;
};

class ButtonGroupTest : public ::testing::Test {
 protected:
  template <class G>
  G* Place(G* group, Rect16 rect, int16_t cellWidth, int16_t cellHeight) {
    parent.AddSubView(group, true);
    EXPECT_TRUE(group->PlaceButtonGroup(7, rect, cellWidth, cellHeight, 0));
    return group;
  }
  void TearDown() override { parent.DeleteChildren(); }

  RecordingBinding binding;
  Parent parent;
};

}  // namespace

TEST_F(ButtonGroupTest, CellsOverlapByOnePixelInRowsAndColumns) {
  auto* grid = Place(new PlainGroup, {0, 0, 41, 61}, 21, 21);
  EXPECT_EQ(grid->GetColumns(), 3);
  EXPECT_TRUE(grid->HasSeveralRows());
  EXPECT_EQ(grid->CellOrigin(4), (Point16{20, 20}));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(grid->AddButton(new TToggleButton, true));
  Rect16 frame;
  grid->GetButton(4)->GetFrame(frame);
  EXPECT_EQ(frame, (Rect16{20, 20, 41, 41}));
  EXPECT_EQ(grid->GetWidth(), 61);
  EXPECT_EQ(grid->GetHeight(), 41);

  // A fourth button widens a one-row group and adds a column.
  auto* row = Place(new PlainGroup, {100, 0, 121, 61}, 21, 21);
  EXPECT_FALSE(row->HasSeveralRows());
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(row->AddButton(new TToggleButton, true));
  EXPECT_EQ(row->GetWidth(), 81);
  EXPECT_EQ(row->GetColumns(), 4);
}

TEST_F(ButtonGroupTest, RefusesCellSizesThatCannotBeLaidOut) {
  auto* group = new PlainGroup;
  parent.AddSubView(group, true);
  struct Case {
    int16_t width, height;
    bool ok;
  } cases[] = {{1, 21, false}, {21, 1, false}, {0, 21, false}, {-5, 21, false}, {62, 21, false}, {61, 21, true}, {2, 2, true}};
  for (const Case& c : cases)
    EXPECT_EQ(group->PlaceButtonGroup(7, {0, 0, 21, 61}, c.width, c.height, 0), c.ok) << c.width << "x" << c.height;
  EXPECT_FALSE(PlainGroup().AddButton(nullptr, true));  // no cell size yet
}

TEST_F(ButtonGroupTest, HitsBecomeOneGroupMessageWithTheIndex) {
  auto* group = Place(new PlainGroup, {0, 0, 21, 61}, 21, 21);
  auto* a = new TToggleButton;
  auto* b = new TToggleButton;
  group->AddButton(a, true);
  group->AddButton(b, true);
  group->ItemEvent(b, kItemHit, 1);
  group->ItemEvent(a, kItemCommit, 9);  // other messages go up unchanged
  TToggleButton stranger;
  group->ItemEvent(&stranger, kItemHit, 1);  // not one of its buttons: dropped
  EXPECT_EQ(parent.log, (std::vector<std::string>{"item 6 1 7", "item 2 0 9"}));
}

TEST_F(ButtonGroupTest, RadioGroupSelectsTheHitButton) {
  auto* group = Place(new TRadioGroup, {0, 0, 21, 61}, 21, 21);
  std::vector<TRadioButton*> buttons;
  for (int i = 0; i < 3; ++i) {
    buttons.push_back(new TRadioButton);
    group->AddButton(buttons.back(), true);
  }
  ASSERT_TRUE(group->SelectButton(0));
  EXPECT_TRUE(buttons[2]->Click({5, 45}, 0));
  EXPECT_EQ(buttons[0]->GetValue(), 0);
  EXPECT_EQ(buttons[2]->GetValue(), 1);
  EXPECT_EQ(group->GetSelected(), 2);
  EXPECT_TRUE(buttons[2]->Click({5, 45}, 0));  // the selected one again still reports
  buttons[1]->DoubleClick({5, 25}, 0);
  EXPECT_EQ(group->GetSelected(), 1);
  EXPECT_EQ(buttons[2]->GetValue(), 0);
  EXPECT_EQ(parent.log, (std::vector<std::string>{"item 6 2 7", "item 6 2 7", "group 6 1"}));
  EXPECT_FALSE(group->SelectButton(3));
  EXPECT_FALSE(group->SelectButton(-1));
  EXPECT_EQ(group->GetSelected(), 1);
}

TEST_F(ButtonGroupTest, ReplacingDeletesOnlyManagedButtons) {
  auto* group = Place(new PlainGroup, {0, 0, 21, 61}, 21, 21);
  bool managedDeleted = false, unmanagedDeleted = false;
  auto* unmanaged = new Noted(&unmanagedDeleted);
  group->AddButton(new Noted(&managedDeleted), true);
  group->AddButton(unmanaged, false);
  ASSERT_TRUE(group->SetButtonAt(0, new TToggleButton, true));
  EXPECT_TRUE(managedDeleted);
  ASSERT_TRUE(group->SetButtonAt(1, new TToggleButton, false));
  EXPECT_FALSE(unmanagedDeleted);
  EXPECT_EQ(group->CountChildren(), 2);
  EXPECT_EQ(group->GetButton(1)->GetLocation(), (Point16{0, 20}));
  TToggleButton spare;
  EXPECT_FALSE(group->SetButtonAt(2, &spare, true));
  delete unmanaged;  // no longer a child: the caller's to delete
}
