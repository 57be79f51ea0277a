#include "tools/picking/PickRequest.h"

namespace {

bool gScreenPlaneMode = false;

WorldRect BoxAround(const WorldPt& p, double halfSize) {
  return WorldRect(p.y + halfSize, p.x - halfSize, p.y - halfSize, p.x + halfSize);
}

}  // namespace

void ResetPickRequest(TPickRequest& request) {
  request = TPickRequest();
  request.fModelPoint.Set(kPickUnsetCoordinate, kPickUnsetCoordinate);
  request.fScreenPlanePoint.Set(kPickUnsetCoordinate, kPickUnsetCoordinate);
  request.fModelBox.SetEmpty();
  request.fScreenBox.SetEmpty();
}

void UpdatePickBoxes(TPickRequest& request) {
  request.fScreenBox = BoxAround(request.fScreenPlanePoint, request.fTolerance);
  request.fModelBox = BoxAround(request.fModelPoint, request.fTolerance);
}

bool IsPickScreenPlaneMode() { return gScreenPlaneMode; }
void SetPickScreenPlaneMode(bool on) { gScreenPlaneMode = on; }

const WorldPt& CurrentPickPoint(const TPickRequest& request) {
  return gScreenPlaneMode ? request.fScreenPlanePoint : request.fModelPoint;
}

const WorldRect& CurrentPickBox(const TPickRequest& request) {
  return gScreenPlaneMode ? request.fScreenBox : request.fModelBox;
}

bool PickPointInBox(const TPickRequest& request, const WorldPt& point) {
  const WorldRect& box = CurrentPickBox(request);
  return !box.IsEmpty() && point.x >= box.left && point.x <= box.right && point.y >= box.bottom &&
         point.y <= box.top;
}

bool PickRectInBox(const TPickRequest& request, const WorldRect& rect) {
  const WorldRect& box = CurrentPickBox(request);
  if (box.IsEmpty() || rect.IsEmpty()) return false;
  return !(rect.right < box.left || box.right < rect.left || rect.top < box.bottom || box.top < rect.bottom);
}

void MarkPickHit(TPickWalkContext& walk) {
  if (walk.fRequest->fKind == kPickNothing) walk.fRequest->fKind = kPickObjectHit;
}

void RecordPickHit(TPickWalkContext& walk, ObjectHandle object) {
  TPickRequest& request = *walk.fRequest;
  if (walk.fStopAndRecord) request.fFound = 1;
  MarkPickHit(walk);
  request.fHitObject = object;
}
