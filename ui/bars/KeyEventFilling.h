// Filling the program's input records: a cleared mouse event record with the
// base modifier state, and a key event record from a virtual key.
#pragma once

#include "host/win/input/EventRecords.h"

#include <cstdint>

// The program's base modifier state that every new mouse event record
// carries in its key-modifier word.
inline int32_t gBaseEventModifiers = 0;

// Clears the record and sets its key-modifier word from gBaseEventModifiers.
void InitEventRecord(MouseEventRecord& record);

// Sets state, special flag, char code, keypad flag, modifiers and screen
// position (x, y) of a key event record for a virtual key:
// - Pause, Print Screen and Scroll Lock become 126, 124 and 125, special;
// - Page Up, Page Down, End, Home, the arrows, Insert, Delete, F1 to F15 and
//   Num Lock keep their code, special;
// - letters and digits keep their code;
// - the keypad block 0x60-0x6F becomes '0'-'9', '*', '+', 3 (Separator),
//   '-', '.', '/' with the keypad flag;
// - every other key becomes its character on the keyboard layout (0 when it
//   has none).
void FillKeyEventRecord(int virtualKey, int32_t modifiers, int32_t state, KeyEventRecord& record, int x, int y);
