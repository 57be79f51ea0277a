#include "model/attributes/ByClassAttributes.h"

#include "drawing/engine/RenderState.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/shapes/FillStyle.h"
#include "model/filing/DrawingRecord.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kViewportRenderModeViewportal = 18;
constexpr int kViewportMemberGroupKind = 3;

NodeRecord* Attrs(ObjectHandle h) { return NodeWithSize(h, kNodeAttributesEnd); }

bool TypeHas(ObjectHandle h, uint16_t flag) { return NodeTypeHasFlag(GetNodeType(h), flag); }

void SetByClassBits(ObjectHandle h, uint16_t bits, bool set) {
  NodeRecord* n = NodeOf(h);
  if (!n) return;
  n->fByClass = set ? uint16_t(n->fByClass | bits) : uint16_t(n->fByClass & ~bits);
}

bool HasByClass(ObjectHandle h, uint16_t bits) { return (GetNodeByClass(h) & bits) != 0; }

bool IsVisibleOrGrayed(int visibility) { return visibility == 0 || visibility == 2; }

// Resets of the single-flag setters, applied when a flag is set.
void ResetFillColors(ObjectHandle h) {
  NodeRecord* n = Attrs(h);
  if (!n || !TypeHas(h, kTypeHasFill)) return;
  n->fFillFore = GetBlackColorIndex();
  n->fFillBack = GetWhiteColorIndex();
}
void ResetPenColors(ObjectHandle h) {
  NodeRecord* n = Attrs(h);
  if (!n || !TypeHas(h, kTypeHasAttributes)) return;
  n->fPenFore = GetBlackColorIndex();
  n->fPenBack = GetWhiteColorIndex();
}
void ResetLineStyle(ObjectHandle h) {
  NodeRecord* n = Attrs(h);
  if (n && TypeHas(h, kTypeHasAttributes)) n->fLineStyle = 0;
}
void ResetLineWeight(ObjectHandle h) {
  NodeRecord* n = Attrs(h);
  if (n && TypeHas(h, kTypeHasAttributes)) n->fLineWeight = 0;
}
void ResetOpacity(ObjectHandle h) {
  if (TypeHas(h, kTypeHasAttributes)) SetObjectOpacity(h, 100, 0);
}
void ResetOwnFill(ObjectHandle h) {
  NodeRecord* n = Attrs(h);
  if (n && TypeHas(h, kTypeHasFill)) n->fFill = 0;
}
void ResetMarkers(ObjectHandle h) {
  const TAttributeHooks& hooks = AttributeHooks();
  if (!hooks.hasMarkerRecord || !hooks.getMarkers || !hooks.setMarkers || !hooks.hasMarkerRecord(h)) return;
  TMarkerPart start, end;
  if (!hooks.getMarkers(h, &start, &end)) return;
  start.style = 0;
  end.style = 0;
  if (hooks.normalizeMarker) {
    hooks.normalizeMarker(&start);
    hooks.normalizeMarker(&end);
  }
  hooks.setMarkers(h, start, end);
}

bool EnsureFillSpace(ObjectHandle h) {
  auto ensure = AttributeHooks().ensureFillSpace;
  return ensure ? ensure(h, true) : true;
}

// ---------------------------------------------------------------------------
// Viewport class overrides.

enum class OverrideUse { Normal, PenBack };

// The override record that applies to the class while viewports are drawn;
// false when none does.
bool FindClassOverride(int32_t classRef, OverrideUse use, TClassOverrideRecord* out) {
  const TAttributeHooks& hooks = AttributeHooks();
  ObjectHandle sheet = GetViewportBeingRendered();
  ObjectHandle dl = GetDLViewportBeingRendered();
  if (!sheet && !dl) return false;

  bool dlOwn = dl && hooks.getDLViewportSettingsFlag && hooks.getDLViewportSettingsFlag(dl) == 1;
  bool useDL = dlOwn || (sheet && hooks.viewportUsesDesignLayerOverrides && hooks.viewportUsesDesignLayerOverrides(sheet));

  auto sheetVisibility = [&](int* visibility) {
    return hooks.getViewportClassVisibility && hooks.getViewportClassVisibility(sheet, classRef, visibility);
  };
  auto dlListed = [&]() {
    int flag = -1;
    return dl && hooks.getDLViewportClassFlag && hooks.getDLViewportClassFlag(dl, classRef, &flag) && flag == 0;
  };
  auto dlEntry = [&](int* visibility) {
    int flag = -1;
    return dl && hooks.findDLViewportOverrideEntry &&
           hooks.findDLViewportOverrideEntry(dl, classRef, &flag, visibility) && flag == 0;
  };
  auto sheetOverride = [&]() {
    return hooks.getViewportClassOverride && hooks.getViewportClassOverride(sheet, classRef, out);
  };
  auto dlOverride = [&]() {
    return dl && hooks.getDLViewportClassOverride && hooks.getDLViewportClassOverride(dl, classRef, out);
  };

  if (sheet && !dlOwn) {
    int visibility = -1;
    if (!useDL) return sheetVisibility(&visibility) && IsVisibleOrGrayed(visibility) && sheetOverride();
    if (use == OverrideUse::PenBack)
      return dlListed() && dlEntry(&visibility) && IsVisibleOrGrayed(visibility) && sheetOverride();
    return dlListed() && sheetVisibility(&visibility) && IsVisibleOrGrayed(visibility) && dlOverride();
  }
  if (dl) {
    int visibility = -1;
    return dlEntry(&visibility) && IsVisibleOrGrayed(visibility) && dlOverride();
  }
  return false;
}

// The value of an attribute: own field when its flag is clear; else the
// viewport override, the class record or the own field, in that order.
template <class T, class Own, class FromOverride, class FromClass>
T Effective(ObjectHandle h, uint16_t flag, OverrideUse use, Own own, FromOverride fromOverride, FromClass fromClass) {
  NodeRecord* n = NodeOf(h);
  if (!n || !(n->fByClass & flag)) return own();
  TClassOverrideRecord record;
  if (FindClassOverride(n->fClass, use, &record)) return fromOverride(record);
  TClassAttributes cls;
  if (ReadClassAttributes(ResolveClassRecord(n->fClass), &cls)) return fromClass(cls);
  return own();
}

int8_t OwnLineStyle(ObjectHandle h) {
  NodeRecord* n = Attrs(h);
  return n ? n->fLineStyle : 0;
}
uint8_t OwnLineWeight(ObjectHandle h) {
  NodeRecord* n = Attrs(h);
  return n ? n->fLineWeight : 0;
}
template <uint16_t NodeRecord::*Field>
uint16_t OwnColor(ObjectHandle h) {
  NodeRecord* n = Attrs(h);
  return n ? n->*Field : 0;
}
int32_t OwnFill(ObjectHandle h) {
  NodeRecord* n = Attrs(h);
  return n ? n->fFill : 0;
}

uint8_t EffectiveLineWeightUnscaled(ObjectHandle h) {
  return Effective<uint8_t>(
      h, kLWByClass, OverrideUse::Normal, [&] { return OwnLineWeight(h); },
      [](const TClassOverrideRecord& r) { return r.lineWeight; }, [](const TClassAttributes& c) { return c.lineWeight; });
}

// Passes a viewport's change of fill on to the bitmaps of its member group,
// when the fill changed between none and some.
void PassViewportFillChange(ObjectHandle viewport, int32_t oldFill, int32_t newFill) {
  bool oldNone = GetFillStyleKind(oldFill) == kFillKindNone;
  bool newNone = GetFillStyleKind(newFill) == kFillKindNone;
  if (oldNone == newNone) return;
  const TAttributeHooks& hooks = AttributeHooks();
  int16_t mode = hooks.getViewportRenderMode ? hooks.getViewportRenderMode(viewport) : 0;
  if (!hooks.isRasterRenderMode || !hooks.isRasterRenderMode(mode)) return;
  ObjectHandle group = hooks.getViewportSubGroup ? hooks.getViewportSubGroup(viewport, kViewportMemberGroupKind) : nullptr;
  bool byClass = HasByClass(viewport, kFPatByClass);
  for (ObjectHandle child = GetNodeFirstChild(group); child && !IsEndNode(child); child = GetNodeNext(child)) {
    if (GetNodeType(child) != kBitmapNode) continue;
    SyncFillFromClass(child, byClass);
    SetObjectFillPattern(child, newFill, 1);
  }
}

bool IsCropObjectOfViewport(ObjectHandle h) {
  const TAttributeHooks& hooks = AttributeHooks();
  return (hooks.isViewportCropObject && hooks.isViewportCropObject(h)) ||
         (hooks.isDLViewportCropObject && hooks.isDLViewportCropObject(h));
}

bool IsDLCropObject(ObjectHandle h) {
  auto test = AttributeHooks().isDLViewportCropObject;
  return test && test(h);
}

}  // namespace

// ---------------------------------------------------------------------------
// Fill references.

namespace {
// The node a negative fill reference names; null for other references.
ObjectHandle FillResourceNode(int32_t fill) {
  if (fill >= 0 || fill == INT32_MIN) return nullptr;
  return ResolveRefNumber(-fill);
}
}  // namespace

int GetFillStyleKind(int32_t fill) {
  ObjectHandle node = FillResourceNode(fill);
  return FillKindOfReference(fill, node ? GetNodeType(node) : -1);
}

bool IsValidFillReference(int32_t fill) {
  if (fill >= 0) return fill <= 71;
  return FillKindOfResourceType(GetNodeType(FillResourceNode(fill))) != kFillKindInvalid;
}

namespace {
// Whether the reference names a viewport, a layer link or a design-layer
// viewport.
bool NamesCropSource(int32_t fill) {
  ObjectHandle node = FillResourceNode(fill);
  if (!node) return false;
  int type = GetNodeType(node);
  if (type == kViewportNode || type == kLayerLinkNode) return true;
  auto isDL = AttributeHooks().isDesignLayerViewport;
  return isDL && isDL(node);
}
}  // namespace

bool IsAcceptedFillReference(int32_t fill) { return gFillsOffMode || NamesCropSource(fill); }

bool IsCropFill(int32_t fill) {
  return (gRedrawContext && gRedrawContext->GetCropFillOverride()) || NamesCropSource(fill);
}

// ---------------------------------------------------------------------------

void SetNodeVisible(ObjectHandle h, bool visible) {
  NodeRecord* n = NodeOf(h);
  if (!n) return;
  n->fState = visible ? uint16_t(n->fState | kNodeVisible) : uint16_t(n->fState & ~kNodeVisible);
}

void SetObjectOpacity(ObjectHandle h, uint8_t percentage, int /*flag*/) {
  NodeRecord* n = Attrs(h);
  if (!n || !TypeHas(h, kTypeHasOpacity)) return;
  n->fOpacity[0] = percentage > 100 ? 100 : percentage;
}

uint8_t GetObjectOpacity(ObjectHandle h) {
  NodeRecord* n = Attrs(h);
  if (!n || !TypeHas(h, kTypeHasOpacity)) return 100;
  return n->fOpacity[0];
}

uint16_t GetNodeByClass(ObjectHandle h) {
  NodeRecord* n = NodeOf(h);
  return n ? n->fByClass : 0;
}

bool IsOpacityByClass(ObjectHandle h) { return HasByClass(h, kOpacityByClass); }

void SetNodeFillColorByClass(ObjectHandle h, bool set) {
  if (set) ResetFillColors(h);
  SetByClassBits(h, kFillColorByClass, set);
}

void SetNodeOpacityByClass(ObjectHandle h, bool set) {
  if (set) ResetOpacity(h);
  SetByClassBits(h, kOpacityByClass, set);
}

void SetNodeLSByClass(ObjectHandle h, bool set) {
  if (set) ResetLineStyle(h);
  SetByClassBits(h, kLSByClass, set);
}

void SetNodePenColorByClass(ObjectHandle h, bool set) {
  if (set) ResetPenColors(h);
  SetByClassBits(h, kPenColorByClass, set);
}

void SetNodeLWByClass(ObjectHandle h, bool set) {
  if (set) ResetLineWeight(h);
  SetByClassBits(h, kLWByClass, set);
}

void SetNodeFPatByClass(ObjectHandle h, bool set) {
  if (set) ResetOwnFill(h);
  SetByClassBits(h, kFPatByClass, set);
}

void SetNodeMarkerByClass(ObjectHandle h, bool set) {
  if (set) ResetMarkers(h);
  SetByClassBits(h, kMarkerByClass, set);
}

void SetNodeByClassFlags(ObjectHandle h, uint16_t flags) {
  NodeRecord* n = NodeOf(h);
  if (!n) return;
  n->fByClass = flags;
  if (flags & kFPatByClass) {
    SetObjectFillPattern(h, 0, 1);
    EnsureFillSpace(h);
  }
  if (flags & kFillColorByClass) ResetFillColors(h);
  if (flags & kLSByClass) ResetLineStyle(h);
  if (flags & kPenColorByClass) ResetPenColors(h);
  if (flags & kLWByClass) ResetLineWeight(h);
  if (flags & kMarkerByClass) ResetMarkers(h);
}

void SetObjectClass(ObjectHandle h, int32_t classRef, bool check) {
  NodeRecord* n = NodeOf(h);
  if (!n) return;
  int type = n->fType;
  if (!NodeTypeHasFlag(type, kTypeHasAttributes) && type != kSymbolDefNode && type != kLayerLinkNode) {
    if (classRef == 0) n->fClass = 0;
    return;
  }
  if (!check) {
    n->fClass = classRef;
    return;
  }
  if (GetNodeType(ResolveRefNumber(classRef)) == kClassNode) {
    n->fClass = classRef;
  } else if (gCurrentDrawing) {
    n->fClass = gCurrentDrawing->fDefaultClass;
  }
}

// ---------------------------------------------------------------------------
// Effective attributes.

uint8_t ScaleLineWeightForViewport(uint8_t weight) {
  if (weight == 0) return 0;
  ObjectHandle viewport = GetViewportBeingDrawn();
  if (!viewport && gDraw3DSegsActive) viewport = GetViewportBeingRendered();
  if (!viewport) return weight;
  const TAttributeHooks& hooks = AttributeHooks();
  double x = weight;
  int16_t mode = hooks.getViewportRenderMode ? hooks.getViewportRenderMode(viewport) : 0;
  if (!(mode == kViewportRenderModeViewportal && gDrawingViewportal)) {
    double scale = hooks.getViewportLineWeightScale ? hooks.getViewportLineWeightScale(viewport) : 1.0;
    // A viewport without line-weight data answers a negative scale: draw the
    // weight as it is rather than turning every line into a hairline.
    if (scale >= 0 && std::isfinite(scale)) x = weight * scale;
  }
  if (x >= 255) return 255;
  double r = x >= 0 ? x + 0.5000000001 : x - 0.5000000001;
  r = std::clamp(r, -32767.0, 32767.0);
  long rounded = long(r);
  return rounded < 2 ? 1 : uint8_t(rounded);
}

int8_t GetEffectiveLineStyle(ObjectHandle h) {
  return Effective<int8_t>(
      h, kLSByClass, OverrideUse::Normal, [&] { return OwnLineStyle(h); },
      [](const TClassOverrideRecord& r) { return r.lineStyle; }, [](const TClassAttributes& c) { return c.lineStyle; });
}

uint8_t GetEffectiveLineWeight(ObjectHandle h) { return ScaleLineWeightForViewport(EffectiveLineWeightUnscaled(h)); }

void GetEffectiveLineAttributes(ObjectHandle h, TLineAttributes* out) {
  if (!out) return;
  out->style = GetEffectiveLineStyle(h);
  out->weight = GetEffectiveLineWeight(h);
}

uint16_t GetEffectivePenForeColor(ObjectHandle h) {
  return Effective<uint16_t>(
      h, kPenColorByClass, OverrideUse::Normal, [&] { return OwnColor<&NodeRecord::fPenFore>(h); },
      [](const TClassOverrideRecord& r) { return r.penFore; }, [](const TClassAttributes& c) { return c.penFore; });
}

uint16_t GetEffectivePenBackColor(ObjectHandle h) {
  return Effective<uint16_t>(
      h, kPenColorByClass, OverrideUse::PenBack, [&] { return OwnColor<&NodeRecord::fPenBack>(h); },
      [](const TClassOverrideRecord& r) { return r.penBack; }, [](const TClassAttributes& c) { return c.penBack; });
}

uint16_t GetEffectiveFillForeColor(ObjectHandle h) {
  return Effective<uint16_t>(
      h, kFillColorByClass, OverrideUse::Normal, [&] { return OwnColor<&NodeRecord::fFillFore>(h); },
      [](const TClassOverrideRecord& r) { return r.fillFore; }, [](const TClassAttributes& c) { return c.fillFore; });
}

uint16_t GetEffectiveFillBackColor(ObjectHandle h) {
  return Effective<uint16_t>(
      h, kFillColorByClass, OverrideUse::Normal, [&] { return OwnColor<&NodeRecord::fFillBack>(h); },
      [](const TClassOverrideRecord& r) { return r.fillBack; }, [](const TClassAttributes& c) { return c.fillBack; });
}

void GetEffectiveColors(ObjectHandle h, TEffectiveColors* out) {
  if (!out) return;
  out->fillFore = GetEffectiveFillForeColor(h);
  out->fillBack = GetEffectiveFillBackColor(h);
  out->penFore = GetEffectivePenForeColor(h);
  out->penBack = GetEffectivePenBackColor(h);
}

uint8_t GetEffectiveOpacity(ObjectHandle h) {
  return Effective<uint8_t>(
      h, kOpacityByClass, OverrideUse::Normal, [&] { return GetObjectOpacity(h); },
      [](const TClassOverrideRecord& r) { return r.opacity; }, [](const TClassAttributes& c) { return c.opacity; });
}

int32_t GetEffectiveFillPattern(ObjectHandle h) {
  return Effective<int32_t>(
      h, kFPatByClass, OverrideUse::Normal, [&] { return OwnFill(h); },
      [](const TClassOverrideRecord& r) { return r.fill; }, [](const TClassAttributes& c) { return c.fill; });
}

int GetEffectiveFillKind(ObjectHandle h) { return GetFillStyleKind(GetEffectiveFillPattern(h)); }

// ---------------------------------------------------------------------------
// Fills.

bool SetObjectFillPattern(ObjectHandle h, int32_t fill, int keepByClass) {
  NodeRecord* n = Attrs(h);
  if (!n) return false;
  int type = n->fType;
  const TAttributeHooks& hooks = AttributeHooks();

  if (!NodeTypeHasFlag(type, kTypeHasFill) && type != kDimensionNode && type != kLineNode && IsCropObjectOfViewport(h)) {
    n->fFill = 0;
    return false;
  }
  if (!IsValidFillReference(fill) && !IsAcceptedFillReference(fill)) return false;

  if (type == kViewportNode) PassViewportFillChange(h, GetEffectiveFillPattern(h), fill);

  bool wasByClass = HasByClass(h, kFPatByClass);
  if (!keepByClass) SyncFillFromClass(h, false);
  n = Attrs(h);
  if (!n) return false;
  if (!wasByClass && n->fFill == fill) return false;

  int32_t oldFill = n->fFill;
  if (hooks.getOrCreateFillSpace) hooks.getOrCreateFillSpace(h);
  n = Attrs(h);
  if (!n) return false;
  int newKind = GetFillStyleKind(fill);

  bool resourceKind = newKind == kFillKindTile || newKind == kFillKindGradient || newKind == kFillKindImage;
  bool pluginWithContents =
      type == kPluginObjectNode && hooks.pluginObjectHasContents && hooks.pluginObjectHasContents(h);
  if (resourceKind) {
    bool extrudeLike = NodeTypeHasFlag(type, kTypeIs3D) && !NodeTypeHasFlag(type, kTypeHasPlanGraphics);
    if (extrudeLike || type == kRenderPolygonNode || pluginWithContents) return false;
    if (newKind == kFillKindTile && hooks.isEditingTile && hooks.isEditingTile()) return false;
  }

  int decidingKind = newKind;
  if (wasByClass && keepByClass == 1) {
    TClassAttributes cls;
    decidingKind = ReadClassAttributes(ResolveClassRecord(n->fClass), &cls) ? GetFillStyleKind(cls.fill) : 0;
  }

  n->fFill = fill;
  bool result = true;
  if (IsResourceFillKind(decidingKind) && type != kLineNode && !EnsureFillSpace(h)) {
    // Put the old fill and by-class state back. The flag is restored
    // directly: going through SyncFillFromClass would store a new fill and
    // update the fill space again, which has just failed.
    if ((n = Attrs(h)) != nullptr) n->fFill = oldFill;
    SetByClassBits(h, kFPatByClass, wasByClass);
    result = false;
  }
  if (IsDLCropObject(h)) {
    SetByClassBits(h, kFPatByClass, false);
    if ((n = Attrs(h)) != nullptr) n->fFill = 0;
  }
  return result;
}

void SyncFillFromClass(ObjectHandle h, bool byClass) {
  if (!NodeOf(h)) return;
  bool isViewport = GetNodeType(h) == kViewportNode;
  int32_t oldFill = isViewport ? GetEffectiveFillPattern(h) : 0;
  if (byClass) {
    if (TypeHas(h, kTypeHasFill)) SetObjectFillPattern(h, 0, 1);
    SetByClassBits(h, kFPatByClass, true);
  } else {
    SetByClassBits(h, kFPatByClass, false);
  }
  if (HasByClass(h, kFPatByClass)) EnsureFillSpace(h);
  if (isViewport) PassViewportFillChange(h, oldFill, GetEffectiveFillPattern(h));
}

void SetNodeFillRaw(ObjectHandle h, int32_t fill, bool keepByClass) {
  NodeRecord* n = Attrs(h);
  if (!n) return;
  if (!keepByClass) n->fByClass = uint16_t(n->fByClass & ~kFPatByClass);
  n->fFill = fill;
}

// ---------------------------------------------------------------------------

void SetObjectBounds(ObjectHandle h, const WorldRect& bounds, bool reshape) {
  NodeRecord* n = NodeWithSize(h, offsetof(NodeRecord, fFirstChild));
  if (!n || !TypeHas(h, kTypeHas2DBounds)) return;
  n->fBounds[0] = bounds.top;
  n->fBounds[1] = bounds.left;
  n->fBounds[2] = bounds.bottom;
  n->fBounds[3] = bounds.right;
  if (!reshape || bounds.bottom > bounds.top || bounds.left > bounds.right) return;
  int type = GetNodeType(h);
  if (type != kRectNode && type != kOvalNode && type != kRoundRectNode) return;
  const TAttributeHooks& hooks = AttributeHooks();
  if (!hooks.isBoxAxisAligned || !hooks.setRotBox || !hooks.isBoxAxisAligned(h)) return;
  hooks.setRotBox(h, WorldPt(bounds.left, bounds.bottom), WorldPt(1, 0), bounds.right - bounds.left,
                  bounds.top - bounds.bottom);
}
