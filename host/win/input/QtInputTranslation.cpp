#include "host/win/input/QtInputTranslation.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace hostwin {

uint16_t MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  uint16_t flags = 0;
  if (buttons & Qt::LeftButton) flags |= kMKLButton;
  if (buttons & Qt::RightButton) flags |= kMKRButton;
  if (buttons & Qt::MiddleButton) flags |= kMKMButton;
  if (buttons & Qt::BackButton) flags |= kMKXButton1;
  if (buttons & Qt::ForwardButton) flags |= kMKXButton2;
  if (modifiers & Qt::ShiftModifier) flags |= kMKShift;
  if (modifiers & Qt::ControlModifier) flags |= kMKControl;
  return flags;
}

int32_t KeyModifierBits(Qt::KeyboardModifiers modifiers) {
  int32_t bits = 0;
  if (modifiers & Qt::AltModifier) bits |= kKeyModAlt;
  if (modifiers & Qt::ControlModifier) bits |= kKeyModCtrl;
  if (modifiers & Qt::ShiftModifier) bits |= kKeyModShift;
  return bits;
}

namespace {

int KeypadVirtualKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return kVKNumpad0 + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Asterisk: return kVKMultiply;
    case Qt::Key_Plus: return kVKAdd;
    case Qt::Key_Minus: return kVKSubtract;
    case Qt::Key_Period:
    case Qt::Key_Comma: return kVKDecimal;
    case Qt::Key_Slash: return kVKDivide;
    default: return 0;
  }
}

int MainVirtualKey(int key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return kVKF1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return kVKBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kVKTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kVKReturn;
    case Qt::Key_Shift: return kVKShift;
    case Qt::Key_Control: return kVKControl;
    case Qt::Key_Alt: return kVKMenu;
    case Qt::Key_Pause: return kVKPause;
    case Qt::Key_CapsLock: return kVKCapital;
    case Qt::Key_Escape: return kVKEscape;
    case Qt::Key_Space: return kVKSpace;
    case Qt::Key_PageUp: return kVKPrior;
    case Qt::Key_PageDown: return kVKNext;
    case Qt::Key_End: return kVKEnd;
    case Qt::Key_Home: return kVKHome;
    case Qt::Key_Left: return kVKLeft;
    case Qt::Key_Up: return kVKUp;
    case Qt::Key_Right: return kVKRight;
    case Qt::Key_Down: return kVKDown;
    case Qt::Key_Print: return kVKSnapshot;
    case Qt::Key_Insert: return kVKInsert;
    case Qt::Key_Delete: return kVKDelete;
    case Qt::Key_Help: return kVKHelp;
    case Qt::Key_Menu: return kVKApps;
    case Qt::Key_NumLock: return kVKNumLock;
    case Qt::Key_ScrollLock: return kVKScroll;
    // Shifted digits of the standard layout are their digit keys.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    // Punctuation keys, unshifted and shifted.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return kVKOem1;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return kVKOemPlus;
    case Qt::Key_Comma:
    case Qt::Key_Less: return kVKOemComma;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return kVKOemMinus;
    case Qt::Key_Period:
    case Qt::Key_Greater: return kVKOemPeriod;
    case Qt::Key_Slash:
    case Qt::Key_Question: return kVKOem2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return kVKOem3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return kVKOem4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return kVKOem5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return kVKOem6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return kVKOem7;
    default: return 0;
  }
}

int32_t ModifierBitOfKey(int vk) {
  switch (vk) {
    case kVKShift: return kKeyModShift;
    case kVKControl: return kKeyModCtrl;
    case kVKMenu: return kKeyModAlt;
    default: return 0;
  }
}

}  // namespace

int VirtualKeyFromHostKey(int hostKey, Qt::KeyboardModifiers modifiers, bool* extended) {
  if (extended) *extended = hostKey == Qt::Key_Enter;
  if (modifiers & Qt::KeypadModifier) {
    if (int vk = KeypadVirtualKey(hostKey)) return vk;
  }
  return MainVirtualKey(hostKey);
}

bool TranslateKeyEvent(const QKeyEvent& event, HostKeyMessage& out) {
  const bool press = event.type() == QEvent::KeyPress;
  if (!press && event.type() != QEvent::KeyRelease) return false;
  // Hosts that repeat a held key as release and press pairs: the releases
  // between the repeats are not key releases.
  if (!press && event.isAutoRepeat()) return false;
  bool extended = false;
  const int vk = VirtualKeyFromHostKey(event.key(), event.modifiers(), &extended);
  if (vk == 0) return false;

  out = HostKeyMessage{};
  out.virtualKey = vk;
  out.extended = extended;
  out.previousDown = press ? event.isAutoRepeat() : true;
  // The modifier state after this key: a modifier key's own bit follows the
  // key whatever the host reports with it.
  int32_t bits = KeyModifierBits(event.modifiers());
  if (int32_t own = ModifierBitOfKey(vk)) bits = press ? (bits | own) : (bits & ~own);
  out.modifiers = bits;
  // Alt itself, F10, and keys typed with Alt held but not Ctrl are system
  // keys; with Ctrl as well (AltGr and Ctrl+Alt shortcuts) they are plain.
  const bool altHeld = (bits & kKeyModAlt) != 0 || vk == kVKMenu;
  const bool system = vk == kVKMenu || vk == kVKF10 || (altHeld && (bits & kKeyModCtrl) == 0);
  out.message = press ? (system ? kMsgSysKeyDown : kMsgKeyDown) : (system ? kMsgSysKeyUp : kMsgKeyUp);
  return true;
}

bool TranslateMouseEvent(const QMouseEvent& event, HostMouseMessage& out) {
  out = HostMouseMessage{};
  const QPoint p = event.position().toPoint();
  out.x = p.x();
  out.y = p.y();
  out.flags = MouseKeyFlags(event.buttons(), event.modifiers());
  out.time = static_cast<int32_t>(static_cast<uint32_t>(event.timestamp()));
  const Qt::MouseButton button = event.button();
  switch (event.type()) {
    case QEvent::MouseMove:
      out.message = kMsgMouseMove;
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      switch (button) {
        case Qt::LeftButton:
          out.message = event.type() == QEvent::MouseButtonDblClick ? kMsgLButtonDblClk : kMsgLButtonDown;
          return true;
        case Qt::MiddleButton: out.message = kMsgMButtonDown; return true;
        case Qt::RightButton: out.message = kMsgRButtonDown; return true;
        case Qt::BackButton:
        case Qt::ForwardButton: out.message = kMsgXButtonDown; return true;
        default: return false;
      }
    case QEvent::MouseButtonRelease:
      switch (button) {
        case Qt::LeftButton: out.message = kMsgLButtonUp; return true;
        case Qt::MiddleButton: out.message = kMsgMButtonUp; return true;
        case Qt::RightButton: out.message = kMsgRButtonUp; return true;
        case Qt::BackButton:
        case Qt::ForwardButton: out.message = kMsgXButtonUp; return true;
        default: return false;
      }
    default:
      return false;
  }
}

bool TranslateWheelEvent(const QWheelEvent& event, HostWheelMessage& out) {
  out = HostWheelMessage{};
  out.flags = MouseKeyFlags(event.buttons(), event.modifiers());
  out.globalPos = event.globalPosition().toPoint();
  out.delta = event.angleDelta().y();
  if (out.delta == 0 && (event.modifiers() & Qt::ShiftModifier)) out.delta = event.angleDelta().x();
  return out.delta != 0;
}

HostMouseMessage TranslateContextMenuEvent(const QContextMenuEvent& event) {
  HostMouseMessage out;
  out.message = kMsgContextMenu;
  out.x = event.pos().x();
  out.y = event.pos().y();
  out.time = static_cast<int32_t>(static_cast<uint32_t>(event.timestamp()));
  return out;
}

namespace {

bool HostLeftButtonDown() { return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0; }
bool HostMiddleButtonDown() { return (QGuiApplication::mouseButtons() & Qt::MiddleButton) != 0; }
bool HostControlDown() { return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0; }
QPoint HostCursorPos() { return QCursor::pos(); }

AsyncInputQueries gQueries{HostLeftButtonDown, HostMiddleButtonDown, HostControlDown, HostCursorPos};

}  // namespace

const AsyncInputQueries& GetAsyncInputQueries() { return gQueries; }

AsyncInputQueries SetAsyncInputQueries(const AsyncInputQueries& queries) {
  AsyncInputQueries previous = gQueries;
  gQueries.leftButtonDown = queries.leftButtonDown ? queries.leftButtonDown : HostLeftButtonDown;
  gQueries.middleButtonDown = queries.middleButtonDown ? queries.middleButtonDown : HostMiddleButtonDown;
  gQueries.controlDown = queries.controlDown ? queries.controlDown : HostControlDown;
  gQueries.cursorScreenPos = queries.cursorScreenPos ? queries.cursorScreenPos : HostCursorPos;
  return previous;
}

}  // namespace hostwin
