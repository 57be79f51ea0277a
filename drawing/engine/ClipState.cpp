#include "drawing/engine/ClipState.h"

#include "drawing/drawpad/DrawPad.h"

TPostScriptGSaveScope::TPostScriptGSaveScope() {
  if (gDrawPad) fSaved = gDrawPad->PushGraphicsState();
}

TPostScriptGSaveScope::~TPostScriptGSaveScope() {
  if (fSaved && gDrawPad) gDrawPad->PopGraphicsState();
}

TClipStateRecord::TClipStateRecord(TDrawPad* pad, bool saveClip, bool postScriptBracket) {
  if (!pad) return;
  if (pad == gDrawPad) {
    if (postScriptBracket) fBracket = std::make_unique<TPostScriptGSaveScope>();
    if (saveClip) fClipSaver = std::make_unique<TDrawPadClipSaver>(pad);
  } else {
    fClipSaver = std::make_unique<TDrawPadClipSaver>(pad);
  }
}

TClipStateRecord::~TClipStateRecord() {
  // Suspender first, then the clip, then the bracket.
  fSuspender.reset();
  fClipSaver.reset();
  fBracket.reset();
}

void TClipStateRecord::AddSuspender(TClipStateRecord* record) {
  if (record && record->fClipSaver && !record->fSuspender)
    record->fSuspender = std::make_unique<TDrawPadClipSuspender>(*record->fClipSaver);
}

void TClipStateRecord::DropSuspender(TClipStateRecord* record) {
  if (record) record->fSuspender.reset();
}

TDrawPadUnfocusScope::TDrawPadUnfocusScope(TDrawPadFocusStack& stack) : fStack(stack) {
  if (!fStack.IsNested()) {
    fStack.PushFocus();
    fPushedFocus = true;
  }
  fStack.PushUnfocus();
}

TDrawPadUnfocusScope::~TDrawPadUnfocusScope() {
  fStack.PopUnfocus();
  if (fPushedFocus) fStack.PopFocus();
}

void PixelArrayPolyFill::Blit() {
  const Rect16& s = fPixels.source;
  const Rect16& d = fPixels.destination;
  gDrawPad->BlitBits(fPixels.bits, fPixels.depth, fPixels.width, fPixels.height, fPixels.rowBytes, fPixels.table,
                     fPixels.tableCount, Rect32{s.top, s.left, s.bottom, s.right},
                     Rect32{d.top, d.left, d.bottom, d.right}, 0, fPixels.transferMode, false);
}

void PixelArrayPolyFill::FillPoly(PolyHandle poly) {
  if (!gDrawPad) return;
  TDrawPadClipSaver clip(gDrawPad);
  if (gDrawPad->IntersectClipPoly(poly, true)) Blit();
}

void PixelArrayPolyFill::FillPoly(const TKVPoly& poly) {
  if (!gDrawPad) return;
  TDrawPadClipSaver clip(gDrawPad);
  if (gDrawPad->IntersectClipPoly(poly, true)) Blit();
}
