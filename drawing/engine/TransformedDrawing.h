// Transformed object drawing: LLDrwTransformedObject is LLDrwObject's twin
// for objects seen through a transform (plan rotation, a rotated view, the
// contents of layer links). It runs the same entry filters and hands the
// transform to the drawer of the object's type.
//
// It draws lines through their segment
// drawer with the transform, rectangles, ovals, rounded rectangles,
// polygons and polylines as their transformed outlines, loci, and the
// children of groups, layers, dimensions and walls through the transformed
// container walk. Other types draw nothing yet (false).
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/geometry/Transform.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// The switches a transformed drawing hands down to nested objects.
struct TTransformedPass {
  // Lets layers through the visibility test and sends boxes and arcs seen
  // outside the plan through their polylines (drawing mode 0's value when
  // the current view draws).
  uint8_t outputSwitch = 0;
  // Lets texts be drawn outside the plan while the output switch is set.
  uint8_t drawTexts = 0;
  // Polylines under plan rotation use the identity as the view matrix.
  uint8_t identityView = 0;
  // The projection of the view (6 top/plan, 1 perspective).
  int16_t projection = 6;
};

// Draws the object through the transform, clipped to `clip` when given;
// true when its type drew.
bool LLDrwTransformedObject(ObjectHandle object, const TransformMatrix& transform, const TTransformedPass& pass,
                            const Rect16* clip);

// The per-type dispatch through a transform; false when
// the type draws nothing (ObjectTypeDrawers.cpp).
bool DrawObjectOfTypeTransformed(ObjectHandle object, int type, const TransformMatrix& transform,
                                      const Rect16* clip);
