// The framework's slider: a native trackbar whose integer positions map onto
// a real range. While dragged it can write its value into a bound variable
// and redraw a linked view; on release it reports a hit to its parent.
#pragma once

#include "foundation/views/View.h"

#include <cstdint>

class TSlider : public TDlgView {
 public:
  TSlider();
  ~TSlider() override;

  void MouseMoved(Point16 point, uint16_t modifiers) override;
  bool HandleKey(EventRecord& event) override;

  virtual void SliderMouseDown() {}
  // The drag ended: the position becomes the value and the parent hears a hit.
  virtual void SliderReleased();
  virtual int16_t ValueToPosition(double value) const;
  virtual double PositionToValue(int16_t position) const;

  // With integer positions the positions are the values (-32768..32767) and
  // an extendable slider grows its range for larger values; otherwise the
  // positions run from 0 to the width less 10. False without a trackbar.
  bool PlaceSlider(int16_t itemId, const Rect16& rect, bool integerPositions, bool extendable, double minimum,
                   double maximum, double step, double* boundVariable, TView* linkedView);
  // Clamps to the range (or extends it), stores the value and moves the
  // trackbar; an unchanged value moves nothing unless forced.
  void SetSliderValue(double value, bool force);
  // The trackbar is being dragged: the bound variable and linked view follow.
  void SliderDragged();

  double GetValue() const { return fValue; }
  double GetMinimum() const { return fMinimum; }
  double GetMaximum() const { return fMaximum; }
  int16_t GetMaximumPosition() const { return fMaximumPosition; }

 protected:
  // Writes the value into the bound variable and redraws the linked view.
  void UpdateBinding(double value);
  double CurrentPositionValue() const;

  uint8_t fIntegerPositions = 0;
  uint8_t fExtendable = 0;
  double fValue = 0.5;
  double fMinimum = 0.0;
  double fMaximum = 1.0;
  double fStep = 0.25;
  int16_t fMinimumPosition = 0;
  int16_t fMaximumPosition = 100;
  TView* fLinkedView = nullptr;
  double* fBoundVariable = nullptr;
};
