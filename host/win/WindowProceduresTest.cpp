// The keyboard rules and events of framework windows over Qt, with
// synthesized key presses in an offscreen dialog.
#include "host/win/WindowProcedures.h"

#include "foundation/platform/PlatformWindows.h"
#include "foundation/platform/PortBridge.h"
#include "foundation/views/ViewEvents.h"
#include "host/gdi/PadImages.h"
#include "host/win/QtWindowBinding.h"
#include "host/win/testing/KeyPresses.h"
#include "host/win/testing/TestApplication.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gEvents;
std::map<const TView*, std::string> gNames;
bool gHandled = false;

// Keys the main window received.
class TKeyCatcher : public QWidget {
 public:
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

class WindowProcedures : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    RegisterRasterPads();
    InstallQtWindowBinding();
    gEvents.clear();
    gNames.clear();
    gHandled = false;
    ViewEventHooks().dispatch = [](TView* view, int16_t code, intptr_t value) {
      gEvents.push_back(gNames[view] + ":" + std::to_string(code) +
                        (code == 9 || code == 15 || code == 16 || code == 3 ? "/" + std::to_string(value) : ""));
      return gHandled;
    };
    fMain = std::make_unique<TKeyCatcher>();
    fMain->resize(50, 50);
    SetMainWindowForKeys(fMain.get());

    Rect16 frame{0, 0, 200, 300};
    fDialog = CreateNativeDialogWindow(nullptr, frame, &fWindow, "Keys", false, false, false, -1, -1, true);
    gNames[&fWindow] = "dialog";
    fFirst = Make("first", [&](Rect16& r, TView* v) { return CreateNativeEditText(fDialog, r, v, false, false, false); },
                  Rect16{10, 10, 32, 150});
    fSecond = Make("second", [&](Rect16& r, TView* v) { return CreateNativeEditText(fDialog, r, v, false, false, false); },
                   Rect16{40, 10, 62, 150});
    fMulti = Make("multi", [&](Rect16& r, TView* v) { return CreateNativeEditText(fDialog, r, v, true, true, true); },
                  Rect16{70, 10, 130, 150});
    Make("ok", [&](Rect16& r, TView* v) { return CreateNativePushButton(fDialog, r, v, "OK", 1, true, false); },
         Rect16{160, 200, 185, 290});
    Make("cancel", [&](Rect16& r, TView* v) { return CreateNativePushButton(fDialog, r, v, "Cancel", 2, false, false); },
         Rect16{160, 100, 185, 190});
    WidgetOf(fDialog)->show();
    WidgetOf(fDialog)->activateWindow();  // offscreen focus needs an active window
    QApplication::processEvents();
  }
  void TearDown() override {
    DestroyNativeDialogWindow(fDialog);
    ViewEventHooks() = TViewEventHooks{};
    SetMainWindowForKeys(nullptr);
    SetNativeWindowBinding(nullptr);
  }
  template <typename Create>
  QWidget* Make(const std::string& name, Create create, Rect16 rect) {
    fViews.push_back(std::make_unique<TView>());
    gNames[fViews.back().get()] = name;
    TNativeWindow w = create(rect, fViews.back().get());
    InstallWindowProcedure(WidgetOf(w));
    return WidgetOf(w);
  }
  void Focus(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    gEvents.clear();
  }
  std::string Events() {
    std::string all;
    for (const std::string& e : gEvents) all += e + " ";
    return all;
  }

  std::unique_ptr<TKeyCatcher> fMain;
  TWindow fWindow;
  TNativeWindow fDialog = nullptr;
  std::vector<std::unique_ptr<TView>> fViews;
  QWidget* fFirst = nullptr;
  QWidget* fSecond = nullptr;
  QWidget* fMulti = nullptr;
};

TEST_F(WindowProcedures, TabMovesTheFocusAndStopsInMultiLineFields) {
  Focus(fFirst);
  hostwin::testing::PressKey(fFirst, Qt::Key_Tab);
  EXPECT_TRUE(fSecond->hasFocus());
  EXPECT_EQ(Events(), "first:2 second:1 ");
  // The views learn it too: the second is focused and the window's target.
  EXPECT_TRUE(fViews[1]->IsFocused());
  EXPECT_FALSE(fViews[0]->IsFocused());
  hostwin::testing::PressKey(fSecond, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(fFirst->hasFocus());
  Focus(fMulti);
  const QString before = qobject_cast<QPlainTextEdit*>(fMulti)->toPlainText();
  hostwin::testing::PressKey(fMulti, Qt::Key_Tab);
  EXPECT_TRUE(fMulti->hasFocus());  // neither moves nor types
  EXPECT_EQ(qobject_cast<QPlainTextEdit*>(fMulti)->toPlainText(), before);
}

TEST_F(WindowProcedures, CtrlKeysStayOrGoToTheMainWindow) {
  Focus(fFirst);
  hostwin::testing::PressKey(fFirst, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Events(), "first:9/67 ");
  gEvents.clear();
  hostwin::testing::PressKey(fFirst, Qt::Key_B, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(Events(), "");
  EXPECT_EQ(fMain->keys, std::vector<int>{Qt::Key_B});
  qobject_cast<QLineEdit*>(fFirst)->setText("wall");
  qobject_cast<QLineEdit*>(fFirst)->deselect();
  hostwin::testing::PressKey(fFirst, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(qobject_cast<QLineEdit*>(fFirst)->selectedText(), "wall");
}

TEST_F(WindowProcedures, ReturnAndEscapePressItemsOneAndTwo) {
  Focus(fFirst);
  hostwin::testing::PressKey(fFirst, Qt::Key_Return);
  EXPECT_EQ(Events(), "ok:10 ");
  gEvents.clear();
  hostwin::testing::PressKey(fFirst, Qt::Key_Escape);
  EXPECT_EQ(Events(), "cancel:10 ");
  gEvents.clear();
  hostwin::testing::PressKey(fFirst, Qt::Key_Escape, Qt::ControlModifier);  // typed as Ctrl+[
  EXPECT_EQ(Events(), "");
  Focus(fMulti);
  hostwin::testing::PressKey(fMulti, Qt::Key_Return);  // a new line, no button
  EXPECT_EQ(Events().find("ok:10"), std::string::npos);
  // The Return that ends an input-method composition presses nothing, once.
  Focus(fFirst);
  EXPECT_EQ(IsReturnKeyFromIME(0x101), 1);
  hostwin::testing::PressKey(fFirst, Qt::Key_Return);
  EXPECT_EQ(Events().find("ok:10"), std::string::npos);
  hostwin::testing::PressKey(fFirst, Qt::Key_Return);
  EXPECT_NE(Events().find("ok:10"), std::string::npos);
}

TEST_F(WindowProcedures, ArrowsAndTypedKeysReachTheView) {
  Focus(fFirst);
  hostwin::testing::PressKey(fFirst, Qt::Key_Left);
  EXPECT_EQ(Events(), "first:16/37 ");
  gEvents.clear();
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(fFirst, &typed);
  EXPECT_EQ(Events(), "first:15/120 first:4 ");  // the key, then the text changed
  EXPECT_EQ(qobject_cast<QLineEdit*>(fFirst)->text(), "x");
  gHandled = true;  // a view that takes the key keeps it from the field
  QKeyEvent taken(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, "y");
  QApplication::sendEvent(fFirst, &taken);
  EXPECT_EQ(qobject_cast<QLineEdit*>(fFirst)->text(), "x");
}

TEST_F(WindowProcedures, PalettesCollapseAndComeBack) {
  TWindow palette;
  Rect16 frame{0, 0, 120, 200};
  TNativeWindow p = CreateNativeDialogWindow(nullptr, frame, &palette, "Palette", true, true, false, -1, -1, true);
  QWidget* w = WidgetOf(p);
  w->show();
  const QSize before = w->size();
  TogglePaletteCollapsed(w);
  EXPECT_NE(w->property("OrigPaletteSize").toUInt(), 0u);
  EXPECT_LT(w->height(), before.height());
  EXPECT_EQ(w->minimumSize(), w->maximumSize());  // a collapsed palette cannot be resized
  TogglePaletteCollapsed(w);
  EXPECT_EQ(w->size(), before);
  EXPECT_EQ(w->property("OrigPaletteSize").toUInt(), 0u);
  DestroyNativeDialogWindow(p);
}

TEST_F(WindowProcedures, TheModalLoopEndsOnEscapeOrWithTheResult) {
  static int turns = 0;
  turns = 0;
  // Running for one turn: the result comes with the event it handles.
  ModalDialogHooks().isDialogRunning = [](TView*) { return ++turns < 2; };
  QCoreApplication::postEvent(WidgetOf(fDialog), new QEvent(QEvent::User));
  RunModalDialogLoop(WidgetOf(fDialog));
  EXPECT_EQ(turns, 2);
  ModalDialogHooks().isDialogRunning = [](TView*) { return true; };
  Focus(fFirst);
  QCoreApplication::postEvent(fFirst, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  RunModalDialogLoop(WidgetOf(fDialog));  // ends on Escape
  // One turn at a time: Escape ends it too; the tools hear of the modifiers once.
  static int modifierNotices = 0;
  ModalDialogHooks().modifiersChanged = [] { ++modifierNotices; };
  QCoreApplication::postEvent(fFirst, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  RunModalDialogLoop(WidgetOf(fDialog));
  EXPECT_EQ(modifierNotices, 1);
  QCoreApplication::postEvent(fFirst, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_FALSE(RunModalDialogStep(WidgetOf(fDialog)));
  ModalDialogHooks() = TModalDialogHooks{};
}

TEST_F(WindowProcedures, CtrlTabTurnsThePagesOfTheTabControl) {
  TView* tabsView = fViews.emplace_back(std::make_unique<TView>()).get();
  gNames[tabsView] = "tabs";
  Rect16 rect{10, 160, 150, 295};
  TNativeWindow tabs = CreateNativeTabControl(fDialog, rect, tabsView);
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(DialogTabControl(fDialog), tabs);
  TNativeWindow pages[3] = {AddNativeTabPage(tabs, "Walls"), AddNativeTabPage(tabs, "Slabs"),
                            AddNativeTabPage(tabs, "Roofs")};
  QWidget* onPage = Make("page field",
                         [&](Rect16& r, TView* v) { return CreateNativeEditText(pages[0], r, v, false, false, false); },
                         Rect16{10, 10, 32, 100});
  EXPECT_EQ(GetDialogOfControl(onPage), WidgetOf(fDialog));
  auto* widget = qobject_cast<QTabWidget*>(WidgetOf(tabs));
  gEvents.clear();
  hostwin::testing::PressKey(onPage, Qt::Key_Tab, Qt::ControlModifier);
  hostwin::testing::PressKey(onPage, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(widget->currentIndex(), 2);
  hostwin::testing::PressKey(onPage, Qt::Key_Tab, Qt::ControlModifier);  // past the last: the first
  EXPECT_EQ(widget->currentIndex(), 0);
  hostwin::testing::PressKey(onPage, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);  // before the first
  EXPECT_EQ(widget->currentIndex(), 2);
  EXPECT_EQ(Events(), "tabs:3/1 tabs:3/2 tabs:3/0 tabs:3/2 ");
  // A control outside the pages turns them through the window's tab control.
  gEvents.clear();
  hostwin::testing::PressKey(fFirst, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Events(), "tabs:3/0 ");
}

TEST_F(WindowProcedures, SlidersAndTheMouseOverTheDialog) {
  QWidget* slider = Make("slider", [&](Rect16& r, TView* v) { return CreateNativeTrackbar(fDialog, r, v); },
                         Rect16{135, 10, 155, 150});
  gEvents.clear();
  qobject_cast<QSlider*>(slider)->setValue(5);
  EXPECT_EQ(Events(), "slider:4 ");
  Focus(slider);
  hostwin::testing::PressKey(slider, Qt::Key_Right);
  EXPECT_EQ(qobject_cast<QSlider*>(slider)->value(), 6);  // one step

  static int stamps = 0;
  stamps = 0;
  WindowProcedureHooks().stampActivity = [] { ++stamps; };
  gEvents.clear();
  UpdateHelpAtPoint(QPoint(20, 15), WidgetOf(fDialog));  // over the first field
  UpdateHelpAtPoint(QPoint(5, 190), WidgetOf(fDialog));   // over nothing
  EXPECT_EQ(Events(), "first:8 ");
  EXPECT_EQ(stamps, 1);
  WindowProcedureHooks() = TWindowProcedureHooks{};
}

TEST_F(WindowProcedures, ResizableDialogsKeepTheirSizeGripInTheCorner) {
  TWindow window;
  Rect16 frame{0, 0, 200, 300};
  TNativeWindow sized = CreateNativeDialogWindow(nullptr, frame, &window, "Sized", false, true, true, -1, -1, true);
  QWidget* grip = WidgetOf(DialogSizeGrip(sized));
  ASSERT_NE(qobject_cast<QSizeGrip*>(grip), nullptr);
  EXPECT_EQ(NativeControlId(NativeOf(grip)), kControlSizeGrip);
  EXPECT_EQ(grip->geometry(), QRect(285, 185, 15, 15));
  WidgetOf(sized)->show();
  WidgetOf(sized)->resize(400, 250);
  QApplication::processEvents();
  EXPECT_EQ(grip->geometry(), QRect(385, 235, 15, 15));
  TWindow plain;
  TNativeWindow noGrip = CreateNativeDialogWindow(nullptr, frame, &plain, "Fixed", false, true, false, -1, -1, true);
  EXPECT_EQ(DialogSizeGrip(noGrip), nullptr);
  DestroyNativeDialogWindow(noGrip);
  DestroyNativeDialogWindow(sized);
}

// Owner-drawn items paint what their views draw into the control's port.
bool gLastDrawnSelected = false;
bool DrawBlackButton(TView*, bool, bool selected) {
  const Rect16 all{0, 0, 200, 200};
  if (selected) BridgePaintRect(all);
  gLastDrawnSelected = selected;
  return true;
}
bool DrawRow(TView*, int row, const Rect16& rect, bool) {
  if (row == 1) BridgePaintRect(rect);
  return true;
}
bool RowSize(TView*, int* width, int* height) {
  *width = 50;
  *height = 24;
  return true;
}

TEST_F(WindowProcedures, OwnerDrawnButtonsAndRowsAreDrawnByTheirViews) {
  WindowProcedureHooks().drawButtonItem = &DrawBlackButton;
  WindowProcedureHooks().drawListItem = &DrawRow;
  WindowProcedureHooks().listRowSize = &RowSize;
  QWidget* button = Make(
      "owner", [&](Rect16& r, TView* v) { return CreateNativeCheckBox(fDialog, r, v, "Own", true, false); },
                         Rect16{135, 10, 155, 60});
  QWidget* list = Make("list", [&](Rect16& r, TView* v) { return CreateNativeListBox(fDialog, r, v, false, false); },
                       Rect16{135, 160, 195, 290});
  EXPECT_TRUE(IsOwnerDrawn(NativeOf(button)));
  auto* rows = qobject_cast<QListWidget*>(list);
  rows->addItems({"A", "B", "C"});
  QApplication::processEvents();
  EXPECT_EQ(rows->visualItemRect(rows->item(1)).height(), 24);

  gEvents.clear();
  qobject_cast<QPushButton*>(button)->click();  // checks it, and reports a click
  EXPECT_EQ(Events(), "owner:10 ");
  const QImage pressed = button->grab().toImage();
  EXPECT_EQ(pressed.pixel(10, 10) & 0xFFFFFF, 0u);
  EXPECT_TRUE(gLastDrawnSelected);
  qobject_cast<QPushButton*>(button)->click();
  button->grab();
  EXPECT_FALSE(gLastDrawnSelected);  // drawn again, released

  const QImage picture = list->grab().toImage();
  const QPoint second = rows->viewport()->mapTo(list, rows->visualItemRect(rows->item(1)).center());
  const QPoint first = rows->viewport()->mapTo(list, rows->visualItemRect(rows->item(0)).center());
  EXPECT_EQ(picture.pixel(second) & 0xFFFFFF, 0u);
  EXPECT_NE(picture.pixel(first) & 0xFFFFFF, 0u);

  TOwnerMeasureRequest measure;
  measure.controlType = kOwnerDrawButton;
  EXPECT_FALSE(MeasureOwnerDrawnItem(WidgetOf(fDialog)->findChild<QPushButton*>(), &measure));
  WindowProcedureHooks() = TWindowProcedureHooks{};
}

// A menu whose record counts its drawing and keeps where it was chosen.
struct TTestMenu {
  int draws = 0;
  Point16 chosen{-1, -1};
};

TEST_F(WindowProcedures, TheMenuPopUpStaysForItsOpeningClickAndEndsWithAChoice) {
  TTestMenu menu;
  TMenuDefinitionRecord record;
  record.openingRect = Rect16{0, 0, 20, 20};
  record.data = &menu;
  record.draw = [](TMenuDefinitionRecord* r, TPort) { ++static_cast<TTestMenu*>(r->data)->draws; };
  record.choose = [](TMenuDefinitionRecord* r, Point16 at) { static_cast<TTestMenu*>(r->data)->chosen = at; };
  QWidget* parent = WidgetOf(fDialog);
  // The release of the opening click, then a click on the second row.
  QTimer::singleShot(0, [parent] {
    auto* popUp = qobject_cast<QWidget*>(QApplication::activePopupWidget());
    ASSERT_NE(popUp, nullptr);
    for (QPoint at : {QPoint(5, 5), QPoint(10, 30)}) {
      const QPoint global = parent->mapToGlobal(QPoint(50, 40) + at);
      QMouseEvent release(QEvent::MouseButtonRelease, popUp->mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(popUp, &release);
    }
  });
  EXPECT_EQ(RunMenuDefinitionPopUp(parent, Rect16{40, 50, 100, 150}, &record), 0);
  EXPECT_FALSE(record.open);
  EXPECT_EQ(menu.chosen, (Point16{70, 60}));
  // Escape closes it without a choice.
  menu.chosen = Point16{-1, -1};
  QTimer::singleShot(0, [] {
    if (QWidget* popUp = QApplication::activePopupWidget()) hostwin::testing::PressKey(popUp, Qt::Key_Escape);
  });
  RunMenuDefinitionPopUp(parent, Rect16{40, 50, 100, 150}, &record);
  EXPECT_EQ(menu.chosen, (Point16{-1, -1}));
  EXPECT_EQ(RunMenuDefinitionPopUp(nullptr, Rect16{}, &record), 0);
}

TEST(FrameworkWindowClasses, RegisteredAtLaunchAndTakenBackAtShutDown) {
  EXPECT_TRUE(RegisterFrameworkWindowClasses());
  EXPECT_TRUE(IsFrameworkWindowClassRegistered("PCDialogViewClass"));
  EXPECT_TRUE(IsFrameworkWindowClassRegistered("PCListBoxClass"));
  EXPECT_FALSE(IsFrameworkWindowClassRegistered("BUTTON"));
  ShutDownPlatformWindows();
  EXPECT_FALSE(IsFrameworkWindowClassRegistered("PCDialogViewClass"));
  EXPECT_FALSE(IsFrameworkWindowClassRegistered("PCCustomWidgetClass"));
  EXPECT_TRUE(IsFrameworkWindowClassRegistered("PCListBoxClass"));
  PlatformWindowHooks() = TPlatformWindowHooks{};
}

TEST(VirtualKeys, QtKeysAsTheTablesNumberThem) {
  hostwin::testing::EnsureTestApplication();  // key events ask for the keyboard device
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int vk;
  } cases[] = {{Qt::Key_A, Qt::NoModifier, 65},     {Qt::Key_Z, Qt::ControlModifier, 90},
               {Qt::Key_Tab, Qt::NoModifier, 9},     {Qt::Key_Backtab, Qt::ShiftModifier, 9},
               {Qt::Key_Enter, Qt::NoModifier, 13},  {Qt::Key_Escape, Qt::NoModifier, 27},
               {Qt::Key_End, Qt::NoModifier, 35},    {Qt::Key_Down, Qt::NoModifier, 40},
               {Qt::Key_1, Qt::KeypadModifier, 97},  {Qt::Key_9, Qt::KeypadModifier, 105},
               {Qt::Key_5, Qt::NoModifier, 53},      {Qt::Key_F5, Qt::NoModifier, 0}};
  for (const Case& c : cases) {
    const QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
    EXPECT_EQ(VirtualKeyOf(e), c.vk) << c.key;
  }
}

}  // namespace
