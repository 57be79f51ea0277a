#include "drawing/engine/PassDrawing.h"

#include "drawing/engine/ObjectDrawing.h"

TPassObjectDrawer gPassObjectDrawer = nullptr;

namespace {

// Makes a context current for a scope.
class TCurrentContextSetter {
 public:
  explicit TCurrentContextSetter(TRedrawContext* context) : fOld(gRedrawContext) {
    if (context) gRedrawContext = context;
  }
  ~TCurrentContextSetter() { gRedrawContext = fOld; }
  TCurrentContextSetter(const TCurrentContextSetter&) = delete;
  TCurrentContextSetter& operator=(const TCurrentContextSetter&) = delete;

 private:
  TRedrawContext* fOld;
};

}  // namespace

void DrawObjectInPass(ObjectHandle object, TRedrawContext* context) {
  if (!NodeOf(object)) return;
  TCurrentContextSetter current(context);
  if (gPassObjectDrawer) {
    gPassObjectDrawer(object, context);
    return;
  }
  LLDrwObject(object, nullptr);
}

void DrawLayerLinkCache(ObjectHandle container, TRedrawContext* context) {
  if (!HasChildList(container)) return;
  for (ObjectHandle h = GetNodeFirstChild(container); h; h = GetNodeNext(h)) {
    int type = GetNodeType(h);
    if (type == kEndNode) break;
    if (type == kPlaceholderNode || !NodeStateHas(h, kNodeVisible)) continue;
    DrawObjectInPass(h, context);
  }
}
