// Dialogs built from their template, item list and order table over a
// recording binding: creation order and mnemonics, the item views of each
// kind, Return and Escape, OK refused while an item holds a bad value, the
// modal run and its real parent, and damaged resources refused.
#include "foundation/views/Dialog.h"

#include "foundation/platform/testing/ScratchResourceFile.h"
#include "foundation/views/Button.h"
#include "foundation/views/CustomWidget.h"
#include "foundation/views/StaticText.h"
#include "foundation/views/testing/RecordingBinding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& d, int v) {
  const int16_t s = int16_t(v);
  uint8_t b[2];
  std::memcpy(b, &s, 2);
  d.insert(d.end(), b, b + 2);
}

void PutText(Bytes& d, const std::string& text) {
  d.push_back(uint8_t(text.size()));
  d.insert(d.end(), text.begin(), text.end());
}

Bytes Template(Rect16 bounds, int itemList, const std::string& title) {
  Bytes d;
  for (int v : {bounds.top, bounds.left, bounds.bottom, bounds.right}) Put16(d, v);
  Put16(d, 0);
  d.insert(d.end(), {1, 0, 1, 0, 0, 0, 0, 0});
  Put16(d, itemList);
  PutText(d, title);
  return d;
}

struct Item {
  uint8_t type;
  Rect16 rect;
  std::string data;
};
Bytes ItemList(const std::vector<Item>& items) {
  Bytes d;
  Put16(d, int(items.size()) - 1);
  for (const Item& item : items) {
    d.insert(d.end(), 4, 0);
    for (int v : {item.rect.top, item.rect.left, item.rect.bottom, item.rect.right}) Put16(d, v);
    d.push_back(item.type);
    PutText(d, item.data);
    if (item.data.size() % 2) d.push_back(0);
  }
  return d;
}

Bytes OrderTable(uint8_t flags, const std::vector<std::array<int, 3>>& entries) {
  Bytes d{0, flags};
  Put16(d, int(entries.size()));
  for (const auto& e : entries) d.insert(d.end(), {uint8_t(e[0]), uint8_t(e[1]), uint8_t(e[2]), 0});
  return d;
}

std::string IconData(int id) {
  Bytes d;
  Put16(d, id);
  return std::string(d.begin(), d.end());
}

// Takes a resource out of the scratch file so that the test can add another.
void Remove(const char (&type)[5], int16_t id) {
  Handle h = GetResource(FourCharCode(type), id);
  RemoveResource(h);
  DisposeHandle(h);
}

std::string Text(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Makes dialog windows and controls as numbered windows and keeps what was asked.
class DialogBinding : public RecordingBinding {
 public:
  // Binds the view to its new window, as the window layer does.
  TNativeWindow Make(TView* view, const std::string& what) {
    made.push_back(what);
    TNativeWindow w = Window(100 + int(made.size()));
    ports[w] = Port(100 + int(made.size()));
    view->SetNativeWindow(w);
    return w;
  }
  TNativeWindow CreateDialogWindow(Rect16&, TView* view, const char* title) override {
    return Make(view, std::string("dialog ") + title);
  }
  void DestroyDialogWindow(TNativeWindow) override { log.push_back("destroy dialog"); }
  TNativeWindow CreatePushButton(TNativeWindow, Rect16&, TView* view, const char* title, int role,
                                 bool isDefault) override {
    return Make(view, "button " + std::string(title) + " role " + std::to_string(role) + (isDefault ? " default" : ""));
  }
  TNativeWindow CreateCheckBox(TNativeWindow, Rect16&, TView* view, const char* title, bool) override {
    return Make(view, std::string("checkbox ") + title);
  }
  TNativeWindow CreateRadioButton(TNativeWindow, Rect16&, TView* view, const char* title) override {
    return Make(view, std::string("radio ") + title);
  }
  TNativeWindow CreateStaticText(TNativeWindow, Rect16&, TView* view, const char* text, int) override {
    return Make(view, std::string("static ") + text);
  }
  TNativeWindow CreateCustomWidget(TNativeWindow, Rect16&, TView* view, bool, bool, bool) override {
    return Make(view, "widget");
  }
  void SetButtonCheck(TNativeWindow w, int state) override { checks[w] = state; }
  int GetButtonCheck(TNativeWindow w) override { return checks[w]; }
  TNativeWindow WindowOfPort(TPort port) override {
    for (const auto& [w, p] : ports)
      if (p == port) return w;
    return nullptr;
  }
  void SetRealParent(TNativeWindow, TNativeWindow parent) override { realParent = parent; }
  void BeginModal(TNativeWindow) override { log.push_back("begin modal"); }
  void EndModal(TNativeWindow) override { log.push_back("end modal"); }
  int16_t FindWindowPart(Point16, TNativeWindow* window) override {
    *window = partWindow;
    return part;
  }
  void Beep() override { log.push_back("beep"); }
  void RunModalLoop(TNativeWindow w) override {
    log.push_back("loop");
    if (loop) loop(w);
  }

  std::vector<std::string> made;
  std::map<TNativeWindow, int> checks;
  TNativeWindow realParent = nullptr;
  int16_t part = kWindowPartDesktop;
  TNativeWindow partWindow = nullptr;
  std::function<void(TNativeWindow)> loop;
};

// An item that holds a bad value while told so.
class ValueItem : public TDlgView {
 public:
  bool HasBadValue() override { return bad; }
  bool bad = false;
};

// Records the items it is asked to create, in order, and makes value items
// of the edit kind.
class RecordingDialog : public TDialog {
 public:
  bool CreateItem(int16_t item, uint8_t type, const Rect16& rect, const uint8_t* text) override {
    created.push_back(std::to_string(item) + ":" + Text(text));
    return !recordOnly ? TDialog::CreateItem(item, type, rect, text) : true;
  }
  TDlgView* CreateItemView(int16_t item, uint8_t type, const Rect16& rect, const uint8_t* text) override {
    if ((type & kDialogItemKindMask) != kDialogItemEditText) return TDialog::CreateItemView(item, type, rect, text);
    auto* field = new ValueItem;
    AddSubView(field, false);
    field->PlaceItem(item, rect);
    return field;
  }
  void ItemHit(TDlgView*, int16_t item) override { hits.push_back(item); }
  void ItemHitHook(TDialog*, TDlgView*) override { ++hooks; }
  void Accepted() override { accepted = true; }
  void HandleOtherEvent(EventRecord&) override { ++otherEvents; }
  void Activate(bool active) override { activations.push_back(active); }

  int otherEvents = 0;
  std::vector<bool> activations;
  bool recordOnly = false;
  std::vector<std::string> created;
  std::vector<int16_t> hits;
  int hooks = 0;
  bool accepted = false;
};

EventRecord Key(char c) {
  EventRecord e;
  e.what = kEventKeyDown;
  e.message = uint8_t(c);
  return e;
}

// A fixture dialog 4000: OK, Cancel, a check box, a radio button, a prompt,
// the information icon and a field.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fFile.Add("DLOG", 4000, Template({40, 40, 240, 400}, 4001, "Fixture"));
    fFile.Add("DITL", 4001, {1, 0});  // the list the template names only has to exist
    fFile.Add("DITL", 4000,
              ItemList({{4, {160, 300, 180, 380}, "OK"},
                        {4, {160, 200, 180, 280}, "Cancel"},
                        {5, {10, 10, 30, 200}, "Snap"},
                        {0x86, {40, 10, 60, 200}, "Metric"},  // the disabled bit is ignored
                        {8, {70, 10, 90, 100}, "Length:"},
                        {32, {100, 10, 132, 42}, IconData(1)},
                        {16, {70, 110, 90, 300}, "0"}}));
  }
  ScratchResourceFile fFile;
  DialogBinding fBinding;
};

TEST_F(DialogTest, ResourceReadersRefuseLengthsAndCountsThatPassTheirData) {
  const Bytes good = Template({1, 2, 3, 4}, 9, "Title");
  TDialogTemplate t;
  ASSERT_TRUE(ParseDialogTemplate(good.data(), good.size(), t));
  EXPECT_EQ(t.bounds, (Rect16{1, 2, 3, 4}));
  EXPECT_EQ(t.itemListId, 9);
  EXPECT_EQ(Text(t.title), "Title");
  EXPECT_FALSE(ParseDialogTemplate(good.data(), good.size() - 1, t));  // the title passes the data
  EXPECT_FALSE(ParseDialogTemplate(good.data(), kDialogTemplateHeaderSize, t));

  TItemOrderTable table;
  const Bytes order = OrderTable(0x40, {{3, 4, 'N'}, {5, 5, 'a'}});
  ASSERT_TRUE(ParseItemOrderTable(order.data(), order.size(), table));
  EXPECT_EQ(table.entries.size(), 2u);
  EXPECT_FALSE(ParseItemOrderTable(order.data(), order.size() - 1, table));
  Bytes negative = order;
  negative[2] = 0xFF, negative[3] = 0xFF;
  EXPECT_FALSE(ParseItemOrderTable(negative.data(), negative.size(), table));
  EXPECT_FALSE(ParseItemOrderTable(order.data(), 3, table));

  std::vector<TDialogItem> items;
  const Bytes list = ItemList({{4, {}, "OK"}, {8, {}, "Odd"}});
  ASSERT_TRUE(ReadDialogItems(list.data(), list.size(), items));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(Text(items[1].text), "Odd");
  Bytes more = list;
  more[0] = 2;  // three items claimed, two there
  EXPECT_FALSE(ReadDialogItems(more.data(), more.size(), items));
  EXPECT_TRUE(items.empty());
  EXPECT_FALSE(ReadDialogItems(list.data(), list.size() - 3, items));  // the last text is cut
}

TEST(DialogText, InsertChar) {
  struct Case {
    std::string text;
    int16_t position;
    bool ok;
    std::string want;
  } cases[] = {
      {"Name", 1, true, "&Name"},  {"Name", 4, true, "Nam&e"}, {"Name", 0, false, "Name"},
      {"Name", 5, false, "Name"},  {"", 1, false, ""},         {std::string(255, 'x'), 1, false, std::string(255, 'x')},
  };
  for (const Case& c : cases) {
    uint8_t text[256];
    text[0] = uint8_t(c.text.size());
    std::memcpy(text + 1, c.text.data(), c.text.size());
    EXPECT_EQ(InsertChar(text, c.position, '&'), c.ok) << c.text << " " << c.position;
    EXPECT_EQ(Text(text), c.want);
  }
}

TEST_F(DialogTest, LoadingNeedsTheTemplateAndTheItemListItNames) {
  TDialog missing;
  EXPECT_FALSE(missing.LoadFromResource(4100, 0));
  fFile.Add("DLOG", 4100, Template({0, 0, 10, 10}, 4199, "No list"));
  TDialog noList;
  EXPECT_FALSE(noList.LoadFromResource(4100, 0));
  Bytes damaged = Template({0, 0, 10, 10}, 4000, "Cut");
  damaged.pop_back();
  fFile.Add("DLOG", 4101, damaged);
  TDialog cut;
  EXPECT_FALSE(cut.LoadFromResource(4101, 0));

  TDialog dialog;
  ASSERT_TRUE(dialog.LoadFromResource(77, 4000));
  EXPECT_EQ(dialog.GetDialogId(), 4000);
  EXPECT_EQ(dialog.GetResourceId(), 4000);
  EXPECT_EQ(dialog.GetWindowHelpListId(), 77);
  EXPECT_TRUE(dialog.IsInDialog());
  // Items come from the list of the dialog's own id.
  Rect16 rect;
  ASSERT_TRUE(dialog.GetItemRect(3, &rect));
  EXPECT_EQ(rect, (Rect16{10, 10, 30, 200}));
}

TEST_F(DialogTest, AnOrderTableOrdersTheItemsAndMarksTheirMnemonics) {
  fFile.Add("DLOG", 4200, Template({0, 0, 100, 100}, 4200, "Order"));
  fFile.Add("DITL", 4200,
            ItemList({{8, {}, "one"}, {8, {}, "two"}, {8, {}, "Name and name"}, {8, {}, "four"}, {8, {}, "bAr"},
                      {8, {}, "six"}}));
  struct Case {
    uint8_t flags;
    std::vector<std::array<int, 3>> entries;
    std::vector<std::string> want;
  } cases[] = {
      {0x40,
       {{3, 4, 'N'}, {5, 5, 'a'}},
       {"1:one", "2:two", "6:six", "3:&Name and name", "4:four", "5:b&Ar"}},
      // Without the order flag: list order, each item with its entry's mnemonic.
      {0, {{6, 0, 'x'}, {2, 0, 'w'}, {2, 0, 'o'}}, {"1:one", "2:t&wo", "3:Name and name", "4:four", "5:bAr", "6:si&x"}},
      // Items outside the list and out-of-range numbers are passed over.
      {0x40, {{9, -3, 'q'}, {1, 1, 'o'}}, {"2:two", "3:Name and name", "4:four", "5:bAr", "6:six", "1:&one"}},
  };
  int id = 4200;
  for (const Case& c : cases) {
    fFile.Add("ASID", 4200, OrderTable(c.flags, c.entries));
    RecordingDialog dialog;
    dialog.recordOnly = true;
    ASSERT_TRUE(dialog.LoadFromResource(4200, 0));
    EXPECT_TRUE(dialog.CreateItems());
    EXPECT_EQ(dialog.created, c.want) << id;
    Remove("ASID", 4200);
    ++id;
  }
  RecordingDialog dialog;
  ASSERT_TRUE(dialog.LoadFromResource(4200, 0));
  uint8_t mnemonic = 1;
  EXPECT_FALSE(dialog.FindMnemonicOfItem(3, mnemonic));  // no table now
  EXPECT_EQ(mnemonic, 0);
}

TEST_F(DialogTest, EveryItemKindGetsItsView) {
  RecordingDialog dialog;
  ASSERT_TRUE(dialog.LoadFromResource(4000, 0));
  ASSERT_TRUE(dialog.CreateNativeWindow());
  EXPECT_EQ(fBinding.made, (std::vector<std::string>{"dialog Fixture", "button OK role 1 default", "button Cancel role 2",
                                                     "checkbox Snap", "radio Metric", "static Length:", "widget"}));
  EXPECT_NE(dynamic_cast<TTextPushButton*>(dialog.FindItem(1)), nullptr);
  EXPECT_NE(dynamic_cast<TMacCheckBox*>(dialog.FindItem(3)), nullptr);
  EXPECT_NE(dynamic_cast<TMacRadioButton*>(dialog.FindItem(4)), nullptr);
  EXPECT_NE(dynamic_cast<TTextPromptView*>(dialog.FindItem(5)), nullptr);
  auto* icon = dynamic_cast<TWarnIcon*>(dialog.FindItem(6));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetIconKind(), TWarnIcon::kInformationIcon);
  EXPECT_NE(dynamic_cast<ValueItem*>(dialog.FindItem(7)), nullptr);
  EXPECT_EQ(dialog.GetHeight(), 200);
  EXPECT_EQ(dialog.GetWidth(), 360);
  EXPECT_EQ(FindWindowOfNativeWindow(dialog.GetOwnNativeWindow()), &dialog);
  // Shown, in its modal state.
  EXPECT_EQ(fBinding.log, (std::vector<std::string>{"begin modal", "show 101"}));
  // The check box's value is the native check.
  dialog.SetItemValue(3, 1);
  EXPECT_EQ(dialog.GetItemValue(3), 1);
  EXPECT_EQ(fBinding.checks[RecordingBinding::Window(104)], 1);
}

TEST_F(DialogTest, AKindNoOneMakesFailsTheItems) {
  fFile.Add("DLOG", 4300, Template({0, 0, 100, 100}, 4300, "Kinds"));
  // An icon item without its 16-bit id, or with a negative one.
  for (const std::string& icon : {IconData(-4), std::string("\x01", 1)}) {
    fFile.Add("DITL", 4300, ItemList({{4, {}, "OK"}, {32, {}, icon}}));
    TDialog dialog;
    ASSERT_TRUE(dialog.LoadFromResource(4300, 0));
    EXPECT_FALSE(dialog.CreateNativeWindow());
    EXPECT_EQ(dialog.CountChildren(), 1);  // the button only
    Remove("DITL", 4300);
  }
  // An icon id above the system's three icons shows that image.
  fFile.Add("DITL", 4300, ItemList({{4, {}, "OK"}, {32, {0, 0, 32, 32}, IconData(128)}}));
  TDialog images;
  ASSERT_TRUE(images.LoadFromResource(4300, 0));
  EXPECT_TRUE(images.CreateNativeWindow());
  EXPECT_NE(dynamic_cast<TIconView*>(images.FindItem(2)), nullptr);
  // The plain dialog makes no edit fields.
  TDialog plain;
  ASSERT_TRUE(plain.LoadFromResource(4000, 0));
  EXPECT_FALSE(plain.CreateNativeWindow());
  EXPECT_FALSE(fBinding.IsWindowVisible(plain.GetOwnNativeWindow()));
}

TEST_F(DialogTest, DamagedItemListsAndOrderTablesAreRefused) {
  fFile.Add("DLOG", 4400, Template({0, 0, 100, 100}, 4400, "Damaged"));
  Bytes list = ItemList({{8, {}, "one"}, {8, {}, "two"}});
  list[0] = 5;
  fFile.Add("DITL", 4400, list);
  RecordingDialog dialog;
  dialog.recordOnly = true;
  ASSERT_TRUE(dialog.LoadFromResource(4400, 0));
  EXPECT_FALSE(dialog.CreateItems());
  EXPECT_TRUE(dialog.created.empty());

  Remove("DITL", 4400);
  fFile.Add("DITL", 4400, ItemList({{8, {}, "one"}}));
  Bytes order = OrderTable(0x40, {{1, 1, 'o'}});
  order[2] = 9;
  fFile.Add("ASID", 4400, order);
  EXPECT_FALSE(dialog.CreateItems());
  EXPECT_TRUE(dialog.created.empty());
}

TEST_F(DialogTest, ReturnAndEscapeEndTheDialogAndABadValueKeepsItOpen) {
  RecordingDialog dialog;
  ASSERT_TRUE(dialog.LoadFromResource(4000, 0));
  ASSERT_TRUE(dialog.CreateNativeWindow());
  auto* field = dynamic_cast<ValueItem*>(dialog.FindItem(7));
  ASSERT_NE(field, nullptr);
  field->bad = true;
  EventRecord ret = Key('\r');
  EXPECT_TRUE(dialog.HandleKey(ret));
  EXPECT_EQ(dialog.GetResult(), 0);  // refused while the field is bad
  EXPECT_EQ(dialog.hits, (std::vector<int16_t>{1}));
  field->bad = false;
  EventRecord enter = Key('\x03');
  EXPECT_TRUE(dialog.HandleKey(enter));
  EXPECT_EQ(dialog.GetResult(), 1);
  // A second hit after the result still calls the hook but changes nothing.
  const int hooks = dialog.hooks;
  EventRecord esc = Key('\x1B');
  dialog.ItemEvent(dialog.FindItem(3), kItemHit, 3);
  EXPECT_EQ(dialog.hooks, hooks + 1);
  EXPECT_EQ(dialog.GetResult(), 1);
  EXPECT_EQ(dialog.hits.size(), 2u);
  // Escape ends with 2 even when the result was already set.
  EXPECT_TRUE(dialog.HandleKey(esc));
  EXPECT_EQ(dialog.GetResult(), 2);
  EventRecord other = Key('a');
  EXPECT_FALSE(dialog.HandleKey(other));

  // Without a default item Return is not handled; a cancel item that is no
  // push button leaves Escape alone.
  RecordingDialog other2;
  ASSERT_TRUE(other2.LoadFromResource(4000, 0));
  ASSERT_TRUE(other2.CreateNativeWindow());
  other2.SetDefaultItem(42);
  other2.SetCancelItem(3);
  EXPECT_FALSE(other2.HandleKey(ret));
  EXPECT_FALSE(other2.HandleKey(esc));
  EXPECT_EQ(other2.GetResult(), 0);
  // A hit on an item that is neither default nor cancel notifies and goes on.
  other2.ItemEvent(other2.FindItem(5), kItemHit, 5);
  EXPECT_EQ(other2.hits, (std::vector<int16_t>{5}));
  EXPECT_EQ(other2.GetResult(), 0);
}

TEST_F(DialogTest, RunModalRunsTheLoopUntilTheResultAndEndsTheModalState) {
  RecordingDialog dialog;
  ASSERT_TRUE(dialog.LoadFromResource(4000, 0));
  fBinding.loop = [&](TNativeWindow) {
    EXPECT_TRUE(IsDialogRunning(&dialog));
    EventRecord ret = Key('\r');
    dialog.HandleKey(ret);
    EXPECT_FALSE(IsDialogRunning(&dialog));
  };
  EXPECT_TRUE(dialog.RunModal(false));
  EXPECT_TRUE(dialog.accepted);
  EXPECT_EQ(fBinding.log, (std::vector<std::string>{"begin modal", "show 101", "loop", "hide 101", "end modal"}));
  EXPECT_EQ(fBinding.cursor, kDefaultCursorId);

  // The close box cancels.
  RecordingDialog closed;
  ASSERT_TRUE(closed.LoadFromResource(4000, 0));
  fBinding.loop = [&](TNativeWindow) { CancelDialogFromClose(&closed); };
  EXPECT_FALSE(closed.RunModal(false));
  EXPECT_EQ(closed.GetResult(), 2);
  EXPECT_FALSE(closed.accepted);
}

TEST_F(DialogTest, ADialogOverAnotherDialogTakesItAsItsRealParent) {
  RecordingDialog first;
  ASSERT_TRUE(first.LoadFromResource(4000, 0));
  ASSERT_TRUE(first.CreateNativeWindow());
  const TNativeWindow firstWindow = first.GetOwnNativeWindow();
  fBinding.currentPort = fBinding.PortOf(firstWindow);
  {
    RecordingDialog second;
    ASSERT_TRUE(second.LoadFromResource(4000, 0));
    ASSERT_TRUE(second.CreateNativeWindow());
    EXPECT_EQ(fBinding.realParent, firstWindow);
  }
  // The port current before the second dialog comes back with its end.
  EXPECT_EQ(fBinding.currentPort, fBinding.PortOf(firstWindow));
  fBinding.realParent = nullptr;
  RecordingDialog third;
  third.SetNoOwner(true);
  ASSERT_TRUE(third.LoadFromResource(4000, 0));
  ASSERT_TRUE(third.CreateNativeWindow());
  EXPECT_EQ(fBinding.realParent, nullptr);
}

TEST_F(DialogTest, AModelessDialogDestroyedWhileShownEndsItsModalState) {
  {
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.LoadFromResource(4000, 0));
    ASSERT_TRUE(dialog.CreateNativeWindow());
  }
  EXPECT_EQ(fBinding.log, (std::vector<std::string>{"begin modal", "show 101", "end modal", "destroy dialog"}));
}

TEST_F(DialogTest, ClicksOutsideTheItemsAndEventsOfOtherWindows) {
  RecordingDialog dialog;
  ASSERT_TRUE(dialog.LoadFromResource(4000, 0));
  ASSERT_TRUE(dialog.CreateNativeWindow());
  fBinding.log.clear();
  const TNativeWindow own = dialog.GetOwnNativeWindow(), other = RecordingBinding::Window(7);
  struct Case {
    int16_t part;
    TNativeWindow window;
    bool handled;
    bool beeps;
  } cases[] = {
      {kWindowPartContent, own, false, false},   // the items take it
      {kWindowPartDrag, own, true, false},       // the window moves itself
      {kWindowPartContent, other, true, true},   // another window while the dialog is up
      {kWindowPartDrag, other, true, true},
      {kWindowPartDesktop, nullptr, true, false},
      {kWindowPartMenuBar, nullptr, true, false},
      {9, own, false, false},
  };
  for (const Case& c : cases) {
    fBinding.part = c.part;
    fBinding.partWindow = c.window;
    fBinding.log.clear();
    EventRecord down;
    down.what = kEventMouseDown;
    down.where = {-100, -100};  // outside every item
    EXPECT_EQ(dialog.HandleEvent(down), c.handled) << c.part;
    EXPECT_EQ(fBinding.log == std::vector<std::string>{"beep"}, c.beeps) << c.part;
  }
  EventRecord update;
  update.what = kEventUpdate;
  update.message = uintptr_t(RecordingBinding::Port(9));
  EXPECT_FALSE(dialog.HandleEvent(update));
  EXPECT_EQ(dialog.otherEvents, 1);
  EventRecord activate;
  activate.what = kEventActivate;
  activate.message = uintptr_t(dialog.GetPort());
  activate.modifiers = kModifierActive;
  EXPECT_TRUE(dialog.HandleEvent(activate));
  activate.message = uintptr_t(RecordingBinding::Port(9));
  EXPECT_TRUE(dialog.HandleEvent(activate));
  EXPECT_EQ(dialog.activations, std::vector<bool>{true});
  EXPECT_EQ(dialog.otherEvents, 2);
}

}  // namespace
