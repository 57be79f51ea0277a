#include "ui/bars/KeyEventFilling.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyEventFillingTest, VirtualKeysBecomeCharCodes) {
  const struct {
    const char* name;
    int vk;
    int16_t charCode;
    uint8_t special;
    uint8_t keypad;
  } cases[] = {
      {"letter", 'G', 'G', 0, 0},
      {"digit", '4', '4', 0, 0},
      {"page up", kVKPrior, kVKPrior, 1, 0},
      {"home", kVKHome, kVKHome, 1, 0},
      {"down arrow", kVKDown, kVKDown, 1, 0},
      {"insert", kVKInsert, kVKInsert, 1, 0},
      {"delete", kVKDelete, kVKDelete, 1, 0},
      {"F1", kVKF1, kVKF1, 1, 0},
      {"F15", kVKF15, kVKF15, 1, 0},
      {"F16 is no special key", kVKF15 + 1, 0, 0, 0},
      {"num lock", kVKNumLock, kVKNumLock, 1, 0},
      {"pause", kVKPause, 126, 1, 0},
      {"print screen", kVKSnapshot, 124, 1, 0},
      {"scroll lock", kVKScroll, 125, 1, 0},
      {"keypad 0", kVKNumpad0, '0', 0, 1},
      {"keypad 9", kVKNumpad9, '9', 0, 1},
      {"keypad times", kVKMultiply, '*', 0, 1},
      {"keypad plus", kVKAdd, '+', 0, 1},
      {"separator (keypad enter)", kVKSeparator, 3, 0, 1},
      {"keypad minus", kVKSubtract, '-', 0, 1},
      {"keypad decimal", kVKDecimal, '.', 0, 1},
      {"keypad divide", kVKDivide, '/', 0, 1},
      {"return", kVKReturn, 13, 0, 0},
      {"escape", kVKEscape, 27, 0, 0},
      {"backspace", kVKBack, 8, 0, 0},
      {"comma key", kVKOemComma, ',', 0, 0},
      {"shift", kVKShift, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyEventRecord record;
    record.charCode = 99;  // every field is written
    FillKeyEventRecord(c.vk, kKeyModCtrl | kKeyModShift, kKeyStateRepeat, record, 1234, -5);
    EXPECT_EQ(record.charCode, c.charCode);
    EXPECT_EQ(record.special, c.special);
    EXPECT_EQ(record.keypad, c.keypad);
    EXPECT_EQ(record.state, kKeyStateRepeat);
    EXPECT_EQ(record.modifiers, kKeyModCtrl | kKeyModShift);
    EXPECT_EQ(record.where.h, 1234);
    EXPECT_EQ(record.where.v, -5);
  }
}

TEST(KeyEventFillingTest, InitEventRecordClearsAndTakesTheBaseModifiers) {
  MouseEventRecord record;
  record.what = 7;
  record.modifiers = 3;
  record.where = {5, 6};
  record.wheelDelta = 1.5f;
  gBaseEventModifiers = 0x300;
  InitEventRecord(record);
  gBaseEventModifiers = 0;
  EXPECT_EQ(record.what, 0);
  EXPECT_EQ(record.modifiers, 0);
  EXPECT_EQ(record.where, (EventPoint16{0, 0}));
  EXPECT_EQ(record.wheelDelta, 0.0f);
  EXPECT_EQ(record.message, nullptr);
  EXPECT_EQ(record.keyModifiers, 0x300);
}

}  // namespace
