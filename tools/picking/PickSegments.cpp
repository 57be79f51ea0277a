#include "tools/picking/PickSegments.h"

#include "drawing/engine/LayerViewServices.h"
#include "model/handlers/GraphicObjectHandler.h"

#include <algorithm>
#include <cmath>
#include <memory>

bool PickSegmentNearPoint(const WorldPt& a, const WorldPt& b, const WorldPt& point, double tolerance) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  if (std::fabs(dx) >= std::fabs(dy)) {
    // Shorter in y: the vertical distance at the pick point's x.
    if (dx == 0) return std::fabs(point.x - a.x) <= tolerance && std::fabs(point.y - a.y) <= tolerance;
    const double t = std::clamp((point.x - a.x) / dx, 0.0, 1.0);
    return std::fabs(a.y + t * dy - point.y) <= tolerance;
  }
  const double t = std::clamp((point.y - a.y) / dy, 0.0, 1.0);
  return std::fabs(a.x + t * dx - point.x) <= tolerance;
}

void TPickSegmentFunctions::Segment(int16_t& status, const WorldPt& a, const WorldPt& b) {
  const TPickRequest& request = *fWalk.fRequest;
  WorldRect r;
  r.UniteWithPoint(a);
  r.UniteWithPoint(b);
  status = PickRectInBox(request, r) && PickSegmentNearPoint(a, b, CurrentPickPoint(request), request.fTolerance)
               ? int16_t(kPickSegmentHit)
               : int16_t(kConsumerGoOn);
}

void TPickSegmentFunctions::Object(int16_t& status, ObjectHandle object) {
  TPickRequest& request = *fWalk.fRequest;
  if (request.fCurrentObject) *request.fCurrentObject = object;
  fWalk.fMemberWalk = 0;
  const bool hit = PickTest2DObject(object, fWalk);
  fWalk.fMemberWalk = 1;
  status = hit ? int16_t(kPickSegmentHit) : int16_t(kConsumerGoOn);
}

bool TPickSegmentFunctions::IsRectVisible(const WorldRect& rect) {
  const WorldPt& p = fWalk.fRequest->fModelPoint;
  return !rect.IsEmpty() && p.x >= rect.left && p.x <= rect.right && p.y >= rect.bottom && p.y <= rect.top;
}

bool TPickSegmentFunctions::AddBoundsPoint(const WorldPt& point) {
  fBounds.UniteWithPoint(point);
  const WorldPt& p = fWalk.fRequest->fModelPoint;
  return !(p.x >= fBounds.left && p.x <= fBounds.right && p.y >= fBounds.bottom && p.y <= fBounds.top);
}

bool PickWithHandlerSegments(TGraphic3DObjectHandler& handler, TPickWalkContext& walk) {
  TPickScreenPlaneModeSaver mode(IsPlanRotationActive());
  TPickSegmentFunctions pick(walk);
  int16_t status = kConsumerGoOn;
  handler.Get2DSegments(status, pick);
  return status != kConsumerGoOn;
}

TPickHooks& PickHooks() {
  static TPickHooks hooks;
  return hooks;
}

namespace {

// Objects handed out whole may hand out objects in turn; a damaged document
// could make that circular, so the nesting is bounded.
constexpr int kMaxPickNesting = 64;
int gPickNesting = 0;

struct TPickNesting {
  TPickNesting() { ++gPickNesting; }
  ~TPickNesting() { --gPickNesting; }
};

}  // namespace

bool PickTest2DObject(ObjectHandle object, TPickWalkContext& walk) {
  if (!object || gPickNesting >= kMaxPickNesting) return false;
  TPickNesting nesting;
  if (auto test = PickHooks().pickTest2DObject) return test(object, walk);
  std::unique_ptr<TGraphicObjectHandler> handler(CreateGraphicObjectHandler(object));
  if (!handler || !handler->PickTest(walk, 0, nullptr)) return false;
  RecordPickHit(walk, object);
  return true;
}

void InstallPickHandlerServices() {
  HandlerServices().pickTest2DSegments = [](TGraphic3DObjectHandler& handler, TPickWalkContext& walk, int16_t,
                                            int32_t*) { return PickWithHandlerSegments(handler, walk); };
}
