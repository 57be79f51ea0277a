#include "drawing/objects/PolyOutput.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/engine/ViewCubes.h"
#include "drawing/objects/HatchDefinition.h"
#include "drawing/objects/LineDrawing.h"
#include "drawing/objects/PostScriptComments.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/objects/ShapeDrawers.h"
#include "foundation/memory/TextOutput.h"
#include "foundation/platform/CycleTimers.h"
#include "foundation/values/ScreenRects.h"
#include "drawing/shapes/FillStyle.h"
#include "model/attributes/AttributeServices.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/drawing/PolygonFilling.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/PolylineVertices.h"
#include "model/objects/TypedCreators.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr uint16_t kProfileCategory = 2;

int32_t Kind() { return gRedrawContext ? gRedrawContext->GetContextKind() : kOutputScreen; }
bool PostScriptKind() { return gRedrawContext && gRedrawContext->IsPostScriptOutput(); }

// The polyline's path in pad points, closed when the polyline is.
std::vector<Point16> ScreenPath(ObjectHandle polyline) {
  std::vector<Point16> out;
  std::vector<WorldPt> points = PolylinePathPoints(polyline);
  if (points.size() > 1 && IsPolylineClosed(polyline)) points.push_back(points.front());
  for (WorldPt p : points) {
    MapLinePointToView(polyline, p);
    Point16 q;
    WorldPtToViewPt(q, p);
    if (out.empty() || !(out.back() == q)) out.push_back(q);
  }
  return out;
}

// The polyline itself, then the polylines of its attached list (its holes).
template <typename Visit>
void ForPolylineAndHoles(ObjectHandle polyline, Visit visit) {
  visit(polyline, false);
  for (ObjectHandle hole = GetNodeAuxList(polyline); hole; hole = GetNodeNext(hole))
    if (GetNodeType(hole) == kPolylineNode) visit(hole, true);
}

// A copy of a hole whose winding equals the outline's is reversed; the
// caller disposes of the copy (null when the hole is used as it is).
ObjectHandle ReversedHoleCopy(ObjectHandle outline, ObjectHandle hole) {
  if (PolyWinding(hole) != PolyWinding(outline)) return nullptr;
  ObjectHandle copy = nullptr;
  const long size = GetNodeSize(hole);
  NewObjectNode(size, kPolylineNode, false, &copy);
  if (!copy) return nullptr;
  // The path needs the vertex count and records alone.
  if (size > kPolylineCountOffset)
    std::memcpy(*copy + kPolylineCountOffset, *hole + kPolylineCountOffset, size_t(size - kPolylineCountOffset));
  ReversePolylineVertices(copy);
  return copy;
}

// Writes one part of a path through `write`, reversed where a hole winds
// like its outline.
template <typename Write>
void WritePart(ObjectHandle outline, ObjectHandle part, bool isHole, Write write) {
  ObjectHandle copy = isHole ? ReversedHoleCopy(outline, part) : nullptr;
  write(copy ? copy : part);
  if (copy) DisposeObjectTree(copy);
}

void WriteOperator(const char* op) {
  WriteText(op);
  WriteLineEnd();
}

// The path operators of a polyline in pad coordinates.
void ExpressPostScriptPath(ObjectHandle polyline) {
  const std::vector<Point16> path = ScreenPath(polyline);
  char line[64];
  for (size_t i = 0; i < path.size(); ++i) {
    std::snprintf(line, sizeof line, "%d %d %s", path[i].h, path[i].v, i == 0 ? "moveto" : "lineto");
    WriteOperator(line);
  }
}

PolyHandle NewScreenPoly(const std::vector<Point16>& points) {
  if (points.size() < 2 || points.size() > size_t(kPolyMaxPoints)) return nullptr;
  return NewPolyFromPoints(points.data(), int(points.size()));
}

void PadPath(ObjectHandle polyline, TDrawPad* pad) {
  const std::vector<Point16> path = ScreenPath(polyline);
  for (size_t i = 0; i < path.size(); ++i) {
    if (i == 0) {
      pad->PathMoveTo(path[i].h, path[i].v);
    } else {
      pad->PathLineTo(path[i].h, path[i].v);
    }
  }
}

// The pen word of a vector frame: the style and the weight the frame pen
// carries.
uint16_t FramePenWord(int lineStyle) {
  TDrawPad* pad = DrawerPad();
  TPenRecord pen;
  if (pad) pad->GetPen(&pen);
  const int weight = pen.height < 0 ? 0 : (pen.height > 255 ? 255 : pen.height);
  return uint16_t(uint8_t(int8_t(lineStyle)) | weight << 8);
}

}  // namespace

TQDPolyReference MakePolylineReference(ObjectHandle polyline) {
  TQDPolyReference r;
  r.kind = TQDPolyReference::kPolylineObject;
  r.object = polyline;
  return r;
}

void FrameQDPolygon(const TQDPolyReference& poly) {
  if ((poly.kind == 1 || poly.kind == 3) && poly.poly) FrameQDPolyMaybeSplit(poly.poly);
  if ((poly.kind == 2 || poly.kind == 3) && poly.kvPoly) FrameTKVPolyMaybeSplit(*poly.kvPoly);
}

void FillQDPolygon(const TQDPolyReference& poly, KVPolyFill* filler) {
  TDrawPad* pad = DrawerPad();
  KVPolyFill plain(pad);
  KVPolyFill* f = filler ? filler : &plain;
  if (poly.kind == 1 && poly.poly) FillQDPolyWith(poly.poly, f);
  if (poly.kind == 2 && poly.kvPoly) FillTKVPolyWith(*poly.kvPoly, f);
}

void FramePolylineObject(ObjectHandle polyline) {
  ForPolylineAndHoles(polyline, [](ObjectHandle part, bool) {
    if (PolyHandle p = NewScreenPoly(ScreenPath(part))) {
      FrameQDPolyMaybeSplit(p);
      DisposeHandle(p);
    }
  });
}

void FillPolylineObject(ObjectHandle polyline) {
  if (PolyHandle p = NewScreenPoly(ScreenPath(polyline))) {
    KVPolyFill filler(DrawerPad());
    FillQDPolyWith(p, &filler);
    DisposeHandle(p);
  }
}

void TPSPathRender::Begin() { WriteOperator("gsave"); }
void TPSPathRender::FillOrFrame(bool frame) { WriteOperator(frame ? "stroke" : "fill"); }
void TPSPathRender::End() { WriteOperator("grestore"); }

void WritePolylinePath(ObjectHandle polyline, bool /*frame*/) {
  TCycleTimer timer(kProfileCategory, "WritePolylinePath");
  if (!PostScriptKind() || !OpenPSOutputFile()) return;
  ExpressPostScriptPath(polyline);
  ClosePSOutputFile(true);
}

void BreakDownPSPolyline(ObjectHandle polyline, bool frame, TPSPathRender& render) {
  TCycleTimer timer(kProfileCategory, "BreakDownPSPolyline");
  if (Kind() == kOutputEPSComments) {
    BreakDownEPSPolyline(polyline, frame, render);
    return;
  }
  if (!NodeOf(polyline)) return;
  render.Begin();
  WriteOperator("newpath");
  ForPolylineAndHoles(polyline, [&](ObjectHandle part, bool isHole) {
    WritePart(polyline, part, isHole, [frame](ObjectHandle p) { WritePolylinePath(p, frame); });
  });
  if (!frame) WriteOperator("closepath");
  render.FillOrFrame(frame);
  render.End();
}

void BreakDownEPSPolyline(ObjectHandle polyline, bool frame, TPSPathRender& render) {
  TCycleTimer timer(kProfileCategory, "BreakDownEPSPolyline");
  if (!NodeOf(polyline)) return;
  const bool holes = HasAttachedPolyline(polyline);
  if (holes && !frame) return;
  ForPolylineAndHoles(polyline, [&](ObjectHandle part, bool isHole) {
    WritePart(polyline, part, isHole, [&](ObjectHandle p) {
      render.Begin();
      WriteOperator("newpath");
      WritePolylinePath(p, frame);
      WriteOperator("closepath");
      render.FillOrFrame(frame);
      render.End();
    });
  });
}

void BreakDownPSPolyline(ObjectHandle polyline, bool /*frame*/) {
  TDrawPad* pad = DrawerPad();
  if (!pad || !NodeOf(polyline)) return;
  ForPolylineAndHoles(polyline, [&](ObjectHandle part, bool isHole) {
    WritePart(polyline, part, isHole, [pad](ObjectHandle p) { PadPath(p, pad); });
  });
}

void ReversePolylineVertices(ObjectHandle polyline) {
  const int n = GetPolylineVertexCount(polyline);
  if (n < 2) return;
  auto at = [](int i) { return kPolylineVerticesOffset + long(i) * kPolylineVertexSize; };
  std::vector<uint8_t> records(size_t(n) * kPolylineVertexSize);
  std::memcpy(records.data(), *polyline + kPolylineVerticesOffset, records.size());
  for (int i = 0; i < n; ++i)
    std::memcpy(*polyline + at(i), records.data() + size_t(n - 1 - i) * kPolylineVertexSize, kPolylineVertexSize);
  // Each corner's flag and kind move to the corner before it, so that the
  // edge that left a corner now leaves the corner it runs to.
  std::vector<int> corners;
  for (int i = 0; i < n; ++i) {
    uint8_t kind = 0;
    ReadNodeField(polyline, at(i) + 17, &kind);
    if (kind == kCornerVertex) corners.push_back(i);
  }
  if (corners.empty()) return;
  uint8_t firstFlag = 0;
  ReadNodeField(polyline, at(corners.front()) + 16, &firstFlag);
  for (size_t k = 0; k + 1 < corners.size(); ++k) {
    uint8_t bytes[2];
    ReadNodeField(polyline, at(corners[k + 1]) + 16, &bytes);
    WriteNodeField(polyline, at(corners[k]) + 16, bytes);
  }
  uint8_t lastFlag = 0;
  ReadNodeField(polyline, at(corners.back()) + 16, &lastFlag);
  lastFlag = uint8_t((lastFlag & ~kPolylineVertexFlag) | (firstFlag & kPolylineVertexFlag));
  WriteNodeField(polyline, at(corners.back()) + 16, lastFlag);
}

int PolyWinding(ObjectHandle object) {
  std::vector<WorldPt> points;
  const int type = GetNodeType(object);
  if (type == kPolylineNode) {
    points = PolylinePathPoints(object);
  } else if (type == kPolyNode || type == kFreehandNode) {
    const int n = GetObjectVertexCount(object);
    for (int i = 0; i < n; ++i) points.push_back(GetVertexPoint(object, i));
  }
  double area = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const WorldPt& a = points[i];
    const WorldPt& b = points[(i + 1) % points.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area > 0 ? 1 : (area < 0 ? -1 : 0);
}

bool OrientPolyline(ObjectHandle object, int direction) {
  const int type = GetNodeType(object);
  if (type != kPolyNode && type != kFreehandNode && type != kPolylineNode) return false;
  const int winding = PolyWinding(object);
  if (winding == 0 || winding == direction) return true;
  if (type == kPolylineNode) {
    ReversePolylineVertices(object);
    return true;
  }
  const int n = GetObjectVertexCount(object);
  for (int i = 0, j = n - 1; i < j; ++i, --j) {
    WorldPt a, b;
    const long ai = kPolygonVerticesOffset + long(i) * kPolygonVertexSize;
    const long bj = kPolygonVerticesOffset + long(j) * kPolygonVertexSize;
    if (!ReadNodeField(object, ai, &a) || !ReadNodeField(object, bj, &b)) break;
    WriteNodeField(object, ai, b);
    WriteNodeField(object, bj, a);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Frames and fills by output kind.

void TRedrawContext::DrawQDPolyVectorFrame(const TQDPolyReference& poly, int lineStyle, uint32_t option) {
  TCycleTimer timer(kProfileCategory, "TRedrawContext::DrawQDPolyVectorFrame");
  SendGroupComment(true);
  const bool dashed = lineStyle < 0 || OwnDashesOn();
  const uint16_t pen = FramePenWord(lineStyle);
  if ((poly.kind == 1 || poly.kind == 3) && poly.poly) {
    if (dashed) {
      FrameDashedQDPoly(poly.poly, pen, option);
    } else {
      FrameQDPolyMaybeSplit(poly.poly);
    }
  }
  if ((poly.kind == 2 || poly.kind == 3) && poly.kvPoly) {
    if (dashed) {
      FrameDashedTKVPoly(*poly.kvPoly, pen, option);
    } else {
      FrameTKVPolyMaybeSplit(*poly.kvPoly);
    }
  }
  SendGroupComment(false);
}

void TRedrawContext::DrawQDPolyBitMapFrame(const TQDPolyReference& poly) {
  TCycleTimer timer(kProfileCategory, "TRedrawContext::DrawQDPolyBitMapFrame");
  if (poly.kind != TQDPolyReference::kPolylineObject) {
    if (!IsPostScriptOutput() || poly.kind != TQDPolyReference::kRegionLike) FrameQDPolygon(poly);
    return;
  }
  if (IsPostScriptOutput()) {
    TPSPathRender stroke;
    BreakDownPSPolyline(poly.object, true, stroke);
    return;
  }
  TDrawPad* pad = DrawerPad();
  if (pad && pad->SupportsFeature(kPadFeaturePaths) && pad->BeginPath(kPathFrame)) {
    BreakDownPSPolyline(poly.object, true);
    pad->EndPath();
  } else {
    FramePolylineObject(poly.object);
  }
}

void TRedrawContext::DrawQDPolyBitMapFill(const TQDPolyReference& poly, KVPolyFill* filler) {
  TCycleTimer timer(kProfileCategory, "TRedrawContext::DrawQDPolyBitMapFill");
  if (poly.kind != TQDPolyReference::kPolylineObject) {
    FillQDPolygon(poly, filler);
    return;
  }
  if (IsPostScriptOutput()) {
    TPSPathRender fill;
    BreakDownPSPolyline(poly.object, false, fill);
    return;
  }
  TDrawPad* pad = DrawerPad();
  if (pad && pad->SupportsFeature(kPadFeaturePaths) && pad->BeginPath(kPathFill)) {
    BreakDownPSPolyline(poly.object, false);
    pad->EndPath();
  } else {
    FillPolylineObject(poly.object);
  }
}

// ---------------------------------------------------------------------------
// Questions.

bool ContextCanFillPolylineWithHolesImp() {
  TCycleTimer timer(kProfileCategory, "ContextCanFillPolylineWithHolesImp");
  return Kind() == kOutputPostScriptPrinting || Kind() == kOutputPostScriptComments;
}

bool DrawPadCanHandleArcs() {
  TCycleTimer timer(kProfileCategory, "DrawPadCanHandleArcs");
  return !PostScriptKind();
}

bool DrawPadCanHandleRoundedRectangles() {
  TCycleTimer timer(kProfileCategory, "DrawPadCanHandleRoundedRectangles");
  return !PostScriptKind();
}

bool NeedsArrowSmoothing() {
  TCycleTimer timer(kProfileCategory, "NeedsArrowSmoothing");
  const int32_t k = Kind();
  return (k == kOutputPrinting || k == kOutputPostScriptComments || k == kOutputPageTiles) &&
         !IsPostScriptOutputPad(DrawerPad());
}

void GetEmbeddedEPSProcessingInfo(bool* postScriptKind, bool* postScriptWriter, bool* postScriptPad, bool* notEPS) {
  TCycleTimer timer(kProfileCategory, "GetEmbeddedEPSProcessingInfo");
  const int32_t k = Kind();
  if (postScriptKind) *postScriptKind = PostScriptKind();
  if (postScriptWriter) *postScriptWriter = k == 9 || k == 10 || k == 13 || k == 14 || k == 15;
  if (postScriptPad)
    *postScriptPad = (k == 8 || k == 9 || k == 10 || k == 12) && IsPostScriptOutputPad(DrawerPad());
  if (notEPS) *notEPS = k != kOutputEPSComments;
}

bool DrawRotatedPolylineWithDuplicate(ObjectHandle polyline) {
  TCycleTimer timer(kProfileCategory, "DrawRotatedPolylineWithDuplicate");
  if (HasAttachedPolyline(polyline)) return true;
  const int n = GetPolylineVertexCount(polyline);
  int lastCorner = -1;
  for (int i = n - 1; i >= 0 && lastCorner < 0; --i) {
    PolylineVertex v;
    if (GetPolylineVertex(polyline, i, &v) && v.kind == kCornerVertex) lastCorner = i;
  }
  for (int i = 0; i < lastCorner; ++i) {
    PolylineVertex v;
    if (GetPolylineVertex(polyline, i, &v) && v.kind == kCornerVertex && !(v.flags & kPolylineVertexFlag))
      return true;
  }
  return false;
}

bool DrawingRotatedObjWithVectorFill(ObjectHandle object) {
  TCycleTimer timer(kProfileCategory, "DrawingRotatedObjWithVectorFill");
  if (PostScriptKind()) return true;
  return NodeOf(object) && NodeTypeHasFlag(GetNodeType(object), kTypeHasFill) && GetEffectiveFillPattern(object) < 0;
}

bool DrawingRotatedObjWithDuplicate(ObjectHandle object) {
  TCycleTimer timer(kProfileCategory, "DrawingRotatedObjWithDuplicate");
  if (GetNodeType(object) == kArcNode) {
    ArcGeometry arc;
    const uint16_t flags = GetArcObjectDefinition(object, &arc) ? arc.fFlags : 0;
    if (!(flags & kArcValid) || !(flags & kArcFullCircle)) return true;
  }
  if (DrawingRotatedObjWithVectorFill(object)) return true;
  return GetNodeType(object) == kPolylineNode && DrawRotatedPolylineWithDuplicate(object);
}

bool IsSimpleFill(int32_t fill, bool checkHatch, ObjectHandle /*object*/) {
  TCycleTimer timer(kProfileCategory, "IsSimpleFill");
  const int kind = GetFillStyleKind(fill);
  if (kind == kFillKindNone || kind == kFillKindSolid || kind == kFillKindPattern) return true;
  if (kind != kFillKindHatch) return false;
  // No fill space reports a special case yet; a checked hatch must follow
  // the vector-fill transform and neither the layer scale nor the wall.
  if (!checkHatch) return true;
  THatchDefinition hatch;
  if (fill >= 0 || !ReadHatchDefinition(ResolveRefNumber(-fill), &hatch)) return false;
  return (hatch.flags & kHatchFollowsTransform) && !(hatch.flags & (kHatchFollowsWall | kHatchScaledByLayer));
}
