#include "model/handlers/GeometryConsumers.h"

#include "drawing/curves/Segmentation.h"
#include "model/geometry/ViewProjection.h"
#include "model/handlers/ObjectGeometry.h"

namespace {

// The segments between consecutive points, and back to the first when closed
// (for more than two points); stops at the first non-zero status.
template <class Consumer, class Pt>
void SendPolyline(Consumer& consumer, int16_t& status, const Pt* points, long count, bool closed) {
  if (!points || count < 2) return;
  for (long i = 1; i < count && status == kConsumerGoOn; ++i) consumer.Segment(status, points[i - 1], points[i]);
  if (closed && count > 2 && status == kConsumerGoOn) consumer.Segment(status, points[count - 1], points[0]);
}

}  // namespace

void T2DSegmentHandlerFunctions::Polyline(int16_t& status, const WorldPt* points, long count, bool closed) {
  SendPolyline(*this, status, points, count, closed);
}

void T3DSegmentHandlerFunctions::Polyline(int16_t& status, const WorldPt3* points, long count, bool closed) {
  SendPolyline(*this, status, points, count, closed);
}

void T3DSegmentHandlerFunctions::PolylineFromSource(int16_t& status, const T3DSegmentList& source) {
  const long count = source.Count();
  if (count < 2) return;
  WorldPt3 previous = source.PointAt(0);
  // The closing segment comes first; a closed pair is one segment, as with
  // point arrays.
  if (source.IsClosed() && count > 2) {
    Segment(status, source.PointAt(count - 1), previous);
  }
  for (long i = 1; i < count && status == kConsumerGoOn; ++i) {
    const WorldPt3 next = source.PointAt(i);
    Segment(status, previous, next);
    previous = next;
  }
}

int16_t T3DSegmentHandlerFunctions::ArcSegmentCount(double /*radius*/, int16_t requested) {
  return int16_t(2 << LevelForSegmentCount(requested));
}

void T3DSegmentHandlerFunctions::Object(int16_t& status, ObjectHandle object) {
  SendObject3DSegments(status, *this, object);
}

void T3DPointHandlerFunctions::PointArray(int16_t& status, const WorldPt3* points, long count) {
  if (!points) return;
  for (long i = 0; i < count && status == kConsumerGoOn; ++i) Point(status, points[i]);
}

void T3DPointHandlerFunctions::Object(int16_t& status, ObjectHandle object) {
  SendObject3DPoints(status, *this, object);
}

void TTransformedPointHandlerFunctions::Point(int16_t& status, const WorldPt3& point) {
  WorldPt3 moved;
  ApplyMatrixToWorldPt3(point, fTransform, moved);
  fTarget.Point(status, moved);
}

void TTransformedPointHandlerFunctions::Object(int16_t& status, ObjectHandle object) {
  SendObjectTransformedPoints(status, *this, object);
}

void TConvert3DTo2DPoints::Point(int16_t& status, const WorldPt3& point) {
  WorldPt flat;
  TransformPointTo2D(point, fView, flat);
  fTarget.Point(status, flat);
}

void TConvert3DTo2DPoints::Object(int16_t& status, ObjectHandle object) {
  status = fTarget.Object(object) ? kConsumerRefused : kConsumerGoOn;
}

void TemplConvert3DOrthoTo2DSegs::Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) {
  WorldPt a;
  WorldPt b;
  TransformPointTo2D(p, fView, a);
  TransformPointTo2D(q, fView, b);
  fTarget.Segment(status, a, b);
}

void TemplConvert3DOrthoTo2DSegs::Polyline(int16_t& status, const WorldPt3* points, long count, bool closed) {
  if (!points || count < 2) return;
  WorldPt first;
  TransformPointTo2D(points[0], fView, first);
  WorldPt previous = first;
  for (long i = 1; i < count && status == kConsumerGoOn; ++i) {
    WorldPt next;
    TransformPointTo2D(points[i], fView, next);
    fTarget.Segment(status, previous, next);
    previous = next;
  }
  if (closed && count > 2 && status == kConsumerGoOn) fTarget.Segment(status, previous, first);
}

void TBoundedConvert3DOrthoTo2DSegs::Polyline(int16_t& status, const WorldPt3* points, long count, bool closed) {
  if (!points || count < 2) return;
  for (long i = 1; i < count && status == kConsumerGoOn; ++i) Segment(status, points[i - 1], points[i]);
  if (closed && count > 2 && status == kConsumerGoOn) Segment(status, points[0], points[count - 1]);
}

bool TBoundedConvert3DOrthoTo2DSegs::ExtendBounds(const WorldPt3& point) {
  WorldPt flat;
  TransformPointTo2D(point, fView, flat);
  return fBounded.ExtendBounds(flat);
}

bool TBoundedConvert3DOrthoTo2DSegs::IsBoxVisible(const WorldCube& box, const WorldPt* offset) {
  // Without a box there is nothing to judge by: let the sender go on.
  if (box.IsEmpty()) return true;
  const double dx = offset ? offset->x : 0.0;
  const double dy = offset ? offset->y : 0.0;
  WorldRect extent;
  for (int i = 0; i < 8; ++i) {
    const WorldPt3 corner((i & 1 ? box.high.x : box.low.x) + dx, (i & 2 ? box.high.y : box.low.y) + dy,
                          i & 4 ? box.high.z : box.low.z);
    WorldPt flat;
    TransformPointTo2D(corner, fView, flat);
    extent.UniteWithPoint(flat);
  }
  return fBounded.IsRectVisible(extent);
}

void TConvert3DProjectedTo2DSegs::SendProjected(int16_t& status, const WorldPt3& viewP, const WorldPt3& viewQ) {
  WorldPt a;
  WorldPt b;
  if (ProjectSegmentToView(viewP, viewQ, a, b, fView)) fTarget.Segment(status, a, b);
}

void TConvert3DProjectedTo2DSegs::Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) {
  WorldPt3 viewP;
  WorldPt3 viewQ;
  ApplyMatrixToWorldPt3(p, fView.fViewMatrix, viewP);
  ApplyMatrixToWorldPt3(q, fView.fViewMatrix, viewQ);
  SendProjected(status, viewP, viewQ);
}

void TConvert3DProjectedTo2DSegs::Polyline(int16_t& status, const WorldPt3* points, long count, bool closed) {
  if (!points || count < 2) return;
  WorldPt3 first;
  ApplyMatrixToWorldPt3(points[0], fView.fViewMatrix, first);
  WorldPt3 previous = first;
  for (long i = 1; i < count && status == kConsumerGoOn; ++i) {
    WorldPt3 next;
    ApplyMatrixToWorldPt3(points[i], fView.fViewMatrix, next);
    SendProjected(status, previous, next);
    previous = next;
  }
  if (closed && count > 2 && status == kConsumerGoOn) SendProjected(status, previous, first);
}

// ---------------------------------------------------------------------------
// Transformed consumers

void TTransformed3DSegmentHandlerFunctions::Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) {
  WorldPt3 a;
  WorldPt3 b;
  ApplyMatrixToWorldPt3(p, fTransform, a);
  ApplyMatrixToWorldPt3(q, fTransform, b);
  fTarget.Segment(status, a, b);
}

void TTransformed3DSegmentHandlerFunctions::Polyline(int16_t& status, const WorldPt3* points, long count,
                                                     bool closed) {
  if (!points || count < 1) return;
  if (count <= kStackPolylinePoints) {
    WorldPt3 buffer[kStackPolylinePoints];
    for (long i = 0; i < count; ++i) ApplyMatrixToWorldPt3(points[i], fTransform, buffer[i]);
    for (long i = count; i < kStackPolylinePoints; ++i) buffer[i].Set(kUnsetCoord, kUnsetCoord, kUnsetCoord);
    fTarget.Polyline(status, buffer, count, closed);
    return;
  }
  WorldPt3 first;
  ApplyMatrixToWorldPt3(points[0], fTransform, first);
  WorldPt3 previous = first;
  for (long i = 1; i < count && status == kConsumerGoOn; ++i) {
    WorldPt3 next;
    ApplyMatrixToWorldPt3(points[i], fTransform, next);
    fTarget.Segment(status, previous, next);
    previous = next;
  }
  if (closed && status == kConsumerGoOn) fTarget.Segment(status, previous, first);
}

void TTransformed3DSegmentHandlerFunctions::PolylineFromSource(int16_t& status, const T3DSegmentList& source) {
  const TTransformed3DSegmentList transformed(source, fTransform);
  fTarget.PolylineFromSource(status, transformed);
}

WorldPt3 TTransformed3DSegmentList::PointAt(long index) const {
  WorldPt3 out;
  ApplyMatrixToWorldPt3(fSource.PointAt(index), fTransform, out);
  return out;
}
