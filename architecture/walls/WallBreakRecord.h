// A break of a wall: its kind and a value whose meaning goes with the kind.
//
// Header only.
#pragma once

#include <cstdint>

struct WallBreakRecord {
  uint8_t fKind = 0;
  double fValue = 0.0;

  uint8_t GetKind() const { return fKind; }
  double GetValue() const { return fValue; }
};
