// The mouse entry: every mouse event of the drawing view reaches the tools
// here. Each event kind runs a fixed sequence: the cursor point is snapped,
// the hover pick updated and the current tool gets its events (100 for a
// click, 101 for a move, 102 for a double click, 5 for its cursor). The
// stages of the move and click paths are timed and slow ones logged.
#pragma once

#include "host/win/input/EventRecords.h"

#include <cstdint>

// The view's only entry; installed with SetViewMouseEventHandler.
bool HandleViewMouseEvent(const MouseEventRecord& event);
void ReceiveMouseEvent_(const MouseEventRecord& event);

// A click at a view point reaches the current tool.
void ToolMouseDown(EventPoint16 where, bool doubleClick);
// The cursor moved: snapping, event 101 when the tool must see the move,
// and the tool's cursor (event 5) when setCursor.
void TDCoordinates(EventPoint16 where, bool setCursor);

double GetTimingThreshold(double normal, double detailed);
void ExtendDetailedTiming(double seconds);
bool HasMouseJumped();
void NoteMousePosition(EventPoint16 where);
bool IsRepeatOfMouseUp();
// Forgets the remembered event (tests, a new document).
void ResetMouseEntryState();

// What the mouse entry asks of the view. Null entries take the defaults.
struct TMouseEntryHooks {
  // Whether a view point lies inside the current window's drawing area.
  // Null: every point does.
  bool (*insideDrawingArea)(EventPoint16 where) = nullptr;
  // Sets the mouse cursor. Null: the tool cursor id is only remembered.
  void (*setCursor)(int16_t id) = nullptr;
  // Updates the hot spots under the cursor; answers whether one is active
  // there. Null: no hot spots are shown.
  bool (*updateHotSpots)(EventPoint16 where) = nullptr;
  // The current window's view stack goes to the previous view
  // (kViewStackPrevious) or the next one (kViewStackNext). Null: nothing.
  void (*viewStackCommand)(int32_t command) = nullptr;
};
constexpr int32_t kViewStackPrevious = 1475;
constexpr int32_t kViewStackNext = 1476;
TMouseEntryHooks& MouseEntryHooks();
