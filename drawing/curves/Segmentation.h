// Segmentation settings: how finely curves are cut into straight segments.
// A level n stands for 2 << n segments over a full circle.
#pragma once

#include <cstdint>

struct TSegmentationContext {
  int32_t fValues[8] = {};
};

// The program's default segmentation settings; copied by value by callers
// that segment curves.
extern TSegmentationContext gDefaultSegmentationContext;

// Levels run from 1 (4 segments) to 8 (512 segments).
constexpr int16_t kMinSegmentationLevel = 1;
constexpr int16_t kMaxSegmentationLevel = 8;

// The level to use for a curve of the radius when `level` is asked for. The
// settings do not refine by radius yet: the asked level, held to 1..8.
int16_t GetSegmentationLevelForRadius(const TSegmentationContext& context, double radius, int16_t mode,
                                      int16_t level);
