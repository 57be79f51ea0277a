#include "foundation/views/Dialog.h"
#include "foundation/views/View.h"

#include "foundation/platform/testing/ScratchResourceFile.h"
#include "foundation/views/Button.h"
#include "foundation/views/HelpView.h"
#include "foundation/views/ViewEvents.h"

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

TEST_F(WindowTest, ButtonValuesByItemNumber) {
  auto* check = new TButton;
  ASSERT_TRUE(fWindow.AddSubView(check, true));
  check->PlaceItem(6, Rect16{100, 10, 120, 100});
  fWindow.SetItemValue(6, 5);
  EXPECT_EQ(check->GetValue(), 1);
  EXPECT_EQ(fWindow.GetItemValue(6), 1);
  fWindow.SetItemValue(6, 0);
  EXPECT_EQ(fWindow.GetItemValue(6), 0);
  fWindow.SetItemValue(3, 1);  // the field is no button: nothing, and it reads 0
  EXPECT_EQ(fWindow.GetItemValue(3), 0);
  EXPECT_EQ(fWindow.GetItemValue(42), 0);
}

// A dialog whose items come from a scratch item list: item 1 the help line,
// item 2 a button.
class HelpAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two items in the order the resource layer delivers them.
    std::vector<uint8_t> list{1, 0};
    for (int16_t top : {200, 20}) {
      list.insert(list.end(), 4, 0);
      for (int16_t v : {top, int16_t(10), int16_t(top + 20), int16_t(300)})
        list.insert(list.end(), {uint8_t(v & 0xFF), uint8_t(v >> 8)});
      list.insert(list.end(), {8, 0});
    }
    fFile.Add("DITL", 4300, list);
    // String list 4300 with two help texts.
    fFile.Add("STR#", 4300, {0, 2, 5, 'F', 'i', 'r', 's', 't', 6, 'S', 'e', 'c', 'o', 'n', 'd'});
    fDialog.SetResourceId(4300);
    fButton = new TButton;
    ASSERT_TRUE(fDialog.AddSubView(fButton, true));
  }
  ScratchResourceFile fFile;
  TDialog fDialog;
  TButton* fButton = nullptr;
};

TEST_F(HelpAreaTest, TheDialogReadsItsItemsAndTheHelpLineFollowsTheMouse) {
  Rect16 rect;
  ASSERT_TRUE(fDialog.GetItemRect(1, &rect));
  EXPECT_EQ(rect, (Rect16{200, 10, 220, 300}));
  EXPECT_FALSE(fDialog.GetItemRect(3, &rect));

  EXPECT_FALSE(fDialog.ShowHelpArea(7, 4300));  // no such item: no help view
  EXPECT_EQ(fDialog.GetHelpView(), nullptr);
  EXPECT_EQ(fDialog.CountChildren(), 1);
  ASSERT_TRUE(fDialog.ShowHelpAreaDefault(1));
  THelpView* help = fDialog.GetHelpView();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->GetItemId(), 1);
  EXPECT_EQ(help->GetHeight(), 20);

  // The mouse over the button shows entry 2 of the window's list.
  fButton->PlaceItem(2, rect);
  ASSERT_TRUE(SetItemHelp(fButton, 2, 0));
  DispatchViewEvent(fButton, kViewEventMouseOver, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(help->GetShownText() + 1), help->GetShownText()[0]), "Second");
  EXPECT_EQ(help->GetShownIndex(), 2);
  // An item's own text wins over the list.
  const uint8_t own[] = {3, 'O', 'w', 'n'};
  ASSERT_TRUE(SetItemHelpText(fButton, own, 9));
  DispatchViewEvent(fButton, kViewEventMouseOver, 0);
  EXPECT_EQ(help->GetShownText()[0], 3);
  EXPECT_EQ(help->GetShownIndex(), 9);
  // Over the window itself, the help line empties.
  DispatchViewEvent(&fDialog, kViewEventMouseOver, 0);
  EXPECT_EQ(help->GetShownText()[0], 0);

  ShowHelpText(&fDialog, own, 4);
  EXPECT_EQ(help->GetShownIndex(), 4);
  ShowHelpEntry(&fDialog, 4300, 1);
  EXPECT_EQ(help->GetShownText()[0], 5);
  SetHelpViewAndShowText(&fDialog, own, 1, nullptr);  // no help view: nothing shown
  EXPECT_EQ(fDialog.GetHelpView(), nullptr);
  fDialog.DeleteChildren();
}

}  // namespace
