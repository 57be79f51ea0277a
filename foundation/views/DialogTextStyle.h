// The text style of edit fields and the one style of the framework's
// dialogs. Free of the view classes so that start-up code can set it.
#pragma once

#include <cstdint>

// The style an edit field is placed with: font, size, the margin in pixels
// between the item rectangle and the native control, and the face bits.
struct TEditTextStyle {
  int16_t font = 0;
  int16_t size = 0;
  int16_t margin = 0;
  uint8_t face = 0;
};

// The one text style of the framework's dialogs (margin 3, plain), which
// the dialog layer sets up at start-up; the script dialogs' fields take it.
TEditTextStyle& DialogTextStyle();
// Sets the dialog text style up at start-up: the given font number of the
// dialog face (negative when that face is not installed), else the system
// font number, which double-byte systems always take; the size; margin 3
// and plain face.
void InitDialogTextStyle(int16_t faceFont, int16_t systemFont, bool doubleByte, int16_t size);
