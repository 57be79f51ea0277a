#include "foundation/views/View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gLog;

// An item that records the events that reach it.
class Item : public TDlgView {
 public:
  Item(const char* name, int16_t kind) : fName(name) { fKind = kind; }
  bool HandleEvent(EventRecord& event) override {
    if (event.what == kEventEditCommand) {
      gLog.push_back(fName + " edit " + std::to_string(event.message));
      return true;
    }
    return TDlgView::HandleEvent(event);
  }
  bool HandleKey(EventRecord& event) override {
    gLog.push_back(fName + " key " + std::to_string(event.message & 0xFF));
    return true;
  }
  std::string fName;
};

class Window : public TWindow {
 public:
  void EditCommitted(TView* view, int32_t) override { gLog.push_back("committed " + static_cast<Item*>(view)->fName); }
  bool HandleKey(EventRecord& event) override {
    gLog.push_back("window key " + std::to_string(event.message & 0xFF));
    return true;
  }
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    fField = new Item("field", kViewEditText);
    fList = new Item("list", kViewList);
    ASSERT_TRUE(fWindow.AddSubView(fField, true));
    ASSERT_TRUE(fWindow.AddSubView(fList, true));
    fField->PlaceItem(3, Rect16{10, 10, 30, 100});
    fList->PlaceItem(4, Rect16{40, 10, 90, 100});
    fField->SetKind(kViewEditText);  // placing made it a plain dialog item
    WindowMenuHooks().commandOfKey = [](char key) -> int32_t {
      switch (key) {
        case 'z': return -26;
        case 'a': return -34;
        case 'n': return 1001;  // File > New
        default: return 0;
      }
    };
    WindowMenuHooks().doCommand = [](int32_t command, uint16_t) { gLog.push_back("menu " + std::to_string(command)); };
  }
  void TearDown() override { WindowMenuHooks() = TWindowMenuHooks{}; }
  EventRecord Key(char c, uint16_t modifiers) {
    EventRecord e;
    e.what = kEventKeyDown;
    e.message = uint8_t(c);
    e.modifiers = modifiers;
    return e;
  }
  Window fWindow;
  Item* fField = nullptr;
  Item* fList = nullptr;
};

TEST_F(WindowTest, CommandKeysOfTheEditMenuReachTheTarget) {
  fWindow.ItemEvent(fField, kItemGainedFocus, 0);
  EXPECT_EQ(fWindow.GetTarget(), fField);
  struct Case {
    char key;
    const char* expected;
  } cases[] = {{'z', "field edit 1"}, {'a', "field edit 7"}, {'n', "menu 1001"}, {'q', "window key 113"}};
  for (const Case& c : cases) {
    gLog.clear();
    EventRecord e = Key(c.key, kModifierCommand);
    EXPECT_TRUE(fWindow.DispatchEvent(e));
    ASSERT_EQ(gLog.size(), 1u) << c.key;
    EXPECT_EQ(gLog[0], c.expected);
  }
  // Without Ctrl, or without a target, the window's keys handle it.
  gLog.clear();
  EventRecord plain = Key('z', 0);
  fWindow.DispatchEvent(plain);
  fWindow.ItemEvent(fField, kItemLostFocus, 0);
  EXPECT_EQ(fWindow.GetTarget(), nullptr);
  EventRecord noTarget = Key('z', kModifierCommand);
  fWindow.DispatchEvent(noTarget);
  EXPECT_EQ(gLog, (std::vector<std::string>{"window key 122", "window key 122"}));
}

TEST_F(WindowTest, AMouseDownCommitsTheEditFieldAndEditCommandsGoToTheTarget) {
  fWindow.ItemEvent(fField, kItemGainedFocus, 0);
  EventRecord down;
  down.what = kEventMouseDown;
  down.where = Point16{500, 500};  // over nothing
  EXPECT_FALSE(fWindow.DispatchEvent(down));
  EXPECT_EQ(down.what, 0);  // became a null event
  // Committed by the routing, and again by the window's own handling when
  // no subview took the click.
  EXPECT_EQ(gLog, (std::vector<std::string>{"committed field", "committed field"}));

  gLog.clear();
  fWindow.ItemEvent(fList, kItemGainedFocus, 0);
  EventRecord edit;
  edit.what = kEventEditCommand;
  edit.message = kEditCopy;
  fWindow.DispatchEvent(edit);
  EXPECT_EQ(gLog, std::vector<std::string>{"list edit 4"});
  EventRecord activate;
  activate.what = kEventActivate;
  EXPECT_FALSE(fWindow.DispatchEvent(activate));
}

TEST_F(WindowTest, ItemsByNumber) {
  EXPECT_EQ(fWindow.FindItem(3), fField);
  EXPECT_EQ(fWindow.FindItem(4), fList);
  EXPECT_EQ(fWindow.FindItem(5), nullptr);
  fWindow.DisableItem(4, true);
  EXPECT_TRUE(fList->IsDisabled());
  fWindow.ShowItem(3, false);
  EXPECT_FALSE(fField->IsVisible());
  fWindow.DisableItem(9, true);  // no such item: nothing
  Rect16 rect;
  EXPECT_FALSE(fWindow.GetItemRect(3, &rect));  // a plain window has no item list
  fWindow.SetResourceId(4100);
  EXPECT_EQ(fWindow.GetWindowHelpListId(), 4100);
  EXPECT_EQ(EditCommandOfMenuCommand(-180), kEditRedo);
  EXPECT_EQ(EditCommandOfMenuCommand(-31), 0u);
}

}  // namespace
