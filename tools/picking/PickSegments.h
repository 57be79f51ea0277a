// How objects hand their outlines to the pick: a bounded 2D segment consumer
// that stops (status 6) at the first segment near the pick point, and the
// pick operation of object handlers whose objects hand out 2D segments (3D
// objects, CSG trees, boundary representations).
#pragma once

#include "model/handlers/GeometryConsumers.h"
#include "tools/picking/PickRequest.h"

#include <cstdint>

class TGraphic3DObjectHandler;

// The status with which the pick consumer stops a producer: a hit.
constexpr int16_t kPickSegmentHit = kConsumerRefused;

class TPickSegmentFunctions : public T2DBoundedSegmentHandlerFunctions {
 public:
  explicit TPickSegmentFunctions(TPickWalkContext& walk) : fWalk(walk) {}

  // A hit when the segment's bounding rectangle meets the pick box and the
  // pick point lies within the pick tolerance of the segment, measured
  // across it along the axis in which the segment is shorter.
  void Segment(int16_t& status, const WorldPt& a, const WorldPt& b) override;
  // A sub-object handed out whole: tested on its own (not as a member walk)
  // with the request's current object set to it; a hit when its test hits.
  void Object(int16_t& status, ObjectHandle object) override;
  // A piece whose rectangle contains the model pick point concerns the pick.
  bool IsRectVisible(const WorldRect& rect) override;

  // The running bounds of the points added since the last reset.
  void ResetBounds() { fBounds.SetEmpty(); }
  // Extends the running bounds by a point; true (go on) while they do not
  // yet contain the model pick point.
  bool AddBoundsPoint(const WorldPt& point);
  const WorldRect& Bounds() const { return fBounds; }

 private:
  WorldRect fBounds;
  TPickWalkContext& fWalk;
};

// Whether segment a-b passes the pick at `point` with `tolerance`, given that
// its bounds meet the pick box.
bool PickSegmentNearPoint(const WorldPt& a, const WorldPt& b, const WorldPt& point, double tolerance);

// The pick operation of handlers that hand out 2D segments: the screen-plane
// mode follows plan rotation for the duration, the handler's 2D segments feed
// a TPickSegmentFunctions, and the answer is whether the producer stopped.
bool PickWithHandlerSegments(TGraphic3DObjectHandler& handler, TPickWalkContext& walk);

// The test of one object that the pick consumer runs for objects handed out
// whole. The full test by node type belongs to the pick engine's walk; until
// it is installed, an object with a graphic object handler answers through
// its handler's PickTest and any other object is not hit. A hit is recorded
// in the request (RecordPickHit).
struct TPickHooks {
  bool (*pickTest2DObject)(ObjectHandle object, TPickWalkContext& walk) = nullptr;
};
TPickHooks& PickHooks();
bool PickTest2DObject(ObjectHandle object, TPickWalkContext& walk);

// Gives the object handlers their pick operation through PickWithHandlerSegments.
// Run once at start-up.
void InstallPickHandlerServices();
