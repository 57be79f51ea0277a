#include "drawing/drawpad/DrawPadSavers.h"

#include "drawing/objects/RedrawContext.h"

#include <new>

int32_t gClipPointBudget = 1500;
int32_t gClipPointBudgetDepth = 0;

TDrawPadPenSaver::TDrawPadPenSaver(TDrawPad* pad) : pad_(pad) {
  if (!pad_) return;
  pad_->GetPen(&pen_);
  if (pen_.pattern == kPadOwnPattern) pad_->GetPattern(kPadOwnPattern, &pattern_);
  antiAliasing_ = pad_->GetAntiAliasing();
  join_ = pad_->GetLineJoin();
  cap_ = pad_->GetLineCap();
  if (pad_->SupportsFeature(kPadFeatureOpacity)) {
    opacity_ = pad_->GetOpacity();
    pad_->GetPenFillOpacity(&penOpacity_, &fillOpacity_);
  } else if (pad_->SupportsFeature(kPadFeatureTransferModes)) {
    transferMode_ = pad_->GetTransferMode();
  }
}

void TDrawPadPenSaver::Restore() {
  if (!pad_) return;
  pad_->SetAntiAliasing(antiAliasing_);
  pad_->SetLineJoin(join_);
  pad_->SetLineCap(cap_);
  if (pad_->SupportsFeature(kPadFeatureOpacity)) {
    pad_->SetOpacity(opacity_);
    pad_->SetPenFillOpacity(penOpacity_, fillOpacity_);
  } else if (pad_->SupportsFeature(kPadFeatureTransferModes)) {
    pad_->SetTransferMode(transferMode_);
  }
  // The pattern first, so that the restored pen paints with it.
  if (pen_.pattern == kPadOwnPattern) pad_->SetPattern(kPadOwnPattern, pattern_);
  pad_->SetPen(pen_.width, pen_.foreground, pen_.background, pen_.pattern, pen_.height);
}

TDrawPadFontSaver::TDrawPadFontSaver(TDrawPad* pad) : pad_(pad) {
  if (pad_) pad_->GetFont(&font_);
}

void TDrawPadFontSaver::Restore() {
  if (pad_) pad_->SetFont(font_);
}

TDrawPadClipSaver::TDrawPadClipSaver(TDrawPad* pad) : state_(pad) {
  if (!pad || state_.Pushed()) return;
  pad_ = pad;
  if (!pad_->SupportsFeature(kPadFeatureClipStack)) {
    saved_.reset(new (std::nothrow) TRegion);
    if (saved_ && !pad_->GetClipRgn(saved_.get())) saved_.reset();
  } else if (gRedrawContext && gRedrawContext->cropFillOverride) {
    pushedClip_ = pad_->PushClip();
  }
}

TDrawPadClipSaver::~TDrawPadClipSaver() {
  if (!pad_) return;
  if (pad_->SupportsFeature(kPadFeatureClipStack)) {
    if (pushedClip_) pad_->PopClip();
    return;
  }
  suspended_.reset();
  if (saved_) pad_->SetClipRgn(saved_.get());
}

void TDrawPadClipSaver::Suspend() {
  if (!pad_ || !saved_ || pad_->SupportsFeature(kPadFeatureClipStack)) return;
  suspended_.reset(new (std::nothrow) TRegion);
  if (!suspended_) return;
  pad_->GetClipRgn(suspended_.get());
  pad_->SetClipRgn(saved_.get());
}

void TDrawPadClipSaver::Resume() {
  if (!pad_ || !suspended_) return;
  pad_->SetClipRgn(suspended_.get());
  suspended_.reset();
}

TDrawPadTransformSaver::TDrawPadTransformSaver(TDrawPad* pad) : state_(pad) {
  if (!pad) return;
  if (state_.Pushed()) {
    saved_ = true;
    return;
  }
  pad_ = pad;
  saved_ = pad_->GetWorldTransform(&transform_);
}

TDrawPadTransformSaver::~TDrawPadTransformSaver() {
  if (pad_ && saved_) pad_->SetWorldTransform(transform_);
}

TDrawPadStateSaver::TDrawPadStateSaver(TDrawPad* pad) : pen_(pad), font_(pad), pad_(pad) {
  if (!pad_) return;
  canvas_ = pad_->GetCanvasColor();
  clip_ = std::make_unique<TDrawPadClipSaver>(pad_);
  pad_->GetDeviceOrigin(&originH_, &originV_);
}

TDrawPadStateSaver::~TDrawPadStateSaver() {
  if (!pad_) return;
  pad_->SetDeviceOrigin(originH_, originV_);
  clip_.reset();
  pad_->SetCanvasColor(canvas_);
  font_.Restore();
  pen_.Restore();
}

TDrawPadOpacityLayer::TDrawPadOpacityLayer(TDrawPad* pad, const Rect16* r) : pad_(pad) {
  if (!pad_) return;
  uint8_t penOpacity = 100, fillOpacity = 100;
  pad_->GetPenFillOpacity(&penOpacity, &fillOpacity);
  if (pad_->GetOpacity() >= 100 && penOpacity >= 100) return;
  // A PDF page cannot place a layer yet: drawing stays opaque there.
  if (pad_->Kind() == kPadKindPDF) return;
  begun_ = pad_->BeginOpacityLayer(r);
}

TDrawPadOpacityLayer::~TDrawPadOpacityLayer() {
  if (begun_) pad_->EndOpacityLayer();
}

TPresentationHooks& PresentationHooks() {
  static TPresentationHooks hooks;
  return hooks;
}

TDrawPadCachedLayerScope::TDrawPadCachedLayerScope(TDrawPad*& padVariable, const Rect16* r, int32_t* layerId)
    : padVariable_(padVariable), pad_(padVariable), layerId_(layerId) {
  if (layerId_) *layerId_ = 0;
  if (!pad_) return;
  const TPresentationHooks& hooks = PresentationHooks();
  bool already = hooks.isSuspended && hooks.isSuspended();
  if (!already && hooks.suspend) {
    hooks.suspend();
    suspended_ = true;
  }
  begun_ = pad_->BeginCachedLayer(r, &handed_);
  if (begun_ && handed_ && handed_ != pad_) padVariable_ = handed_;
}

TDrawPadCachedLayerScope::~TDrawPadCachedLayerScope() {
  if (begun_) {
    padVariable_ = pad_;
    pad_->EndCachedLayer(handed_, layerId_);
  }
  if (suspended_ && PresentationHooks().resume) PresentationHooks().resume();
}
