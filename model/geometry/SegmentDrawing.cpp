#include "model/geometry/SegmentDrawing.h"

#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/WorldSegment.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/objects/SketchSegments.h"
#include "exchange/commands/ViewMapping.h"
#include "foundation/values/WorldToScreen.h"
#include "model/drawing/PolygonFilling.h"
#include "rendering/sketch/SketchCollection.h"

namespace {

// The pen of the screen-segment path: line style 2, weight 1, not following
// the zoom, frame option 1, not fixed-scale.
constexpr int kScreenSegmentLineStyle = 2;
constexpr int16_t kScreenSegmentLineWeight = 1;
constexpr uint32_t kScreenSegmentFrameOption = 1;

TDrawPad* CurrentPad() { return gRedrawContext ? gRedrawContext->Pad() : nullptr; }

// The current pad when it takes world coordinates.
TDrawPad* WorldPad() {
  TDrawPad* pad = CurrentPad();
  return pad && pad->TakesWorldCoordinates() ? pad : nullptr;
}

// Way 1.
void DrawOnWorldPad(TDrawPad* pad, const WorldPt& a, const WorldPt& b) {
  pad->WorldMoveTo(a);
  pad->WorldLineTo(b, 0);
}

// Way 2 applies while the redraw context supplies its own dashes (drawing
// modes 18 and 23).
bool ScreenSegmentPathOn() { return gRedrawContext && gRedrawContext->OwnDashesOn(); }

// Way 2: the segment in pixels as a dashed line with the context's dashes. A
// context whose own dash record has no entries would have the dashed line
// draw nothing at all; the segment is drawn solid then, so that it is not
// lost.
bool DrawScreenSegment(Point16 a, Point16 b) {
  TDrawPad* pad = CurrentPad();
  if (!pad) return false;
  if (gRedrawContext->ownDashRecord.count <= 0) {
    pad->MoveTo(a);
    pad->LineTo(b);
    return true;
  }
  DrawDashedLine(pad, a, b, kScreenSegmentLineStyle, kScreenSegmentLineWeight, false, kScreenSegmentFrameOption,
                 false);
  return true;
}

// Way 3: the segment is already in the view plane, so the plan rotation is
// kept off while the world segment drawer converts it.
bool DrawUnrotatedWorldSegment(const WorldPt& a, const WorldPt& b) {
  TPlanRotationSwitchSaver off(false);
  return DrawWorldSegment(a, b);
}

// The common last step. `screenA` and `screenB` are the segment's ends in
// pixels for way 2, or null to convert them there without a range test.
bool DrawViewPlaneSegment(const WorldPt& a, const WorldPt& b, const Point16* screenA, const Point16* screenB,
                          bool allowWorldPad) {
  if (allowWorldPad) {
    if (TDrawPad* pad = WorldPad()) {
      DrawOnWorldPad(pad, a, b);
      return true;
    }
  }
  if (ScreenSegmentPathOn()) {
    Point16 sa, sb;
    if (screenA && screenB) {
      sa = *screenA;
      sb = *screenB;
    } else {
      WorldToScreenPoint(a, sa);
      WorldToScreenPoint(b, sb);
    }
    return DrawScreenSegment(sa, sb);
  }
  return DrawUnrotatedWorldSegment(a, b);
}

// The box that cuts away coordinates beyond 1e100 (unset points).
const WorldCube& UnsetCoordinateBox() {
  static const WorldCube box = [] {
    WorldCube c;
    c.high.Set(1e100, 1e100, 1e100);
    c.low.Set(-1e100, -1e100, -1e100);
    return c;
  }();
  return box;
}

}  // namespace

bool DrawSegment3DClipped(const WorldPt3& p, const WorldPt3& q) {
  WorldPt3 a = p, b = q;
  if (!ClipSegmentToCube(a, b, UnsetCoordinateBox())) return false;
  WorldPt pa, pb;
  if (!ProjectSegmentToCurrentView(a, b, pa, pb)) return false;
  Point16 sa, sb;
  if (!WorldSegmentToScreen(pa, pb, sa, sb)) return false;
  return DrawViewPlaneSegment(pa, pb, &sa, &sb, false);
}

bool DrawSegment3DInView(const WorldPt3& p, const WorldPt3& q, const ViewSettingsRecord& view) {
  WorldPt pa, pb;
  if (!ProjectSegmentToView(p, q, pa, pb, view)) return false;
  Point16 sa, sb;
  if (!WorldSegmentToScreen(pa, pb, sa, sb)) return false;
  return DrawViewPlaneSegment(pa, pb, &sa, &sb, true);
}

bool DrawSegment3DInView(const WorldPt3& p, const WorldPt3& q) {
  return DrawSegment3DInView(p, q, gCurrentViewSettings);
}

bool DrawProjectedSegment(const WorldPt3& p, const WorldPt3& q, const ViewSettingsRecord& view) {
  WorldPt pa, pb;
  if (ProjectSegmentToView(p, q, pa, pb, view)) DrawViewPlaneSegment(pa, pb, nullptr, nullptr, true);
  return false;
}

bool DrawProjectedSegment(const WorldPt3& p, const WorldPt3& q) {
  return DrawProjectedSegment(p, q, gCurrentViewSettings);
}

bool DrawSegment2DCallback(const WorldPt& a, const WorldPt& b, void* /*userData*/) {
  if (IsSketchCollecting()) {
    AddSketchSegment(TSketchSegment{a, b, {1, 1}});
    return false;
  }
  if (TDrawPad* pad = WorldPad()) {
    DrawOnWorldPad(pad, a, b);
    return false;
  }
  Point16 sa, sb;
  if (WorldSegmentToScreen(a, b, sa, sb)) DrawViewPlaneSegment(a, b, &sa, &sb, false);
  return false;
}

bool DrawSegment3DCallback(const WorldPt3& p, const WorldPt3& q, void* userData) {
  WorldPt pa, pb;
  Point16 sa, sb;
  if (ProjectSegmentToCurrentView(p, q, pa, pb) && WorldSegmentToScreen(pa, pb, sa, sb))
    DrawSegment2DCallback(pa, pb, userData);
  return false;
}

bool DrawScreenSegmentCallback(const WorldPt& a, const WorldPt& b, void* /*userData*/) {
  Point16 sa, sb;
  if (!WorldSegmentToScreen(a, b, sa, sb)) return false;
  if (ScreenSegmentPathOn()) {
    DrawScreenSegment(sa, sb);
  } else if (TDrawPad* pad = CurrentPad()) {
    pad->MoveTo(sa);
    pad->LineTo(sb);
  }
  return false;
}
