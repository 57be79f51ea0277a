#include "drawing/regeneration/RegenerationManager.h"

#include "drawing/drawpad/DrawPadFactory.h"
#include "drawing/drawpad/DrawPadSavers.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/RedrawPass.h"
#include "drawing/regeneration/WindowPainting.h"
#include "foundation/platform/UserLog.h"
#include "model/bounds/Invalidation.h"
#include "foundation/strings/HighResolutionTimer.h"

#include <algorithm>

TRegenerationManager* gRegenerationManager = nullptr;
bool gInteractivePresentationBegun = false;
TDrawPad* gInteractiveSavedDrawPad = nullptr;
TRedrawTheDrawing gRedrawTheDrawing = &RedrawTheDrawingForRegeneration;

namespace {

int32_t (*gTickSource)() = nullptr;

Rect32 Widen(const Rect16& r) { return Rect32{r.top, r.left, r.bottom, r.right}; }

Rect16 BoundsOf(const TRegion& region) {
  Rect32 b;
  if (!region.GetBounds(&b)) return Rect16{};
  auto clamp16 = [](int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); };
  return Rect16{clamp16(b.top), clamp16(b.left), clamp16(b.bottom), clamp16(b.right)};
}

// The intersection of two rectangles, empty (all zero) when they do not
// meet.
Rect16 Sect(const Rect16& a, const Rect16& b) {
  Rect16 r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
           std::min(a.right, b.right)};
  return r.IsEmpty() ? Rect16{} : r;
}

// Overlap where touching edges count.
bool OverlapsOrTouches(const Rect16& a, const Rect16& b) {
  if (a.IsEmpty() || b.IsEmpty()) return false;
  return a.top <= b.bottom && b.top <= a.bottom && a.left <= b.right && b.left <= a.right;
}

void Unite(TRegion& region, const TRegion& more) {
  TRegion result;
  if (result.Union(region, more)) region.CopyFrom(result);
}

void Subtract(TRegion& region, const TRegion& less) {
  TRegion result;
  if (result.Difference(region, less)) region.CopyFrom(result);
}

TRegion RegionOf(const Rect16& r) {
  TRegion g;
  g.SetRect(r);
  return g;
}

template <typename F>
bool AddUnique(std::vector<F>& list, F f) {
  if (!f || std::find(list.begin(), list.end(), f) != list.end()) return false;
  list.push_back(f);
  return true;
}

template <typename F>
bool RemoveAll(std::vector<F>& list, F f) {
  const auto end = std::remove(list.begin(), list.end(), f);
  const bool removed = end != list.end();
  list.erase(end, list.end());
  return removed;
}

}  // namespace

int32_t GetTicks() {
  if (gTickSource) return gTickSource();
  return int32_t(GetTimerTickCount() / 16);
}

void SetTickSource(int32_t (*source)()) { gTickSource = source; }

TRegenerationPreferences& RegenerationPreferences() {
  static TRegenerationPreferences preferences;
  return preferences;
}

bool RectsOverlap(const Rect16& a, const Rect16& b) {
  if (a.IsEmpty() || b.IsEmpty()) return false;
  return a.top < b.bottom && b.top < a.bottom && a.left < b.right && b.left < a.right;
}

// ---------------------------------------------------------------------------
// Life

TRegenerationManager::TRegenerationManager(const TDrawPadDevice& window, const Rect16& r) {
  if (window.kind != 0) {
    fWindowPad = NewWindowDrawPad(window, kPadKindGDI);
    if (fWindowPad) fWindowPad->SetDrawRect(Widen(r));
  }
  const Rect32 bounds = Widen(r);
  fWindowRect = r;
  fCachePad = NewCachePad();
  fOverlayPad = GetDrawPadFactory()->NewDrawPad(bounds, 32, true, kPadKindARGB);
  fCompositionPad = GetDrawPadFactory()->NewDrawPad(bounds, 32, true, kPadKindARGB);
  // The overlay takes part in composition from the start: it starts clear.
  if (fOverlayPad) fOverlayPad->ClearToTransparent();
  if (!CanDraw()) {
    LogMessage(1, "TRegenerationManager: the drawing pads could not be made; the window shows no drawing\n");
    fLoggedMissingPads = true;
  }
  PrepareCachePad();
}

TRegenerationManager::~TRegenerationManager() {
  if (gInteractivePresentationBegun && gDrawPad == fWindowPad) {
    gDrawPad = gInteractiveSavedDrawPad;
    gInteractivePresentationBegun = false;
  }
  RemovePresentCallback(&DrawPresentationImageOverlay);
  fImageOverlay.Clear();
  if (gDrawPad == fCachePad || gDrawPad == fOverlayPad || gDrawPad == fCompositionPad || gDrawPad == fWindowPad)
    gDrawPad = nullptr;
  if (gRegenerationManager == this) gRegenerationManager = nullptr;
  delete fCachePad;
  delete fOverlayPad;
  delete fCompositionPad;
  delete fWindowPad;
}

TDrawPad* TRegenerationManager::NewCachePad() const {
  const int16_t kind = RegenerationPreferences().useAdvancedImaging ? kPadKindARGB : kPadKindGDI;
  return GetDrawPadFactory()->NewDrawPad(Widen(fWindowRect.IsEmpty() ? Rect16{0, 0, 1, 1} : fWindowRect), 32, true,
                                         kind);
}

void TRegenerationManager::PrepareCachePad() {
  if (!fCachePad) return;
  fCachePad->SetCanvasColor(RegenerationPreferences().blackBackground ? kPadBlack : kPadWhite);
  fCachePad->EraseRect(fWindowRect);
}

void TRegenerationManager::RecreateCachePad() {
  if (fSavedDrawPad == fCachePad) fSavedDrawPad = nullptr;
  if (gDrawPad == fCachePad) gDrawPad = fWindowPad;
  delete fCachePad;
  fCachePad = NewCachePad();
  PrepareCachePad();
}

// ---------------------------------------------------------------------------
// Areas

void TRegenerationManager::ResizeTheDrawing(const Rect16& n) {
  TRegion uncovered;
  uncovered.Difference(RegionOf(n), RegionOf(fWindowRect));
  const Rect16 old = fWindowRect;
  fWindowRect = n;
  // The raster pads start a new image when their rectangle changes: the
  // part of the cache that stays in the window is carried over, so that
  // only the uncovered strip has to be drawn again.
  TDrawPad* keep = nullptr;
  const Rect16 kept = Sect(old, n);
  if (fCachePad && !kept.IsEmpty()) {
    keep = GetDrawPadFactory()->NewDrawPad(Widen(kept), 32, true, kPadKindGDI);
    if (keep && !fCachePad->CopyBitsOut(keep, Widen(kept), Widen(kept), 0)) {
      delete keep;
      keep = nullptr;
    }
  }
  if (!n.IsEmpty()) {
    for (TDrawPad* pad : {fCachePad, fOverlayPad, fCompositionPad})
      if (pad) pad->SetDrawRect(Widen(n));
  }
  if (fCachePad) {
    PadColor canvas = fCachePad->GetCanvasColor();
    fCachePad->SetCanvasColor(canvas);
    if (fOverlayPad) fOverlayPad->ClearToTransparent();
    if (keep) {
      keep->CopyBitsOut(fCachePad, Widen(kept), Widen(kept), 0);
    } else if (!kept.IsEmpty()) {
      // Nothing could be carried over: the whole window is drawn again.
      uncovered.SetRect(n);
    }
  }
  delete keep;
  AddRefreshRect(n);
  Unite(fInvalid, uncovered);
}

void TRegenerationManager::AddInvalidArea(const Rect16& r) {
  if (!OverlapsOrTouches(r, fWindowRect)) return;
  Unite(fInvalid, RegionOf(r));
}

void TRegenerationManager::ValidateRect(const Rect16& r) { Subtract(fInvalid, RegionOf(r)); }

void TRegenerationManager::AddRefreshArea(const TRegion& region) { Unite(fRefresh, region); }

void TRegenerationManager::AddRefreshRect(const Rect16& r) {
  Rect16 s = r;
  SubstituteFullWindowRect(&s);
  if (!OverlapsOrTouches(s, fWindowRect)) return;
  fScratch.SetRect(s);
  Unite(fRefresh, fScratch);
}

// ---------------------------------------------------------------------------
// Redraw

void TRegenerationManager::RedrawTheDrawing(const TRegion& region) {
  if (!CanDraw()) {
    if (!fLoggedMissingPads) LogMessage(1, "TRegenerationManager: no drawing pads, nothing is drawn\n");
    fLoggedMissingPads = true;
    return;
  }
  if (gDrawPad != fWindowPad) {
    fSavedDrawPad = gDrawPad;
    gDrawPad = fWindowPad;
  }
  const Rect16 b = BoundsOf(region);
  TRegion copy;
  copy.CopyFrom(region);
  gDrawPad = fCachePad;
  const Rect16 d = Sect(b, fWindowRect);
  TRegenerationManager* saved = gRegenerationManager;
  gRegenerationManager = this;
  if (!d.IsEmpty() && gRedrawTheDrawing) gRedrawTheDrawing(d, copy);
  gRegenerationManager = saved;
  fCachePad->FlushDeviceState();
  if (fSavedDrawPad) {
    gDrawPad = fSavedDrawPad;
    fSavedDrawPad = nullptr;
  } else {
    gDrawPad = fWindowPad;
  }
  ComposeRect(d.top, d.left, d.bottom, d.right);
}

void TRegenerationManager::RedrawTheDrawing(const Rect16& r) { RedrawTheDrawing(RegionOf(r)); }

void TRegenerationManager::Redraw(const TRegion& region) {
  RedrawTheDrawing(region);
  Subtract(fInvalid, region);
  Unite(fRefresh, region);
}

void TRegenerationManager::Redraw(const Rect16& r) {
  RedrawTheDrawing(RegionOf(r));
  fScratch.SetRect(r);
  Subtract(fInvalid, fScratch);
  AddRefreshRect(r);
}

void TRegenerationManager::RedrawInvalidArea() {
  if (fInvalid.IsEmpty()) return;
  // A raster render mode shows the whole window anew.
  if (InvalidationHooks().isCurrentRenderModeRaster && InvalidationHooks().isCurrentRenderModeRaster())
    AddRefreshRect(fWindowRect);
  TRegion invalid;
  invalid.CopyFrom(fInvalid);
  RedrawTheDrawing(invalid);
  Unite(fRefresh, invalid);
  Subtract(fInvalid, invalid);
}

// ---------------------------------------------------------------------------
// Refresh

bool TRegenerationManager::ComposeRect(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  Rect32 c{top, left, bottom, right};
  if (c.IsEmpty()) c = Widen(fWindowRect);
  if (!CanDraw()) return true;
  fCompositionPad->EraseRect(Rect16{int16_t(c.top), int16_t(c.left), int16_t(c.bottom), int16_t(c.right)});
  fCachePad->CopyBitsOut(fCompositionPad, c, c, 9);
  if (fOverlayInUse) {
    TDrawPadPenSaver pen(fCompositionPad);
    fCompositionPad->SetPenFillOpacity(fOverlayOpacity, fOverlayOpacity);
    fOverlayPad->CopyBitsOut(fCompositionPad, c, c, 9);
    pen.Restore();
  }
  fCompositionPad->FlushDeviceState();
  return true;
}

bool TRegenerationManager::PresentRect(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  if (fPresentationSuspended) return true;
  const Rect16 p{int16_t(std::clamp(top, -32768, 32767)), int16_t(std::clamp(left, -32768, 32767)),
                 int16_t(std::clamp(bottom, -32768, 32767)), int16_t(std::clamp(right, -32768, 32767))};
  if (!fInvalid.IsEmpty()) {
    // Nothing is shown while part of the area still waits for a redraw.
    if (p.IsEmpty() || fInvalid.ContainsRect(p.left, p.top, p.right, p.bottom)) return true;
  }
  if (!fWindowPad || !CanDraw()) return true;
  const Rect16 shown = Sect(p.IsEmpty() ? fWindowRect : p, fWindowRect);
  if (shown.IsEmpty()) return true;
  const bool wasSuspended = fPresentationSuspended;
  fPresentationSuspended = true;
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{fPresentationSuspended, wasSuspended};

  fWindowPad->SetPenFillOpacity(100, 100);
  {
    // The composition replaces the window's pixels in the area; the
    // overlays draw over it, clipped to the area.
    TDrawPadClipSaver clip(fWindowPad);
    fWindowPad->SetClipRect(&shown);
    fCompositionPad->CopyBitsOut(fWindowPad, Widen(shown), Widen(shown), 0);
    TDrawPadTransformSaver transform(fWindowPad);
    fWindowPad->SetWorldTransform(fViewTransform);
    if (fPresentOverride) {
      fPresentOverride(fWindowPad);
    } else {
      DrawPresentationOverlays(fWindowPad);
    }
  }
  fWindowPad->FlushDeviceState();
  fWindowPad->InvalidateArea(shown, false);
  return true;
}

void TRegenerationManager::Refresh(const TRegion& region) {
  TDrawPadFocusStack& focus = DrawPadFocusStack();
  focus.PushFocus();
  if (fCachePad && !fCachePad->IsValid()) Redraw(region);
  TRegion t;
  t.Intersect(region, RegionOf(fWindowRect));
  const Rect16 c = BoundsOf(t);
  ComposeRect(c.top, c.left, c.bottom, c.right);
  PresentRect(c.top, c.left, c.bottom, c.right);
  Subtract(fRefresh, t);
  focus.PopFocus();
}

void TRegenerationManager::Refresh(const Rect16& r) { Refresh(RegionOf(r)); }

void TRegenerationManager::RefreshInvalidArea() {
  if (fRefresh.IsEmpty()) return;
  TRegion refresh;
  refresh.CopyFrom(fRefresh);
  Refresh(refresh);
}

void TRegenerationManager::Regenerate(const TRegion& region) {
  StartTimedProgressiveRefresh();
  Redraw(region);
  EndTimedProgressiveRefresh();
  Refresh(region);
}

void TRegenerationManager::Regenerate(const Rect16& r) { Regenerate(RegionOf(r)); }

void TRegenerationManager::RegenerateInvalidArea() {
  StartTimedProgressiveRefresh();
  RedrawInvalidArea();
  EndTimedProgressiveRefresh();
  RefreshInvalidArea();
}

// ---------------------------------------------------------------------------
// Progressive refresh

void TRegenerationManager::StartTimedProgressiveRefresh() {
  fTimedProgressive = true;
  fDeadline = GetTicks() + 30;
}

void TRegenerationManager::EndTimedProgressiveRefresh() {
  fTimedProgressive = false;
  fDeadline = 0;
}

void TRegenerationManager::DoProgressiveRefresh(const Rect16* r, bool timed, bool makeRelative) {
  if (fProgressiveSuspended || (timed && !fTimedProgressive)) return;
  int32_t start = GetTicks();
  if (timed) {
    if (start <= fDeadline) return;
    start = GetTicks();
  }
  Rect16 area = r ? *r : fWindowRect;
  if (makeRelative) area = Rect16{0, 0, int16_t(area.bottom - area.top), int16_t(area.right - area.left)};
  // What is drawn so far is shown: it leaves the invalid region.
  if (fCachePad) fCachePad->FlushDeviceState();
  fScratch.SetRect(area);
  Subtract(fInvalid, fScratch);
  AddRefreshRect(area);
  if (gRegenerationManager) gRegenerationManager->HideOverlay();
  RefreshInvalidArea();
  if (timed) {
    const int32_t elapsed = GetTicks() - start;
    const int32_t next = std::clamp(20 * elapsed, 40, 300);
    fDeadline = GetTicks() + next;
  }
}

void TRegenerationManager::SuspendPresentation(bool) { fPresentationSuspended = true; }

// ---------------------------------------------------------------------------
// Pads

void TRegenerationManager::CopyCacheToWindow(int16_t mode) {
  if (fCachePad && fWindowPad) fCachePad->CopyBitsOut(fWindowPad, Widen(fWindowRect), Widen(fWindowRect), mode);
}

void TRegenerationManager::SetBlackBackground(bool black) {
  for (TDrawPad* pad : {fCachePad, fWindowPad})
    if (pad) pad->SetCanvasColor(black ? kPadBlack : kPadWhite);
}

TDrawPad* TRegenerationManager::SelectWindowPad() {
  gDrawPad = fWindowPad;
  return fWindowPad;
}

void TRegenerationManager::SelectCachePad() { gDrawPad = fCachePad; }

TDrawPad* TRegenerationManager::GetOverlayPad() {
  if (!fOverlayInUse && fOverlayPad) {
    fOverlayPad->ClearToTransparent();
    fOverlayInUse = true;
  }
  return fOverlayPad;
}

// ---------------------------------------------------------------------------
// Callbacks

bool TRegenerationManager::AddPresentCallback(TPresentCallback f) { return AddUnique(fPresentCallbacks, f); }
bool TRegenerationManager::RemovePresentCallback(TPresentCallback f) { return RemoveAll(fPresentCallbacks, f); }
bool TRegenerationManager::AddPipelineFrameCallback(TPipelineFrameCallback f) {
  return AddUnique(fPipelineCallbacks, f);
}
bool TRegenerationManager::RemovePipelineFrameCallback(TPipelineFrameCallback f) {
  return RemoveAll(fPipelineCallbacks, f);
}

TRedrawContextState::TRedrawContextState() : fPrevious(gRedrawContext) {
  if (!gRedrawContext) return;
  fCopy = std::make_unique<TRedrawContext>(*gRedrawContext);
  gRedrawContext = fCopy.get();
}

TRedrawContextState::~TRedrawContextState() { gRedrawContext = fPrevious; }

void TRegenerationManager::DrawPresentationOverlays(TDrawPad* pad) {
  if (!pad) return;
  TDrawPad* saved = gDrawPad;
  gDrawPad = pad;
  // The overlays draw in a copy of the current context: what they change
  // stays theirs.
  TRedrawContextState contextState;
  pad->SetTransferMode(9);
  pad->SetPen(1, kPadBlack, kPadWhite, 2, -1);
  // A callback may remove itself: walk a copy.
  const std::vector<TPresentCallback> callbacks = fPresentCallbacks;
  for (TPresentCallback f : callbacks) f(pad);
  gDrawPad = saved;
}

void TRegenerationManager::CallPipelineFrameCallbacks(int32_t frame) {
  if (frame == 0) return;
  const std::vector<TPipelineFrameCallback> callbacks = fPipelineCallbacks;
  for (TPipelineFrameCallback f : callbacks) f(frame);
}

// ---------------------------------------------------------------------------
// Globals

bool AddPresentationCallback(TPresentCallback f) {
  return gRegenerationManager && f && gRegenerationManager->AddPresentCallback(f);
}
bool RemovePresentationCallback(TPresentCallback f) {
  return gRegenerationManager && f && gRegenerationManager->RemovePresentCallback(f);
}
bool AddPipelineFrameCallback(TPipelineFrameCallback f) {
  return gRegenerationManager && f && gRegenerationManager->AddPipelineFrameCallback(f);
}
bool RemovePipelineFrameCallback(TPipelineFrameCallback f) {
  return gRegenerationManager && f && gRegenerationManager->RemovePipelineFrameCallback(f);
}
bool HideRegenerationOverlay() {
  if (gRegenerationManager) gRegenerationManager->HideOverlay();
  return true;
}
void SetPresentationOverride(TPresentCallback f) {
  if (gRegenerationManager) gRegenerationManager->SetPresentOverride(f);
}
TDrawPad* GetCurrentOverlayPad() { return gRegenerationManager ? gRegenerationManager->GetOverlayPad() : nullptr; }
TDrawPad* GetCurrentPresentationPad() {
  return gRegenerationManager ? gRegenerationManager->GetPresentationPad() : nullptr;
}

// ---------------------------------------------------------------------------
// Interactive presentation

bool TRegenerationManager::BeginInteractivePresentation() {
  if (!fWindowPad) return false;
  fWindowPad->SetPenFillOpacity(100, 100);
  fWindowPad->SetCanvasColor(RegenerationPreferences().blackBackground ? kPadBlack : kPadWhite);
  // The frame starts cleared with the canvas colour.
  fWindowPad->EraseRect(fWindowRect);
  fWindowPad->SetPen(0, kPadWhite, kPadBlack, 1, -1);
  fWindowPad->SetTransferMode(9);
  gInteractiveSavedDrawPad = gDrawPad;
  gInteractivePresentationBegun = true;
  gDrawPad = fWindowPad;
  return true;
}

void TRegenerationManager::EndInteractivePresentation() {
  if (!fWindowPad || !gInteractivePresentationBegun) return;
  gInteractivePresentationBegun = false;
  DrawPresentationOverlays(fWindowPad);
  fWindowPad->FlushDeviceState();
  fWindowPad->InvalidateArea(fWindowRect, false);
  gDrawPad = gInteractiveSavedDrawPad;
  gInteractiveSavedDrawPad = nullptr;
}

// ---------------------------------------------------------------------------
// Image overlay

TPresentationImageOverlay::~TPresentationImageOverlay() { Clear(); }

void TPresentationImageOverlay::Clear() {
  delete fPad;
  fPad = nullptr;
  fRebuild = true;
}

bool TPresentationImageOverlay::SetImage(int32_t top, int32_t left, int32_t bottom, int32_t right, const void* bits,
                                         int32_t depth, int32_t rowBytes) {
  if (gRegenerationManager) gRegenerationManager->RemovePresentCallback(&DrawPresentationImageOverlay);
  const Rect32 f{top, left, bottom, right};
  if (f.IsEmpty()) {
    Clear();
    return false;
  }
  Rect32 current;
  if (fPad) fPad->GetDrawRect(&current);
  if (!fPad || !(current == f)) {
    delete fPad;
    fPad = GetDrawPadFactory()->NewDrawPad(f, 32, true, kPadKindARGB);
  }
  if (!fPad) return true;
  const int32_t width = f.right - f.left, height = f.bottom - f.top;
  fPad->BlitBits(bits, depth, width, height, rowBytes, nullptr, 0, Rect32{0, 0, height, width}, f, 0, 0, false);
  fPad->FlushDeviceState();
  fRebuild = true;
  if (gRegenerationManager) gRegenerationManager->AddPresentCallback(&DrawPresentationImageOverlay);
  return true;
}

void TPresentationImageOverlay::Draw(TDrawPad* presentation) {
  if (!fPad || !gRegenerationManager || !presentation) return;
  fRebuild = false;
  Rect32 f;
  fPad->GetDrawRect(&f);
  TDrawPadTransformSaver transform(presentation);
  TDeviceTransform move;
  move.dx = fX;
  move.dy = fY;
  presentation->ConcatWorldTransform(move);
  uint8_t pen = 100, fill = 100;
  presentation->GetPenFillOpacity(&pen, &fill);
  presentation->SetPenFillOpacity(fOpacity, fOpacity);
  fPad->CopyBitsOut(presentation, f, Rect32{0, 0, f.bottom - f.top, f.right - f.left}, 9);
  presentation->SetPenFillOpacity(pen, fill);
}

void DrawPresentationImageOverlay(TDrawPad* pad) {
  if (gRegenerationManager) gRegenerationManager->ImageOverlay().Draw(pad);
}

void GetWorldToViewTransform(TransformMatrix* out) {
  if (!out) return;
  *out = TransformMatrix();
  const double zoom = gCurrentLayerViewRecord.fValues[0];
  out->m[0] = zoom;
  out->m[4] = -zoom;
  out->m[9] = gCurrentLayerViewRecord.fValues[1];
  out->m[10] = gCurrentLayerViewRecord.fValues[2];
}
