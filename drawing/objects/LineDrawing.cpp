#include "drawing/objects/LineDrawing.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/objects/MarkerGeometry.h"
#include "drawing/objects/PolyApproximation.h"
#include "drawing/objects/PostScriptComments.h"
#include "foundation/platform/CycleTimers.h"
#include "foundation/values/ScreenRects.h"
#include "model/drawing/PolygonFilling.h"
#include "model/geometry/ViewProjection.h"
#include "model/objects/TypedCreators.h"

namespace {

constexpr uint16_t kDrawerProfileCategory = 2;

// Views in which the planar mapping and the view clip apply: orthogonal
// and top/plan.
bool IsFlatProjection() { return gCurrentViewProjection == 0 || gCurrentViewProjection == 6; }

// Clips the segment to the drawable area: unchanged when both ends lie
// inside, else cut at its sides; false (both ends zero) when it misses.
bool ClipToView(WorldPt& a, WorldPt& b) {
  const WorldRect& view = gDrawableWorldRect;
  if (view.IsEmpty() || (view.ContainsPoint(a) && view.ContainsPoint(b))) return true;
  if (ClipSegmentToRect(a, b, view)) return true;
  a = b = WorldPt(0, 0);
  return false;
}

}  // namespace

void DrawStyledViewLine(Point16 from, Point16 to, int lineStyle, int16_t lineWeight, bool followsZoom,
                        uint32_t frameOption, bool fixedScale) {
  TDrawPad* pad = DrawerPad();
  if (!pad) return;
  TDashRecord record;
  const bool ownDashes = gRedrawContext && gRedrawContext->OwnDashesOn();
  const bool dashed = ownDashes ? gRedrawContext->ownDashRecord.count > 0
                                : lineStyle < 0 && GetDocumentDashRecord(lineStyle, &record) && record.count > 0;
  if (dashed) {
    DrawDashedLine(pad, from, to, lineStyle, lineWeight, followsZoom, frameOption, fixedScale);
    return;
  }
  pad->MoveTo(from);
  pad->LineTo(to);
}

TDrawSegType::TDrawSegType(ObjectHandle object, const TransformMatrix* transform, bool noFrame)
    : TDrawBlankType(object),
      fStartPt(1e100, 1e100),
      fEndPt(1e100, 1e100),
      fSavedStartPt(1e100, 1e100),
      fSavedEndPt(1e100, 1e100),
      fTransform(transform),
      fNoFrame(noFrame) {}

bool TDrawSegType::SetupEndPoints() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawSegType::SetupEndPoints");
  WorldPt a, b;
  if (!HasObject() || !ReadNodeField(fObject, kLineStartOffset, &a) || !ReadNodeField(fObject, kLineEndOffset, &b))
    return false;
  if (fTransform) {
    const double* m = fTransform->m;
    a = WorldPt(a.x * m[0] + a.y * m[3] + m[9], a.x * m[1] + a.y * m[4] + m[10]);
    b = WorldPt(b.x * m[0] + b.y * m[3] + m[9], b.x * m[1] + b.y * m[4] + m[10]);
  }
  TDrawPad* pad = DrawerPad();
  if ((pad && pad->IsRecordingDrawList()) || !IsFlatProjection()) {
    fStartPt = a;
    fEndPt = b;
    return true;
  }
  MapLinePointToView(fObject, a);
  MapLinePointToView(fObject, b);
  if (ClassifySegmentForView(a, b) == 0) return false;
  if (!ClipToView(a, b)) {
    fStartPt = a;
    fEndPt = b;
    return false;
  }
  fStartPt = a;
  fEndPt = b;
  return true;
}

bool TDrawSegType::Draw() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawSegType::Draw");
  if (!SetupEndPoints()) return false;
  _Draw();
  return true;
}

void TDrawSegType::_Draw() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawSegType::_Draw");
  Handle comment = nullptr;
  const bool postScript = gRedrawContext && gRedrawContext->IsPostScriptOutput();
  if (postScript && fLineStyle != 0 && fLineWeight != 0) BuildStrokeComment(LineAttributes(), &comment);
  SendPostScriptBracket(true);
  DrawFrameWithComment(comment);
  SendPostScriptBracket(false);
  DisposeCommentData(&comment);
}

void TDrawSegType::DrawFrameSegment() {
  SaveEndPoints();
  if (!fNoFrame) {
    SetupFramePen();
    DrawSegment();
  }
  RestoreEndPoints();
}

void TDrawSegType::DrawBitmapFrame() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawSegType::DrawBitmapFrame");
  DrawFrameSegment();
}

void TDrawSegType::DrawVectorFrame() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawSegType::DrawVectorFrame");
  DrawFrameSegment();
}

void TDrawSegType::DrawSegment() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawSegType::DrawSegment");
  TDrawPad* pad = DrawerPad();
  if (!pad) return;
  if (gRedrawContext) gRedrawContext->MyPenSize(fLineWeight);
  if (pad->IsRecordingDrawList()) {
    pad->RecordMoveTo(fStartPt.x, fStartPt.y);
    pad->RecordLineTo(fEndPt.x, fEndPt.y, 0);
    return;
  }
  WorldPt a = fStartPt, b = fEndPt;
  if (gCurrentViewProjection == 1 && ObjectNeedsPlanarProjection(fObject)) {
    PlanarPointToScreenPoint(GetObjectPlanarRefID(fObject), a);
    PlanarPointToScreenPoint(GetObjectPlanarRefID(fObject), b);
  }
  Point16 from, to;
  WorldPtToViewPt(from, a);
  WorldPtToViewPt(to, b);
  DrawStyledViewLine(from, to, fLineStyle, fLineWeight, true, 1, false);
}

void TDrawSegType::SaveEndPoints() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawSegType::SaveEndPoints");
  fSavedStartPt = fStartPt;
  fSavedEndPt = fEndPt;
}

void TDrawSegType::RestoreEndPoints() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawSegType::RestoreEndPoints");
  fStartPt = fSavedStartPt;
  fEndPt = fSavedEndPt;
}

void MapLinePointToView(ObjectHandle object, WorldPt& p) {
  if (ObjectNeedsPlanarProjection(object) || IsPlanRotationActive())
    PlanarPointToScreenPoint(GetObjectPlanarRefID(object), p);
}

bool DrawLineObject(ObjectHandle object) {
  TDrawSegType drawer(object);
  if (!drawer.SetupEndPoints()) return true;
  AdjustLineEndsForMarkers(drawer);
  drawer.DrawWithoutSetup();
  return true;
}
