#include "foundation/views/ViewEvents.h"

#include "foundation/views/View.h"

TViewEventHooks& ViewEventHooks() {
  static TViewEventHooks hooks;
  return hooks;
}

bool DispatchViewEvent(TView* view, int16_t code, intptr_t value) {
  // The mouse over an item asks its window for the item's help.
  if (view && code == kViewEventMouseOver) view->NotifyHelp();
  return view && ViewEventHooks().dispatch && ViewEventHooks().dispatch(view, code, value);
}

bool DispatchViewMouseEvent(TView* view, int16_t code, TNativeWindowTag* window, uint16_t keyFlags, Point16 where) {
  return view && ViewEventHooks().dispatchMouse && ViewEventHooks().dispatchMouse(view, code, window, keyFlags, where);
}
