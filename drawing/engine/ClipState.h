// Scopes the object drawers open around a clipped fill: the clip-state
// record that keeps a pad's clip (and brackets PostScript output with a
// saved graphics state), the scope that holds gDrawPad's device released
// for system drawing, and the polygon filler that paints a pixel array
// through a polygon clip.
#pragma once

#include "drawing/drawpad/DrawPadSavers.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/regeneration/WindowPainting.h"

#include <memory>

// Brackets PostScript drawing with a saved and restored graphics state,
// keeping the clip-point budget.
class TPostScriptGSaveScope {
 public:
  TPostScriptGSaveScope();
  ~TPostScriptGSaveScope();
  TPostScriptGSaveScope(const TPostScriptGSaveScope&) = delete;
  TPostScriptGSaveScope& operator=(const TPostScriptGSaveScope&) = delete;

 private:
  TClipPointBudgetScope fBudget;
  bool fSaved = false;
};

class TClipStateRecord {
 public:
  // For gDrawPad: a PostScript bracket when asked and a clip saver when
  // asked; for any other pad always a clip saver.
  TClipStateRecord(TDrawPad* pad, bool saveClip, bool postScriptBracket);
  ~TClipStateRecord();
  TClipStateRecord(const TClipStateRecord&) = delete;
  TClipStateRecord& operator=(const TClipStateRecord&) = delete;

  // Puts the saved clip back for a while (over the clip saver, when there
  // is one); DropSuspender ends that.
  static void AddSuspender(TClipStateRecord* record);
  static void DropSuspender(TClipStateRecord* record);

  bool SavesClip() const { return fClipSaver != nullptr; }
  bool Brackets() const { return fBracket != nullptr; }
  bool Suspended() const { return fSuspender != nullptr; }

 private:
  std::unique_ptr<TDrawPadClipSaver> fClipSaver;
  std::unique_ptr<TPostScriptGSaveScope> fBracket;
  std::unique_ptr<TDrawPadClipSuspender> fSuspender;
};

// Holds the device of gDrawPad released (an unfocus level), pushing a focus
// level first when the stack has none.
class TDrawPadUnfocusScope {
 public:
  explicit TDrawPadUnfocusScope(TDrawPadFocusStack& stack);
  ~TDrawPadUnfocusScope();
  TDrawPadUnfocusScope(const TDrawPadUnfocusScope&) = delete;
  TDrawPadUnfocusScope& operator=(const TDrawPadUnfocusScope&) = delete;

 private:
  TDrawPadFocusStack& fStack;
  bool fPushedFocus = false;
};

// The pixel array a polygon fill paints, and where.
struct TPixelArray {
  const void* bits = nullptr;
  int32_t depth = 32;
  int32_t width = 0;
  int32_t height = 0;
  int32_t rowBytes = 0;
  const TColorTableEntry* table = nullptr;
  int16_t tableCount = 0;
  Rect16 source;
  Rect16 destination;
  int16_t transferMode = 0;
};

// Fills polygons with a pixel array: the pad's clip narrowed to the
// polygon, the array blitted, the clip put back. A polygon that clips
// everything away draws nothing.
class PixelArrayPolyFill : public KVPolyFill {
 public:
  PixelArrayPolyFill(TDrawPad* pad, const TPixelArray& pixels) : KVPolyFill(pad), fPixels(pixels) {}
  void FillPoly(PolyHandle poly) override;
  void FillPoly(const TKVPoly& poly) override;

 private:
  void Blit();
  TPixelArray fPixels;
};
