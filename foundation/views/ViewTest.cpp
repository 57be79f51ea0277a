#include "foundation/views/Dialog.h"
#include "foundation/views/View.h"

#include "foundation/views/testing/RecordingBinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using R = RecordingBinding;

Rect16 FrameOf(const TView& v) {
  Rect16 r;
  v.GetFrame(r);
  return r;
}

// A view that notes what reaches it.
class Probe : public TDlgView {
 public:
  explicit Probe(std::string name, std::vector<std::string>* log = nullptr) : fName(std::move(name)), fLog(log) {}
  ~Probe() override {
    if (fLog) fLog->push_back("delete " + fName);
  }
  bool Click(Point16 p, uint16_t) override {
    if (fLog) fLog->push_back("click " + fName + " " + std::to_string(p.v) + "," + std::to_string(p.h));
    return true;
  }
  void FocusChanged(bool focused) override {
    if (fLog) fLog->push_back(std::string(focused ? "focus " : "unfocus ") + fName);
  }
  void DrawSelf() override {
    if (fLog) fLog->push_back("draw " + fName);
  }
  void Place(int16_t v, int16_t h, int16_t height, int16_t width) {
    fLocation = {v, h};
    fHeight = height;
    fWidth = width;
  }
  void Bind(TNativeWindow w) { SetNativeWindow(w); }
  std::string fName;
  std::vector<std::string>* fLog;
};

// A window that notes item messages and help requests.
class Window : public TDialog {
 public:
  explicit Window(std::vector<std::string>* log) : fLog(log) {}
  void ItemEvent(TView* view, int16_t message, int32_t) override {
    fLog->push_back("item " + static_cast<Probe*>(view)->fName + " " + std::to_string(message));
  }
  void HandleNotification(TNotification& n) override {
    if (n.fInterest->fKind == kInterestHelp) fLog->push_back("help");
  }
  std::vector<std::string>* fLog;
};

class ViewTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearFocusedView(); }
  R binding;
  std::vector<std::string> log;
};

TEST_F(ViewTest, FramesFollowTheAnchor) {
  struct Case {
    int32_t anchor;
    Rect16 frame;
  } cases[] = {
      {kAnchorCentre, {8, 17, 13, 24}},      {kAnchorTopLeft, {10, 20, 15, 27}},   {kAnchorTopRight, {10, 13, 15, 20}},
      {kAnchorBottomLeft, {5, 20, 10, 27}},  {kAnchorBottomRight, {5, 13, 10, 20}}, {kAnchorWindow, {4, 5, 9, 12}},
  };
  for (const Case& c : cases) {
    TView parent;
    parent.MoveTo({6, 15});
    auto* child = new Probe("c");
    child->Place(4, 5, 5, 7);  // global (10, 20) through the parent; (4, 5) in window coordinates
    ASSERT_TRUE(parent.AddSubView(child, true));
    child->SetAnchor(kAnchorTopLeft);
    TView* v = child;
    Rect16 before = FrameOf(*v);
    // Changing the anchor keeps the frame where it is; then the location names the new point.
    child->SetAnchor(c.anchor);
    if (c.anchor != kAnchorWindow) {
      EXPECT_EQ(FrameOf(*v), before) << c.anchor;
    }
    child->Place(4, 5, 5, 7);
    EXPECT_EQ(FrameOf(*v), c.frame) << "anchor " << c.anchor;
  }
}

TEST_F(ViewTest, SetFrameStoresTheCentreOrTheCornerRelativeToTheParent) {
  TView parent;
  parent.MoveTo({100, 200});
  auto* centred = new Probe("a");
  auto* cornered = new Probe("b");
  parent.AddSubView(centred, true);
  parent.AddSubView(cornered, true);
  centred->SetAnchor(kAnchorCentre);
  centred->SetFrame({110, 220, 121, 241});
  EXPECT_EQ(centred->GetLocation(), (Point16{15, 30}));
  EXPECT_EQ(FrameOf(*centred), (Rect16{110, 220, 121, 241}));
  cornered->SetFrame({110, 220, 121, 241});
  EXPECT_EQ(cornered->GetLocation(), (Point16{10, 20}));
  EXPECT_EQ(cornered->GetHeight(), 11);
  EXPECT_EQ(cornered->GetWidth(), 21);
}

TEST_F(ViewTest, NativeWindowsFollowTheirViewsAndParents) {
  TView root;
  auto* panel = new Probe("panel");
  auto* button = new Probe("button");
  root.AddSubView(panel, true);
  panel->AddSubView(button, true);
  panel->Bind(R::Window(1));
  button->Bind(R::Window(2));
  binding.ports[R::Window(1)] = R::Port(1);
  button->Place(0, 0, 10, 20);
  button->SetAnchor(kAnchorCentre);

  EXPECT_EQ(button->GetLocation(), (Point16{5, 10}));  // the centre of the unmoved frame
  panel->MoveTo({30, 40});
  EXPECT_EQ(binding.moves[R::Window(1)].back(), (Point16{30, 40}));
  // The child follows its moved parent, its corner half its size before its centre.
  EXPECT_EQ(binding.moves[R::Window(2)].back(), (Point16{30, 40}));
  button->MoveTo({0, 0});
  EXPECT_EQ(binding.moves[R::Window(2)].back(), (Point16{25, 30}));
  EXPECT_EQ(binding.currentPort, R::Port(1));
  button->MoveTo({-40, -50});  // negative positions become 0
  EXPECT_EQ(binding.moves[R::Window(2)].back(), (Point16{0, 0}));
  button->SetSize(12, 24);
  EXPECT_EQ(binding.sizes[R::Window(2)], (std::pair<int16_t, int16_t>{12, 24}));

  // Rectangles for the focus frame are counted from the nearest window with a port.
  Rect16 focus;
  button->GetFocusRect(focus);
  EXPECT_EQ(focus, (Rect16{-40, -50, -28, -26}));
  EXPECT_EQ(GetNativeWindow(button), R::Window(2));
  EXPECT_EQ(GetParentNativeWindow(button), R::Window(1));
  EXPECT_EQ(GetViewPort(button), R::Port(1));
}

TEST_F(ViewTest, HidingAFocusedViewWithoutANativeWindowEndsItsFocus) {
  Window window(&log);
  auto* plain = new Probe("plain", &log);
  auto* bound = new Probe("bound", &log);
  window.AddSubView(plain, true);
  window.AddSubView(bound, true);
  plain->SetCanTakeFocus(true);
  bound->SetCanTakeFocus(true);
  bound->Bind(R::Window(3));

  ASSERT_TRUE(plain->SetFocus(true, false));
  EXPECT_EQ(GetFocusedView(), plain);
  EXPECT_EQ(GetFocusOwner(), kFocusOwnerFramework);
  plain->SetVisible(false);
  EXPECT_FALSE(plain->IsFocused());
  EXPECT_EQ(GetFocusedView(), nullptr);

  ASSERT_TRUE(bound->SetFocus(true, false));
  EXPECT_EQ(binding.keyboardFocus, R::Window(3));
  bound->SetVisible(false);
  EXPECT_TRUE(bound->IsFocused());  // only the window is hidden
  EXPECT_EQ(binding.log.back(), "hide 3");
  EXPECT_EQ(log, (std::vector<std::string>{"item plain 0", "focus plain", "item plain 1", "unfocus plain",
                                           "item bound 0", "focus bound"}));
}

TEST_F(ViewTest, TabAndShiftTabWalkTheFocusableViewsAndWrap) {
  Window window(&log);
  std::vector<Probe*> views;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    auto* v = new Probe(name);
    window.AddSubView(v, true);
    views.push_back(v);
  }
  for (Probe* v : views) v->SetCanTakeFocus(true);
  views[1]->SetDisabled(true);        // b cannot take the focus
  views[3]->SetCanTakeFocus(false);   // nor d
  auto key = [&](bool shift) {
    EventRecord e;
    e.what = kEventKeyDown;
    e.message = 9;
    e.modifiers = shift ? kModifierShift : 0;
    EXPECT_TRUE(window.DispatchEvent(e));
    return GetFocusedView() ? static_cast<Probe*>(GetFocusedView())->fName : std::string("none");
  };
  EXPECT_EQ(key(false), "a");  // nothing focused: the first
  EXPECT_EQ(key(true), "e");   // no previous: the last
  EXPECT_EQ(key(false), "a");  // on the last: wraps to the first
  EXPECT_EQ(key(false), "c");
  EXPECT_EQ(key(false), "e");
  EXPECT_EQ(key(true), "c");
  ClearFocusedView();
  EXPECT_EQ(key(true), "a");   // nothing focused: Shift+Tab takes the first
}

TEST_F(ViewTest, DisablingTheKeyboardFocusMovesItToTheNextVisibleTabStop) {
  Window window(&log);
  auto* a = new Probe("a");
  window.AddSubView(a, true);
  a->Bind(R::Window(1));
  binding.tabStops = {R::Window(1), R::Window(2), R::Window(3), R::Window(4)};
  binding.visible = {{R::Window(2), false}, {R::Window(3), true}, {R::Window(4), true}};
  binding.keyboardFocus = R::Window(1);
  a->SetDisabled(true);
  EXPECT_EQ(binding.keyboardFocus, R::Window(3));
  EXPECT_FALSE(binding.enabledState[R::Window(1)]);
  a->SetDisabled(false);
  EXPECT_TRUE(binding.enabledState[R::Window(1)]);
  // With no visible tab stop at all, the plain next one.
  binding.visible.clear();
  EXPECT_EQ(NextVisibleTabItem(nullptr, R::Window(1), false), R::Window(2));
  EXPECT_EQ(NextVisibleTabItem(nullptr, R::Window(1), true), R::Window(4));
}

TEST_F(ViewTest, AContainerHandsTheFocusToItsFirstChildThatTakesIt) {
  Window window(&log);
  auto* group = new Probe("group");
  window.AddSubView(group, true);
  auto* first = new Probe("first");
  auto* second = new Probe("second");
  group->AddSubView(first, true);
  group->AddSubView(second, true);
  second->SetCanTakeFocus(true);
  EXPECT_FALSE(group->SetFocus(true, false));
  EXPECT_TRUE(group->SetFocus(true, true));
  EXPECT_EQ(GetFocusedView(), second);
  // Focusing another view takes the focus from the first.
  first->SetCanTakeFocus(true);
  EXPECT_TRUE(first->SetFocus(true, false));
  EXPECT_FALSE(second->IsFocused());
  EXPECT_EQ(SetFocusOwner(2), 1);
  EXPECT_EQ(GetFocusedView(), nullptr);
  EXPECT_EQ(GetFocusOwner(), 2);
}

TEST_F(ViewTest, MouseDownsInsideTheFrameClickAndFocusOutsideNothing) {
  Window window(&log);
  auto* v = new Probe("v", &log);
  v->Place(10, 10, 20, 20);
  window.AddSubView(v, true);
  v->SetCanTakeFocus(true);
  EventRecord down;
  down.what = kEventMouseDown;
  down.where = {5, 5};
  EXPECT_FALSE(v->HandleEvent(down));
  EXPECT_EQ(GetFocusedView(), nullptr);
  binding.origin = {100, 100};  // the port's origin: global (115, 112) is local (15, 12)
  down.where = {115, 112};
  EXPECT_TRUE(window.DispatchEvent(down));
  EXPECT_EQ(GetFocusedView(), v);
  EXPECT_EQ(log.back(), "click v 15,12");
  // An invisible view passes nothing on.
  v->SetVisible(false);
  log.clear();
  EXPECT_FALSE(v->DispatchEvent(down));
  EXPECT_TRUE(log.empty());
}

TEST_F(ViewTest, UpdatesDrawTheTreeWithClipsAndTheFocusFrame) {
  Window window(&log);
  ASSERT_TRUE(RegisterWindow(&window, R::Port(7), R::Window(7)));
  auto* v = new Probe("v", &log);
  auto* inner = new Probe("inner", &log);
  window.AddSubView(v, true);
  ASSERT_TRUE(v->PlaceItem(1, {0, 0, 10, 10}));  // takes the window's port
  v->AddSubView(inner, true);
  v->SetCanTakeFocus(true);
  v->SetFocus(true, false);
  log.clear();
  EventRecord update;
  update.what = kEventUpdate;
  update.message = reinterpret_cast<uintptr_t>(R::Port(7));
  binding.update = {50, 50, 60, 60};
  v->HandleEvent(update);
  EXPECT_TRUE(log.empty());  // the update region does not meet the frame
  binding.update = {5, 5, 6, 6};
  v->HandleEvent(update);
  EXPECT_EQ(log, (std::vector<std::string>{"draw v", "draw inner"}));
  ASSERT_EQ(binding.clips.size(), 2u);
  EXPECT_EQ(binding.clips.front(), (Rect16{-3, -3, 13, 13}));
  EXPECT_EQ(binding.restoredClips, 2);
  ASSERT_FALSE(binding.frames.empty());
  EXPECT_TRUE(binding.frames.back().on);
  EXPECT_EQ(v->GetPort(), R::Port(7));
  EXPECT_EQ(window.GetPort(), R::Port(7));
  UnregisterWindow(&window);
}

TEST_F(ViewTest, HelpRequestsReachTheWindow) {
  Window window(&log);
  window.SetWindowHelpListId(900);
  auto* v = new Probe("v");
  window.AddSubView(v, true);
  EXPECT_TRUE(v->IsInDialog());
  ASSERT_TRUE(SetItemHelp(v, 3, 0));
  EXPECT_EQ(v->GetHelpListId(), 900);
  EXPECT_EQ(v->GetHelpIndex(), 3);
  TNotification help(v, kInterestHelp, nullptr);
  v->Notify(help);
  EXPECT_EQ(log, (std::vector<std::string>{"help"}));
  const uint8_t text[] = "\x05Hello";
  ASSERT_TRUE(SetItemHelpText(v, text, 4));
  EXPECT_TRUE(v->HasHelpText());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(v->GetHelpText()) + 1, 5), "Hello");
  TView lonely;
  EXPECT_FALSE(SetItemHelp(&lonely, 1, 1));
  EXPECT_FALSE(lonely.IsInDialog());
}

TEST_F(ViewTest, TheWindowRegistryKeepsOneRecordPerWindow) {
  std::vector<std::string> unused;
  Window a(&unused), b(&unused);
  EXPECT_FALSE(RegisterWindow(nullptr, R::Port(1), nullptr));
  EXPECT_FALSE(RegisterWindow(&a, nullptr, nullptr));
  ASSERT_TRUE(RegisterWindow(&a, R::Port(1), R::Window(1)));
  EXPECT_TRUE(RegisterWindow(&a, R::Port(1), R::Window(1)));   // the same: nothing added
  EXPECT_FALSE(RegisterWindow(&a, R::Port(2), R::Window(1)));  // another port
  EXPECT_FALSE(RegisterWindow(&b, R::Port(1), R::Window(2)));  // a port taken
  EXPECT_FALSE(RegisterWindow(&b, R::Port(2), R::Window(1)));  // a native window taken
  ASSERT_TRUE(RegisterWindow(&b, R::Port(2), R::Window(2)));
  EXPECT_EQ(IndexOfWindow(&b), 1);
  EXPECT_EQ(FindWindowOfNativeWindow(R::Window(2)), &b);
  EXPECT_TRUE(UnregisterWindow(&a));
  EXPECT_FALSE(UnregisterWindow(&a));
  EXPECT_EQ(IndexOfWindow(&a), -1);
  EXPECT_EQ(IndexOfWindow(&b), 0);
  {
    Window gone(&unused);
    RegisterWindow(&gone, R::Port(3), nullptr);
  }
  EXPECT_EQ(FindWindowOfNativeWindow(R::Window(3)), nullptr);
  EXPECT_EQ(IndexOfWindow(&b), 0);
  UnregisterWindow(&b);
}

TEST_F(ViewTest, DeletingATreeEndsTheFocusAndRemovesItemsOneByOne) {
  auto* window = new Window(&log);
  auto* a = new Probe("a", &log);
  auto* b = new Probe("b", &log);
  window->AddSubView(a, true);
  window->AddSubView(b, true);
  auto* a1 = new Probe("a1", &log);
  a->AddSubView(a1, true);
  a1->SetCanTakeFocus(true);
  a1->SetFocus(true, false);
  auto* item = new Probe("item", &log);
  ASSERT_TRUE(b->AddSubView(item, true));
  ASSERT_TRUE(item->PlaceItem(12, {5, 6, 25, 46}));
  EXPECT_EQ(item->GetItemId(), 12);
  EXPECT_EQ(item->GetKind(), kViewDialogItem);
  EXPECT_EQ(item->GetHeight(), 20);
  TView* gone = item;
  EXPECT_TRUE(b->RemoveAndDeleteSubView(gone));
  EXPECT_EQ(gone, nullptr);
  EXPECT_EQ(b->CountChildren(), 0);
  EXPECT_EQ(GetFocusedView(), nullptr);  // the global focus ended
  log.clear();
  delete window;
  // The last child first, each after its own children.
  EXPECT_EQ(log, (std::vector<std::string>{"delete b", "delete a1", "delete a"}));
  EXPECT_EQ(GetFocusedView(), nullptr);

  // A view deleted while it holds the focus gives it up on the way out.
  auto* other = new Window(&log);
  auto* focused = new Probe("focused", &log);
  other->AddSubView(focused, true);
  focused->SetCanTakeFocus(true);
  focused->SetFocus(true, false);
  delete other;
  EXPECT_EQ(GetFocusedView(), nullptr);
  EXPECT_EQ(GetFocusOwner(), kFocusOwnerFramework);
}

}  // namespace
