// What the window procedures need of the framework above them, kept apart
// from the procedures so that start-up can install it without the views.
#pragma once

#include "drawing/drawpad/PadTypes.h"

class TView;

// What the procedures need of the framework above them: the stamp of the
// user's last activity, the drawing of owner-drawn buttons and list rows
// into the control's current port, and the height of list rows. Without a
// hook nothing is stamped and the system draws and sizes the items itself.
struct TWindowProcedureHooks {
  void (*stampActivity)() = nullptr;
  bool (*drawButtonItem)(TView* view, bool selectionChanged, bool selected) = nullptr;
  bool (*drawListItem)(TView* view, int row, const Rect16& rect, bool selected) = nullptr;
  bool (*listRowSize)(TView* view, int* width, int* height) = nullptr;
};
TWindowProcedureHooks& WindowProcedureHooks();
