// The function objects through which the move and scale engines reach an
// object's coordinates. The engine builds one for one object and hands it to
// the object's handler; the handler passes each coordinate, point, vector and
// transform it keeps through the matching operation.
//
// The offset family: TOffsetHandlerFunctions does nothing;
// T2DMoveFunctions moves planar coordinates, 2D transforms and sub-objects
// by the move's 2D offset and leaves 3D data alone; T3DMoveFunctions moves 3D
// points and transforms by the world offset and planar coordinates by the
// offset seen in the view plane. Both read the running move's MoveState.
//
// The scale family: TScaleHandlerFunctions scales in a held frame (its own
// axis scalings do nothing); TAsymmetricScaleFunctions scales about a centre
// by per-axis factors of the running scale's ScaleState.
#pragma once

#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

struct MoveState;

class TOffsetHandlerFunctions {
 public:
  virtual ~TOffsetHandlerFunctions() = default;
  virtual void OffsetX(double& /*x*/) {}
  virtual void OffsetY(double& /*y*/) {}
  virtual void OffsetZ(double& /*z*/) {}
  virtual void OffsetPoint(WorldPt& p) {
    OffsetX(p.x);
    OffsetY(p.y);
  }
  virtual void OffsetPoint3D(WorldPt3& p) {
    OffsetX(p.x);
    OffsetY(p.y);
    OffsetZ(p.z);
  }
  virtual bool IsPlanarMove() const { return false; }
  virtual void OffsetTransform(TransformMatrix& /*m*/) {}
  virtual void OffsetPlaneX(double& /*x*/) {}
  virtual void OffsetPlaneY(double& /*y*/) {}
  virtual void OffsetPlanePoint(WorldPt& p) {
    OffsetPlaneX(p.x);
    OffsetPlaneY(p.y);
  }
  virtual void Reserved1() {}
  virtual void Reserved2() {}
  virtual void Reserved3() {}
  // A container's handler moves the objects that belong to it through this.
  virtual void MoveSubObject(ObjectHandle /*object*/) {}
  virtual bool RecordsUndo() const { return false; }
  virtual bool GetAnchor3D(WorldPt3* /*out*/) const { return false; }
};

// Shared part of the two move classes: the running move's state.
class TMoveFunctions : public TOffsetHandlerFunctions {
 public:
  explicit TMoveFunctions(MoveState* state) : fState(state) {}
  bool RecordsUndo() const override;
  bool GetAnchor3D(WorldPt3* out) const override;
  MoveState* State() const { return fState; }

 protected:
  MoveState* fState;
};

class T2DMoveFunctions : public TMoveFunctions {
 public:
  explicit T2DMoveFunctions(MoveState* state) : TMoveFunctions(state) {}
  bool IsPlanarMove() const override { return true; }
  void OffsetTransform(TransformMatrix& m) override;
  void OffsetPlaneX(double& x) override;
  void OffsetPlaneY(double& y) override;
  void MoveSubObject(ObjectHandle object) override;
};

class T3DMoveFunctions : public TMoveFunctions {
 public:
  explicit T3DMoveFunctions(MoveState* state) : TMoveFunctions(state) {}
  void OffsetX(double& x) override;
  void OffsetY(double& y) override;
  void OffsetZ(double& z) override;
  void OffsetTransform(TransformMatrix& m) override;
  void OffsetPlaneX(double& x) override;
  void OffsetPlaneY(double& y) override;
  void MoveSubObject(ObjectHandle object) override;
};

// ---------------------------------------------------------------------------
// The scale family.

// What a running scale operation shares with its function objects. The scale
// engine fills it; the fields read here come first.
struct ScaleState {
  TransformMatrix backTransform;  // carries scaled points back from the view frame
  WorldPt3 centre{0, 0, 0};
  WorldPt3 factors{1, 1, 1};
  bool allObjects = false;  // the factors differ per axis for every object
  bool inFrame = false;     // points already lie in the scaling frame
};

// Scales x and y about the centre by the factors; with the plan rotation on,
// along the axes the user sees.
void ScalePointAboutCenter2D(WorldPt& point, const WorldPt3& factors, const WorldPt3& centre);
// Scales a model point about the centre, in the view frame unless the state
// says the point is already in its frame.
void ScalePoint3DInFrame(const ScaleState& state, WorldPt3& point);

class TScaleHandlerFunctions {
 public:
  TScaleHandlerFunctions() = default;
  explicit TScaleHandlerFunctions(const TransformMatrix& frame) : fFrame(frame) {}
  virtual ~TScaleHandlerFunctions() = default;
  virtual void ScaleX(double& /*x*/) {}
  virtual void ScaleY(double& /*y*/) {}
  virtual void ScaleZ(double& /*z*/) {}
  // Through the frame, scaled per axis, and back.
  virtual void ScalePoint(WorldPt& point);
  virtual void ScalePoint3D(WorldPt3& point);
  virtual void GetFrame(TransformMatrix& out) const { out = fFrame; }
  virtual void SetFrame(const TransformMatrix& frame) { fFrame = frame; }
  virtual void Reserved1() {}
  virtual void Reserved2() {}
  // A container's handler scales its members in the container's frame.
  virtual void ScaleSubObject(ObjectHandle /*object*/) {}
  virtual bool IsUniform() const { return true; }

 protected:
  TransformMatrix fFrame;
};

class TAsymmetricScaleFunctions : public TScaleHandlerFunctions {
 public:
  TAsymmetricScaleFunctions(const TransformMatrix& frame, ScaleState* state)
      : TScaleHandlerFunctions(frame), fState(state) {}
  void ScaleX(double& x) override;
  void ScaleY(double& y) override;
  void ScaleZ(double& z) override;
  void ScalePoint(WorldPt& point) override;
  void ScalePoint3D(WorldPt3& point) override;
  void ScaleSubObject(ObjectHandle object) override;
  bool IsUniform() const override;

 private:
  ScaleState* fState;
};

// The scale engine's entry for one object, which ScaleSubObject runs in the
// container's frame. Null until the scale engine is present: members are not
// scaled then.
using ScaleObjectEngineFn = void (*)(ObjectHandle object, ScaleState& state);
ScaleObjectEngineFn& ScaleObjectEngineEntry();
