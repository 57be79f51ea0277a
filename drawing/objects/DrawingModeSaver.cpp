#include "drawing/objects/DrawingModeSaver.h"

#include <cstring>

TLayerDrawStateSaver::TLayerDrawStateSaver(TRedrawContext* context) : fContext(context) {
  if (!fContext) return;
  fActive = fContext->IsInDrawingMode(kModeActiveLayer);
  fContext->GetLayerColors(&fFill, &fPen);
  fObjectColors = fContext->IsInDrawingMode(kModeObjectColors);
  fRendered = fContext->IsInDrawingMode(kModeLayerRendered);
  fVisible = fContext->IsInDrawingMode(kModeLayerVisible);
  const TRedrawContextHooks& hooks = RedrawContextHooks();
  if (hooks.documentObjectColors) {
    fHasMirror = true;
    fMirror = hooks.documentObjectColors();
  }
  fDrawOptions = fContext->fDrawOptions;
  TDrawPad* pad = fContext->Pad() ? fContext->Pad() : gDrawPad;
  if (!pad) return;
  if (pad->SupportsFeature(kPadFeatureOpacity)) {
    fPadValueKind = 2;
    fOpacity = pad->GetOpacity();
  } else if (pad->SupportsFeature(kPadFeatureTransferModes)) {
    fPadValueKind = 1;
    fTransferMode = pad->GetTransferMode();
  }
}

TLayerDrawStateSaver::~TLayerDrawStateSaver() {
  if (!fContext) return;
  fContext->SetDrawingMode(kModeActiveLayer, fActive);
  fContext->SetLayerColors(fFill, fPen);
  fContext->SetDrawingMode(kModeObjectColors, fObjectColors);
  fContext->SetDrawingMode(kModeLayerRendered, fRendered);
  fContext->SetDrawingMode(kModeLayerVisible, fVisible);
  const TRedrawContextHooks& hooks = RedrawContextHooks();
  if (fHasMirror && hooks.setDocumentObjectColors) hooks.setDocumentObjectColors(fMirror);
  fContext->fDrawOptions = fDrawOptions;
  TDrawPad* pad = fContext->Pad() ? fContext->Pad() : gDrawPad;
  if (!pad) return;
  if (fPadValueKind == 2) pad->SetOpacity(fOpacity);
  if (fPadValueKind == 1) pad->SetTransferMode(fTransferMode);
}

TRedrawContextSnapshot::TRedrawContextSnapshot(const TRedrawContext& context) {
  for (int i = 0; i < 9; ++i) fFlags[size_t(i)] = context.IsInDrawingMode(kModePenPatternOverride + i);
  auto on = [&](int mode) { return fFlags[size_t(mode - kModePenPatternOverride)]; };
  if (on(kModePenPatternOverride)) fPenPattern = context.GetPenPatternOverride();
  if (on(kModePenSizeOverride)) fPenSize = context.GetPenSizeOverride();
  if (on(kModePenColorOverride)) {
    fPenFore = context.OverridePenFore();
    fPenBack = context.OverridePenBack();
  }
  if (on(kModeFrameOpacityOverride)) fFrameOpacity = context.OverrideFrameOpacity();
  if (on(kModeLineStyleOverride)) {
    if (const uint8_t* block = context.GetLineStyleOverride(&fSelector))
      std::memcpy(fLineStyle.data(), block, kDashRecordSize);
  }
  if (on(kModeDashRunsOn)) {
    fDashIndex = context.GetDashIndex();
    fDashOffset = context.GetDashOffset();
  }
  if (on(kModeFillPatternOverride)) fFillPattern = context.GetFillPatternOverride();
  if (on(kModeFillColorOverride)) {
    fFillFore = context.OverrideFillFore();
    fFillBack = context.OverrideFillBack();
  }
  if (on(kModeFillOpacityOverride)) fFillOpacity = context.OverrideFillOpacity();
  fCropFill = context.GetCropFillOverride();
}

void TRedrawContextSnapshot::Apply(TRedrawContext& context) const {
  for (int i = 0; i < 9; ++i) context.SetDrawingMode(kModePenPatternOverride + i, fFlags[size_t(i)]);
  auto on = [&](int mode) { return fFlags[size_t(mode - kModePenPatternOverride)]; };
  // The setters turn their flags on; each is called only for a flag that was on.
  if (on(kModePenSizeOverride)) context.SetPenSizeOverride(fPenSize);
  if (on(kModePenPatternOverride)) context.SetPenPatternOverride(fPenPattern);
  if (on(kModePenColorOverride)) context.SetPenColorOverride(fPenFore, fPenBack);
  if (on(kModeFrameOpacityOverride)) context.SetFrameOpacityOverride(fFrameOpacity.first, fFrameOpacity.second);
  if (on(kModeLineStyleOverride)) context.SetLineStyleOverride(fLineStyle.data(), fSelector);
  if (on(kModeDashRunsOn)) {
    context.GetDashIndex() = fDashIndex;
    context.GetDashOffset() = fDashOffset;
  }
  if (on(kModeFillPatternOverride)) context.SetFillPatternOverride(fFillPattern);
  if (on(kModeFillColorOverride)) context.SetFillColorOverride(fFillFore, fFillBack);
  if (on(kModeFillOpacityOverride)) context.SetFillOpacityOverride(fFillOpacity.first, fFillOpacity.second);
  context.SetCropFillOverride(fCropFill);
}
