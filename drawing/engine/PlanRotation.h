// The plan rotation of the current document window: the plan may be shown
// rotated about the view axis. The rotation is the current view record's
// matrix (gCurrentViewSettings), a rotation about z whose translation x and y
// are the rotation offset; the window's switch (IsPlanRotationActive,
// LayerViewServices.h) says whether it is in effect, and the transforms act
// only while it is on.
#pragma once

#include "drawing/engine/LayerViewServices.h"
#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"

// A copy of the current view record's matrix.
TransformMatrix GetPlanRotationMatrix();
// The angle of the plan rotation in degrees (0 .. 360, or -180 .. 180 with
// allowNegative); 0 while the switch is off.
double GetPlanRotationAngle(bool allowNegative);
// As GetPlanRotationAngle, but also while the switch is off when the current
// view is a plan-rotation view.
double GetViewPlanRotationAngle(bool allowNegative);
// The Top/Plan view (or an orthogonal view that was turned in plan) with a
// rotation about z other than none.
bool IsPlanRotationView(const ViewSettingsRecord& view);
// The orthogonal projection with the identity's axes (within 1e-6) and no
// translation in x and y.
bool IsCurrentViewTopOrthogonal();

// x' = x m00 + y m10 + tx, y' = x m01 + y m11 + ty with the current view
// matrix; nothing while the switch is off.
void PlanRotationTransformPoint(WorldPt& p);
// Removes the plan rotation: the rotation origin is subtracted and the
// transposed rotation applied. Nothing while the switch is off.
void PlanRotationInverseTransformPoint(WorldPt& p);
// The rotation part alone, for offsets and directions (nothing while off).
void PlanRotationTransformPoint2(WorldPt& p);
void PlanRotationInverseTransformPoint2(WorldPt& p);
// The four corners of a quad; an empty quad is left alone.
void PlanRotationTransformQuad(WorldQuad& q);
void PlanRotationInverseTransformQuad(WorldQuad& q);

// An arc turned with the plan (or back), rebuilt from its turned centre,
// start and end (a full circle from its centre and start). Nothing while the
// switch is off.
struct ArcGeometry;
void PlanRotationTransformArc(ArcGeometry& arc);
void PlanRotationInverseTransformArc(ArcGeometry& arc);

// Whether the user origin follows the plan when the view turns (on by
// default).
extern bool gOriginFollowsPlanRotation;
// The view changed from `oldView` to `newView`: the document's user origin
// is carried out of the old plan rotation and into the new one, stored, and
// 'Orgn' posted. Nothing unless doIt, or when the views agree.
void AdjustUserOriginForViewChange(const ViewSettingsRecord& oldView, const ViewSettingsRecord& newView, bool doIt);

// The space of points handed to the drawing of interactive feedback: 1 they
// are unrotated world points that the drawer turns with the plan, 0 they are
// already in the screen plane.
extern int32_t gInteractiveFeedbackSpace;
inline int32_t GetInteractiveFeedbackSpace() { return gInteractiveFeedbackSpace; }
inline void SetInteractiveFeedbackSpace(int32_t space) { gInteractiveFeedbackSpace = space; }
class TInteractiveFeedbackSpaceSaver {
 public:
  explicit TInteractiveFeedbackSpaceSaver(int32_t space) : fSaved(gInteractiveFeedbackSpace) {
    gInteractiveFeedbackSpace = space;
  }
  ~TInteractiveFeedbackSpaceSaver() { gInteractiveFeedbackSpace = fSaved; }
  TInteractiveFeedbackSpaceSaver(const TInteractiveFeedbackSpaceSaver&) = delete;
  TInteractiveFeedbackSpaceSaver& operator=(const TInteractiveFeedbackSpaceSaver&) = delete;

 private:
  int32_t fSaved;
};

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

// The default planar reference (0 when unset): objects whose own reference
// is 0 take it where the effective reference is asked for. It is raised while
// the members of a symbol or plug-in object are drawn or snapped.
int32_t GetDefaultPlanarRef();
// The reference, or the default when it is 0.
int32_t GetPlanarRefOrDefault(int32_t planarRef);

class TDefaultPlanarRefSaver {
 public:
  explicit TDefaultPlanarRefSaver(int32_t planarRef);
  TDefaultPlanarRefSaver() = default;
  ~TDefaultPlanarRefSaver();
  TDefaultPlanarRefSaver(const TDefaultPlanarRefSaver&) = delete;
  TDefaultPlanarRefSaver& operator=(const TDefaultPlanarRefSaver&) = delete;
  void Set(int32_t planarRef);
  // For a symbol or plug-in object while no default is raised: the
  // instance's own valid, non-zero reference becomes the default.
  void SetFromInstance(ObjectHandle instance);

 private:
  bool fSet = false;
  int32_t fSaved = 0;
};

// Writes an object's planar reference for a scope and writes the old one back
// at its end (a shape drawer drawing an object's frame in another plane).
class TObjectPlanarRefSaver {
 public:
  TObjectPlanarRefSaver(ObjectHandle object, int32_t planarRef);
  ~TObjectPlanarRefSaver();
  TObjectPlanarRefSaver(const TObjectPlanarRefSaver&) = delete;
  TObjectPlanarRefSaver& operator=(const TObjectPlanarRefSaver&) = delete;

 private:
  ObjectHandle fObject;
  bool fSet = false;
  int32_t fSaved = 0;
};
