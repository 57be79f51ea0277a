// Segmentation: how finely curves are cut into straight pieces. A caller
// makes a TSegmentation (or one of its variants) on the stack and hands it
// to whatever turns curves into points, usually through a TVertexStream.
//
// A curve at level n is cut into 2^n pieces. Without a context every curve
// gets fLevel; with one, the context picks the level from the curve's size,
// between GetMinLevel() and fMaxLevel.
#pragma once

#include "model/geometry/WorldGeometry.h"

#include <cstdint>

// Decides a curve's level from its length.
class TSegmentationContext {
 public:
  TSegmentationContext() = default;
  TSegmentationContext(const TSegmentationContext&) = delete;
  TSegmentationContext& operator=(const TSegmentationContext&) = delete;
  virtual ~TSegmentationContext() = default;
  virtual int16_t LevelForLength(double length, int16_t minLevel, int16_t maxLevel) const = 0;
};

class TSegmentation {
 public:
  TSegmentation() = default;
  TSegmentation(int32_t segmentsPerCurve, int16_t level) : fSegmentsPerCurve(segmentsPerCurve), fLevel(level) {}
  TSegmentation(const TSegmentation&) = delete;
  TSegmentation& operator=(const TSegmentation&) = delete;
  virtual ~TSegmentation();

  virtual void ResetMaxLevel() { fMaxLevel = 8; }
  virtual int16_t GetMinLevel() const { return 3; }

  // fLevel without a context; the context's choice otherwise.
  int16_t LevelForLength(double length) const;

  int32_t fSegmentsPerCurve = 16;  // pieces per curve for uniform segmentation
  int16_t fLevel = 3;
  int16_t fMaxLevel = 8;
  TSegmentationContext* fContext = nullptr;  // owned
};

// The level whose 2 << level pieces come nearest a segment count from
// below: 512 and more give 8, 256..511 give 7, ... 16..31 give 3, 8..15
// give 2, anything smaller (zero and negative counts too) gives 1.
constexpr int16_t LevelForSegmentCount(int32_t count) {
  int16_t level = 1;
  for (int32_t step = 8; level < 8 && count >= step; step *= 2) ++level;
  return level;
}

// A receiver of points, in order; its segmentation decides how finely the
// curves sent through it are cut.
class TVertexStream {
 public:
  explicit TVertexStream(TSegmentation* segmentation) : fSegmentation(segmentation) {}
  TVertexStream(const TVertexStream&) = delete;
  TVertexStream& operator=(const TVertexStream&) = delete;
  virtual ~TVertexStream() = default;
  virtual void Point(const WorldPt& p) = 0;

  TSegmentation* fSegmentation;  // not owned; never null for the emitters
};
