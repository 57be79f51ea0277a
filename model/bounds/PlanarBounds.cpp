#include "model/bounds/PlanarBounds.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/curves/ObjectViewBounds.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/ViewCubes.h"
#include "drawing/printing/SymbolScaling.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/bounds/BoundsGeometry.h"
#include "model/bounds/BoundsServices.h"
#include "model/geometry/Transform.h"
#include "model/objects/TypedCreators.h"
#include "model/walkers/ObjectWalkers.h"

#include <cmath>

namespace {

// Tagged model bounds: an attached record (type 76) tagged 'modl' whose
// rectangle follows the tag.
constexpr uint32_t kModelBoundsTag = 0x6D6F646C;  // 'modl'
constexpr long kTaggedRectOffset = 44;

bool GetTaggedModelBounds(ObjectHandle h, WorldRect& out) {
  int steps = 0;
  for (ObjectHandle a = GetNodeAuxList(h); a && steps < 100000; a = GetNodeNext(a), ++steps) {
    uint32_t tag = 0;
    if (GetNodeType(a) != kTagNode || !ReadNodeField(a, 40, &tag) || tag != kModelBoundsTag) continue;
    WorldRect r;
    if (!ReadNodeField(a, kTaggedRectOffset, &r) || !IsValidBounds(r)) return false;
    out = r;
    return true;
  }
  return false;
}

// Finite: zero, normal or subnormal.
bool AllFinite(const WorldRect& r) {
  return std::isfinite(r.top) && std::isfinite(r.left) && std::isfinite(r.bottom) && std::isfinite(r.right);
}

WorldQuad MappedRectQuad(const WorldRect& r, const TransformMatrix& m) {
  WorldQuad q = WorldQuad::FromRect(r);
  TransformRectCorners(q, m);
  return q;
}

// Text nodes keep their box as the stored rectangle.
bool TextQuad(ObjectHandle h, WorldQuad& quad) {
  TransformMatrix m;
  if (auto get = BoundsHooks().getTextTransform) get(h, &m);
  quad = MappedRectQuad(StoredBounds(h), m);
  return true;
}

}  // namespace

bool GetObjectPlanarQuad(ObjectHandle h, WorldQuad& quad) {
  if (!NodeOf(h) || !IsPlanarObject(h)) {
    quad.SetEmpty();
    return false;
  }
  if (GetEffectivePlanarRef(h) == 0) {
    WorldRect r;
    GetPluginReportedBounds(h, r);
    quad = WorldQuad::FromRect(r);
    return true;
  }
  const int type = GetNodeType(h);
  switch (type) {
    case kLineNode: {
      WorldPt a, b;
      WorldRect r;
      if (ReadNodeField(h, kLineStartOffset, &a) && ReadNodeField(h, kLineEndOffset, &b)) r.SetCorners(a, b);
      quad = WorldQuad::FromRect(r);
      return true;
    }
    case kRectNode: case kOvalNode: case kRoundRectNode: {
      TRectangularObjectHandler box(h, type);
      box.GetCorners(&quad);
      return true;
    }
    case kPolyNode: case kPolylineNode: {
      WorldRect r;
      if (!GetTaggedModelBounds(h, r)) {
        if (type == kPolyNode) GetPolyObjectBounds(h, false, false, false, r);
        else GetPolylineVertexBounds(h, false, false, false, r);
      }
      quad = WorldQuad::FromRect(r);
      return true;
    }
    case kArcNode:
      quad = WorldQuad::FromRect(GetArcObjectBounds(h, true));
      return true;
    case kTextNode:
      return TextQuad(h, quad);
    case kBitmapNode: case kPictNode:
      if (auto get = BoundsHooks().getImagePlanarQuad) {
        WorldQuad q = quad;
        if (get(h, &q)) quad = q;
      }
      return true;
    case kSymbolNode: {
      ObjectHandle def = nullptr;
      const bool scaled = GetSymbolInstanceScaling(h, &def);
      if (!def) {
        quad.SetEmpty();
        return true;
      }
      const WorldRect stored = StoredBounds(def);
      if (stored.IsEmpty() || !AllFinite(stored) || (!scaled && (GetSymbolDefOptions(def) & 0x80)))
        RecalcObjectBounds(def);
      TransformMatrix placement;
      GetSymbolPlacement(h, placement);
      quad = MappedRectQuad(StoredBounds(def), placement);
      if (StoredBounds(def).IsEmpty()) quad.SetEmpty();
      return true;
    }
    case kLocusNode: {
      WorldPt p;
      WorldRect r;
      if (ReadNodeField(h, kLocusPointOffset, &p)) r.SetCorners(p, p);
      quad = WorldQuad::FromRect(r);
      return true;
    }
    case kDimensionNode: {
      TAddPlanarBoundsForEachObjectHandler add;
      ForEachObjectDeep(&TForEachObjectHandler::Proc, GetNodeFirstChild(h), &add);
      quad = add.Quad();
      return true;
    }
    case kPluginObjectNode: {
      TransformMatrix m;
      GetInstanceTransform(h, m);
      const WorldRect stored = StoredBounds(h);
      if (stored.IsEmpty()) quad.SetEmpty();
      else quad = MappedRectQuad(stored, m);
      return true;
    }
    default:
      break;
  }
  if (!NodeTypeHasFlag(type, kTypeHas2DBounds)) return true;
  WorldRect r;
  GetPluginReportedBounds(h, r);
  quad = WorldQuad::FromRect(r);
  // The reported bounds are in the layer plane as the view shows it; a plane
  // seen without projection differs from it by the plan rotation alone.
  if (!quad.IsEmpty() && !IsInsideSymbolOrPluginObject(h) && !PlanarRefNeedsProjection(GetEffectivePlanarRef(h)))
    for (WorldPt& c : quad.corner) PlanRotationInverseTransformPoint(c);
  return true;
}

void TAddPlanarBoundsForEachObjectHandler::Handle(ObjectHandle h) {
  if (!h || GetNodeType(h) == kGroupNode) return;
  WorldQuad q;
  q.SetEmpty();
  if (!GetObjectPlanarQuad(h, q) || q.IsEmpty()) return;
  if (fQuad.IsEmpty()) fQuad = q;
  else fQuad.Unite(q);
}
