// Test support: a native-window binding that keeps what the view tree asks of
// the native side, with windows, ports and tab stops made up by the test.
#pragma once

#include "foundation/views/NativeWindowBinding.h"

#include <map>
#include <string>
#include <vector>

class RecordingBinding : public TNativeWindowBinding {
 public:
  RecordingBinding() { SetNativeWindowBinding(this); }
  ~RecordingBinding() override { SetNativeWindowBinding(nullptr); }

  // A made-up native window (n > 0) and port.
  static TNativeWindow Window(int n) { return reinterpret_cast<TNativeWindow>(uintptr_t(n) * 16); }
  static TPort Port(int n) { return reinterpret_cast<TPort>(uintptr_t(n) * 16 + 8); }

  TPort PortOf(TNativeWindow w) override {
    auto it = ports.find(w);
    return it == ports.end() ? nullptr : it->second;
  }
  void MoveWindow(TNativeWindow w, Point16 p) override { moves[w].push_back(p); }
  void ResizeWindow(TNativeWindow w, int16_t h, int16_t width) override { sizes[w] = {h, width}; }
  void ShowWindow(TNativeWindow w, bool shown) override {
    visible[w] = shown;
    log.push_back(std::string(shown ? "show " : "hide ") + std::to_string(uintptr_t(w) / 16));
  }
  void EnableWindow(TNativeWindow w, bool enabled) override { enabledState[w] = enabled; }
  void InvalidateWindow(TNativeWindow w) override { ++invalidations[w]; }
  bool IsWindowVisible(TNativeWindow w) override {
    auto it = visible.find(w);
    return it != visible.end() && it->second;
  }
  TNativeWindow GetKeyboardFocus() override { return keyboardFocus; }
  void SetKeyboardFocus(TNativeWindow w) override { keyboardFocus = w; }
  TNativeWindow DialogOf(TNativeWindow) override { return dialog; }
  TNativeWindow NextTabStop(TNativeWindow, TNativeWindow from, bool backwards) override {
    if (tabStops.empty()) return nullptr;
    const long n = long(tabStops.size());
    long at = -1;
    for (long i = 0; i < n; ++i)
      if (tabStops[size_t(i)] == from) at = i;
    const long next = at < 0 ? 0 : (at + (backwards ? n - 1 : 1)) % n;
    return tabStops[size_t(next)];
  }
  TPort GetCurrentPort() override { return currentPort; }
  void SetCurrentPort(TPort p) override { currentPort = p; }
  Point16 GlobalToLocal(Point16 p) override { return {int16_t(p.v - origin.v), int16_t(p.h - origin.h)}; }
  TRegion SaveClipAndClipTo(const Rect16& r) override {
    clips.push_back(r);
    return reinterpret_cast<TRegion>(uintptr_t(clips.size()) * 16);
  }
  void RestoreClip(TRegion) override { ++restoredClips; }
  TRegion NewRectRegion(const Rect16&) override { return nullptr; }
  bool UpdateRegionIntersects(TPort, const Rect16& r) override {
    return !(r.bottom <= update.top || r.top >= update.bottom || r.right <= update.left || r.left >= update.right);
  }
  void FrameFocusRect(const Rect16& r, bool on, const TViewColor&) override { frames.push_back({r, on}); }
  // The mouse moves through mousePath while held, then is released.
  bool IsMouseStillDown(bool) override { return mouseStep < mousePath.size(); }
  Point16 GetMouseLocation() override { return mousePath[mouseStep++]; }
  std::vector<Point16> mousePath;
  size_t mouseStep = 0;
  void SetCursorById(int16_t id) override { cursor = id; }

  std::map<TNativeWindow, TPort> ports;
  std::map<TNativeWindow, std::vector<Point16>> moves;
  std::map<TNativeWindow, std::pair<int16_t, int16_t>> sizes;
  std::map<TNativeWindow, bool> visible;
  std::map<TNativeWindow, bool> enabledState;
  std::map<TNativeWindow, int> invalidations;
  std::vector<TNativeWindow> tabStops;
  std::vector<std::string> log;
  TNativeWindow keyboardFocus = nullptr;
  TNativeWindow dialog = nullptr;
  TPort currentPort = nullptr;
  Point16 origin;  // the current port's origin in global coordinates
  std::vector<Rect16> clips;
  int restoredClips = 0;
  Rect16 update;
  struct Frame {
    Rect16 rect;
    bool on;
  };
  std::vector<Frame> frames;
  int16_t cursor = 0;
};
