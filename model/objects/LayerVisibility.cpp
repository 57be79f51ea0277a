#include "model/objects/LayerVisibility.h"

#include "model/filing/DrawingRecord.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/Walkers.h"

namespace {

ObjectHandle ClassNode(int32_t classRef) {
  auto lookup = ObjectModelHooks().refNumberToHandle;
  if (!lookup || classRef < 0) return nullptr;
  ObjectHandle h = lookup(classRef);
  return GetNodeType(h) == kClassNode ? h : nullptr;
}

// Shared rule of the two class visibilities.
int8_t ClassVisibility(int32_t classRef, int32_t activeClass, bool actualValue, long byteOffset, bool forceActual,
                       uint8_t showOthers, uint8_t grayOthers, int32_t docActiveClass) {
  if (activeClass == -1) activeClass = docActiveClass;
  if (forceActual) actualValue = true;
  if (!actualValue && classRef == activeClass) return kVisible;
  if (classRef < 0) return kInvisible;
  ObjectHandle cls = ClassNode(classRef);
  if (!cls && gCurrentDrawing) cls = ClassNode(gCurrentDrawing->fDefaultClass);
  int8_t value = 0;
  if (!cls || !ReadNodeField(cls, byteOffset, &value)) return kInvisible;
  if (actualValue) return value;
  if (!showOthers || value == kInvisible) return kInvisible;
  if (grayOthers) return kGrayed;
  return value;
}

}  // namespace

int16_t GetLayerVisibility(ObjectHandle layer, bool ownValue) {
  int16_t own = 0;
  if (GetNodeType(layer) != kLayerNode || !ReadNodeField(layer, kLayerVisibilityOffset, &own)) return kInvisible;
  if (ownValue) return own;
  TDrawingRecord* doc = gCurrentDrawing;
  if (!doc) return own;
  if (layer == doc->fActiveLayer) return kVisible;
  if (GetLayerKind(layer) == 2) return kInvisible;
  if (!doc->fShowOtherLayers) return kInvisible;
  if (own == kInvisible) return kInvisible;
  if (GetLayerKind(doc->fActiveLayer) == 2) return kInvisible;
  const TObjectModelHooks& hooks = ObjectModelHooks();
  if (hooks.isUnifiedViewOn && hooks.isUnifiedViewOn() && hooks.layerTakesPartInUnifiedView &&
      !hooks.layerTakesPartInUnifiedView(layer))
    return kInvisible;
  return doc->fGrayOtherLayers ? int16_t(kGrayed) : own;
}

int8_t GetClassVisibility(int32_t classRef, int32_t activeClass, bool actualValue) {
  const TObjectModelHooks& hooks = ObjectModelHooks();
  bool force = (hooks.isRenderingViewport && hooks.isRenderingViewport()) ||
               (hooks.isDrawingDLViewportWithOverrides && hooks.isDrawingDLViewportWithOverrides());
  TDrawingRecord* doc = gCurrentDrawing;
  return ClassVisibility(classRef, activeClass, actualValue, kClassVisibilityOffset, force,
                         doc ? doc->fShowOtherClasses : 1, doc ? doc->fGrayOtherClasses : 0,
                         doc ? doc->fActiveClass : 0);
}

int8_t GetObjectClassVisibility(ObjectHandle object, int32_t activeClass, bool actualValue) {
  NodeRecord* n = NodeOf(object);
  if (!n) return kInvisible;
  auto inDLViewport = ObjectModelHooks().isInDLViewportAuxList;
  if (n->fType == kLayerLinkNode && inDLViewport && inDLViewport(object)) return kVisible;
  return GetClassVisibility(n->fClass, activeClass, actualValue);
}

int8_t GetSecondClassVisibility(int32_t classRef, int32_t activeClass, bool actualValue) {
  const TObjectModelHooks& hooks = ObjectModelHooks();
  bool force = hooks.isRenderingViewport && hooks.isRenderingViewport();
  TDrawingRecord* doc = gCurrentDrawing;
  return ClassVisibility(classRef, activeClass, actualValue, kClassVisibility2Offset, force,
                         doc ? doc->fShowOtherClasses2 : 1, doc ? doc->fGrayOtherClasses2 : 0,
                         doc ? doc->fActiveClass2 : 0);
}

bool IsLayerShownForWalk(ObjectHandle layer) {
  if (gWalkAllObjects) return true;
  if (GetLayerVisibility(layer, false) != kVisible) return false;
  const TObjectModelHooks& hooks = ObjectModelHooks();
  if (hooks.isUnifiedViewOn && hooks.isUnifiedViewOn()) return true;
  double scale = hooks.getLayerScale ? hooks.getLayerScale(layer) : 1.0;
  double current = hooks.getCurrentLayerScale ? hooks.getCurrentLayerScale() : 1.0;
  if (!IsNearlyEqual(scale, current)) return false;
  int viewKind = hooks.getLayerViewKind ? hooks.getLayerViewKind(layer) : 6;
  return viewKind == 6 || (gCurrentDrawing && layer == gCurrentDrawing->fActiveLayer);
}
