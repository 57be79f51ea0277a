#include "drawing/curves/Segmentation.h"

TSegmentation::~TSegmentation() { delete fContext; }

int16_t TSegmentation::LevelForLength(double length) const {
  if (!fContext) return fLevel;
  return fContext->LevelForLength(length, GetMinLevel(), fMaxLevel);
}
