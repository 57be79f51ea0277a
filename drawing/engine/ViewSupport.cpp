#include "drawing/engine/ViewSupport.h"

#include "drawing/drawpad/DrawPadSavers.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/RenderState.h"
#include "drawing/engine/ViewProjection.h"
#include "drawing/engine/WorldSegment.h"
#include "foundation/platform/Tolerance.h"
#include "foundation/values/ScreenRects.h"
#include "foundation/values/WorldToScreen.h"
#include "model/filing/DrawingRecord.h"
#include "model/geometry/SegmentDrawing.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/undo/DocumentStatePrimitives.h"

#include <cmath>

namespace {

bool IsViewportNode(Handle h) { return h && NodeOf(h) && GetNodeType(h) == kViewportNode; }

void LineCount(double size, double spacing, int maximum, double* outSpacing, int16_t* outCount) {
  long n;
  if (spacing != 0) {
    n = long(size / (2 * spacing));
    while (maximum > 0 && n > maximum) {
      spacing *= 2;
      n /= 2;
    }
  } else {
    n = maximum > 0 ? maximum : 25;
    spacing = size / (2.0 * double(n));
  }
  *outSpacing = spacing;
  *outCount = int16_t(std::clamp(n, -32768L, 32767L));
}

WorldPt3 Through(const TransformMatrix& t, double x, double y) {
  WorldPt3 out;
  TransformPoint(WorldPt3{x, y, 0}, t, out);
  return out;
}

void SideLine(TDrawPad* pad, int h1, int v1, int h2, int v2) {
  pad->DPMoveTo(int16_t(h1), int16_t(v1));
  pad->DPLineTo(int16_t(h2), int16_t(v2));
}

}  // namespace

TViewSupportHooks& ViewSupportHooks() {
  static TViewSupportHooks hooks;
  return hooks;
}

Handle GetCheckedViewportBeingRendered() {
  if (!IsViewportNode(gViewportBeingRendered)) gViewportBeingRendered = nullptr;
  return gViewportBeingRendered;
}

bool IsDesignLayerViewportObject(ObjectHandle object) {
  if (!object || !NodeOf(object)) return false;
  const auto test = ViewSupportHooks().isDesignLayerViewport;
  return test ? test(object) : IsViewportNode(object);
}

Handle GetCheckedDLViewportBeingRendered() {
  if (!IsDesignLayerViewportObject(gDLViewportBeingRendered)) gDLViewportBeingRendered = nullptr;
  return gDLViewportBeingRendered;
}

int16_t GetCurrentStandardView() {
  const TransformMatrix& view = gCurrentViewSettings.fViewMatrix;
  TransformMatrix plane, combined = view;
  const auto onPlane = ViewSupportHooks().workingPlaneViewTransform;
  if (onPlane && onPlane(&plane)) MultiplyTransforms(combined, plane, view);
  const int code = IdentifyStandardView(combined);
  if (code != 7) return int16_t(code);
  return gCurrentViewSettings.fProjection == kProjectionTopPlan ? int16_t(1) : int16_t(IdentifyStandardView(view));
}

bool IsGridPlaneAllowed() {
  if (gCurrentViewSettings.fProjection != kProjectionTopPlan) return true;
  bool first = true, second = false;
  const auto flags = ViewSupportHooks().activeLayerGridFlags;
  if (!flags || !flags(&first, &second)) return true;
  return first || !second;
}

ViewSettingsRecord GetObjectViewRecord(ObjectHandle object) {
  ViewSettingsRecord record;
  const auto attached = ViewSupportHooks().attachedViewRecord;
  if (attached && attached(object, &record)) return record;
  return gCurrentViewSettings;
}

void ResolveEditedContainerTarget(ObjectHandle* object) {
  const TDrawingRecord* doc = gCurrentDrawing;
  if (!object || !doc || !doc->fContainerEditing || !doc->fEditedContainer) return;
  if (GetCheckedViewportBeingRendered()) return;
  const ObjectHandle edited = doc->fEditedContainer;
  const TViewSupportHooks& hooks = ViewSupportHooks();
  if (hooks.groupEditPreference && hooks.groupEditPreference() && GetNodeType(edited) == kGroupNode) {
    ObjectHandle inner = hooks.innermostOpenGroup ? hooks.innermostOpenGroup(edited) : nullptr;
    *object = inner ? inner : GetNodeOwner(edited);
    return;
  }
  *object = edited;
}

bool IsRenderingViewport() { return GetCheckedViewportBeingRendered() != nullptr; }

void InstallDrawingEngineHooks() {
  TObjectModelHooks& hooks = ObjectModelHooks();
  hooks.isRenderingViewport = &IsRenderingViewport;
  hooks.layerTakesPartInUnifiedView = &IsUnifiedViewMemberLayer;
  hooks.getCurrentViewKind = [] { return int(gCurrentViewSettings.fProjection); };
  DocumentStateUndoHooks().setUnifiedView = [](bool on) { SetUnifiedView(on, true, true); };
}

void BuildPlaneGridGeometry(PlaneGridGeometry* g, double size, double spacingX, double spacingY,
                            const TransformMatrix& t, bool square, int maximum) {
  if (!g) return;
  g->transform = t;
  LineCount(size, spacingX, maximum, &g->spacingX, &g->lineCountX);
  LineCount(size, spacingY, maximum, &g->spacingY, &g->lineCountY);
  const double h = size / 2;
  if (g->lineCountX <= 0) {
    g->lineCountX = 1;
    g->spacingX = h;
  }
  if (g->lineCountY <= 0) {
    g->lineCountY = 1;
    g->spacingY = h;
  }
  g->halfExtentX = square ? h : g->lineCountX * g->spacingX;
  g->halfExtentY = square ? h : g->lineCountY * g->spacingY;
  double ox = 0, oy = 0;
  WorldPt origin;
  if (ViewSupportHooks().getUserOrigin && ViewSupportHooks().getUserOrigin(&origin)) {
    ox = std::fmod(origin.x, g->spacingX);
    oy = std::fmod(origin.y, g->spacingY);
  }
  const double hx = g->halfExtentX, hy = g->halfExtentY;
  g->axis1Start = Through(t, ox, hy + oy);
  g->axis1End = Through(t, ox, -hy + oy);
  g->axis2Start = Through(t, -hx + ox, oy);
  g->axis2End = Through(t, hx + ox, oy);
  g->cornerPP = Through(t, hx + ox, hy + oy);
  g->cornerPM = Through(t, hx + ox, -hy + oy);
  g->cornerMP = Through(t, -hx + ox, hy + oy);
  g->cornerMM = Through(t, -hx + ox, -hy + oy);
  g->centre = Through(t, ox, oy);
}

bool IntersectLineWithGround(const WorldPt3& point, const WorldPt3& direction, WorldPt3* out) {
  if (direction.z == 0 || !out) return false;
  const double t = -(point.z / direction.z);
  *out = WorldPt3{point.x + t * direction.x, point.y + t * direction.y, 0};
  return true;
}

double FirstGridValue(double v, double o, double s) {
  const double e = std::fmod(v - o, s);
  const double w = v - e;
  if (e > 0 && !IsNearlyEqual(v, w)) return w + s;
  return w;
}

void DrawTransformedSegment3D(const WorldPt3& a, const TransformMatrix& t, const WorldPt3& b) {
  WorldPt3 p, q;
  TransformPoint(a, t, p);
  TransformPoint(b, t, q);
  DrawProjectedSegment(p, q);
}

void DrawRotatedBoxOutline(const WorldQuad& quad) {
  WorldPt c[4];
  for (int i = 0; i < 4; ++i) {
    c[i] = quad.corner[i];
    PlanRotationTransformPoint(c[i]);
  }
  for (int i = 0; i < 4; ++i) DrawWorldSegment(c[i], c[(i + 1) % 4]);
}

void DrawImageFillBoxOutline(const WorldQuad& quad) {
  TDrawPad* pad = gDrawPad;
  if (!pad) return;
  const PadColor saved = pad->GetPenFgColor();
  WorldPt c[4];
  for (int i = 0; i < 4; ++i) {
    c[i] = quad.corner[i];
    PlanRotationTransformPoint(c[i]);
  }
  DrawWorldSegment(c[0], c[1]);
  DrawWorldSegment(c[1], c[2]);
  pad->SetPenFgColor(PadColor{238, 0, 0});
  DrawWorldSegment(c[2], c[3]);
  pad->SetPenFgColor(PadColor{0, 0, 255});
  DrawWorldSegment(c[3], c[0]);
  pad->SetPenFgColor(saved);
}

void DrawFrameWithCornerMarks(const WorldRect& world, bool cornerMarks) {
  TDrawPad* pad = gDrawPad;
  Rect16 r;
  if (!pad || !WorldRectToScreenRectChecked(world, r)) return;
  TDrawPadPenSaver pen(pad);
  const bool black = ViewSupportHooks().blackBackground && ViewSupportHooks().blackBackground();
  const bool opacity = pad->SupportsFeature(kPadFeatureOpacity);
  if (opacity) {
    pad->SetOpacity(100.0);
    pad->SetPenFillOpacity(100, 100);
    pad->SetPen(kKeepPenWidth, black ? kPadWhite : kPadBlack, black ? kPadBlack : kPadWhite, 4, -1);
  } else {
    pad->SetTransferMode(2);
    pad->SetPen(1, kPadBlack, kPadWhite, 4, -1);
  }
  const bool toolHides = ViewSupportHooks().currentToolKind && ViewSupportHooks().currentToolKind() == 11;
  if (!toolHides) {
    if (cornerMarks) {
      SideLine(pad, r.left + 12, r.top, r.right - 13, r.top);
      SideLine(pad, r.left, r.top + 12, r.left, r.bottom - 13);
      SideLine(pad, r.right, r.top + 12, r.right, r.bottom - 13);
      SideLine(pad, r.left + 12, r.bottom, r.right - 13, r.bottom);
    } else {
      SideLine(pad, r.left, r.top, r.right, r.top);
      SideLine(pad, r.left, r.top, r.left, r.bottom);
      SideLine(pad, r.right, r.top, r.right, r.bottom);
      SideLine(pad, r.left, r.bottom, r.right, r.bottom);
    }
  }
  if (cornerMarks) {
    if (!opacity) pad->SetTransferMode(2);
    pad->SetPenStyle(2);
    // The corner marks: a small solid corner at each end, 16 pixels square.
    const int corners[4][2] = {{r.left - 2, r.top - 2}, {r.right - 15, r.top - 2}, {r.left - 2, r.bottom - 15},
                               {r.right - 15, r.bottom - 15}};
    for (int i = 0; i < 4; ++i) {
      const int h = corners[i][0], v = corners[i][1];
      const int ch = (i % 2 == 0) ? h + 2 : h + 15, cv = (i < 2) ? v + 2 : v + 15;
      SideLine(pad, ch, cv, (i % 2 == 0) ? ch + 10 : ch - 10, cv);
      SideLine(pad, ch, cv, ch, (i < 2) ? cv + 10 : cv - 10);
    }
  }
  pen.Restore();
}

bool ShouldDrawPageAndBreaks(bool onSheetLayer, bool* showPage, bool* showBreaks) {
  const TViewSupportHooks& hooks = ViewSupportHooks();
  bool page;
  if (onSheetLayer) {
    page = true;
  } else if (hooks.hidePageOnDesignLayers && hooks.hidePageOnDesignLayers()) {
    page = false;
  } else {
    page = !(hooks.isUnifiedViewOn && hooks.isUnifiedViewOn()) ||
           (hooks.unifiedViewShowsPage && hooks.unifiedViewShowsPage());
  }
  const bool breaks = page && hooks.showPageBreaks && hooks.showPageBreaks();
  if (showPage) *showPage = page;
  if (showBreaks) *showBreaks = breaks;
  return breaks;
}

void DrawPreviewScaleMark(TDrawPad* pad, int kind, const PadColor& color, int16_t x, int16_t y) {
  if (!pad) return;
  TDrawPadPenSaver pen(pad);
  pad->SetPenFgColor(color);
  pad->SetPenStyle(2);
  if (kind != 2) {
    const Rect16 b{int16_t(y - 8), int16_t(x - 5), y, x};
    pad->EraseRect(b);
    pad->FillRect(Rect16{int16_t(b.top + 1), int16_t(b.left + 1), b.bottom, b.right});
    pad->EraseRect(Rect16{int16_t(b.top + 3), int16_t(b.left + 1), int16_t(b.top + 4), int16_t(b.left + 4)});
    if (kind == 0) {
      pad->EraseRect(Rect16{int16_t(b.top + 5), int16_t(b.left + 2), int16_t(b.top + 6), int16_t(b.left + 5)});
    } else {
      pad->EraseRect(Rect16{int16_t(b.top + 5), int16_t(b.left + 1), int16_t(b.top + 6), int16_t(b.left + 4)});
    }
  }
  pen.Restore();
}

void ClearPassStartedFlag(TRedrawPassRecord* record) {
  if (record) record->passStarted = 0;
}
