#include "model/bounds/ScreenBounds.h"

#include "drawing/curves/ObjectViewBounds.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/RenderState.h"
#include "drawing/engine/ViewCubes.h"
#include "drawing/engine/ViewMetrics.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "foundation/values/ScreenRects.h"
#include "foundation/values/WorldToScreen.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/bounds/BoundsGeometry.h"
#include "model/bounds/BoundsServices.h"
#include "model/filing/DrawingRecord.h"
#include "model/handlers/GeometryConsumersMeasuring.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/MarkerRecords.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/TypedCreators.h"
#include "model/objects/Walkers.h"
#include "model/support/ObjectRoutines.h"
#include "model/walkers/ObjectWalkers.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Lists from a damaged file may be long or cyclic; walks stop after this
// many nodes, and recursion into containers after this depth.
constexpr long kMaxListSteps = 1000000;
constexpr int kMaxDepth = 64;

// Grows an area by dh horizontally and dv vertically on each side. The
// all-zero rectangle stands for no area and stays as it is: growing it
// would invent an area round the screen origin.
void Grow(Rect16& r, int dh, int dv) {
  if (IsZeroRect16(r)) return;
  InsetRect16(r, -dh, -dv);
}
void Grow(Rect16& r, int d) { Grow(r, d, d); }

int16_t WeightPixels(int index) { return LineWeightPixelTable[std::clamp(index, 0, kLineWeightPixelTableSize - 1)]; }
int ContainerWeight() { return WeightPixels(255) + 1; }
int ObjectWeight(ObjectHandle object) { return WeightPixels(GetEffectiveLineWeight(object)) + 1; }

bool LociAcrossWindow() {
  auto f = ScreenBoundsHooks().lociAcrossWindow;
  return f && f();
}

bool ShowConstraints() {
  auto f = ScreenBoundsHooks().showConstraints;
  return f && f();
}

int16_t CurrentProjection() { return gCurrentViewSettings.fProjection; }

// The world length the current mapping gives a number of pixels.
double WorldLengthOfPixels(double pixels) {
  const double zoom = gCurrentLayerViewRecord.fValues[0];
  return zoom > 0 && std::isfinite(zoom) ? pixels / zoom : 0.0;
}

double GetTextFrameMargin() {
  if (auto f = ScreenBoundsHooks().getTextFrameMargin) return f();
  return 2 * WorldLengthOfPixels(3);
}

// A point of the object's plane in the view plane.
void MapPoint(ObjectHandle object, WorldPt& p) {
  const NodeRecord* n = NodeOf(object);
  if (n && n->fPlanarRef != 0) PlanarPointToScreenPoint(n->fPlanarRef, p);
  else PlanRotationTransformPoint(p);
}

ObjectHandle FindAux(ObjectHandle object, int type) {
  ObjectHandle found = nullptr;
  FindObjectOfTypeInList(GetNodeAuxList(object), &found, type);
  return found;
}

// The definition of a symbol, the plug-in object itself; null otherwise.
ObjectHandle ResolveInstanceDefinition(ObjectHandle object) {
  switch (GetNodeType(object)) {
    case kSymbolNode: {
      const int32_t ref = GetSymbolDefinitionRef(object);
      auto lookUp = ObjectModelHooks().refNumberToHandle;
      ObjectHandle def = ref && lookUp ? lookUp(ref) : nullptr;
      return GetNodeType(def) == kSymbolDefNode ? def : nullptr;
    }
    case kPluginObjectNode:
      return object;
    default:
      return nullptr;
  }
}

bool IsPathOrProfileGroup(ObjectHandle group) {
  auto f = ObjectModelHooks().isPathOrProfileGroup;
  return f && f(group);
}

// The wall's inserts through the wall code; without it the wall's members
// that are symbols or plug-in objects.
void ForEachWallInsert(ObjectHandle wall, BoundsObjectProc proc, void* data) {
  if (auto f = BoundsHooks().forEachWallInsert) {
    f(wall, proc, data);
    return;
  }
  long steps = 0;
  for (ObjectHandle h = GetNodeFirstChild(wall); h && steps < kMaxListSteps; h = GetNodeNext(h), ++steps) {
    const int type = GetNodeType(h);
    if (type == kEndNode) break;
    if (type == kSymbolNode || type == kPluginObjectNode) proc(h, data);
  }
}

// The handler's 3D bounds projected into the view.
WorldRect ProjectedHandlerBounds(TGraphicObjectHandler& handler) {
  WorldCube cube;
  handler.Get3DBounds(cube);
  return ProjectWorldCubeToViewRect(cube);
}

struct HandlerDeleter {
  void operator()(TGraphicObjectHandler* h) const { delete h; }
};
using HandlerPtr = std::unique_ptr<TGraphicObjectHandler, HandlerDeleter>;

// Meshes, CSG solids, solid primitives and NURBS surfaces: their projected
// 3D bounds.
void Compute3DKindScreenBounds(ObjectHandle object, Rect16& bounds, Rect16& drawn) {
  HandlerPtr handler(CreateGraphicObjectHandler(object));
  if (!handler) return;
  ProjectedWorldRectToScreenRect(bounds, ProjectedHandlerBounds(*handler));
  if (bounds.IsEmpty()) ComputeDefaultScreenBounds(object, bounds, drawn);
  else drawn = bounds;
  Grow(drawn, 2);
}

bool ComputePluginScreenBounds(ObjectHandle object, Rect16& bounds, Rect16& drawn) {
  const int w = ObjectWeight(object);
  if (ObjectHandle surface = FindAux(object, kCompositeSurfaceNode)) {
    HandlerPtr handler(CreateGraphicObjectHandler(surface));
    if (!handler) return true;
    const WorldRect view = ProjectedHandlerBounds(*handler);
    if (!view.IsEmpty()) {
      ProjectedWorldRectToScreenRect(bounds, view);
      if (bounds.IsEmpty()) {
        ComputeDefaultScreenBounds(object, bounds, drawn);
      } else {
        drawn = bounds;
        Grow(drawn, w >> 1);
      }
      return true;
    }
    return ComputeDefaultScreenBounds(object, bounds, drawn);
  }
  if (!ComputeDefaultScreenBounds(object, bounds, drawn)) return false;
  if (ListHasObjectWithMarkers(GetNodeFirstChild(object))) Grow(drawn, InchesToPixels(1.0));
  return true;
}

bool ComputeNurbsCurveScreenBounds(ObjectHandle object, Rect16& bounds, Rect16& drawn) {
  const int w = ObjectWeight(object);
  WorldRect view;
  if (TGraphic3DObjectHandler* handler = CreateGraphic3DObjectHandler(object)) {
    TWorldCubeGenerator generator;
    int16_t status = 0;
    handler->Get3DPoints(status, generator);
    delete handler;
    view = ProjectWorldCubeToViewRect(generator.Cube());
  }
  if (!view.IsEmpty()) ProjectedWorldRectToScreenRect(bounds, view);
  if (view.IsEmpty() || bounds.IsEmpty()) return ComputeDefaultScreenBounds(object, bounds, drawn);
  drawn = bounds;
  Grow(drawn, w >> 1);
  return true;
}

// A 3D locus without the insertion tools: the square round its projected
// point.
bool Locus3DScreenBounds(ObjectHandle locus, Rect16& bounds) {
  if (auto f = ScreenBoundsHooks().get3DLocusScreenBounds) return f(locus, &bounds);
  WorldPt3 p;
  WorldPt q;
  if (!ReadNodeField(locus, kLocus3DPointOffset, &p) || !ProjectPoint3DToView(p, q) || !WorldPtInScreenRange(q))
    return false;
  Point16 v;
  WorldPtToViewPt(v, q);
  bounds = Rect16{v.v, v.h, v.v, v.h};
  InsetRect16(bounds, -4, -4);
  return true;
}

bool GroupHoldsLocus(ObjectHandle group) {
  ObjectHandle first = GetNodeFirstChild(group);
  if (!first) return false;
  return ForEachObjectInLayers([](ObjectHandle node, void*) { return GetNodeType(node) == kLocusNode; }, first, 0,
                               true, nullptr, true, false);
}

bool ListHasObjectWithMarkersAt(ObjectHandle first, int depth);

bool ObjectHasShownStoredMarker(ObjectHandle object) {
  if (!HasMarkerRecord(object)) return false;
  TMarkerRecord b, e;
  return (GetBeginningMarkerRecord(object, b) && b.shown == 1) || (GetEndMarkerRecord(object, e) && e.shown == 1);
}

bool ListHasObjectWithMarkersAt(ObjectHandle first, int depth) {
  if (depth > kMaxDepth) return false;
  long steps = 0;
  for (ObjectHandle h = first; h && steps < kMaxListSteps; h = GetNodeNext(h), ++steps) {
    const int type = GetNodeType(h);
    switch (type) {
      case kGroupNode:
        if (!IsPathOrProfileGroup(h) && ListHasObjectWithMarkersAt(GetNodeFirstChild(h), depth + 1)) return true;
        break;
      case kSymbolNode:
        if (ObjectHandle def = ResolveInstanceDefinition(h))
          if (ListHasObjectWithMarkersAt(GetNodeFirstChild(def), depth + 1)) return true;
        break;
      case kPluginObjectNode:
        if (!FindAux(h, kCompositeSurfaceNode) && ListHasObjectWithMarkersAt(GetNodeFirstChild(h), depth + 1))
          return true;
        break;
      case kLineNode:
      case kPolyNode:
      case kArcNode:
      case kPolylineNode:
        if (NodeTypeHasFlag(type, kTypeHasPlanGraphics) && ObjectHasShownStoredMarker(h)) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

void AddConstraintMarginAt(ObjectHandle object, Rect16& drawn, int depth);

bool IsConstrainable(ObjectHandle object) {
  const NodeRecord* n = NodeOf(object);
  return n && n->fRefNumber != 0 && NodeTypeHasFlag(n->fType, kTypeConstrainable);
}

void AddConstraintMarginAt(ObjectHandle object, Rect16& drawn, int depth) {
  if (depth > kMaxDepth) return;
  int16_t m = 0;
  const int type = GetNodeType(object);
  if (type == kGroupNode) {
    long steps = 0;
    for (ObjectHandle h = GetNodeFirstChild(object); h && steps < kMaxListSteps; h = GetNodeNext(h), ++steps)
      if (IsConstrainable(h)) AddConstraintMarginAt(h, drawn, depth + 1);
  } else if (type == kWallNode || type == kRoundWallNode) {
    struct Data {
      Rect16* drawn;
      int depth;
    } data{&drawn, depth};
    ForEachWallInsert(
        object,
        [](ObjectHandle insert, void* p) {
          auto* d = static_cast<Data*>(p);
          if (NodeTypeHasFlag(GetNodeType(insert), kTypeConstrainable))
            AddConstraintMarginAt(insert, *d->drawn, d->depth + 1);
        },
        &data);
  }
  const TScreenBoundsHooks& hooks = ScreenBoundsHooks();
  long steps = 0;
  for (ObjectHandle c = GetNodeAuxList(object); c && steps < kMaxListSteps; c = GetNodeNext(c), ++steps) {
    if (GetNodeType(c) != kConstraintRecordNode) continue;
    const int kind = hooks.getConstraintKind ? hooks.getConstraintKind(c) : 0;
    if (kind >= 8 && kind <= 13 && hooks.growForConstraint) hooks.growForConstraint(c, kind, &drawn, &m);
    else m = std::max<int16_t>(m, 8);
  }
  Grow(drawn, m);
}

}  // namespace

TScreenBoundsHooks& ScreenBoundsHooks() {
  static TScreenBoundsHooks hooks;
  return hooks;
}

Rect16 GetCurrentWindowRect() {
  if (!HasCurrentDrawingWindow()) return Rect16{};
  const int16_t* r = gCurrentDrawing->fScreenRect;
  return Rect16{r[0], r[1], r[2], r[3]};
}

int16_t MarkerScreenMargin(ObjectHandle object) {
  if (!HasMarkerRecord(object)) return 0;
  double scale = 1.0;
  if (ObjectHandle viewport = GetViewportBeingDrawn())
    if (auto f = ScreenBoundsHooks().getViewportPageScale) scale = f(viewport, object);
  auto margin = [scale](const TMarkerRecord& m) -> int {
    if (m.shown != 1) return 0;
    const int first = InchesToPixels(m.markerSize / 16384.0 * scale) / 2;
    const int second = InchesToPixels(m.secondSize / 16384.0 * scale) / 2;
    return std::max(first, second);
  };
  TMarkerRecord begin, end;
  GetEffectiveBeginningMarker(object, begin);
  GetEffectiveEndMarker(object, end);
  return int16_t(std::clamp(std::max(margin(begin), margin(end)), 0, 32767));
}

bool ComputeDefaultScreenBounds(ObjectHandle object, Rect16& bounds, Rect16& drawn) {
  const WorldRect stored = StoredBounds(object);
  const bool ok = WorldRectToScreenRectChecked(stored, bounds);
  if (ok) {
    drawn = bounds;
  } else {
    drawn = Rect16{};
    if (!stored.IsEmpty()) WorldRectToScreenRectClipped(stored, drawn);
  }
  if (IsZeroRect16(drawn)) return ok;
  int w = 0;
  switch (GetNodeType(object)) {
    case kTextNode: {
      const int h = WorldToClampedShort(GetTextFrameMargin() / 2);
      Grow(drawn, h + 1, h + 2);
      w = h;
      break;
    }
    case kGroupNode:
    case kSymbolNode:
    case kExtrudeNode:
    case kSweepNode:
    case kMultiExtrudeNode:
    case kMeshNode:
    case kWallNode:
    case kSlabNode:
    case kRoundWallNode:
    case kViewportNode:
      w = ContainerWeight();
      break;
    case kBitmapNode:
      return ok;
    case kDimensionNode: {
      const double x = (gCurrentDrawing ? gCurrentDrawing->fFontScale : 1.0) * 12;
      w = ContainerWeight();
      if (std::isfinite(x) && x >= -32767 && x <= 32767) {
        const double r = x > 0 ? std::trunc(x + 0.5000000001) : x < 0 ? std::trunc(x - 0.5000000001) : 0;
        w = std::max(w, int(r) + 1);
      }
      break;
    }
    default:
      w = ObjectWeight(object);
      break;
  }
  if (w >= 1) Grow(drawn, w >> 1);
  return ok;
}

bool ComputeLineScreenBounds(ObjectHandle line, Rect16& bounds, Rect16& drawn) {
  WorldPt a, b;
  if (!ReadNodeField(line, kLineStartOffset, &a) || !ReadNodeField(line, kLineEndOffset, &b)) return false;
  MapPoint(line, a);
  MapPoint(line, b);
  Point16 pa, pb;
  if (!WorldPointsToScreenPoints(a, b, pa, pb)) return false;
  bounds = Rect16{std::min(pa.v, pb.v), std::min(pa.h, pb.h), std::max(pa.v, pb.v), std::max(pa.h, pb.h)};
  drawn = bounds;
  const int16_t markers = MarkerScreenMargin(line);
  InsetRect16(drawn, -markers, -markers);
  const int width = WeightPixels(GetEffectiveLineWeight(line));
  InsetRect16(drawn, -width, -width);
  if ((a.x == b.x || a.y == b.y) && width < 2) InsetRect16(drawn, -2, -2);
  return true;
}

bool ComputeLocusScreenBounds(ObjectHandle locus, Rect16& bounds, Rect16& drawn) {
  if (LociAcrossWindow()) {
    bounds = drawn = GetCurrentWindowRect();
    Grow(drawn, 4);
    return true;
  }
  WorldPt p;
  if (!ReadNodeField(locus, kLocusPointOffset, &p)) return false;
  MapPoint(locus, p);
  if (!WorldPtInScreenRange(p)) return false;
  Point16 v;
  WorldPtToViewPt(v, p);
  bounds = Rect16{v.v, v.h, v.v, v.h};
  InsetRect16(bounds, -4, -4);
  drawn = bounds;
  InsetRect16(drawn, -4, -4);
  return true;
}

bool ComputeArcScreenBounds(ObjectHandle arc, Rect16& bounds, Rect16& drawn) {
  if (ClassifyWorldRectForScreen(StoredBounds(arc)) == 0) return false;
  WorldRect view;
  if (!GetArcViewBounds(arc, view) || !WorldRectToScreenRectClipped(view, bounds)) return false;
  drawn = bounds;
  Grow(drawn, WeightPixels(GetEffectiveLineWeight(arc)) / 2 + 3);
  return true;
}

bool ComputeObjectScreenBounds(ObjectHandle object, Rect16& bounds, Rect16& drawn, int16_t margin) {
  if (object) {
    const int type = GetNodeType(object);
    switch (type) {
      case kLineNode:
        if (!ComputeLineScreenBounds(object, bounds, drawn)) return false;
        break;
      case kLocus3DNode:
        if (!Locus3DScreenBounds(object, bounds)) return false;
        drawn = bounds;
        Grow(drawn, 4);
        break;
      case kLocusNode:
        if (!ComputeLocusScreenBounds(object, bounds, drawn)) return false;
        break;
      default:
        if (type < 0 || !NodeTypeHasFlag(type, kTypeHas2DBounds)) return false;
        switch (type) {
          case kArcNode:
            if (!ComputeArcScreenBounds(object, bounds, drawn)) return false;
            break;
          case kGroupNode:
            if (!ComputeDefaultScreenBounds(object, bounds, drawn)) return false;
            if (LociAcrossWindow() && GroupHoldsLocus(object)) drawn = GetCurrentWindowRect();
            else Grow(drawn, InchesToPixels(1.0));
            break;
          case kSymbolNode:
            if (!ComputeDefaultScreenBounds(object, bounds, drawn)) return false;
            if (ObjectHandle def = ResolveInstanceDefinition(object))
              if (ListHasObjectWithMarkers(GetNodeFirstChild(def))) Grow(drawn, InchesToPixels(1.0));
            break;
          case kMeshNode:
          case kSolidCSGNode:
          case kSolidNode:
          case kNurbsSurfaceNode:
            Compute3DKindScreenBounds(object, bounds, drawn);
            break;
          case kWallNode:
          case kRoundWallNode:
            if (ComputeDefaultScreenBounds(object, bounds, drawn) && CurrentProjection() == kProjectionTopPlan &&
                WallHasInsertNeedingMargin(object))
              Grow(drawn, InchesToPixels(1.0));
            break;
          case kPluginObjectNode:
            if (!ComputePluginScreenBounds(object, bounds, drawn)) return false;
            break;
          case kNurbsCurveNode:
            if (!ComputeNurbsCurveScreenBounds(object, bounds, drawn)) return false;
            break;
          default:
            if (!ComputeDefaultScreenBounds(object, bounds, drawn)) return false;
            break;
        }
        break;
    }
    // Line-end markers.
    Grow(drawn, MarkerScreenMargin(object));
    // One pixel all round; areas under 8 pixels high or wide grow by 8.
    Grow(drawn, 1);
    if (!IsZeroRect16(drawn)) {
      if (drawn.bottom - drawn.top < 8) Grow(drawn, 0, 8);
      if (drawn.right - drawn.left < 8) Grow(drawn, 8, 0);
    }
    if (ShowConstraints() && (type == kGroupNode || IsConstrainable(object))) AddConstraintMargin(object, drawn);
  }
  if (drawn.IsEmpty()) return true;
  int h = margin >= 1 ? margin : 0;
  int v = h;
  if (NodeStateHas(object, kNodeSelected)) {
    Point16 handle;
    GetSelectionHandleSize(handle);
    h = std::max<int>(h, handle.h);
    v = std::max<int>(v, handle.v);
  }
  Grow(drawn, h, v);
  return true;
}

bool GetObjectScreenBounds(ObjectHandle object, Rect16& bounds, Rect16& drawn) {
  return ComputeObjectScreenBounds(object, bounds, drawn, -1);
}

void AddConstraintMargin(ObjectHandle object, Rect16& drawn) { AddConstraintMarginAt(object, drawn, 0); }

bool ListHasObjectWithMarkers(ObjectHandle first) { return ListHasObjectWithMarkersAt(first, 0); }

bool WallHasInsertNeedingMargin(ObjectHandle wall) {
  bool found = false;
  ForEachWallInsert(
      wall,
      [](ObjectHandle insert, void* p) {
        bool& f = *static_cast<bool*>(p);
        if (!f && ObjectHas2DPart(insert, false)) f = true;
      },
      &found);
  return found;
}

void AddScreenRects(ScreenBoundsAccumulator& acc, const Rect16& drawn, const Rect16& bounds) {
  if (!IsZeroRect16(bounds)) {
    if (acc.boundsEmpty) acc.bounds = bounds;
    else UnionRect16(acc.bounds, bounds, acc.bounds);
    acc.boundsEmpty = 0;
  }
  if (!IsZeroRect16(drawn)) {
    if (acc.drawnEmpty) acc.drawn = drawn;
    else UnionRect16(acc.drawn, drawn, acc.drawn);
    acc.drawnEmpty = 0;
  }
}

void AddLayerCropArea(ObjectHandle layer, ScreenBoundsAccumulator& acc) {
  ViewSettingsRecord view;
  if (!GetLayerViewSettings(&view, layer) || view.fProjection != kProjectionPerspective) return;
  Rect16 r;
  if (!WorldRectToScreenRectClipped(view.ViewRect(), r)) return;
  AddScreenRects(acc, r, r);
}

void AddScreenBoundsOfObject(ObjectHandle object, ScreenBoundsAccumulator& acc) {
  if (acc.skipLights && GetNodeType(object) == kLightNode) return;
  Rect16 bounds{}, drawn{};
  ComputeObjectScreenBounds(object, bounds, drawn, -1);
  AddScreenRects(acc, drawn, bounds);
}

bool CollectScreenBounds(ObjectHandle list, uint16_t mask, uint16_t walkOptions, Rect16& bounds, Rect16& drawn,
                         bool skipLights) {
  ScreenBoundsAccumulator acc;
  acc.skipLights = skipLights ? 1 : 0;
  ForEachObject([](ObjectHandle node, void* p) { AddScreenBoundsOfObject(node, *static_cast<ScreenBoundsAccumulator*>(p)); },
                list, mask, walkOptions, &acc);
  if (!(mask & kNodeSelected) && gCurrentDrawing) {
    if (IsLayerInUnifiedView(nullptr)) {
      AddLayerCropArea(GetActiveLayer(), acc);
    } else {
      ForEachLayer([](ObjectHandle layer, void* p) { AddLayerCropArea(layer, *static_cast<ScreenBoundsAccumulator*>(p)); },
                   &acc);
    }
  }
  bounds = acc.boundsEmpty ? Rect16{} : acc.bounds;
  drawn = acc.drawnEmpty ? Rect16{} : acc.drawn;
  return !acc.boundsEmpty;
}

bool GetScreenBoundsOfObjects(ObjectHandle list, Rect16& bounds, Rect16& drawn, uint8_t flag) {
  const bool found = CollectScreenBounds(list, kNodeSelected | kNodeVisible, flag == 0 ? 1 : 0, bounds, drawn, false);
  Grow(drawn, 4);
  return found;
}
