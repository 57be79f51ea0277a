#include "foundation/views/PopUp.h"

#include "foundation/platform/testing/ScratchResourceFile.h"
#include "foundation/strings/testing/PascalText.h"
#include "foundation/views/Dialog.h"
#include "foundation/views/GroupBox.h"
#include "foundation/views/HelpView.h"
#include "foundation/views/testing/RecordingBinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A binding whose combo boxes, group boxes and static texts are kept here.
class PopUpBinding : public RecordingBinding {
 public:
  struct Combo {
    std::vector<std::string> items;
    int selection = -1;
    bool editable = false;
    std::string edit;
    int limit = 0;
    int rows = 0;
    Rect16 rect;
  };
  TNativeWindow CreateComboBox(TNativeWindow, Rect16& rect, TView*, bool editable) override {
    combos.push_back(Combo{{}, -1, editable, {}, 0, 0, rect});
    return Window(int(combos.size()));
  }
  Combo& Of(TNativeWindow w) { return combos[uintptr_t(w) / 16 - 1]; }
  int ComboItemCount(TNativeWindow w) override { return int(Of(w).items.size()); }
  void ComboInsertItem(TNativeWindow w, int index, const std::string& text) override {
    auto& items = Of(w).items;
    items.insert(items.begin() + std::min<size_t>(size_t(index), items.size()), text);
  }
  void ComboDeleteItem(TNativeWindow w, int index) override {
    Of(w).items.erase(Of(w).items.begin() + index);
    if (Of(w).selection >= int(Of(w).items.size())) Of(w).selection = -1;
  }
  void ComboDeleteAll(TNativeWindow w) override { Of(w).items.clear(); }
  std::string ComboItemText(TNativeWindow w, int index) override { return Of(w).items.at(size_t(index)); }
  int ComboSelection(TNativeWindow w) override { return Of(w).selection; }
  void SetComboSelection(TNativeWindow w, int index) override {
    Of(w).selection = index;
    ++selections;
  }
  std::string ComboEditText(TNativeWindow w) override { return Of(w).edit; }
  void SetComboEditText(TNativeWindow w, const std::string& text) override { Of(w).edit = text; }
  void SetComboTextLimit(TNativeWindow w, int limit) override { Of(w).limit = limit; }
  void SetComboListRows(TNativeWindow w, int rows) override { Of(w).rows = rows; }
  std::vector<std::string> InstalledFontNames() override { return {"Serif", "Arial", "Mono"}; }
  TNativeWindow CreateGroupBox(TNativeWindow, Rect16& rect, TView*, const char* title) override {
    groupBoxes.push_back({rect, title ? title : "(none)"});
    return Window(200 + int(groupBoxes.size()));
  }
  TNativeWindow CreateStaticText(TNativeWindow, Rect16& rect, TView*, const char*, int) override {
    texts.push_back(rect);
    return Window(300 + int(texts.size()));
  }
  void SetControlText(TView*, const unsigned char* text) override {
    shown.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  void DrawSunkenEdge(const Rect16& r) override { edges.push_back(r); }
  void DrawTextInRect(const Rect16& r, const std::string& text, int16_t, int16_t size, uint8_t) override {
    drawn.push_back({r, text, size});
  }

  std::vector<Combo> combos;
  int selections = 0;
  struct Box {
    Rect16 rect;
    std::string title;
  };
  std::vector<Box> groupBoxes;
  std::vector<Rect16> texts;
  std::vector<std::string> shown;
  std::vector<Rect16> edges;
  struct Drawn {
    Rect16 rect;
    std::string text;
    int16_t size;
  };
  std::vector<Drawn> drawn;
};

class Parent : public TDialog {
 public:
  void ItemEvent(TView*, int16_t message, int32_t value) override { events.push_back({message, value}); }
  std::vector<std::pair<int16_t, int32_t>> events;
};

// A menu resource: header, title, items with their four attribute bytes, end.
std::vector<uint8_t> Menu(const std::vector<std::string>& items) {
  std::vector<uint8_t> data(14, 0);
  data.push_back(5);
  for (char c : std::string("Title")) data.push_back(uint8_t(c));
  for (const std::string& item : items) {
    data.push_back(uint8_t(item.size()));
    data.insert(data.end(), item.begin(), item.end());
    data.insert(data.end(), 4, 0);
  }
  data.push_back(0);
  return data;
}

class PopUps : public ::testing::Test {
 protected:
  void SetUp() override { file.Add("MENU", 128, Menu({"Wall", "Slab", "Roof"})); }
  void TearDown() override { parent.DeleteChildren(); }
  TPopUp* Make(int16_t kind = kPopUpList, int16_t menu = 128) {
    auto* popUp = new TPopUp;
    EXPECT_TRUE(popUp->CreatePopUp(&parent, 12, {10, 10, 30, 110}, {10, 0, 30, 8}, menu, 0, 0, kind, 40));
    return popUp;
  }
  std::vector<std::string>& Items(TPopUp* popUp) { return binding.Of(popUp->GetOwnNativeWindow()).items; }

  ScratchResourceFile file;
  PopUpBinding binding;
  Parent parent;
};

TEST_F(PopUps, FilledFromTheMenuResourceInsideTheFrame) {
  TPopUp* popUp = Make();
  EXPECT_EQ(Items(popUp), (std::vector<std::string>{"Wall", "Slab", "Roof"}));
  const PopUpBinding::Combo& combo = binding.Of(popUp->GetOwnNativeWindow());
  EXPECT_EQ(combo.rect, (Rect16{11, 11, 29, 109}));
  EXPECT_EQ(combo.rows, 27);
  EXPECT_FALSE(combo.editable);
  EXPECT_EQ(popUp->GetSuperView(), &parent);
  EXPECT_EQ(popUp->GetAnchor(), kAnchorTopLeft);

  TPopUp* fonts = Make(kPopUpEditable, kFontMenuId);
  EXPECT_EQ(Items(fonts), (std::vector<std::string>{"Arial", "Mono", "Serif"}));
  EXPECT_EQ(binding.Of(fonts->GetOwnNativeWindow()).limit, 40);

  auto* missing = new TPopUp;
  EXPECT_FALSE(missing->CreatePopUp(&parent, 13, {0, 0, 20, 100}, {}, 999, 1, 0, kPopUpList, 0));
  EXPECT_EQ(missing->GetItemCount(), 0);
  EXPECT_FALSE(missing->IsValidItem(1));

  std::vector<std::string> names;
  std::vector<uint8_t> cut = Menu({"Wall"});
  cut.resize(cut.size() - 3);  // the attributes of the item pass the end
  EXPECT_FALSE(ReadMenuItemNames(cut.data(), cut.size(), &names));
  std::vector<uint8_t> noEnd = Menu({});
  noEnd.pop_back();  // no empty name ends the items
  EXPECT_FALSE(ReadMenuItemNames(noEnd.data(), noEnd.size(), &names));
  EXPECT_FALSE(ReadMenuItemNames(cut.data(), 10, &names));
}

TEST_F(PopUps, ItemsAreInsertedDeletedAndSelectedByNumber) {
  TPopUp* popUp = Make();
  popUp->InsertItem(5, TestPStr("Stair").bytes);  // past the end appends
  popUp->InsertItem(0, TestPStr("Zone").bytes);   // 0 inserts at the top
  popUp->AppendItem(TestPStr("Door").bytes);
  EXPECT_EQ(Items(popUp), (std::vector<std::string>{"Zone", "Wall", "Slab", "Roof", "Stair", "Door"}));

  popUp->SetSelectedItem(3);
  EXPECT_EQ(binding.Of(popUp->GetOwnNativeWindow()).selection, 2);
  const int shown = binding.selections;
  popUp->SetSelectedItem(0);  // cleared without touching the control
  EXPECT_EQ(popUp->GetSelectedItem(), 0);
  EXPECT_EQ(binding.selections, shown);
  popUp->SetSelectedItem(9);  // no such item
  EXPECT_EQ(popUp->GetSelectedItem(), 0);

  popUp->SetSelectedItem(2);
  popUp->DeleteItem(2);  // the next item moves into its place and is selected
  EXPECT_EQ(popUp->GetSelectedItem(), 2);
  Str255 text = {};
  popUp->GetText(text);
  EXPECT_EQ(TextOfPStr(text), "Slab");
  popUp->SetSelectedItem(5);
  popUp->DeleteItem(5);  // the last one: nothing takes its place
  EXPECT_EQ(popUp->GetSelectedItem(), -1);
  popUp->DeleteAllItems();
  EXPECT_EQ(popUp->GetItemCount(), 0);
  EXPECT_EQ(popUp->GetSelectedItem(), 0);
}

TEST_F(PopUps, TextsSelectItemsOrFillTheEditField) {
  TPopUp* list = Make();
  EXPECT_TRUE(list->SetText(TestPStr("ROOF").bytes));
  EXPECT_EQ(list->GetSelectedItem(), 3);
  EXPECT_FALSE(list->SetText(TestPStr("Door").bytes));
  EXPECT_EQ(list->GetSelectedItem(), 3);

  TPopUp* editable = Make(kPopUpEditable);
  EXPECT_TRUE(editable->SetText(TestPStr("Door").bytes));
  Str255 text = {};
  editable->GetText(text);
  EXPECT_EQ(TextOfPStr(text), "Door");
  int16_t index = 0;
  EXPECT_TRUE(editable->FindItem(TestPStr("slab").bytes, index));
  EXPECT_EQ(index, 2);
}

TEST_F(PopUps, AChosenItemReachesTheParentOnceAndOnlyFromInside) {
  TPopUp* popUp = Make();
  binding.Of(popUp->GetOwnNativeWindow()).selection = 1;
  EXPECT_TRUE(popUp->Click({15, 20}, 0));
  ASSERT_EQ(parent.events.size(), 1u);
  EXPECT_EQ(parent.events[0].first, kItemPopUpChanged);
  EXPECT_EQ(parent.events[0].second, (2 << 16) | 12);
  EXPECT_TRUE(popUp->Click({15, 20}, 0));  // unchanged: nothing new
  EXPECT_EQ(parent.events.size(), 1u);

  binding.Of(popUp->GetOwnNativeWindow()).selection = 2;
  EXPECT_FALSE(popUp->Click({50, 20}, 0));  // outside the frame
  popUp->SetDisabled(true);
  EXPECT_FALSE(popUp->Click({15, 20}, 0));
  EXPECT_EQ(parent.events.size(), 1u);
}

TEST_F(PopUps, DuplicatePopUpsAreFoundByTheirIdWhileTheyLive) {
  auto* popUp = new TDuplicatePopUp;
  ASSERT_TRUE(popUp->Create(&parent, 4123, {10, 10, 30, 110}, {}, 128, 0, 0, kPopUpList, 0));
  EXPECT_EQ(FindDuplicatePopUp(4123), popUp);
  EXPECT_EQ(popUp->GetMenuId(), 128);
  auto* outside = new TDuplicatePopUp;
  ASSERT_TRUE(outside->Create(&parent, 12, {40, 10, 60, 110}, {}, 128, 0, 0, kPopUpList, 0));
  EXPECT_EQ(FindDuplicatePopUp(12), nullptr);
  parent.DeleteChildren();
  EXPECT_EQ(FindDuplicatePopUp(4123), nullptr);
}

TEST_F(PopUps, GroupBoxesFrameTheirItemsWithATitle) {
  auto* box = new TGroupBox;
  ASSERT_TRUE(box->CreateGroupBox(&parent, {10, 10, 50, 100}, TestPStr("A title longer than sixty-three characters is cut there, not further on").bytes, 0));
  EXPECT_EQ(binding.groupBoxes[0].rect, (Rect16{9, 9, 51, 101}));
  EXPECT_EQ(box->GetTitle()[0], 63);
  TViewColor color;
  box->GetBackColor(color);
  EXPECT_EQ(color, binding.ButtonFaceColor());
  box->SetFrameKind(kGroupBoxFramed);
  box->GetBackColor(color);
  EXPECT_EQ(color, binding.ButtonShadowColor());
  box->DrawSelf();
  EXPECT_EQ(binding.edges.size(), 1u);

  TToolboxDialog dialog;
  dialog.AddItem(statText, {5, 5, 20, 60}, "Options");
  dialog.AddItem(userItem, {30, 5, 90, 200});
  auto* fromItems = new TGroupBox;
  ASSERT_TRUE(fromItems->CreateGroupBoxFromDialogItems(&parent, &dialog, 2, 1, 0));
  EXPECT_EQ(binding.groupBoxes[1].title, "Options");
  EXPECT_EQ(binding.groupBoxes[1].rect, (Rect16{29, 4, 91, 201}));
}

TEST_F(PopUps, HelpLinesShowTheirStringListInTheResourceStyle) {
  file.Add("STR#", 4400, {0, 2, 5, 'F', 'i', 'r', 's', 't', 6, 'S', 'e', 'c', 'o', 'n', 'd'});
  file.Add("TSTL", 4400, {0, 0, 0, 21, 12});
  ViewHelpState() = THelpState{4400, 2};
  auto* help = new THelpView;
  ASSERT_TRUE(help->CreateHelpViewFromResource(&parent, 9, {100, 10, 140, 300}, 4400));
  EXPECT_EQ(help->GetTextFont(), 21);
  EXPECT_EQ(help->GetTextSize(), 12);
  EXPECT_EQ(binding.groupBoxes.back().title, "(none)");
  EXPECT_EQ(binding.texts.back(), (Rect16{113, 14, 137, 296}));
  ASSERT_FALSE(binding.shown.empty());
  EXPECT_EQ(binding.shown.back(), "Second");
  const size_t shown = binding.shown.size();
  help->ShowHelpItem(0, 0);  // the same item: not shown again
  EXPECT_EQ(binding.shown.size(), shown);
  help->ShowHelpItem(4400, 1);
  EXPECT_EQ(binding.shown.back(), "First");
  EXPECT_EQ(ViewHelpState().index, 1);
  help->SetHelpViewText(TestPStr("Own").bytes, 1);  // the same index: nothing
  EXPECT_EQ(binding.shown.back(), "First");
  help->SetHelpViewText(TestPStr("Own").bytes, 7);
  EXPECT_EQ(binding.shown.back(), "Own");

  auto* titled = new THelpView;
  ASSERT_TRUE(titled->CreateHelpView(&parent, 10, {200, 10, 240, 300}, TestPStr("Help").bytes, 5));
  EXPECT_EQ(binding.groupBoxes.back().title, "Help");
  EXPECT_EQ(binding.texts.back(), (Rect16{215, 14, 235, 296}));
  EXPECT_EQ(titled->GetExtra(), 5);

  auto* noList = new THelpView;
  EXPECT_FALSE(noList->CreateHelpViewFromResource(&parent, 11, {0, 0, 40, 100}, 4401));
  delete noList;
  ViewHelpState() = THelpState();

  // A help line without a native text draws its text itself.
  THelpView bare;
  bare.ShowText(TestPStr("Drawn").bytes, 1);
  bare.DrawSelf();
  ASSERT_EQ(binding.drawn.size(), 1u);
  EXPECT_EQ(binding.drawn[0].text, "Drawn");
  EXPECT_EQ(binding.drawn[0].rect.top, 12);
  bare.ShowText(nullptr, 0);
  bare.DrawSelf();
  EXPECT_EQ(binding.drawn.size(), 1u);
  const std::vector<uint8_t> shortStyle{0, 0, 0};
  int16_t font = 0, size = 0;
  EXPECT_FALSE(ReadTextStyleResource(shortStyle.data(), shortStyle.size(), &font, &size));
}

}  // namespace
