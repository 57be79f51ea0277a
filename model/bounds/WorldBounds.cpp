#include "model/bounds/WorldBounds.h"

#include "drawing/curves/ObjectViewBounds.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/ViewCubes.h"
#include "drawing/printing/SymbolScaling.h"
#include "foundation/values/WorldToScreen.h"
#include "model/bounds/BoundsGeometry.h"
#include "model/bounds/BoundsServices.h"
#include "model/geometry/LengthConversions.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"
#include "model/walkers/ObjectWalkers.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kMaxNesting = 64;
int gNesting = 0;

struct NestingGuard {
  bool ok;
  NestingGuard() : ok(gNesting < kMaxNesting) { ++gNesting; }
  ~NestingGuard() { --gNesting; }
};

bool WalkDescends(uint16_t walkOptions) { return (walkOptions & (kWalkEnterContainers | kWalkEnterGroupsLayers)) != 0; }

double CurrentScaleDivisor(uint16_t flags) {
  if (!(flags & kWorldBoundsPageUnits)) return 1;
  const double scale = GetCurrentLayerScale();
  return std::fabs(scale) < 1e-10 ? 1 : scale;
}

void ScaleRect(WorldRect& r, double divisor) {
  if (r.IsEmpty() || divisor == 1) return;
  r = WorldRect(r.top / divisor, r.left / divisor, r.bottom / divisor, r.right / divisor);
}

void Proc(ObjectHandle h, void* userData) {
  CollectWorldBoundsOfObject(h, *static_cast<WorldBoundsAccumulator*>(userData));
}

// The definition's contents of a symbol or plug-in object, mapped into R.
void AddDefinitionContents(ObjectHandle object, const WorldBoundsAccumulator& acc, WorldRect& r) {
  const TBoundsHooks& hooks = BoundsHooks();
  const int type = GetNodeType(object);
  ObjectHandle def = nullptr;
  if (type == kSymbolNode) GetSymbolInstanceScaling(object, &def);
  else if (hooks.resolvePluginDefinition) def = hooks.resolvePluginDefinition(object);
  if (!def || !GetNodeFirstChild(def) || GetNodeType(GetNodeFirstChild(def)) == kEndNode) return;
  const uint16_t insertMode = hooks.getInstanceInsertFlags ? uint16_t(hooks.getInstanceInsertFlags(object) >> 8) : 0;
  if (insertMode != 0 && !(insertMode == 2 && gCurrentViewSettings.fProjection == kProjectionTopPlan)) return;
  WorldRect d;
  {
    std::unique_ptr<TDetachedObject> detached;
    if (type == kPluginObjectNode) detached = std::make_unique<TDetachedObject>(object);
    TDrawingStateSaver state;
    SetPlanRotationActive(false);
    gCurrentViewSettings.fViewMatrix = TransformMatrix();
    gCurrentViewSettings.fProjection = kProjectionTopPlan;
    CollectWorldBounds(GetNodeFirstChild(def), acc.mask, acc.walkOptions, d, acc.optionFlags, acc.mode);
  }
  if (d.IsEmpty()) return;
  TransformMatrix m;
  GetInstanceTransform(object, m);
  if (IsPlanRotationActive() || GetEffectivePlanarRef(object) != 0) {
    TransformMatrix view = gCurrentViewSettings.fViewMatrix;
    MultiplyTransforms(m, m, view);
  }
  if (acc.optionFlags & kWorldBoundsPageUnits) {
    const double divisor = CurrentScaleDivisor(acc.optionFlags);
    m.m[9] /= divisor;
    m.m[10] /= divisor;
  }
  WorldRect mapped;
  TransformWorldRectBounds(mapped, m, d);
  r.Unite(mapped);
}

void ForEachInsert(ObjectHandle wall, BoundsObjectProc proc, void* userData) {
  if (auto f = BoundsHooks().forEachWallInsert) {
    f(wall, proc, userData);
    return;
  }
  long steps = 0;
  for (ObjectHandle h = GetNodeFirstChild(wall); h && steps < 1000000; h = GetNodeNext(h), ++steps) {
    const int type = GetNodeType(h);
    if (type == kEndNode) break;
    if (type == kSymbolNode || type == kPluginObjectNode) proc(h, userData);
  }
}

}  // namespace

TDrawingStateSaver::TDrawingStateSaver()
    : fRecord(gCurrentLayerViewRecord), fView(gCurrentViewSettings), fPlanRotation(IsPlanRotationActive()) {}

TDrawingStateSaver::~TDrawingStateSaver() {
  gCurrentLayerViewRecord = fRecord;
  gCurrentViewSettings = fView;
  SetPlanRotationActive(fPlanRotation);
}

TDetachedObject::TDetachedObject(ObjectHandle object) {
  if (!NodeOf(object) || !GetNodeOwner(object)) return;
  fObject = object;
  fPrev = GetNodePrev(object);
  fContainer = GetNodeOwner(object);
  fAttached = NodeLinkHas(object, kLinkInAuxList);
  UnlinkObject(object);
}

TDetachedObject::~TDetachedObject() {
  if (!fObject) return;
  if (fPrev) InsertObject(fObject, kInsertAfter, fPrev);
  else InsertObject(fObject, fAttached ? kInsertFirstAttached : kInsertFirstChild, fContainer);
}

bool CollectWorldBounds(ObjectHandle list, uint16_t mask, uint16_t walkOptions, WorldRect& out, uint16_t optionFlags,
                        int16_t mode, WorldRect* second) {
  NestingGuard nesting;
  if (!nesting.ok) return false;
  WorldBoundsAccumulator acc;
  acc.result = &out;
  acc.mask = mask;
  acc.walkOptions = walkOptions;
  acc.optionFlags = optionFlags;
  acc.mode = mode;
  acc.second = second;
  ForEachObject(&Proc, list, mask, walkOptions, &acc);
  if (!list && !(mask & kNodeSelected) && gCurrentDrawing) {
    if (IsLayerInUnifiedView(nullptr)) {
      AddLayerCropWorldArea(GetActiveLayer(), acc);
    } else {
      ForEachLayer([](ObjectHandle layer, void* data) { AddLayerCropWorldArea(layer, *static_cast<WorldBoundsAccumulator*>(data)); },
                   &acc);
    }
  }
  return acc.found;
}

void AddLayerCropWorldArea(ObjectHandle layer, WorldBoundsAccumulator& acc) {
  ViewSettingsRecord view;
  if (!GetLayerViewSettings(&view, layer) || view.fProjection != kProjectionPerspective) return;
  const WorldRect crop = view.ViewRect();
  if (crop.IsEmpty() || !acc.result) return;
  if (acc.found) acc.result->Unite(crop);
  else *acc.result = crop;
  acc.found = true;
}

void CollectWorldBoundsOfObject(ObjectHandle object, WorldBoundsAccumulator& acc) {
  const int type = GetNodeType(object);
  if (type < 0 || type == kEndNode || type == kPlaceholderNode) return;
  if (type == kLightNode && (acc.optionFlags & kWorldBoundsSkipLights)) return;
  if (type == kLocus3DNode && (acc.optionFlags & kWorldBoundsSkip3DLoci)) return;
  const bool contents = (acc.optionFlags & kWorldBoundsContents) != 0;
  const double divisor = CurrentScaleDivisor(acc.optionFlags);
  WorldRect r;
  WorldRect secondOfGroup;
  bool recursed = false;
  bool scaled = false;
  switch (type) {
    case kLocus3DNode:
    case kLocusNode:
      if (acc.mode == 1 || (type == kLocus3DNode && acc.mode != 0)) {
        if (GetObjectViewBounds(object, r)) {
          const double half = PixelsToWorldLength(10) / 2;
          r = WorldRect(r.top + half, r.left - half, r.bottom - half, r.right + half);
        }
      } else if (type == kLocus3DNode) {
        GetPluginReportedBounds(object, r);
      } else {
        GetObjectViewBounds(object, r);
      }
      break;
    case kGroupNode: {
      const bool recurse = !WalkDescends(acc.walkOptions) &&
                           (!(acc.mask & kNodeSelected) || (contents && ObjectHas2DPart(object, true)) || acc.second);
      if (recurse) {
        TDrawingStateSaver state;
        CollectWorldBounds(GetNodeFirstChild(object), acc.mask, acc.walkOptions, r, acc.optionFlags, acc.mode,
                           acc.second ? &secondOfGroup : nullptr);
        recursed = true;
        scaled = true;  // the members were scaled on their own
      } else {
        GetObjectViewBounds(object, r);
      }
      break;
    }
    case kSymbolNode:
    case kPluginObjectNode:
      if (GetObjectViewBounds(object, r) && contents) {
        ScaleRect(r, divisor);
        scaled = true;
        AddDefinitionContents(object, acc, r);
      }
      break;
    case kWallNode:
    case kRoundWallNode: {
      if (acc.optionFlags & kWorldBoundsSelectedInserts) {
        struct Selected {
          WorldBoundsAccumulator* acc;
          bool any = false;
        } sel{&acc};
        ForEachInsert(
            object,
            [](ObjectHandle h, void* data) {
              auto* s = static_cast<Selected*>(data);
              if (!NodeStateHas(h, kNodeSelected)) return;
              s->any = true;
              CollectWorldBoundsOfObject(h, *s->acc);
            },
            &sel);
        if (sel.any) return;
      }
      GetObjectViewBounds(object, r);
      if (contents && !WalkDescends(acc.walkOptions)) {
        ForEachInsert(
            object,
            [](ObjectHandle h, void* data) {
              WorldRect ib;
              if (GetObjectViewBounds(h, ib)) static_cast<WorldRect*>(data)->Unite(ib);
            },
            &r);
      }
      break;
    }
    default:
      GetObjectViewBounds(object, r);
      break;
  }
  WorldRect extra1, extra2;
  if (contents && !recursed) GetObjectExtraViewBounds(object, extra1, extra2);
  if (!scaled) ScaleRect(r, divisor);
  ScaleRect(extra1, divisor);
  ScaleRect(extra2, divisor);
  r.Unite(extra1);
  r.Unite(extra2);
  if (!r.IsEmpty() && acc.result) {
    if (acc.found) acc.result->Unite(r);
    else *acc.result = r;
    acc.found = true;
  }
  if (acc.second) {
    if (recursed) acc.second->Unite(secondOfGroup);
    else if (ObjectHas2DPart(object, true)) acc.second->Unite(r);
  }
}

bool GetSelectionBounds(ObjectHandle list, WorldRect& world, Rect16& bounds, Rect16& drawn) {
  WorldRect r;
  if (!CollectWorldBounds(list, kNodeSelected | kNodeVisible, 1, r, 0, 1)) return false;
  world = r;
  Point16 a, b;
  WorldToScreenPoint(WorldPt(r.left, r.top), a);
  WorldToScreenPoint(WorldPt(r.right, r.bottom), b);
  bounds = Rect16{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
  auto grow = [](int16_t v, int by) { return int16_t(std::clamp(int(v) + by, int(INT16_MIN), int(INT16_MAX))); };
  drawn = Rect16{grow(bounds.top, -4), grow(bounds.left, -4), grow(bounds.bottom, 4), grow(bounds.right, 4)};
  return true;
}
