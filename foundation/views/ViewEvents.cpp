#include "foundation/views/ViewEvents.h"

#include "foundation/views/Button.h"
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

namespace {

bool DeliverViewEvent(TView* view, int16_t code, intptr_t value) {
  Rect16 frame;
  view->GetFrame(frame);
  const Point16 corner{frame.top, frame.left};
  switch (code) {
    case kViewEventDraw: {
      // The view draws into its port, the current port kept.
      TPortState state;
      view->FocusPort();
      view->Draw();
      return true;
    }
    case kViewEventFocusGained:
    case kViewEventFocusLost: return true;
    case kViewEventValueChanged:
      // A native check box or radio button was clicked: the button's click.
      if (dynamic_cast<TButton*>(view)) {
        view->Click(corner, 0);
        return true;
      }
      if (view->GetKind() != kViewEditText) return false;
      view->TextChanged();
      return true;
    case kViewEventClick: view->Click(corner, 0); return true;
    case kViewEventDoubleClick: view->DoubleClick(corner, 0); return true;
    case kViewEventKey:
    case kViewEventArrowKey: {
      EventRecord event;
      event.what = kEventKeyDown;
      event.message = uintptr_t(value) & 0xFF;
      return view->HandleKey(event);
    }
    default: return false;
  }
}

}  // namespace

void InstallViewEventBridge() { ViewEventHooks().dispatch = &DeliverViewEvent; }
