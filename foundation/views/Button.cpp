#include "foundation/views/Button.h"

#include "foundation/views/ButtonDrawing.h"

#include "foundation/views/NativeWindowBinding.h"

#include <algorithm>
#include <cstring>
#include <string>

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

void TRadioButton::SetValue(int32_t value) {
  if (!GetOwnNativeWindow()) return T3StateButton::SetValue(value);
  fValue = value;
  NativeWindowBinding().SetButtonCheck(GetOwnNativeWindow(), value == 1 ? 1 : 0);
}

int32_t TRadioButton::GetValue() const {
  return GetOwnNativeWindow() ? NativeWindowBinding().GetButtonCheck(GetOwnNativeWindow()) : fValue;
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

bool TButton::ReportNativeClick() {
  if (!GetOwnNativeWindow() || !IsVisible() || IsDisabled()) return false;
  if (GetSuperView()) GetSuperView()->ItemEvent(this, kItemHit, GetValue());
  return true;
}

namespace {

std::string TitleText(const unsigned char* title, size_t limit) {
  if (!title) return {};
  return std::string(reinterpret_cast<const char*>(title + 1), std::min<size_t>(title[0], limit));
}

void StoreTitle(unsigned char* out, const std::string& text) {
  out[0] = uint8_t(text.size());
  std::memcpy(out + 1, text.data(), text.size());
}

}  // namespace

bool TTextPushButton::Click(Point16, uint16_t) { return ReportNativeClick(); }

bool TTextPushButton::GetTitle(unsigned char* out) {
  if (!out) return false;
  std::memcpy(out, fTitle, size_t(fTitle[0]) + 1);
  return true;
}

bool TTextPushButton::PlaceTextPushButton(int16_t itemId, const Rect16& rect, const unsigned char* title,
                                          int16_t font, int16_t size, uint8_t face) {
  SetPushButtonLook(true);
  SetCanTakeFocus(true);
  if (!PlaceItem(itemId, rect)) return false;
  const std::string text = TitleText(title, sizeof fTitle - 1);
  StoreTitle(fTitle, text);
  fFont = font;
  fSize = size;
  fFace = face;
  SetItemHelp(this, itemId, 0);
  return MakeNativeControl(rect, [&](TNativeWindow parent, Rect16& frame) {
    return NativeWindowBinding().CreatePushButton(parent, frame, this, text.c_str(), itemId, IsDefaultButton());
  });
}

bool TMacCheckBox::Click(Point16, uint16_t) { return ReportNativeClick(); }

void TMacCheckBox::SetValue(int32_t value) {
  fValue = value;
  if (GetOwnNativeWindow()) NativeWindowBinding().SetButtonCheck(GetOwnNativeWindow(), value >= 0 && value <= 2 ? value : 0);
}

int32_t TMacCheckBox::GetValue() const {
  return GetOwnNativeWindow() ? NativeWindowBinding().GetButtonCheck(GetOwnNativeWindow()) : fValue;
}

bool TMacCheckBox::PlaceCheckBox(int16_t itemId, const Rect16& rect, const unsigned char* title, bool on,
                                 bool threeStates) {
  if (!PlaceButton(itemId, rect, on, false, false)) return false;
  SetItemHelp(this, itemId, 0);
  const std::string text = TitleText(title, 255);
  if (!MakeNativeControl(rect, [&](TNativeWindow parent, Rect16& frame) {
        return NativeWindowBinding().CreateCheckBox(parent, frame, this, text.c_str(), threeStates);
      }))
    return false;
  SetValue(on ? 1 : 0);
  return true;
}

bool TMacRadioButton::Click(Point16, uint16_t) { return ReportNativeClick(); }

bool TMacRadioButton::GetTitle(unsigned char* out) {
  if (!out) return false;
  std::memcpy(out, fTitle, size_t(fTitle[0]) + 1);
  return true;
}

bool TMacRadioButton::PlaceRadioButton(int16_t itemId, const Rect16& rect, const unsigned char* title, bool on) {
  if (!PlaceButton(itemId, rect, on, false, false)) return false;
  SetItemHelp(this, itemId, 0);
  const std::string text = TitleText(title, 255);
  StoreTitle(fTitle, text);
  if (!MakeNativeControl(rect, [&](TNativeWindow parent, Rect16& frame) {
        return NativeWindowBinding().CreateRadioButton(parent, frame, this, text.c_str());
      }))
    return false;
  SetValue(on ? 1 : 0);
  return true;
}

// --- faces drawn by the framework ---

uint8_t TButton::FaceState() const {
  if (IsDisabled()) return kButtonDisabled;
  const int32_t value = GetValue();
  return value == 1 ? kButtonDown : value == 2 ? kButtonMixed : kButtonUp;
}

void TButton::DrawFace(const Rect16& rect, uint8_t state) {
  fFaceRect = rect;
  fFaceState = state;
  DrawButtonFace(rect, state, fSquareCorners != 0, fNoInnerBevel != 0, fPushButtonLook != 0, nullptr);
  DrawButtonContent();
}

void TButton::DrawSelf() {
  Rect16 frame;
  GetFrame(frame);
  DrawFace(frame, FaceState());
}

namespace {

// Places an icon button and makes its owner-drawn native button.
template <class Button>
bool PlaceIconButton(Button* button, TButtonIcon& icon, int16_t itemId, const Rect16& rect, TIconHolder* holder,
                     bool on, bool square, uint16_t alignment, bool noInnerBevel, bool radio) {
  if (!button->PlaceButton(itemId, rect, on, square, noInnerBevel)) return false;
  icon.Set(holder, alignment);
  SetItemHelp(button, itemId, 0);
  Rect16 frame = rect;
  const TNativeWindow native =
      NativeWindowBinding().CreateOwnerDrawnButton(GetParentNativeWindow(button), frame, button, radio);
  if (!native) return false;
  button->SetFrame(frame);
  return true;
}

void DestroyNative(TView* view) {
  if (TNativeWindow native = view->GetOwnNativeWindow()) NativeWindowBinding().DestroyControl(native);
  view->SetNativeWindow(nullptr);
}

}  // namespace

TIconPushButton::~TIconPushButton() { DestroyNative(this); }

void TIconPushButton::DrawButtonContent() {
  PlaceIcon(nullptr, fFaceRect, fIcon.Icon(), fFaceState, fNoInnerBevel != 0, fIcon.Alignment());
}

bool TIconPushButton::PlaceIconPushButton(int16_t itemId, const Rect16& rect, TIconHolder* icon, bool on,
                                          bool square, uint16_t alignment, bool noInnerBevel) {
  return PlaceIconButton(this, fIcon, itemId, rect, icon, on, square, alignment, noInnerBevel, false);
}

TIconRadioButton::~TIconRadioButton() { DestroyNative(this); }

void TIconRadioButton::DrawButtonContent() {
  PlaceIcon(nullptr, fFaceRect, fIcon.Icon(), fFaceState, fNoInnerBevel != 0, fIcon.Alignment());
}

bool TIconRadioButton::PlaceIconRadioButton(int16_t itemId, const Rect16& rect, TIconHolder* icon, bool on,
                                            bool square, uint16_t alignment, bool noInnerBevel) {
  if (!PlaceIconButton(this, fIcon, itemId, rect, icon, on, square, alignment, noInnerBevel, true)) return false;
  // The native check follows the value placing gave the button.
  NativeWindowBinding().SetButtonCheck(GetOwnNativeWindow(), fValue == 1 ? 1 : 0);
  return true;
}
