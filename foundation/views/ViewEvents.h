// The event bridge between native windows and the views bound to them: the
// window layer turns native messages into numbered framework events and
// hands them to the view here. The framework's event handling installs the
// bridge; until it does, events reach nobody and answer "not handled".
#pragma once

#include "drawing/drawpad/PadTypes.h"

#include <cstdint>

class TView;
struct TNativeWindowTag;

// Framework event codes.
enum : int16_t {
  kViewEventDraw = 0,
  kViewEventFocusGained = 1,
  kViewEventFocusLost = 2,
  kViewEventTabPage = 3,
  kViewEventValueChanged = 4,
  kViewEventMoved = 6,
  kViewEventResized = 7,
  kViewEventMouseOver = 8,
  kViewEventEditKey = 9,
  kViewEventClick = 10,
  kViewEventDoubleClick = 11,
  kViewEventKey = 15,
  kViewEventArrowKey = 16,
  kViewEventTextLimit = 17,
};
// Mouse event codes.
enum : int16_t {
  kMouseEventClick = 10,
  kMouseEventDoubleClick = 11,
  kMouseEventDown = 12,
  kMouseEventDrag = 13,
  kMouseEventUp = 14,
};

struct TViewEventHooks {
  bool (*dispatch)(TView* view, int16_t code, intptr_t value) = nullptr;
  bool (*dispatchMouse)(TView* view, int16_t code, TNativeWindowTag* window, uint16_t keyFlags,
                        Point16 where) = nullptr;
};
TViewEventHooks& ViewEventHooks();

// False for a null view or without a bridge.
bool DispatchViewEvent(TView* view, int16_t code, intptr_t value);
bool DispatchViewMouseEvent(TView* view, int16_t code, TNativeWindowTag* window, uint16_t keyFlags, Point16 where);

// Installs the framework's own delivery of events to views: a paint draws
// the view into its port; a change of an edit field's text reaches its
// TextChanged and a native button's change of check its Click; a click or
// double click its Click or DoubleClick at the top-left corner of its
// frame; a key its HandleKey (a key-down event of the character). Focus
// changes reach the views directly (FocusNotify) and are answered as
// delivered.
void InstallViewEventBridge();
