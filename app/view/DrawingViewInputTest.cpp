#include "app/frames/ModalLevel.h"
#include "app/view/DrawingView.h"
#include "app/view/ViewServices.h"
#include "app/windows/DocumentWindowRecord.h"
#include "host/win/testing/TestApplication.h"
#include "tools/entry/ViewMouseEntry.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

std::vector<MouseEventRecord> gMouseEvents;
bool (*gNestedDispatch)() = nullptr;

bool CaptureMouseEvent(const MouseEventRecord& event) {
  gMouseEvents.push_back(event);
  if (gNestedDispatch) gNestedDispatch();
  return true;
}

bool gMiddleHeld = false;
bool gLeftHeld = false;
bool gCtrlHeld = false;
QPoint gCursor(321, 123);

struct Scroll {
  double dx;
  double dy;
};
struct Zoom {
  bool in;
  int x;
  int y;
};

class DrawingViewInputTest : public ::testing::Test {
 public:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    ResetDrawingViewServices();
    gMouseEvents.clear();
    gNestedDispatch = nullptr;
    gModalLevel = 0;
    gMiddleHeld = gLeftHeld = gCtrlHeld = false;
    gCursor = QPoint(321, 123);
    SetViewMouseEventHandler(CaptureMouseEvent);
    hostwin::SetAsyncInputQueries({[] { return gLeftHeld; }, [] { return gMiddleHeld; }, [] { return gCtrlHeld; },
                                   [] { return gCursor; }});
    DrawingViewServices& s = GetDrawingViewServices();
    s.receiveKeyEvent = [this](const KeyEventRecord& r) {
      keys.push_back(r);
      return true;
    };
    s.scrollBy = [this](TDocumentWindowRecord*, double dx, double dy, int) {
      scrolls.push_back({dx, dy});
      return true;
    };
    s.zoomAtPoint = [this](TDocumentWindowRecord*, bool in, int x, int y) {
      zooms.push_back({in, x, y});
      return true;
    };
    s.mouseScrollLines = [] { return 3; };
    view = std::make_unique<CPlanoraView>();
    view->resize(800, 600);
    view->SetDocumentWindow(&gDocumentWindowRecords[2]);
    // One world unit a pixel.
    view->SetDocWindowBounds(WorldRect(1000, 0, 0, 2000));
    view->SetDocWindowVisibleRect(WorldRect(600, 200, 0, 1000));
    view->OnActivateView(true);
  }
  void TearDown() override {
    view.reset();
    SetViewMouseEventHandler(nullptr);
    hostwin::SetAsyncInputQueries({});
    ResetDrawingViewServices();
    gModalLevel = 0;
    gEditorWantsAccelerator = false;
    gAltCodeValue = 0;
  }

  void Send(QEvent* event) { QCoreApplication::sendEvent(view.get(), event); }
  void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint p,
             Qt::KeyboardModifiers mods = Qt::NoModifier, quint64 time = 5000) {
    QMouseEvent e(type, QPointF{p}, QPointF{p}, button, buttons, mods);
    e.setTimestamp(time);
    Send(&e);
  }
  void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString(),
           bool repeat = false) {
    QKeyEvent e(type, key, mods, text, repeat);
    Send(&e);
  }
  void Wheel(int delta, Qt::KeyboardModifiers mods, QPoint p = QPoint(200, 150)) {
    QWheelEvent e(QPointF{p}, QPointF{p}, QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    Send(&e);
  }
  // Moves once so that the cursor-enter event is behind us.
  void Enter() {
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(1, 1));
    gMouseEvents.clear();
  }

  std::unique_ptr<CPlanoraView> view;
  std::vector<KeyEventRecord> keys;
  std::vector<Scroll> scrolls;
  std::vector<Zoom> zooms;
};

struct ExpectedMouse {
  int32_t what;
  uint16_t modifiers;
  int16_t v;
  int16_t h;
};

TEST_F(DrawingViewInputTest, MouseEventsBecomeRecordsForTheMouseEntry) {
  const auto none = Qt::NoModifier;
  struct Case {
    const char* name;
    std::function<void(DrawingViewInputTest&)> act;
    std::vector<ExpectedMouse> expected;
  } const cases[] = {
      {"left press",
       [&](auto& t) { t.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {10, 20}, none); },
       {{eventMouseDown, kMKLButton, 20, 10}}},
      {"left press with shift and ctrl",
       [&](auto& t) {
         t.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {10, 20},
                 Qt::ShiftModifier | Qt::ControlModifier);
       },
       {{eventMouseDown, kMKLButton | kMKShift | kMKControl, 20, 10}}},
      {"left release", [&](auto& t) { t.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {7, 8}); },
       {{eventMouseUp, 0, 8, 7}}},
      {"double click",
       [&](auto& t) { t.Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {7, 8}); },
       {{eventMouseDoubleClick, kMKLButton, 8, 7}}},
      {"move", [&](auto& t) { t.Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {300, 200}); },
       {{eventMouseMove, 0, 200, 300}}},
      // The right button reaches the program only as the context request.
      {"right click",
       [&](auto& t) {
         t.Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {30, 40});
         t.Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {30, 40});
         QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(30, 40), QPoint(130, 140));
         t.Send(&menu);
       },
       {{eventMouseContext, 0, 40, 30}}},
      {"middle click",
       [&](auto& t) {
         t.Mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {5, 6});
         t.Mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, {5, 6});
       },
       {{eventMMouseDown, kMKMButton, 6, 5}, {eventMMouseUp, 0, 6, 5}}},
      // The second press of a middle double click is a press again, so each
      // release has its press.
      {"middle double click",
       [&](auto& t) {
         t.Mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {5, 6});
         t.Mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, {5, 6});
         t.Mouse(QEvent::MouseButtonDblClick, Qt::MiddleButton, Qt::MiddleButton, {5, 6});
         t.Mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, {5, 6});
       },
       {{eventMMouseDown, kMKMButton, 6, 5},
        {eventMMouseUp, 0, 6, 5},
        {eventMMouseDown, kMKMButton, 6, 5},
        {eventMMouseUp, 0, 6, 5}}},
      {"x button 1",
       [&](auto& t) { t.Mouse(QEvent::MouseButtonPress, Qt::BackButton, Qt::BackButton, {1, 2}); },
       {{eventXButton1Down, kMKXButton1, 2, 1}}},
      {"x button 2",
       [&](auto& t) { t.Mouse(QEvent::MouseButtonPress, Qt::ForwardButton, Qt::ForwardButton, {1, 2}); },
       {{eventXButton2Down, kMKXButton2, 2, 1}}},
      {"x button 2 while 1 is held",
       [&](auto& t) {
         t.Mouse(QEvent::MouseButtonPress, Qt::ForwardButton, Qt::ForwardButton | Qt::BackButton, {1, 2});
       },
       {{eventXButton1Down, kMKXButton1 | kMKXButton2, 2, 1}}},
      {"leave", [&](auto& t) { QEvent leave(QEvent::Leave); t.Send(&leave); }, {{eventMouseLeave, 0, -1, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enter();
    c.act(*this);
    ASSERT_EQ(gMouseEvents.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const MouseEventRecord& r = gMouseEvents[i];
      EXPECT_EQ(r.what, c.expected[i].what) << i;
      EXPECT_EQ(r.modifiers, c.expected[i].modifiers) << i;
      EXPECT_EQ(r.where.v, c.expected[i].v) << i;
      EXPECT_EQ(r.where.h, c.expected[i].h) << i;
      EXPECT_EQ(r.message, &gDocumentWindowRecords[2]) << i;
    }
    TearDown();
  }
}

TEST_F(DrawingViewInputTest, RecordCarriesTimeAndTheFirstMoveEnters) {
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {50, 60}, Qt::ShiftModifier, 424242);
  ASSERT_EQ(gMouseEvents.size(), 2u);
  EXPECT_EQ(gMouseEvents[0].what, eventMouseEnter);
  EXPECT_EQ(gMouseEvents[0].modifiers, 0);
  EXPECT_EQ(gMouseEvents[0].where, (EventPoint16{60, 50}));
  EXPECT_EQ(gMouseEvents[1].what, eventMouseMove);
  EXPECT_EQ(gMouseEvents[1].modifiers, kMKLButton | kMKShift);
  EXPECT_EQ(gMouseEvents[1].when, 424242);
  // Tracking is on until the cursor leaves: the next move only moves.
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {51, 60});
  EXPECT_EQ(gMouseEvents.size(), 3u);
  QEvent leave(QEvent::Leave);
  Send(&leave);
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {52, 60});
  ASSERT_EQ(gMouseEvents.size(), 6u);
  EXPECT_EQ(gMouseEvents[3].what, eventMouseLeave);
  EXPECT_EQ(gMouseEvents[4].what, eventMouseEnter);
}

TEST_F(DrawingViewInputTest, InputIsDroppedWhileInactiveModalOrNotTheActiveView) {
  CPlanoraView other;
  struct Case {
    const char* name;
    bool appActive;
    int modal;
    bool otherViewActive;
    bool sent;
  } const cases[] = {
      {"all conditions hold", true, 0, false, true},
      {"application inactive", false, 0, false, false},
      {"modal level raised", true, 1, false, false},
      {"another view is active", true, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->OnActivateView(true);
    if (c.otherViewActive) other.OnActivateView(true);
    GetDrawingViewServices().setApplicationActive(c.appActive);
    gModalLevel = c.modal;
    gMouseEvents.clear();
    keys.clear();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {3, 4});
    Mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::LeftButton | Qt::MiddleButton, {3, 4});
    Key(QEvent::KeyPress, Qt::Key_A);
    EXPECT_EQ(gMouseEvents.size(), c.sent ? 2u : 0u);  // down, middle down
    EXPECT_EQ(keys.size(), c.sent ? 1u : 0u);
    // A middle press that was dropped leaves the flag clear.
    EXPECT_EQ(view->MiddleButtonDown(), c.sent);
    gModalLevel = 0;
    GetDrawingViewServices().setApplicationActive(true);
    view->OnActivateView(true);
    Mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, {3, 4});
    QEvent leave(QEvent::Leave);
    Send(&leave);
  }
}

TEST_F(DrawingViewInputTest, NestedEventsAreDroppedAndTheModalLevelComesBack) {
  static CPlanoraView* nestedView = nullptr;
  nestedView = view.get();
  gNestedDispatch = [] {
    // An event handler that pumps messages: the nested event is not sent.
    EXPECT_FALSE(nestedView->SendMouseEvent(kMsgMouseMove, 1, 1, 0, 0));
    EXPECT_EQ(gModalLevel, 1);
    return true;
  };
  Enter();
  gNestedDispatch = [] {
    EXPECT_FALSE(nestedView->SendMouseEvent(kMsgMouseMove, 1, 1, 0, 0));
    return true;
  };
  EXPECT_TRUE(view->SendMouseEvent(kMsgLButtonDown, 5, 5, 0, kMKLButton));
  EXPECT_EQ(gMouseEvents.size(), 1u);
  EXPECT_EQ(gModalLevel, 0);

  // A handler that throws still lowers the level on the way out.
  gNestedDispatch = []() -> bool { throw std::runtime_error("tool failed"); };
  EXPECT_THROW(view->SendMouseEvent(kMsgLButtonUp, 5, 5, 0, 0), std::runtime_error);
  EXPECT_EQ(gModalLevel, 0);
  gNestedDispatch = nullptr;
}

TEST_F(DrawingViewInputTest, MiddleReleaseOutsideTheViewEndsThePanOnce) {
  Enter();
  gMiddleHeld = true;
  Mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {100, 100});
  QEvent leave(QEvent::Leave);
  Send(&leave);
  gMiddleHeld = false;  // released outside the view
  gMouseEvents.clear();
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {101, 100});
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {102, 100});
  std::vector<int32_t> whats;
  for (const auto& r : gMouseEvents) whats.push_back(r.what);
  EXPECT_EQ(whats, (std::vector<int32_t>{eventMouseEnter, eventMMouseUp, eventMouseMove, eventMouseMove}));
  EXPECT_FALSE(view->MiddleButtonDown());
  // A late release message sends no second end.
  gMouseEvents.clear();
  Mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, {102, 100});
  EXPECT_TRUE(gMouseEvents.empty());
}

TEST_F(DrawingViewInputTest, KeysBecomeRecordsForTheKeyboardEntry) {
  const auto none = Qt::NoModifier;
  const auto kp = Qt::KeypadModifier;
  struct Case {
    const char* name;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers mods;
    bool repeat;
    bool sent;
    int32_t state;
    int16_t charCode;
    uint8_t special;
    uint8_t keypad;
    int32_t modifiers;
  } const cases[] = {
      {"letter", QEvent::KeyPress, Qt::Key_A, none, false, true, kKeyStatePressed, 'A', 0, 0, 0},
      {"letter repeat", QEvent::KeyPress, Qt::Key_A, none, true, true, kKeyStateRepeat, 'A', 0, 0, 0},
      {"letter release", QEvent::KeyRelease, Qt::Key_A, none, false, true, kKeyStateReleased, 'A', 0, 0, 0},
      {"release between repeats", QEvent::KeyRelease, Qt::Key_A, none, true, false, 0, 0, 0, 0, 0},
      {"keypad enter is the separator", QEvent::KeyPress, Qt::Key_Enter, kp, false, true, kKeyStatePressed, 3, 0, 1,
       0},
      {"keypad enter release", QEvent::KeyRelease, Qt::Key_Enter, kp, false, true, kKeyStateReleased, 3, 0, 1, 0},
      {"return keeps its code", QEvent::KeyPress, Qt::Key_Return, none, false, true, kKeyStatePressed, 13, 0, 0, 0},
      {"keypad digit", QEvent::KeyPress, Qt::Key_4, kp, false, true, kKeyStatePressed, '4', 0, 1, 0},
      {"keypad minus", QEvent::KeyPress, Qt::Key_Minus, kp, false, true, kKeyStatePressed, '-', 0, 1, 0},
      {"main minus", QEvent::KeyPress, Qt::Key_Minus, none, false, true, kKeyStatePressed, '-', 0, 0, 0},
      {"F1", QEvent::KeyPress, Qt::Key_F1, none, false, true, kKeyStatePressed, kVKF1, 1, 0, 0},
      {"page down", QEvent::KeyPress, Qt::Key_PageDown, none, false, true, kKeyStatePressed, kVKNext, 1, 0, 0},
      {"pause", QEvent::KeyPress, Qt::Key_Pause, none, false, true, kKeyStatePressed, 126, 1, 0, 0},
      {"tab stays in the drawing", QEvent::KeyPress, Qt::Key_Tab, none, false, true, kKeyStatePressed, 9, 0, 0, 0},
      {"ctrl+2", QEvent::KeyPress, Qt::Key_2, Qt::ControlModifier, false, true, kKeyStatePressed, '2', 0, 0,
       kKeyModCtrl},
      {"ctrl+alt+2", QEvent::KeyPress, Qt::Key_2, Qt::ControlModifier | Qt::AltModifier, false, true,
       kKeyStatePressed, '2', 0, 0, kKeyModCtrl | kKeyModAlt},
      // Shift, Ctrl and Alt: state 3 except when repeating.
      {"shift press", QEvent::KeyPress, Qt::Key_Shift, none, false, true, kKeyStateModifier, 0, 0, 0, kKeyModShift},
      {"shift repeat", QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, true, true, kKeyStateRepeat, 0, 0, 0,
       kKeyModShift},
      {"shift release", QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, false, true, kKeyStateModifier, 0, 0,
       0, 0},
      {"ctrl press", QEvent::KeyPress, Qt::Key_Control, none, false, true, kKeyStateModifier, 0, 0, 0, kKeyModCtrl},
      {"alt press", QEvent::KeyPress, Qt::Key_Alt, none, false, true, kKeyStateModifier, 0, 0, 0, kKeyModAlt},
      {"alt release", QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier, false, true, kKeyStateModifier, 0, 0, 0, 0},
      // Menu keys are left to the menus.
      {"alt chord", QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, false, false, 0, 0, 0, 0, 0},
      {"F10", QEvent::KeyPress, Qt::Key_F10, none, false, false, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keys.clear();
    Key(c.type, c.key, c.mods, QString(), c.repeat);
    ASSERT_EQ(keys.size(), c.sent ? 1u : 0u);
    if (!c.sent) continue;
    const KeyEventRecord& r = keys[0];
    EXPECT_EQ(r.state, c.state);
    EXPECT_EQ(r.charCode, c.charCode);
    EXPECT_EQ(r.special, c.special);
    EXPECT_EQ(r.keypad, c.keypad);
    EXPECT_EQ(r.modifiers, c.modifiers);
    EXPECT_EQ(r.where, (EventPoint16{123, 321}));  // the cursor's screen position
  }
}

TEST_F(DrawingViewInputTest, WheelZoomsOrScrollsByPreferenceAndModifiers) {
  enum Result { kZoomIn, kZoomOut, kUp, kDown, kLeft, kRight, kNothing };
  struct Case {
    const char* name;
    bool wheelZooms;
    Qt::KeyboardModifiers mods;
    int delta;
    bool middleHeld;
    Result result;
  } const cases[] = {
      {"plain notch scrolls up", false, Qt::NoModifier, 120, false, kUp},
      {"plain notch back scrolls down", false, Qt::NoModifier, -120, false, kDown},
      {"ctrl zooms in", false, Qt::ControlModifier, 120, false, kZoomIn},
      {"ctrl back zooms out", false, Qt::ControlModifier, -120, false, kZoomOut},
      {"shift scrolls right", false, Qt::ShiftModifier, 120, false, kRight},
      {"shift back scrolls left", false, Qt::ShiftModifier, -120, false, kLeft},
      {"zooming wheel: plain zooms", true, Qt::NoModifier, 120, false, kZoomIn},
      {"zooming wheel: ctrl scrolls", true, Qt::ControlModifier, 120, false, kUp},
      {"zooming wheel: shift scrolls sideways", true, Qt::ShiftModifier, -120, false, kLeft},
      {"middle button held", false, Qt::NoModifier, 120, true, kNothing},
      {"middle button held, ctrl", false, Qt::ControlModifier, 120, true, kNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scrolls.clear();
    zooms.clear();
    GetDrawingViewServices().getProgramVariableInt = [&c](int selector) {
      return selector == kProgramVariableMouseWheelZooms && c.wheelZooms ? 1 : 0;
    };
    if (c.middleHeld) Mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {1, 1});
    Wheel(c.delta, c.mods);
    if (c.middleHeld) Mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, {1, 1});
    // A notch scrolls 18 pixels a wheel line: 3 lines, one world unit a pixel.
    switch (c.result) {
      case kZoomIn:
      case kZoomOut:
        ASSERT_EQ(zooms.size(), 1u);
        EXPECT_EQ(zooms[0].in, c.result == kZoomIn);
        EXPECT_EQ(zooms[0].x, 200);
        EXPECT_EQ(zooms[0].y, 150);
        EXPECT_TRUE(scrolls.empty());
        break;
      case kNothing:
        EXPECT_TRUE(zooms.empty());
        EXPECT_TRUE(scrolls.empty());
        break;
      default: {
        ASSERT_EQ(scrolls.size(), 1u);
        EXPECT_TRUE(zooms.empty());
        const double dx = c.result == kLeft ? -54 : c.result == kRight ? 54 : 0;
        const double dy = c.result == kUp ? 54 : c.result == kDown ? -54 : 0;
        EXPECT_DOUBLE_EQ(scrolls[0].dx, dx);
        EXPECT_DOUBLE_EQ(scrolls[0].dy, dy);
      }
    }
  }
  // Parts of a notch add up to one step; a turn back starts again.
  scrolls.clear();
  GetDrawingViewServices().getProgramVariableInt = [](int) { return 0; };
  Wheel(40, Qt::NoModifier);
  Wheel(40, Qt::NoModifier);
  EXPECT_TRUE(scrolls.empty());
  Wheel(-40, Qt::NoModifier);
  Wheel(80, Qt::NoModifier);
  EXPECT_TRUE(scrolls.empty());
  Wheel(40, Qt::NoModifier);
  ASSERT_EQ(scrolls.size(), 1u);
  EXPECT_DOUBLE_EQ(scrolls[0].dy, 54);
  // A fast turn of two notches in one event is two steps.
  Wheel(-240, Qt::NoModifier);
  ASSERT_EQ(scrolls.size(), 3u);
  EXPECT_DOUBLE_EQ(scrolls[2].dy, -54);

  // Scroll-bar line steps are 18 pixels whatever the wheel lines.
  scrolls.clear();
  view->OnVScroll(kSBLineDown, 0);
  ASSERT_EQ(scrolls.size(), 1u);
  EXPECT_DOUBLE_EQ(scrolls[0].dy, -18);
}

TEST_F(DrawingViewInputTest, AutoScrollStepsFromTheDepthInTheEdgeBand) {
  struct Case {
    const char* name;
    bool leftDown;
    QPoint point;
    bool runs;
    int32_t stepX;
    int32_t stepY;
  } const cases[] = {
      // depth 10: 10 / 15 x 600 x 0.125 + 10 = 60
      {"5 pixels inside the left edge", true, {5, 300}, true, -60, 0},
      {"5 pixels inside the right edge", true, {795, 300}, true, 60, 0},
      {"far above the view", true, {400, -100}, true, 0, -85},
      // depth 13: 13 / 15 x 600 x 0.125 + 10 = 75
      {"in the top-left corner", true, {2, 2}, true, -75, -75},
      {"inside", true, {400, 300}, false, 0, 0},
      {"button up, left band", false, {10, 300}, true, -35, 0},
      {"button up, bottom band", false, {400, 590}, true, 0, 35},
      // In the bottom band within the left corner square: both ways.
      {"button up, bottom band in the corner square", false, {20, 590}, true, -35, 35},
      {"button up, off the bands", false, {20, 300}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->SetAutoScrollArmed(true);
    if (c.leftDown) view->OnLButtonDown(400, 300, kMKLButton, 0);
    view->UpdateAutoScroll(c.point);
    EXPECT_EQ(view->AutoScrollState(), c.runs ? kAutoScrollRunning : kAutoScrollArmed);
    if (c.runs) {
      EXPECT_EQ(view->AutoScrollStepX(), c.stepX);
      EXPECT_EQ(view->AutoScrollStepY(), c.stepY);
      EXPECT_EQ(CPlanoraView::AutoScrollView(), view.get());
    }
    view->SetAutoScrollArmed(false);
    EXPECT_EQ(view->AutoScrollState(), kAutoScrollOff);
    EXPECT_EQ(CPlanoraView::AutoScrollView(), nullptr);
    view->OnLButtonUp(400, 300, 0, 0);
  }
}

TEST_F(DrawingViewInputTest, AutoScrollRunsFromTheThirdTickAndStops) {
  Enter();
  view->SetAutoScrollArmed(true);
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {400, 300});
  gMouseEvents.clear();
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {5, 300});
  ASSERT_EQ(view->AutoScrollState(), kAutoScrollRunning);
  // While it runs, moves are not sent.
  EXPECT_TRUE(gMouseEvents.empty());
  view->AutoScrollTick();
  view->AutoScrollTick();
  EXPECT_TRUE(scrolls.empty());
  view->AutoScrollTick();
  ASSERT_EQ(scrolls.size(), 1u);
  EXPECT_DOUBLE_EQ(scrolls[0].dx, -60);
  EXPECT_DOUBLE_EQ(scrolls[0].dy, 0);

  // Back inside: armed again, moves go out again.
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {400, 300});
  EXPECT_EQ(view->AutoScrollState(), kAutoScrollArmed);
  EXPECT_EQ(CPlanoraView::AutoScrollView(), nullptr);
  EXPECT_EQ(gMouseEvents.size(), 1u);

  // The watch finds the button released inside the view and stops.
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {795, 300});
  ASSERT_EQ(view->AutoScrollState(), kAutoScrollRunning);
  gCursor = view->mapToGlobal(QPoint(400, 300));
  gLeftHeld = false;
  view->AutoScrollWatch();
  EXPECT_FALSE(view->LeftButtonDown());
  EXPECT_EQ(view->AutoScrollState(), kAutoScrollArmed);

  // Leaving with the button up stops a running scroll.
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {795, 300});
  ASSERT_EQ(view->AutoScrollState(), kAutoScrollRunning);
  QEvent leave(QEvent::Leave);
  Send(&leave);
  EXPECT_EQ(view->AutoScrollState(), kAutoScrollArmed);
}

TEST_F(DrawingViewInputTest, TypedTextAndAltCodesGoToTheTextEditor) {
  std::vector<std::u16string> inserted;
  DrawingViewServices& s = GetDrawingViewServices();
  bool editorActive = true;
  s.isTextEditorActive = [&] { return editorActive; };
  s.insertEditorText = [&](const std::u16string& text, bool) { inserted.push_back(text); };

  // Characters typed together arrive as one text; control characters not.
  Key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  Key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
  Key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  Key(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
  QCoreApplication::processEvents();
  ASSERT_EQ(inserted.size(), 1u);
  EXPECT_EQ(inserted[0], u"abc");

  // Alt with keypad 0233 types one character on the Alt release; the keys
  // themselves stay with the editor.
  inserted.clear();
  keys.clear();
  const auto altKp = Qt::AltModifier | Qt::KeypadModifier;
  Key(QEvent::KeyPress, Qt::Key_Alt);
  for (int digit : {0, 2, 3, 3}) {
    Key(QEvent::KeyPress, Qt::Key_0 + digit, altKp);
    Key(QEvent::KeyRelease, Qt::Key_0 + digit, altKp);
  }
  Key(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
  ASSERT_EQ(inserted.size(), 1u);
  EXPECT_EQ(inserted[0], std::u16string(1, char16_t(233)));
  EXPECT_EQ(gAltCodeValue, 0);
  // The keypad releases went out as key releases, nothing else.
  for (const auto& r : keys) EXPECT_EQ(r.state, kKeyStateReleased);

  // A key left to the menus by the editor reaches them with Ctrl held.
  std::vector<int> accelerators;
  s.translateAccelerator = [&](int vk) {
    accelerators.push_back(vk);
    return true;
  };
  gEditorWantsAccelerator = true;
  gCtrlHeld = true;
  Key(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QString(QChar(19)));
  EXPECT_EQ(accelerators, (std::vector<int>{'S'}));
  EXPECT_FALSE(gEditorWantsAccelerator);

  // Without the editor, typed text goes nowhere.
  editorActive = false;
  inserted.clear();
  Key(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, "d");
  QCoreApplication::processEvents();
  EXPECT_TRUE(inserted.empty());
}

TEST_F(DrawingViewInputTest, InputMethodTextGoesToTheTextEditor) {
  std::vector<std::pair<std::u16string, bool>> inserted;
  int ended = 0;
  bool editorActive = false;
  DrawingViewServices& s = GetDrawingViewServices();
  s.isTextEditorActive = [&] { return editorActive; };
  s.insertEditorText = [&](const std::u16string& text, bool ime) { inserted.emplace_back(text, ime); };
  s.endEditorComposition = [&] { ++ended; };
  s.editorCaretPoint = [] { return QPoint(70, 80); };

  view->PollActiveView();
  EXPECT_FALSE(view->testAttribute(Qt::WA_InputMethodEnabled));
  QInputMethodEvent ignored(QStringLiteral("ni"), {});
  Send(&ignored);
  EXPECT_TRUE(inserted.empty());

  editorActive = true;
  view->PollActiveView();
  EXPECT_TRUE(view->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_EQ(view->inputMethodQuery(Qt::ImCursorRectangle).toRect().topLeft(), QPoint(70, 80));
  QInputMethodEvent composing(QStringLiteral("ni"), {});
  Send(&composing);
  QInputMethodEvent done;
  done.setCommitString(QString::fromUtf8("\xe4\xbd\xa0"));
  Send(&done);
  ASSERT_EQ(inserted.size(), 2u);
  EXPECT_EQ(inserted[0], std::make_pair(std::u16string(u"ni"), true));
  EXPECT_EQ(inserted[1], std::make_pair(std::u16string(u"\u4f60"), true));
  EXPECT_EQ(ended, 1);
  // Nothing went to the keyboard entry.
  EXPECT_TRUE(keys.empty());
}

TEST_F(DrawingViewInputTest, ActivePollFollowsActivationAfterAutoScroll) {
  CPlanoraView other;
  std::vector<bool> changes;
  QObject::connect(view.get(), &CPlanoraView::ActiveStateChanged, [&](bool active) { changes.push_back(active); });
  view->PollActiveView();
  EXPECT_TRUE(view->WasActive());

  // An automatic scroll that ran and stopped leaves the poll running.
  view->SetAutoScrollArmed(true);
  view->OnLButtonDown(400, 300, kMKLButton, 0);
  view->UpdateAutoScroll({5, 300});
  view->OnLButtonUp(400, 300, 0, 0);
  view->SetAutoScrollArmed(false);

  other.OnActivateView(true);
  view->PollActiveView();
  other.PollActiveView();
  EXPECT_FALSE(view->WasActive());
  EXPECT_TRUE(other.WasActive());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
