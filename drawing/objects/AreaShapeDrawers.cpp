#include "drawing/objects/AreaShapeDrawers.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/drawpad/DrawPad.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/objects/MarkerGeometry.h"
#include "drawing/objects/PolyOutput.h"
#include "drawing/objects/SegmentationVariants.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "foundation/platform/CycleTimers.h"
#include "foundation/values/ScreenRects.h"
#include "foundation/values/WorldToScreen.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/attributes/DefaultAttributes.h"
#include "model/drawing/PolygonFilling.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/PolylineVertices.h"
#include "model/objects/TypedCreators.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr uint16_t kDrawerProfileCategory = 2;
constexpr double kFullTurn = 2 * std::numbers::pi;

TDrawPad* Pad() { return DrawerPad(); }

bool Recording() {
  const TDrawPad* pad = Pad();
  return pad && pad->IsRecordingDrawList();
}

bool PostScriptKind() { return gRedrawContext && gRedrawContext->IsPostScriptOutput(); }

// Frames a device polygon through the context's frame operations: a vector
// frame dashed after the line style in the pen's low byte, a bitmap frame
// plain. A polygon with hidden edges is framed run by run.
void FrameDevice(const TDevicePoly& poly, bool vector, uint16_t pen, uint32_t option = 0) {
  if (poly.frame.Count() < 2) return;
  if (poly.runs.empty()) {
    if (!gRedrawContext) return;
    TQDPolyReference ref;
    ref.kind = TQDPolyReference::kKVPolygon;
    ref.kvPoly = &poly.frame;
    if (vector) {
      gRedrawContext->DrawQDPolyVectorFrame(ref, int8_t(pen & 0xFF), option);
    } else {
      gRedrawContext->DrawQDPolyBitMapFrame(ref);
    }
  } else if (vector) {
    FrameDashedPolyRuns(poly.frame, poly.runs, pen, option);
  } else {
    FrameQDPolyRuns(nullptr, &poly.frame, nullptr, &poly.runs);
  }
}

// The device form of an approximation, clipped to the drawable area when it
// reaches beyond it; false when none of it shows.
bool ListToDevice(const TPolyApproxList& list, TDevicePoly* out) {
  WorldRect bounds;
  for (const WorldPt& p : list.points) bounds.UniteWithPoint(p);
  const int view = ClassifyRectForView(bounds);
  if (view == 0) return false;
  ApproxToDevice(list, view == 1, out);
  return !out->IsEmpty();
}

// Frames the copy of an object that its end markers trimmed (built into an
// approximation by `build`) and deletes the copy; false, with nothing drawn,
// when there is no copy.
template <class Build>
bool FrameTrimmedCopy(ObjectHandle trimmed, Build build, bool vector, uint16_t pen, uint32_t option) {
  if (!trimmed) return false;
  TPolyApproxList list;
  TDevicePoly device;
  if (build(trimmed, &list) && ListToDevice(list, &device)) FrameDevice(device, vector, pen, option);
  DisposeObjectTree(trimmed);
  return true;
}

bool PolylineApprox(ObjectHandle polyline, TPolyApproxList* list) {
  TDrwObjectByQDPolyImagingSegmentation segmentation(0);
  return BuildPolylineApproxList(polyline, segmentation, list);
}

// Fills a device polygon through the context's fill operation (plain
// without a context).
void FillDevice(const TDevicePoly& poly) {
  TDrawPad* pad = Pad();
  if (!pad || poly.fill.Count() < 3) return;
  KVPolyFill filler(pad);
  if (!gRedrawContext) {
    FillTKVPolyWith(poly.fill, &filler);
    return;
  }
  TQDPolyReference ref;
  ref.kind = TQDPolyReference::kKVPolygon;
  ref.kvPoly = &poly.fill;
  gRedrawContext->DrawQDPolyBitMapFill(ref, &filler);
}

// The corner points of a polygon or freehand node (the first again at the
// end when it is closed); empty when the node cannot be read.
std::vector<WorldPt> PolygonWorldPoints(ObjectHandle polygon) {
  std::vector<WorldPt> points;
  const int n = GetObjectVertexCount(polygon);
  for (int i = 0; i < n; ++i) {
    WorldPt p;
    if (!ReadNodeField(polygon, kPolygonVerticesOffset + long(i) * kPolygonVertexSize, &p)) return {};
    points.push_back(p);
  }
  uint16_t flags = 0;
  if (points.size() > 2 && ReadNodeField(polygon, kPolygonFlagsOffset, &flags) && (flags & 0x0100))
    points.push_back(points.front());
  return points;
}

// Gives the recording pad a world polygon through its real-polygon frame or
// fill entry.
void RecordWorldPolygon(const std::vector<WorldPt>& points, bool frame) {
  TDrawPad* pad = Pad();
  if (!pad || points.size() < 2) return;
  if (!pad->OpenXPoly(int32_t(points.size()))) return;
  for (const WorldPt& p : points) pad->RecordLineTo(p.x, p.y, 0);
  Handle xpoly = pad->CloseXPoly();
  if (!xpoly) return;
  if (frame) {
    pad->RecordFramePoly(xpoly);
  } else {
    pad->RecordFillPoly(xpoly);
  }
  TDrawPad::KillXPoly(xpoly);
}

// The device form of a polygon or freehand node's outline, each point
// mapped through `rotation` first when one is given.
bool DevicePolygonOf(ObjectHandle polygon, const TransformMatrix* rotation, TDevicePoly* out) {
  TPolyApproxList list;
  if (!BuildPolygonApproxList(polygon, &list)) return false;
  if (rotation)
    for (WorldPt& p : list.points) TransformPoint2D(WorldPt(p), *rotation, p);
  return ListToDevice(list, out);
}

// An area with holes is filled in vertical strips cut through the middle of
// every hole, so that each piece of a strip is a simple polygon.
void FillDeviceWithHoles(const TDevicePoly& area, const std::vector<TDevicePoly>& holes) {
  TDrawPad* pad = Pad();
  if (!pad || area.fill.Count() < 3) return;
  if (holes.empty()) {
    FillDevice(area);
    return;
  }
  TKVStripOutline outline;
  outline.outline = area.fill;
  const Rect16 bounds = area.fill.Bounds();
  std::vector<int16_t> cuts = {bounds.left, bounds.right};
  for (const TDevicePoly& hole : holes) {
    if (hole.fill.Count() < 3) continue;
    outline.holes.push_back(hole.fill);
    const Rect16 b = hole.fill.Bounds();
    cuts.push_back(int16_t((b.left + b.right) / 2));
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  KVPolyFill filler(pad);
  SetCurrentPolyFiller scope(&filler);
  for (size_t i = 0; i + 1 < cuts.size(); ++i) TKVPolyStripClipper(outline, cuts[i], cuts[i + 1]).Run();
}

// Gives the approximation the object's attributes; disposes of it and
// answers null when that fails.
ObjectHandle WithAttributesOf(ObjectHandle object, ObjectHandle approximation) {
  if (approximation && !CopyGraphicAttributes(object, approximation)) {
    DisposeObjectNode(approximation);
    return nullptr;
  }
  return approximation;
}

bool StoredBounds(ObjectHandle object, WorldRect* out) { return GetNodeBounds(object, out) && !out->IsEmpty(); }

}  // namespace

ObjectHandle OutlinePolygon(ObjectHandle object, const std::vector<WorldPt>& points) {
  ObjectHandle h = nullptr;
  CreatePolygonObject(&h, int(points.size()), false, false, false, 0);
  if (!h) return nullptr;
  for (size_t i = 0; i < points.size(); ++i) {
    WriteNodeField(h, kPolygonVerticesOffset + long(i) * kPolygonVertexSize, points[i].y);
    WriteNodeField(h, kPolygonVerticesOffset + long(i) * kPolygonVertexSize + 8, points[i].x);
  }
  WriteNodeField(h, kPolygonFlagsOffset, uint16_t(0x0100));
  if (!CopyGraphicAttributes(object, h)) {
    DisposeObjectNode(h);
    return nullptr;
  }
  return h;
}


// ---------------------------------------------------------------------------
// Rectangles.

bool TDrawBox::Draw() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawBox::Draw");
  if (!HasObject() || !StoredBounds(fObject, &fWorldRect)) return false;
  if (!WorldRectToScreenRectClipped(fWorldRect, fScreenRect)) return false;
  _Draw();
  return true;
}

void TDrawBox::DrawBitmapFrame() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawBox::DrawBitmapFrame");
  SetupFramePen();
  TDrawPad* pad = Pad();
  if (!pad) return;
  if (pad->IsRecordingDrawList()) pad->RecordFrameRect(fWorldRect);
  pad->FrameRect(fScreenRect);
}

void TDrawBox::DrawVectorFrame() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawBox::DrawVectorFrame");
  SetupFramePen();
  FrameDashedRect(fScreenRect, fLineStyle, fLineWeight, 0);
}

void TDrawBox::DrawBitmapFill() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawBox::DrawBitmapFill");
  TDrawPad* pad = Pad();
  if (!pad || !gRedrawContext) return;
  gRedrawContext->SetFillAttributes(fObject);
  if (pad->IsRecordingDrawList()) pad->RecordFillRect(fWorldRect);
  pad->FillRect(fScreenRect);
}

// ---------------------------------------------------------------------------
// The approximated shapes.

void TDrawUsingPolylineApprox::_Draw() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawUsingPolylineApprox::_Draw");
  if (!HasObject()) return;
  ObjectHandle approximation = CreatePolylineApprox();
  if (!approximation) return;
  TDrawPolyline(approximation).Draw();
  DisposeObjectNode(approximation);
}

void TDrawApproximatedShape::FrameApprox(bool vector) { FrameDevice(fApprox, vector, LineAttributes()); }

void TDrawApproximatedShape::FillApprox() { FillDevice(fApprox); }

void TDrawApproximatedShape::DrawApproximation(ObjectHandle approximation) {
  if (!approximation) return;
  TDrawPolyline(approximation).Draw();
  DisposeObjectNode(approximation);
}

// ---------------------------------------------------------------------------
// Ovals.

bool TDrawOval::Draw() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawOval::Draw");
  if (!HasObject() || !StoredBounds(fObject, &fWorldRect)) return false;
  switch (ClassifyRectForView(fWorldRect)) {
    case 0: return false;
    case 1: DrawApproximation(CreatePolylineApprox()); return true;
    default: break;
  }
  if (fUseVectorFrame && !Recording()) {
    TDrwObjectByQDPolyImagingSegmentation segmentation(0);
    TPolyApproxList list;
    fHasApprox = BuildOvalApproxList(fWorldRect, segmentation, &list);
    ApproxToDevice(list, false, &fApprox);
    TDraw2DAreaType::_Draw();
  } else if (WorldRectToScreenRectChecked(fWorldRect, fScreenRect) || Recording()) {
    TDraw2DAreaType::_Draw();
  }
  return true;
}

void TDrawOval::DrawBitmapFrame() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawOval::DrawBitmapFrame");
  SetupFramePen();
  TDrawPad* pad = Pad();
  if (!pad) return;
  if (pad->IsRecordingDrawList()) {
    pad->RecordFrameOval(fWorldRect);
  } else if (fHasApprox) {
    FrameApprox(false);
  } else {
    pad->FrameOval(fScreenRect);
  }
}

void TDrawOval::DrawVectorFrame() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawOval::DrawVectorFrame");
  SetupFramePen();
  if (fHasApprox) {
    FrameApprox(true);
  } else if (TDrawPad* pad = Pad()) {
    pad->FrameOval(fScreenRect);
  }
}

void TDrawOval::DrawBitmapFill() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawOval::DrawBitmapFill");
  TDrawPad* pad = Pad();
  if (!pad || !gRedrawContext) return;
  gRedrawContext->SetFillAttributes(fObject);
  if (pad->IsRecordingDrawList()) {
    pad->RecordFillOval(fWorldRect);
  } else if (fHasApprox) {
    FillApprox();
  } else {
    pad->FillOval(fScreenRect);
  }
}

ObjectHandle TDrawOval::CreatePolylineApprox() {
  WorldRect bounds;
  if (!HasObject() || !StoredBounds(fObject, &bounds)) return nullptr;
  // The finer the larger the oval shows beside the view.
  const double d1 = std::hypot(bounds.Width(), bounds.Height());
  const double d2 = std::hypot(gViewWorldRect.Width(), gViewWorldRect.Height());
  const double n = d2 > 0 ? std::trunc(d1 / d2) : 0;
  double step = kFullTurn * 0.0625;
  if (n > 1) step /= n;
  step = std::max(step, kFullTurn / 127);
  return WithAttributesOf(fObject, CreateArcPolyline(bounds, 0, kFullTurn, false, step));
}

// ---------------------------------------------------------------------------
// Rounded rectangles.

bool TDrawRBox::Draw() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawRBox::Draw");
  if (!HasObject() || !StoredBounds(fObject, &fWorldRect)) return false;
  switch (ClassifyRectForView(fWorldRect)) {
    case 0: return false;
    case 1: DrawApproximation(CreatePolylineApprox()); return true;
    default: break;
  }
  TRectangularObjectHandler handler(fObject, kRoundRectNode);
  if (!handler.GetCornerDiameters(&fDiameters[0], &fDiameters[1])) fDiameters[0] = fDiameters[1] = 0;
  if (fUseVectorFrame && !Recording()) {
    ObjectHandle outline = CreatePolylineApprox();
    TDrwObjectByQDPolyImagingSegmentation segmentation(0);
    TPolyApproxList list;
    fHasApprox = outline && BuildPolylineApproxList(outline, segmentation, &list);
    if (outline) DisposeObjectNode(outline);
    ApproxToDevice(list, false, &fApprox);
  } else if (!WorldRectToScreenRectChecked(fWorldRect, fScreenRect) && !Recording()) {
    return false;
  }
  fCornerWidth = WorldToClampedShort(std::fabs(fDiameters[1]));
  fCornerHeight = WorldToClampedShort(std::fabs(fDiameters[0]));
  // PostScript output draws the rounded corners through the approximation.
  if (!PostScriptKind()) {
    TDraw2DAreaType::_Draw();
  } else {
    _Draw();
  }
  return true;
}

void TDrawRBox::DrawBitmapFrame() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawRBox::DrawBitmapFrame");
  SetupFramePen();
  TDrawPad* pad = Pad();
  if (!pad) return;
  if (fHasApprox) {
    FrameApprox(false);
    return;
  }
  if (HasRoundCorners()) {
    if (pad->IsRecordingDrawList()) pad->RecordFrameRoundRect(fWorldRect, fDiameters[1], fDiameters[0]);
    pad->FrameRoundRect(fScreenRect, fCornerWidth, fCornerHeight);
  } else {
    if (pad->IsRecordingDrawList()) pad->RecordFrameRect(fWorldRect);
    pad->FrameRect(fScreenRect);
  }
}

void TDrawRBox::DrawVectorFrame() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawRBox::DrawVectorFrame");
  SetupFramePen();
  TDrawPad* pad = Pad();
  if (fHasApprox) {
    FrameApprox(true);
  } else if (pad && HasRoundCorners()) {
    pad->FrameRoundRect(fScreenRect, fCornerWidth, fCornerHeight);
  } else if (pad) {
    pad->FrameRect(fScreenRect);
  }
}

void TDrawRBox::DrawBitmapFill() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawRBox::DrawBitmapFill");
  TDrawPad* pad = Pad();
  if (!pad || !gRedrawContext) return;
  gRedrawContext->SetFillAttributes(fObject);
  if (fHasApprox) {
    FillApprox();
    return;
  }
  if (HasRoundCorners()) {
    if (pad->IsRecordingDrawList()) pad->RecordFillRoundRect(fWorldRect, fDiameters[1], fDiameters[0]);
    pad->FillRoundRect(fScreenRect, fCornerWidth, fCornerHeight);
  } else {
    if (pad->IsRecordingDrawList()) pad->RecordFillRect(fWorldRect);
    pad->FillRect(fScreenRect);
  }
}

ObjectHandle TDrawRBox::CreatePolylineApprox() {
  WorldRect bounds;
  if (!HasObject() || !StoredBounds(fObject, &bounds)) return nullptr;
  double alongHeight = 1e100, alongWidth = 1e100;
  TRectangularObjectHandler(fObject, kRoundRectNode).GetCornerDiameters(&alongHeight, &alongWidth);
  return WithAttributesOf(fObject, CreateRoundRectPolyline(fObject, bounds, WorldPt(alongWidth, alongHeight), false));
}

// ---------------------------------------------------------------------------
// Arcs.

bool TDrawArc::Draw() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawArc::Draw");
  if (!HasObject() || !GetArcObjectDefinition(fObject, &fArc) || !fArc.IsValid()) return false;
  WorldRect bounds;
  if (!StoredBounds(fObject, &bounds)) return false;
  switch (ClassifyRectForView(bounds)) {
    case 0: return false;
    case 1: DrawApproximation(CreatePolylineApprox()); return true;
    default: break;
  }
  fStartAngle = fArc.GetCwStartDegrees();
  fSweepAngle = fArc.GetSweepDegrees();
  const double r = fArc.GetRadius();
  const WorldRect oval(fArc.fCenter.y + r, fArc.fCenter.x - r, fArc.fCenter.y - r, fArc.fCenter.x + r);
  if (!WorldRectToScreenRectClipped(oval, fScreenRect)) return false;
  fOvalScreenRect = fScreenRect;
  if (fScreenRect.right == fScreenRect.left || fSweepAngle == 0) return false;
  // The pad draws the arc itself when it takes paths with arcs, the whole
  // circle shows, the fill is none, solid or a pattern, the frame is not
  // made of vectors and the arc lies flat in the view, unturned.
  const TDrawPad* pad = Pad();
  fNativePath = !Recording() && pad && pad->SupportsFeature(kPadFeaturePaths) && ClassifyRectForView(oval) == 2 &&
                GetEffectiveFillPattern(fObject) >= 0 && !fUseVectorFrame && !ObjectNeedsPlanarProjection(fObject) &&
                gPlanRotationPending != 1;
  if (!Recording() && !fNativePath) {
    TDrwObjectByQDPolyImagingSegmentation segmentation(0);
    TPolyApproxList list;
    fHasApprox = BuildArcApproxList(fArc, segmentation, GetEffectiveFillPattern(fObject) != 0, &list);
    ApproxToDevice(list, false, &fApprox);
  }
  if (fArcOptions & 0xFF) return true;
  if (!PostScriptKind() && !Recording()) {
    TDraw2DAreaType::_Draw();
  } else {
    _Draw();
  }
  return true;
}

void TDrawArc::DrawBitmapFrame() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawArc::DrawBitmapFrame");
  SetupFramePen();
  FrameArc(false);
}

void TDrawArc::DrawVectorFrame() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawArc::DrawVectorFrame");
  SetupFramePen();
  FrameArc(true);
}

// The frame stops at the bases of filled end markers: a trimmed copy of the
// arc is framed in place of the arc itself.
void TDrawArc::FrameArc(bool vector) {
  if (!fHasApprox) {
    if (vector || !fNativePath) return;
    // The pad's own arc, of the trimmed copy when the markers trim it.
    ObjectHandle trimmed = MakeMarkerTrimmedArc(fObject);
    ArcGeometry arc = fArc;
    if (trimmed && !(GetArcObjectDefinition(trimmed, &arc) && arc.IsValid())) arc = fArc;
    ArcPath(arc, false);
    if (trimmed) DisposeObjectTree(trimmed);
    return;
  }
  const bool filled = GetEffectiveFillPattern(fObject) != 0;
  const auto build = [filled](ObjectHandle trimmed, TPolyApproxList* list) {
    ArcGeometry arc;
    TDrwObjectByQDPolyImagingSegmentation segmentation(0);
    return GetArcObjectDefinition(trimmed, &arc) && arc.IsValid() && BuildArcApproxList(arc, segmentation, filled, list);
  };
  if (!Recording() && FrameTrimmedCopy(MakeMarkerTrimmedArc(fObject), build, vector, LineAttributes(), 0)) return;
  FrameApprox(vector);
}

void TDrawArc::DrawBitmapFill() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawArc::DrawBitmapFill");
  if (!gRedrawContext || (!fHasApprox && !fNativePath)) return;
  gRedrawContext->SetFillAttributes(fObject);
  if (fHasApprox) {
    FillApprox();
  } else {
    ArcPath(fArc, true);
  }
}

bool TDrawArc::ArcPath(const ArcGeometry& arc, bool fill) {
  TDrawPad* pad = Pad();
  if (!pad || !pad->BeginPath(fill ? kPathFill : kPathFrame)) return false;
  // The device mapping in reals: h = Z x + OH, v = OV - Z y. Angles keep
  // their sense: the pad measures them upwards from the right.
  const double* view = gCurrentLayerViewRecord.fValues;
  const double h = view[0] * arc.fCenter.x + view[1], v = view[2] - view[0] * arc.fCenter.y;
  const double radius = view[0] * arc.GetRadius();
  const double start = std::atan2(arc.fStart.y - arc.fCenter.y, arc.fStart.x - arc.fCenter.x);
  const double sweep = arc.GetSweepAngle();
  const double startH = h + radius * std::cos(start), startV = v - radius * std::sin(start);
  if (fill) {
    pad->PathMoveTo(h, v);
    pad->PathLineTo(startH, startV);
  } else {
    pad->PathMoveTo(startH, startV);
  }
  pad->PathArc(h, v, radius, start, start + sweep, sweep > 0);
  if (fill) pad->PathLineTo(h, v);
  return pad->EndPath();
}

ObjectHandle TDrawArc::CreatePolylineApprox() {
  ArcGeometry arc;
  if (!HasObject() || !GetArcObjectDefinition(fObject, &arc) || !arc.IsValid()) return nullptr;
  // The pie: centre, end, the arc, start; the two radii are hidden, so the
  // fill shows the pie and the frame only the arc.
  const double r = arc.GetRadius();
  const WorldRect oval(arc.fCenter.y + r, arc.fCenter.x - r, arc.fCenter.y - r, arc.fCenter.x + r);
  const double start = std::atan2(arc.fStart.y - arc.fCenter.y, arc.fStart.x - arc.fCenter.x);
  return WithAttributesOf(fObject, CreateArcPolyline(oval, start, arc.GetSweepAngle(), false, kFullTurn / 12));
}

// ---------------------------------------------------------------------------
// Polylines and polygons.

bool TDrawPolyline::Draw() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawPolyline::Draw");
  if (!HasObject()) return false;
  TPolyApproxList list;
  // A polyline reaching beyond the drawable area is drawn clipped to it.
  if (!PolylineApprox(fObject, &list) || !ListToDevice(list, &fApproxList)) return false;
  for (ObjectHandle hole = GetNodeAuxList(fObject); hole; hole = GetNodeNext(hole)) {
    TPolyApproxList holeList;
    if (GetNodeType(hole) != kPolylineNode || !PolylineApprox(hole, &holeList)) continue;
    holeList.closed = true;
    TDevicePoly device;
    if (ListToDevice(holeList, &device)) fHoles.push_back(std::move(device));
  }
  _Draw();
  return true;
}

void TDrawPolyline::DrawBitmapFrame() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawPolyline::DrawBitmapFrame");
  SetupFramePen();
  FramePolyline(false);
}

// The outline stops at the bases of filled end markers (a trimmed copy is
// framed in its place); holes are framed as they are. PostScript output
// frames the polyline itself as a path, holes included.
void TDrawPolyline::FramePolyline(bool vector) {
  if (!vector && PostScriptKind() && !Recording() && gRedrawContext) {
    ObjectHandle trimmed = MakeMarkerTrimmedPolyline(fObject);
    gRedrawContext->DrawQDPolyBitMapFrame(MakePolylineReference(trimmed ? trimmed : fObject));
    if (trimmed) DisposeObjectTree(trimmed);
    return;
  }
  if (!FrameTrimmedCopy(MakeMarkerTrimmedPolyline(fObject), PolylineApprox, vector, LineAttributes(), 0))
    FrameDevice(fApproxList, vector, LineAttributes());
  for (const TDevicePoly& hole : fHoles) FrameDevice(hole, vector, LineAttributes());
}

void TDrawPolyline::DrawVectorFrame() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawPolyline::DrawVectorFrame");
  SetupFramePen();
  FramePolyline(true);
}

// PostScript output fills the polyline itself as a path where it can cut
// the holes out (or there are none); else the approximation is filled.
void TDrawPolyline::DrawBitmapFill() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawPolyline::DrawBitmapFill");
  if (!gRedrawContext) return;
  gRedrawContext->SetFillAttributes(fObject);
  if (!Recording() &&
      (ContextCanFillPolylineWithHolesImp() || (PostScriptKind() && !HasAttachedPolyline(fObject)))) {
    KVPolyFill filler(Pad());
    gRedrawContext->DrawQDPolyBitMapFill(MakePolylineReference(fObject), &filler);
    return;
  }
  FillDeviceWithHoles(fApproxList, fHoles);
}

bool TDrawPolyline::HasClosedOrCurvedEnds() const {
  const int n = GetPolylineVertexCount(fObject);
  if (n < 1) return false;
  PolylineVertex first, last;
  GetPolylineVertex(fObject, 0, &first);
  GetPolylineVertex(fObject, n - 1, &last);
  return first.kind != kCornerVertex || last.kind != kCornerVertex || (last.flags & kPolylineVertexFlag) != 0;
}

bool TDrawPolygon::Draw() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawPolygon::Draw");
  if (!HasObject()) return false;
  // A recorded draw list keeps the world polygon; the device gets nothing.
  if (Recording()) {
    fWorldPoly = PolygonWorldPoints(fObject);
    if (const TransformMatrix* rotation = Rotation())
      for (WorldPt& p : fWorldPoly) TransformPoint2D(WorldPt(p), *rotation, p);
    if (fWorldPoly.size() < 2) return false;
    _Draw();
    return true;
  }
  fWorldPoly.clear();
  if (!DevicePolygonOf(fObject, Rotation(), &fScreenPoly)) return false;
  _Draw();
  return true;
}

bool TDrawPolygon::DrawDevicePolygon(const TDevicePoly& poly) {
  if (!HasObject() || poly.IsEmpty()) return false;
  fWorldPoly.clear();
  fScreenPoly = poly;
  _Draw();
  return true;
}

void TDrawPolygon::DrawBitmapFrame() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawPolygon::DrawBitmapFrame");
  SetupFramePen();
  FramePolygon(false);
}

// The frame stops at the bases of filled end markers: a trimmed copy is
// framed (or recorded) in place of the polygon. Vector frames dash piece by
// piece and are never recorded.
void TDrawPolygon::FramePolygon(bool vector) {
  const uint32_t option = vector ? 1 : 0;
  const bool polyline = GetNodeType(fObject) == kPolylineNode;
  ObjectHandle trimmed = polyline ? MakeMarkerTrimmedPolyline(fObject) : MakeMarkerTrimmedPolygon(fObject);
  if (trimmed) {
    if (!vector && Recording()) {
      std::vector<WorldPt> points;
      if (polyline) {
        TPolyApproxList list;
        if (PolylineApprox(trimmed, &list)) points = list.points;
      } else {
        points = PolygonWorldPoints(trimmed);
      }
      if (const TransformMatrix* rotation = Rotation())
        for (WorldPt& p : points) TransformPoint2D(WorldPt(p), *rotation, p);
      RecordWorldPolygon(points, true);
    } else {
      TDevicePoly device;
      bool built = false;
      if (polyline) {
        TPolyApproxList list;
        built = PolylineApprox(trimmed, &list) && ListToDevice(list, &device);
      } else {
        built = DevicePolygonOf(trimmed, Rotation(), &device);
      }
      if (built) FrameDevice(device, vector, LineAttributes(), option);
    }
    DisposeObjectTree(trimmed);
    return;
  }
  if (!vector && Recording()) {
    RecordWorldPolygon(fWorldPoly, true);
    return;
  }
  FrameDevice(fScreenPoly, vector, LineAttributes(), option);
}

void TDrawPolygon::DrawVectorFrame() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawPolygon::DrawVectorFrame");
  SetupFramePen();
  FramePolygon(true);
}

void TDrawPolygon::DrawBitmapFill() {
  TCycleTimer timer(kDrawerProfileCategory, "TDrawPolygon::DrawBitmapFill");
  if (!gRedrawContext) return;
  gRedrawContext->SetFillAttributes(fObject);
  if (Recording()) {
    RecordWorldPolygon(fWorldPoly, false);
    return;
  }
  FillDevice(fScreenPoly);
}

bool IsOpenLinePolylineWithHiddenSegments(ObjectHandle object) {
  if (GetNodeType(object) != kPolylineNode || IsPolylineClosed(object)) return false;
  const int n = GetPolylineVertexCount(object);
  if (n <= 2 || GetEffectiveFillPattern(object) != 0) return false;
  for (ObjectHandle a = GetNodeAuxList(object); a; a = GetNodeNext(a))
    if (GetNodeType(a) == kMarkerRecordNode || GetNodeType(a) == kPolylineNode) return false;
  bool hidden = false;
  for (int i = 0; i < n; ++i) {
    PolylineVertex v;
    if (!GetPolylineVertex(object, i, &v) || v.kind != kCornerVertex) return false;
    hidden = hidden || !(v.flags & kPolylineVertexFlag);
  }
  return hidden;
}

void CopyVerticesToDevicePoly(ObjectHandle object, TKVPoly& poly, int first, int count) {
  if ((first & 0x8000) || first < 0 || count <= 0 || poly.Count() < count) return;
  if (GetObjectVertexCount(object) < first + count) return;
  const bool polyline = GetNodeType(object) == kPolylineNode;
  const long start = polyline ? kPolylineVerticesOffset : kPolygonVerticesOffset;
  const long size = polyline ? kPolylineVertexSize : kPolygonVertexSize;
  for (int i = 0; i < count; ++i) {
    WorldPt p;
    if (!ReadNodeField(object, start + long(first + i) * size, &p)) return;
    WorldToScreenPoint(p, poly.points[size_t(i)]);
  }
}

bool BuildRotatedDevicePoly(ObjectHandle object, TDevicePoly* out, const TransformMatrix& rotation) {
  return out && DevicePolygonOf(object, &rotation, out);
}

bool DrwObjectByQDPoly(ObjectHandle object, const TDevicePoly* poly) {
  if (GetNodeType(object) == kArcNode) {
    // An arc is drawn as the device polygon of its approximation.
    ArcGeometry arc;
    TDrwObjectByQDPolyImagingSegmentation segmentation(0);
    TPolyApproxList list;
    TDevicePoly device;
    if (GetArcObjectDefinition(object, &arc) && arc.IsValid() &&
        BuildArcApproxList(arc, segmentation, GetEffectiveFillPattern(object) != 0, &list) &&
        ListToDevice(list, &device))
      TDrawPolygon(object).DrawDevicePolygon(device);
    return true;
  }
  if (!poly) return false;
  TDrawPolygon(object).DrawDevicePolygon(*poly);
  return true;
}

// ---------------------------------------------------------------------------
// Choosing the drawer.

namespace {

// A box that is turned (or lies on a working plane) is drawn as the polygon
// of its outline.
bool DrawOutlinePolygon(ObjectHandle object, const TRectangularObjectHandler& handler) {
  ObjectHandle polygon = OutlinePolygon(object, handler.Outline());
  if (!polygon) return false;
  TDrawPolygon(polygon).Draw();
  DisposeObjectNode(polygon);
  return true;
}

}  // namespace

bool DrawAreaShapeObject(ObjectHandle object) {
  switch (GetNodeType(object)) {
    case kRectNode:
    case kOvalNode:
    case kRoundRectNode: {
      TRectangularObjectHandler handler(object, GetNodeType(object));
      handler.Draw();
      return true;
    }
    case kArcNode: {
      ArcGeometry arc;
      if (GetArcObjectDefinition(object, &arc) && arc.IsValidFullCircle()) return TDrawOval(object).Draw();
      return TDrawArc(object, 0).Draw();
    }
    case kPolyNode:
    case kFreehandNode: return TDrawPolygon(object).Draw();
    case kPolylineNode: return TDrawPolyline(object).Draw();
    default: return false;
  }
}

void DrawRectangularObject(ObjectHandle object, const TRectangularObjectHandler& handler) {
  const int type = GetNodeType(object);
  const bool planar = ObjectNeedsPlanarProjection(object);
  switch (type) {
    case kRectNode:
      if (!planar && handler.IsAxisParallel()) {
        TDrawBox(object).Draw();
      } else {
        DrawOutlinePolygon(object, handler);
      }
      return;
    case kOvalNode:
      if (!planar && (handler.IsAxisParallel() ||
                      std::fabs(std::fabs(handler.GetRotBoxWidth()) - std::fabs(handler.GetRotBoxHeight())) <= 1e-9)) {
        TDrawOval(object).Draw();
      } else {
        DrawOutlinePolygon(object, handler);
      }
      return;
    case kRoundRectNode: {
      double alongHeight = 0, alongWidth = 0;
      handler.GetCornerDiameters(&alongHeight, &alongWidth);
      const bool even = std::fabs(std::fabs(alongHeight) - std::fabs(alongWidth)) <= 1e-9;
      if (!planar && ((even && handler.IsAxisParallel()) || handler.IsAxisAligned())) {
        TDrawRBox(object).Draw();
      } else {
        DrawOutlinePolygon(object, handler);
      }
      return;
    }
    default: return;
  }
}
