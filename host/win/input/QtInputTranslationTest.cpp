#include "host/win/input/QtInputTranslation.h"

#include "host/win/testing/TestApplication.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Host events need the application's input devices.
class QtInputTranslationTest : public ::testing::Test {
 protected:
  void SetUp() override { hostwin::testing::EnsureTestApplication(); }
};

using hostwin::HostKeyMessage;
using hostwin::HostMouseMessage;

struct KeyCase {
  const char* name;
  QEvent::Type type;
  int key;
  Qt::KeyboardModifiers modifiers;
  bool autoRepeat;
  bool translates;
  uint32_t message;
  int virtualKey;
  bool extended;
  bool previousDown;
  int32_t keyModifiers;
};

TEST_F(QtInputTranslationTest, KeyEventsBecomeKeyMessages) {
  const Qt::KeyboardModifiers none;
  const auto kp = Qt::KeypadModifier;
  const KeyCase cases[] = {
      {"letter", QEvent::KeyPress, Qt::Key_A, none, false, true, hostwin::kMsgKeyDown, 'A', false, false, 0},
      {"letter repeat", QEvent::KeyPress, Qt::Key_A, none, true, true, hostwin::kMsgKeyDown, 'A', false, true, 0},
      {"letter release", QEvent::KeyRelease, Qt::Key_A, none, false, true, hostwin::kMsgKeyUp, 'A', false, true, 0},
      {"release between repeats", QEvent::KeyRelease, Qt::Key_A, none, true, false, 0, 0, false, false, 0},
      {"digit", QEvent::KeyPress, Qt::Key_7, none, false, true, hostwin::kMsgKeyDown, '7', false, false, 0},
      {"shifted digit", QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, false, true, hostwin::kMsgKeyDown, '1',
       false, false, kKeyModShift},
      {"keypad digit", QEvent::KeyPress, Qt::Key_7, kp, false, true, hostwin::kMsgKeyDown, kVKNumpad0 + 7, false, false,
       0},
      {"keypad times", QEvent::KeyPress, Qt::Key_Asterisk, kp, false, true, hostwin::kMsgKeyDown, kVKMultiply, false,
       false, 0},
      {"keypad decimal comma", QEvent::KeyPress, Qt::Key_Comma, kp, false, true, hostwin::kMsgKeyDown, kVKDecimal,
       false, false, 0},
      {"keypad home without num lock", QEvent::KeyPress, Qt::Key_Home, kp, false, true, hostwin::kMsgKeyDown, kVKHome,
       false, false, 0},
      {"keypad enter", QEvent::KeyPress, Qt::Key_Enter, kp, false, true, hostwin::kMsgKeyDown, kVKReturn, true, false,
       0},
      {"return", QEvent::KeyPress, Qt::Key_Return, none, false, true, hostwin::kMsgKeyDown, kVKReturn, false, false, 0},
      {"colon is the semicolon key", QEvent::KeyPress, Qt::Key_Colon, Qt::ShiftModifier, false, true,
       hostwin::kMsgKeyDown, kVKOem1, false, false, kKeyModShift},
      {"F12", QEvent::KeyPress, Qt::Key_F12, none, false, true, hostwin::kMsgKeyDown, kVKF1 + 11, false, false, 0},
      {"unknown key", QEvent::KeyPress, Qt::Key_LaunchMail, none, false, false, 0, 0, false, false, 0},
      // A modifier key's own bit follows the key, whatever the host says.
      {"shift press", QEvent::KeyPress, Qt::Key_Shift, none, false, true, hostwin::kMsgKeyDown, kVKShift, false, false,
       kKeyModShift},
      {"shift release", QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, false, true, hostwin::kMsgKeyUp,
       kVKShift, false, true, 0},
      {"ctrl with digit", QEvent::KeyPress, Qt::Key_1, Qt::ControlModifier, false, true, hostwin::kMsgKeyDown, '1',
       false, false, kKeyModCtrl},
      // Alt, F10 and Alt-chords are system keys; Ctrl+Alt chords are not.
      {"alt press", QEvent::KeyPress, Qt::Key_Alt, none, false, true, hostwin::kMsgSysKeyDown, kVKMenu, false, false,
       kKeyModAlt},
      {"alt release", QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier, false, true, hostwin::kMsgSysKeyUp, kVKMenu,
       false, true, 0},
      {"alt chord", QEvent::KeyPress, Qt::Key_X, Qt::AltModifier, false, true, hostwin::kMsgSysKeyDown, 'X', false,
       false, kKeyModAlt},
      {"F10", QEvent::KeyPress, Qt::Key_F10, none, false, true, hostwin::kMsgSysKeyDown, kVKF10, false, false, 0},
      {"ctrl alt chord", QEvent::KeyPress, Qt::Key_X, Qt::AltModifier | Qt::ControlModifier, false, true,
       hostwin::kMsgKeyDown, 'X', false, false, kKeyModAlt | kKeyModCtrl},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    QKeyEvent event(c.type, c.key, c.modifiers, QString(), c.autoRepeat);
    HostKeyMessage m;
    ASSERT_EQ(hostwin::TranslateKeyEvent(event, m), c.translates);
    if (!c.translates) continue;
    EXPECT_EQ(m.message, c.message);
    EXPECT_EQ(m.virtualKey, c.virtualKey);
    EXPECT_EQ(m.extended, c.extended);
    EXPECT_EQ(m.previousDown, c.previousDown);
    EXPECT_EQ(m.modifiers, c.keyModifiers);
  }
}

struct MouseCase {
  const char* name;
  QEvent::Type type;
  Qt::MouseButton button;
  Qt::MouseButtons buttons;
  Qt::KeyboardModifiers modifiers;
  bool translates;
  uint32_t message;
  uint16_t flags;
};

TEST_F(QtInputTranslationTest, MouseEventsBecomeMouseMessages) {
  const Qt::KeyboardModifiers none;
  const MouseCase cases[] = {
      {"move", QEvent::MouseMove, Qt::NoButton, Qt::NoButton, none, true, kMsgMouseMove, 0},
      {"drag with shift", QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier, true, kMsgMouseMove,
       kMKLButton | kMKShift},
      {"left press", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, true,
       kMsgLButtonDown, kMKLButton | kMKControl},
      {"left release", QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, none, true, kMsgLButtonUp, 0},
      {"left double click", QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, none, true, kMsgLButtonDblClk,
       kMKLButton},
      {"middle press", QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, none, true, kMsgMButtonDown,
       kMKMButton},
      // The middle button has no double click: its second press is a press.
      {"middle double click", QEvent::MouseButtonDblClick, Qt::MiddleButton, Qt::MiddleButton, none, true,
       kMsgMButtonDown, kMKMButton},
      {"middle release", QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, none, true, kMsgMButtonUp, 0},
      {"right press", QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, none, true, kMsgRButtonDown,
       kMKRButton},
      {"back button", QEvent::MouseButtonPress, Qt::BackButton, Qt::BackButton, none, true, kMsgXButtonDown,
       kMKXButton1},
      {"forward button", QEvent::MouseButtonPress, Qt::ForwardButton, Qt::ForwardButton, none, true, kMsgXButtonDown,
       kMKXButton2},
      {"forward release", QEvent::MouseButtonRelease, Qt::ForwardButton, Qt::NoButton, none, true, kMsgXButtonUp, 0},
      {"other button", QEvent::MouseButtonPress, Qt::ExtraButton4, Qt::ExtraButton4, none, false, 0, 0},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.name);
    QMouseEvent event(c.type, QPointF(12, 34), QPointF(112, 134), c.button, c.buttons, c.modifiers);
    event.setTimestamp(987654);
    HostMouseMessage m;
    ASSERT_EQ(hostwin::TranslateMouseEvent(event, m), c.translates);
    if (!c.translates) continue;
    EXPECT_EQ(m.message, c.message);
    EXPECT_EQ(m.flags, c.flags);
    EXPECT_EQ(m.x, 12);
    EXPECT_EQ(m.y, 34);
    EXPECT_EQ(m.time, 987654);
  }
}

TEST_F(QtInputTranslationTest, WheelTurnsAndContextRequests) {
  struct Case {
    const char* name;
    QPoint angle;
    Qt::KeyboardModifiers modifiers;
    bool translates;
    int delta;
    uint16_t flags;
  } const cases[] = {
      {"forward notch", QPoint(0, 120), Qt::NoModifier, true, 120, 0},
      {"backward with ctrl", QPoint(0, -120), Qt::ControlModifier, true, -120, kMKControl},
      {"shift turned horizontal by the host", QPoint(-120, 0), Qt::ShiftModifier, true, -120, kMKShift},
      {"horizontal tilt alone", QPoint(120, 0), Qt::NoModifier, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWheelEvent event(QPointF(5, 6), QPointF(205, 306), QPoint(), c.angle, Qt::NoButton, c.modifiers,
                      Qt::NoScrollPhase, false);
    hostwin::HostWheelMessage m;
    ASSERT_EQ(hostwin::TranslateWheelEvent(event, m), c.translates);
    if (!c.translates) continue;
    EXPECT_EQ(m.delta, c.delta);
    EXPECT_EQ(m.flags, c.flags);
    EXPECT_EQ(m.globalPos, QPoint(205, 306));
  }

  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(40, 50), QPoint(140, 150));
  const HostMouseMessage m = hostwin::TranslateContextMenuEvent(menu);
  EXPECT_EQ(m.message, kMsgContextMenu);
  EXPECT_EQ(m.x, 40);
  EXPECT_EQ(m.y, 50);
  EXPECT_EQ(m.flags, 0);
}

TEST_F(QtInputTranslationTest, VirtualKeysHaveTheirLayoutCharacters) {
  const struct {
    int vk;
    int ch;
  } cases[] = {{'Q', 'Q'},         {'5', '5'},         {kVKSpace, ' '},       {kVKReturn, 13},
               {kVKEscape, 27},    {kVKOem1, ';'},     {kVKOem7, '\''},       {kVKOem5, '\\'},
               {kVKNumpad0, '0'},  {kVKDivide, '/'},   {kVKLeft, 0},          {kVKF1, 0}};
  for (const auto& c : cases) EXPECT_EQ(MapVirtualKeyToChar(c.vk), c.ch) << c.vk;
}

}  // namespace
