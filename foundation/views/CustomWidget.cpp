#include "foundation/views/CustomWidget.h"

#include "foundation/views/NativeWindowBinding.h"
#include "foundation/views/WindowItems.h"

namespace {

constexpr uint16_t kMouseHeld = 0x80;

}  // namespace

bool TCustomWidget::Click(Point16 point, uint16_t modifiers) {
  if (GetOwnNativeWindow()) return false;
  TNativeWindowBinding& binding = NativeWindowBinding();
  TPortState saved;
  binding.SetCurrentPort(GetViewPort(this));
  if (CanTakeFocus()) {
    SetFocus(true, false);
    DrawFocusFrame(true);
  }
  MouseDown(point, modifiers);
  Point16 last = point;
  while (binding.IsMouseStillDown(true)) {
    const Point16 now = binding.GetMouseLocation();
    if (now == last) continue;
    MouseMoved(now, modifiers | kMouseHeld);
    last = now;
  }
  MouseUp(last, modifiers & ~kMouseHeld);
  return true;
}

bool TCustomWidget::CreateCustomWidget(int16_t itemId, const Rect16& rect, bool tabStop, bool sunken,
                                       bool keepsFocus) {
  if (!PlaceItem(itemId, rect)) return false;
  Rect16 frame = rect;
  const TNativeWindow window =
      NativeWindowBinding().CreateCustomWidget(GetNativeWindow(GetSuperView()), frame, this, tabStop, sunken, keepsFocus);
  if (!window) return false;
  SetFrame(frame);
  return true;
}

bool PlaceCustomWidgetOnItem(TCustomWidget* widget, TWindow* dialog, int16_t itemId, bool tabStop, bool sunken,
                             bool keepsFocus) {
  Rect16 rect;
  if (!widget || !dialog || !dialog->GetItemRect(itemId, &rect)) return false;
  return widget->CreateCustomWidget(itemId, rect, tabStop, sunken, keepsFocus);
}

bool GetItemRectFromResource(int16_t resourceId, int16_t itemId, Rect16* rect) {
  uint8_t type = 0, text[256];
  return rect && GetDialogItemFromResource(resourceId, itemId, &type, rect, text);
}

void TWarnIcon::DrawSelf() {
  if (fIconKind < kErrorIcon || fIconKind > kWarningIcon) return;
  NativeWindowBinding().DrawStandardIcon(GetViewPort(this), fIconKind);
}
