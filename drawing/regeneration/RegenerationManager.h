// The regeneration manager: turns the drawing into pixels for one document
// window.
//
// Two stages, each with its own pending area:
//   - redraw: the drawing pass draws an area into the offscreen cache pad;
//     the area leaves the invalid region and joins the refresh region;
//   - refresh: the cache for an area is composed with the overlay pad into
//     the composition pad and presented on the window; the area leaves the
//     refresh region.
// Regenerate does both. During a long redraw the object walk calls
// DoProgressiveRefresh, which shows what is drawn so far at growing
// intervals.
//
// Presentation goes to the window pad: the composed area is copied into the
// drawing view's off-screen image, the present callbacks draw over it, and
// the window is asked to repaint the area. A manager whose cache, overlay or
// composition pad could not be made draws nothing (it logs that once) and
// never touches the missing pad.
//
// Everything runs on the user-interface thread; re-entrancy is guarded by
// flags.
#pragma once

#include "drawing/drawpad/DrawPad.h"
#include "drawing/drawpad/Region.h"
#include "drawing/objects/RedrawContext.h"

#include <cstdint>
#include <memory>
#include <vector>

// The tick count in units of 16 ms that progressive refresh times itself
// with; tests install a fake clock (null restores the real one).
int32_t GetTicks();
void SetTickSource(int32_t (*source)());

// The drawing pass: draws the drawing for the area (the region's bounds cut
// to the window) into gDrawPad: the engine's redraw pass by default
// (drawing/engine/RedrawPass.h).
using TRedrawTheDrawing = void (*)(const Rect16& area, const TRegion& region);
extern TRedrawTheDrawing gRedrawTheDrawing;

// Preferences the manager reads when it makes its cache pad.
struct TRegenerationPreferences {
  bool useAdvancedImaging = false;  // the cache pad is the ARGB pad (kind 4)
  bool blackBackground = false;     // a new cache pad's canvas is black
};
TRegenerationPreferences& RegenerationPreferences();

using TPresentCallback = void (*)(TDrawPad* pad);
using TPipelineFrameCallback = void (*)(int32_t frame);

// An image drawn over the presentation (the floating data bar draws itself
// into one): its own ARGB pad, placed at a point with an opacity.
class TPresentationImageOverlay {
 public:
  TPresentationImageOverlay() = default;
  ~TPresentationImageOverlay();
  TPresentationImageOverlay(const TPresentationImageOverlay&) = delete;
  TPresentationImageOverlay& operator=(const TPresentationImageOverlay&) = delete;

  // Copies 32-bit (or other depth) rows of the rectangle's size into the
  // image pad, made or kept for the rectangle. An empty rectangle clears
  // the overlay (false).
  bool SetImage(int32_t top, int32_t left, int32_t bottom, int32_t right, const void* bits, int32_t depth,
                int32_t rowBytes);
  void SetPlacement(int32_t x, int32_t y, uint8_t opacity) {
    fX = x;
    fY = y;
    fOpacity = opacity;
  }
  void Clear();
  // Draws the image onto the presentation pad at its placement.
  void Draw(TDrawPad* presentation);

  TDrawPad* ImagePad() const { return fPad; }
  bool NeedsRebuild() const { return fRebuild; }

 private:
  TDrawPad* fPad = nullptr;
  bool fRebuild = true;
  int32_t fX = 0, fY = 0;
  uint8_t fOpacity = 100;
};
// The present callback that draws the current manager's image overlay.
void DrawPresentationImageOverlay(TDrawPad* pad);

// A scope in which a private copy of the current redraw context is the
// current one (nothing changes without a current context); the previous
// context comes back when it ends.
class TRedrawContextState {
 public:
  TRedrawContextState();
  virtual ~TRedrawContextState();
  TRedrawContextState(const TRedrawContextState&) = delete;
  TRedrawContextState& operator=(const TRedrawContextState&) = delete;
  TRedrawContext* Context() const { return fCopy.get(); }

 private:
  std::unique_ptr<TRedrawContext> fCopy;
  TRedrawContext* fPrevious;
};

// The state of an interactive presentation frame.
extern bool gInteractivePresentationBegun;
extern TDrawPad* gInteractiveSavedDrawPad;

class TRegenerationManager {
 public:
  // `window` describes the drawing view's window (a window pad is made for
  // it; a device record of kind 0 makes none); `r` is its drawing area.
  TRegenerationManager(const TDrawPadDevice& window, const Rect16& r);
  ~TRegenerationManager();
  TRegenerationManager(const TRegenerationManager&) = delete;
  TRegenerationManager& operator=(const TRegenerationManager&) = delete;

  // Whether the cache, overlay and composition pads all exist.
  bool CanDraw() const { return fCachePad && fOverlayPad && fCompositionPad; }

  void ResizeTheDrawing(const Rect16& r);
  void AddInvalidArea(const Rect16& r);
  void ValidateRect(const Rect16& r);
  bool IsInvalidAreaEmpty() const { return fInvalid.IsEmpty(); }
  void AddRefreshArea(const TRegion& region);
  void AddRefreshRect(const Rect16& r);

  void RedrawTheDrawing(const TRegion& region);
  void RedrawTheDrawing(const Rect16& r);
  void Redraw(const TRegion& region);
  void Redraw(const Rect16& r);
  void RedrawInvalidArea();
  bool ComposeRect(int32_t top, int32_t left, int32_t bottom, int32_t right);
  bool PresentRect(int32_t top, int32_t left, int32_t bottom, int32_t right);
  void Refresh(const TRegion& region);
  void Refresh(const Rect16& r);
  void RefreshInvalidArea();
  void Regenerate(const TRegion& region);
  void Regenerate(const Rect16& r);
  void RegenerateInvalidArea();

  void StartTimedProgressiveRefresh();
  void EndTimedProgressiveRefresh();
  void DoProgressiveRefresh(const Rect16* r, bool timed, bool makeRelative);
  void SetProgressiveRefreshSuspended(bool on) { fProgressiveSuspended = on; }
  bool IsProgressiveRefreshSuspended() const { return fProgressiveSuspended; }
  bool IsTimedProgressiveRefreshOn() const { return fTimedProgressive; }
  int32_t ProgressiveDeadline() const { return fDeadline; }

  void SuspendPresentation(bool releaseDevice);
  void ResumePresentation() { fPresentationSuspended = false; }
  bool IsPresentationSuspended() const { return fPresentationSuspended; }
  void SetViewTransform(const TDeviceTransform& t) { fViewTransform = t; }
  const TDeviceTransform& ViewTransform() const { return fViewTransform; }
  void CopyCacheToWindow(int16_t mode);
  void SetBlackBackground(bool black);
  void RecreateCachePad();
  TDrawPad* SelectWindowPad();
  void SelectCachePad();

  TDrawPad* GetOverlayPad();
  // The pad the window is shown through: the window pad here.
  TDrawPad* GetPresentationPad() const { return fWindowPad; }
  TDrawPad* GetCachePad() const { return fCachePad; }
  TDrawPad* GetCompositionPad() const { return fCompositionPad; }
  TDrawPad* GetWindowPad() const { return fWindowPad; }
  void HideOverlay() { fOverlayInUse = false; }
  bool IsOverlayInUse() const { return fOverlayInUse; }
  void SetOverlayOpacity(uint8_t percent) { fOverlayOpacity = percent; }
  uint8_t OverlayOpacity() const { return fOverlayOpacity; }
  void SetPresentOverride(TPresentCallback f) { fPresentOverride = f; }

  // Interactive frames draw straight onto the presentation pad, which is
  // gDrawPad meanwhile. Begin answers false without a presentation pad.
  bool BeginInteractivePresentation();
  void EndInteractivePresentation();
  TPresentationImageOverlay& ImageOverlay() { return fImageOverlay; }

  bool AddPresentCallback(TPresentCallback f);
  bool RemovePresentCallback(TPresentCallback f);
  bool AddPipelineFrameCallback(TPipelineFrameCallback f);
  bool RemovePipelineFrameCallback(TPipelineFrameCallback f);
  void DrawPresentationOverlays(TDrawPad* pad);
  void CallPipelineFrameCallbacks(int32_t frame);

  const TRegion& InvalidRegion() const { return fInvalid; }
  const TRegion& RefreshRegion() const { return fRefresh; }
  const Rect16& WindowRect() const { return fWindowRect; }

 private:
  TDrawPad* NewCachePad() const;
  void PrepareCachePad();

  TRegion fRefresh;
  TRegion fInvalid;
  TRegion fScratch;
  TDrawPad* fCachePad = nullptr;
  TDrawPad* fOverlayPad = nullptr;
  TDrawPad* fCompositionPad = nullptr;
  TDrawPad* fWindowPad = nullptr;
  TDrawPad* fSavedDrawPad = nullptr;
  uint8_t fOverlayOpacity = 100;
  bool fOverlayInUse = true;
  TDeviceTransform fViewTransform;
  TPresentCallback fPresentOverride = nullptr;
  std::vector<TPresentCallback> fPresentCallbacks;
  std::vector<TPipelineFrameCallback> fPipelineCallbacks;
  bool fProgressiveSuspended = false;
  bool fTimedProgressive = false;
  int32_t fDeadline = 0;
  Rect16 fWindowRect;
  bool fPresentationSuspended = false;
  bool fLoggedMissingPads = false;
  TPresentationImageOverlay fImageOverlay;
};

// The manager of the current document window, or null.
extern TRegenerationManager* gRegenerationManager;

// Whether two rectangles are both non-empty and overlap with positive area.
bool RectsOverlap(const Rect16& a, const Rect16& b);

// The members on gRegenerationManager: false without a manager or with a
// null function.
bool AddPresentationCallback(TPresentCallback f);
bool RemovePresentationCallback(TPresentCallback f);
bool AddPipelineFrameCallback(TPipelineFrameCallback f);
bool RemovePipelineFrameCallback(TPipelineFrameCallback f);
bool HideRegenerationOverlay();
void SetPresentationOverride(TPresentCallback f);
TDrawPad* GetCurrentOverlayPad();
TDrawPad* GetCurrentPresentationPad();
// The world-to-view transform of the current view: x scaled by the zoom
// (pixels a world unit), y by minus the zoom, moved by the view's origin in
// pixels.
void GetWorldToViewTransform(TransformMatrix* out);
