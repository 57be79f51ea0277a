// Consumers of object geometry: objects push 2D segments, 3D segments and 3D
// points into them. Every call answers a 16-bit status through its first
// argument: 0 to go on, anything else to stop; a sender passes a stop value
// back unchanged.
//
// Each 3D consumer can also be handed a whole object (Object); its default
// asks the object for its geometry by node type (ObjectGeometry.h). The first
// field of every consumer, fIgnoreObjects, turns that default off while it is
// non-zero.
//
// The converters at the end turn 3D segments and points into 2D ones in the
// current view, for 2D consumers fed by 3D objects.
#pragma once

#include "drawing/engine/ViewSettingsRecord.h"
#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Status values the handlers answer.
enum : int16_t {
  kConsumerGoOn = 0,
  kConsumerRefusedForm = 3,   // the consumer does not take this form of call
  kConsumerProducerFailed = 5,
  kConsumerRefused = 6,
};

// ---------------------------------------------------------------------------
// 2D segments.
class T2DSegmentHandlerFunctions {
 public:
  virtual ~T2DSegmentHandlerFunctions() = default;
  // The pen of the segments that follow (kind, attribute record); a status.
  virtual int16_t PenState(int16_t /*kind*/, const void* /*attributes*/) { return kConsumerGoOn; }
  virtual void Segment(int16_t& status, const WorldPt& a, const WorldPt& b) = 0;
  // By default the segments between consecutive points, and back to the first
  // when closed; stops at the first non-zero status.
  virtual void Polyline(int16_t& status, const WorldPt* points, long count, bool closed);
  // An object handed out whole; by default nothing is done with it.
  virtual void Object(int16_t& /*status*/, ObjectHandle /*object*/) {}

  int32_t fIgnoreObjects = 0;
};

// A 2D consumer that can say beforehand whether a rectangle concerns it, so
// that senders may skip geometry that lies outside.
class T2DBoundedSegmentHandlerFunctions : public T2DSegmentHandlerFunctions {
 public:
  virtual bool IsRectVisible(const WorldRect& /*rect*/) { return true; }
};

class T2DPointHandlerFunctions {
 public:
  virtual ~T2DPointHandlerFunctions() = default;
  virtual void Point(int16_t& status, const WorldPt& point) = 0;
};

// ---------------------------------------------------------------------------
// 3D segments.
class T3DSegmentHandlerFunctions {
 public:
  virtual ~T3DSegmentHandlerFunctions() = default;
  virtual int16_t PenState(int16_t /*kind*/, const void* /*attributes*/) { return kConsumerGoOn; }
  virtual void Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) = 0;
  virtual void Polyline(int16_t& status, const WorldPt3* points, long count, bool closed);
  // Every segment of a whole object, by its node type.
  virtual void Object(int16_t& status, ObjectHandle object);
  // Whether any of a box (moved by `offset` when given) can matter to the
  // consumer; senders skip what answers false.
  virtual bool IsBoxVisible(const WorldCube& /*box*/, const WorldPt* /*offset*/) { return true; }
  // How many segments an arc of the radius should be cut into.
  virtual int16_t ArcSegmentCount(double /*radius*/, int16_t requested) { return requested; }

  int32_t fIgnoreObjects = 0;
};

// ---------------------------------------------------------------------------
// 3D points.
class T3DPointHandlerFunctions {
 public:
  virtual ~T3DPointHandlerFunctions() = default;
  virtual void Point(int16_t& status, const WorldPt3& point) = 0;
  virtual void PointArray(int16_t& status, const WorldPt3* points, long count);
  // Every point of a whole object, by its node type.
  virtual void Object(int16_t& status, ObjectHandle object);

  int32_t fIgnoreObjects = 0;
};

// Passes points through its transform to another point consumer. Whole
// objects go by the transformed-point rule: only objects of visible classes,
// and groups, symbols and plug-in objects even without 3D geometry.
class TTransformedPointHandlerFunctions : public T3DPointHandlerFunctions {
 public:
  TTransformedPointHandlerFunctions(T3DPointHandlerFunctions& target, const TransformMatrix& transform)
      : fTarget(target), fTransform(transform) {}
  void Point(int16_t& status, const WorldPt3& point) override;
  void Object(int16_t& status, ObjectHandle object) override;
  const TransformMatrix& Transform() const { return fTransform; }

 private:
  T3DPointHandlerFunctions& fTarget;
  TransformMatrix fTransform;
};

// ---------------------------------------------------------------------------
// 3D to 2D converters over a view matrix.

// Transforms each point by the view matrix and passes x and y on.
class TConvert3DTo2DPoints : public T3DPointHandlerFunctions {
 public:
  TConvert3DTo2DPoints(T2DPointHandlerFunctions& target, const TransformMatrix& view)
      : fTarget(target), fView(view) {}
  void Point(int16_t& status, const WorldPt3& point) override;

 private:
  T2DPointHandlerFunctions& fTarget;
  TransformMatrix fView;
};

// Orthographic views: transforms both ends by the view matrix and passes
// their x and y on. Objects handed out whole go to the 2D consumer as they
// are.
class TemplConvert3DOrthoTo2DSegs : public T3DSegmentHandlerFunctions {
 public:
  TemplConvert3DOrthoTo2DSegs(T2DSegmentHandlerFunctions& target, const TransformMatrix& view)
      : fTarget(target), fView(view) {}
  int16_t PenState(int16_t kind, const void* attributes) override { return fTarget.PenState(kind, attributes); }
  void Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) override;
  void Object(int16_t& status, ObjectHandle object) override { fTarget.Object(status, object); }

 protected:
  T2DSegmentHandlerFunctions& fTarget;
  TransformMatrix fView;
};

// The same for a bounded 2D consumer, which also answers the box test with
// the view extent of the box.
class TBoundedConvert3DOrthoTo2DSegs : public TemplConvert3DOrthoTo2DSegs {
 public:
  TBoundedConvert3DOrthoTo2DSegs(T2DBoundedSegmentHandlerFunctions& target, const TransformMatrix& view)
      : TemplConvert3DOrthoTo2DSegs(target, view), fBounded(target) {}
  bool IsBoxVisible(const WorldCube& box, const WorldPt* offset) override;

 private:
  T2DBoundedSegmentHandlerFunctions& fBounded;
};

// Perspective and oblique views: transforms both ends by the view matrix,
// then projects and clips the segment with the view record; segments with
// nothing visible are dropped.
class TConvert3DProjectedTo2DSegs : public T3DSegmentHandlerFunctions {
 public:
  TConvert3DProjectedTo2DSegs(T2DSegmentHandlerFunctions& target, const ViewSettingsRecord& view)
      : fTarget(target), fView(view) {}
  int16_t PenState(int16_t kind, const void* attributes) override { return fTarget.PenState(kind, attributes); }
  void Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) override;
  void Object(int16_t& status, ObjectHandle object) override { fTarget.Object(status, object); }

 private:
  T2DSegmentHandlerFunctions& fTarget;
  ViewSettingsRecord fView;
};
