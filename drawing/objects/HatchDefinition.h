// A hatch definition (node type 66) as the fills read it, and the estimate
// of how much of an area its lines cover, which stands for the hatch where
// its lines are too dense to draw or cannot be drawn.
//
// Record: the flags word at 40 (0x100 scaled by the layer scale, 0x200
// follows the wall direction, 0x400 no background fill, 0x800 follows the
// vector-fill transform), the background colour index at 42, the level count
// at 44 and 60-byte levels from 48: the base point, the line vector (one
// dash period), the offset vector (to the next line), the dash factor, the
// colour index, the pen weight and a spare byte.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <vector>

enum : uint16_t {
  kHatchScaledByLayer = 0x0100,
  kHatchFollowsWall = 0x0200,
  kHatchNoBackground = 0x0400,
  kHatchFollowsTransform = 0x0800,
};

struct THatchLevel {
  WorldPt base;
  WorldPt lineVector;
  WorldPt offsetVector;
  double dashFactor = 0;
  uint16_t color = 0;
  uint8_t penWeight = 0;
};

struct THatchDefinition {
  uint16_t flags = 0;
  uint16_t background = 0;
  std::vector<THatchLevel> levels;

  bool HasBackground() const { return (flags & kHatchNoBackground) == 0; }
  // The colour of the first level, 0 without levels.
  uint16_t FirstLevelColor() const { return levels.empty() ? uint16_t(0) : levels.front().color; }
};

// False for a record that is not a hatch definition; levels beyond the
// record's size are left out.
bool ReadHatchDefinition(ObjectHandle hatch, THatchDefinition* out);

struct THatchDensity {
  double density = 0;
  uint16_t colorA = 0;
  uint16_t colorB = 0;
};

// The share of the area the hatch's lines cover (0 .. 1) and its two
// dominant colours, for a hatch drawn at `scale` (page units per world
// unit) on a palette of `paletteSize` colours, with pen weights divided by
// `weightFactor`.
THatchDensity EstimateHatchCoverage(const THatchDefinition& hatch, double scale, int paletteSize,
                                    double weightFactor);
