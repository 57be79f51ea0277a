// Readers of the fill resources that object drawing needs: a gradient's
// colours. Every read is checked against the record's size.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Gradient resource (node type 120): the number of colour stops at 44, the
// stops (22 bytes: location, midpoint, red, green, blue) from 46 + 22 i for
// stop i = 1 .. n.
class TGradientNodeHandler {
 public:
  explicit TGradientNodeHandler(ObjectHandle gradient);
  // 0 for a record that is not a gradient or holds none of its stops.
  int16_t GetColorCount() const { return fCount; }
  // The colour of stop i (1 .. count), components 0 .. 65535 as stored;
  // false for an index out of range.
  bool GetColor(int16_t index, uint16_t rgb[3]) const;

 private:
  ObjectHandle fGradient;
  int16_t fCount = 0;
};

// The average of a gradient's colours (each component summed and divided
// by the count, truncating; components above 255 show as 255); false for a
// gradient without colours.
bool AverageGradientColor(ObjectHandle gradient, PadColor* out);
