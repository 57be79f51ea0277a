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
// current view, for 2D consumers fed by 3D objects; the transformed consumers
// pass geometry through a transform on its way to another consumer.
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
  // A running extent that senders may build point by point before they send
  // segments: ResetBounds starts it empty, ExtendBounds adds a point and
  // answers true while the sender should go on adding.
  virtual void ResetBounds() {}
  virtual bool ExtendBounds(const WorldPt& /*point*/) { return true; }
};

class T2DPointHandlerFunctions {
 public:
  virtual ~T2DPointHandlerFunctions() = default;
  virtual void Point(int16_t& status, const WorldPt& point) = 0;
  // An object handed out whole; true when the consumer is done with the walk.
  virtual bool Object(ObjectHandle /*object*/) { return false; }
};

// ---------------------------------------------------------------------------
// 3D segments.

// A source of the points of a 3D polyline, read one point at a time.
class T3DSegmentList {
 public:
  virtual ~T3DSegmentList() = default;
  virtual long Count() const = 0;
  virtual WorldPt3 PointAt(long index) const = 0;
  virtual bool IsClosed() const = 0;
};

class T3DSegmentHandlerFunctions {
 public:
  virtual ~T3DSegmentHandlerFunctions() = default;
  virtual int16_t PenState(int16_t /*kind*/, const void* /*attributes*/) { return kConsumerGoOn; }
  virtual void Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) = 0;
  virtual void Polyline(int16_t& status, const WorldPt3* points, long count, bool closed);
  // By default the segments between consecutive points of the source; a
  // closed source starts with the segment from its last point to its first.
  virtual void PolylineFromSource(int16_t& status, const T3DSegmentList& source);
  // Every segment of a whole object, by its node type.
  virtual void Object(int16_t& status, ObjectHandle object);
  // Options that senders ask before they send: whether the consumer culls by
  // a rectangle, and two further options of the consumer. All off by default.
  virtual bool CullsByRect() { return false; }
  virtual bool SecondOption() { return false; }
  // Whether any of a box (moved by `offset` when given) can matter to the
  // consumer; senders skip what answers false.
  virtual bool IsBoxVisible(const WorldCube& /*box*/, const WorldPt* /*offset*/) { return true; }
  virtual bool ThirdOption() { return false; }
  // How many segments an arc of the radius should be cut into: the requested
  // count turned into a segmentation level (fewer than 8 is level 1, each
  // doubling one more, 512 and more level 8), the level the segmentation
  // settings give that radius, and 2 << level segments.
  virtual int16_t ArcSegmentCount(double radius, int16_t requested);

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

// ---------------------------------------------------------------------------
// Pick points: points that stand for an object's selection handles, each with
// the 16-bit value that names it; the second form places the handle a short
// way from the point toward a second point.
class T3DPickPointHandlerFunctions {
 public:
  virtual ~T3DPickPointHandlerFunctions() = default;
  virtual void PickPoint(int16_t& status, const WorldPt3& point, int16_t value) = 0;
  virtual void PickPointToward(int16_t& status, const WorldPt3& point, const WorldPt3& toward, int16_t value) = 0;
  virtual void Object(int16_t& /*status*/, ObjectHandle /*object*/) {}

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

// Transforms each point by the view matrix and passes x and y on. An object
// handed out whole goes to the 2D consumer, whose true stops the walk with
// status kConsumerRefused.
class TConvert3DTo2DPoints : public T3DPointHandlerFunctions {
 public:
  TConvert3DTo2DPoints(T2DPointHandlerFunctions& target, const TransformMatrix& view)
      : fTarget(target), fView(view) {}
  void Point(int16_t& status, const WorldPt3& point) override;
  void Object(int16_t& status, ObjectHandle object) override;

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
  // Each point transformed once; the pairs in order, and (last, first) when
  // closed; a missing array or fewer than two points sends nothing.
  void Polyline(int16_t& status, const WorldPt3* points, long count, bool closed) override;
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
  // The pairs in order through Segment; when closed the closing pair goes
  // first point first, (p0, p(n-1)).
  void Polyline(int16_t& status, const WorldPt3* points, long count, bool closed) override;
  // The running extent of the bounded consumer: reset as it is, extended by
  // the point's view x and y.
  void ResetBounds() { fBounded.ResetBounds(); }
  bool ExtendBounds(const WorldPt3& point);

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
  // As the orthographic polyline, each pair projected and clipped; pairs
  // with nothing visible are skipped.
  void Polyline(int16_t& status, const WorldPt3* points, long count, bool closed) override;
  void Object(int16_t& status, ObjectHandle object) override { fTarget.Object(status, object); }

 private:
  // Both ends through the view matrix, then projected and clipped.
  void SendProjected(int16_t& status, const WorldPt3& viewP, const WorldPt3& viewQ);

  T2DSegmentHandlerFunctions& fTarget;
  ViewSettingsRecord fView;
};

// ---------------------------------------------------------------------------
// Consumers that apply a transform before passing geometry on.

// 3D segments through a transform. Polylines of up to kStackPolylinePoints
// points are transformed into a buffer on the stack and passed on in one
// call; longer ones go segment by segment, so that nothing is allocated.
class TTransformed3DSegmentHandlerFunctions : public T3DSegmentHandlerFunctions {
 public:
  static constexpr long kStackPolylinePoints = 500;

  TTransformed3DSegmentHandlerFunctions(T3DSegmentHandlerFunctions& target, const TransformMatrix& transform)
      : fTarget(target), fTransform(transform) {}
  int16_t PenState(int16_t kind, const void* attributes) override { return fTarget.PenState(kind, attributes); }
  void Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) override;
  void Polyline(int16_t& status, const WorldPt3* points, long count, bool closed) override;
  // The source is handed on wrapped, each point read through the transform.
  void PolylineFromSource(int16_t& status, const T3DSegmentList& source) override;

 private:
  T3DSegmentHandlerFunctions& fTarget;
  TransformMatrix fTransform;
};

// A point source read through a transform; count and closed flag are the
// source's.
class TTransformed3DSegmentList : public T3DSegmentList {
 public:
  TTransformed3DSegmentList(const T3DSegmentList& source, const TransformMatrix& transform)
      : fClosed(source.IsClosed()), fSource(source), fTransform(transform) {}
  long Count() const override { return fSource.Count(); }
  WorldPt3 PointAt(long index) const override;
  bool IsClosed() const override { return fClosed; }

 private:
  bool fClosed;
  const T3DSegmentList& fSource;
  TransformMatrix fTransform;
};
