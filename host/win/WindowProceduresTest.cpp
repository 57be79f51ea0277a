// The keyboard rules and events of framework windows over Qt, with
// synthesized key presses in an offscreen dialog.
#include "host/win/WindowProcedures.h"

#include "foundation/views/ViewEvents.h"
#include "host/gdi/PadImages.h"
#include "host/win/QtWindowBinding.h"
#include "host/win/testing/KeyPresses.h"
#include "host/win/testing/TestApplication.h"

#include <QLineEdit>
#include <QPlainTextEdit>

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
  ModalDialogHooks() = TModalDialogHooks{};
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
