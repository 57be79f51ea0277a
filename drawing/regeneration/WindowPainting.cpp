#include "drawing/regeneration/WindowPainting.h"

#include "app/windows/DocumentWindowRecord.h"
#include "drawing/drawpad/DrawPad.h"
#include "drawing/engine/InvalidationSink.h"
#include "drawing/regeneration/RegenerationManager.h"
#include "foundation/platform/UserLog.h"
#include "model/filing/commands/DocumentWindowSlots.h"

#include <algorithm>

bool gNurbsPointEditorWidens = false;
bool gPointEditorWidens = false;
bool (*gIsFullWindowRedrawEditState)() = nullptr;

namespace {

// Set while PaintArea regenerates, so that a paint request arriving during
// the drawing does not regenerate again.
bool gPainting = false;

int16_t Saturate(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

bool WindowInUse(int number) { return number >= 1 && number <= kDocumentWindowSlots && GetDocumentWindowRecord(number - 1).fInUse; }

}  // namespace

void SelectCurrentWindowManager() {
  TDocumentWindowRecord* w = CurrentDocumentWindow();
  gRegenerationManager = w ? w->fRegenerationManager : nullptr;
}

bool PaintArea(int16_t n, const TRegion& region) {
  LogMessage(11, "DocumentWindowManager::PaintArea begin\n");
  if (n <= 0 || gOpenDocWindowCount <= 0) {
    LogMessage(11, "DocumentWindowManager::PaintArea end\n");
    return false;
  }
  if (!WindowInUse(n)) return true;
  const int16_t s = gCurrentDocWindowIndex;
  if (n != s) SelectDocumentWindow(n);
  SelectCurrentWindowManager();
  TRegenerationManager* m = gRegenerationManager;
  if (m && !m->IsTimedProgressiveRefreshOn() && !gPainting) {
    gPainting = true;
    m->AddRefreshArea(region);
    m->RegenerateInvalidArea();
    gPainting = false;
  }
  DrawPadFocusStack().PushUnfocus();
  RefreshRulersOfCurrentWindow();
  DrawPadFocusStack().PopUnfocus();
  if (gCurrentDocWindowIndex != s && s >= 1 && s <= gOpenDocWindowCount) {
    SelectDocumentWindow(s);
    SelectCurrentWindowManager();
  }
  return true;
}

void SubstituteFullWindowRect(Rect16* r) {
  if (!r || !gIsFullWindowRedrawEditState) return;
  const int n = gCurrentDocWindowIndex;
  if (n < 1 || n > kDocumentWindowSlots || !gIsFullWindowRedrawEditState()) return;
  const TDocumentWindowRecord& w = GetDocumentWindowRecord(n - 1);
  *r = Rect16{w.fWindowRect[0], w.fWindowRect[1], w.fWindowRect[2], w.fWindowRect[3]};
}

void InvalidateDrawingAreaThroughManager(const Rect16& area, bool throughManager) {
  if (gInvalidationSuspended) return;
  Rect16 r = area;
  SubstituteFullWindowRect(&r);
  const int grow = gNurbsPointEditorWidens ? 60 : (gPointEditorWidens ? 40 : 0);
  if (grow) r = Rect16{Saturate(r.top - grow), Saturate(r.left - grow), Saturate(r.bottom + grow), Saturate(r.right + grow)};
  if (throughManager && gRegenerationManager) gRegenerationManager->AddInvalidArea(r);
  if (gRegenerationManager && gRegenerationManager->GetWindowPad())
    gRegenerationManager->GetWindowPad()->InvalidateArea(r, false);
}

void InvalidateWindowArea(int16_t index, const Rect16& r) {
  if (gInvalidationSuspended) return;
  TDocumentWindowRecord& w = GetDocumentWindowRecord(index);
  TRegenerationManager* m = w.fRegenerationManager;
  if (!m) return;
  m->AddInvalidArea(r);
  if (m->GetWindowPad()) m->GetWindowPad()->InvalidateArea(r, false);
}

bool RefreshScreenRect(int32_t top, int32_t left, int32_t bottom, int32_t right, bool composeFirst) {
  if (!gRegenerationManager) return false;
  if (composeFirst) gRegenerationManager->ComposeRect(top, left, bottom, right);
  gRegenerationManager->PresentRect(top, left, bottom, right);
  return false;
}

// ---------------------------------------------------------------------------
// Focus stack

TDrawPadFocusStack& DrawPadFocusStack() {
  static TDrawPadFocusStack stack;
  return stack;
}

void TDrawPadFocusStack::Record(int32_t level) {
  if (fTop >= 0 && fTop <= kLevels - 2) fLevels[++fTop] = level;
}

void TDrawPadFocusStack::Drop() {
  if (fTop >= 1 && fTop <= kLevels - 1) --fTop;
}

bool TDrawPadFocusStack::PushFocus() {
  bool acquired = false;
  if ((fFocusDepth == 0 || TopLevel() == 2) && gDrawPad && !gDrawPad->IsFocused()) acquired = gDrawPad->Focus();
  Record(1);
  ++fFocusDepth;
  return acquired;
}

bool TDrawPadFocusStack::PopFocus() {
  --fFocusDepth;
  Drop();
  if ((fFocusDepth == 0 || TopLevel() == 2) && gDrawPad && gDrawPad->IsFocused()) return gDrawPad->Unfocus();
  return false;
}

bool TDrawPadFocusStack::PushUnfocus() {
  bool released = false;
  if (TopLevel() == 1 && gDrawPad && gDrawPad->IsFocused()) released = gDrawPad->Unfocus();
  Record(2);
  ++fUnfocusDepth;
  return released;
}

bool TDrawPadFocusStack::PopUnfocus() {
  --fUnfocusDepth;
  Drop();
  if (TopLevel() == 1 && gDrawPad && !gDrawPad->IsFocused()) return gDrawPad->Focus();
  return false;
}
