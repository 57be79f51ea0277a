// The rectangle tool: draws rectangles by clicks in four modes (two opposite
// corners; the centre and a corner; the midpoint of an edge and a corner; a
// rotated rectangle from both ends of one edge and the opposite edge), shows
// the rectangle as a live preview while the mouse moves, makes it with the
// document's current attributes in one undo event, keeps its mode as a saved
// setting, and opens the rectangle creation dialog when the tool itself is
// double-clicked. It reaches the program only through the SDK operations a
// plug-in tool uses.
#pragma once

#include <cstdint>
#include <string>

enum RectToolMode : int16_t {
  kRectByCorners = 1,
  kRectByCentre = 2,
  kRectByEdgeMidpoint = 3,
  kRectRotated = 4,
};

int32_t RectToolProc(int32_t event, intptr_t message1, intptr_t message2, intptr_t* userData, void* callbacks);

// The mode a saved setting's text stands for: a number from 1 to 4
// (truncated), anything else mode 1.
int16_t RectToolModeFromText(const std::string& text);
// The tool's current mode.
int16_t RectToolCurrentMode();
