// The program's own input records: what the drawing view hands to the tool
// layer's mouse entry and to the keyboard entry. The window layer fills them
// from the host's input events; nothing here names a Qt type, so the tool
// layer and the keyboard entry include this header without the window
// library.
//
// The codes are the program's own fixed values: mouse-key flags, virtual-key
// codes and the event codes below are what tools, scripts and plug-ins see,
// whatever the window system delivers.
#pragma once

#include <cstdint>

struct TDocumentWindowRecord;  // app/windows/DocumentWindowRecord.h

// Event codes of a mouse event record (field `what`).
enum : int32_t {
  eventMouseMove = 0,
  eventMouseDown = 1,
  eventMouseUp = 2,
  eventMouseDoubleClick = 3,
  eventMouseContext = 4,
  eventMouseEnter = 5,
  eventMouseLeave = 6,
  eventMMouseDown = 7,
  eventMMouseUp = 8,
  eventMouseWheel = 9,
  eventXButton1Down = 10,
  eventXButton2Down = 11,
};

// Mouse-key flags of a mouse message (field `modifiers`).
enum : uint16_t {
  kMKLButton = 0x0001,
  kMKRButton = 0x0002,
  kMKShift = 0x0004,
  kMKControl = 0x0008,
  kMKMButton = 0x0010,
  kMKXButton1 = 0x0020,
  kMKXButton2 = 0x0040,
};

// Mouse message numbers that the view turns into event codes.
enum : uint32_t {
  kMsgContextMenu = 0x007B,
  kMsgMouseMove = 0x0200,
  kMsgLButtonDown = 0x0201,
  kMsgLButtonUp = 0x0202,
  kMsgLButtonDblClk = 0x0203,
  kMsgRButtonDown = 0x0204,
  kMsgRButtonUp = 0x0205,
  kMsgRButtonDblClk = 0x0206,
  kMsgMButtonDown = 0x0207,
  kMsgMButtonUp = 0x0208,
  kMsgMButtonDblClk = 0x0209,
  kMsgMouseWheel = 0x020A,
  kMsgXButtonDown = 0x020B,
  kMsgXButtonUp = 0x020C,
  kMsgMouseLeave = 0x02A3,
  kMsgCursorEnter = 0x0401,  // the view's private "cursor entered" message
  kMsgCursorLeave = 0x0402,  // the view's private "cursor left" message
};

struct EventPoint16 {
  int16_t v = 0;  // vertical, top = 0
  int16_t h = 0;  // horizontal, left = 0
  friend bool operator==(const EventPoint16&, const EventPoint16&) = default;
};

// One mouse event, built on the stack for each message and passed by pointer.
// Memory only: the window field is pointer-sized.
struct MouseEventRecord {
  int32_t what = 0;         // event code
  uint16_t modifiers = 0;   // mouse-key flags of the message; 0 for enter, leave, context
  int32_t when = 0;         // message time in milliseconds
  TDocumentWindowRecord* message = nullptr;  // document window of the view's document
  EventPoint16 where;       // client position in pixels
  int32_t keyModifiers = 0; // the program's base modifier state
  int32_t buttons = 0;
  float wheelDelta = 0.0f;
  float secondAxis = 0.0f;
};

// Key states of a key event record.
enum : int32_t {
  kKeyStatePressed = 0,
  kKeyStateRepeat = 1,
  kKeyStateReleased = 2,
  kKeyStateModifier = 3,  // Shift, Ctrl or Alt pressed or released
};

// The program's modifier bits of a key event record.
enum : int32_t {
  kKeyModAlt = 0x1,
  kKeyModCtrl = 0x2,
  kKeyModShift = 0x4,
};

struct KeyEventRecord {
  int32_t state = 0;
  uint8_t special = 0;   // 1 for the special keys
  int16_t charCode = 0;  // character or key code
  uint8_t keypad = 0;    // 1 for the numeric keypad block
  int32_t modifiers = 0; // kKeyMod bits
  EventPoint16 where;    // screen position of the message
};

// Virtual-key codes, the key vocabulary of the records.
enum : int {
  kVKBack = 0x08,
  kVKTab = 0x09,
  kVKReturn = 0x0D,
  kVKShift = 0x10,
  kVKControl = 0x11,
  kVKMenu = 0x12,  // Alt
  kVKPause = 0x13,
  kVKCapital = 0x14,
  kVKEscape = 0x1B,
  kVKSpace = 0x20,
  kVKPrior = 0x21,  // Page Up
  kVKNext = 0x22,   // Page Down
  kVKEnd = 0x23,
  kVKHome = 0x24,
  kVKLeft = 0x25,
  kVKUp = 0x26,
  kVKRight = 0x27,
  kVKDown = 0x28,
  kVKSnapshot = 0x2C,  // Print
  kVKInsert = 0x2D,
  kVKDelete = 0x2E,
  kVKHelp = 0x2F,
  kVK0 = 0x30,
  kVK9 = 0x39,
  kVKA = 0x41,
  kVKZ = 0x5A,
  kVKApps = 0x5D,
  kVKNumpad0 = 0x60,
  kVKNumpad9 = 0x69,
  kVKMultiply = 0x6A,
  kVKAdd = 0x6B,
  kVKSeparator = 0x6C,
  kVKSubtract = 0x6D,
  kVKDecimal = 0x6E,
  kVKDivide = 0x6F,
  kVKF1 = 0x70,
  kVKF10 = 0x79,
  kVKF15 = 0x7E,
  kVKF24 = 0x87,
  kVKNumLock = 0x90,
  kVKScroll = 0x91,
  kVKOem1 = 0xBA,       // ;:
  kVKOemPlus = 0xBB,    // =+
  kVKOemComma = 0xBC,   // ,<
  kVKOemMinus = 0xBD,   // -_
  kVKOemPeriod = 0xBE,  // .>
  kVKOem2 = 0xBF,       // /?
  kVKOem3 = 0xC0,       // `~
  kVKOem4 = 0xDB,       // [{
  kVKOem5 = 0xDC,       // \|
  kVKOem6 = 0xDD,       // ]}
  kVKOem7 = 0xDE,       // '"
};

// The unshifted character of a virtual key on the standard (US) layout, as
// the keyboard layout reports it: letters as capitals, digits, punctuation,
// Space, Return 13, Backspace 8, Tab 9, Escape 27, the keypad's digits and
// operators; 0 for keys without a character.
inline int MapVirtualKeyToChar(int vk) {
  if ((vk >= kVKA && vk <= kVKZ) || (vk >= kVK0 && vk <= kVK9)) return vk;
  if (vk >= kVKNumpad0 && vk <= kVKNumpad9) return '0' + (vk - kVKNumpad0);
  switch (vk) {
    case kVKBack: return 8;
    case kVKTab: return 9;
    case kVKReturn: return 13;
    case kVKEscape: return 27;
    case kVKSpace: return ' ';
    case kVKMultiply: return '*';
    case kVKAdd: return '+';
    case kVKSubtract: return '-';
    case kVKDecimal: return '.';
    case kVKDivide: return '/';
    case kVKOem1: return ';';
    case kVKOemPlus: return '=';
    case kVKOemComma: return ',';
    case kVKOemMinus: return '-';
    case kVKOemPeriod: return '.';
    case kVKOem2: return '/';
    case kVKOem3: return '`';
    case kVKOem4: return '[';
    case kVKOem5: return '\\';
    case kVKOem6: return ']';
    case kVKOem7: return '\'';
    default: return 0;
  }
}
