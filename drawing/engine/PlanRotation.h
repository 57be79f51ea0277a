// The plan-rotation transform of the current document window: the plan may
// be shown rotated about the view axis. The rotation is the current view
// record's matrix (gCurrentViewSettings); the window's switch
// (IsPlanRotationActive, LayerViewServices.h) says whether it is in effect,
// and the transforms act only while it is on.
#pragma once

#include "drawing/engine/LayerViewServices.h"
#include "model/geometry/WorldGeometry.h"

// x' = x m00 + y m10 + tx, y' = x m01 + y m11 + ty with the current view
// matrix; nothing while the switch is off.
void PlanRotationTransformPoint(WorldPt& p);

// Sets the current window's switch for a scope and puts the previous value
// back at its end, also when an exception passes.
class TPlanRotationSwitchSaver {
 public:
  explicit TPlanRotationSwitchSaver(bool on) : saved_(IsPlanRotationActive()) { SetPlanRotationActive(on); }
  ~TPlanRotationSwitchSaver() { SetPlanRotationActive(saved_); }
  TPlanRotationSwitchSaver(const TPlanRotationSwitchSaver&) = delete;
  TPlanRotationSwitchSaver& operator=(const TPlanRotationSwitchSaver&) = delete;

 private:
  bool saved_;
};
