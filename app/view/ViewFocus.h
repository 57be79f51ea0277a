// Giving the keyboard focus back to the drawing after palette or bar use,
// and the program-wide edit-state record that says whether it should go
// back.
#pragma once

#include <cstdint>

// Kept for the whole run once made; the Object Info palette and the object
// edit controllers read and change it.
struct TEditStateRecord {
  uint8_t flags[4] = {0, 1, 0, 1};  // flags[3]: return the focus to the drawing
  int32_t value = -1;
};

// The record, made on first use; null when it cannot be made.
TEditStateRecord* GetEditStateRecord();

// Resource browser palette system and its "drawing wants the focus" message.
constexpr int kResourceBrowserPaletteSystem = 11;
constexpr int kPaletteMessageReturnFocus = 25;

// While returning the focus is allowed (gFocusReturnAllowed) and the record
// asks for it, focuses the active view of the active document window unless
// that window is minimised. While it is not allowed, tells the resource
// browser instead (dispatchPaletteSystemMessage of the view services).
void ReturnFocusToDrawing();
