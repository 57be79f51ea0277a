// Buttons of the framework: a dialog item with an on-off (or three-state)
// value that its window reads and sets by item number.
#pragma once

#include "foundation/views/View.h"

#include <cstdint>

class TButton : public TDlgView {
 public:
  TButton() = default;
  int32_t GetValue() const { return fValue; }
  virtual void SetValue(int32_t value) { fValue = value; }

 protected:
  int32_t fValue = 0;
};
