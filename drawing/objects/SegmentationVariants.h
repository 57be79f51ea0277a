// The segmentations that object drawing uses, and the arithmetic that turns
// a curve's size into a number of pieces.
//
//   TSegmentation              16 pieces per curve, level 3, no context
//   T2DDrawQuickSegmentation   the same, for quick 2D drawing
//   TNoSegmentation            0 pieces, level 0: curves stay curves
//   T2DConversion, T3DConversion
//                              the preferences' conversion resolution (or a
//                              given count) and its level
//   TImagingSegmentation       a context that follows the on-screen size
#pragma once

#include "drawing/curves/Curves.h"
#include "drawing/curves/Segmentation.h"

#include <cstdint>

// On-screen length in pixels at or below which the imaging context adds no
// further level.
extern int16_t gSegmentPixelThreshold;

// The world rectangle the redraw pass is imaging; empty while nothing is.
extern WorldRect gImagingWorldRect;

class T2DDrawQuickSegmentation : public TSegmentation {};

class TNoSegmentation : public TSegmentation {
 public:
  TNoSegmentation() : TSegmentation(0, 0) {}
};

// The preferences' 2D (3D) conversion resolution, 16 when none is set; or
// the count given.
class T2DConversion : public TSegmentation {
 public:
  T2DConversion();
  explicit T2DConversion(int16_t count);
};

class T3DConversion : public TSegmentation {
 public:
  T3DConversion();
  explicit T3DConversion(int16_t count);
};

// Levels from the curve's size on screen: one level more for each doubling
// above gSegmentPixelThreshold pixels.
class TImagingContext : public TSegmentationContext {
 public:
  int16_t LevelForLength(double length, int16_t minLevel, int16_t maxLevel) const override;

  bool fSketchFlag = false;
  WorldRect fBounds;
};

class TImagingSegmentation : public TSegmentation {
 public:
  // The planar reference of the plane the curves lie on (0: the screen
  // plane). Keeps gSegmentPixelThreshold and puts it back at the end.
  explicit TImagingSegmentation(int32_t planarRef);
  ~TImagingSegmentation() override;
  int16_t GetMinLevel() const override { return fMinLevel; }

  int16_t fMinLevel = 3;
  int16_t fSavedPixelThreshold;
};

// The imaging segmentation of objects drawn as device polygons: Bezier
// pieces get a level of their own from the spread of their control points.
class TDrwObjectByQDPolyImagingSegmentation : public TImagingSegmentation {
 public:
  using TImagingSegmentation::TImagingSegmentation;
  // 1, and one more for each halving of the control polygon's on-screen
  // spread above the pixel threshold, up to the highest level (fMaxLevel,
  // also the answer for a spread that saturates the screen range).
  virtual int16_t GetBezierRecursionLevel(const WorldPt& p0, const WorldPt& p1, const WorldPt& p2) const;
};

// A bound on the length of an arc of the radius and sweep (degrees):
// a quarter, half, three quarters or the whole circumference.
double ArcLengthBound(double radius, double sweep);

// Pieces for an arc and for any curve (null: fSegmentsPerCurve held to
// 0..32767), by the stream's segmentation.
int16_t SegmentCountForArc(const TVertexStream& stream, const TArcCurve& arc);
int16_t SegmentCountForCurve(const TVertexStream& stream, const TCurve* curve);
// The stream segmentation's level for a length.
int16_t StreamLevelForLength(const TVertexStream& stream, double length);
