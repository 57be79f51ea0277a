// One level of a hatch being defined: three points, a value (0.5 when made),
// a colour index and a byte, each set on its own before the record is handed
// to the hatch.
//
// Header only.
#pragma once

#include "model/geometry/WorldGeometry.h"

#include <cstdint>

struct HatchLevelRecord {
  WorldPt fPoints[3] = {WorldPt(0, 0), WorldPt(0, 0), WorldPt(0, 0)};
  double fValue = 0.5;
  uint16_t fColor = 0;
  uint8_t fByte = 0;

  // Index 0 to 2; other indexes are ignored.
  void SetPoint(int index, const WorldPt& point) {
    if (index >= 0 && index < 3) fPoints[index] = point;
  }
  void SetValue(double value) { fValue = value; }
  void SetColor(uint16_t color) { fColor = color; }
  void SetByte(uint8_t value) { fByte = value; }
};
