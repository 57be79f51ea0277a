#include "foundation/views/Slider.h"

#include "foundation/views/EditText.h"
#include "foundation/views/NativeWindowBinding.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLowestPosition = -32768.0;
constexpr double kHighestPosition = 32767.0;

}  // namespace

TSlider::TSlider() { SetCanTakeFocus(true); }

TSlider::~TSlider() {
  fLinkedView = nullptr;
  fBoundVariable = nullptr;
}

bool TSlider::PlaceSlider(int16_t itemId, const Rect16& rect, bool integerPositions, bool extendable, double minimum,
                          double maximum, double step, double* boundVariable, TView* linkedView) {
  fIntegerPositions = integerPositions ? 1 : 0;
  fExtendable = integerPositions && extendable ? 1 : 0;
  fValue = fMinimum = minimum;
  fMaximum = maximum;
  fStep = step;
  fBoundVariable = boundVariable;
  fLinkedView = linkedView;
  if (fIntegerPositions) {
    fMinimum = std::clamp(fMinimum, kLowestPosition, kHighestPosition);
    fMaximum = std::clamp(fMaximum, kLowestPosition, kHighestPosition);
    fValue = fMinimum;
    fMinimumPosition = static_cast<int16_t>(fMinimum);
    fMaximumPosition = static_cast<int16_t>(fMaximum);
  } else {
    fMinimumPosition = 0;
    fMaximumPosition = static_cast<int16_t>(rect.right - rect.left - 10);
  }
  if (!PlaceItem(itemId, rect)) return false;
  SetItemHelp(this, itemId, 0);
  SetCanTakeFocus(true);
  Rect16 frame = rect;
  TNativeWindowBinding& binding = NativeWindowBinding();
  const TNativeWindow trackbar = binding.CreateTrackbar(GetParentNativeWindow(this), frame, this);
  if (!trackbar) return false;
  SetFrame(frame);
  binding.SetTrackbarRange(trackbar, fMinimumPosition, fMaximumPosition);
  binding.SetTrackbarTickSpacing(trackbar, ValueToPosition(fStep) - fMinimumPosition);
  return true;
}

int16_t TSlider::ValueToPosition(double value) const {
  if (fIntegerPositions) return static_cast<int16_t>(std::clamp(value, kLowestPosition, kHighestPosition));
  // An empty range has one position, the lowest.
  if (fMaximum == fMinimum) return fMinimumPosition;
  const double position =
      (value - fMinimum) / (fMaximum - fMinimum) * (fMaximumPosition - fMinimumPosition) + fMinimumPosition + 0.5;
  return static_cast<int16_t>(std::clamp(position, kLowestPosition, kHighestPosition));
}

double TSlider::PositionToValue(int16_t position) const {
  if (fIntegerPositions) return position;
  if (fMaximumPosition == fMinimumPosition) return fMinimum;
  return fMinimum + double(position - fMinimumPosition) / double(fMaximumPosition - fMinimumPosition) *
                        (fMaximum - fMinimum);
}

void TSlider::UpdateBinding(double value) {
  if (!fLinkedView || !fBoundVariable) return;
  *fBoundVariable = value;
  // A linked edit field shows the new value of the variable.
  if (auto* field = dynamic_cast<TEditText*>(fLinkedView)) field->ExchangeValue(true);
  fLinkedView->Draw();
}

double TSlider::CurrentPositionValue() const {
  return PositionToValue(NativeWindowBinding().GetTrackbarPosition(GetOwnNativeWindow()));
}

void TSlider::SetSliderValue(double value, bool force) {
  TNativeWindowBinding& binding = NativeWindowBinding();
  if (value < fMinimum || (value > fMaximum && !fExtendable)) {
    value = std::clamp(value, fMinimum, std::max(fMinimum, fMaximum));
    UpdateBinding(value);
  } else if (value > fMaximum) {
    // Extends the range in whole multiples of its width, never past the
    // highest position; an empty range grows to the value itself.
    value = std::min(value, kHighestPosition);
    const double width = std::floor(fMaximum - fMinimum);
    const double k = std::floor(value - fMinimum);
    const double extended = width >= 1 ? fMinimum + width * std::ceil(k / width) : value;
    fMaximum = std::min(extended, kHighestPosition);
    fMaximumPosition = static_cast<int16_t>(fMaximum);
    binding.SetTrackbarRange(GetOwnNativeWindow(), fMinimumPosition, fMaximumPosition);
  }
  if (value == fValue && !force) return;
  fValue = value;
  binding.SetTrackbarPosition(GetOwnNativeWindow(), ValueToPosition(fValue));
}

void TSlider::SliderDragged() { UpdateBinding(CurrentPositionValue()); }

void TSlider::MouseMoved(Point16 /*point*/, uint16_t /*modifiers*/) { SliderDragged(); }

void TSlider::SliderReleased() {
  fValue = CurrentPositionValue();
  if (IsVisible() && !IsDisabled() && GetSuperView()) GetSuperView()->ItemEvent(this, kItemHit, 0);
}

bool TSlider::HandleKey(EventRecord& /*event*/) {
  const double value = CurrentPositionValue();
  if (value != fValue) {
    fValue = value;
    UpdateBinding(value);
    if (GetSuperView()) GetSuperView()->ItemEvent(this, kItemHit, 0);
  }
  return true;
}
