// The current point state of a tool handler (3D, second 3D, 2D and pixel
// position) computed from the cursor state before a tool sees a move or a
// click, and the one point constraint a tool may install in its place.
#pragma once

#include "model/geometry/WorldGeometry.h"

#include <memory>

class TToolHandler_;
struct TWindowCursorState;

class ToolPointConstraint {
 public:
  virtual ~ToolPointConstraint() = default;
  virtual bool Constrain(const TWindowCursorState& cursor, WorldPt3& position, WorldPt3& second,
                         WorldPt& position2D) = 0;
};

// Projects the cursor's 3D position onto a line.
class ConstrainAlong3DLine : public ToolPointConstraint {
 public:
  ConstrainAlong3DLine(const WorldPt3& origin, const WorldPt3& direction) : fOrigin(origin), fDirection(direction) {}
  bool Constrain(const TWindowCursorState& cursor, WorldPt3& position, WorldPt3& second, WorldPt& position2D) override;

 private:
  WorldPt3 fOrigin;
  WorldPt3 fDirection;
};

// Computes the state and stores it in the handler (SetCurrentPoint).
void UpdateToolPointState(TToolHandler_& handler, bool moving);

// Replaces the active constraint by a line constraint and recomputes the
// current handler's state; answers whether a constraint is active.
bool ConstrainToLine(const WorldPt3& origin, const WorldPt3& direction);
// Deletes the active constraint (a point was added or removed).
void DeleteActivePointConstraint();
bool HasActivePointConstraint();
