#include "drawing/engine/ObjectDrawing.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/drawpad/DrawPadSavers.h"
#include "drawing/engine/ContainerWalkers.h"
#include "drawing/objects/DrawingModeSaver.h"
#include "drawing/objects/ProgramRandom.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/regeneration/RegenerationManager.h"
#include "model/bounds/ScreenBounds.h"
#include "model/objects/LayerVisibility.h"
#include "host/toolbox/MemoryManager.h"

#include <algorithm>

uint8_t gBoundsCullingOn = 1;
uint8_t gCullWithMargin = 0;
uint8_t gInObjectDraw = 0;
uint8_t gLayerLinkSeen = 0;
int16_t gCurrentViewProjection = 6;
bool gDrawingToDocumentWindow = false;

namespace {

template <typename T>
class TValueSaver {
 public:
  TValueSaver(T& value, T set) : fValue(value), fSaved(value) { value = set; }
  ~TValueSaver() { fValue = fSaved; }
  TValueSaver(const TValueSaver&) = delete;
  TValueSaver& operator=(const TValueSaver&) = delete;

 private:
  T& fValue;
  T fSaved;
};

bool InMode(int mode) { return gRedrawContext && gRedrawContext->IsInMode(mode); }

bool Ask(bool (*f)(ObjectHandle), ObjectHandle object) { return f ? f(object) : true; }

Rect16 Sect(const Rect16& a, const Rect16& b) {
  Rect16 r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
           std::min(a.right, b.right)};
  return r.IsEmpty() ? Rect16{} : r;
}

}  // namespace

TObjectDrawingHooks& ObjectDrawingHooks() {
  static TObjectDrawingHooks hooks;
  return hooks;
}

bool IsTypeDrawnInPrePass(int type) {
  switch (type) {
    case kGroupNode:
    case kSymbolNode:
    case kLayerLinkNode:
    case kLayerNode:
    case kWallNode:
    case kPluginObjectNode:
    case kRoundWallNode: return true;
    default: return false;
  }
}

void AfterObjectDrawn() {
  if (!gDrawingToDocumentWindow || !gRegenerationManager) return;
  const Rect16 window = GetCurrentWindowRect();
  gRegenerationManager->DoProgressiveRefresh(&window, true, false);
}

bool LLDrwObject(ObjectHandle object, const Rect16* clip) {
  const NodeRecord* node = NodeOf(object);
  if (!node) return false;
  const int type = node->fType;
  const TObjectDrawingHooks& hooks = ObjectDrawingHooks();
  // Entry tests: nothing is touched before they pass.
  if (!Ask(hooks.isObjectInWindowFilter, object)) return false;
  if (!Ask(hooks.passesWindowDrawFilter, object)) return false;
  if (type <= 0 || !PassesObjectTypeFilter(object)) return false;
  const bool prePass = InMode(34);
  if (prePass && !IsTypeDrawnInPrePass(type)) return false;

  // The same strokes on every redraw: the generator follows the object.
  ProgramSRand(HandleToId(object));
  bool sketched = false;
  if (!InMode(14) && !InMode(17) && !prePass && hooks.hasSketchStyle && hooks.drawObjectSketched)
    sketched = hooks.hasSketchStyle(object);

  if (!(node->fState & kNodeVisible) && GetObjectClassVisibility(object, -1, false) == -1) return false;
  if (!prePass && !Ask(hooks.isObjectVisibleAtCurrentScale, object)) return false;

  TValueSaver<uint8_t> margin(gCullWithMargin, 1);
  Rect16 screen;
  if (gBoundsCullingOn && clip && (NodeTypeHasFlag(type, kTypeHas2DBounds) || type == kLineNode)) {
    Rect16 bounds, drawn;
    ComputeObjectScreenBounds(object, bounds, drawn, sketched ? 1 : 0);
    const Rect16 area = drawn.IsEmpty() ? bounds : drawn;
    if (area.IsEmpty()) return false;
    if (!RectsOverlap(area, *clip)) {
      if (type == kLayerLinkNode) gLayerLinkSeen = 1;
      return false;
    }
    screen = area;
  }
  if (!screen.IsEmpty()) {
    if (clip) screen = Sect(screen, *clip);
    if (gDrawPad) {
      Rect16 drawRect;
      gDrawPad->GetDrawRect(&drawRect);
      screen = Sect(screen, drawRect);
    }
  }

  bool result = true;
  {
    TValueSaver<uint8_t> inDraw(gInObjectDraw, 1);
    if (sketched) {
      hooks.drawObjectSketched(object);
    } else if (hooks.drawObjectOfType) {
      result = hooks.drawObjectOfType(object, type, clip);
    } else {
      result = DrawObjectOfTypeLeast(object, type, clip);
    }
  }
  if (!prePass) AfterObjectDrawn();
  return result;
}

bool DrawListObject(ObjectHandle object, const Rect16* clip) {
  TRedrawContext* context = gRedrawContext;
  if (!context || context->refusesGray || context->redrawToGray ||
      GetObjectClassVisibility(object, -1, false) != kGrayed)
    return LLDrwObject(object, clip);
  // The object's pen turns grey and its own colours are off meanwhile.
  TLayerDrawStateSaver state(context);
  context->redrawToGray = true;
  context->SetRedrawToGray(object);
  const bool drew = LLDrwObject(object, clip);
  context->redrawToGray = false;
  return drew;
}
