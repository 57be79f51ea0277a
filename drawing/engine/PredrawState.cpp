#include "drawing/engine/PredrawState.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/engine/RenderState.h"
#include "drawing/engine/ViewSupport.h"
#include "host/toolbox/MemoryManager.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/objects/Copying.h"
#include "model/objects/ObjectLists.h"
#include "model/undo/UndoPrimitive.h"

#include <cstring>
#include <memory>

bool gPredrawActive = false;

namespace {

constexpr int kUndoOptionNoRecording = 58;

int32_t PluginIndexOf(ObjectHandle object) {
  const auto f = PredrawHooks().pluginIndexOfObject;
  return f ? f(object) : -1;
}

bool Handles(int32_t index) {
  const auto f = PredrawHooks().handlesPluginKind;
  return index >= 0 && f && f(index);
}

}  // namespace

TPredrawHooks& PredrawHooks() {
  static TPredrawHooks hooks;
  return hooks;
}

CPredrawState::CPredrawState(ObjectHandle* slot) : fSlot(slot) { gPredrawActive = false; }

CPredrawState::~CPredrawState() {
  if (fReplaced && fSlot) {
    // A clone made here is this state's own; an extension's substitute is
    // the extension's.
    if (fOwnClone && *fSlot == fOwnClone) DisposeObjectTree(fOwnClone);
    *fSlot = fReplaced;
  }
  gPredrawActive = false;
}

bool CPredrawState::WouldSubstitute() const {
  if (!fSlot || GetNodeType(*fSlot) != kPluginObjectNode) return false;
  return Handles(PluginIndexOf(*fSlot));
}

bool CPredrawState::Substitute(int32_t* index) {
  if (!fSlot || fReplaced || GetNodeType(*fSlot) != kPluginObjectNode) return false;
  *index = PluginIndexOf(*fSlot);
  if (!Handles(*index)) return false;
  fReplaced = *fSlot;
  ObjectHandle substitute = PredrawHooks().getSubstitute ? PredrawHooks().getSubstitute(*index, fReplaced) : nullptr;
  if (!substitute) {
    substitute = CloneObject(fReplaced);
    fOwnClone = substitute;
  }
  *fSlot = substitute;
  if (NodeRecord* n = NodeOf(substitute)) {
    // The substitute stands alone: it is in no list.
    n->fNext = 0;
    n->fPrev = 0;
    EnsureContainerEndNode(substitute);
  }
  if (PredrawHooks().clearContext) PredrawHooks().clearContext();
  return true;
}

bool CPredrawState::PrepareForScreen() {
  int32_t index = -1;
  bool handled = false;
  if (Substitute(&index)) {
    SetUndoOption(kUndoOptionNoRecording);
    const auto add = PredrawHooks().addContextObject;
    Handle viewport = GetCheckedViewportBeingRendered(), dlViewport = GetCheckedDLViewportBeingRendered();
    if (add && viewport) add(viewport);
    if (add && dlViewport) add(dlViewport);
    if (PredrawHooks().prepareScreenDraw) PredrawHooks().prepareScreenDraw(index, fReplaced, *fSlot);
    ClearUndoOption(kUndoOptionNoRecording);
    handled = true;
  }
  gPredrawActive = true;
  return handled;
}

namespace {

// The render globals become the extension's context objects.
void AddRenderContextObjects() {
  const auto add = PredrawHooks().addContextObject;
  Handle viewport = GetCheckedViewportBeingRendered(), dlViewport = GetCheckedDLViewportBeingRendered();
  if (add && viewport) add(viewport);
  if (add && dlViewport) add(dlViewport);
}

}  // namespace

void CPredrawState::PrepareForRender() {
  int32_t index = -1;
  if (Substitute(&index)) {
    SetUndoOption(kUndoOptionNoRecording);
    AddRenderContextObjects();
    if (PredrawHooks().prepareRenderDraw) PredrawHooks().prepareRenderDraw(index, fReplaced, *fSlot);
    ClearUndoOption(kUndoOptionNoRecording);
  }
  gPredrawActive = true;
}

bool GetPlugInObjectBoundsByExtension(ObjectHandle object, WorldCube* out) {
  if (!out) return false;
  out->SetEmpty();
  if (GetNodeType(object) != kPluginObjectNode) return false;
  const int32_t index = PluginIndexOf(object);
  const auto bounds = PredrawHooks().extensionBounds;
  if (!Handles(index) || !bounds) return false;
  SetUndoOption(kUndoOptionNoRecording);
  if (PredrawHooks().clearContext) PredrawHooks().clearContext();
  AddRenderContextObjects();
  const bool got = bounds(index, object, out);
  ClearUndoOption(kUndoOptionNoRecording);
  if (!got) out->SetEmpty();
  return got && !out->IsEmpty();
}

void TDrawObjectWireFrame::DrawBitmapFrame() {
  std::unique_ptr<TGraphicObjectHandler> handler(CreateGraphicObjectHandler(fObject));
  if (auto* h3 = dynamic_cast<TGraphic3DObjectHandler*>(handler.get())) DrawHandlerWireFrame(*h3);
}

TNodeStateBit10Restorer::~TNodeStateBit10Restorer() {
  NodeRecord* n = NodeOf(fObject);
  if (!n) return;
  n->fState &= uint16_t(~0x0400);
  if (fSaved) n->fState |= 0x0400;
}

bool RectsDiffer(const Rect32& a, const Rect32& b) { return !(a == b); }

void DrawWorldRectDiagonals(const WorldRect& r) {
  if (!gDrawPad) return;
  gDrawPad->RecordMoveTo(r.left, r.top);
  gDrawPad->RecordLineTo(r.right, r.bottom, 0);
  gDrawPad->RecordMoveTo(r.right, r.top);
  gDrawPad->RecordLineTo(r.left, r.bottom, 0);
}

void DrawPolyDiagonals(Handle xpoly) {
  if (!gDrawPad || !xpoly || !*xpoly) return;
  const long block = GetHandleSize(xpoly);
  if (block < kXPolyHeaderSize) return;
  int32_t size;
  std::memcpy(&size, *xpoly, sizeof size);
  if (size < kXPolyHeaderSize || size > block) return;
  if ((size - kXPolyHeaderSize) / 16 < 4) return;
  auto point = [&](int i) {
    double yx[2];
    std::memcpy(yx, *xpoly + kXPolyHeaderSize + 16 * i, sizeof yx);
    return WorldPt(yx[1], yx[0]);
  };
  const WorldPt p0 = point(0), p1 = point(1), p2 = point(2), p3 = point(3);
  gDrawPad->RecordMoveTo(p0.x, p0.y);
  gDrawPad->RecordLineTo(p2.x, p2.y, 0);
  gDrawPad->RecordMoveTo(p1.x, p1.y);
  gDrawPad->RecordLineTo(p3.x, p3.y, 0);
}
