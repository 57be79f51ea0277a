#include "ui/bars/KeyEventFilling.h"

void InitEventRecord(MouseEventRecord& record) {
  record = MouseEventRecord{};
  record.keyModifiers = gBaseEventModifiers;
}

namespace {

bool IsSpecialKeepingCode(int vk) {
  return (vk >= kVKPrior && vk <= kVKDown) || vk == kVKInsert || vk == kVKDelete ||
         (vk >= kVKF1 && vk <= kVKF15) || vk == kVKNumLock;
}

int KeypadChar(int vk) {
  if (vk <= kVKNumpad9) return '0' + (vk - kVKNumpad0);
  switch (vk) {
    case kVKMultiply: return '*';
    case kVKAdd: return '+';
    case kVKSeparator: return 3;
    case kVKSubtract: return '-';
    case kVKDecimal: return '.';
    default: return '/';
  }
}

}  // namespace

void FillKeyEventRecord(int vk, int32_t modifiers, int32_t state, KeyEventRecord& record, int x, int y) {
  record = KeyEventRecord{};
  record.state = state;
  record.modifiers = modifiers;
  record.where.h = static_cast<int16_t>(x);
  record.where.v = static_cast<int16_t>(y);
  constexpr int kVKPrint = 0x2A;
  if (vk == kVKPause || vk == kVKSnapshot || vk == kVKPrint || vk == kVKScroll) {
    record.special = 1;
    record.charCode = vk == kVKPause ? 126 : vk == kVKScroll ? 125 : 124;
  } else if (IsSpecialKeepingCode(vk)) {
    record.special = 1;
    record.charCode = static_cast<int16_t>(vk);
  } else if ((vk >= kVKA && vk <= kVKZ) || (vk >= kVK0 && vk <= kVK9)) {
    record.charCode = static_cast<int16_t>(vk);
  } else if (vk >= kVKNumpad0 && vk <= kVKDivide) {
    record.keypad = 1;
    record.charCode = static_cast<int16_t>(KeypadChar(vk));
  } else {
    record.charCode = static_cast<int16_t>(MapVirtualKeyToChar(vk));
  }
}
