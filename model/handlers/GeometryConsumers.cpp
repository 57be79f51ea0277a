#include "model/handlers/GeometryConsumers.h"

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

void TemplConvert3DOrthoTo2DSegs::Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) {
  WorldPt a;
  WorldPt b;
  TransformPointTo2D(p, fView, a);
  TransformPointTo2D(q, fView, b);
  fTarget.Segment(status, a, b);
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

void TConvert3DProjectedTo2DSegs::Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) {
  WorldPt3 viewP;
  WorldPt3 viewQ;
  ApplyMatrixToWorldPt3(p, fView.fViewMatrix, viewP);
  ApplyMatrixToWorldPt3(q, fView.fViewMatrix, viewQ);
  WorldPt a;
  WorldPt b;
  if (ProjectSegmentToView(viewP, viewQ, a, b, fView)) fTarget.Segment(status, a, b);
}
