#include "model/attributes/DefaultAttributes.h"

#include "drawing/shapes/FillStyle.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/LayerVisibility.h"
#include "model/undo/UndoSystem.h"

namespace {

NodeRecord* Attrs(ObjectHandle h) { return NodeWithSize(h, kNodeAttributesEnd); }

bool TypeHas(ObjectHandle h, uint16_t flag) { return NodeTypeHasFlag(GetNodeType(h), flag); }

void ClearByClass(ObjectHandle h, uint16_t bits) {
  if (NodeRecord* n = NodeOf(h)) n->fByClass = uint16_t(n->fByClass & ~bits);
}

// A dash line style on a type that cannot draw dashes becomes solid (2).
void MakeLineStyleSolid(ObjectHandle h) {
  if (NodeRecord* n = Attrs(h)) n->fLineStyle = 2;
  ClearByClass(h, kLSByClass);
}

void GiveClassTextures(ObjectHandle h, const TClassAttributes& cls) {
  const TAttributeHooks& hooks = AttributeHooks();
  if (!(cls.options & kClassUseTextures) || !hooks.isTexturableObject || !hooks.setClassPartTexture ||
      !hooks.isTexturableObject(h))
    return;
  SetUndoOption(kUndoOptionClassTextures);
  hooks.setClassPartTexture(h, 3);
  int type = GetNodeType(h);
  if (type == kWallNode || type == kRoundWallNode) {
    hooks.setClassPartTexture(h, 7);
    hooks.setClassPartTexture(h, 8);
  } else if (type == kRoofNode) {
    hooks.setClassPartTexture(h, 17);
    hooks.setClassPartTexture(h, 20);
  }
  ClearUndoOption(kUndoOptionClassTextures);
}

}  // namespace

void ApplyByClassDefaults(ObjectHandle h, uint16_t defaults) {
  SyncFillFromClass(h, defaults & kDefaultFillByClass);
  SetNodeFillColorByClass(h, defaults & kDefaultFillColorByClass);
  SetNodeOpacityByClass(h, defaults & kDefaultOpacityByClass);
  SetNodeLSByClass(h, defaults & kDefaultLSByClass);
  SetNodeLWByClass(h, defaults & kDefaultLWByClass);
  SetNodePenColorByClass(h, defaults & kDefaultPenColorByClass);
  SetNodeOpacityByClass(h, defaults & kDefaultOpacityByClass);
  SetNodeMarkerByClass(h, defaults & kDefaultMarkerByClass);
}

void ApplyDefaultAttributes(uint32_t nodeSize, ObjectHandle h, int32_t classRef) {
  TDrawingRecord* doc = gCurrentDrawing;
  if (!h || !doc || !NodeOf(h)) return;
  int type = GetNodeType(h);

  if (!NodeTypeHasFlag(type, kTypeHasAttributes) && type != kSymbolDefNode && type != kLayerLinkNode) {
    SetObjectClass(h, 0, true);
  } else if (classRef >= 0 && GetNodeType(ResolveRefNumber(classRef)) == kClassNode) {
    SetObjectClass(h, classRef, true);
    int visibility = GetClassVisibility(classRef, -1, false);
    SetNodeVisible(h, visibility == kVisible || visibility == kGrayed || type == kSymbolDefNode);
  } else {
    SetObjectClass(h, doc->fActiveClass, true);
  }

  if (nodeSize < uint32_t(kNodeAttributesEnd) || !Attrs(h)) return;
  const TCurrentAttributes& cur = doc->fAttributes;

  NodeRecord* n = Attrs(h);
  n->fLineStyle = cur.lineStyle;
  n->fLineWeight = cur.lineWeight;
  ClearByClass(h, kLSByClass | kLWByClass);
  if (cur.lineStyle < 0 && !NodeTypeHasFlag(type, kTypeTakesDashStyle)) MakeLineStyleSolid(h);

  SetObjectFillPattern(h, cur.fill, 0);

  if ((n = Attrs(h)) != nullptr) {
    n->fFillFore = cur.fillFore;
    n->fFillBack = cur.fillBack;
    n->fPenFore = cur.penFore;
    n->fPenBack = cur.penBack;
  }
  ClearByClass(h, kPenColorByClass | kFillColorByClass);

  SetObjectOpacity(h, cur.opacity, 0);

  int32_t objectClass = NodeOf(h)->fClass;
  if (ObjectHandle classNode = ResolveRefNumber(objectClass)) {
    TClassAttributes cls;
    cls.options = 0;
    ReadClassAttributes(classNode, &cls);
    GiveClassTextures(h, cls);
    if (cls.options & kClassUseAttributes)
      SetNodeByClassFlags(h, 0xFFFF);
    else
      ApplyByClassDefaults(h, cur.byClassDefaults);
  }

  int8_t effective = GetEffectiveLineStyle(h);
  if (effective < 0 && !NodeTypeHasFlag(type, kTypeTakesDashStyle))
    MakeLineStyleSolid(h);
  else if (type == kTextNode && (effective > 2 || effective < 0))
    MakeLineStyleSolid(h);
}

bool CopyGraphicAttributes(ObjectHandle source, ObjectHandle destination) {
  if (!source || !destination) return false;
  NodeRecord* src = NodeOf(source);
  if (!src || !NodeOf(destination)) return true;
  const TAttributeHooks& hooks = AttributeHooks();

  SetObjectClass(destination, src->fClass, true);

  NodeRecord* s = Attrs(source);
  NodeRecord* d = Attrs(destination);
  if (s && d) {
    d->fLineStyle = s->fLineStyle;
    d->fLineWeight = s->fLineWeight;
  }
  ClearByClass(destination, kLSByClass | kLWByClass);

  if (s) SetObjectOpacity(destination, GetObjectOpacity(source), 0);

  if (s && (d = Attrs(destination)) != nullptr) {
    d->fFillFore = s->fFillFore;
    d->fFillBack = s->fFillBack;
    d->fPenFore = s->fPenFore;
    d->fPenBack = s->fPenBack;
  }
  ClearByClass(destination, kPenColorByClass | kFillColorByClass);

  if (s && TypeHas(source, kTypeHas2DBounds) && TypeHas(destination, kTypeHas2DBounds)) {
    SetObjectFillPattern(destination, s->fFill, 0);
    if (IsResourceFillKind(GetEffectiveFillKind(source))) {
      ObjectHandle space = hooks.getOrCreateFillSpace ? hooks.getOrCreateFillSpace(destination) : nullptr;
      if (!space && hooks.ensureFillSpace) hooks.ensureFillSpace(destination, true);
      if (hooks.copyFillSpace) hooks.copyFillSpace(source, destination);
    }
  }

  SetNodeByClassFlags(destination, GetNodeByClass(source));

  bool suppressed = hooks.isMarkerCopySuppressed && hooks.isMarkerCopySuppressed();
  if (!suppressed && hooks.canCarryMarkers && hooks.hasMarkerRecord && hooks.getMarkers && hooks.setMarkers &&
      hooks.canCarryMarkers(destination) && hooks.hasMarkerRecord(source)) {
    TMarkerPart start, end;
    bool ensured = hooks.ensureMarkerRecord ? hooks.ensureMarkerRecord(destination) : hooks.hasMarkerRecord(destination);
    if (ensured && hooks.getMarkers(source, &start, &end)) hooks.setMarkers(destination, start, end);
  }
  return true;
}

void SaveAndAdoptCurrentAttributes(TAttributeSnapshot* snapshot, ObjectHandle object) {
  if (!snapshot) return;
  *snapshot = TAttributeSnapshot{};
  TDrawingRecord* doc = gCurrentDrawing;
  if (!doc) return;
  TCurrentAttributes& cur = doc->fAttributes;
  snapshot->lineStyle = cur.lineStyle;
  snapshot->lineWeight = cur.lineWeight;
  snapshot->fillFore = cur.fillFore;
  snapshot->fillBack = cur.fillBack;
  snapshot->penFore = cur.penFore;
  snapshot->penBack = cur.penBack;
  snapshot->fill = cur.fill;
  snapshot->opacity = cur.opacity;
  snapshot->activeClass = doc->fActiveClass;
  snapshot->byClassDefaults = cur.byClassDefaults;
  snapshot->gradient = cur.gradient;
  snapshot->image = cur.image;

  NodeRecord* n = NodeOf(object);
  if (!n) return;
  doc->fActiveClass = n->fClass;
  uint16_t flags = n->fByClass;
  uint16_t defaults = 0;
  if (flags & kFPatByClass) defaults |= kDefaultFillByClass;
  if (flags & kFillColorByClass) defaults |= kDefaultFillColorByClass;
  if (flags & kOpacityByClass) defaults |= kDefaultOpacityByClass;
  if (flags & kLSByClass) defaults |= kDefaultLSByClass;
  if (flags & kLWByClass) defaults |= kDefaultLWByClass;
  if (flags & kPenColorByClass) defaults |= kDefaultPenColorByClass;
  if (flags & kMarkerByClass) defaults |= kDefaultMarkerByClass;
  cur.byClassDefaults = defaults;
  cur.fill = GetEffectiveFillPattern(object);
  TEffectiveColors colors;
  GetEffectiveColors(object, &colors);
  cur.fillFore = colors.fillFore;
  cur.fillBack = colors.fillBack;
  cur.penFore = colors.penFore;
  cur.penBack = colors.penBack;
  cur.lineStyle = GetEffectiveLineStyle(object);
  cur.lineWeight = GetEffectiveLineWeight(object);
  cur.opacity = 100;
  cur.opacity2 = 100;
  const TAttributeHooks& hooks = AttributeHooks();
  int kind = GetFillStyleKind(cur.fill);
  if (kind == kFillKindGradient && hooks.readGradientParams) hooks.readGradientParams(object, &cur.gradient);
  if (kind == kFillKindImage && hooks.readImageParams) hooks.readImageParams(object, &cur.image);
}

void RestoreCurrentAttributes(const TAttributeSnapshot& snapshot) {
  TDrawingRecord* doc = gCurrentDrawing;
  if (!doc) return;
  TCurrentAttributes& cur = doc->fAttributes;
  cur.lineStyle = snapshot.lineStyle;
  cur.lineWeight = snapshot.lineWeight;
  cur.fillFore = snapshot.fillFore;
  cur.fillBack = snapshot.fillBack;
  cur.penFore = snapshot.penFore;
  cur.penBack = snapshot.penBack;
  cur.fill = snapshot.fill;
  cur.opacity = snapshot.opacity;
  cur.opacity2 = snapshot.opacity;
  doc->fActiveClass = snapshot.activeClass;
  cur.byClassDefaults = snapshot.byClassDefaults;
  cur.gradient = snapshot.gradient;
  cur.image = snapshot.image;
  const TAttributeHooks& hooks = AttributeHooks();
  if (hooks.isScriptRunning && hooks.isScriptRunning() && hooks.resetAllVisibilities) hooks.resetAllVisibilities(false);
}
