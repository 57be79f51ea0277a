#include "drawing/curves/Segmentation.h"

TSegmentationContext gDefaultSegmentationContext;

int16_t GetSegmentationLevelForRadius(const TSegmentationContext& /*context*/, double /*radius*/, int16_t /*mode*/,
                                      int16_t level) {
  if (level < kMinSegmentationLevel) return kMinSegmentationLevel;
  if (level > kMaxSegmentationLevel) return kMaxSegmentationLevel;
  return level;
}
