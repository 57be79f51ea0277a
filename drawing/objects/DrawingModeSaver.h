// Scoped savers of the redraw context: each changes a part of a context (the
// current one unless given) for a scope and puts the old state back when the
// scope ends, also when an exception passes. Nothing happens without a
// redraw context.
#pragma once

#include "drawing/objects/RedrawContext.h"

// One drawing mode. The one-argument form only remembers the mode.
class TDrawingModeSaver {
 public:
  TDrawingModeSaver(int mode, bool value, TRedrawContext* context = gRedrawContext)
      : fContext(context), fMode(mode) {
    if (!fContext) return;
    fOld = fContext->IsInDrawingMode(mode);
    fContext->SetDrawingMode(mode, value);
  }
  explicit TDrawingModeSaver(int mode, TRedrawContext* context = gRedrawContext) : fContext(context), fMode(mode) {
    if (fContext) fOld = fContext->IsInDrawingMode(mode);
  }
  ~TDrawingModeSaver() {
    if (fContext) fContext->SetDrawingMode(fMode, fOld);
  }
  TDrawingModeSaver(const TDrawingModeSaver&) = delete;
  TDrawingModeSaver& operator=(const TDrawingModeSaver&) = delete;

 private:
  TRedrawContext* fContext;
  int fMode;
  bool fOld = false;
};

// The state of the layer being drawn: mode 7, the layer colours, modes 8, 9
// and 11, the document's mirror of mode 8, the drawing options, and the
// pad's opacity (pads with opacity) or else its transfer mode (pads with
// transfer modes).
class TLayerDrawStateSaver {
 public:
  explicit TLayerDrawStateSaver(TRedrawContext* context = gRedrawContext);
  ~TLayerDrawStateSaver();
  TLayerDrawStateSaver(const TLayerDrawStateSaver&) = delete;
  TLayerDrawStateSaver& operator=(const TLayerDrawStateSaver&) = delete;

 private:
  TRedrawContext* fContext;
  bool fActive = false, fObjectColors = false, fRendered = false, fVisible = false;
  uint32_t fFill = 0, fPen = 0;
  bool fHasMirror = false, fMirror = false;
  std::array<uint8_t, 3> fDrawOptions{};
  int fPadValueKind = 0;  // 0 none, 1 transfer mode, 2 opacity
  double fOpacity = 100.0;
  int16_t fTransferMode = 0;
};

// Whether the pass may test for a stop request at all.
class TStopCheckSaver {
 public:
  explicit TStopCheckSaver(bool value, TRedrawContext* context = gRedrawContext) : fContext(context) {
    if (!fContext) return;
    fOld = fContext->fStopCheckEnabled;
    fContext->fStopCheckEnabled = value;
  }
  ~TStopCheckSaver() {
    if (fContext) fContext->fStopCheckEnabled = fOld;
  }
  TStopCheckSaver(const TStopCheckSaver&) = delete;
  TStopCheckSaver& operator=(const TStopCheckSaver&) = delete;

 private:
  TRedrawContext* fContext;
  bool fOld = true;
};

// Whether a pending view change may stop the pass; the conditional form sets
// the value only when told to.
class TViewChangeStopSaver {
 public:
  explicit TViewChangeStopSaver(bool value, TRedrawContext* context = gRedrawContext)
      : TViewChangeStopSaver(value, true, context) {}
  TViewChangeStopSaver(bool value, bool apply, TRedrawContext* context = gRedrawContext) : fContext(context) {
    if (!fContext) return;
    fOld = fContext->fViewChangeStopEnabled;
    if (apply) fContext->fViewChangeStopEnabled = value;
  }
  ~TViewChangeStopSaver() {
    if (fContext) fContext->fViewChangeStopEnabled = fOld;
  }
  TViewChangeStopSaver(const TViewChangeStopSaver&) = delete;
  TViewChangeStopSaver& operator=(const TViewChangeStopSaver&) = delete;

 private:
  TRedrawContext* fContext;
  bool fOld = true;
};

// The plan-rotation offset of a referenced layer.
class TRefPlanOffsetSaver {
 public:
  explicit TRefPlanOffsetSaver(const WorldPt& point, TRedrawContext* context = gRedrawContext) : fContext(context) {
    if (!fContext) return;
    fOld = fContext->GetRefPlanOffset();
    fContext->SetRefPlanOffset(point);
  }
  ~TRefPlanOffsetSaver() {
    if (fContext) fContext->SetRefPlanOffset(fOld);
  }
  TRefPlanOffsetSaver(const TRefPlanOffsetSaver&) = delete;
  TRefPlanOffsetSaver& operator=(const TRefPlanOffsetSaver&) = delete;

 private:
  TRedrawContext* fContext;
  WorldPt fOld{0, 0};
};

// The attribute overrides of a context (modes 19 to 27 with the values of
// those that are on, and the crop-fill override), to be written back into a
// context later.
class TRedrawContextSnapshot {
 public:
  explicit TRedrawContextSnapshot(const TRedrawContext& context);
  void Apply(TRedrawContext& context) const;

 private:
  std::array<bool, 9> fFlags{};  // modes 19 .. 27
  int16_t fPenPattern = 2;
  uint16_t fPenSize = 1;
  PadColor fPenFore = kPadBlack, fPenBack = kPadWhite;
  TOpacityPair fFrameOpacity;
  std::array<uint8_t, kDashRecordSize> fLineStyle{};
  uint8_t fSelector = 0;
  int32_t fDashIndex = 0;
  double fDashOffset = 0;
  int16_t fFillPattern = 1;
  PadColor fFillFore = kPadBlack, fFillBack = kPadWhite;
  TOpacityPair fFillOpacity;
  void* fCropFill = nullptr;
};
