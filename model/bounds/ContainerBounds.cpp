#include "model/bounds/ContainerBounds.h"

#include "drawing/curves/ObjectViewBounds.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/ViewCubes.h"
#include "drawing/printing/SymbolScaling.h"
#include "exchange/older/OlderVersionExport.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/bounds/Bounds3DSeam.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/bounds/BoundsGeometry.h"
#include "model/bounds/BoundsMembers.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/LayerLinkCrop.h"
#include "model/objects/Walkers.h"
#include "model/walkers/ObjectWalkers.h"
#include "presentation/viewports/ViewportGroups.h"
#include "ui/palettes/UserInputPending.h"

#include <algorithm>

namespace {

// Nesting read from a document is bounded: deeper contents are not walked.
constexpr int kMaxNesting = 128;

bool IsTopPlan() { return gCurrentViewSettings.fProjection == kProjectionTopPlan; }

void StoreRect(ObjectHandle h, const WorldRect& r) { SetObjectBounds(h, r, false); }

// A layer link's extent is asked of its layer; a layer that leads back to the
// link being bounded contributes nothing.
int gLayerLinkDepth = 0;

void ChildrenBounds(ObjectHandle container, bool& has2D, bool& has3D, WorldRect& outR, WorldCube& outC, int depth) {
  WorldRect r, p;
  WorldCube c;
  bool found2D = false, found3D = false;
  const bool exporting = IsExportingToOlderVersion();
  if (depth <= kMaxNesting) {
    ForEachMember(container, [&](ObjectHandle child) {
      const int type = GetNodeType(child);
      if (type == kPlaceholderNode) return;
      switch (type) {
        case kGroupNode: {
          bool g2 = false, g3 = false;
          WorldRect gr;
          WorldCube gc;
          ChildrenBounds(child, g2, g3, gr, gc, depth + 1);
          StoreCube(child, gc);
          StoreRect(child, gr);
          if (g2) {
            r.Unite(gr);
            found2D = true;
          } else {
            p.Unite(gr);
          }
          if (g3) {
            c.Unite(gc);
            found3D = true;
          }
          return;
        }
        case kSymbolNode: {
          ObjectHandle def = nullptr;
          GetSymbolInstanceScaling(child, &def);
          if (!def || IsExportingToOlderVersion(def)) return;
          TransformMatrix placement;
          GetSymbolPlacement(child, placement);
          const uint8_t kind = GetSymbolDefKind(def);
          const WorldRect defRect = StoredBounds(def);
          if (IsValidBounds(defRect)) {
            WorldRect mapped;
            TransformWorldRectBounds(mapped, placement, defRect);
            if (kind == 1) {
              p.Unite(mapped);
            } else {
              r.Unite(mapped);
              found2D = true;
            }
          }
          const WorldCube defCube = StoredCube(def);
          if (IsValidCube(defCube) && (kind != 0 || GetEffectivePlanarRef(child) != 0)) {
            WorldCube mapped;
            TransformWorldCube(mapped, placement, defCube);
            c.Unite(mapped);
            found3D = true;
          }
          return;
        }
        case kPluginObjectNode: {
          WorldCube wc;
          if (ObjectWorldCube(child, wc) && !wc.IsEmpty()) {
            c.Unite(wc);
            found3D = true;
          }
          p.Unite(StoredBounds(child));
          WorldRect vb;
          if (GetObjectViewBounds(child, vb)) {
            r.Unite(vb);
            found2D = true;
          }
          return;
        }
        default:
          break;
      }
      // -1 names the plane of the enclosing definition: the frame the
      // definition is measured in, so such a member lies in the view plane.
      const int32_t ref = GetEffectivePlanarRef(child);
      const bool planar = ref != 0 && ref != -1;
      if (NodeTypeHasFlag(type, kTypeIs3D) || planar) {
        WorldCube wc;
        if (ObjectWorldCube(child, wc) && !wc.IsEmpty()) {
          c.Unite(wc);
          found3D = true;
        }
        WorldRect vb;
        if (GetObjectViewBounds(child, vb)) p.Unite(vb);
      }
      if (NodeTypeHasFlag(type, kTypeHasPlanGraphics) && !planar) {
        WorldRect vb;
        if (GetObjectViewBounds(child, vb)) {
          r.Unite(vb);
          found2D = true;
        }
      }
    });
  }
  if (exporting) {
    if (found2D) UniteWithRect(c, r, 0);
    else r = p;
  }
  if (!(GetNodeType(container) != kGroupNode && found2D)) r.Unite(p);
  has2D = found2D;
  has3D = found3D;
  outR = r;
  outC = c;
}

// The planar objects and lights of kind 4 or 5 inside a definition follow the
// instance: they are recomputed for it.
void RecalcInstanceDependentMembers(ObjectHandle definition) {
  ForEachObjectDeep(
      [](ObjectHandle h, void*) {
        const int type = GetNodeType(h);
        if (type == kPluginObjectNode) {
          RecalcObjectBounds(h);
        } else if (type == kLightNode) {
          auto kindOf = BoundsHooks().getLightKind;
          const int kind = kindOf ? kindOf(h) : -1;
          if (kind < 0 || kind == 4 || kind == 5) RecalcObjectBounds(h);
        }
      },
      GetNodeFirstChild(definition), nullptr);
}

// The layer-contents walk of CalcLayerBounds.
struct LayerWalk {
  const TLayerBoundsOptions& options;
  WorldRect r;
  WorldCube c;
  bool aborted = false;
  bool planRotation = IsPlanRotationActive();
  bool exporting = IsExportingToOlderVersion();
};

bool Counts(const NodeRecord* n, const LayerWalk& walk) {
  if (n->fType == kPlaceholderNode) return false;
  if (walk.exporting) return true;
  if (!(n->fState & kNodeVisible)) return false;
  return n->fType != kLightNode || walk.options.lights;
}

void AddGroupViewBounds(ObjectHandle group, LayerWalk& walk, int depth) {
  if (depth > kMaxNesting) return;
  ForEachMember(group, [&](ObjectHandle h) {
    if (walk.aborted) return;
    if (walk.options.abortCheck && IsUserInputPending()) {
      walk.aborted = true;
      return;
    }
    const NodeRecord* n = NodeOf(h);
    if (!n || !Counts(n, walk)) return;
    if (!ObjectHas2DPart(h, walk.options.query3D)) return;
    switch (n->fType) {
      case kGroupNode:
        AddGroupViewBounds(h, walk, depth + 1);
        break;
      case kLayerLinkNode: {
        WorldRect lr;
        WorldCube lc;
        if (CalcLayerLinkBounds(h, lr, lc)) walk.r.Unite(lr);
        break;
      }
      default: {
        WorldRect vb;
        if (GetObjectViewBounds(h, vb)) walk.r.Unite(vb);
        break;
      }
    }
  });
}

void AddLayerObject(ObjectHandle h, const NodeRecord* n, LayerWalk& walk) {
  const TLayerBoundsOptions& o = walk.options;
  const TBoundsHooks& hooks = BoundsHooks();
  const bool planRotation = walk.planRotation;
  const int type = n->fType;
  const int32_t planarRef = n->fPlanarRef;
  if (type == kGroupNode) {
    const WorldCube gc = StoredCube(h);
    if (IsValidCube(gc)) walk.c.Unite(gc);
    if (planRotation) walk.r.Unite(StoredBounds(h));
    else AddGroupViewBounds(h, walk, 0);
    return;
  }
  if (type == kPluginObjectNode && hooks.isDesignLayerViewport && hooks.isDesignLayerViewport(h)) {
    if (hooks.isDiskDocumentUpdating && hooks.isDiskDocumentUpdating()) return;
    const bool flat = hooks.isDLViewportFlat && hooks.isDLViewportFlat(h);
    WorldRect vr;
    WorldCube vc;
    if (hooks.isDLViewportComputingContents && hooks.isDLViewportComputingContents()) {
      if (hooks.getDLViewportExtent) hooks.getDLViewportExtent(h, &vr, &vc);
    } else {
      if (!flat) ObjectWorldCube(h, vc);
      GetObjectViewBounds(h, vr);
    }
    if (!flat && !vc.IsEmpty()) walk.c.Unite(vc);
    if (!vr.IsEmpty() && (planRotation || flat)) walk.r.Unite(vr);
    return;
  }
  if (type == kLayerLinkNode) {
    WorldRect lr;
    WorldCube lc;
    if (!CalcLayerLinkBounds(h, lr, lc)) return;
    const bool hasCrop = GetLayerLinkCropObject(h) != nullptr;
    if (IsValidCube(lc) && !hasCrop) walk.c.Unite(lc);
    const bool hasContent = hasCrop || !StoredBounds(GetLinkedLayer(h)).IsEmpty();
    if (IsValidBounds(lr) && (planRotation || hasContent)) walk.r.Unite(lr);
    return;
  }
  if (planarRef != 0 && PlanarRefNeedsProjection(planarRef)) {
    if (o.planRecalc) {
      TProjectionKindSaver plan(kProjectionTopPlan);
      RecalcObjectBounds(h);
    }
    WorldRect vb;
    if (GetObjectViewBounds(h, vb)) walk.r.Unite(vb);
    WorldCube wc;
    if (ObjectWorldCube(h, wc) && !wc.IsEmpty()) walk.c.Unite(wc);
    return;
  }
  if (ObjectHas3DPart(h, o.query3D)) {
    WorldCube wc;
    if (ObjectWorldCube(h, wc) && !wc.IsEmpty()) walk.c.Unite(wc);
    // What the view shows in plan (walls and hybrid symbols in top/plan)
    // also counts with its plan extent.
    if (planRotation || !ObjectIsDrawnIn3D(h)) {
      WorldRect vb;
      if (GetObjectViewBounds(h, vb)) walk.r.Unite(vb);
    }
    return;
  }
  if (type == kArcNode && o.planar2D) {
    WorldRect ab;
    if (GetArcViewBounds(h, ab)) walk.r.Unite(ab);
    return;
  }
  if (type == kViewportNode && hooks.isDesignLayerSection && hooks.isDesignLayerSection(h)) {
    TViewportObjectHandler viewport(h);
    WorldRect vr;
    if (ObjectHandle group = viewport.GetSubGroup(6)) {
      TViewSettingsSaver view;
      if (planRotation) gCurrentViewSettings.fViewMatrix = TransformMatrix();
      ResetObjectBounds(group);
      GetPluginReportedBounds(group, vr);
    }
    if (ObjectHandle group = viewport.GetSubGroup(5)) {
      TViewSettingsSaver view;
      WorldRect gr;
      GetPluginReportedBounds(group, gr);
      vr.Unite(gr);
      WorldCube gc;
      if (ObjectWorldCube(group, gc) && !gc.IsEmpty()) walk.c.Unite(gc);
    }
    if (!vr.IsEmpty()) walk.r.Unite(vr);
    return;
  }
  if (NodeTypeHasFlag(type, kTypeHasPlanGraphics) && !o.planar2D) return;
  WorldRect vb;
  if (GetObjectViewBounds(h, vb) && !vb.IsEmpty()) walk.r.Unite(vb);
}

// Keeps a layer's stored rectangle and cube and puts them back at scope end.
class TLayerBoundsRestorer {
 public:
  explicit TLayerBoundsRestorer(ObjectHandle layer)
      : fLayer(layer), fRect(StoredBounds(layer)), fCube(StoredCube(layer)) {}
  ~TLayerBoundsRestorer() {
    StoreRect(fLayer, fRect);
    StoreCube(fLayer, fCube);
  }
  TLayerBoundsRestorer(const TLayerBoundsRestorer&) = delete;
  TLayerBoundsRestorer& operator=(const TLayerBoundsRestorer&) = delete;

 private:
  ObjectHandle fLayer;
  WorldRect fRect;
  WorldCube fCube;
};

// The top/plan extent of the layer's symbols and plug-in objects whose insert
// mode (the high byte of their insert flags) is 2, united into r.
void AddTopPlanBoundsOfInserts(ObjectHandle layer, WorldRect& r) {
  auto flags = BoundsHooks().getInstanceInsertFlags;
  if (!flags) return;
  ForEachMember(layer, [&](ObjectHandle h) {
    const int type = GetNodeType(h);
    if ((type != kSymbolNode && type != kPluginObjectNode) || (flags(h) >> 8) != 2) return;
    WorldRect vb;
    if (GetObjectViewBounds(h, vb)) r.Unite(vb);
  });
}

// Keeps a crop object's fill, its four colours and its by-class flags, and
// puts them back however the scope ends.
class TCropFillSaver {
 public:
  explicit TCropFillSaver(ObjectHandle crop) : fCrop(crop) {
    if (const NodeRecord* n = NodeWithSize(crop, kNodeAttributesEnd)) {
      fSaved = true;
      fFill = n->fFill;
      fColours[0] = n->fFillFore;
      fColours[1] = n->fFillBack;
      fColours[2] = n->fPenFore;
      fColours[3] = n->fPenBack;
      fByClass = n->fByClass;
    }
  }
  ~TCropFillSaver() {
    NodeRecord* n = fSaved ? NodeWithSize(fCrop, kNodeAttributesEnd) : nullptr;
    if (!n) return;
    n->fFill = fFill;
    n->fFillFore = fColours[0];
    n->fFillBack = fColours[1];
    n->fPenFore = fColours[2];
    n->fPenBack = fColours[3];
    n->fByClass = fByClass;
  }
  TCropFillSaver(const TCropFillSaver&) = delete;
  TCropFillSaver& operator=(const TCropFillSaver&) = delete;

 private:
  ObjectHandle fCrop;
  bool fSaved = false;
  int32_t fFill = 0;
  uint16_t fColours[4] = {};
  uint16_t fByClass = 0;
};

}  // namespace

void CalcSymbolDefinitionBounds(ObjectHandle definition, TBoundsProgress* progress) {
  (void)progress;
  const int type = GetNodeType(definition);
  if (type != kSymbolDefNode && type != kPluginObjectNode) return;
  TViewSettingsSaver view;
  const bool dlvComputing =
      BoundsHooks().isDLViewportComputingContents && BoundsHooks().isDLViewportComputingContents();
  WorldRect r;
  WorldCube c;
  {
    TPlanRotationSwitchSaver rotation(dlvComputing ? IsPlanRotationActive() : false);
    if (!dlvComputing) {
      if (gCurrentViewSettings.fProjection != kProjectionTopPlan)
        gCurrentViewSettings.fProjection = kProjectionOrthogonal;
      gCurrentViewSettings.fViewMatrix = TransformMatrix();
    }
    ForEachMember(definition, [](ObjectHandle child) {
      if (GetNodeType(child) != kPlaceholderNode) CalcObjectBoundsCallback(child);
    });
    bool has2D = false, has3D = false;
    CalcContainerChildrenBounds(definition, has2D, has3D, r, c);
  }
  StoreRect(definition, r);
  bool twoDOnly = false;
  if (type == kSymbolDefNode) twoDOnly = GetSymbolDefKind(definition) == 0;
  else if (auto f = BoundsHooks().isPluginObject2DOnly) twoDOnly = f(definition);
  if (twoDOnly) {
    WorldCube flat;
    FlatCubeFromRect(flat, r);
    StoreCube(definition, flat);
  } else {
    StoreCube(definition, c);
  }
}

bool CalcSymbolInstanceBounds(ObjectHandle instance, WorldRect& rect, bool& is3D, WorldCube& cube,
                              TBoundsProgress* progress) {
  ObjectHandle def = nullptr;
  const bool scaled = GetSymbolInstanceScaling(instance, &def);
  if (!def) return false;
  if (IsExportingToOlderVersion(def)) {
    rect.SetEmpty();
    cube.SetEmpty();
    return true;
  }
  if (!IsValidBounds(StoredBounds(def)) || ((GetSymbolDefOptions(def) & 0x80) && !scaled)) RecalcObjectBounds(def);

  TransformMatrix placement;
  GetSymbolPlacement(instance, placement);
  const int32_t planarRef = GetEffectivePlanarRef(instance);
  // Texts of the definition that show this instance's record values.
  WorldRect texts;
  if (auto linked = BoundsHooks().getLinkedTextBounds) {
    WorldRect t;
    if (linked(instance, def, &t) && IsValidBounds(t)) texts = t;
  }
  WorldCube defCube = StoredCube(def);
  if (!texts.IsEmpty()) {
    WorldCube flat;
    FlatCubeFromRect(flat, texts);
    defCube.Unite(flat);
  }
  const bool refreshMembers = !(progress && !progress->fShowContents);
  if (!ObjectIsDrawnIn3D(instance) || planarRef != 0) {
    WorldRect r = StoredBounds(def);
    r.Unite(texts);
    if (planarRef != 0) {
      TransformMatrix m;
      GetInstanceTransform(instance, m);
      TransformWorldCube(cube, m, defCube);
      is3D = true;
      if (IsValidBounds(r)) {
        WorldPt corners[4] = {r.TopLeft(), r.GetCornerPoint(), r.BotLeft(), r.BotRight()};
        for (WorldPt& p : corners) TransformPoint2D(WorldPt(p), placement, p);
        WorldRect q;
        if (PlanarRectToScreenPoints(planarRef, corners))
          for (const WorldPt& p : corners) q.UniteWithPoint(p);
        r = q;
      }
    } else {
      TransformMatrix m = placement;
      if (IsPlanRotationActive()) {
        TransformMatrix rotation = gCurrentViewSettings.fViewMatrix;
        MultiplyTransforms(m, placement, rotation);
      }
      WorldRect mapped;
      TransformWorldRectBounds(mapped, m, r);
      r = mapped;
      is3D = false;
    }
    StoreRect(instance, r);
    {
      TViewMatrixSaver matrix;
      if (IsPlanRotationActive() && GetActiveContainer() != instance)
        gCurrentViewSettings.fViewMatrix = TransformMatrix();
      if (refreshMembers) RecalcInstanceDependentMembers(def);
    }
    rect = StoredBounds(instance);
    return true;
  }
  TransformWorldCube(cube, placement, defCube);
  if (refreshMembers) RecalcInstanceDependentMembers(def);
  ProjectWorldCubeWithView(rect, cube, gCurrentViewSettings);
  StoreRect(instance, rect);
  is3D = true;
  return true;
}

void CalcContainerChildrenBounds(ObjectHandle container, bool& has2D, bool& has3D, WorldRect& rect,
                                 WorldCube& cube) {
  ChildrenBounds(container, has2D, has3D, rect, cube, 0);
}

void CalcContainerMembersBounds(ObjectHandle container, TBoundsProgress* progress) {
  const int type = GetNodeType(container);
  if (!NodeTypeHasFlag(type, kTypeHas2DBounds)) return;
  WorldRect r;
  WorldCube c;
  {
    TViewMatrixSaver matrix;
    WorldCube layerCube;
    bool haveLayerCube = false;
    ForEachMember(container, [&](ObjectHandle m) {
      const int mt = GetNodeType(m);
      if (mt == kPlaceholderNode || mt == kRenderPolygonNode) return;
      bool cubeValid = false;
      WorldRect mr;
      WorldCube mc;
      if (GetObjectBoundsWithChildren(m, cubeValid, mr, mc, progress)) StoreRect(m, mr);
      WorldRect vb;
      if (GetObjectViewBounds(m, vb)) r.Unite(vb);
      if (cubeValid && !mc.IsEmpty()) {
        c.Unite(mc);
      } else if (IsTopPlan() && !vb.IsEmpty()) {
        if (!haveLayerCube) {
          DefaultLayerCube(layerCube);
          haveLayerCube = true;
        }
        c.Unite(WorldCube(WorldPt3(vb.right, vb.top, layerCube.high.z), WorldPt3(vb.left, vb.bottom, layerCube.low.z)));
      }
    });
  }
  if (IsExportingToOlderVersion() && !r.IsEmpty()) {
    UniteWithRect(c, r, 0);
    r = WorldRect(c.high.y, c.low.x, c.low.y, c.high.x);
  }
  StoreRect(container, r);
  if (type == kGroupNode || type == kLayerNode || type == kPluginObjectNode) StoreCube(container, c);
}

void CalcDimensionBounds(ObjectHandle dimension, TBoundsProgress* progress) {
  if (GetNodeType(dimension) != kDimensionNode) return;
  const int32_t ref = GetEffectivePlanarRef(dimension);
  ForEachMember(dimension, [ref](ObjectHandle part) {
    if (NodeTypeHasFlag(GetNodeType(part), kTypeHasPlanGraphics) || GetNodeType(part) == kGroupNode)
      SetPlanarRefDeep(part, ref);
  });
  CalcContainerMembersBounds(dimension, progress);
  WorldRect m;
  WorldPt a, b, third;
  uint8_t kind = 0, options = 0;
  auto points = BoundsHooks().getDimensionPoints;
  if (points && points(dimension, &a, &b, &third, &kind, &options)) {
    auto map = [&](WorldPt p) {
      if (ref == 0 || !PlanarPointToScreenPoint(ref, p)) PlanRotationTransformPoint(p);
      m.UniteWithPoint(p);
    };
    map(a);
    map(b);
    if (kind == 5) map(third);
  }
  m.Unite(StoredBounds(dimension));
  StoreRect(dimension, m);
}

void GetLayerObjectContribution(ObjectHandle object, const TLayerBoundsOptions& options, WorldRect& rect,
                                WorldCube& cube) {
  LayerWalk walk{options, WorldRect(), WorldCube()};
  const NodeRecord* n = NodeOf(object);
  if (n && Counts(n, walk)) AddLayerObject(object, n, walk);
  rect = walk.r;
  cube = walk.c;
}

bool CalcLayerBounds(ObjectHandle layer, WorldCube& cube, WorldRect& rect, const TLayerBoundsOptions& options) {
  if (GetNodeType(layer) != kLayerNode) return false;
  const WorldCube oldCube = StoredCube(layer);
  const WorldRect oldRect = StoredBounds(layer);
  StoreCube(layer, WorldCube());
  LayerWalk walk{options, WorldRect(), WorldCube()};
  auto abortHook = BoundsHooks().checkUserAbort;
  ForEachMember(layer, [&](ObjectHandle h) {
    if (walk.aborted) return;
    if (options.abortCheck && abortHook && abortHook()) {
      walk.aborted = true;
      return;
    }
    const NodeRecord* n = NodeOf(h);
    if (!n || !Counts(n, walk)) return;
    AddLayerObject(h, n, walk);
  });
  if (walk.aborted) {
    StoreCube(layer, oldCube);
    StoreRect(layer, oldRect);
    return false;
  }
  cube = walk.c;
  rect = walk.r;
  StoreCube(layer, cube);
  StoreRect(layer, rect);
  return true;
}

bool CalcLayerLinkBounds(ObjectHandle link, WorldRect& rect, WorldCube& cube) {
  if (GetNodeType(link) != kLayerLinkNode) return false;
  if (auto shown = BoundsHooks().isLayerLinkShown; shown && !shown(link)) return false;

  if (ObjectHandle crop = GetLayerLinkCropObject(link)) {
    TCropFillSaver saver(crop);
    SetNodeFillRaw(crop, 1, false);
    GetPluginReportedBounds(crop, rect);
    if (ObjectHandle group = FindLayerLinkGroup(link, kLayerLinkCropGroup)) RecalcObjectBounds(group);
    return true;
  }

  ObjectHandle layer = GetLinkedLayer(link);
  if (!layer || gLayerLinkDepth > 8) return false;
  ++gLayerLinkDepth;
  struct DepthGuard {
    ~DepthGuard() { --gLayerLinkDepth; }
  } guard;

  const TBoundsHooks& hooks = BoundsHooks();
  const uint16_t word = GetLayerLinkWord(link);
  const bool planRotation = IsPlanRotationActive();
  ViewSettingsRecord layerView;
  const bool haveLayerView = GetLayerViewSettings(&layerView, layer) != nullptr;

  // While a design-layer viewport computes its contents the linked layer is
  // bounded afresh for the link, and its own bounds are put back afterwards.
  std::unique_ptr<TLayerBoundsRestorer> restore;
  if (hooks.isDLViewportComputingContents && hooks.isDLViewportComputingContents()) {
    restore = std::make_unique<TLayerBoundsRestorer>(layer);
    TViewSettingsSaver view;
    if (planRotation && !IsUnifiedViewOn() && haveLayerView) gCurrentViewSettings = layerView;
    TLayerBoundsOptions options;
    options.abortCheck = false;
    options.lights = true;
    options.query3D = true;
    options.planar2D = (word & 0x80) != 0;
    options.planRecalc = (word & 0x40) != 0;
    WorldCube lc;
    WorldRect lr;
    CalcLayerBounds(layer, lc, lr, options);
  }

  WorldCube k = StoredCube(layer);
  WorldRect d;
  bool useDefault = true;
  if (word & 0xC0) {
    WorldRect e = StoredBounds(layer);
    if (gCurrentViewSettings.fProjection == kProjectionTopPlan && !planRotation &&
        (!hooks.isViewForInsertBounds || hooks.isViewForInsertBounds()))
      AddTopPlanBoundsOfInserts(layer, e);
    if (!e.IsEmpty()) {
      WorldRect extent = e;
      if (planRotation && haveLayerView) {
        WorldQuad q = WorldQuad::FromRect(e);
        q.InverseTransform(layerView.fViewMatrix);
        GetQuadBounds(q, extent);
      }
      k.Unite(WorldCube(WorldPt3(extent.right, extent.top, 0.5), WorldPt3(extent.left, extent.bottom, -0.5)));
      if (planRotation) d = e;
      useDefault = false;
    }
  }
  if (useDefault) {
    if (k.IsEmpty()) DefaultLayerCube(k);
    if (planRotation && haveLayerView) {
      WorldQuad q = WorldQuad::FromRect(WorldRect(k.high.y, k.low.x, k.low.y, k.high.x));
      TransformRectCorners(q, layerView.fViewMatrix);
      GetQuadBounds(q, d);
    }
  }
  TransformMatrix linkTransform;
  GetLayerLinkTransform(link, linkTransform);
  const double* lm = linkTransform.m;
  const bool pureTranslation = lm[0] == 1 && lm[1] == 0 && lm[2] == 0 && lm[3] == 0 && lm[4] == 1 && lm[5] == 0 &&
                               lm[6] == 0 && lm[7] == 0 && lm[8] == 1;
  if (planRotation && !d.IsEmpty() && pureTranslation) {
    const double* vm = gCurrentViewSettings.fViewMatrix.m;
    WorldPt shift(lm[9] * vm[0] + lm[10] * vm[3], lm[9] * vm[1] + lm[10] * vm[4]);
    if ((!IsUnifiedViewOn() || GetLayerKind(layer) == 3) && haveLayerView) {
      shift.x += vm[9] - layerView.fViewMatrix.m[9];
      shift.y += vm[10] - layerView.fViewMatrix.m[10];
    }
    d.Offset(shift);
    rect = d;
  } else {
    ProjectWorldCubeThroughView(rect, linkTransform, k);
  }
  TransformWorldCube(cube, linkTransform, k);
  return true;
}

void CollectViewRect3DBounds(ObjectHandle container, const TransformMatrix& t, const ViewSettingsRecord& v,
                             const TransformMatrix& w, const WorldRect& q, bool& found, WorldCube& c, bool query3D) {
  static int depth = 0;
  if (depth > kMaxNesting) return;
  ++depth;
  struct DepthGuard {
    ~DepthGuard() { --depth; }
  } guard;
  const bool exporting = IsExportingToOlderVersion();
  ForEachMember(container, [&](ObjectHandle h) {
    const int type = GetNodeType(h);
    if (type == kPlaceholderNode) return;
    if (!exporting && (!NodeStateHas(h, kNodeVisible) || type == kLightNode)) return;
    WorldCube k;
    bool have = false;
    if (type == kLayerLinkNode) {
      ObjectHandle layer = GetLinkedLayer(h);
      TLinkedLayerPath path(layer);
      if (!layer || !path.Entered()) return;
      TransformMatrix linkT, combined;
      GetLayerLinkTransform(h, linkT);
      MultiplyTransforms(combined, linkT, t);
      bool innerFound = false;
      WorldCube inner;
      CollectViewRect3DBounds(layer, combined, v, w, q, innerFound, inner, query3D);
      if (!innerFound || inner.IsEmpty()) return;
      k = inner;
      have = true;
    } else if (type == kGroupNode) {
      const WorldCube gc = StoredCube(h);
      if (!IsValidCube(gc)) return;
      TransformWorldCube(k, t, gc);
      have = true;
    } else if (ObjectHas3DPart(h, query3D)) {
      WorldCube wc;
      if (!ObjectWorldCube(h, wc) || !IsValidCube(wc)) return;
      TransformWorldCube(k, t, wc);
      have = true;
    }
    if (!have) return;
    WorldRect extent;
    ProjectWorldCubeWithView(extent, k, v);
    WorldRect overlap = extent;
    overlap.Intersect(q);
    if (overlap.IsEmpty()) return;
    found = true;
    c.Unite(k);
    // Limit C to the box that Q spans over C's depth in view coordinates.
    WorldPt3 corners[8];
    GetBoxCorners(v.fViewMatrix, c, corners);
    double zLow = corners[0].z, zHigh = corners[0].z;
    for (const WorldPt3& p : corners) {
      zLow = std::min(zLow, p.z);
      zHigh = std::max(zHigh, p.z);
    }
    WorldCube viewBox(WorldPt3(q.right, q.top, zHigh), WorldPt3(q.left, q.bottom, zLow));
    WorldCube limit;
    TransformWorldCube(limit, w, viewBox);
    c.high.x = std::min(c.high.x, limit.high.x);
    c.high.y = std::min(c.high.y, limit.high.y);
    c.high.z = std::min(c.high.z, limit.high.z);
    c.low.x = std::max(c.low.x, limit.low.x);
    c.low.y = std::max(c.low.y, limit.low.y);
    c.low.z = std::max(c.low.z, limit.low.z);
  });
}

void RecalcBoundsOfSymbolsWithFlag(ObjectHandle list, bool wholeDocument) {
  auto proc = [](ObjectHandle h, void*) {
    if (GetNodeType(h) != kSymbolNode) return;
    ObjectHandle def = nullptr;
    GetSymbolInstanceScaling(h, &def);
    if (GetSymbolDefOptions(def) & 0x80) RecalcObjectBounds(h);
  };
  if (wholeDocument) {
    ForEachObject(proc, nullptr, 0, kWalkAllLayers | kWalkEnterGroupsLayers, nullptr);
  } else {
    ForEachMember(list, [&](ObjectHandle h) { proc(h, nullptr); });
  }
}
