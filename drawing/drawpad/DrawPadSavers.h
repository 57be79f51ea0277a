// Scoped records that take what drawing code will change on a pad and put
// it back when they go, also when an exception passes. Every saver accepts
// a null pad and then does nothing. Savers nest: destroy them in reverse
// order, on the same pad.
#pragma once

#include "drawing/drawpad/DrawPad.h"

#include <memory>

// The clip-point budget: how many clip points drawing may still spend,
// with the nesting of the scopes that keep it.
extern int32_t gClipPointBudget;
extern int32_t gClipPointBudgetDepth;

class TClipPointBudgetScope {
 public:
  TClipPointBudgetScope() : saved_(gClipPointBudget) { ++gClipPointBudgetDepth; }
  ~TClipPointBudgetScope() {
    --gClipPointBudgetDepth;
    if (saved_ <= 1500) gClipPointBudget = saved_;
  }
  TClipPointBudgetScope(const TClipPointBudgetScope&) = delete;
  TClipPointBudgetScope& operator=(const TClipPointBudgetScope&) = delete;

 private:
  int32_t saved_;
};

class TDrawPadPenSaver {
 public:
  explicit TDrawPadPenSaver(TDrawPad* pad);
  void Restore();
  TDrawPadPenSaver(const TDrawPadPenSaver&) = delete;
  TDrawPadPenSaver& operator=(const TDrawPadPenSaver&) = delete;

 private:
  TDrawPad* pad_;
  TPenRecord pen_;
  Pattern8 pattern_;
  bool antiAliasing_ = false;
  int32_t join_ = 1, cap_ = 1;
  double opacity_ = 100;
  uint8_t penOpacity_ = 100, fillOpacity_ = 100;
  int16_t transferMode_ = 0;
};

class TDrawPadFontSaver {
 public:
  explicit TDrawPadFontSaver(TDrawPad* pad);
  void Restore();
  TDrawPadFontSaver(const TDrawPadFontSaver&) = delete;
  TDrawPadFontSaver& operator=(const TDrawPadFontSaver&) = delete;

 private:
  TDrawPad* pad_;
  TFontRecord font_;
};

class TDrawPadGraphicsStateScope {
 public:
  explicit TDrawPadGraphicsStateScope(TDrawPad* pad) : pad_(pad), pushed_(pad && pad->PushGraphicsState()) {}
  ~TDrawPadGraphicsStateScope() {
    if (pushed_) pad_->PopGraphicsState();
  }
  bool Pushed() const { return pushed_; }
  TDrawPadGraphicsStateScope(const TDrawPadGraphicsStateScope&) = delete;
  TDrawPadGraphicsStateScope& operator=(const TDrawPadGraphicsStateScope&) = delete;

 private:
  TDrawPad* pad_;
  bool pushed_;
};

class TDrawPadTextBlockScope {
 public:
  TDrawPadTextBlockScope(TDrawPad* pad, int32_t reserved)
      : pad_(pad), started_(pad && pad->BeginTextBlock(reserved)) {}
  ~TDrawPadTextBlockScope() {
    if (started_) pad_->EndTextBlock();
  }
  TDrawPadTextBlockScope(const TDrawPadTextBlockScope&) = delete;
  TDrawPadTextBlockScope& operator=(const TDrawPadTextBlockScope&) = delete;

 private:
  TDrawPad* pad_;
  bool started_;
};

class TDrawPadClipSaver {
 public:
  explicit TDrawPadClipSaver(TDrawPad* pad);
  ~TDrawPadClipSaver();
  // Puts the clip of construction time back for a while; Resume undoes it.
  void Suspend();
  void Resume();
  TDrawPadClipSaver(const TDrawPadClipSaver&) = delete;
  TDrawPadClipSaver& operator=(const TDrawPadClipSaver&) = delete;

 private:
  TClipPointBudgetScope budget_;
  TDrawPadGraphicsStateScope state_;
  TDrawPad* pad_ = nullptr;  // only when the pad did not save its own state
  std::unique_ptr<TRegion> saved_;
  std::unique_ptr<TRegion> suspended_;
  bool pushedClip_ = false;
};

class TDrawPadClipSuspender {
 public:
  explicit TDrawPadClipSuspender(TDrawPadClipSaver& saver) : saver_(saver) { saver_.Suspend(); }
  ~TDrawPadClipSuspender() { saver_.Resume(); }
  TDrawPadClipSuspender(const TDrawPadClipSuspender&) = delete;
  TDrawPadClipSuspender& operator=(const TDrawPadClipSuspender&) = delete;

 private:
  TDrawPadClipSaver& saver_;
};

class TDrawPadTransformSaver {
 public:
  explicit TDrawPadTransformSaver(TDrawPad* pad);
  ~TDrawPadTransformSaver();
  TDrawPadTransformSaver(const TDrawPadTransformSaver&) = delete;
  TDrawPadTransformSaver& operator=(const TDrawPadTransformSaver&) = delete;

 private:
  TDrawPadGraphicsStateScope state_;
  TDrawPad* pad_ = nullptr;
  bool saved_ = false;
  TDeviceTransform transform_;
};

class TDrawPadStateSaver {
 public:
  explicit TDrawPadStateSaver(TDrawPad* pad);
  ~TDrawPadStateSaver();
  TDrawPadStateSaver(const TDrawPadStateSaver&) = delete;
  TDrawPadStateSaver& operator=(const TDrawPadStateSaver&) = delete;

 private:
  TDrawPadPenSaver pen_;
  TDrawPadFontSaver font_;
  TDrawPad* pad_;
  PadColor canvas_;
  std::unique_ptr<TDrawPadClipSaver> clip_;
  int32_t originH_ = 0, originV_ = 0;
};

// What the savers ask of the window's regeneration: whether presenting
// the drawing is suspended, and suspending and resuming it. The
// regeneration manager fills them in; without them nothing is suspended.
struct TPresentationHooks {
  bool (*isSuspended)() = nullptr;
  void (*suspend)() = nullptr;
  void (*resume)() = nullptr;
};
TPresentationHooks& PresentationHooks();

// Drawing into a layer that the pad keeps to draw again later: while the
// scope lives, drawing goes to the pad that BeginCachedLayer hands back
// (the caller's variable is switched to it), and presenting is suspended;
// at the end the layer's id is stored.
class TDrawPadCachedLayerScope {
 public:
  TDrawPadCachedLayerScope(TDrawPad*& padVariable, const Rect16* r, int32_t* layerId);
  ~TDrawPadCachedLayerScope();
  bool Begun() const { return begun_; }
  TDrawPadCachedLayerScope(const TDrawPadCachedLayerScope&) = delete;
  TDrawPadCachedLayerScope& operator=(const TDrawPadCachedLayerScope&) = delete;

 private:
  TDrawPad*& padVariable_;
  TDrawPad* pad_;
  TDrawPad* handed_ = nullptr;
  bool begun_ = false;
  bool suspended_ = false;
  int32_t* layerId_;
};

// Group opacity: while it lives, drawing goes into a layer that is
// composited with the pad's opacity at the end. Nothing happens when the
// pad is opaque or cannot make layers (drawing then stays opaque).
class TDrawPadOpacityLayer {
 public:
  TDrawPadOpacityLayer(TDrawPad* pad, const Rect16* r);
  ~TDrawPadOpacityLayer();
  bool Begun() const { return begun_; }
  TDrawPadOpacityLayer(const TDrawPadOpacityLayer&) = delete;
  TDrawPadOpacityLayer& operator=(const TDrawPadOpacityLayer&) = delete;

 private:
  TDrawPad* pad_;
  bool begun_ = false;
};
