// Host input events turned into the program's input vocabulary: the
// mouse and key messages (message number, virtual key, mouse-key flags,
// client position, time) that the drawing view builds its records from.
// The view never reads a Qt key or button code itself.
#pragma once

#include "host/win/input/EventRecords.h"

#include <QPoint>
#include <Qt>

#include <cstdint>

class QContextMenuEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace hostwin {

// Key message numbers.
enum : uint32_t {
  kMsgKeyDown = 0x0100,
  kMsgKeyUp = 0x0101,
  kMsgChar = 0x0102,
  kMsgSysKeyDown = 0x0104,
  kMsgSysKeyUp = 0x0105,
};

// The mouse-key flags of the buttons held and the Shift and Ctrl keys.
uint16_t MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// The program's modifier bits (Alt 0x1, Ctrl 0x2, Shift 0x4).
int32_t KeyModifierBits(Qt::KeyboardModifiers modifiers);

// The virtual key of a host key code on the standard layout; the keypad's
// digits and operators (modifiers with the keypad flag) become the keypad
// block, keypad Enter becomes Return with `extended` set. 0 for keys that
// have no virtual key.
int VirtualKeyFromHostKey(int hostKey, Qt::KeyboardModifiers modifiers, bool* extended);

struct HostKeyMessage {
  uint32_t message = 0;   // kMsgKeyDown, kMsgKeyUp, kMsgSysKeyDown or kMsgSysKeyUp
  int virtualKey = 0;
  bool extended = false;      // keypad Enter
  bool previousDown = false;  // the key was down before: auto-repeat, and every release
  int32_t modifiers = 0;      // kKeyMod bits as they stand after this key
};

// A key press or release as a key message. Keys pressed with Alt (and
// without Ctrl), Alt itself and F10 are system key messages. A release that
// the host sends between auto-repeated presses is no message, nor is a key
// without a virtual key: both answer false.
bool TranslateKeyEvent(const QKeyEvent& event, HostKeyMessage& out);

struct HostMouseMessage {
  uint32_t message = 0;  // kMsg... of EventRecords.h
  int x = 0;             // client position
  int y = 0;
  uint16_t flags = 0;    // mouse-key flags after the event
  int32_t time = 0;      // milliseconds
};

// A press, release, double click or move as a mouse message. The second
// press of a double click comes as the double click alone: for the left
// button that is the double-click message; the middle and X buttons have no
// double click of their own, so theirs is another press of the button.
bool TranslateMouseEvent(const QMouseEvent& event, HostMouseMessage& out);

struct HostWheelMessage {
  int delta = 0;       // positive away from the user; 120 a notch
  uint16_t flags = 0;  // mouse-key flags
  QPoint globalPos;    // screen position
};

// A wheel turn; a turn with no vertical part answers false, except with
// Shift held, where hosts that turn Shift+wheel into a horizontal turn give
// their horizontal part.
bool TranslateWheelEvent(const QWheelEvent& event, HostWheelMessage& out);

// Client position and time of a context-menu request.
HostMouseMessage TranslateContextMenuEvent(const QContextMenuEvent& event);

// The state of the mouse buttons and keys right now, and the cursor's screen
// position, as the view polls them outside any event. Tests replace them.
struct AsyncInputQueries {
  bool (*leftButtonDown)() = nullptr;
  bool (*middleButtonDown)() = nullptr;
  bool (*controlDown)() = nullptr;
  QPoint (*cursorScreenPos)() = nullptr;
};
const AsyncInputQueries& GetAsyncInputQueries();
// Installs replacement queries (a null field keeps the host's); answers the
// previous set.
AsyncInputQueries SetAsyncInputQueries(const AsyncInputQueries& queries);

}  // namespace hostwin
