#include "model/handlers/GeometryConsumersMeasuring.h"

#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/SelectionHandles.h"
#include "drawing/engine/ViewCubes.h"
#include "foundation/values/WorldToScreen.h"
#include "model/geometry/ViewProjection.h"
#include "model/handlers/GraphicObjectHandler.h"

#include <cmath>
#include <cstdlib>

bool ScreenPointOf3DPoint(const WorldPt3& point, Point16& out) {
  WorldPt flat;
  if (!ProjectPoint3DToView(point, flat)) return false;
  return WorldToScreenPointChecked(flat, out);
}

int16_t SelectionHandleDistance() {
  const Rect16 handle = GetSelectionHandleTemplate();
  return int16_t(handle.right - handle.left);
}

Point16 HandlePositionToward(Point16 from, Point16 toward, int16_t distance) {
  const long dv = std::labs(long(toward.v) - from.v);
  const long dh = std::labs(long(toward.h) - from.h);
  long stepV = distance;
  long stepH = distance;
  if (dv > dh) {
    stepH = (dh + dh / 2) * distance / dv;
  } else if (dh > dv) {
    stepV = (dv + dv / 2) * distance / dh;
  }
  // Each coordinate moves toward the second point, never past it.
  auto move = [](int16_t a, int16_t b, long step) -> int16_t {
    if (b > a) return int16_t(std::min<long>(long(a) + step, b));
    if (b < a) return int16_t(std::max<long>(long(a) - step, b));
    return a;
  };
  return Point16{move(from.v, toward.v, stepV), move(from.h, toward.h, stepH)};
}

// ---------------------------------------------------------------------------
// Generators

void TWorldCubeGenerator::Point(int16_t& status, const WorldPt3& point) {
  fCube.UniteWithPoint(point);
  status = kConsumerGoOn;
}

void TWorldRectAndCubeGenerator::Point(int16_t& status, const WorldPt3& point) {
  TWorldCubeGenerator::Point(status, point);
  WorldPt flat;
  if (fView.fProjection == kProjectionTopPlan) {
    flat.Set(point.x, point.y);
    PlanRotationTransformPoint(flat);
  } else {
    WorldPt3 viewPoint;
    ApplyMatrixToWorldPt3(point, fView.fViewMatrix, viewPoint);
    if (fView.fProjection == kProjectionPerspective && !(viewPoint.z < fView.fNearZ)) return;
    ProjectPointByKind(flat, viewPoint, fView);
    if (!std::isfinite(flat.x) || !std::isfinite(flat.y)) return;
  }
  fRect.UniteWithPoint(flat);
}

void TPerspectiveWorldRectAndCubeGenerator::Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) {
  fCube.UniteWithPoint(p);
  fCube.UniteWithPoint(q);
  // Into the view's coordinates, then projected and clipped at the eye.
  WorldPt3 viewP;
  WorldPt3 viewQ;
  ApplyMatrixToWorldPt3(p, fView.fViewMatrix, viewP);
  ApplyMatrixToWorldPt3(q, fView.fViewMatrix, viewQ);
  WorldPt a;
  WorldPt b;
  if (ProjectSegmentToView(viewP, viewQ, a, b, fView)) {
    fRect.UniteWithPoint(a);
    fRect.UniteWithPoint(b);
  }
  status = kConsumerGoOn;
}

// ---------------------------------------------------------------------------
// Pick points

T3DPickPointSelector::T3DPickPointSelector(Point16 cursor) {
  const Rect16 handle = GetSelectionHandleTemplate();
  fCursorRect.top = int16_t(handle.top - 1 + cursor.v);
  fCursorRect.bottom = int16_t(handle.bottom + 1 + cursor.v);
  fCursorRect.left = int16_t(handle.left - 1 + cursor.h + 1);
  fCursorRect.right = int16_t(handle.right + 1 + cursor.h + 1);
}

void T3DPickPointSelector::TestPixel(int16_t& status, Point16 pixel, const WorldPt3& point, int16_t value) {
  const Rect16& r = fCursorRect;
  if (pixel.v >= r.top && pixel.v < r.bottom && pixel.h >= r.left && pixel.h < r.right) {
    fValue = value;
    fPoint = point;
    status = kConsumerRefused;
  } else {
    status = kConsumerGoOn;
  }
}

void T3DPickPointSelector::PickPoint(int16_t& status, const WorldPt3& point, int16_t value) {
  Point16 pixel;
  if (ScreenPointOf3DPoint(point, pixel))
    TestPixel(status, pixel, point, value);
  else
    status = kConsumerGoOn;
}

void T3DPickPointSelector::PickPointToward(int16_t& status, const WorldPt3& point, const WorldPt3& toward,
                                           int16_t value) {
  Point16 pixel;
  if (!ScreenPointOf3DPoint(point, pixel)) {
    status = kConsumerGoOn;
    return;
  }
  Point16 second;
  if (ScreenPointOf3DPoint(toward, second)) pixel = HandlePositionToward(pixel, second, SelectionHandleDistance());
  TestPixel(status, pixel, point, value);
}

TSelectionHandleDisplayer::TSelectionHandleDisplayer() : fHandleRect(GetSelectionHandleTemplate()) {}

void TSelectionHandleDisplayer::DrawAt(Point16 pixel) const {
  Rect16 r = fHandleRect;
  r.top = int16_t(r.top + pixel.v);
  r.bottom = int16_t(r.bottom + pixel.v);
  r.left = int16_t(r.left + pixel.h);
  r.right = int16_t(r.right + pixel.h);
  DrawSelectionHandle(r, nullptr, false);
}

void TSelectionHandleDisplayer::PickPoint(int16_t& status, const WorldPt3& point, int16_t) {
  Point16 pixel;
  if (ScreenPointOf3DPoint(point, pixel)) DrawAt(pixel);
  status = kConsumerGoOn;
}

void TSelectionHandleDisplayer::PickPointToward(int16_t& status, const WorldPt3& point, const WorldPt3& toward,
                                                int16_t) {
  Point16 pixel;
  if (ScreenPointOf3DPoint(point, pixel)) {
    Point16 second;
    if (ScreenPointOf3DPoint(toward, second)) pixel = HandlePositionToward(pixel, second, SelectionHandleDistance());
    DrawAt(pixel);
  }
  status = kConsumerGoOn;
}

int16_t GetObjectViewBounds(TGraphic3DObjectHandler& handler, const ViewSettingsRecord& view, WorldRect& rect,
                            WorldCube& cube, const TransformMatrix* transform) {
  int16_t status = kConsumerGoOn;
  if (view.fProjection == kProjectionPerspective) {
    TPerspectiveWorldRectAndCubeGenerator generator(view);
    handler.Get3DSegments(status, generator);
    rect = generator.Rect();
    cube = generator.Cube();
    if (transform && !cube.IsEmpty()) {
      WorldCube moved;
      TransformWorldCube(moved, *transform, cube);
      cube = moved;
      ProjectWorldCubeWithView(rect, cube, view);
    }
    return status;
  }
  TWorldRectAndCubeGenerator generator(view);
  if (transform) {
    TTransformedPointHandlerFunctions moved(generator, *transform);
    handler.Get3DPoints(status, moved);
  } else {
    handler.Get3DPoints(status, generator);
  }
  rect = generator.Rect();
  cube = generator.Cube();
  return status;
}

int16_t GetHandlerViewBounds(TGraphic3DObjectHandler& handler, WorldRect& rect, WorldCube& cube) {
  return GetObjectViewBounds(handler, gCurrentViewSettings, rect, cube, nullptr);
}
