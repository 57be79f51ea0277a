#include "foundation/views/ViewEvents.h"

TViewEventHooks& ViewEventHooks() {
  static TViewEventHooks hooks;
  return hooks;
}

bool DispatchViewEvent(TView* view, int16_t code, intptr_t value) {
  return view && ViewEventHooks().dispatch && ViewEventHooks().dispatch(view, code, value);
}

bool DispatchViewMouseEvent(TView* view, int16_t code, TNativeWindowTag* window, uint16_t keyFlags, Point16 where) {
  return view && ViewEventHooks().dispatchMouse && ViewEventHooks().dispatchMouse(view, code, window, keyFlags, where);
}
