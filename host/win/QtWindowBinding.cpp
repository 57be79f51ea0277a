// The view tree's binding over Qt widgets: window operations go to the
// widgets, port and region operations to the drawing ports.
#include "host/win/QtWindowBinding.h"

#include "foundation/platform/PortBridge.h"
#include "host/win/NativeControls.h"

#include <QApplication>
#include <QCursor>
#include <QSlider>

namespace {

// The view tree's regions are the ports' regions.
TRegion ToView(TRegionTag* r) { return r; }
TRegionTag* FromView(TRegion r) { return r; }

class TQtWindowBinding : public TNativeWindowBinding {
 public:
  TPort PortOf(TNativeWindow w) override { return NativeWindowPort(w); }
  void MoveWindow(TNativeWindow w, Point16 at) override {
    if (QWidget* widget = WidgetOf(w)) widget->move(at.h, at.v);
  }
  void ResizeWindow(TNativeWindow w, int16_t height, int16_t width) override {
    if (QWidget* widget = WidgetOf(w)) widget->resize(width, height);
  }
  void ShowWindow(TNativeWindow w, bool shown) override {
    if (QWidget* widget = WidgetOf(w)) widget->setVisible(shown);
  }
  void EnableWindow(TNativeWindow w, bool enabled) override {
    if (QWidget* widget = WidgetOf(w)) widget->setEnabled(enabled);
  }
  void InvalidateWindow(TNativeWindow w) override {
    if (QWidget* widget = WidgetOf(w)) widget->update();
  }
  bool IsWindowVisible(TNativeWindow w) override {
    QWidget* widget = WidgetOf(w);
    return widget && widget->isVisible();
  }
  TNativeWindow GetKeyboardFocus() override { return NativeOf(QApplication::focusWidget()); }
  void SetKeyboardFocus(TNativeWindow w) override {
    if (QWidget* widget = WidgetOf(w)) {
      widget->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* focused = QApplication::focusWidget()) {
      focused->clearFocus();
    }
  }
  TNativeWindow DialogOf(TNativeWindow w) override {
    QWidget* widget = WidgetOf(w);
    return widget ? NativeOf(widget->window()) : nullptr;
  }
  TNativeWindow NextTabStop(TNativeWindow dialog, TNativeWindow from, bool backwards) override {
    QWidget* top = WidgetOf(dialog);
    if (!top) return nullptr;
    QWidget* start = WidgetOf(from) ? WidgetOf(from) : top;
    QWidget* w = start;
    // The focus chain of the dialog, wrapping around; at most one round.
    for (int guard = 0; guard < 10000; ++guard) {
      w = backwards ? w->previousInFocusChain() : w->nextInFocusChain();
      if (!w || w == start) break;
      if (w->window() == top && w != top && (w->focusPolicy() & Qt::TabFocus)) return NativeOf(w);
    }
    return nullptr;
  }

  TPort GetCurrentPort() override { return BridgeGetPort(); }
  void SetCurrentPort(TPort port) override { BridgeSetPort(port); }
  void SetPortOrigin(TPort port, int16_t h, int16_t v) override { BridgeSetPortOrigin(port, h, v); }
  Point16 GlobalToLocal(Point16 point) override { return BridgeGlobalToLocal(point); }
  TRegion SaveClipAndClipTo(const Rect16& r) override { return ToView(BridgeSaveClipAndClipTo(r)); }
  void RestoreClip(TRegion saved) override { BridgeRestoreClip(FromView(saved)); }
  TRegion NewRectRegion(const Rect16& r) override { return ToView(BridgeNewRectRegion(r)); }
  void DisposeRegion(TRegion r) override { BridgeDisposeRegion(FromView(r)); }
  bool UpdateRegionIntersects(TPort port, const Rect16& r) override { return BridgeUpdateRegionIntersects(port, r); }
  void FrameFocusRect(const Rect16& r, bool on, const TViewColor& erase) override {
    BridgeFrameFocusRect(r, on, erase.red, erase.green, erase.blue);
  }
  TViewColor ButtonFaceColor() override {
    uint8_t r = 0, g = 0, b = 0;
    BridgeButtonFaceColor(&r, &g, &b);
    return TViewColor{uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257)};
  }
  void SetCursorById(int16_t) override {}
  TNativeWindow CreateStaticText(TNativeWindow parent, Rect16& rect, TView* view, const char* text,
                                 int alignment) override {
    return CreateNativeStaticText(parent, rect, view, text, alignment);
  }
  void SetControlText(TView* view, const unsigned char* text) override { SetNativeTitle(view, text); }
  TNativeWindow CreateCustomWidget(TNativeWindow parent, Rect16& rect, TView* view, bool tabStop, bool sunken,
                                   bool keepsFocus) override {
    return CreateNativeCustomWidget(parent, rect, view, tabStop, sunken, keepsFocus);
  }
  TNativeWindow CreateTrackbar(TNativeWindow parent, Rect16& rect, TView* view) override {
    return CreateNativeTrackbar(parent, rect, view);
  }
  void SetTrackbarRange(TNativeWindow w, int16_t minimum, int16_t maximum) override {
    if (auto* slider = qobject_cast<QSlider*>(WidgetOf(w))) slider->setRange(minimum, maximum);
  }
  void SetTrackbarTickSpacing(TNativeWindow w, int spacing) override {
    if (auto* slider = qobject_cast<QSlider*>(WidgetOf(w))) slider->setTickInterval(spacing);
  }
  void SetTrackbarPosition(TNativeWindow w, int16_t position) override {
    if (auto* slider = qobject_cast<QSlider*>(WidgetOf(w))) slider->setValue(position);
  }
  int16_t GetTrackbarPosition(TNativeWindow w) override {
    auto* slider = qobject_cast<QSlider*>(WidgetOf(w));
    return slider ? static_cast<int16_t>(slider->value()) : 0;
  }
  void SetGroupAndTabStop(TNativeWindow first, TNativeWindow last) override { ::SetGroupAndTabStop(first, last); }
};

}  // namespace

void InstallQtWindowBinding() {
  static TQtWindowBinding binding;
  SetNativeWindowBinding(&binding);
  BridgeSetPortAssociation(&AssociateNativeWindowPort);
}
