#include "model/bounds/BoundsCalculator.h"

#include "drawing/curves/ObjectViewBounds.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/ViewCubes.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "exchange/older/OlderVersionExport.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/bounds/Bounds3DSeam.h"
#include "model/bounds/BoundsGeometry.h"
#include "model/bounds/BoundsMembers.h"
#include "model/bounds/ContainerBounds.h"
#include "model/bounds/WorldBounds.h"
#include "foundation/values/WorldToScreen.h"
#include "model/filing/DrawingRecord.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/LayerVisibility.h"
#include "model/objects/TypedCreators.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/Walkers.h"
#include "model/walkers/ObjectWalkers.h"

#include <algorithm>
#include <memory>
#include <vector>

bool gBoundingWallPolyline = false;

namespace {

constexpr long kMaxListSteps = 50'000'000;
constexpr int kMaxClimb = 4096;
// Wall polylines are stored in the polyline record under a type of their own.
constexpr int8_t kWallPolylineNode = 116;

WorldRect gDrawingExtent;

// How deep the calculator may call itself through members and definitions.
constexpr int kMaxBoundsNesting = kMaxWalkContainerDepth;
int gBoundsNesting = 0;

struct HandlerDeleter {
  void operator()(TGraphicObjectHandler* h) const { delete h; }
};
using HandlerPtr = std::unique_ptr<TGraphicObjectHandler, HandlerDeleter>;

bool CubeFromWorldCube(ObjectHandle h, bool& cubeValid, WorldCube& cube) {
  WorldCube c;
  if (ObjectWorldCube(h, c)) {
    cube = c;
    cubeValid = true;
  }
  return true;
}

// Gives a node another type byte for a scope and puts the stored byte back
// however the scope ends (early answers and exceptions included), so that a
// node is never left under a borrowed type.
class TTemporaryNodeType {
 public:
  TTemporaryNodeType(ObjectHandle h, int8_t type) : fNode(h) {
    if (NodeRecord* n = NodeOf(h)) {
      fSaved = n->fType;
      fActive = true;
      n->fType = type;
    }
  }
  ~TTemporaryNodeType() {
    if (NodeRecord* n = fActive ? NodeOf(fNode) : nullptr) n->fType = fSaved;
  }
  TTemporaryNodeType(const TTemporaryNodeType&) = delete;
  TTemporaryNodeType& operator=(const TTemporaryNodeType&) = delete;

 private:
  ObjectHandle fNode;
  int8_t fSaved = 0;
  bool fActive = false;
};

class TFlagSaver {
 public:
  TFlagSaver(bool& flag, bool value) : fFlag(flag), fSaved(flag) { flag = value; }
  ~TFlagSaver() { fFlag = fSaved; }
  TFlagSaver(const TFlagSaver&) = delete;
  TFlagSaver& operator=(const TFlagSaver&) = delete;

 private:
  bool& fFlag;
  bool fSaved;
};

bool WallPolylineBounds(ObjectHandle h, WorldRect& rect) {
  TTemporaryNodeType asPolyline(h, kPolylineNode);
  TPlanRotationSwitchSaver rotationOff(false);
  TFlagSaver inBounds(gBoundingWallPolyline, true);
  WorldRect r;
  if (!GetPolylineVertexBounds(h, false, false, true, r)) return false;
  rect = StoredBounds(h);
  return true;
}

bool HandlerBounds(ObjectHandle h, int type, bool& cubeValid, WorldRect& rect, WorldCube& cube, bool cubeToo) {
  HandlerPtr handler(CreateGraphicObjectHandler(h, kCurrentNativeFormat));
  if (!handler) return false;
  // A box's handler keeps its stored bounds unless told the box changed; the
  // calculator runs because something changed, so the box is measured anew
  // (a turned rectangle would otherwise keep the extent of its unturned box).
  if (auto* box = dynamic_cast<TRectangularObjectHandler*>(handler.get())) box->SetChangedFlag(true);
  handler->RecalculateBounds();
  handler->GetStoredBounds(rect);
  if (cubeToo || NodeTypeHasFlag(type, kTypeIs3D)) {
    handler->Get3DBounds(cube);
    cubeValid = true;
  }
  return true;
}

bool WallBounds(ObjectHandle h, bool& cubeValid, WorldRect& rect, WorldCube& cube, TBoundsProgress* progress) {
  const TBoundsHooks& hooks = BoundsHooks();
  // The wall's plan outline stays part of its extent (its inserts add
  // theirs): as the wall code gives it, else as the wall had it stored.
  WorldRect outline = StoredBounds(h);
  if (hooks.getWallPlanOutline) {
    WorldRect given;
    outline = hooks.getWallPlanOutline(h, &given) ? given : WorldRect();
  }
  CalcContainerMembersBounds(h, progress);
  const bool plan = gCurrentViewSettings.fProjection == kProjectionTopPlan;
  if (plan || IsExportingToOlderVersion()) {
    WorldRect r = StoredBounds(h);
    r.Unite(outline);
    WorldPt start, end;
    double heights[4] = {0, 0, 0, 0};
    const bool known = hooks.getWallPlanGeometry && hooks.getWallPlanGeometry(h, &start, &end, heights);
    if (known) {
      PlanRotationTransformPoint(start);
      PlanRotationTransformPoint(end);
      r.UniteWithPoint(start);
      r.UniteWithPoint(end);
    }
    SetObjectBounds(h, r, true);
    rect = r;
    if (!r.IsEmpty()) {
      const double top = std::min(heights[0], heights[1]);
      const double bottom = std::min(heights[2], heights[3]);
      cube = WorldCube(WorldPt3(r.right, r.top, std::max(top, bottom)), WorldPt3(r.left, r.bottom, std::min(top, bottom)));
      cubeValid = true;
    }
    if (plan && !IsExportingToOlderVersion()) return true;
  }
  if (!(hooks.isResettingWallInserts && hooks.isResettingWallInserts())) {
    CalcObject3DBoundsOf(h);
    CubeFromWorldCube(h, cubeValid, cube);
    rect = StoredBounds(h);
  }
  return true;
}

bool SlabBounds(ObjectHandle h, bool& cubeValid, WorldRect& rect, WorldCube& cube, TBoundsProgress* progress) {
  CalcContainerMembersBounds(h, progress);
  if (gCurrentViewSettings.fProjection != kProjectionTopPlan) {
    CalcObject3DBoundsOf(h);
    CubeFromWorldCube(h, cubeValid, cube);
    rect = StoredBounds(h);
    return true;
  }
  rect = StoredBounds(h);
  WorldCube c;
  if (auto planCube = BoundsHooks().getSlabPlanCube; planCube && planCube(h, rect, &c)) {
    cube = c;
    cubeValid = true;
  } else {
    CubeFromWorldCube(h, cubeValid, cube);
  }
  return true;
}

bool ContainerBounds(ObjectHandle h, int type, bool& cubeValid, WorldRect& rect, WorldCube& cube,
                     TBoundsProgress* progress) {
  const TBoundsHooks& hooks = BoundsHooks();
  switch (type) {
    case kSymbolDefNode:
      CalcSymbolDefinitionBounds(h, progress);
      rect = StoredBounds(h);
      cube = StoredCube(h);
      cubeValid = true;
      return true;
    case kExtrudeNode: case kSweepNode: case kMultiExtrudeNode:
      CalcContainerMembersBounds(h, progress);
      EnsureExtrudeGridsOf(h);
      CalcContainer3DBoundsOf(h);
      CalcObject3DBoundsOf(h);
      rect = StoredBounds(h);
      return CubeFromWorldCube(h, cubeValid, cube);
    case kLayerNode: {
      TLayerBoundsOptions options;
      options.abortCheck = false;
      options.lights = true;
      options.query3D = progress ? progress->fShowContents : true;
      options.planar2D = true;
      options.planRecalc = false;
      const bool ok = CalcLayerBounds(h, cube, rect, options);
      cubeValid = true;
      return ok;
    }
    case kDimensionNode:
      CalcDimensionBounds(h, progress);
      rect = StoredBounds(h);
      return true;
    case kWallNode:
      return WallBounds(h, cubeValid, rect, cube, progress);
    case kSlabNode:
      return SlabBounds(h, cubeValid, rect, cube, progress);
    default:
      break;
  }
  if (type == kSolidCSGNode && hooks.isCSGSolidInEditPath && hooks.isCSGSolidInEditPath(h)) return true;
  if (NodeTypeHasFlag(type, kTypeHasNodeHandler)) return HandlerBounds(h, type, cubeValid, rect, cube, false);
  if (NodeTypeHasFlag(type, kTypeHas2DBounds)) {
    CalcContainerMembersBounds(h, progress);
    rect = StoredBounds(h);
    return CubeFromWorldCube(h, cubeValid, cube);
  }
  rect.SetEmpty();
  cube.SetEmpty();
  return true;
}

bool SimpleBounds(ObjectHandle h, int type, bool& cubeValid, WorldRect& rect, WorldCube& cube,
                  TBoundsProgress* progress) {
  const TBoundsHooks& hooks = BoundsHooks();
  switch (type) {
    case kEndNode: case kPlaceholderNode:
      return false;
    case kLineNode: {
      WorldPt a, b;
      if (!ReadNodeField(h, kLineStartOffset, &a) || !ReadNodeField(h, kLineEndOffset, &b)) return false;
      if (!IsInsideSymbolOrPluginObject(h)) {
        ObjectPointToView(h, a);
        ObjectPointToView(h, b);
      }
      rect.SetCorners(a, b);
      return CubeFromWorldCube(h, cubeValid, cube);
    }
    case kPolyNode: case kFreehandNode: {
      const bool mapped = !IsInsideSymbolOrPluginObject(h);
      WorldRect r;
      GetPolyObjectBounds(h, mapped, mapped, true, r);
      rect = StoredBounds(h);
      return CubeFromWorldCube(h, cubeValid, cube);
    }
    case kArcNode: {
      WorldRect r;
      if (GetArcViewBounds(h, r)) StoreNodeBounds(h, r);
      rect = StoredBounds(h);
      return CubeFromWorldCube(h, cubeValid, cube);
    }
    case kLocus3DNode: {
      WorldPt3 p;
      if (!ReadNodeField(h, kLocus3DPointOffset, &p)) return false;
      WorldPt q;
      if (ProjectPoint3DToView(p, q)) rect.UniteWithPoint(q);
      cube.UniteWithPoint(p);
      cubeValid = true;
      return true;
    }
    case kTextNode:
      if (hooks.recalcTextBounds) hooks.recalcTextBounds(h);
      rect = StoredBounds(h);
      return CubeFromWorldCube(h, cubeValid, cube);
    case kBitmapNode: case kPictNode:
      if (hooks.recalcImageBounds) hooks.recalcImageBounds(h);
      rect = StoredBounds(h);
      return CubeFromWorldCube(h, cubeValid, cube);
    case kSymbolNode: {
      bool is3D = false;
      const bool ok = CalcSymbolInstanceBounds(h, rect, is3D, cube, progress);
      if (ok) {
        SetObjectBounds(h, rect, false);
        cubeValid = is3D;
      }
      return ok;
    }
    case kPolylineNode: {
      const bool mapped = !IsInsideSymbolOrPluginObject(h);
      WorldRect r;
      GetPolylineVertexBounds(h, mapped, mapped, true, r);
      rect = StoredBounds(h);
      return CubeFromWorldCube(h, cubeValid, cube);
    }
    case kPoly3DNode:
      CalcContainer3DBoundsOf(h);
      CalcObject3DBoundsOf(h);
      rect = StoredBounds(h);
      cube = StoredCube(h);
      cubeValid = true;
      return true;
    case kLayerLinkNode: {
      const bool ok = CalcLayerLinkBounds(h, rect, cube);
      if (ok) {
        SetObjectBounds(h, rect, false);
        cubeValid = true;
      }
      return ok;
    }
    case kWorksheetNode:
      rect = StoredBounds(h);
      return CubeFromWorldCube(h, cubeValid, cube);
    case kLightNode:
      if (hooks.updateLightDerivedData) hooks.updateLightDerivedData(h);
      rect = StoredBounds(h);
      return CubeFromWorldCube(h, cubeValid, cube);
    case kWallPolylineNode:
      return WallPolylineBounds(h, rect);
    default:
      break;
  }
  if (NodeTypeHasFlag(type, kTypeHasNodeHandler)) {
    const bool cubeToo = NodeTypeHasFlag(type, kTypeHasPlanGraphics) && GetEffectivePlanarRef(h) != 0;
    return HandlerBounds(h, type, cubeValid, rect, cube, cubeToo);
  }
  return GetObjectViewBounds(h, rect);
}

void RecalcAttachedRecords(ObjectHandle h) {
  long steps = 0;
  for (ObjectHandle a = GetNodeAuxList(h); a && steps < kMaxListSteps; ++steps) {
    ObjectHandle next = GetNodeNext(a);
    if (GetNodeType(a) != kPlaceholderNode && GetNodeType(a) != kEndNode) CalcObjectBoundsCallback(a);
    a = next;
  }
}

bool IsPurgeScan() { return BoundsHooks().isPurgeScanActive && BoundsHooks().isPurgeScanActive(); }

}  // namespace

bool GetObjectBoundsWithChildren(ObjectHandle h, bool& cubeValid, WorldRect& rect, WorldCube& cube,
                                 TBoundsProgress* progress) {
  if (IsBoundsWorkSuspended()) return false;
  // Containers are bounded through their members and symbols through their
  // definitions; nesting from a damaged file, or a definition that holds an
  // instance of itself, ends here instead of exhausting the stack.
  if (gBoundsNesting >= kMaxBoundsNesting) return false;
  struct NestingScope {
    NestingScope() { ++gBoundsNesting; }
    ~NestingScope() { --gBoundsNesting; }
  } nesting;
  cubeValid = false;
  if (progress) progress->Update();
  const int type = GetNodeType(h);
  if (type < 0) return false;
  // Bytes from a damaged file may hold any type code; only 0 to 127 exist.
  const uint8_t rawType = uint8_t(NodeOf(h)->fType);
  bool result = false;
  if (rawType < 128) {
    RecalcAttachedRecords(h);
    result = NodeTypeHasFlag(type, kTypeIsContainer) ? ContainerBounds(h, type, cubeValid, rect, cube, progress)
                                                     : SimpleBounds(h, type, cubeValid, rect, cube, progress);
  }
  if (IsExportingToOlderVersion() && result) {
    UniteWithRect(cube, rect, 0);
    if (!cube.IsEmpty()) rect = WorldRect(cube.high.y, cube.low.x, cube.low.y, cube.high.x);
  }
  return result;
}

void RecalcObjectBounds(ObjectHandle h) {
  bool cubeValid = false;
  WorldRect rect;
  WorldCube cube;
  if (!GetObjectBoundsWithChildren(h, cubeValid, rect, cube, nullptr)) return;
  // The calculator stores the cubes that nodes keep (in their own frame, a
  // local cube for extrudes); the cube it answers is the model-space extent.
  SetObjectBounds(h, rect, false);
}

void CalcObjectBoundsCallback(ObjectHandle h, void*) { RecalcObjectBounds(h); }

void ResetObjectBounds(ObjectHandle h) {
  if (GetNodeType(h) == kPlaceholderNode) return;
  if (IsPurgeScan()) {
    if (auto mark = BoundsHooks().setPurgeScanMark) mark(h, 1);
    return;
  }
  RecalcObjectBounds(h);
}

void RecalcBoundsUpward(ObjectHandle h, bool propagate) {
  bool cubeValid = false;
  WorldRect rect;
  WorldCube cube;
  if (!GetObjectBoundsWithChildren(h, cubeValid, rect, cube, nullptr)) return;
  SetObjectBounds(h, rect, false);
  if (!propagate) return;
  ObjectHandle parent = GetParentObject(h);
  for (int climb = 0; parent && climb < kMaxClimb; ++climb, parent = GetParentObject(parent)) {
    const int type = GetNodeType(parent);
    if (type != kGroupNode && type != kSymbolDefNode && type != kLayerNode) break;
    bool grew = false;
    const WorldRect stored = StoredBounds(parent);
    if (!rect.IsEmpty() && stored.United(rect).IsNearlyEqual(stored) == false) {
      rect = stored.United(rect);
      SetObjectBounds(parent, rect, false);
      grew = true;
    } else {
      rect = stored;
    }
    const WorldCube storedCube = StoredCube(parent);
    if (cubeValid && !cube.IsEmpty()) {
      const WorldCube united = WorldCube::United(storedCube, cube);
      const bool changed = DoublesDiffer(united.high.x, storedCube.high.x) ||
                           DoublesDiffer(united.high.y, storedCube.high.y) ||
                           DoublesDiffer(united.high.z, storedCube.high.z) ||
                           DoublesDiffer(united.low.x, storedCube.low.x) ||
                           DoublesDiffer(united.low.y, storedCube.low.y) || DoublesDiffer(united.low.z, storedCube.low.z);
      if (changed) {
        StoreCube(parent, united);
        grew = true;
      }
      cube = united;
    }
    if (type != kGroupNode || !grew) break;
  }
}

namespace {

// The layer options that RecalcLayerBounds bounds layers with.
TLayerBoundsOptions LayerRecalcOptions() { return TLayerBoundsOptions(); }

// Whether the layer may have to become smaller on some side: the old extent
// reached that side and the new one falls short of where the old one was.
bool MayShrink(double oldLow, double oldHigh, double newLow, double newHigh, bool newEmpty, double low,
               double high) {
  if (oldLow <= low && (newEmpty || newLow > oldLow)) return true;
  return oldHigh >= high && (newEmpty || newHigh < oldHigh);
}

bool MayShrink(const WorldRect& o, const WorldRect& n, const WorldRect& layer) {
  if (o.IsEmpty()) return false;
  if (layer.IsEmpty()) return true;
  const bool e = n.IsEmpty();
  return MayShrink(o.left, o.right, n.left, n.right, e, layer.left, layer.right) ||
         MayShrink(o.bottom, o.top, n.bottom, n.top, e, layer.bottom, layer.top);
}

bool MayShrink(const WorldCube& o, const WorldCube& n, const WorldCube& layer) {
  if (o.IsEmpty()) return false;
  if (layer.IsEmpty()) return true;
  const bool e = n.IsEmpty();
  return MayShrink(o.low.x, o.high.x, n.low.x, n.high.x, e, layer.low.x, layer.high.x) ||
         MayShrink(o.low.y, o.high.y, n.low.y, n.high.y, e, layer.low.y, layer.high.y) ||
         MayShrink(o.low.z, o.high.z, n.low.z, n.high.z, e, layer.low.z, layer.high.z);
}

}  // namespace

void RecalcBoundsAfterChange(ObjectHandle h) {
  if (!NodeOf(h) || IsBoundsWorkSuspended()) return;
  ObjectHandle top = GetTopLevelObjectInLayer(h);
  ObjectHandle layer = GetParentObject(top);
  if (GetNodeType(layer) != kLayerNode) {
    RecalcBoundsUpward(h, true);
    return;
  }
  const TLayerBoundsOptions options = LayerRecalcOptions();
  // What the top-level object added before: from its stored bounds, which
  // still hold the old extent; objects without them cannot tell.
  const bool knowsOld = NodeTypeHasFlag(GetNodeType(top), kTypeHas2DBounds);
  WorldRect oldRect;
  WorldCube oldCube;
  if (knowsOld) {
    GetLayerObjectContribution(top, options, oldRect, oldCube);
    // A group's members without stored bounds already show their new place;
    // its stored rectangle still holds the old one.
    oldRect.Unite(StoredBounds(top));
  }
  RecalcObjectBounds(top);
  const WorldRect layerRect = StoredBounds(layer);
  const WorldCube layerCube = StoredCube(layer);
  WorldRect newRect;
  WorldCube newCube;
  GetLayerObjectContribution(top, options, newRect, newCube);
  if (!knowsOld || MayShrink(oldRect, newRect, layerRect) || MayShrink(oldCube, newCube, layerCube)) {
    RecalcLayerBounds(layer, 0);
    return;
  }
  if (!newRect.IsEmpty()) SetObjectBounds(layer, layerRect.United(newRect), false);
  if (!newCube.IsEmpty()) StoreCube(layer, WorldCube::United(layerCube, newCube));
}

void RecalcAllBounds(TBoundsProgress* progress, int16_t option) {
  if (!gCurrentDrawing) return;
  ObjectHandle header = gCurrentDrawing->fDocumentHeader;
  ForEachMember(header, [](ObjectHandle top) { RecalcAttachedRecords(top); });
  // The viewports of an active sheet layer first, so that the layers they
  // show are up to date.
  if (GetLayerKind(GetActiveLayer()) == 2) RecalcSheetViewportLayerBounds(GetActiveLayer());
  ForEachMember(header, [&](ObjectHandle layer) {
    if (GetNodeType(layer) != kLayerNode) return;
    ForEachMember(layer, [&](ObjectHandle h) {
      const int type = GetNodeType(h);
      if (type == kPlaceholderNode) return;
      if (type == kViewportNode && !(BoundsHooks().isDesignLayerSection && BoundsHooks().isDesignLayerSection(h)))
        return;
      if (IsPurgeScan()) {
        if (auto mark = BoundsHooks().setPurgeScanMark) mark(h, 1);
        return;
      }
      bool cubeValid = false;
      WorldRect rect;
      WorldCube cube;
      if (GetObjectBoundsWithChildren(h, cubeValid, rect, cube, progress)) SetObjectBounds(h, rect, false);
    });
    ResetObjectBounds(layer);
  });
  ForEachMember(header, [&](ObjectHandle layer) {
    if (GetNodeType(layer) != kLayerNode) return;
    ForEachObjectDeep(
        [](ObjectHandle h, void*) {
          if (GetNodeType(h) == kLayerLinkNode) RecalcObjectBounds(h);
        },
        GetNodeFirstChild(layer), nullptr);
  });
  ForEachMember(header, [&](ObjectHandle layer) {
    if (GetNodeType(layer) == kLayerNode) RecalcLayerBounds(layer, option);
  });
}

bool RecalcLayerBounds(ObjectHandle layer, int16_t option) {
  if (BoundsHooks().isBoundsWorkSuspended && BoundsHooks().isBoundsWorkSuspended()) return false;
  if (GetNodeType(layer) != kLayerNode) return true;
  RecalcAttachedRecords(layer);
  WorldCube cube;
  WorldRect rect;
  TLayerBoundsOptions options;
  options.abortCheck = option != 0;
  return CalcLayerBounds(layer, cube, rect, options);
}

bool RecalcDrawingExtent(int16_t option) {
  if (!gCurrentDrawing) return false;
  ObjectHandle header = gCurrentDrawing->fDocumentHeader;
  WorldRect extent;
  const double documentScale = GetCurrentLayerScale();
  bool ok = true;
  long steps = 0;
  for (ObjectHandle layer = GetNodeFirstChild(header); layer && steps < kMaxListSteps;
       layer = GetNodeNext(layer), ++steps) {
    if (GetNodeType(layer) == kEndNode) break;
    if (GetNodeType(layer) != kLayerNode) continue;
    if (!RecalcLayerBounds(layer, option)) {
      ok = false;
      break;
    }
    const int visibility = GetLayerVisibility(layer, false);
    if (visibility != kVisible && visibility != kGrayed) continue;
    WorldRect r = StoredBounds(layer);
    const WorldCube cube = StoredCube(layer);
    if (!cube.IsEmpty()) {
      WorldRect projected;
      ProjectWorldCubeWithView(projected, cube, gCurrentViewSettings);
      r.Unite(projected);
    }
    if (r.IsEmpty()) continue;
    const double layerScale = GetLayerScale(layer);
    if (layerScale > 0 && documentScale > 0 && DoublesDiffer(layerScale, documentScale)) {
      const double f = documentScale / layerScale;
      r = WorldRect(r.top * f, r.left * f, r.bottom * f, r.right * f);
    }
    extent.Unite(r);
  }
  gDrawingExtent = extent;
  if (!ok) return false;
  for (ObjectHandle layer = GetNodeFirstChild(header); layer; layer = GetNodeNext(layer)) {
    if (GetNodeType(layer) == kEndNode) break;
    if (GetNodeType(layer) != kLayerNode) continue;
    ForEachObjectDeep(
        [](ObjectHandle h, void*) {
          if (GetNodeType(h) == kLayerLinkNode) RecalcObjectBounds(h);
        },
        GetNodeFirstChild(layer), nullptr);
    if (!RecalcLayerBounds(layer, option)) return false;
  }
  return true;
}

WorldRect GetDrawingExtent() { return gDrawingExtent; }

void RecalcViewDependentBounds() {
  const TBoundsHooks& hooks = BoundsHooks();
  long steps = 0;
  for (ObjectHandle h = GetFirstObjectInActiveContainer(); h && steps < kMaxListSteps; ++steps) {
    const int type = GetNodeType(h);
    if (type == kEndNode) break;
    ObjectHandle next = GetNodeNext(h);
    bool depends = NodeTypeHasFlag(type, kTypeIs3D);
    if (!depends) {
      const bool group3D = type == kGroupNode &&
                           (hooks.hasGroup3DContent ? hooks.hasGroup3DContent(h) : ObjectHas3DPart(h, true));
      const bool planar = NodeTypeHasFlag(type, kTypeHasPlanGraphics) && GetEffectivePlanarRef(h) != 0;
      const bool section = type == kViewportNode && hooks.isDesignLayerSection && hooks.isDesignLayerSection(h);
      depends = !(type == kSymbolNode || type == kPluginObjectNode || group3D || planar || section);
    }
    if (depends && type != kPlaceholderNode) RecalcObjectBounds(h);
    h = next;
  }
}

void RecalcObjectBoundsInPlan(ObjectHandle h, bool inPlan) {
  if (GetNodeType(h) == kPlaceholderNode) return;
  if (!inPlan) {
    ResetObjectBounds(h);
    return;
  }
  TProjectionKindSaver plan(kProjectionTopPlan);
  ResetObjectBounds(h);
}

int NotifyRenderPipeline(int kind, intptr_t argument) {
  auto change = BoundsHooks().renderPipelineChange;
  return change ? change(kind, argument) : 0;
}

namespace {

void ReportLayer(int32_t ref, void* data) {
  auto* refs = static_cast<std::vector<int32_t>*>(data);
  if (std::find(refs->begin(), refs->end(), ref) == refs->end()) refs->push_back(ref);
}

// Viewports among the list's objects, also inside groups; the groups and
// viewports visited are recomputed.
void CollectViewportLayers(ObjectHandle container, bool designLayer, std::vector<int32_t>& refs, int depth) {
  auto update = BoundsHooks().updateViewportLayers;
  if (depth > 64) return;
  ForEachMember(container, [&](ObjectHandle h) {
    const int type = GetNodeType(h);
    if (type == kGroupNode) {
      CollectViewportLayers(h, designLayer, refs, depth + 1);
      RecalcObjectBounds(h);
    } else if ((designLayer ? type == kPluginObjectNode : type == kViewportNode) && update &&
               update(h, designLayer, &ReportLayer, &refs)) {
      RecalcObjectBounds(h);
    }
  });
}

void RecalcLayersShownByViewports(ObjectHandle layer, bool designLayer) {
  if (GetNodeType(layer) != kLayerNode) return;
  std::vector<int32_t> refs;
  CollectViewportLayers(layer, designLayer, refs, 0);
  auto lookUp = ObjectModelHooks().refNumberToHandle;
  for (int32_t ref : refs) {
    ObjectHandle shown = lookUp ? lookUp(ref) : nullptr;
    if (GetNodeType(shown) != kLayerNode) continue;
    TViewSettingsSaver view;
    ViewSettingsRecord settings;
    if (GetLayerViewSettings(&settings, shown)) gCurrentViewSettings = settings;
    ForEachMember(shown, [&](ObjectHandle h) {
      if (!designLayer && NodeTypeHasFlag(GetNodeType(h), kTypeHasPlanGraphics) && GetEffectivePlanarRef(h) != 0) {
        TProjectionKindSaver plan(kProjectionTopPlan);
        ResetObjectBounds(h);
      } else {
        ResetObjectBounds(h);
      }
    });
    RecalcObjectBounds(shown);
  }
}

}  // namespace

void RecalcViewportLayerBounds(ObjectHandle layer) { RecalcLayersShownByViewports(layer, true); }

void RecalcSheetViewportLayerBounds(ObjectHandle layer) { RecalcLayersShownByViewports(layer, false); }

void GetDocumentScreenExtent(ObjectHandle list, WorldRect& rect, Rect16& screenRect) {
  const bool perspective = gCurrentViewSettings.fProjection == kProjectionPerspective;
  WorldRect crop;
  WorldRect r;
  CollectWorldBounds(list, kNodeVisible, kWalkShownLayers, r, 15, 1, perspective ? &crop : nullptr);
  if (!r.IsEmpty()) {
    const double scale = GetCurrentLayerScale();
    if (scale > 0 && scale != 1) r = WorldRect(r.top * scale, r.left * scale, r.bottom * scale, r.right * scale);
  }
  if (perspective) {
    r.Intersect(gCurrentViewSettings.ViewRect());
    r.Unite(crop);
  }
  rect = r;
  screenRect = Rect16{};
  if (r.IsEmpty()) return;
  Point16 a, b;
  WorldToScreenPoint(WorldPt(r.left, r.top), a);
  WorldToScreenPoint(WorldPt(r.right, r.bottom), b);
  auto grow = [](int v, int by) { return int16_t(std::clamp(v + by, int(INT16_MIN), int(INT16_MAX))); };
  screenRect = Rect16{grow(std::min(a.v, b.v), -4), grow(std::min(a.h, b.h), -4), grow(std::max(a.v, b.v), 4),
                      grow(std::max(a.h, b.h), 4)};
}
