#include "foundation/views/Button.h"

#include "foundation/views/NativeWindowBinding.h"

void T3StateButton::SetValue(int32_t value) {
  if (value == fValue) return;
  fValue = value;
  Invalidate();
}

void TButton::DrawPressedState(bool temporary, bool pressed) {
  TPortState state;
  FocusPort();
  if (!temporary || IsDisabled()) {
    Draw();
    return;
  }
  const int32_t saved = fValue;
  fValue = pressed ? 1 : 0;
  Draw();
  fValue = saved;
}

bool TButton::PlaceButton(int16_t itemId, const Rect16& rect, bool on, bool squareCorners, bool noInnerBevel) {
  SetCanTakeFocus(true);
  T3StateButton::SetValue(0);
  if (!PlaceItem(itemId, rect)) return false;
  T3StateButton::SetValue(on ? 1 : 0);
  if (fPushButtonLook) {
    fSquareCorners = 1;
    fNoInnerBevel = 0;
  } else {
    fSquareCorners = squareCorners ? 1 : 0;
    fNoInnerBevel = noInnerBevel ? 1 : 0;
  }
  return true;
}

void TButton::ReportHit() {
  if (IsVisible() && !IsDisabled() && GetSuperView()) GetSuperView()->ItemEvent(this, kItemHit, fValue);
}

bool TButton::FrameHolds(Point16 point) const {
  Rect16 frame;
  GetFrame(frame);
  return point.v >= frame.top && point.v < frame.bottom - 1 && point.h >= frame.left && point.h < frame.right - 1;
}

bool TPushButton::Click(Point16 point, uint16_t modifiers) {
  if (IsDisabled()) return false;
  if (!GetOwnNativeWindow()) {
    TNativeWindowBinding& binding = NativeWindowBinding();
    ButtonMouseDown(point, modifiers);
    DrawPressedState(true, true);
    bool inside = true;
    Point16 mouse = point;
    while (binding.IsMouseStillDown(true)) {
      mouse = binding.GetMouseLocation();
      MouseMoved(mouse, 128);
      const bool nowInside = FrameHolds(mouse);
      if (nowInside != inside) {
        inside = nowInside;
        DrawPressedState(true, inside);
      }
    }
    if (inside) DrawPressedState(true, false);
    ButtonMouseUp(mouse, modifiers);
    if (!inside) return false;
  }
  ButtonActivated(modifiers);
  ReportHit();
  return true;
}

bool TToggleButton::Click(Point16 point, uint16_t modifiers) {
  if (IsDisabled() || !FrameHolds(point)) return false;
  fValue = fValue == 0 ? 1 : 0;
  Invalidate();
  if (fValue) {
    ButtonActivated(modifiers);
  } else {
    ButtonDeactivated(modifiers);
  }
  ReportHit();
  return true;
}

bool TRadioButton::Click(Point16 point, uint16_t /*modifiers*/) {
  if (IsDisabled()) return false;
  if (FrameHolds(point)) SetValue(1);
  ReportHit();
  return true;
}

void TRadioButton::DoubleClick(Point16 point, uint16_t /*modifiers*/) {
  if (FrameHolds(point) && GetSuperView()) GetSuperView()->GroupEvent(this, kItemDoubleClick, fValue);
}
