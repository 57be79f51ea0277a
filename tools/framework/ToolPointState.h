// The current point state of a tool handler (3D, second 3D, 2D and pixel
// position) computed from the cursor state before a tool sees a move or a
// click, and the one point constraint a tool may install in its place.
#pragma once

#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "tools/framework/ToolBehaviors.h"
#include "tools/snapping/SmartCursor.h"

#include <memory>

class TToolHandler_;
struct TWindowCursorState;

// A plane: origin, normal and its two axes.
struct TToolPlaneRecord {
  WorldPt3 origin{0, 0, 0};
  WorldPt3 normal{0, 0, 1};
  WorldPt3 xAxis{1, 0, 0};
  WorldPt3 yAxis{0, 1, 0};
};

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

// A plane the tool works in: while active it is the working plane (set in
// place of the document's and set back when the context goes), and outside
// plane mode the 2D position is the cursor's coordinates in the plane.
class PlanarContext : public ToolPointConstraint {
 public:
  // planeSource: the planar reference whose plane is meant; the context does
  // nothing when its plane cannot be read.
  PlanarContext(int32_t planeSource, const TToolPlaneRecord& plane);
  ~PlanarContext() override;
  PlanarContext(const PlanarContext&) = delete;
  PlanarContext& operator=(const PlanarContext&) = delete;
  bool Constrain(const TWindowCursorState& cursor, WorldPt3& position, WorldPt3& second, WorldPt& position2D) override;
  bool IsValid() const { return fValid; }
  bool SwappedWorkingPlane() const { return fSavedWorkingPlane != nullptr; }

 private:
  TToolPlaneRecord fPlane;
  std::unique_ptr<TransformMatrix> fSavedWorkingPlane;
  bool fValid = false;
  std::unique_ptr<TSmartCursorSnapshot> fSnapshot;
};

// While a tool keeps it, the smart cursor snaps perpendicular to the tool's
// last point (its reference and datum); the snapping switches it changed
// come back when it goes.
class TConstrainPerpindicular : public TClientObject {
 public:
  explicit TConstrainPerpindicular(const TToolHandler_& handler);
  ~TConstrainPerpindicular() override;
  TConstrainPerpindicular(const TConstrainPerpindicular&) = delete;
  TConstrainPerpindicular& operator=(const TConstrainPerpindicular&) = delete;

 private:
  bool fHasWindow = false;
  bool fSavedPerpendicular = false;
  bool fSavedSecond = false;
  WorldPt3 fSavedReference;
  WorldPt3 fSavedDatum;
};

// Computes the state and stores it in the handler (SetCurrentPoint).
void UpdateToolPointState(TToolHandler_& handler, bool moving);

// Replaces the active constraint by a line constraint and recomputes the
// current handler's state; answers whether a constraint is active.
bool ConstrainToLine(const WorldPt3& origin, const WorldPt3& direction);
// The same with a planar context.
bool SetPlanarContext(int32_t planeSource, const TToolPlaneRecord& plane);
// Deletes the active constraint (a point was added or removed).
void DeleteActivePointConstraint();
bool HasActivePointConstraint();
