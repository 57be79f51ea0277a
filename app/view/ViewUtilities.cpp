#include "app/view/ViewUtilities.h"

#include "app/frames/ModalLevel.h"
#include "app/view/DrawingView.h"
#include "app/view/ViewServices.h"
#include "foundation/strings/HighResolutionTimer.h"

#include <QApplication>

#include <cmath>

Rect16 RectToShortRect(const QRect& rect) {
  Rect16 r;
  r.top = static_cast<int16_t>(rect.top());
  r.left = static_cast<int16_t>(rect.left());
  r.bottom = static_cast<int16_t>(rect.top() + rect.height());
  r.right = static_cast<int16_t>(rect.left() + rect.width());
  return r;
}

uint32_t TicksFromMilliseconds(uint32_t milliseconds) {
  return static_cast<uint32_t>(std::llround(milliseconds * 0.06));
}

uint32_t GetTickCount60() { return TicksFromMilliseconds(GetTimerTickCount()); }

bool IsFocusOnActiveView() {
  auto* view = qobject_cast<CPlanoraView*>(QApplication::focusWidget());
  return view != nullptr && GetDrawingViewServices().isActiveDrawingView(view);
}

bool CloseKitPopupMenuIfBusy() {
  if (gModalLevel <= 0) return false;
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  return true;
}
